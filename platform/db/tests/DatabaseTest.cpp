/*
 * Runs the database layer against real files: keyed and plain opening, recordset reading and
 * writing, nested transactions, and lock waits between two connections, with a table of value
 * conversions beside them. The fixture gives each database test its own directory and a builder
 * for the same three-row table, on which the expected counts and positions rest. The lock tests
 * hold one connection's transaction open while another works, so their order of begin, read and
 * commit matters. The busy timeout is set by a static call, and tests that lower it put it back to
 * 5000.
 */
#include "platform/db/Database.h"

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

using namespace tavix::db;

namespace {

class DbTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so files named t.db in different tests never
    // meet. The directory is removed with the fixture.
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // A keyed database with a small table of mixed values.
    std::shared_ptr<Database> makeDb(const char* name = "t.db", const QString& pw = QStringLiteral("Vandel"))
    {
        auto db = Database::create(path(name), pw);
        // ID is deliberately usable as plain data: it is not a primary key, so it may repeat or be
        // Null, and the rowid stays a separate number. The rows get rowids 1 to 3, and tests tell
        // added rows from these.
        db->executeScript(QStringLiteral(
            "CREATE TABLE T (ID INTEGER, Nome TEXT COLLATE NOCASE, X REAL DEFAULT 0, Flag INTEGER DEFAULT 0);"
            "INSERT INTO T VALUES (1, 'uno', 1.5, 1);"
            "INSERT INTO T VALUES (2, 'due', NULL, 0);"
            "INSERT INTO T VALUES (3, '', 0, NULL);"));
        return db;
    }
};

int primary(int n)
{
    // SQLite keeps the primary code in the low byte of an extended one: 261 is 5 + 256, so it
    // gives 5.
    return n & 0xff;
}

}  // namespace

TEST_F(DbTest, OpensWithTheRightKeyOnly)
{
    // Closed first, so the open below is a new connection that has to present the key itself.
    makeDb()->close();
    auto db = Database::open(path("t.db"), QStringLiteral(";PWD=Vandel"));
    EXPECT_EQ(db->scalar("SELECT count(*) FROM T").toInt32(), 3);
    db->close();

    struct Case {
        const char* connect;
    };
    // A key differing only in letter case, a wrong one, no key at all and an empty key must all
    // end in the same failure, so a caller needs just one check.
    for (const char* connect : {";PWD=vandel", ";PWD=Wrong", "", ";PWD="}) {
        SCOPED_TRACE(connect);
        try {
            Database::open(path("t.db"), QString::fromUtf8(connect));
            FAIL() << "opened with a wrong key";
        } catch (const DbError& e) {
            EXPECT_EQ(primary(e.number()), 26);
            EXPECT_TRUE(e.description().contains("wrong password")) << e.description().toStdString();
        }
    }
}

TEST_F(DbTest, KeyedFileIsUnreadableAsPlainSqlite)
{
    makeDb()->close();
    QFile f(path("t.db"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(16);
    // The length is given because the header's sixteenth byte is a zero, at which a plain C string
    // would stop.
    EXPECT_NE(head, QByteArray("SQLite format 3\0", 16));
    // The text 'uno' was stored in row 1, so finding it would mean that page content reached the
    // disk unencrypted.
    EXPECT_FALSE(f.readAll().contains("uno"));
}

TEST_F(DbTest, MissingFileFailsAndIsNotCreated)
{
    try {
        Database::open(path("none.db"), QStringLiteral(";PWD=Vandel"));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), code::FileNotFound);
        EXPECT_TRUE(e.description().contains("none.db"));
    }
    // SQLite can create a missing file on open, which would leave an empty database behind a
    // mistyped path.
    EXPECT_FALSE(QFile::exists(path("none.db")));
}

TEST_F(DbTest, PlainFileOpensWithoutKeyAndOlderFormatIsNamed)
{
    Database::create(path("plain.db"), QString())->executeScript("CREATE TABLE a (x);");
    EXPECT_NO_THROW(Database::open(path("plain.db")));
    // A key given for an unkeyed file is a failure too; it is not silently ignored.
    EXPECT_THROW(Database::open(path("plain.db"), ";PWD=Vandel"), DbError);

    QFile old(path("old.mdb"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    QByteArray bytes(4096, '\0');
    // Builds just enough of an older file to be recognised: the format name at offset 4 in an
    // otherwise zero page. Fifteen bytes replace fifteen, so the size stays 4096.
    bytes.replace(4, 15, "Standard Jet DB");
    old.write(bytes);
    old.close();
    try {
        Database::open(path("old.mdb"), ";PWD=Vandel");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.description().contains("older format")) << e.description().toStdString();
    }
}

TEST_F(DbTest, CreateRefusesAnExistingFile)
{
    makeDb();
    EXPECT_THROW(Database::create(path("t.db"), "x"), DbError);
}

TEST(DbConnect, PasswordFromConnectString)
{
    EXPECT_EQ(Database::passwordFromConnect(";PWD=Vandel"), "Vandel");
    // The PWD name is matched without case, parts before it are skipped, and only its first =
    // separates, so the key may hold another one.
    EXPECT_EQ(Database::passwordFromConnect("MS;pwd=a=b"), "a=b");
    EXPECT_EQ(Database::passwordFromConnect(""), "");
    EXPECT_EQ(Database::passwordFromConnect(";UID=x"), "");
}

TEST_F(DbTest, NavigationAndCounts)
{
    auto db = makeDb();
    // ForwardOnly does not restrict movement here: the test goes backwards and jumps on this
    // recordset.
    auto rs = db->openRecordset("SELECT * FROM T ORDER BY ID", Kind::Snapshot, ForwardOnly);
    EXPECT_FALSE(rs->eof());
    EXPECT_EQ(rs->absolutePosition(), 0);
    rs->moveLast();
    EXPECT_EQ(rs->recordCount(), 3);
    EXPECT_EQ(rs->field("ID").toInt32(), 3);
    rs->moveFirst();
    EXPECT_EQ(rs->field("ID").toInt32(), 1);
    // Positions count from 0, so 1 is the second row, the one with ID 2.
    rs->setAbsolutePosition(1);
    EXPECT_EQ(rs->field("ID").toInt32(), 2);
    // From position 1 the first step reaches row 0 and the second goes before it, where bof()
    // turns true.
    rs->movePrevious();
    rs->movePrevious();
    EXPECT_TRUE(rs->bof());
    // Leaving the place before the first row lands on the first row, not on the second.
    rs->moveNext();
    EXPECT_EQ(rs->field("ID").toInt32(), 1);
    // Three steps from the first row: ID 2, ID 3, then past the end.
    rs->moveNext();
    rs->moveNext();
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(rs->absolutePosition(), -1);
    EXPECT_THROW(rs->field(0), DbError);
    // Reaching EOF is allowed once; moving on from there raises, so a loop that forgets to test
    // eof() fails loudly.
    EXPECT_THROW(rs->moveNext(), DbError);
    // With three rows the valid positions are 0 to 2, so 3 is the first one out of range.
    EXPECT_THROW(rs->setAbsolutePosition(3), DbError);

    auto empty = db->openRecordset("SELECT * FROM T WHERE ID > ?", Kind::Snapshot, NoOption, {99});
    EXPECT_TRUE(empty->eof());
    EXPECT_EQ(empty->recordCount(), 0);
    EXPECT_EQ(empty->fieldCount(), 4);  // columns known even without rows
    rs->close();
    // After close() even a state query raises instead of answering false or true.
    EXPECT_THROW(rs->eof(), DbError);
}

TEST_F(DbTest, NullEmptyAndZeroStayApart)
{
    auto db = makeDb();
    auto rs = db->openRecordset("T");
    // Row 2: X is Null; row 3: Nome is "", X is 0, Flag is Null.
    rs->setAbsolutePosition(1);
    // The column has DEFAULT 0, but the insert named Null explicitly, and a default applies only
    // to a column left out.
    EXPECT_TRUE(rs->field("X").isNull());
    EXPECT_EQ(rs->field("X").doubleOr(0.0), 0.0);
    try {
        rs->field("X").toDouble();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), code::InvalidUseOfNull);
    }
    rs->moveNext();
    EXPECT_FALSE(rs->field("Nome").isNull());
    EXPECT_EQ(rs->field("Nome").toText(), "");
    EXPECT_FALSE(rs->field("X").isNull());
    EXPECT_EQ(rs->field("X").toDouble(), 0.0);
    EXPECT_TRUE(rs->field("Flag").isNull());
    // boolOr() gives the stated default for Null, while the strict toBool() on the same field
    // raises.
    EXPECT_FALSE(rs->field("Flag").boolOr(false));
    EXPECT_THROW(rs->field("Flag").toBool(), DbError);
    EXPECT_EQ(rs->field("Flag").textOrEmpty(), "");
}

TEST(DbValue, ConversionsTable)
{
    EXPECT_EQ(Value(600).toText(), "600");
    EXPECT_EQ(Value(600.0).toText(), "600");
    EXPECT_EQ(Value(0.5).toText(), "0.5");
    EXPECT_EQ(Value(-22.5).toText(), "-22.5");
    // The digits stop at fifteen, the limit of formatGeneral().
    EXPECT_EQ(Value(1.0 / 3.0).toText(), "0.333333333333333");
    EXPECT_EQ(Value(2.5).toInt32(), 2);  // half to even
    EXPECT_EQ(Value(3.5).toInt32(), 4);
    EXPECT_EQ(Value("  42 ").toInt16(), 42);
    EXPECT_TRUE(Value(-1).toBool());
    EXPECT_FALSE(Value(0).toBool());
    // A bool is stored as the integer 1 or 0, so type and content both match.
    EXPECT_TRUE(Value(true) == Value(1));
    try {
        // 40000 is above 32767. The value itself is a valid integer, and only the narrowing to 16
        // bits raises.
        Value(40000).toInt16();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), code::Overflow);
    }
    // Both ends of the 16-bit range must still pass, which pins the range check to the exact
    // limits.
    EXPECT_EQ(Value(32767).toInt16(), 32767);
    EXPECT_EQ(Value(-32768).toInt16(), -32768);
    // 3000000000 fits 64 bits but is above 2147483647.
    EXPECT_THROW(Value(3000000000LL).toInt32(), DbError);
    try {
        Value("abc").toDouble();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), code::TypeMismatch);
    }
}

TEST_F(DbTest, FieldNamesIgnoreCase)
{
    auto db = makeDb();
    auto rs = db->openRecordset("SELECT * FROM T ORDER BY ID");
    EXPECT_EQ(rs->field("nome").toText(), "uno");
    EXPECT_EQ(rs->field("NOME").toText(), "uno");
    // The columns are ID, Nome and X in this order, so X has index 2.
    EXPECT_EQ(rs->fieldIndex("x"), 2);
    // Lookup ignores case, but the name comes back as the table declares it.
    EXPECT_EQ(rs->fieldName(1), "Nome");
    try {
        rs->field("Nessuno");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), code::ItemNotFound);
    }
    // Four fields have the indexes 0 to 3.
    EXPECT_THROW(rs->field(4), DbError);
}

TEST_F(DbTest, BoundTextWithApostrophesAndAccents)
{
    auto db = makeDb();
    // The fourth text would end the statement and drop the table if it were pasted into the SQL.
    // As a bound value it is plain data and has to come back unchanged.
    const QStringList texts = {"D'Angelo", "Società Elettrica", "l'''", "x'); DROP TABLE T; --", "ÀÈÌÒÙ €"};
    int id = 10;
    for (const QString& t : texts)
        db->execute("INSERT INTO T (ID, Nome) VALUES (?, ?)", {id++, t});
    // The second loop repeats the numbering from 10, so each text is checked against the ID it was
    // inserted with.
    id = 10;
    for (const QString& t : texts) {
        SCOPED_TRACE(t.toStdString());
        auto rs = db->openRecordset("SELECT * FROM T WHERE Nome = ?", Kind::Snapshot, NoOption, {t});
        ASSERT_EQ(rs->recordCount(), 1);
        EXPECT_EQ(rs->field("ID").toInt32(), id++);
        EXPECT_EQ(rs->field("Nome").toText(), t);
    }
    // The table is still there, so the DROP inside the fourth text was never run.
    EXPECT_TRUE(db->hasTable("T"));
    // The column compares ASCII letters without case.
    EXPECT_EQ(db->scalar("SELECT ID FROM T WHERE Nome = ?", {"d'ANGELO"}).toInt32(), 10);
    // One placeholder and no value: the call must raise rather than store a Null for the missing
    // one.
    EXPECT_THROW(db->execute("INSERT INTO T (ID) VALUES (?)", {}), DbError);  // parameter count checked
}

TEST_F(DbTest, AppendTakesDefaultsForUnsetColumns)
{
    auto db = makeDb();
    {
        auto rs = db->openRecordset("T", Kind::Dynaset, AppendOnly);
        // An append-only recordset starts without the stored rows, yet it knows the columns, which
        // setField() needs.
        EXPECT_TRUE(rs->eof());
        EXPECT_EQ(rs->fieldCount(), 4);
        rs->addNew();
        rs->setField("id", 7);
        rs->setField("Nome", Value());  // assigned Null stays Null
        rs->update();
        // This second row leaves ID and Nome, which declare no default, as Null, and gives X and
        // Flag their 0.
        rs->addNew();
        rs->update();                         // nothing assigned: every column takes its default
        EXPECT_THROW(rs->update(), DbError);  // no addNew/edit pending
    }
    // Selects by rowid because one of the new rows has a Null ID, which a condition on ID would
    // never match.
    auto rs = db->openRecordset("SELECT * FROM T WHERE rowid > 3");
    ASSERT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(rs->field("ID").toInt32(), 7);
    EXPECT_TRUE(rs->field("Nome").isNull());
    EXPECT_EQ(rs->field("X").toDouble(), 0.0);
    rs->moveNext();
    EXPECT_TRUE(rs->field("ID").isNull());
    EXPECT_EQ(rs->field("Flag").toInt32(), 0);

    // Without a kind the recordset is a read-only snapshot, and addNew() itself raises, before any
    // value is set.
    auto snap = db->openRecordset("T");
    EXPECT_FALSE(snap->updatable());
    try {
        snap->addNew();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), code::NotUpdatable);
    }
}

TEST_F(DbTest, DynasetAppendShowsTheStoredRow)
{
    auto db = makeDb();
    // Rows 2 and 3 match, so the appended row must become the third of this recordset.
    auto rs = db->openRecordset("SELECT * FROM T WHERE ID >= ?", Kind::Dynaset, NoOption, {2});
    EXPECT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(rs->fieldCount(), 4);  // the hidden rowid is not a field
    rs->addNew();
    rs->setField(0, 9);
    rs->update();
    EXPECT_EQ(rs->recordCount(), 3);
    EXPECT_EQ(rs->field("ID").toInt32(), 2);  // position unchanged
    // The new row stands at the end of the open recordset without the query being run again.
    rs->moveLast();
    EXPECT_EQ(rs->field("ID").toInt32(), 9);
    EXPECT_EQ(rs->field("X").toDouble(), 0.0);  // default read back
}

TEST_F(DbTest, EditUpdatesTheFoundRowOnly)
{
    auto db = makeDb();
    // A second row with ID 2 makes the ID useless as a key: an update written as "WHERE ID = 2"
    // would change both rows.
    db->execute("INSERT INTO T (ID, Nome) VALUES (2, 'due bis')");
    auto rs = db->openRecordset("SELECT * FROM T WHERE ID = ?", Kind::Dynaset, NoOption, {2});
    ASSERT_EQ(rs->recordCount(), 2);
    rs->moveNext();
    rs->edit();
    rs->setField("Nome", "cambiato");
    EXPECT_EQ(rs->field("Nome").toText(), "cambiato");  // the buffer is read during the edit
    rs->update();
    EXPECT_EQ(rs->field("Nome").toText(), "cambiato");
    auto check = db->openRecordset("SELECT Nome FROM T WHERE ID = 2");
    // The first row with ID 2 kept its text, so the update reached only the row that was current
    // at edit().
    EXPECT_EQ(check->field(0).toText(), "due");
    check->moveNext();
    EXPECT_EQ(check->field(0).toText(), "cambiato");

    rs->moveFirst();
    rs->edit();
    rs->setField("Nome", "annullato");
    rs->cancelUpdate();
    // cancelUpdate() drops the buffer, and the field shows the stored value again.
    EXPECT_EQ(rs->field("Nome").toText(), "due");
    EXPECT_EQ(db->scalar("SELECT count(*) FROM T WHERE Nome = 'annullato'").toInt32(), 0);

    // A DISTINCT row may stand for several stored ones, so there is no single row to write back
    // to.
    EXPECT_THROW(db->openRecordset("SELECT DISTINCT Nome FROM T", Kind::Dynaset), DbError);
}

TEST_F(DbTest, NestedTransactionsRollBackTheirOwnPart)
{
    auto db = makeDb();
    auto count = [&] { return db->scalar("SELECT count(*) FROM T").toInt32(); };
    {
        Transaction outer(*db);
        // Row counts through this block: 3 rows, 4 with ID 10, still 4 after the rollback of ID
        // 11, 5 with ID 12, and 3 again once the outer level is undone.
        db->execute("INSERT INTO T (ID) VALUES (10)");
        {
            Transaction inner(*db);
            EXPECT_EQ(db->transactionDepth(), 2);
            db->execute("INSERT INTO T (ID) VALUES (11)");
            inner.rollback();
        }
        EXPECT_EQ(count(), 4);
        {
            Transaction inner(*db);
            db->execute("INSERT INTO T (ID) VALUES (12)");
            // An inner commit only hands its rows to the outer level, which can still undo them.
            inner.commit();
        }
        EXPECT_EQ(count(), 5);
        // outer goes out of scope without commit: everything is undone
    }
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(db->transactionDepth(), 0);

    {
        Transaction outer(*db);
        // Also covers the older DELETE * form with a bound value; it removes one row and leaves
        // two.
        db->execute("DELETE * FROM T WHERE ID = ?", {1});
        outer.commit();
    }
    EXPECT_EQ(count(), 2);

    // A failing statement inside a transaction leaves the rows as they were.
    try {
        Transaction t(*db);
        db->execute("DELETE * FROM T");
        // The missing table makes this throw before commit(), so unwinding destroys t and rolls
        // back the DELETE that had already run.
        db->execute("INSERT INTO Nessuna VALUES (1)");
        t.commit();
    } catch (const DbError&) {}
    EXPECT_EQ(count(), 2);
    // With no transaction open, a commit is an error and not a silent success.
    EXPECT_THROW(db->commit(), DbError);
}

TEST_F(DbTest, TheSameDatabaseReopensWithTheCommittedRows)
{
    {
        auto db = makeDb();
        // t is declared after db and so is destroyed before it. No close() is called: the commit
        // alone must be enough for the row to be found.
        Transaction t(*db);
        db->execute("INSERT INTO T (ID) VALUES (99)");
        t.commit();
    }
    auto db = Database::open(path("t.db"), ";PWD=Vandel");
    EXPECT_EQ(db->scalar("SELECT count(*) FROM T WHERE ID = 99").toInt32(), 1);
}

TEST_F(DbTest, StatementFormsOfTheOlderEngine)
{
    auto db = makeDb();
    // The G rows go in as 2, 0, 3, 1 for iparam4, so stored order and index order differ, and a
    // scan through the index would show in the result.
    db->executeScript("CREATE TABLE Serie (iSerie INTEGER, Serie TEXT, Ordine INTEGER);"
                      "INSERT INTO Serie VALUES (7, 'b', 2), (4, 'a', 1);"
                      "CREATE TABLE G (IDmodello INTEGER, IndEnt INTEGER, iparam4 INTEGER);"
                      "CREATE INDEX G_key ON G (IDmodello, IndEnt, iparam4);"
                      "INSERT INTO G VALUES (5, 1, 2), (5, 1, 0), (5, 1, 3), (5, 1, 1);");
    // The mixed spelling "By" and the field name in another case must both work; Ordine 1 belongs
    // to iSerie 4.
    auto serie = db->openRecordset("SELECT * FROM Serie ORDER By Ordine");
    EXPECT_EQ(serie->field("iserie").toInt32(), 4);

    // Without ORDER BY the rows come in the order they were stored, whatever
    // index the engine picks; with it, in the asked order.
    auto table = db->openRecordset("SELECT * FROM G WHERE IDModello = ?", Kind::Snapshot, NoOption, {5});
    QList<int> seen;
    for (; !table->eof(); table->moveNext())
        seen << table->field("iparam4").toInt32();
    EXPECT_EQ(seen, (QList<int>{2, 0, 3, 1}));
    auto sorted =
        db->openRecordset("SELECT * FROM G WHERE IDModello = ? AND IndEnt = ? AND iparam4 >= 0 ORDER BY iparam4",
                          Kind::Snapshot, ForwardOnly, {5, 1});
    seen.clear();
    for (; !sorted->eof(); sorted->moveNext())
        seen << sorted->field("iparam4").toInt32();
    EXPECT_EQ(seen, (QList<int>{0, 1, 2, 3}));

    // execute() returns the number of rows affected, here the four rows of G.
    EXPECT_EQ(db->execute("DELETE * FROM G WHERE IDmodello >=5"), 4);
    EXPECT_EQ(db->execute("DELETE * FROM Serie "), 2);
    // Only one statement is accepted per call, and the check below shows that T survived.
    EXPECT_THROW(db->execute("DELETE FROM T; DROP TABLE T"), DbError);
    EXPECT_TRUE(db->hasTable("t"));
    // The name is looked up as a whole, so SQL inside it is neither run nor matched to T.
    EXPECT_FALSE(db->hasTable("T; DROP TABLE T"));
    EXPECT_EQ(db->columnNames("T"), (QStringList{"ID", "Nome", "X", "Flag"}));
    EXPECT_THROW(db->openRecordset("Nessuna"), DbError);
}

TEST_F(DbTest, ClosedDatabaseRaisesInsteadOfCrashing)
{
    auto db = makeDb();
    auto rs = db->openRecordset("T", Kind::Dynaset);
    db->close();
    EXPECT_FALSE(db->isOpen());
    // addNew() and setField() only fill the buffer and work without the connection; update() is
    // the first call here that needs it.
    rs->addNew();
    rs->setField(0, 1);
    EXPECT_THROW(rs->update(), DbError);
    EXPECT_THROW(db->execute("SELECT 1"), DbError);
}

// A commit the engine refuses (here: another connection keeps its read lock
// past the busy timeout) is reported, undoes its own level and leaves the
// connection without a lock, so that the next write really reaches the disk.
TEST_F(DbTest, AFailedCommitIsReportedAndTheNextWriteLands)
{
    makeDb()->close();
    // A short wait, so that the commit that must be refused fails quickly.
    Database::setBusyTimeout(100);
    auto writer = Database::open(path("t.db"), ";PWD=Vandel");
    auto reader = Database::open(path("t.db"), ";PWD=Vandel", true);
    reader->begin();
    // In SQLite a plain BEGIN takes no lock yet. This first read takes the shared lock, which
    // lasts until the reader's transaction ends.
    ASSERT_EQ(reader->scalar("SELECT count(*) FROM T").toInt32(), 3);  // holds a read lock

    {
        Transaction t(*writer);
        writer->execute("INSERT INTO T (ID) VALUES (50)");
        // The insert succeeds beside a reader; it is the commit that needs the file to itself and
        // runs into the wait.
        EXPECT_THROW(t.commit(), DbError);
    }
    // The failed commit must not leave its level open, or the next Transaction would be nested in
    // it and its commit would never reach the file.
    EXPECT_EQ(writer->transactionDepth(), 0);
    // Releases the read lock, so the second attempt differs from the first only in this.
    reader->rollback();

    {
        Transaction t(*writer);
        writer->execute("INSERT INTO T (ID) VALUES (51)");
        EXPECT_NO_THROW(t.commit());
    }
    writer->close();
    reader->close();
    Database::setBusyTimeout(5000);

    auto check = Database::open(path("t.db"), ";PWD=Vandel");
    // Reads through a new connection, so the result comes from the file: ID 50 was undone and ID
    // 51 stored.
    EXPECT_EQ(check->scalar("SELECT count(*) FROM T WHERE ID = 50").toInt32(), 0);
    EXPECT_EQ(check->scalar("SELECT count(*) FROM T WHERE ID = 51").toInt32(), 1);
}

// Two instances saving at once: the second one's transaction, which reads
// before it writes (a new ID from the highest one), waits for the first
// one's write to end instead of failing at once, and then sees it.
TEST_F(DbTest, AWriteTransactionWaitsForAnotherConnectionsWrite)
{
    makeDb()->close();
    Database::setBusyTimeout(5000);
    auto first = Database::open(path("t.db"), ";PWD=Vandel");
    auto second = Database::open(path("t.db"), ";PWD=Vandel");
    first->begin();
    first->execute("INSERT INTO T (ID) VALUES (70)");
    // The main thread does not touch the first connection while this thread commits on it. The 200
    // ms hold is far below the 5000 wait.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        first->commit();
    });
    int next = 0;
    EXPECT_NO_THROW({
        Transaction t(*second);
        next = second->scalar("SELECT max(ID) FROM T").toInt32() + 1;
        second->execute("INSERT INTO T (ID) VALUES (?)", {next});
        t.commit();
    });
    release.join();
    // The second connection must read after the first one's commit: the highest ID is then 70 and
    // the next 71. A read taken before the wait would see 3 and give 4.
    EXPECT_EQ(next, 71);
    EXPECT_EQ(second->scalar("SELECT count(*) FROM T WHERE ID IN (70, 71)").toInt32(), 2);
    EXPECT_EQ(second->transactionDepth(), 0);
}

// When the other writer keeps its lock past the wait, the error says which
// database is locked, and nothing is left open.
TEST_F(DbTest, AWriteLockHeldPastTheWaitIsAClearError)
{
    makeDb()->close();
    Database::setBusyTimeout(100);
    auto first = Database::open(path("t.db"), ";PWD=Vandel");
    auto second = Database::open(path("t.db"), ";PWD=Vandel");
    Database::setBusyTimeout(5000);
    // This transaction stays open until after the catch block, so the second connection's wait
    // cannot succeed.
    first->begin();
    first->execute("INSERT INTO T (ID) VALUES (70)");
    try {
        Transaction t(*second);
        const int next = second->scalar("SELECT max(ID) FROM T").toInt32() + 1;
        second->execute("INSERT INTO T (ID) VALUES (?)", {next});
        t.commit();
        FAIL() << "wrote past another connection's lock";
    } catch (const DbError& e) {
        EXPECT_EQ(primary(e.number()), 5);  // busy
        // The user has to learn which file is locked, so the path must be part of the text.
        EXPECT_TRUE(e.description().contains(path("t.db"))) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains("another program")) << e.description().toStdString();
    }
    EXPECT_EQ(second->transactionDepth(), 0);
    first->commit();
    {
        // The connection that failed is used again on purpose, to show that the error left it in
        // working order.
        Transaction t(*second);  // the lock is free again
        second->execute("INSERT INTO T (ID) VALUES (72)");
        t.commit();
    }
    EXPECT_EQ(second->scalar("SELECT count(*) FROM T WHERE ID IN (70, 72)").toInt32(), 2);
}

// A connection that cannot write (opened read-only, or a write-protected
// file) still reads inside a transaction, also while another one writes.
TEST_F(DbTest, AReadOnlyConnectionReadsInATransaction)
{
    makeDb()->close();
    auto writer = Database::open(path("t.db"), ";PWD=Vandel");
    auto reader = Database::open(path("t.db"), ";PWD=Vandel", true);
    writer->begin();
    writer->execute("INSERT INTO T (ID) VALUES (80)");
    {
        Transaction t(*reader);
        // ID 80 is not committed yet, so the reader still counts the three original rows.
        EXPECT_EQ(reader->scalar("SELECT count(*) FROM T").toInt32(), 3);
        // The refused insert must not spoil the reader's transaction, which still commits cleanly.
        EXPECT_THROW(reader->execute("INSERT INTO T (ID) VALUES (81)"), DbError);
        t.commit();
    }
    EXPECT_EQ(reader->transactionDepth(), 0);
    // Comes after the reader's transaction has ended, since its read lock would hold up this
    // commit.
    writer->commit();
    EXPECT_EQ(reader->scalar("SELECT count(*) FROM T").toInt32(), 4);
}

// The key check is the first read: with another connection writing, opening
// waits for the lock instead of failing at once.
TEST_F(DbTest, OpeningWaitsForAnotherConnectionsWrite)
{
    makeDb()->close();
    auto writer = Database::open(path("t.db"), ";PWD=Vandel");
    // EXCLUSIVE keeps readers out as well, whereas a plain write transaction would let the key
    // check through.
    writer->executeScript("BEGIN EXCLUSIVE; INSERT INTO T (ID) VALUES (60);");  // no reader gets in
    Database::setBusyTimeout(2000);
    std::shared_ptr<Database> second;
    // Released while the second open waits.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        writer->executeScript("COMMIT");
    });
    EXPECT_NO_THROW(second = Database::open(path("t.db"), ";PWD=Vandel"));
    release.join();
    Database::setBusyTimeout(5000);
    // Stops the test here if the open failed, before the null pointer is used.
    ASSERT_TRUE(second);
    EXPECT_EQ(second->scalar("SELECT count(*) FROM T WHERE ID = 60").toInt32(), 1);
}

// Keys with the connect string's own separators, quotes and non-ASCII
// characters open what they keyed.
TEST_F(DbTest, KeysWithSeparatorsQuotesAndNonAsciiCharacters)
{
    const QString keys[] = {QStringLiteral("a;b"),      QStringLiteral("x=y;PWD=z"), QStringLiteral("quo\"te'"),
                            QStringLiteral("ünï€ key"), QStringLiteral(";"),         QStringLiteral("=")};
    int n = 0;
    for (const QString& key : keys) {
        const QByteArray name = QStringLiteral("k%1.db").arg(++n).toUtf8();
        Database::create(path(name.constData()), key)->executeScript("CREATE TABLE K (v); INSERT INTO K VALUES (7);");
        // Whatever follows the first PWD= is the key, so "x=y;PWD=z" comes back whole and is not
        // cut at its semicolon.
        EXPECT_EQ(Database::passwordFromConnect(QStringLiteral(";PWD=") + key), key);
        auto db = Database::open(path(name.constData()), QStringLiteral(";PWD=") + key);
        EXPECT_EQ(db->scalar("SELECT v FROM K").toInt32(), 7) << key.toStdString();
        // Swaps only the last character, as in "a;#" for "a;b", so a key cut short at a separator
        // or otherwise compared in part would be noticed.
        EXPECT_THROW(Database::open(path(name.constData()), QStringLiteral(";PWD=") + key.left(key.size() - 1) + u'#'),
                     DbError);
    }
}
