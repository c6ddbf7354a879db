// Lintor, the busbar document viewer. Started by the switchboard program with
// its start-up argument; lists the busbar documents and opens them in the PDF
// reader. Exit status 0 after the window closes, 1 after a start-up refusal.
//
// LINTOR_QUIT_WHEN_SHOWN=1 prints "window shown" and quits as soon as the
// window is up (start-up benchmark and process tests); a start-up refusal's
// box is then closed at once, its text printed as "refused: <text>", since no
// one is there to click it.

#include "viewer/FrmVoltaris.h"
#include "viewer/LintorMain.h"
#include "viewer/Startup.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lintor"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/lintor/lintor.svg")));
    const bool quitWhenShown = qEnvironmentVariable("LINTOR_QUIT_WHEN_SHOWN") == QLatin1String("1");
    QTimer closeBoxes;
    if (quitWhenShown) {
        QObject::connect(&closeBoxes, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                std::printf("refused: %s\n", qPrintable(box->text()));
                std::fflush(stdout);
                box->done(QMessageBox::Ok);
            }
        });
        closeBoxes.start(50);
    }
    lintor::Lintor state;
    const std::unique_ptr<lintor::FrmVoltaris> window =
        lintor::Main(state, QCoreApplication::applicationDirPath(), QCoreApplication::arguments().mid(1));
    if (!window)
        return 1;
    if (quitWhenShown) {
        QTimer::singleShot(0, &app, [] {
            std::puts("window shown");
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
    return QApplication::exec();
}
