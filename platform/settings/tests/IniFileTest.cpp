/*
 * Checks IniFile and the text decoding under it by running small files through a temporary folder.
 * The read and write tests are tables: each row gives the file's bytes, the call and the expected
 * result, and one loop turns the row into a file of its own and compares. Reads are judged by
 * value, found flag and length; writes by the exact bytes left on disk, then by reading the value
 * back. Two more tests cover failure: a path that cannot be read gives defaults, and a refused
 * write leaves the file as it was. The last test takes the decoder and encoder directly, without a
 * file.
 */
#include "platform/settings/IniFile.h"

#include "platform/settings/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

#include <gtest/gtest.h>

using tavix::settings::IniFile;
using tavix::settings::IniRead;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a comparison with
// expected bytes fails rather than stops the test.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE returns from this helper alone, not from the calling test. The QFile closes on
// return, so the bytes are on disk before IniFile opens the path.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct ReadCase {
    const char* name;
    QByteArray file;  // empty: no file at all
    const char* section;
    const char* key;
    const char* defaultValue;
    // One more than the longest value returned: 4 cuts "abcdef" to "abc", and 512 allows 511
    // characters.
    int bufferSize;
    QString value;
    // Tells a stored empty value (true, value "") from a missing key (false, value is the
    // default).
    bool found;
};

}  // namespace

TEST(IniFile, ReadsTable)
{
    // Longer than the 511 characters a buffer of 512 allows, so the cap is what decides the
    // length.
    const QString longValue(600, u'x');
    // Rows worth knowing before changing the reader: the search stays in the first section of a
    // name, so k=2 under a second [A] is not found. Only the outer pair of quotes goes, so ""x y""
    // reads as "x y" with its inner quotes. In the Windows-1252 row the byte E0 is followed by a
    // blank, which is not valid UTF-8, so the whole file is read in the code page and 80 becomes
    // the euro sign.
    const std::vector<ReadCase> cases = {
        {"missing file gives the default", {}, "SETTINGS", "Lingua", "d", 512, "d", false},
        {"plain value", "[SETTINGS]\r\nLingua=2\r\n", "SETTINGS", "Lingua", "d", 512, "2", true},
        {"names match without case", "[settings]\nLINGUA=2\n", "Settings", "lingua", "d", 512, "2", true},
        {"blanks around names and value", "  [ SETTINGS ]  \n  Lingua  =   2  \n", "SETTINGS", "Lingua", "d", 512, "2",
         true},
        {"empty value is found, not the default", "[INTERNET]\nZEBO=\n", "INTERNET", "ZEBO", "d", 512, "", true},
        {"one pair of double quotes dropped", "[A]\nk=\"\"x y\"\"\n", "A", "k", "d", 512, "\"x y\"", true},
        {"single quotes dropped", "[A]\nk='x'\n", "A", "k", "d", 512, "x", true},
        {"unmatched quote kept", "[A]\nk=\"x\n", "A", "k", "d", 512, "\"x", true},
        {"first key wins", "[A]\nk=1\nk=2\n", "A", "k", "d", 512, "1", true},
        {"first section wins", "[A]\nj=0\n[B]\nk=9\n[A]\nk=2\n", "A", "k", "d", 512, "d", false},
        {"key of another section not seen", "[B]\nk=1\n[A]\nj=2\n", "A", "k", "d", 512, "d", false},
        {"comment line is no key", "[A]\n;k=1\nk=2\n", "A", "k", "d", 512, "2", true},
        {"CR-only line ends", "[A]\rk=1\rj=2\r", "A", "j", "d", 512, "2", true},
        {"value keeps inner '='", "[A]\nk=a=b\n", "A", "k", "d", 512, "a=b", true},
        {"value keeps backslashes", "[A]\nk=C:\\a\\b\n", "A", "k", "d", 512, "C:\\a\\b", true},
        {"long value capped at 511", "[INTERNET]\nZEBO=" + longValue.toLatin1() + "\n", "INTERNET", "ZEBO", "d", 512,
         longValue.left(511), true},
        {"small buffer", "[A]\nk=abcdef\n", "A", "k", "d", 4, "abc", true},
        {"UTF-8 value", "[A]\nk=Societ\xC3\xA0\n", "A", "k", "d", 512, QStringLiteral("Societ\u00E0"), true},
        {"Windows-1252 value", "[A]\nk=Societ\xE0 \x80\n", "A", "k", "d", 512, QStringLiteral("Societ\u00E0 \u20AC"),
         true},
        {"UTF-8 mark before the first section", "\xEF\xBB\xBF[A]\nk=1\n", "A", "k", "d", 512, "1", true},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int n = 0;
    for (const auto& c : cases) {
        // A new file name for each row, so that the row without a file does not find one left by
        // another row.
        const QString path = dir.filePath(QStringLiteral("case%1.ini").arg(n++));
        if (!c.file.isEmpty())
            writeBytes(path, c.file);
        const IniRead r = IniFile(path).readString(c.section, c.key, c.defaultValue, c.bufferSize);
        EXPECT_EQ(r.value, c.value) << c.name;
        EXPECT_EQ(r.found, c.found) << c.name;
        // The length is that of the value handed back, after any cut: 3 for the small buffer, not
        // the 6 characters in the file.
        EXPECT_EQ(r.length, r.value.size()) << c.name;
    }
}

// The number is the run of digits at the start of the value: "12abc" gives 12. With no leading
// digit the default is returned, which covers "abc", an empty value and "-3", as the minus sign is
// not a digit. Too large a number stops at INT_MAX instead of wrapping.
TEST(IniFile, ReadsIntegersFromLeadingDigits)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zebo.INI"));
    writeBytes(path, "[S]\na=2\nb=12abc\nc=abc\nd=\ne= 7 \nf=99999999999\ng=-3\n");
    const IniFile ini(path);
    EXPECT_EQ(ini.readInt("S", "a", 5), 2);
    EXPECT_EQ(ini.readInt("S", "b", 5), 12);
    EXPECT_EQ(ini.readInt("S", "c", 5), 5);
    EXPECT_EQ(ini.readInt("S", "d", 5), 5);
    EXPECT_EQ(ini.readInt("S", "e", 5), 7);
    EXPECT_EQ(ini.readInt("S", "f", 5), INT_MAX);
    EXPECT_EQ(ini.readInt("S", "g", 5), 5);
    EXPECT_EQ(ini.readInt("S", "missing", 5), 5);
    // A missing file behaves like a missing key; the default here is 0, so the result is not a
    // leftover 5.
    EXPECT_EQ(IniFile(dir.filePath("none.ini")).readInt("S", "a", 0), 0);
}

// A path that exists but cannot be opened as a file must act like a missing file: no error reaches
// the caller, only the default.
TEST(IniFile, UnreadableFileReadsAsDefaults)
{
    QTemporaryDir dir;
    // A folder in place of the file cannot be read as one.
    const QString path = dir.filePath(QStringLiteral("zebo.INI"));
    ASSERT_TRUE(QDir().mkpath(path));
    const IniRead r = IniFile(path).readString("SETTINGS", "Lingua", "0");
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.value, "0");
    EXPECT_EQ(IniFile(path).readInt("SETTINGS", "Lingua", 0), 0);
}

// A write changes one line and keeps the others, but every line end in the file becomes CRLF,
// whatever it was before. Expected bytes are therefore in CRLF even where the input has LF.
TEST(IniFile, WritesTable)
{
    struct WriteCase {
        const char* name;
        QByteArray before;  // empty: no file
        const char* section;
        const char* key;
        const char* value;
        // The whole file, byte for byte, so a lost comment, blank line or changed encoding fails
        // the row.
        QByteArray after;
    };
    // The key keeps the spelling found in the file: writing "LINGUA" over "Lingua=1" leaves
    // "Lingua=2". A new key goes after the last filled line of its section, before the blank line
    // that parts it from the next one. A new section is set off by a blank line, and a last line
    // without a break gets one first.
    const std::vector<WriteCase> cases = {
        {"creates the file", {}, "SETTINGS", "Lingua", "2", "[SETTINGS]\r\nLingua=2\r\n"},
        {"replaces in place, comments kept",
         "; Tavix configuration\n[SETTINGS]\nLingua=1\n; language above\n\n[INTERNET]\nZEBO=a@b\n", "settings",
         "LINGUA", "2",
         "; Tavix configuration\r\n[SETTINGS]\r\nLingua=2\r\n; language above\r\n\r\n[INTERNET]\r\nZEBO=a@b\r\n"},
        {"adds the key at the end of its section", "[SETTINGS]\r\nLingua=1\r\n\r\n[INTERNET]\r\nZEBO=a@b\r\n",
         "SETTINGS", "Altro", "x", "[SETTINGS]\r\nLingua=1\r\nAltro=x\r\n\r\n[INTERNET]\r\nZEBO=a@b\r\n"},
        {"adds the section at the end", "[SETTINGS]\nLingua=1", "INTERNET", "ZEBO", "m@z",
         "[SETTINGS]\r\nLingua=1\r\n\r\n[INTERNET]\r\nZEBO=m@z\r\n"},
        {"only the first duplicate changes", "[A]\nk=1\nk=2\n", "A", "k", "3", "[A]\r\nk=3\r\nk=2\r\n"},
        {"keeps backslashes and empty values", "[A]\nk=1\n", "A", "k", "C:\\x\\", "[A]\r\nk=C:\\x\\\r\n"},
        {"keeps a Windows-1252 file in its code page", "[A]\nk=1\nn=Citt\xE0\n", "A", "k", "2",
         "[A]\r\nk=2\r\nn=Citt\xE0\r\n"},
        {"keeps the UTF-8 mark", "\xEF\xBB\xBF[A]\nk=1\n", "A", "k", "\xC3\xA8", "\xEF\xBB\xBF[A]\r\nk=\xC3\xA8\r\n"},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("w%1.ini").arg(n++));
        if (!c.before.isEmpty())
            writeBytes(path, c.before);
        IniFile ini(path);
        // Values in the table are UTF-8 bytes, decoded here; the file's own encoding decides how
        // they are stored.
        EXPECT_TRUE(ini.writeString(c.section, c.key, QString::fromUtf8(c.value)))
            << c.name << ini.lastError().toStdString();
        EXPECT_EQ(readBytes(path), c.after) << c.name;
        // Read through the same object that wrote, so a stale copy of the old contents would show.
        EXPECT_EQ(ini.readString(c.section, c.key, "d").value, QString::fromUtf8(c.value)) << c.name;
    }
}

// Covers two refusals, a folder that does not exist and a value with a line break, and then a good
// write on the same object.
TEST(IniFile, FailedWriteIsReportedAndLeavesNoTrace)
{
    QTemporaryDir dir;
    // The folder of the file does not exist.
    IniFile missingFolder(dir.filePath(QStringLiteral("no/such/zebo.INI")));
    EXPECT_FALSE(missingFolder.writeString("SETTINGS", "Lingua", "2"));
    EXPECT_FALSE(missingFolder.lastError().isEmpty());

    // A line break would add lines the next read takes as other keys.
    const QString path = dir.filePath(QStringLiteral("zebo.INI"));
    writeBytes(path, "[A]\nk=1\n");
    IniFile ini(path);
    EXPECT_FALSE(ini.writeString("A", "k", "x\n[B]"));
    EXPECT_FALSE(ini.lastError().isEmpty());
    // Even the LF line ends are unchanged, so the refusal came before the file was rewritten.
    EXPECT_EQ(readBytes(path), QByteArray("[A]\nk=1\n"));

    // A later good write clears the error.
    EXPECT_TRUE(ini.writeString("A", "k", "2"));
    EXPECT_TRUE(ini.lastError().isEmpty());
    // The folder holds the one file after both a refused and a good write, so no temporary file
    // stays behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("zebo.INI")});
}

TEST(TextCodec, DecodesUtf8ElseWindows1252)
{
    using namespace tavix::settings;
    // Starts false, so the first true must come from the call; the later false likewise replaces a
    // true.
    bool utf8 = false;
    EXPECT_EQ(DecodeText("Citt\xC3\xA0", &utf8), QStringLiteral("Citt\u00E0"));
    EXPECT_TRUE(utf8);
    // The literal is split because a hex escape takes in every hex digit after it: "\xBFabc" would
    // be read as one escape.
    EXPECT_EQ(DecodeText("\xEF\xBB\xBF"
                         "abc",
                         &utf8),
              QStringLiteral("abc"));
    // E0 followed by a blank is not valid UTF-8, so the code page is used: 93 and 94 become curly
    // quotes, and 81, which has no character there, becomes U+0081.
    EXPECT_EQ(DecodeText("Citt\xE0 \x93x\x94 \x81", &utf8), QStringLiteral("Citt\u00E0 \u201Cx\u201D \u0081"));
    EXPECT_FALSE(utf8);
    // The way back: U+0081 returns to the byte 81, and a character the code page lacks becomes one
    // '?'.
    EXPECT_EQ(EncodeWindows1252(QStringLiteral("\u20AC\u00E0\u0081\u4E00")), QByteArray("\x80\xE0\x81?"));
}
