// Tavix start-up: program folder, settings and message texts. The main
// window of the program comes with the shell; until then a plain window
// shows what was loaded.

#include "platform/settings/SettingsStore.h"
#include "shell/core/Errors.h"
#include "shell/core/Inizializzazioni.h"
#include "shell/core/Messages.h"
#include "shell/core/ProgramPaths.h"
#include "shell/core/VarGlob.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <cerrno>

using namespace tavix;

namespace {

bool startUp()
{
    const ProgramRoots roots = ResolveRoots(QCoreApplication::applicationDirPath(), UserDataDir(), QDir::homePath());
    QString why;
    if (!PrepareDataRoot(roots, &why))
        ShowError(ErrorTextA(QStringLiteral("Module1.Main"), EIO, why));
    const ProgramPaths paths = BuildPaths(roots);
    SetCurrentPaths(paths);

    settings::SettingsStore store;
    LeggeInizializzazioni(paths, store);
    Glob().FileIni = paths.FileIni;
    if (!ReadFileInit())
        return false;
    Glob().FileHelp = paths.helpFile(Glob().CodiceLingua);
    PreparaCartellaProgetti(paths);
    Message_Refresh();
    return true;
}

QString summary()
{
    const ProgramPaths& p = CurrentPaths();
    const VarGlob& g = Glob();
    int loaded = 0;
    for (const QString& t : g.Messaggi)
        loaded += t.isEmpty() ? 0 : 1;
    const QStringList rows = {
        QStringLiteral("Program folder: ") + p.installDir,
        QStringLiteral("Data folder: ") + p.dataDir,
        QStringLiteral("Configuration: ") + g.FileIni,
        QStringLiteral("Language: %1").arg(g.CodiceLingua),
        QStringLiteral("Zebo: ") + g.MailDitta,
        Mess(261) + QStringLiteral(": ") + g.PathProgetti,
        QStringLiteral("Messages: %1 (%2)").arg(loaded).arg(p.messageFile(g.CodiceLingua)),
    };
    return rows.join(u'\n');
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavix"));
    if (!startUp())
        return 1;

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tavix"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    SetMsg(file, 31);
    QAction* exit = file->addAction(QStringLiteral("&Esci"), &window, &QWidget::close);
    SetMsg(exit, 33);
    auto* label = new QLabel(summary());
    label->setMargin(16);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    window.setCentralWidget(label);
    LoadMessStrings(&window);
    window.resize(640, 280);
    window.show();
    return app.exec();
}
