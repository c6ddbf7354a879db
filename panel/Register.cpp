#include "panel/Register.h"

#include "panel/CatalogueDialog.h"
#include "panel/PanelWindow.h"
#include "shell/ShellWindows.h"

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
}

} // namespace tavix::panel
