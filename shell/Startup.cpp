/*
 * Runs the start-up in a fixed order and hands the main window to the caller, or nullptr when the
 * program must end. Paths and language come first, because the help file, messages and windows
 * depend on them. The databases are then opened on a second thread while this one builds the
 * window, and both meet before the splash goes. The open databases are kept in the shared globals,
 * which a failed start empties again.
 */
#include "shell/Startup.h"

#include "core/Errors.h"
#include "core/Inizializzazioni.h"
#include "core/Messages.h"
#include "core/ModelliPersonali.h"
#include "core/ProgramDatabases.h"
#include "core/VarGlob.h"
#include "host/QtTranslations.h"
#include "platform/db/Database.h"
#include "platform/settings/SettingsStore.h"
#include "shell/MainWindow.h"
#include "shell/Splash.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>

#include <cerrno>
#include <future>

namespace tavix {

namespace {

const QString kMain = QStringLiteral("Module1.Main");

void closeDatabases(VarGlob& g)
{
    // The loop takes the addresses of the globals, so reset() empties the globals themselves; one
    // that was never filled is passed over.
    for (auto* d : {&g.DbPersonale, &g.DbPrincipale}) {
        if (*d && (*d)->isOpen())
            (*d)->close();
        d->reset();
    }
}

void resetPointer()
{
    // Override cursors form a stack and each call removes one, hence the loop.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

}  // namespace

StartupOptions DefaultStartupOptions()
{
    StartupOptions o;
    o.roots = ResolveRoots(QCoreApplication::applicationDirPath(), UserDataDir(), QDir::homePath());
    return o;
}

std::unique_ptr<MDIForm1> Main(const StartupOptions& options)
{
    VarGlob& g = Glob();

    // 1. The splash, on screen at once.
    auto splash = std::make_unique<frmSplash>();
    splash->show();
    // Lets the splash paint before the work below keeps this thread busy.
    QCoreApplication::processEvents();

    // 2. Paths and the per-user settings.
    QString why;
    // A failure here is reported, but the start goes on.
    if (!PrepareDataRoot(options.roots, &why))
        ShowError(ErrorTextA(kMain, EIO, why));
    const ProgramPaths paths = BuildPaths(options.roots);
    SetCurrentPaths(paths);
    settings::SettingsStore store(options.settingsRoot);
    LeggeInizializzazioni(paths, store);

    // 3-4. zebo.INI decides the language and the firm's address.
    g.FileIni = paths.FileIni;
    // No database is open yet, so this way out has none to close.
    if (!ReadFileInit()) {
        resetPointer();
        return nullptr;
    }

    // 5-7. Help file, projects folder, messages of the language.
    g.FileHelp = paths.helpFile(g.CodiceLingua);
    PreparaCartellaProgetti(paths);
    Message_Refresh();
    InstallQtTranslations(g.CodiceLingua);

    // 8-12. Databases, personal models, main window: a failure ends the program.
    std::unique_ptr<MDIForm1> window;
    try {
        // The keyed databases derive their keys, most of the start's work,
        // while the main window is built and its home picture drawn.
        auto databases =
            std::async(std::launch::async, [pathDb = g.PathDb, pathPersonale = g.PathDbPersonale, fileIni = g.FileIni] {
                return ApriDatabases(pathDb, pathPersonale, fileIni);
            });
        try {
            window = std::make_unique<MDIForm1>(store);
            window->prepareHomePicture();
        } catch (...) {
            // The worker is left to finish before the exception travels on to the handler below.
            databases.wait();
            throw;
        }
        // An exception thrown in the worker comes out here, on this thread, so a Failure from
        // either side reaches the same handler.
        DatabasesProgramma aperti = databases.get();
        g.DbPrincipale = std::move(aperti.principale);
        g.DbPersonale = std::move(aperti.personale);
        AccodaModelli();
        QCoreApplication::processEvents();

        // The splash may already have closed during the events above; its signal would then be
        // past and the loop would never quit.
        if (options.waitForSplash && splash->isVisible()) {
            QEventLoop wait;
            QObject::connect(splash.get(), &frmSplash::closed, &wait, &QEventLoop::quit);
            if (splash->isVisible())
                wait.exec();
        }
        splash.reset();
        window->show();
        QCoreApplication::processEvents();
    } catch (const Failure& e) {
        // The empty pointer also marks the failure for the clean-up below, which closes the
        // databases once the window is gone.
        window.reset();
        ShowFailure(kMain, e);
    }
    if (!window) {
        splash.reset();
        closeDatabases(g);
        resetPointer();
    }
    return window;
}

}  // namespace tavix
