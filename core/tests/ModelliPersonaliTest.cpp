/*
 * Checks how drawing models move between the main database and the user's personal one.
 * AccodaModelli merges the personal models into main at the start, and MetteModelliInLoc writes
 * those with ids from 100000 back at exit. ConfermaModificaModello commits one changed model to
 * both during the run. Both databases and the flag that records a failed merge sit in the global
 * state, so the merge has to come before the write-back. Failures are forced with temporary
 * triggers or a second connection holding a read lock, and the contents are then compared as text
 * before and after.
 */
#include "core/ModelliPersonali.h"

#include "core/Errors.h"
#include "core/Messages.h"
#include "core/VarGlob.h"
#include "platform/db/Database.h"
#include "tests/support/TestApp.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavix;
using tavix::db::Database;

namespace {

QString modelsSchema()
{
    QFile f(QStringLiteral(TAVIX_SOURCE_DIR "/data/db/models_schema.sql"));
    // An ASSERT can't be used in a function that returns a value, so a failed open is recorded and
    // an empty script is returned.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll());
}

// Main and personal databases made from the shipped model schema, set as
// the program's two open databases; error boxes are captured.
class ModelliPersonaliTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QStringList errors;
    ErrorPresenter old;

    void SetUp() override
    {
        tavix::test::app();
        Glob() = VarGlob{};
        old = SetErrorPresenter([this](const QString& t) { errors << t; });
        // Both databases get the same schema, so their columns agree unless a test alters one of
        // them.
        Glob().DbPrincipale = make("Tavix.mdb");
        Glob().DbPersonale = make("ModelliPersonali.mdb");
    }
    void TearDown() override
    {
        SetErrorPresenter(old);
        // Resetting the global state drops its hold on the databases before the temporary
        // directory removes their files.
        Glob() = VarGlob{};
    }

    std::shared_ptr<Database> make(const char* name)
    {
        auto db = Database::create(dir.filePath(QString::fromUtf8(name)), QString());
        db->executeScript(modelsSchema());
        return db;
    }
    // The global pointer is read at each call, so this follows when lettoreDelMain puts another
    // connection in its place. A reference kept from before that swap would dangle.
    Database& main() { return *Glob().DbPrincipale; }
    Database& pers() { return *Glob().DbPersonale; }

    // The main database opened again to wait little for a lock, and a
    // read-only second connection to it, whose read can block main's commit.
    std::shared_ptr<Database> lettoreDelMain()
    {
        // The path is taken while the old connection is still at hand, because the database is
        // opened from it twice afterwards.
        const QString mainPath = main().path();
        Glob().DbPrincipale->close();
        // The wait is a static setting, not one of a connection, so it is lowered just before main
        // is opened and raised again before the reader is. With the short wait a blocked commit
        // fails quickly.
        Database::setBusyTimeout(100);
        Glob().DbPrincipale = Database::open(mainPath);
        Database::setBusyTimeout(5000);
        return Database::open(mainPath, QString(), true);
    }

    // A model of one figure in both languages and a drawing of three rows
    // whose last two are stored out of index order.
    static void addModel(Database& db, int id, const QString& brand = QStringLiteral("Marca"))
    {
        for (const char* t : {"Modelli", "Modelli_eng"})
            db.execute(QStringLiteral("INSERT INTO %1 (ID, Descrizione, Marca, tipo, Diam) VALUES (?, ?, ?, 1, ?)")
                           .arg(QString::fromUtf8(t)),
                       {id, QStringLiteral("Modello %1").arg(id), brand, 22.5});
        // The stored order -1, 1, 0 differs from the sorted one, so a copy that sorted the rows
        // would show up in content().
        for (int i4 : {-1, 1, 0})
            db.execute(
                "INSERT INTO GraficaModelli (IDmodello, IndEnt, TipoEnt, Lay, iparam4) VALUES (?, 1, 23, 'L', ?)",
                {id, i4});
    }

    // "table:id,id,..." for every model table, in stored order.
    static QString content(Database& db)
    {
        QStringList parts;
        for (const char* t : {"Modelli", "Modelli_eng", "GraficaModelli"}) {
            auto rs = db.openRecordset(QString::fromUtf8(t));
            QStringList ids;
            // Drawing rows also carry their iparam4, giving "10001/-1,10001/1,10001/0" for one
            // model. An empty table leaves just its name and the colon.
            for (; !rs->eof(); rs->moveNext())
                ids << rs->field(0).textOrEmpty()
                           + (QString::fromUtf8(t) == u"GraficaModelli" ? u'/' + rs->field("iparam4").toText()
                                                                        : QString());
            parts << QString::fromUtf8(t) + u':' + ids.join(u',');
        }
        return parts.join(u' ');
    }
};

}  // namespace

TEST_F(ModelliPersonaliTest, EmptyTemplateLeavesOnlyTheFirmsModels)
{
    addModel(main(), 10001);
    addModel(main(), 100000);
    // Main's 100000 is in the user's range but absent from the personal database, so the merge
    // removes it. 10001 lies below the range and stays.
    ASSERT_TRUE(AccodaModelli());
    EXPECT_EQ(content(main()), "Modelli:10001 Modelli_eng:10001 GraficaModelli:10001/-1,10001/1,10001/0");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ModelliPersonaliTest, RoundTripKeepsPersonalModelsAndTheirRowOrder)
{
    addModel(main(), 10001);
    addModel(main(), 100005);  // stale: the previous run did not close normally
    addModel(pers(), 100000);
    // One below the limit for personal ids. The merge takes every personal row and so brings it
    // into main, but the write-back refills the personal database from main's ids of 100000 and
    // up, so it is gone from there afterwards.
    addModel(pers(), 99999);
    ASSERT_TRUE(AccodaModelli());
    // Personal models are appended in their stored order, 100000 before 99999, and not sorted by
    // id.
    EXPECT_EQ(content(main()),
              "Modelli:10001,100000,99999 Modelli_eng:10001,100000,99999 "
              "GraficaModelli:10001/-1,10001/1,10001/0,100000/-1,100000/1,100000/0,99999/-1,99999/1,99999/0");

    // During the run the user adds a model; at exit only ids from 100000 go back.
    addModel(main(), 100001, QStringLiteral("D'Angelo"));
    ASSERT_TRUE(MetteModelliInLoc());
    EXPECT_EQ(content(pers()), "Modelli:100000,100001 Modelli_eng:100000,100001 "
                               "GraficaModelli:100000/-1,100000/1,100000/0,100001/-1,100001/1,100001/0");
    // The apostrophe must come through the copy unchanged, which it would not if values were
    // pasted into SQL text without escaping.
    EXPECT_EQ(pers().scalar("SELECT Marca FROM Modelli WHERE ID = 100001").toText(), "D'Angelo");
    EXPECT_DOUBLE_EQ(pers().scalar("SELECT Diam FROM Modelli WHERE ID = 100000").toDouble(), 22.5);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ModelliPersonaliTest, NullsCrossTheRoundTripAsNulls)
{
    // Xc is given an explicit NULL while Yc is left out and takes the schema's default. This tells
    // a copied NULL from a column that the copy failed to fill.
    pers().execute("INSERT INTO Modelli (ID, Descrizione, Marca, tipo, Xc) VALUES (100000, 'x', NULL, 0, NULL)");
    ASSERT_TRUE(AccodaModelli());
    auto rs = main().openRecordset("SELECT * FROM Modelli WHERE ID = 100000");
    ASSERT_FALSE(rs->eof());
    EXPECT_TRUE(rs->field("Marca").isNull());
    EXPECT_TRUE(rs->field("Xc").isNull());
    EXPECT_EQ(rs->field("Yc").toDouble(), 0.0);  // the personal row's default, copied
}

// A failure in the middle of a copy leaves the target database exactly as
// it was, whichever direction and table it strikes.
TEST_F(ModelliPersonaliTest, FailureMidCopyLeavesTheTargetIntact)
{
    struct Case {
        const char* name;
        bool atStart;       // AccodaModelli (target main) or MetteModelliInLoc (target personal)
        const char* table;  // where the injected failure strikes
    };
    const Case cases[] = {
        {"start, models", true, "Modelli"},
        {"start, drawings", true, "GraficaModelli"},
        {"exit, english models", false, "Modelli_eng"},
        {"exit, drawings", false, "GraficaModelli"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        // A failed start in an earlier row sets this flag, and with it set MetteModelliInLoc would
        // refuse at once and never reach the injected failure.
        Glob().FusioneModelliFallita = false;
        for (Database* d : {&main(), &pers()})
            for (const char* t : {"GraficaModelli", "Modelli", "Modelli_eng"})
                d->execute(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(t)));
        // Both databases hold 100000 and 100002, so in either direction at least one model has
        // been inserted before the trigger strikes at 100002.
        addModel(main(), 10001);
        addModel(main(), 100000);
        addModel(main(), 100002);
        addModel(pers(), 100000);
        addModel(pers(), 100001);
        addModel(pers(), 100002);
        Database& target = c.atStart ? main() : pers();
        // The drawing table names its model id differently from the two model tables.
        const QString column = QString::fromUtf8(c.table) == u"GraficaModelli" ? "IDmodello" : "ID";
        // A temporary trigger belongs to the connection that made it, so it has to be created on
        // the one that does the inserts. In SQLite, RAISE(ABORT) undoes only the failing statement
        // and leaves the transaction open. The rollback of the rows already deleted and copied is
        // therefore the work of the code under test, which the depth of 0 below confirms.
        target.execute(QStringLiteral("CREATE TEMP TRIGGER boom BEFORE INSERT ON %1 WHEN NEW.%2 = 100002 "
                                      "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                           .arg(QString::fromUtf8(c.table), column));
        const QString before = content(target);

        const bool ok = c.atStart ? AccodaModelli() : MetteModelliInLoc();
        EXPECT_FALSE(ok);
        EXPECT_EQ(content(target), before);
        EXPECT_EQ(target.transactionDepth(), 0);
        // One failure gives one box, though the copy runs inside a larger operation. Both
        // directions name AccodaRecords, where the insert failed.
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains("disk full")) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains("in procedure AccodaRecords of Modulo Module1")) << errors[0].toStdString();
        // Only a failed start sets the flag. A failed write-back leaves it clear.
        EXPECT_EQ(Glob().FusioneModelliFallita, c.atStart);
        // The next row may use the same database. There a second trigger of this name would be
        // refused, and this one would already stop addModel at 100002.
        target.execute("DROP TRIGGER boom");
    }
}

TEST_F(ModelliPersonaliTest, FailedMergeSkipsTheWriteBack)
{
    addModel(pers(), 100000);
    addModel(pers(), 100001);
    // The model tables copy without trouble and the failure comes at the second model's drawing,
    // so the merge is undone late.
    main().execute("CREATE TEMP TRIGGER boom BEFORE INSERT ON GraficaModelli WHEN NEW.IDmodello = 100001 "
                   "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_FALSE(AccodaModelli());
    EXPECT_TRUE(Glob().FusioneModelliFallita);
    const QString personal = content(pers());

    errors.clear();
    // After the undone merge main holds none of the user's models. Writing back from it would
    // empty the personal database, so the call must refuse and say so.
    EXPECT_FALSE(MetteModelliInLoc());
    EXPECT_EQ(content(pers()), personal);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], ErrorTextB(ErrModelliNonUniti, Mess(MsgScritturaSaltata), "MetteModelliInLoc",
                                    ModuleKind::Modulo, "Module1"));
}

TEST_F(ModelliPersonaliTest, DifferentColumnsAreRefusedBeforeAnythingIsDeleted)
{
    addModel(main(), 100005);
    addModel(pers(), 100000);
    // Only the second of the three tables differs, so a check of the first table alone would miss
    // it.
    pers().execute("ALTER TABLE Modelli_eng ADD COLUMN Extra TEXT");
    const QString mainBefore = content(main());
    const QString persBefore = content(pers());

    EXPECT_FALSE(AccodaModelli());
    EXPECT_EQ(content(main()), mainBefore);  // the stale model was not deleted either
    EXPECT_TRUE(Glob().FusioneModelliFallita);
    ASSERT_EQ(errors.size(), 1);
    // The message names the table that differs and the path of the personal database, so the user
    // can tell which file is meant.
    EXPECT_TRUE(errors[0].startsWith("Error 3367 (" + Mess(MsgColonneDiverse) + "\nModelli_eng\n" + pers().path()))
        << errors[0].toStdString();
    EXPECT_TRUE(errors[0].endsWith("in procedure AccodaModelli of Modulo Module1"));

    Glob().FusioneModelliFallita = false;  // as if the start had gone well
    errors.clear();
    // With the flag cleared, the refusal here comes from the column check and not from the failed
    // merge.
    EXPECT_FALSE(MetteModelliInLoc());
    EXPECT_EQ(content(pers()), persBefore);
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(ModelliPersonaliTest, AccodaRecordsIsAllOrNothing)
{
    addModel(main(), 100000);
    addModel(main(), 100001);
    pers().execute("CREATE TEMP TRIGGER boom BEFORE INSERT ON Modelli WHEN NEW.ID = 100001 "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // Called directly, with no transaction opened by the test: 100000 goes in first, then 100001
    // is refused, and the count of 0 shows that the first insert was undone as well.
    EXPECT_FALSE(AccodaRecords(main(), "Modelli", pers(), "Modelli"));
    EXPECT_EQ(pers().scalar("SELECT count(*) FROM Modelli").toInt32(), 0);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].endsWith("in procedure AccodaRecords of Modulo Module1"));
    pers().execute("DROP TRIGGER boom");
    // The source can be a query as well as a table name. That this call succeeds also shows the
    // failed one left nothing behind that blocks a new copy.
    EXPECT_TRUE(AccodaRecords(main(), "SELECT * FROM Modelli WHERE ID = 100001", pers(), "Modelli"));
    EXPECT_EQ(pers().scalar("SELECT ID FROM Modelli").toInt32(), 100001);
}

TEST_F(ModelliPersonaliTest, CopyRecCopiesByPositionOnlyWhenCountsAgree)
{
    addModel(main(), 100000);
    pers().execute("CREATE TABLE Altra (a, b)");
    auto src = main().openRecordset("Modelli");
    auto same = pers().openRecordset("Modelli", db::Kind::Dynaset, db::AppendOnly);
    auto other = pers().openRecordset("Altra", db::Kind::Dynaset, db::AppendOnly);
    // CopyRec fills the record being edited, so the caller starts it with addNew and ends it with
    // update or cancelUpdate.
    other->addNew();
    // Two columns against the many of Modelli: the copy is refused before any field is set, so the
    // first one is still Null.
    EXPECT_FALSE(CopyRec(*src, *other));
    EXPECT_TRUE(other->field(0).isNull());
    other->cancelUpdate();
    same->addNew();
    EXPECT_TRUE(CopyRec(*src, *same));
    EXPECT_EQ(same->field("Descrizione").toText(), "Modello 100000");
    same->update();
    EXPECT_EQ(pers().scalar("SELECT count(*) FROM Modelli").toInt32(), 1);
}

TEST_F(ModelliPersonaliTest, MarcaGenericaTable)
{
    struct Case {
        const char* name;
        // Rows are inserted in this order, which matters where the first one wins: 15000 comes
        // before 10002 and gives "Primo", although its id is higher.
        std::vector<std::pair<int, db::Value>> rows;  // id, brand
        int lingua;
        const char* expected;
    };
    // Ids from 10001 to 19999 count as generic; 10000 and 20000 just miss. With no such row the
    // answer is "Gen", but a row with a Null brand does count and gives an empty text.
    const Case cases[] = {
        {"no generic row", {{10000, "A"}, {20000, "B"}, {5, "C"}}, 1, "Gen"},
        {"10001 counts", {{10000, "A"}, {10001, "Generico"}}, 1, "Generico"},
        {"19999 counts", {{20000, "B"}, {19999, "Zeta"}}, 1, "Zeta"},
        {"first row wins", {{15000, "Primo"}, {10002, "Secondo"}}, 1, "Primo"},
        {"Null brand", {{10001, db::Value()}}, 1, ""},
        {"English table", {{10001, "Generico"}}, 2, "Generic"},
        {"empty tables", {}, 1, "Gen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main().execute("DELETE FROM Modelli");
        main().execute("DELETE FROM Modelli_eng");
        for (const auto& [id, brand] : c.rows) {
            main().execute("INSERT INTO Modelli (ID, Marca) VALUES (?, ?)", {id, brand});
            // The English table gets the same rows with "Generico" turned into "Generic", so the
            // answer shows which table was read. Null is tested first, so toText is not called on
            // it.
            main().execute("INSERT INTO Modelli_eng (ID, Marca) VALUES (?, ?)",
                           {id, brand.isNull() || brand.toText() != u"Generico" ? brand : db::Value("Generic")});
        }
        Glob().CodiceLingua = c.lingua;
        EXPECT_EQ(MarcaGenerica(), QString::fromUtf8(c.expected));
    }
    EXPECT_TRUE(errors.isEmpty());

    // With the table gone the answer is empty and reported, unlike "Gen", which means that the
    // table was read and had no generic row.
    main().execute("DROP TABLE Modelli");
    Glob().CodiceLingua = 1;
    EXPECT_EQ(MarcaGenerica(), "");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Module1.MarcaGenerica\r\nErrore: 1\r\nno such table: Modelli"))
        << errors[0].toStdString();
}

TEST_F(ModelliPersonaliTest, KeyedDatabasesRoundTrip)
{
    const QString mainPath = dir.filePath("keyed-main.mdb");
    const QString persPath = dir.filePath("keyed-pers.mdb");
    // The returned pointer is a temporary, so it is released at the end of this statement, before
    // the file is opened again below. The block after it does the same for the personal database.
    Database::create(mainPath, "Vandel")->executeScript(modelsSchema());
    {
        auto p = Database::create(persPath, "Vandel");
        p->executeScript(modelsSchema());
        addModel(*p, 100000);
    }
    // create takes the bare password, while open takes it inside a connect string.
    Glob().DbPrincipale = Database::open(mainPath, ";PWD=Vandel");
    Glob().DbPersonale = Database::open(persPath, ";PWD=Vandel");
    ASSERT_TRUE(AccodaModelli());
    ASSERT_TRUE(MetteModelliInLoc());
    Glob().DbPersonale->close();
    Glob().DbPrincipale->close();
    // Both databases were closed first, so the rows are read from the file through a new
    // connection and not through the one that wrote them.
    auto reopened = Database::open(persPath, ";PWD=Vandel");
    EXPECT_EQ(reopened->scalar("SELECT count(*) FROM GraficaModelli WHERE IDmodello = 100000").toInt32(), 3);
}

TEST_F(ModelliPersonaliTest, ClosedDatabasesAreReportedNotCrashed)
{
    // The pointer itself is emptied. The merge must report this like any other failure and set the
    // flag, so that a later write-back is skipped.
    Glob().DbPersonale.reset();
    EXPECT_FALSE(AccodaModelli());
    EXPECT_TRUE(Glob().FusioneModelliFallita);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("in procedure AccodaModelli of Modulo Module1"));
}

// A change to one model: a user's model goes into the personal database with
// it, rows and drawing as main has them and the other models untouched; a
// firm's model stays the main database's alone.
TEST_F(ModelliPersonaliTest, AModelChangeReachesThePersonalDatabaseForUsersModelsOnly)
{
    addModel(main(), 10001);
    addModel(main(), 100000);
    addModel(pers(), 100000);
    addModel(pers(), 100001);
    {
        db::Transaction t(main());
        main().execute("UPDATE Modelli SET Descrizione = 'Cambiato' WHERE ID = 100000");
        main().execute("DELETE FROM GraficaModelli WHERE IDmodello = 100000 AND iparam4 = 1");
        // A second user's model added in the same transaction. It is committed in main, but only
        // the id named in the call goes to the personal database.
        addModel(main(), 100002);
        ConfermaModificaModello(t, main(), &pers(), "Modelli", 100000);
    }
    // In Modelli the changed model now follows 100001, because its row was replaced and not
    // updated in place. Modelli_eng keeps its order, as the call named only Modelli. The drawing
    // is replaced too and lacks the row deleted in main, leaving -1 and 0.
    EXPECT_EQ(content(pers()), "Modelli:100001,100000 Modelli_eng:100000,100001 "
                               "GraficaModelli:100001/-1,100001/1,100001/0,100000/-1,100000/0");
    EXPECT_EQ(pers().scalar("SELECT Descrizione FROM Modelli WHERE ID = 100000").toText(), "Cambiato");
    EXPECT_EQ(main().scalar("SELECT count(*) FROM Modelli WHERE ID = 100002").toInt32(), 1);  // committed too
    const QString personal = content(pers());
    {
        db::Transaction t(main());
        // The id is below 100000, so main commits the deletion and the personal database isn't
        // touched.
        main().execute("DELETE FROM Modelli WHERE ID = 10001");
        ConfermaModificaModello(t, main(), &pers(), "Modelli", 10001);
    }
    EXPECT_EQ(main().scalar("SELECT count(*) FROM Modelli WHERE ID = 10001").toInt32(), 0);
    EXPECT_EQ(content(pers()), personal);
    EXPECT_EQ(main().transactionDepth(), 0);
    EXPECT_EQ(pers().transactionDepth(), 0);
    EXPECT_TRUE(errors.isEmpty());
}

// The change reaches the personal database the caller names, whatever the
// program holds open; with none named, main commits alone.
TEST_F(ModelliPersonaliTest, AModelChangeReachesOnlyThePersonalDatabaseNamed)
{
    auto altro = make("Altro.mdb");
    addModel(main(), 100000);
    const QString personal = content(pers());
    {
        db::Transaction t(main());
        ConfermaModificaModello(t, main(), altro.get(), "Modelli", 100000);
    }
    // The English table stays empty because the call named only Modelli, while the drawing goes
    // along in any case.
    EXPECT_EQ(content(*altro), "Modelli:100000 Modelli_eng: GraficaModelli:100000/-1,100000/1,100000/0");
    EXPECT_EQ(content(pers()), personal);
    {
        db::Transaction t(main());
        main().execute("UPDATE Modelli SET Descrizione = 'Solo main' WHERE ID = 100000");
        // Without a personal database the call still commits main, and both of the others keep
        // what they had.
        ConfermaModificaModello(t, main(), nullptr, "Modelli", 100000);
    }
    EXPECT_EQ(main().scalar("SELECT Descrizione FROM Modelli WHERE ID = 100000").toText(), "Solo main");
    EXPECT_EQ(content(pers()), personal);
    EXPECT_EQ(altro->scalar("SELECT Descrizione FROM Modelli WHERE ID = 100000").toText(), "Modello 100000");
    EXPECT_EQ(main().transactionDepth(), 0);
    EXPECT_TRUE(errors.isEmpty());
}

// When the main database refuses its own commit after the personal one took
// the change (here another program reads it past the wait), the personal
// copy is put back: neither database changed, and the next start brings
// nothing of the change in.
TEST_F(ModelliPersonaliTest, AMainCommitRefusedAfterThePersonalCopyPutsItBack)
{
    addModel(main(), 100000);
    addModel(pers(), 100000);
    // The models are added first, so they are in the file before main is closed and opened again
    // with the short wait.
    auto lettore = lettoreDelMain();
    const QString mainPrima = content(main()), persPrima = content(pers());
    {
        db::Transaction t(main());
        main().execute("DELETE FROM Modelli WHERE ID = 100000");
        main().execute("DELETE FROM GraficaModelli WHERE IDmodello = 100000");
        // begin alone takes no lock in SQLite; the read that follows does, and the open
        // transaction holds it. The reader still counts 1, since main's deletion isn't committed
        // yet.
        lettore->begin();
        ASSERT_EQ(lettore->scalar("SELECT count(*) FROM Modelli").toInt32(), 1);  // holds its read lock
        EXPECT_THROW(ConfermaModificaModello(t, main(), &pers(), "Modelli", 100000), Failure);
        // Releases the read lock, so that main can be written again by the merge further down.
        lettore->rollback();
    }
    EXPECT_EQ(content(main()), mainPrima);
    EXPECT_EQ(content(pers()), persPrima);
    EXPECT_EQ(main().transactionDepth(), 0);
    // A deletion left in the personal database would show here, because the merge would then drop
    // the model from main too.
    ASSERT_TRUE(AccodaModelli());
    EXPECT_EQ(content(main()), mainPrima);
}

// When main refuses its commit and the personal copy cannot be put back
// either, the personal database keeps the change and the user is told it
// comes back at the next start: the write-back at exit keeps it there, and
// the next start brings it in.
TEST_F(ModelliPersonaliTest, AChangeOnlyThePersonalDatabaseKeptOutlivesTheExit)
{
    addModel(main(), 100000);
    addModel(pers(), 100000);
    auto lettore = lettoreDelMain();
    // Putting the new model's rows back out of the personal database fails
    // as a write lock taken meanwhile would make it fail.
    pers().execute("CREATE TEMP TRIGGER bloccato BEFORE DELETE ON Modelli WHEN OLD.ID = 100001 "
                   "BEGIN SELECT RAISE(ABORT, 'database is locked'); END");
    {
        db::Transaction t(main());
        // The model is new, so putting the personal database back means deleting it, which sets
        // off the trigger. A delete made before the copy finds no such row and doesn't, as a row
        // trigger fires only for rows that exist.
        addModel(main(), 100001, QStringLiteral("Nuova"));
        lettore->begin();
        ASSERT_EQ(lettore->scalar("SELECT count(*) FROM Modelli").toInt32(), 1);  // holds its read lock
        // Caught by hand and not with EXPECT_THROW, because the text of the failure is checked as
        // well.
        try {
            ConfermaModificaModello(t, main(), &pers(), "Modelli", 100001);
            ADD_FAILURE() << "the refused commit was not reported";
        } catch (const Failure& e) {
            EXPECT_TRUE(e.description().endsWith(Mess(MsgPersonaleGiaCambiato))) << e.description().toStdString();
        }
        lettore->rollback();
    }
    // Dropped here so that the write-back and later deletes of this model aren't stopped by it.
    pers().execute("DROP TRIGGER bloccato");
    EXPECT_EQ(main().scalar("SELECT count(*) FROM Modelli WHERE ID = 100001").toInt32(), 0);
    EXPECT_EQ(pers().scalar("SELECT Marca FROM Modelli WHERE ID = 100001").textOrEmpty(), "Nuova");

    // Meanwhile the user changes another model as usual.
    main().execute("UPDATE Modelli_eng SET Descrizione = 'Changed' WHERE ID = 100000");
    // 100001 is in the personal database but not in main. A plain refill from main would lose it,
    // so the write-back has to keep it while still passing on the change to 100000.
    ASSERT_TRUE(MetteModelliInLoc());
    EXPECT_EQ(pers().scalar("SELECT Marca FROM Modelli WHERE ID = 100001").textOrEmpty(), "Nuova");
    EXPECT_EQ(pers().scalar("SELECT count(*) FROM GraficaModelli WHERE IDmodello = 100001").toInt32(), 3);
    EXPECT_EQ(pers().scalar("SELECT Descrizione FROM Modelli_eng WHERE ID = 100000").textOrEmpty(), "Changed");
    // Three rows and not six: keeping one model must not leave old drawings of the others beside
    // the new ones.
    EXPECT_EQ(pers().scalar("SELECT count(*) FROM GraficaModelli WHERE IDmodello = 100000").toInt32(), 3);

    ASSERT_TRUE(AccodaModelli());  // the next start
    EXPECT_EQ(main().scalar("SELECT Marca FROM Modelli WHERE ID = 100001").textOrEmpty(), "Nuova");
    EXPECT_EQ(main().scalar("SELECT count(*) FROM GraficaModelli WHERE IDmodello = 100001").toInt32(), 3);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}
