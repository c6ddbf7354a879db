/*
 * Creates and shows the window only after the start-up checks pass; the window refers to state, so
 * the caller must keep state alive as long as the window.
 */
#include "viewer/LintorMain.h"

#include "viewer/FrmVoltaris.h"
#include "viewer/Startup.h"

namespace lintor {

std::unique_ptr<FrmVoltaris> Main(Lintor& state, const QString& programFolder, const QStringList& arguments)
{
    if (!StartupChecks(state, programFolder, arguments))
        return nullptr;
    auto window = std::make_unique<FrmVoltaris>(state);
    window->show();
    return window;
}

}  // namespace lintor
