// Lintor, the busbar document viewer. Started by the switchboard program with
// its start-up argument; lists the busbar documents and opens them in the PDF
// reader. Exit status 0 after the window closes, 1 after a start-up refusal.
//
// LINTOR_QUIT_WHEN_SHOWN=1 prints "window shown" and quits as soon as the
// window is up (start-up benchmark and process test).

#include "viewer/FrmVoltaris.h"
#include "viewer/LintorMain.h"
#include "viewer/Startup.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lintor"));
    lintor::Lintor state;
    const std::unique_ptr<lintor::FrmVoltaris> window =
        lintor::Main(state, QCoreApplication::applicationDirPath(), QCoreApplication::arguments().mid(1));
    if (!window)
        return 1;
    if (qEnvironmentVariable("LINTOR_QUIT_WHEN_SHOWN") == QLatin1String("1")) {
        QTimer::singleShot(0, &app, [] {
            std::puts("window shown");
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
    return QApplication::exec();
}
