// Tavix: starts the program and runs it until its main window closes.
//
// --quit-when-shown (or TAVIX_QUIT_WHEN_SHOWN=1) skips the splash wait,
// prints "Tavix: main window shown" once the main window is on screen and
// closes it again at once: the start-up benchmark runs the program so.
//
// Subsystems that replace a placeholder window of the shell set its
// factory in ShellWindows() here, before Main() runs.

#include "battery/Register.h"
#include "battery/dispatch/DispatchCommands.h"
#include "battery/dispatch/Register.h"
#include "core/Errors.h"
#include "geometry/Faults.h"
#include "host/Resources.h"
#include "host/ShellWindows.h"
#include "host/Version.h"
#include "models/editor/Register.h"
#include "models/recovery/Register.h"
#include "panel/PanelWindow.h"
#include "panel/Register.h"
#include "platform/cad/ui/Chrome.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(tavix::ProgramTitle());
    QApplication::setApplicationVersion(tavix::ProgramVersion());
    tavix::EnsureShellResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/shell/tavix.svg")));

    const bool quitWhenShown = QApplication::arguments().contains(QStringLiteral("--quit-when-shown"))
                               || qEnvironmentVariableIntValue("TAVIX_QUIT_WHEN_SHOWN") == 1;

    cad::ui::installFrontend();
    // A geometry routine given a bad argument shows the standard error box.
    tavix::Georut::SetFaultReporter([](const char* procedure, int number, const char* description) {
        tavix::ShowError(tavix::ErrorTextA(QString::fromUtf8(procedure), number, QString::fromUtf8(description)));
    });

    tavix::StartupOptions options = tavix::DefaultStartupOptions();
    tavix::panel::RegisterPanelWindows(tavix::settings::SettingsStore(options.settingsRoot));
    tavix::modelli::RegisterModelEditor();
    tavix::dispatch::RegisterDispatch(tavix::settings::SettingsStore(options.settingsRoot));
    tavix::modelli::RegisterRecuperoModelli();
    tavix::panel::frmMain::DatiGenerali() = [](QWidget* parent, tavix::DatiLavoro& lavoro, bool& modificato,
                                               bool obbligatoria) {
        tavix::dispatch::MostraDatiGenerali(parent, lavoro, modificato, obbligatoria);
    };
    tavix::panel::frmMain::Invia() = tavix::dispatch::InviaAllaDitta;
    tavix::batteria::RegisterBatteryWindows();
    options.waitForSplash = !quitWhenShown;
    std::unique_ptr<tavix::MDIForm1> window = tavix::Main(options);
    if (!window)
        return 1;
    if (quitWhenShown) {
        std::fputs("Tavix: main window shown\n", stdout);
        std::fflush(stdout);
        QTimer::singleShot(0, window.get(), &QWidget::close);
    }
    return app.exec();
}
