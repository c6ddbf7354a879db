// The built program, copied into the fixture install folder and started as
// the switchboard program starts it: it finds its files beside itself, shows
// its window and ends with status 0.

#include "viewer/tests/LintorFixture.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using lintor::test::LintorFixture;

TEST(LintorProcess, StartsFromItsOwnFolder)
{
    LintorFixture fx;
    const QString exe = fx.path("Lintor");
    ASSERT_TRUE(QFile::copy(QStringLiteral(LINTOR_EXE), exe));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LINTOR_QUIT_WHEN_SHOWN", "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    p.setProcessEnvironment(env);
    p.start(exe, {"DaCX", "/2"});
    ASSERT_TRUE(p.waitForFinished(60000)) << p.errorString().toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(p.readAllStandardOutput(), "window shown\n");
}
