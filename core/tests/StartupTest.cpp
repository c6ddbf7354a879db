/*
 * Exercises start-up from folder choice to the first settings. The folder roots give the program
 * paths, the data folder is filled from the install, the settings store and then the INI file fill
 * one VarGlob, and the projects folder is made ready. The fixture collects error texts in a list,
 * so a test can check both what went wrong and how often it was reported. Tests that read settings
 * call LeggeInizializzazioni before ReadFileInit, because the second call overrides language and
 * address.
 */
#include "core/Errors.h"
#include "core/Inizializzazioni.h"
#include "core/ProgramPaths.h"
#include "platform/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavix;
using tavix::settings::SettingsStore;

namespace {

// Replaces the file's whole content, since WriteOnly truncates. ASSERT_TRUE needs a void function,
// and when it fails it leaves only this helper: the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The local QFile closes on return, which flushes the bytes before the code under test looks
    // for them.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A missing file and an empty one both give an empty array, so callers compare with content that
// is not empty.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Collects error boxes instead of showing them.
class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The presenter captures this fixture, so TearDown must put the old one back before the
        // fixture is destroyed.
        old = SetErrorPresenter([this](const QString& t) { errors << t; });
        // Which failures were already reported is remembered outside the fixture. Without the
        // reset, one reported by an earlier test could stay silent here and the error counts would
        // be wrong.
        ResetReportedFailures();
        // Install and data share one folder, so a test can place a file under either role through
        // dir.
        paths = BuildPaths({dir.path(), dir.path(), dir.filePath("Progetti")});
        g.FileIni = paths.FileIni;
    }
    void TearDown() override { SetErrorPresenter(old); }

    // Root of the install, the data and the projects folder; deleted with its content after each
    // test.
    QTemporaryDir dir;
    // Folder of the settings store, kept apart from the program's files.
    QTemporaryDir config;
    ErrorPresenter old;
    // Texts in the order they were presented, one entry for each box.
    QStringList errors;
    ProgramPaths paths;
    VarGlob g;
};

}  // namespace

// Works on plain strings; none of these folders has to exist.
TEST(ProgramPaths, BuiltFromTheRoots)
{
    const ProgramPaths p = BuildPaths({"/opt/tavix", "/home/u/.local/share/Tavix", "/home/u/Tavix/Progetti"});
    EXPECT_EQ(p.FileIni, "/home/u/.local/share/Tavix/zebo.INI");
    EXPECT_EQ(p.PathDb, "/home/u/.local/share/Tavix/Db/Tavix.mdb");
    EXPECT_EQ(p.PathDbPersonale, "/home/u/.local/share/Tavix/Db/ModelliPersonali.mdb");
    EXPECT_EQ(p.PathModelli, "/home/u/.local/share/Tavix/Db/Modelli.mdb");
    EXPECT_EQ(p.PathProgetti, "/home/u/Tavix/Progetti");
    EXPECT_EQ(p.messageFile(0), "/opt/tavix/TavixIta.msg");
    // Codes 0 and 1 both give the Italian messages, whereas a help file exists for 1 and 2 only:
    // code 0 gives an empty name.
    EXPECT_EQ(p.messageFile(1), "/opt/tavix/TavixIta.msg");
    EXPECT_EQ(p.messageFile(2), "/opt/tavix/TavixEng.msg");
    EXPECT_EQ(p.helpFile(1), "/opt/tavix/TavixIta.hlp");
    EXPECT_EQ(p.helpFile(2), "/opt/tavix/TavixEng.hlp");
    EXPECT_EQ(p.helpFile(0), "");
    EXPECT_EQ(p.asset("simplex.shx"), "/opt/tavix/simplex.shx");
}

// The steps build on each other in the same program folder: first bare, then with an INI file,
// then read-only, then marked as installed.
TEST(ProgramPaths, PortableWhenTheProgramFolderHoldsWritableData)
{
    QTemporaryDir exe, home;
    const ProgramRoots none = ResolveRoots(exe.path(), home.filePath("data"), home.path());
    EXPECT_EQ(none.data, home.filePath("data"));  // no zebo.INI beside the program
    EXPECT_EQ(none.projects, home.filePath("Tavix/Progetti"));
    EXPECT_EQ(none.install, exe.path());

    writeFile(exe.filePath("zebo.INI"), "[SETTINGS]\r\nLingua=1\r\n");
    const ProgramRoots portable = ResolveRoots(exe.path(), home.filePath("data"), home.path());
    EXPECT_EQ(portable.data, exe.path());
    EXPECT_EQ(portable.projects, exe.filePath("Progetti"));

    // Without write permission the folder cannot serve as data folder, even though zebo.INI is
    // still in it.
    QFile::setPermissions(exe.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (!QFileInfo(exe.path()).isWritable()) {  // root writes everywhere
        EXPECT_EQ(ResolveRoots(exe.path(), home.filePath("data"), home.path()).data, home.filePath("data"));
    }
    // Write permission must come back before the next file is created here and before the
    // temporary folder is removed.
    QFile::setPermissions(exe.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // An installed copy keeps its data in the user's folders even where the
    // user could write into it (an administrator's run).
    writeFile(exe.filePath("installed"), "");
    // The INI file is still present and the folder writable, so only the marker file explains the
    // change of answer.
    const ProgramRoots installed = ResolveRoots(exe.path(), home.filePath("data"), home.path());
    EXPECT_EQ(installed.data, home.filePath("data"));
    EXPECT_EQ(installed.projects, home.filePath("Tavix/Progetti"));
}

TEST(ProgramPaths, DataFolderFilledFromTheInstall)
{
    QTemporaryDir install, data;
    writeFile(install.filePath("zebo.INI"), "[SETTINGS]\r\nLingua=2\r\n");
    writeFile(install.filePath("Db/Tavix.mdb"), "catalogue v1");
    writeFile(install.filePath("Db/Modelli.mdb"), "template");
    // The subfolder Tavix does not exist yet, so PrepareDataRoot has to create it before copying.
    const ProgramRoots roots{install.path(), data.filePath("Tavix"), data.filePath("Progetti")};

    ASSERT_TRUE(PrepareDataRoot(roots));
    EXPECT_EQ(readFile(data.filePath("Tavix/zebo.INI")), "[SETTINGS]\r\nLingua=2\r\n");
    EXPECT_EQ(readFile(data.filePath("Tavix/Db/Tavix.mdb")), "catalogue v1");
    EXPECT_EQ(readFile(data.filePath("Tavix/Db/Modelli.mdb")), "template");

    // The user's files stay. Whether another installed catalogue replaces
    // the copy is the stamps' business (CatalogoInstallatoTest): these files
    // are no databases, so nothing tells the copy stale.
    writeFile(data.filePath("Tavix/zebo.INI"), "[SETTINGS]\r\nLingua=1\r\n");
    writeFile(data.filePath("Tavix/Db/Tavix.mdb"), "catalogue with merged models");
    // Installed and copied catalogue now differ, so an unwanted second copy would show in the
    // content.
    writeFile(install.filePath("Db/Tavix.mdb"), "catalogue v2");
    ASSERT_TRUE(PrepareDataRoot(roots));
    EXPECT_EQ(readFile(data.filePath("Tavix/zebo.INI")), "[SETTINGS]\r\nLingua=1\r\n");
    EXPECT_EQ(readFile(data.filePath("Tavix/Db/Tavix.mdb")), "catalogue with merged models");
    EXPECT_EQ(readFile(data.filePath("Tavix/Db/Modelli.mdb")), "template");
}

// Each case sets the store, then the INI file, and gives the values expected after both were read.
// A missing language key ends as 0 whatever the store says. For the address, an empty ZEBO keeps
// the stored one, but a missing ZEBO key brings back the built-in one.
TEST_F(Startup, ReadFileInitTable)
{
    const QString longMail = QString(600, u'm');
    const struct {
        const char* name;
        QByteArray ini;         // empty: no file
        const char* storeLang;  // Corrente/Lingua
        const char* storeMail;  // Zebo/Mail, "" when unset
        int lingua;
        QString mail;
    } cases[] = {
        {"no file", {}, "1", "", 0, DefaultMailDitta()},
        {"INI language wins", "[SETTINGS]\r\nLingua=2\r\n", "1", "", 2, DefaultMailDitta()},
        {"empty ZEBO keeps the stored address", "[INTERNET]\r\nZEBO=\r\n", "1", "a@b.example", 0, "a@b.example"},
        {"ZEBO given", "[INTERNET]\r\nZEBO=x@y.example\r\n", "2", "a@b.example", 0, "x@y.example"},
        {"no ZEBO key: built-in address wins", "[SETTINGS]\r\nLingua=1\r\n", "2", "a@b.example", 1, DefaultMailDitta()},
        {"600-character address cut to 511", "[INTERNET]\r\nZEBO=" + longMail.toLatin1() + "\r\n", "1", "", 0,
         longMail.left(511)},
    };
    int i = 0;
    for (const auto& c : cases) {
        // A fresh store for each case, so an address set by an earlier case cannot leak into one
        // that expects none.
        QTemporaryDir store;
        SettingsStore s(store.path());
        s.set("Tavix", "Corrente", "Lingua", c.storeLang);
        // Tests the first character: for an empty text the key is left out altogether instead of
        // being stored empty.
        if (*c.storeMail)
            s.set("Tavix", "Zebo", "Mail", c.storeMail);
        // A new file name each time keeps the cases without a file from finding an earlier one.
        g.FileIni = dir.filePath(QStringLiteral("zebo%1.INI").arg(i++));
        if (!c.ini.isEmpty())
            writeFile(g.FileIni, c.ini);
        LeggeInizializzazioni(paths, s, g);
        // Checked between the two calls to show the store's value arriving first. In the first
        // case the language goes from 1 here to 0 after ReadFileInit.
        EXPECT_EQ(g.CodiceLingua, QString(c.storeLang).toInt()) << c.name;
        EXPECT_TRUE(ReadFileInit(g)) << c.name;
        EXPECT_EQ(g.CodiceLingua, c.lingua) << c.name;
        EXPECT_EQ(g.MailDitta, c.mail) << c.name;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(Startup, UnreadableIniCountsAsMissing)
{
    QDir().mkpath(g.FileIni);  // a folder cannot be read as the file
    // Start values that differ from the expected ones, so the reset is visible.
    g.CodiceLingua = 2;
    g.MailDitta = "x";
    EXPECT_TRUE(ReadFileInit(g));
    EXPECT_EQ(g.CodiceLingua, 0);
    EXPECT_EQ(g.MailDitta, DefaultMailDitta());  // as with no file at all
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(Startup, LeggeInizializzazioniReadsSenderDataAndCopiesTheTemplate)
{
    SettingsStore store(config.path());
    store.set("Zebo-Kelvo", "Secure", "Nome", "Anna");
    // The value names carry accents, as do some of the values; both must survive the store.
    store.set("Zebo-Kelvo", "Secure", QStringLiteral("Societ\u00E0"), QStringLiteral("Quadri Nord"));
    store.set("Zebo-Kelvo", "Secure", QStringLiteral("Citt\u00E0"), QStringLiteral("Forl\u00EC"));
    store.set("Zebo-Kelvo", "Secure", "Provincia", "FC");
    store.set("Zebo-Kelvo", "Secure", "Telefono", "0543 1");
    store.set("Zebo-Kelvo", "Secure", "Email", "anna@quadri.example");
    writeFile(paths.PathModelli, "template");

    LeggeInizializzazioni(paths, store, g);
    EXPECT_EQ(g.PathDb, paths.PathDb);
    EXPECT_EQ(g.PathDbPersonale, paths.PathDbPersonale);
    EXPECT_EQ(g.PathProgetti, paths.PathProgetti);
    EXPECT_EQ(readFile(paths.PathDbPersonale), "template");
    // With no language in the store the result is 1, unlike the 0 that ReadFileInit gives for a
    // missing key.
    EXPECT_EQ(g.CodiceLingua, 1);
    EXPECT_EQ(g.MailDitta, DefaultMailDitta());
    EXPECT_EQ(g.Mittente.Nome, "Anna");
    EXPECT_EQ(g.Mittente.Societa, QStringLiteral("Quadri Nord"));
    EXPECT_EQ(g.Mittente.Citta, QStringLiteral("Forl\u00EC"));
    EXPECT_EQ(g.Mittente.Prov, "FC");
    EXPECT_EQ(g.Mittente.Tel, "0543 1");
    EXPECT_EQ(g.Mittente.Mail, "anna@quadri.example");
    EXPECT_EQ(g.Mittente.Cognome, "");

    // An existing personal database is never overwritten.
    writeFile(paths.PathDbPersonale, "my models");
    LeggeInizializzazioni(paths, store, g);
    EXPECT_EQ(readFile(paths.PathDbPersonale), "my models");
    EXPECT_TRUE(errors.isEmpty());
}

// Without a template there is no source for the copy, and that is not treated as an error.
TEST_F(Startup, BothDatabasesMissingCopiesNothing)
{
    SettingsStore store(config.path());
    LeggeInizializzazioni(paths, store, g);
    EXPECT_FALSE(QFile::exists(paths.PathDbPersonale));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(Startup, AFailedTemplateCopyDoesNotSkipTheSettings)
{
    SettingsStore store(config.path());
    store.set("Tavix", "Corrente", "Lingua", "2");
    store.set("Tavix", "Zebo", "Mail", "m@z.example");
    store.set("Zebo-Kelvo", "Secure", "Nome", "Bruno");
    writeFile(paths.PathModelli, "template");
    // A file where the Db folder's personal database should be created from:
    // the copy target's folder is a file, so the copy fails.
    ProgramPaths p = paths;
    writeFile(dir.filePath("blocker"), "x");
    // The parent of this path is a regular file, so no file can be created below it.
    p.PathDbPersonale = dir.filePath("blocker/ModelliPersonali.mdb");
    LeggeInizializzazioni(p, store, g);
    // Fatal on a wrong count, because the next line reads the first element.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Module1.LeggeInizializzazioni\r\nErrore: "));
    // These values are read after the failed copy, or in spite of it: the error must not end the
    // function early.
    EXPECT_EQ(g.CodiceLingua, 2);
    EXPECT_EQ(g.MailDitta, "m@z.example");
    EXPECT_EQ(g.Mittente.Nome, "Bruno");
}

TEST_F(Startup, ProjectsFolderCreatedOrReportedOnce)
{
    // Set by hand because LeggeInizializzazioni, which normally fills it, is not called here.
    g.PathProgetti = paths.PathProgetti;
    EXPECT_TRUE(PreparaCartellaProgetti(paths, g));
    EXPECT_TRUE(QFileInfo(paths.PathProgetti).isDir());
    EXPECT_TRUE(PreparaCartellaProgetti(paths, g));  // already there
    EXPECT_EQ(g.PathProgetti, paths.PathProgetti);

    writeFile(dir.filePath("notafolder"), "x");
    for (int i = 0; i < 2; ++i) {
        // Set again in each round, since a failure replaces it with the data folder.
        g.PathProgetti = dir.filePath("notafolder/Progetti");
        EXPECT_FALSE(PreparaCartellaProgetti(paths, g));
        EXPECT_EQ(g.PathProgetti, paths.dataDir);
    }
    // Two failures, one box.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Module1.Main\r\nErrore: "));
}

TEST_F(Startup, WriteFileIniReportsAFailureOnce)
{
    writeFile(g.FileIni, "; kept\r\n[SETTINGS]\r\nLingua=1\r\n");
    EXPECT_TRUE(WriteFileIni("SETTINGS", "Lingua", "2", g));
    // Only the value changes; the comment line, the section and the line ends stay as they were.
    EXPECT_EQ(readFile(g.FileIni), "; kept\r\n[SETTINGS]\r\nLingua=2\r\n");

    g.FileIni = dir.filePath("missing/folder/zebo.INI");
    EXPECT_FALSE(WriteFileIni("SETTINGS", "Lingua", "1", g));
    // Another section and key, yet no second box: the report is not repeated for each setting.
    EXPECT_FALSE(WriteFileIni("INTERNET", "ZEBO", "a@b", g));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Principale.WriteFileIni\r\nErrore: "));
}

TEST_F(Startup, DbPasswordFromTheConfiguration)
{
    writeFile(g.FileIni, "[DATABASE]\r\nPassword=Secret1\r\n");
    EXPECT_EQ(DbPassword(g.FileIni), "Secret1");
    writeFile(g.FileIni, "[SETTINGS]\r\nLingua=1\r\n");
    // A missing key and a missing file give the same answer, with no error raised.
    EXPECT_EQ(DbPassword(g.FileIni), "");
    EXPECT_EQ(DbPassword(dir.filePath("none.INI")), "");
}

TEST(ShippedConfiguration, HoldsLanguageAddressAndDatabaseKey)
{
    const QString ini = QStringLiteral(TAVIX_SOURCE_DIR "/data/zebo.INI");
    VarGlob g;
    g.FileIni = ini;
    EXPECT_TRUE(ReadFileInit(g));
    // A real check that the file names a language, as a missing key would read as 0.
    EXPECT_GE(g.CodiceLingua, 1);
    EXPECT_LE(g.CodiceLingua, 2);
    EXPECT_EQ(g.MailDitta, DefaultMailDitta());
    EXPECT_FALSE(DbPassword(ini).isEmpty());
}
