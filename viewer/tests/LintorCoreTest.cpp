// The viewer's headless pieces, as tables: the command line, the
// configuration, the message parser, the busbar table, the reader lookup and
// the document paths.

#include "platform/settings/TextCodec.h"
#include "tests/support/Events.h"
#include "tests/support/TestApp.h"
#include "viewer/BusbarTable.h"
#include "viewer/CommandLine.h"
#include "viewer/Configuration.h"
#include "viewer/Messages.h"
#include "viewer/PdfReader.h"
#include "viewer/tests/LintorFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <optional>

#include <gtest/gtest.h>

using namespace lintor;
using lintor::test::LintorFixture;

namespace {
// The whole text expected for a missing required value. Tests compare it with the complete message
// list, so a second report would fail them as well.
const QString kMissingValue = QStringLiteral("ReadFileInit -  0\r\n");
}

// Follows each argument list through joining, splitting and the start-up check. The split comes at
// the first "/" that does not lead the text, so "DaCX //x" gives "DaCX" and "//x" while "/2" stays
// whole. Blanks around the parts go only when there is such a split: "  DaCX  /  2 " is accepted,
// but "DaCX " keeps its blank and is refused. The comparison is case-sensitive.
TEST(LintorCommandLine, ArgumentsTable)
{
    const struct {
        QStringList arguments;
        QString line;
        QStringList split;  // after the program path
        bool runs;
    } cases[] = {
        {{}, "", {}, false},
        {{""}, "", {}, false},
        {{"DaCX"}, "DaCX", {"DaCX"}, true},
        {{"DaCX", "/2"}, "DaCX /2", {"DaCX", "/2"}, true},
        {{"DaCX/2"}, "DaCX/2", {"DaCX", "/2"}, true},
        {{"  DaCX  /  2 "}, "  DaCX  /  2 ", {"DaCX", "/  2"}, true},
        {{"DaCX/"}, "DaCX/", {"DaCX", "/"}, true},
        {{"DaCX", "//x"}, "DaCX //x", {"DaCX", "//x"}, true},
        {{"dacx"}, "dacx", {"dacx"}, false},
        {{"DACX", "/2"}, "DACX /2", {"DACX", "/2"}, false},
        {{" DaCX"}, " DaCX", {" DaCX"}, false},
        {{"DaCX "}, "DaCX ", {"DaCX "}, false},
        {{"/DaCX"}, "/DaCX", {"/DaCX"}, false},
        {{"/2"}, "/2", {"/2"}, false},
        {{"DaCX", "2"}, "DaCX 2", {"DaCX 2"}, false},
        {{"DaCX", "x/2"}, "DaCX x/2", {"DaCX x", "/2"}, false},
    };
    for (const auto& c : cases) {
        const QString line = JoinArguments(c.arguments);
        EXPECT_EQ(line, c.line) << c.arguments.join('|').toStdString();
        const QStringList split = GetCommandLine("/p/Lintor", line);
        // The program path contains slashes itself, yet must come back as one untouched first
        // element.
        EXPECT_EQ(split, QStringList{"/p/Lintor"} + c.split) << c.line.toStdString();
        EXPECT_EQ(IsStartupCommand(split), c.runs) << c.line.toStdString();
    }
}

// The baseline for the tests below, which change one or two keys of this fixture. The two message
// and project folders come back with a final slash, and a successful read reports nothing.
TEST(LintorConfiguration, ReadsTheFixture)
{
    LintorFixture fx;
    Configuration cfg;
    ASSERT_TRUE(ReadFileInit(fx.path("zebo.INI"), fx.root(), cfg));
    EXPECT_EQ(cfg.pathProgetti, fx.root() + "/Progetti/");
    EXPECT_EQ(cfg.pathMessaggi, fx.root() + "/Msg/");
    EXPECT_EQ(cfg.codiceLingua, 1);
    EXPECT_EQ(cfg.nomeFileMessaggi, "LintorIta.msg");
    EXPECT_EQ(cfg.helpFile, fx.root() + "/LintorIta.html");
    EXPECT_EQ(cfg.pdfReader, fx.root() + "/bin/fakereader");
    EXPECT_EQ(cfg.downloadIta, "lettore.example");
    EXPECT_EQ(cfg.downloadEng, "reader.example");
    EXPECT_TRUE(fx.messages.isEmpty());
}

// Each row changes one key of a valid configuration. The rows that remove an English key run with
// the fixture's Lingua of 1, so those keys are not needed. Lingua keeps the number read even when
// it is no known language: 3 stays 3 but selects the Italian message file, and an absent key gives
// 0.
TEST(LintorConfiguration, RequiredValuesTable)
{
    const struct {
        const char* name;
        const char* key;    // changed key
        const char* value;  // nullptr: removed
        bool ok;
        int lingua;
        const char* messageFile;
    } cases[] = {
        {"PROGETTI missing", "PROGETTI", nullptr, false, 0, ""},
        {"PATH_MESSAGES missing", "PATH_MESSAGES", nullptr, false, 0, ""},
        {"VLTS_ITA missing", "VLTS_ITA", nullptr, false, 0, ""},
        {"HLP_ITA missing", "HLP_ITA", nullptr, false, 0, ""},
        {"empty value counts as missing", "PROGETTI", "", false, 0, ""},
        {"quoted empty value counts as missing", "VLTS_ITA", "\"\"", false, 0, ""},
        {"Lingua 2 without HLP_ENG, HLP_ITA present", "HLP_ENG", nullptr, true, 1, "LintorIta.msg"},
        {"VLTS_ENG missing does not matter in Italian", "VLTS_ENG", nullptr, true, 1, "LintorIta.msg"},
        {"Lingua absent is Italian", "Lingua", nullptr, true, 0, "LintorIta.msg"},
        {"Lingua 2abc reads 2", "Lingua", "2abc", true, 2, "LintorEng.msg"},
        {"Lingua 3 is Italian", "Lingua", "3", true, 3, "LintorIta.msg"},
    };
    for (const auto& c : cases) {
        // A new fixture for each row, so that neither the changed key nor the collected messages
        // carry over to the next.
        LintorFixture fx;
        if (c.value)
            fx.setKey(c.key, c.value);
        else
            fx.removeKey(c.key);
        Configuration cfg;
        EXPECT_EQ(ReadFileInit(fx.path("zebo.INI"), fx.root(), cfg), c.ok) << c.name;
        // lingua and messageFile are compared only for rows that succeed; in the failing rows they
        // are fillers.
        if (c.ok) {
            EXPECT_TRUE(fx.messages.isEmpty()) << c.name;
            EXPECT_EQ(cfg.codiceLingua, c.lingua) << c.name;
            EXPECT_EQ(cfg.nomeFileMessaggi, c.messageFile) << c.name;
        } else {
            EXPECT_EQ(fx.messages, QStringList{kMissingValue}) << c.name;
        }
    }
}

// With Lingua 2 the English help file becomes required, and the HLP_ITA still present does not
// stand in for it.
TEST(LintorConfiguration, EnglishNeedsItsOwnHelpFile)
{
    LintorFixture fx;
    fx.setKey("Lingua", "2");
    fx.removeKey("HLP_ENG");
    Configuration cfg;
    EXPECT_FALSE(ReadFileInit(fx.path("zebo.INI"), fx.root(), cfg));
    EXPECT_EQ(fx.messages, QStringList{kMissingValue});
}

// A missing file is reported just as a missing value is, with one message and no separate file
// error.
TEST(LintorConfiguration, NoIniFile)
{
    LintorFixture fx;
    fx.remove("zebo.INI");
    Configuration cfg;
    EXPECT_FALSE(ReadFileInit(fx.path("zebo.INI"), fx.root(), cfg));
    EXPECT_EQ(fx.messages, QStringList{kMissingValue});
}

// The INI value is "\Msg" or "\Msg\"; both must end in exactly one slash, since the message file's
// name is appended directly to this path.
TEST(LintorConfiguration, PathsWithAndWithoutTheFinalBackslash)
{
    for (const char* value : {"\\Msg", "\\Msg\\"}) {
        LintorFixture fx;
        fx.setKey("PATH_MESSAGES", value);
        Configuration cfg;
        ASSERT_TRUE(ReadFileInit(fx.path("zebo.INI"), fx.root(), cfg)) << value;
        EXPECT_EQ(cfg.pathMessaggi, fx.root() + "/Msg/") << value;
    }
}

// Only 2 selects the English folder here; 0, the value for an absent Lingua, gives the Italian one
// like 1. The table's name carries the same suffix as its folder.
TEST(LintorConfiguration, DocumentFolderOfTheLanguage)
{
    EXPECT_EQ(DocumentFolderFor("/p", 1).fileTabella, "/p/PDF/Ita/TabellaSbarre_Ita.csv");
    EXPECT_EQ(DocumentFolderFor("/p", 0).pathPdf, "/p/PDF/Ita");
    EXPECT_EQ(DocumentFolderFor("/p", 2).pathPdf, "/p/PDF/Eng");
    EXPECT_EQ(DocumentFolderFor("/p", 2).fileTabella, "/p/PDF/Eng/TabellaSbarre_Eng.csv");
}

// Parses one line at a time and asks for the message it should have set. The first five characters
// are the number field and the text starts at the sixth: "  7.6Otto" has the field "  7.6", which
// rounds to 8, and "1 2 3Uno" stops at the first inner blank and sets 1. For ";0004 commento" and
// "-0002Meno" the number asked for is the one that must not have been set, so mess gives back its
// digits.
TEST(LintorMessages, NumberRuleTable)
{
    const struct {
        const char* line;
        int number;        // the message it sets, 0 when the line is ignored
        const char* text;  // what mess(number) gives
    } cases[] = {
        {"00007Testo", 7, "Testo"},
        {"    3Documento", 3, "Documento"},
        {";0004 commento", 4, "4"},
        {"abcdeNon valido", 0, "0"},
        {"00000Zero", 0, "0"},
        {"-0002Meno", 2, "2"},
        {"  7.6Otto", 8, "Otto"},
        {"  2.5Due", 2, "Due"},
        {"  3.5Quattro", 4, "Quattro"},
        {"1 2 3Uno", 1, "Uno"},
        {"00009", 9, "9"},
        {"12", 12, "12"},
        {"99999Ultimo", 99999, "Ultimo"},
        {"+0005Piu", 5, "Piu"},
    };
    for (const auto& c : cases) {
        MessageTable m;
        m.parse(QByteArray(c.line) + "\r\n");
        EXPECT_EQ(m.mess(c.number), QString::fromUtf8(c.text)) << c.line;
        // Size 1 is the placeholder at index 0 alone: an ignored line must not make the list grow.
        if (c.number == 0) {
            EXPECT_EQ(m.texts().size(), 1) << c.line;
        }
    }
    // The number rule without a table around it. Halves go to the even neighbour, so 2.5 and 1.5
    // both give 2 and 0.5 gives 0; reading stops at the "e" of "1e3" and at the "x" of "0x1F",
    // leaving 1 and 0.
    EXPECT_EQ(MessageNumber(u"  2.5"), 2);
    EXPECT_EQ(MessageNumber(u"  1.5"), 2);
    EXPECT_EQ(MessageNumber(u"0.5"), 0);
    EXPECT_EQ(MessageNumber(u"12"), 12);
    EXPECT_EQ(MessageNumber(u"1e3"), 1);
    EXPECT_EQ(MessageNumber(u"0x1F"), 0);
}

// A message's number is its index in the list, whatever the order of the lines, and the last line
// with a given number wins. The second parse starts from an empty table, so "Secondo" is gone.
TEST(LintorMessages, OrderAndDuplicates)
{
    MessageTable m;
    m.parse("00001Primo\r\n00003Tre\r\n00001Secondo\r\n");
    EXPECT_EQ(m.mess(1), "Secondo");
    m.parse("00005Cinque\r\n00004Quattro\r\n00003Tre\r\n00002Due\r\n00001Uno\r\n");
    EXPECT_EQ(m.texts(), (QStringList{"", "Uno", "Due", "Tre", "Quattro", "Cinque"}));
    EXPECT_EQ(m.mess(0), "0");
    // Numbers past the end of the list, even past kMaxMessageNumber, give their digits and do not
    // fail.
    EXPECT_EQ(m.mess(6), "6");
    EXPECT_EQ(m.mess(123456), "123456");
}

// The steps share one table and one message list, so their order matters: the failed load must
// drop the "Uno" parsed before it, and the good load must work after that failure. The counts show
// that each error is reported exactly once.
TEST(LintorMessages, NegativeNumberAndMissingFileAreReported)
{
    LintorFixture fx;
    MessageTable m;
    m.parse("00001Uno\r\n");
    EXPECT_EQ(m.mess(-1), "");
    ASSERT_EQ(fx.messages.size(), 1);
    EXPECT_TRUE(fx.messages[0].startsWith("Module1.Mess\r\nErrore: "));
    EXPECT_FALSE(m.load(fx.path("Msg/none.msg")));
    EXPECT_EQ(m.texts(), QStringList{QString()});
    ASSERT_EQ(fx.messages.size(), 2);
    // 2 is ENOENT, the system's code for a file that does not exist.
    EXPECT_TRUE(fx.messages[1].startsWith("Module1.Message_Refresh\r\nErrore: 2\r\n"));
    EXPECT_TRUE(m.load(fx.path("Msg/LintorIta.msg")));
    EXPECT_EQ(m.mess(6), "&Chiudi");
}

// Every body follows a header line that must not become an entry. A final line break adds no
// entry, but a blank line does: "a;b;c;d\r\n\r\n" gives two. CR LF, LF and CR alone all end a
// line.
TEST(LintorBusbarTable, ReaderTable)
{
    const QByteArray header = "Descrizione;Corrente;Documento;Profilo\r\n";
    const struct {
        const char* name;
        QByteArray body;
        int entries;
    } cases[] = {
        {"header only", "", 0},
        {"one line", "a;b;c;d\r\n", 1},
        {"no final line break", "a;b;c;d", 1},
        {"blank line at the end", "a;b;c;d\r\n\r\n", 2},
        {"three fields", "a;b;c\r\n", 1},
        {"six fields", "a;b;c;d;e;f\r\n", 1},
        {"LF only", "a;b;c;d\nw;x;y;z\n", 2},
        {"CR only", "a;b;c;d\rw;x;y;z\r", 2},
    };
    for (const auto& c : cases) {
        bool ok = false;
        const QList<BusbarEntry> e = ParseBusbarTable(header + c.body, &ok);
        EXPECT_TRUE(ok) << c.name;
        // ASSERT and not EXPECT, because the lines below index into the list.
        ASSERT_EQ(e.size(), c.entries) << c.name;
        if (c.entries > 0) {
            EXPECT_EQ(e[0].testo1, "a") << c.name;
            EXPECT_EQ(e[0].testo2, "b") << c.name;
            EXPECT_EQ(e[0].filePdf, "c") << c.name;
        }
    }
    // The number of fields is not checked: a missing fourth field reads as empty, fields after the
    // fourth are dropped, and a blank line gives an entry with four empty fields.
    const QList<BusbarEntry> three = ParseBusbarTable(header + "a;b;c\r\n");
    EXPECT_EQ(three[0].profilo, "");
    const QList<BusbarEntry> six = ParseBusbarTable(header + "a;b;c;d;e;f\r\n");
    EXPECT_EQ(six[0].profilo, "d");
    const QList<BusbarEntry> blank = ParseBusbarTable(header + "a;b;c;d\r\n\r\n");
    EXPECT_EQ(blank[1].testo1 + blank[1].testo2 + blank[1].filePdf + blank[1].profilo, "");
    const QList<BusbarEntry> spaced = ParseBusbarTable(header + " a ; \"b\" ;c;d\r\n");
    EXPECT_EQ(spaced[0].testo1, " a ");  // fields as they stand
    EXPECT_EQ(spaced[0].testo2, " \"b\" ");
}

// The en dash tells the encodings apart: Windows-1252 stores it as byte 0x96, which Latin-1 reads
// as a control character and which is not valid UTF-8 by itself.
TEST(LintorBusbarTable, Windows1252TextIsDecoded)
{
    const QByteArray bytes =
        tavix::settings::EncodeWindows1252(QStringLiteral("h\r\nCitt\u00E0 \u2013 perch\u00E9;x;y.pdf;\r\n"));
    // Checks the input first, so that a wrong encoder is not mistaken for a wrong decoder.
    ASSERT_EQ(bytes.count('\x96'), 1);
    const QList<BusbarEntry> e = ParseBusbarTable(bytes);
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e[0].testo1, QStringLiteral("Citt\u00E0 \u2013 perch\u00E9"));
}

// Both failures give an empty list and one message each. An empty file is an error because even
// the header is missing, whereas a table with only its header is valid and has no rows.
TEST(LintorBusbarTable, EmptyOrMissingFileIsReported)
{
    LintorFixture fx;
    fx.write("PDF/Ita/empty.csv", "");
    EXPECT_TRUE(LeggiTabelleSbarre(fx.path("PDF/Ita/empty.csv")).isEmpty());
    EXPECT_TRUE(LeggiTabelleSbarre(fx.path("PDF/Ita/none.csv")).isEmpty());
    ASSERT_EQ(fx.messages.size(), 2);
    for (const QString& m : fx.messages) {
        EXPECT_TRUE(m.startsWith("Error ")) << m.toStdString();
        EXPECT_TRUE(m.endsWith(") in procedure LeggiTabelleSbarre of Modulo Module1")) << m.toStdString();
    }
    EXPECT_TRUE(fx.messages[0].startsWith("Error 62 ("));
    EXPECT_EQ(LeggiTabelleSbarre(fx.path("PDF/Ita/TabellaSbarre_Ita.csv")).size(), 9);
    // Still two: the successful read in between reported nothing.
    EXPECT_EQ(fx.messages.size(), 2);
}

// A configured reader is returned without looking at the disk, so it comes back even when the
// search folder is empty. Only an empty setting leads to the search for xdg-open.
TEST(LintorPdfReader, LookupTable)
{
    QTemporaryDir withXdg, empty;
    const QString xdg = withXdg.filePath("xdg-open");
    QFile f(xdg);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    // The search skips files that are not executable, so without ExeOwner the fake opener would
    // not be found.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(findPdfReader("/opt/reader/bin/reader", {empty.path()}), "/opt/reader/bin/reader");
    EXPECT_EQ(findPdfReader("okular", {empty.path()}), "okular");  // a name, looked up when it starts
    EXPECT_EQ(findPdfReader("", {withXdg.path()}), xdg);
    // Passes a list holding an empty folder, not an empty list, which would search the machine's
    // real PATH.
    EXPECT_EQ(findPdfReader("", {empty.path()}), "");
}

// The desktop's opener says by its exit status whether it found an
// application for the document: only "no method available" is a missing
// reader; an application that failed, or an opener that crashed, is not.
TEST(LintorPdfReader, TheOpenersStatusSaysWhetherItFoundAnApplication)
{
    // QProcess delivers its finished signal through the event loop, which needs the application
    // object.
    tavix::test::app();
    QTemporaryDir dir;
    const QString opener = dir.filePath("xdg-open");
    // Status 3 equals kOpenerFoundNoApplication; 4 is some other failure. The last script kills
    // its own shell, which ends as a crash, so its status is not considered.
    const struct {
        const char* script;
        bool foundNoApplication;
    } cases[] = {
        {"exit 0", false},
        {"echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3", true},
        {"exit 4", false},
        {"kill -9 $$", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        QFile f(opener);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("#!/bin/sh\n") + c.script + "\n");
        f.close();
        // WriteOwner lets the next round open the same file again; ExeOwner lets the opener start.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QObject context;
        // Empty until the callback runs, which keeps "not called yet" apart from "called with
        // false".
        std::optional<bool> ended;
        const StartResult r =
            StartOpener(opener, dir.filePath("Scheda 630.pdf"), &context, [&ended](bool none) { ended = none; });
        ASSERT_TRUE(r.started);
        EXPECT_TRUE(QTest::qWaitFor([&ended] { return ended.has_value(); }, tavix::test::kWaitLimitMs));
        EXPECT_EQ(ended, std::optional<bool>(c.foundNoApplication));
        // Can be checked right after the wait: the slot that lowers the count is connected before
        // the one that calls ended, and slots run in the order of connection.
        EXPECT_EQ(OpenersRunning(), 0);
    }
    // One that cannot be started says so at once, as a reader does.
    QObject context;
    const StartResult r = StartOpener(dir.filePath("missing"), dir.filePath("a.pdf"), &context, {});
    EXPECT_FALSE(r.started);
    // StartOpener works this number out from the program file itself: the file does not exist,
    // hence ENOENT.
    EXPECT_EQ(r.number, ENOENT);
}

// Only the separators of the table's name change; blanks and quotes stay as they are. An empty
// name gives the folder followed by "/", which exists but is not a regular file, so it does not
// count as a document, and neither does the subfolder "sub".
TEST(LintorPdfReader, DocumentPaths)
{
    LintorFixture fx;
    const QString pdf = fx.path("PDF/Ita");
    const struct {
        const char* file;
        const char* path;
        bool exists;
    } cases[] = {
        {"Scheda630.pdf", "/Scheda630.pdf", true},
        {"sub\\Scheda2500.pdf", "/sub/Scheda2500.pdf", true},
        {"Scheda 1600 \"B\".pdf", "/Scheda 1600 \"B\".pdf", true},
        {"", "/", false},
        {"sub", "/sub", false},
        {"Assente.pdf", "/Assente.pdf", false},
    };
    for (const auto& c : cases) {
        const QString path = DocumentPath(pdf, QString::fromUtf8(c.file));
        EXPECT_EQ(path, pdf + QString::fromUtf8(c.path)) << c.file;
        EXPECT_EQ(IsExistingDocument(path), c.exists) << c.file;
    }
}

// Language 2 takes the second host and 1 the first. An empty host gives an invalid address even
// when the other language has one: there is no fallback between them.
TEST(LintorPdfReader, DownloadPageOfTheLanguage)
{
    EXPECT_EQ(DownloadPage(1, "lettore.example", "reader.example").toString(),
              "https://lettore.example/products/acrobat/readstep2.html");
    EXPECT_EQ(DownloadPage(2, "lettore.example", "reader.example").toString(),
              "https://reader.example/products/acrobat/readstep2.html");
    EXPECT_FALSE(DownloadPage(2, "lettore.example", "").isValid());
    EXPECT_FALSE(DownloadPage(1, "", "reader.example").isValid());
}
