/*
 * Fills the shell's window factories with lambdas that open the catalogue or build a panel window,
 * and gives the panel window its template button handler.
 */
#include "panel/Register.h"

#include "host/ShellWindows.h"
#include "panel/CatalogueDialog.h"
#include "panel/PanelWindow.h"
#include "panel/templates/ComandoMaschera.h"

namespace tavix::panel {

void RegisterPanelWindows(const settings::SettingsStore& store)
{
    WindowFactories& f = ShellWindows();
    f.sceltaArmadio = [](QWidget* owner, const GeometriaPannello& attuale) {
        frmSerieDim dialog(owner);
        dialog.attuale = attuale;
        dialog.exec();
        return dialog.scelta;
    };
    // Store is captured by copy: the lambdas run after this function has returned, when a default
    // argument is gone.
    f.newPanelWindow = [store](const GeometriaPannello& nuovo) -> DrawingWindow* { return new frmMain(nuovo, store); };
    f.panelWindow = [store](const QString& nomeFile) -> DrawingWindow* { return new frmMain(nomeFile, store); };
    // The "Maschera foratura" button.
    frmMain::ComandoMaschera() = ComandoMascheraDellaFinestra();
}

}  // namespace tavix::panel
