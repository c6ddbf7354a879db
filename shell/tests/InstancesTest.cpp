// Several copies of Tavix started together on one installation: each waits
// for the others' database locks instead of failing, and every one reaches
// its main window.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A copy of the build's program folder, so that the instances share one
// installation and its databases without touching the build's own.
bool CopyProgramFolder(const QString& to)
{
    const QString from = QStringLiteral(TAVIX_PROGRAM_DIR);
    // The iterator walks the subfolders too, and the path relative to the source folder rebuilds
    // the same tree: data/a.db below the program folder becomes data/a.db below the target.
    // Folders that hold no file are not created.
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy does not overwrite, so a target that already exists counts as a failure. The
        // first failure ends the copy and leaves a partial folder, which goes with the caller's
        // temporary directory.
        if (!QFile::copy(file, target))
            return false;
        QFile::setPermissions(target, QFileInfo(file).permissions());
    }
    return true;
}

// The parameter is the number of processes started side by side.
class Instances : public ::testing::TestWithParam<int> {};

TEST_P(Instances, AllReachTheirMainWindows)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString program = root.filePath(QStringLiteral("program"));
    ASSERT_TRUE(CopyProgramFolder(program));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("home/.config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("home/.local/share")));
    // In a build with AddressSanitizer a leak report at exit would turn the exit code non-zero and
    // fail the check below; other builds ignore the variable.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));

    // Declared after root, so the processes are destroyed before their folder is removed.
    std::vector<std::unique_ptr<QProcess>> processes;
    // start() does not wait, so all instances are launched before the first wait and their
    // startups overlap.
    for (int i = 0; i < GetParam(); ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(program + QStringLiteral("/Tavix"), {QStringLiteral("--quit-when-shown")});
        processes.push_back(std::move(p));
    }
    for (size_t i = 0; i < processes.size(); ++i) {
        QProcess& p = *processes[i];
        ASSERT_TRUE(p.waitForStarted(30000)) << i;
        const bool finished = p.waitForFinished(120000);
        // Read before the kill, so that a hanging instance still shows how far it came.
        const QByteArray out = p.readAll();
        if (!finished)
            p.kill();
        EXPECT_TRUE(finished) << "instance " << i << " did not end: " << out.toStdString();
        EXPECT_TRUE(out.contains("main window shown")) << "instance " << i << ": " << out.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << "instance " << i << ": " << out.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(StartedTogether, Instances, ::testing::Values(2, 3));

}  // namespace
