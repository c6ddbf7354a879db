#include "panel/Register.h"

#include "drawing/move/GestSpost.h"
#include "host/ShellWindows.h"
#include "panel/CatalogueDialog.h"
#include "panel/PanelWindow.h"
#include "panel/templates/ComandoMaschera.h"

namespace tavix::panel {

void RegisterPanelWindows(const settings::SettingsStore& store)
{
    WindowFactories& f = ShellWindows();
    f.sceltaArmadio = [](QWidget* owner) {
        frmSerieDim dialog(owner);
        dialog.exec();
        return !dialog.annulla;
    };
    f.panelWindow = [store](bool nuovo) -> DrawingWindow* { return new frmMain(nuovo, store); };
    // The "Maschera foratura" button and the engine's Move and Copy commands.
    frmMain::ComandoMaschera() = ComandoMascheraDellaFinestra();
    Grafica::InstallaGestSpost();
}

}  // namespace tavix::panel
