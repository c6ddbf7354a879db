// The start-up: shipped data, a missing zebo.INI, missing databases.

#include "core/Errors.h"
#include "core/Inizializzazioni.h"
#include "core/Messages.h"
#include "core/ProgramDatabases.h"
#include "core/VarGlob.h"
#include "host/Help.h"
#include "host/Version.h"
#include "platform/db/Database.h"
#include "shell/tests/ShellFixture.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QScreen>
#include <QToolBar>

namespace tavix::test {

namespace {

using StartupTest = ShellFixture;

// Plain (unkeyed) databases with the model tables: what an installation
// without zebo.INI, and so without a database key, can open.
void makePlainDatabases(const QString& dataDir)
{
    const QByteArray schema = ReadFile(QStringLiteral(TAVIX_SOURCE_DIR "/data/db/models_schema.sql"));
    const QByteArray catalogue = ReadFile(QStringLiteral(TAVIX_SOURCE_DIR "/data/db/catalogue_schema.sql"));
    const QByteArray lines = ReadFile(QStringLiteral(TAVIX_SOURCE_DIR "/data/db/lines_data.sql"));
    // ReadFile gives empty bytes for a missing script, which these checks turn into a failure. An
    // ASSERT leaves only this helper: the calling test carries on with the failure recorded.
    ASSERT_FALSE(schema.isEmpty());
    ASSERT_FALSE(catalogue.isEmpty());
    QDir().mkpath(dataDir + QStringLiteral("/Db"));
    for (const char* name : {"Tavix.mdb", "Modelli.mdb"}) {
        auto d = db::Database::create(dataDir + QStringLiteral("/Db/") + QLatin1String(name), QString());
        d->executeScript(QString::fromUtf8(schema));
        // Both files get the model tables, but only the main database gets the catalogue tables
        // and the line data. Modelli.mdb stays a bare template, which start-up copies to
        // ModelliPersonali.mdb.
        if (QLatin1String(name) == QLatin1String("Tavix.mdb"))
            d->executeScript(QString::fromUtf8(catalogue + lines));
        d->close();
    }
}

}  // namespace

// The fixture creates neither the data folder nor the projects folder, so the checks on them also
// show that start-up makes them and fills in the personal database.
TEST_F(StartupTest, ShippedDataReachesTheMainWindow)
{
    auto w = start(shippedOptions());
    ASSERT_TRUE(w);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(Glob().FormPrincipale, w.get());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tavix ") + ProgramVersion());
    EXPECT_EQ(Glob().CodiceLingua, 1);
    // Fatal, because the next two lines go through both handles.
    ASSERT_TRUE(Glob().DbPrincipale && Glob().DbPersonale);
    EXPECT_TRUE(Glob().DbPrincipale->isOpen());
    EXPECT_TRUE(Glob().DbPersonale->isOpen());
    EXPECT_TRUE(QFileInfo(tmp.filePath("Progetti")).isDir());
    EXPECT_TRUE(QFileInfo(tmp.filePath("data/Db/ModelliPersonali.mdb")).isFile());
    EXPECT_EQ(w->mnuFile->title(), QStringLiteral("&File"));
    EXPECT_EQ(w->mnuFileNew->text(), QStringLiteral("Nu&ovo"));
    EXPECT_TRUE(w->button(QStringLiteral("Italiano"))->isChecked());
    EXPECT_FALSE(w->button(QStringLiteral("English"))->isChecked());
    EXPECT_TRUE(w->Toolbar1->isVisible());
    EXPECT_TRUE(w->Picture1->hasPicture());
    EXPECT_TRUE(w->Picture1->file().endsWith(QStringLiteral("ScTvIta.svg")));
    // The global keeps the .hlp name; HelpDocument turns it into the .html file that is really
    // shown.
    EXPECT_TRUE(Glob().FileHelp.endsWith(QStringLiteral("TavixIta.hlp")));
}

TEST_F(StartupTest, WithoutZeboIniItStartsInItalianWithTheDefaultAddressAndNoHelp)
{
    StartupOptions o = shippedOptions();
    // The stripped program folder has no zebo.INI and no databases, so start-up finds none to take
    // from there. The databases it needs are put straight into the data folder on the next line.
    o.roots.install = strippedInstall();
    makePlainDatabases(o.roots.data);
    ASSERT_FALSE(QFileInfo::exists(o.roots.data + QStringLiteral("/zebo.INI")));

    auto w = start(o);
    ASSERT_TRUE(w) << errors.join(u'\n').toStdString();
    // The language code stays 0 here, against 1 with the shipped data, yet the menu text and the
    // checked button below are still the Italian ones.
    EXPECT_EQ(Glob().CodiceLingua, 0);
    EXPECT_EQ(Glob().MailDitta, DefaultMailDitta());
    EXPECT_TRUE(Glob().FileHelp.isEmpty());
    EXPECT_EQ(w->mnuFileNew->text(), QStringLiteral("Nu&ovo"));  // the Italian file
    EXPECT_TRUE(w->button(QStringLiteral("Italiano"))->isChecked());
    // The template was copied as the personal database.
    EXPECT_TRUE(QFileInfo(o.roots.data + QStringLiteral("/Db/ModelliPersonali.mdb")).isFile());

    // Drops whatever start-up itself reported, so that the count of one below concerns the Help
    // command alone.
    boxes.clear();
    w->mnuHelpContents->trigger();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Impossibile visualizzare il Sommario della Guida. "
                                            "Nessun file della Guida associato al progetto."));
    EXPECT_EQ(boxes[0].icon, QMessageBox::Information);
    EXPECT_EQ(boxes[0].title, w->windowTitle());
    EXPECT_EQ(HelpWindow(), nullptr);
}

TEST_F(StartupTest, MissingDatabasesAndTemplateEndTheProgram)
{
    StartupOptions o = shippedOptions();
    o.roots.install = strippedInstall();
    // The configuration is present and readable, so what stops this start-up is the lack of
    // databases and not of zebo.INI.
    WriteFile(o.roots.data + QStringLiteral("/zebo.INI"), "[SETTINGS]\r\nLingua=2\r\n");

    auto w = start(o);
    EXPECT_FALSE(w);
    // Start-up may report more than one failure. The last is the one checked, because the message
    // from Main comes at the end; the emptiness check has to be fatal since last() needs an
    // element.
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors.last().startsWith(QStringLiteral("Module1.Main\r\nErrore: "))) << errors.last().toStdString();
    EXPECT_FALSE(Glob().DbPrincipale);
    EXPECT_FALSE(Glob().DbPersonale);
    EXPECT_EQ(Glob().FormPrincipale, nullptr);
}

// The shipped, keyed databases without the configuration file that holds
// their key: the box names the file and what it is for.
TEST_F(StartupTest, WithoutZeboIniKeyedDatabasesNameTheMissingFile)
{
    StartupOptions o = shippedOptions();
    o.roots.install = strippedInstall();
    // Both databases are copied byte for byte, still keyed, while zebo.INI is left out on purpose.
    for (const char* name : {"Tavix.mdb", "Modelli.mdb"})
        WriteFile(o.roots.data + QStringLiteral("/Db/") + QLatin1String(name),
                  ReadFile(QStringLiteral(TAVIX_PROGRAM_DIR "/Db/") + QLatin1String(name)));

    auto w = start(o);
    EXPECT_FALSE(w);
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors.last().startsWith(QStringLiteral("Module1.Main\r\n"))) << errors.last().toStdString();
    EXPECT_TRUE(errors.last().contains(Mess(MsgIniMancante))) << errors.last().toStdString();
    EXPECT_TRUE(errors.last().contains(o.roots.data + QStringLiteral("/zebo.INI"))) << errors.last().toStdString();
    // Without its key an encrypted database looks the same as a file that is no database at all.
    // The message must therefore blame the missing configuration file and not call the database
    // damaged.
    EXPECT_FALSE(errors.last().contains(Mess(MsgNonDatabase))) << errors.last().toStdString();
}

// An empty (0-byte) or table-less main database opens as an empty database:
// it is refused at start-up like a damaged one.
TEST_F(StartupTest, AnEmptyMainDatabaseEndsTheProgram)
{
    StartupOptions o = shippedOptions();
    o.roots.install = strippedInstall();
    // With the shipped configuration in place the key is available, so the refusal can only come
    // from the empty main database.
    WriteFile(o.roots.data + QStringLiteral("/zebo.INI"), ReadFile(QStringLiteral(TAVIX_PROGRAM_DIR "/zebo.INI")));
    WriteFile(o.roots.data + QStringLiteral("/Db/Tavix.mdb"), QByteArray());
    WriteFile(o.roots.data + QStringLiteral("/Db/Modelli.mdb"),
              ReadFile(QStringLiteral(TAVIX_PROGRAM_DIR "/Db/Modelli.mdb")));

    auto w = start(o);
    EXPECT_FALSE(w);
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors.last().startsWith(QStringLiteral("Module1.Main\r\n"))) << errors.last().toStdString();
    EXPECT_TRUE(errors.last().contains(QStringLiteral("Tavix.mdb"))) << errors.last().toStdString();
    EXPECT_TRUE(errors.last().contains(Mess(MsgDatabaseIncompleto))) << errors.last().toStdString();
    // Accepts either outcome after the refusal: no handle at all, or a handle whose database is
    // closed.
    EXPECT_FALSE(Glob().DbPrincipale && Glob().DbPrincipale->isOpen());
    EXPECT_EQ(Glob().FormPrincipale, nullptr);
}

// The two databases are opened side by side: whichever is damaged is the
// one named, the main database when both are, and there is one box only.
TEST_F(StartupTest, TheDamagedDatabaseIsTheOneNamed)
{
    struct Case {
        bool principaleGuasto, personaleGuasto;
        const char* nominato;
    };
    // A full 4096 bytes, so unlike the empty file of the previous test this one has content, but
    // content that cannot be read as a database.
    const QByteArray guasto(4096, 'x');
    for (const Case c :
         {Case{true, false, "Tavix.mdb"}, Case{false, true, "ModelliPersonali.mdb"}, Case{true, true, "Tavix.mdb"}}) {
        SCOPED_TRACE(c.nominato);
        // SetUp runs once for the whole test and not once per case, so the errors of the previous
        // case have to be dropped by hand for the count of one to hold.
        errors.clear();
        StartupOptions o = shippedOptions();
        o.roots.install = strippedInstall();
        const QString db = o.roots.data + QStringLiteral("/Db/");
        const QString spediti = QStringLiteral(TAVIX_PROGRAM_DIR "/Db/");
        // All three cases share one temporary folder. WriteFile truncates what it finds, so each
        // case replaces all four files: the second, for example, gets a good Tavix.mdb over the
        // damaged one of the first.
        WriteFile(o.roots.data + QStringLiteral("/zebo.INI"), ReadFile(QStringLiteral(TAVIX_PROGRAM_DIR "/zebo.INI")));
        WriteFile(db + QStringLiteral("Modelli.mdb"), ReadFile(spediti + QStringLiteral("Modelli.mdb")));
        WriteFile(db + QStringLiteral("Tavix.mdb"),
                  c.principaleGuasto ? guasto : ReadFile(spediti + QStringLiteral("Tavix.mdb")));
        // The personal database is written beforehand, so start-up finds one and does not make it
        // from the template. Its healthy form is simply the template's bytes, which is what a
        // first start would have copied.
        WriteFile(db + QStringLiteral("ModelliPersonali.mdb"),
                  c.personaleGuasto ? guasto : ReadFile(spediti + QStringLiteral("Modelli.mdb")));

        auto w = start(o);
        EXPECT_FALSE(w);
        // One box even when both files are damaged: the third case must name Tavix.mdb alone and
        // not add a second message for the personal database.
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors.last().contains(QLatin1String(c.nominato))) << errors.last().toStdString();
        // Neither database may stay open, including the healthy one in the first two cases, where
        // its opening could have succeeded next to the failing one.
        EXPECT_FALSE(Glob().DbPrincipale && Glob().DbPrincipale->isOpen());
        EXPECT_FALSE(Glob().DbPersonale && Glob().DbPersonale->isOpen());
    }
}

TEST_F(StartupTest, PersonalDatabaseMissingWithTemplateIsCopiedAndOpened)
{
    // The shipped data holds the template only: the first start copies it.
    auto w = start(shippedOptions());
    ASSERT_TRUE(w);
    // Looking up a table shows that the copy is a usable database with the template's content, not
    // just a file of the right name.
    EXPECT_TRUE(Glob().DbPersonale->hasTable(QStringLiteral("Modelli")));
}

TEST_F(StartupTest, HelpContentsOpensTheDocumentOfTheLanguage)
{
    auto w = start(shippedOptions());
    ASSERT_TRUE(w);
    boxes.clear();
    w->mnuHelpContents->trigger();
    EXPECT_TRUE(boxes.isEmpty());
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_TRUE(HelpWindow()->isVisible());
    EXPECT_EQ(HelpWindow()->windowTitle(), QStringLiteral("Guida di Tavix"));
    // Wholly on the screen, however small the screen is.
    const QRect schermo = HelpWindow()->screen()->availableGeometry();
    EXPECT_TRUE(schermo.contains(HelpWindow()->frameGeometry())) << schermo.height();
    // Asks for 30 pixels of room above the client area as well, which still tests something where
    // the platform reports no frame. On a screen starting at 0, a client area at y = 40 passes (40
    // - 30 = 10), while one at y = 20 fails (-10).
    EXPECT_TRUE(schermo.contains(HelpWindow()->geometry().adjusted(0, -30, 0, 0)));
    // Only the extension changes and the folder is kept. An empty path stays empty, which is how a
    // program without a help file is recognised.
    EXPECT_EQ(HelpDocument(QStringLiteral("/p/TavixEng.hlp")), QStringLiteral("/p/TavixEng.html"));
    EXPECT_EQ(HelpDocument(QString()), QString());
}

TEST_F(StartupTest, AMissingHelpDocumentIsReported)
{
    auto w = start(shippedOptions());
    ASSERT_TRUE(w);
    // Set after start, because start-up fills in this path itself. The box must then name the
    // .html document that was looked for, not the .hlp name stored here.
    Glob().FileHelp = tmp.filePath("nowhere/TavixIta.hlp");
    boxes.clear();
    w->mnuHelpContents->trigger();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].text.contains(tmp.filePath("nowhere/TavixIta.html")));
}

}  // namespace tavix::test
