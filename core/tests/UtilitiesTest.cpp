/*
 * Checks the small text, number and file helpers, then the two error text formats and the way they
 * reach the presenter. The helpers are called directly, while the presenter test swaps in a
 * collecting function and restores the old one.
 */
#include "core/Utilities.h"

#include "core/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavix;

TEST(Utilities, EstraiNomeFile)
{
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:\\a\\b.tvx", "b.tvx"},
        {"C:b.tvx", "b.tvx"},
        {"b.tvx", "b.tvx"},
        {"C:\\a\\", ""},
        {"/home/u/b.tvx", "b.tvx"},
        {"/home/u/", ""},
        {"C:\\a/b\\c.tvx", "c.tvx"},
        {"/home/u/a:b.tvx", "a:b.tvx"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EstraiNomeFile(c.path), QString(c.name)) << c.path;
}

TEST(Utilities, AsciiZ)
{
    // A fixed buffer of 256 characters with text in the first three; the result ends before the
    // first NUL.
    QString buffer(256, QChar(u'\0'));
    buffer.replace(0, 3, QStringLiteral("abc"));
    EXPECT_EQ(AsciiZ(buffer), "abc");
    EXPECT_EQ(AsciiZ("abc"), "abc");
    EXPECT_EQ(AsciiZ(QString(4, QChar(u'\0'))), "");
    EXPECT_EQ(AsciiZ(QString()), "");
}

TEST(Utilities, SwapD)
{
    double a = 1.5, b = -2.25;
    SwapD(a, b);
    EXPECT_EQ(a, -2.25);
    EXPECT_EQ(b, 1.5);
}

TEST(Utilities, ExistFileOnlyForReadableFiles)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("a.tvx");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Opening and closing leaves an empty file, so existence does not depend on size.
    f.close();
    EXPECT_TRUE(ExistFile(file));
    EXPECT_FALSE(ExistFile(dir.path()));  // a folder opens with fopen on Linux, but is no file
    EXPECT_FALSE(ExistFile(dir.filePath("missing.tvx")));
    EXPECT_FALSE(ExistFile(QString()));
    // The file is still there but cannot be read, which must count as not existing.
    QFile::setPermissions(file, QFileDevice::WriteOwner);
    if (!QFile(file).open(QIODevice::ReadOnly)) {  // not when the tests run as root
        EXPECT_FALSE(ExistFile(file));
    }
}

// The first shape spreads over three lines, the second is one sentence naming procedure and
// module.
TEST(Errors, TheTwoShapes)
{
    EXPECT_EQ(ErrorTextA("Module1.Main", 3044, "Percorso non valido"),
              "Module1.Main\r\nErrore: 3044\r\nPercorso non valido");
    EXPECT_EQ(ErrorTextB(91, "Object variable not set", "AccodaRecords", ModuleKind::Modulo, "Module1"),
              "Error 91 (Object variable not set) in procedure AccodaRecords of Modulo Module1");
    EXPECT_EQ(ErrorTextB(5, "x", "Form_Load", ModuleKind::Form, "frmMain"),
              "Error 5 (x) in procedure Form_Load of Form frmMain");
}

TEST(Errors, PresenterCapturesTexts)
{
    QStringList shown;
    const ErrorPresenter old = SetErrorPresenter([&](const QString& t) { shown << t; });
    ShowError("a");
    ShowErrorB(2, "No such file", "CopyRec", ModuleKind::Modulo, "Module1");
    // The presenter refers to the local list, so it is removed before that list goes out of scope.
    SetErrorPresenter(old);
    EXPECT_EQ(shown, (QStringList{"a", "Error 2 (No such file) in procedure CopyRec of Modulo Module1"}));
}
