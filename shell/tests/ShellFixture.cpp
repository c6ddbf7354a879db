/*
 * Resets the program's shared state around each test and replaces its error, message and open-file
 * boxes with recorders, so that a start-up can run unattended in a temporary folder. SetUp keeps
 * the presenters it replaces; TearDown removes the windows, closes the databases, resets the
 * globals and puts those presenters back, in that order. A test takes its options from
 * shippedOptions, may swap in the folder made by strippedInstall, and hands them to start, which
 * runs Main and drains the event queue.
 */
#include "shell/tests/ShellFixture.h"

#include "core/Inizializzazioni.h"
#include "core/VarGlob.h"
#include "host/Help.h"
#include "host/ShellWindows.h"
#include "platform/db/Database.h"
#include "tests/support/TestApp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace tavix::test {

void Pump()
{
    // Handling an event can queue another, hence several rounds. Outside an event loop
    // processEvents leaves deferred deletes waiting, so they are sent explicitly.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so callers that depend on the content have to
    // check for that.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ShellFixture::SetUp()
{
    app();
    ASSERT_TRUE(tmp.isValid());
    Glob() = VarGlob{};
    ResetShellWindows();
    ResetReportedFailures();
    oldError_ = SetErrorPresenter([this](const QString& t) { errors << t; });
    oldBox_ = ui::SetBoxPresenter([this](const ui::BoxRequest& r) {
        boxes << r;
        if (!answers.empty()) {
            const auto a = answers.front();
            answers.pop_front();
            return a;
        }
        // With no answer queued, a Yes/No box gets No and an Ok/Cancel box gets Ok.
        return (r.buttons & QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::No;
    });
    oldOpen_ = ui::SetOpenFilePresenter([this](const ui::OpenFileRequest& r) {
        openRequests << r;
        return openAnswer;
    });
}

void ShellFixture::TearDown()
{
    if (QWidget* help = HelpWindow())
        delete help;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        w->hide();
    Pump();
    // Closing goes through the handles in Glob, so it must come before the reset below.
    if (Glob().DbPersonale)
        Glob().DbPersonale->close();
    if (Glob().DbPrincipale)
        Glob().DbPrincipale->close();
    Glob() = VarGlob{};
    ResetShellWindows();
    SetErrorPresenter(oldError_);
    ui::SetBoxPresenter(oldBox_);
    ui::SetOpenFilePresenter(oldOpen_);
}

StartupOptions ShellFixture::shippedOptions() const
{
    StartupOptions o;
    o.roots = {QStringLiteral(TAVIX_PROGRAM_DIR), tmp.filePath("data"), tmp.filePath("Progetti")};
    o.settingsRoot = tmp.filePath("config");
    o.waitForSplash = false;
    return o;
}

QString ShellFixture::strippedInstall() const
{
    const QString dir = tmp.filePath("install");
    QDir().mkpath(dir);
    // QFile::copy does not overwrite, so a repeated call within one test keeps the files already
    // there.
    for (const char* name :
         {"TavixIta.msg", "TavixEng.msg", "TavixIta.html", "TavixEng.html", "ScTvIta.svg", "ScTvIng.svg"})
        QFile::copy(QStringLiteral(TAVIX_PROGRAM_DIR "/") + QLatin1String(name), dir + u'/' + QLatin1String(name));
    return dir;
}

std::unique_ptr<MDIForm1> ShellFixture::start(const StartupOptions& options)
{
    auto w = Main(options);
    Pump();
    return w;
}

}  // namespace tavix::test
