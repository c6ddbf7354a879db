// The user's copy of the catalogue after an upgrade. Invariants:
// - the copy is replaced when the installed catalogue carries another stamp,
//   whatever the two files' times say;
// - the copy stays when the stamps agree, or when the installed catalogue
//   cannot be read;
// - the user's own models outlive the replacement (they come back from the
//   personal database at the merge).

#include "core/Errors.h"
#include "core/ImprontaCatalogo.h"
#include "core/Inizializzazioni.h"
#include "core/ModelliPersonali.h"
#include "core/ProgramDatabases.h"
#include "core/ProgramPaths.h"
#include "core/VarGlob.h"
#include "platform/db/Database.h"
#include "platform/settings/IniFile.h"
#include "platform/settings/SettingsStore.h"
#include "tests/support/Files.h"
#include "tests/support/TestApp.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavix;
using tavix::db::Database;

namespace {

const QString kKey = QStringLiteral("chiave di prova");

QString sql(const char* name)
{
    return QString::fromUtf8(test::LeggiFile(QStringLiteral(TAVIX_SOURCE_DIR "/data/db/") + QString::fromUtf8(name)));
}

// A keyed catalogue of one series with the given cabinets (L x H x P), and
// the stamp the build gives it ("" for none).
void makeCatalogue(const QString& path, const QString& stamp, const QList<std::array<int, 3>>& cabinets)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    auto d = Database::create(path, kKey);
    db::Transaction t(*d);
    d->executeScript(sql("models_schema.sql") + sql("catalogue_schema.sql"));
    d->execute("INSERT INTO Serie (iSerie, Serie, imess, Ordine) VALUES (7, 'SE7', 0, 1)");
    for (const auto& c : cabinets)
        d->execute("INSERT INTO Armadi (iserie, itipo, L, H, P) VALUES (7, 0, ?, ?, ?)", {c[0], c[1], c[2]});
    d->execute("INSERT INTO Modelli (ID, Descrizione, Marca, tipo) VALUES (10001, 'Foro', 'Gen', 0)");
    if (!stamp.isEmpty()) {
        d->execute("CREATE TABLE ImprontaCatalogo (Impronta TEXT NOT NULL)");
        d->execute("INSERT INTO ImprontaCatalogo (Impronta) VALUES (?)", {stamp});
    }
    t.commit();
}

void makeModelsTemplate(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    Database::create(path, kKey)->executeScript(sql("models_schema.sql"));
}

void setTime(const QString& path, const QDateTime& when)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

int cabinets(Database& d, int L, int H)
{
    return d.scalar("SELECT count(*) FROM Armadi WHERE L = ? AND H = ?", {L, H}).toInt32();
}

class CatalogoInstallato : public ::testing::Test {
protected:
    QTemporaryDir install, home;
    QStringList errors;
    ErrorPresenter old;
    ProgramRoots roots;

    void SetUp() override
    {
        test::app();
        Glob() = VarGlob{};
        old = SetErrorPresenter([this](const QString& t) { errors << t; });
        ASSERT_TRUE(settings::IniFile(install.filePath("zebo.INI")).writeString("DATABASE", "Password", kKey));
        makeModelsTemplate(install.filePath("Db/Modelli.mdb"));
        roots = {install.path(), home.filePath("Tavix"), home.filePath("Progetti")};
    }
    void TearDown() override
    {
        closeDatabases();
        SetErrorPresenter(old);
        Glob() = VarGlob{};
    }
    QString copy() const { return home.filePath("Tavix/Db/Tavix.mdb"); }

    // The start-up's part that concerns the databases, as a run makes it.
    void start()
    {
        ASSERT_TRUE(PrepareDataRoot(roots));
        const ProgramPaths p = BuildPaths(roots);
        settings::SettingsStore store(home.filePath("config"));
        LeggeInizializzazioni(p, store);
        DatabasesProgramma d = ApriDatabases(p.PathDb, p.PathDbPersonale, p.FileIni);
        Glob().DbPrincipale = d.principale;
        Glob().DbPersonale = d.personale;
        ASSERT_TRUE(AccodaModelli());
    }
    // The normal exit: the personal models written back, the databases closed.
    void exit()
    {
        ASSERT_TRUE(MetteModelliInLoc());
        closeDatabases();
    }
    void closeDatabases()
    {
        for (auto* d : {&Glob().DbPrincipale, &Glob().DbPersonale}) {
            if (*d)
                (*d)->close();
            d->reset();
        }
    }
    // The user saves a model of their own.
    static void saveOwnModel(int id)
    {
        Database& main = *Glob().DbPrincipale;
        db::Transaction t(main);
        main.execute("INSERT INTO Modelli (ID, Descrizione, Marca, tipo, Diam) VALUES (?, 'Mio', 'Io', 1, 22)", {id});
        main.execute("INSERT INTO GraficaModelli (IDmodello, IndEnt, TipoEnt, Lay) VALUES (?, 1, 1, '0')", {id});
        ConfermaModificaModello(t, main, Glob().DbPersonale.get(), "Modelli", id);
    }
};

}  // namespace

// Built 2.0.1 an hour ago, started 2.0.0 since (which rewrote the copy),
// then installed 2.0.1: its new cabinet is there and so is the user's model.
TEST_F(CatalogoInstallato, AnUpgradeInstalledAfterAStartBringsTheNewCatalogue)
{
    const QDateTime now = QDateTime::currentDateTime();
    makeCatalogue(install.filePath("Db/Tavix.mdb"), "2.0.0", {{600, 1800, 400}});
    setTime(install.filePath("Db/Tavix.mdb"), now.addDays(-10));
    start();
    saveOwnModel(100000);
    exit();

    // The newer package was built before that start; the copy is newer by
    // file time than what is installed now.
    makeCatalogue(install.filePath("Db/Tavix.mdb"), "2.0.1", {{600, 1800, 400}, {800, 2000, 600}});
    setTime(install.filePath("Db/Tavix.mdb"), now.addSecs(-3600));
    setTime(copy(), now);
    ASSERT_GT(QFileInfo(copy()).lastModified(), QFileInfo(install.filePath("Db/Tavix.mdb")).lastModified());

    start();
    Database& main = *Glob().DbPrincipale;
    EXPECT_EQ(cabinets(main, 800, 2000), 1);
    EXPECT_EQ(ImprontaCatalogo(main), "2.0.1");
    EXPECT_EQ(main.scalar("SELECT Descrizione FROM Modelli WHERE ID = 100000").toText(), "Mio");
    EXPECT_EQ(main.scalar("SELECT count(*) FROM GraficaModelli WHERE IDmodello = 100000").toInt32(), 1);
    exit();

    // And the next start keeps the copy: its stamp is the installed one's.
    Database::open(copy(), ";PWD=" + kKey)->execute("INSERT INTO Armadi (iserie, L, H, P) VALUES (7, 1, 1, 1)");
    start();
    EXPECT_EQ(cabinets(*Glob().DbPrincipale, 1, 1), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(CatalogoInstallato, TheStampsDecideNotTheFileTimes)
{
    const QDateTime now = QDateTime::currentDateTime();
    struct Case {
        const char* name;
        const char* installed;  // stamp; nullptr: a file that is no database
        const char* mine;       // stamp of the user's copy; nullptr: no database
        int installedAge;       // days since the installed file was written
        bool replaced;
    };
    const Case cases[] = {
        {"same stamp, installed newer by time", "A", "A", -1, false},
        {"another stamp, installed older by time", "B", "A", 10, true},
        {"another stamp, installed newer by time", "B", "A", -1, true},
        {"a copy from before stamps", "B", "", 10, true},
        {"neither stamped", "", "", -1, false},
        {"a copy that is no database", "B", nullptr, 10, true},
        {"an installed file that is no database", nullptr, "A", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString installed = install.filePath("Db/Tavix.mdb");
        const auto make = [](const QString& path, const char* stamp, int cabinetL) {
            if (stamp) {
                makeCatalogue(path, QString::fromUtf8(stamp), {{cabinetL, 1800, 400}});
            } else {
                QDir().mkpath(QFileInfo(path).absolutePath());
                test::ScriviFile(path, "not a database");
            }
        };
        make(installed, c.installed, 800);
        make(copy(), c.mine, 600);
        setTime(installed, now.addDays(-c.installedAge));
        setTime(copy(), now);

        ASSERT_TRUE(PrepareDataRoot(roots));
        EXPECT_EQ(test::LeggiFile(copy()) == test::LeggiFile(installed), c.replaced);
        EXPECT_EQ(QDir(home.filePath("Tavix/Db")).entryList(QDir::Files), (QStringList{"Modelli.mdb", "Tavix.mdb"}));
    }
}
