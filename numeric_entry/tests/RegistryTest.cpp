/*
 * Exercises registration, removal and control creation through the registry functions themselves.
 * The file tests keep their INI files in a QTemporaryDir, which deletes them when the test ends,
 * and read results back with QSettings objects opened after the call under test. The creation test
 * follows DllCanUnloadNow from kOk to kFalse and back as widgets are made and destroyed, so it
 * needs a process in which no other control is alive when it starts.
 */
#include "numeric_entry/Registry.h"

#include "numeric_entry/MyText.h"
#include "tests/support/TestApp.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace kelvo::registry;

TEST(KelvoRegistry, RegisterAndUnregisterRoundTrip)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder sub does not exist yet: QSettings makes missing folders when it first writes the
    // file.
    const QString file = dir.filePath(QStringLiteral("sub/controls.ini"));
    {
        // An unrelated entry goes in first. Leaving the block destroys the object, which flushes
        // the entry to the file before registerIn runs.
        QSettings other(file, QSettings::IniFormat);
        other.setValue(QStringLiteral("Other.Control/CLSID"), QStringLiteral("{0}"));
    }

    ASSERT_EQ(registerIn(file), kOk);
    {
        QSettings s(file, QSettings::IniFormat);
        s.beginGroup(QLatin1String(kProgId));
        EXPECT_EQ(s.value("CLSID").toString(), QLatin1String(kClassId));
        EXPECT_EQ(s.value("TypeLib").toString(), QLatin1String(kLibraryId));
        EXPECT_EQ(s.value("Version").toString(), QStringLiteral("4.0"));
        EXPECT_EQ(s.value("Interface").toString(), QLatin1String(kInterfaceId));
        EXPECT_EQ(s.value("EventInterface").toString(), QLatin1String(kEventInterfaceId));
        const QString library = s.value("Library").toString();
        // Only the start of the name is compared, so a versioned name such as libKelvoText.so.1
        // passes too.
        EXPECT_TRUE(QFileInfo(library).fileName().startsWith(QStringLiteral("libKelvoText.so")))
            << library.toStdString();
        EXPECT_TRUE(QFileInfo::exists(library));
    }
    ASSERT_EQ(registerIn(file), kOk);  // again: same entry

    ASSERT_EQ(unregisterIn(file), kOk);
    QSettings s(file, QSettings::IniFormat);
    EXPECT_FALSE(s.childGroups().contains(QLatin1String(kProgId)));
    EXPECT_EQ(s.value(QStringLiteral("Other.Control/CLSID")).toString(), QStringLiteral("{0}"));
    EXPECT_EQ(unregisterIn(dir.filePath(QStringLiteral("missing.ini"))), kOk);
}

TEST(KelvoRegistry, RegisterReportsAFileThatCannotBeWritten)
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("file"));
    // A plain file now stands where a folder would be needed, so nothing can be created below it,
    // whatever the user's permissions.
    QFile(blocker).open(QIODevice::WriteOnly);
    EXPECT_EQ(registerIn(blocker + QStringLiteral("/controls.ini")), kFailed);
}

TEST(KelvoRegistry, CreatesTheControlByProgIdOrClassId)
{
    tavix::test::app();
    EXPECT_EQ(DllCanUnloadNow(), kOk);
    std::unique_ptr<QWidget> byProgId(DllGetClassObject("KelvoText.MyText", nullptr));
    std::unique_ptr<QWidget> byClassId(DllGetClassObject("{98717073-8fb9-4d45-a8db-389c22a8ee07}", nullptr));
    EXPECT_NE(qobject_cast<kelvo::MyText*>(byProgId.get()), nullptr);
    EXPECT_NE(qobject_cast<kelvo::MyText*>(byClassId.get()), nullptr);
    EXPECT_EQ(DllGetClassObject("KelvoText.Other", nullptr), nullptr);
    EXPECT_EQ(DllGetClassObject(nullptr, nullptr), nullptr);
    EXPECT_EQ(DllCanUnloadNow(), kFalse);
    byProgId.reset();
    byClassId.reset();
    EXPECT_EQ(DllCanUnloadNow(), kOk);
}

}  // namespace
