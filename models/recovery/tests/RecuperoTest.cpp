// Listing and importing the models of an older database, and every reason
// an older database is refused, with the main database left as it was.

#include "models/recovery/Recupero.h"

#include "core/Messages.h"
#include "models/recovery/tests/RecoveryFixture.h"
#include "platform/db/tests/support/FaultyDisk.h"
#include "tests/support/Bounded.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <cstdint>
#include <cstring>
#include <map>

#include <sys/stat.h>

using namespace tavix;
using namespace tavix::modelli;
using tavix::test::RecoveryTest;

namespace {

// Gives null when the older database is refused and puts the reason in rifiutato. The tests preset
// that number to -1, so a reason that was never written can't pass for a real one, nor for the 0
// expected when a Jet file opens.
std::unique_ptr<DbVecchio> apri(const QString& p, int* rifiutato)
{
    return ApriDbVecchio(p, rifiutato);
}

// The entries come in list order, and the tests rely on it by picking them by position. They name
// models only: the import reads the rows from v.db() again, so v has to stay alive until it ends.
std::vector<VoceModello> tutte(DbVecchio& v)
{
    return ElencaModelli(v.db());
}

}  // namespace

// The older database holds three rows under 100001, yet one entry is expected for them. A Null
// description has to come out as an empty text, not drop the model from the list.
TEST_F(RecoveryTest, ListsOneCheckedEntryPerModelItalianTableFirst)
{
    int r = -1;
    auto v = apri(dbVecchioProva(), &r);
    ASSERT_TRUE(v) << r;
    const auto voci = tutte(*v);
    const QString generico = dbp().scalar(QStringLiteral("SELECT Descrizione FROM Modelli WHERE ID = 10001")).toText();
    // This is the order in which dbVecchioProva inserts the models, not the order of their IDs:
    // 10001 stands fourth, after 100003. Modelli_eng follows as a whole.
    const std::vector<std::tuple<QString, int, QString>> atteso = {
        {"Modelli", 100001, "Quadro 3 fori"}, {"Modelli", 100002, "Presa 16A 'Schuko'"}, {"Modelli", 100003, ""},
        {"Modelli", 10001, generico},         {"Modelli_eng", 100004, "English only"},
    };
    // Fatal on purpose: with a shorter list the loop below would index past the end of voci.
    ASSERT_EQ(voci.size(), atteso.size());
    for (size_t i = 0; i < atteso.size(); ++i) {
        EXPECT_EQ(voci[i].tabella, std::get<0>(atteso[i])) << i;
        EXPECT_EQ(voci[i].id, std::get<1>(atteso[i])) << i;
        EXPECT_EQ(voci[i].testo, std::get<2>(atteso[i])) << i;
    }
}

// Runs the whole list through one import. Four models get new IDs; 10001, whose description is
// also in the main database, is put to the callback and replaces the row there.
TEST_F(RecoveryTest, ImportsAllWithNewIdsAndReplacesTheGenericOnYes)
{
    int r = -1;
    auto v = apri(dbVecchioProva(), &r);
    ASSERT_TRUE(v);
    risposte = {QMessageBox::Yes};
    QStringList chiesti;
    // The count returned includes the replaced model: four new ones and the generic one make 5.
    // The callback stands for the user's answer and notes each question, so its size of 1 below
    // shows that models without a namesake are imported unasked.
    EXPECT_EQ(ImportaModelli(v->db(), dbp(), dbpers(), tutte(*v),
                             [&](const VoceModello& m) {
                                 chiesti << m.testo;
                                 return true;
                             }),
              5);
    EXPECT_EQ(chiesti.size(), 1);
    EXPECT_TRUE(errori.isEmpty()) << errori.join(u'\n').toStdString();
    // The generic model keeps its ID, takes the older fields, one row, the older drawing.
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM Modelli WHERE ID = 10001")), 1);
    // "Vecchia" and the diameter 30 exist only in the older row, so finding them under 10001
    // proves that the fields were taken over and not just the row kept.
    EXPECT_EQ(dbp().scalar(QStringLiteral("SELECT Marca FROM Modelli WHERE ID = 10001")).toText(),
              QStringLiteral("Vecchia"));
    EXPECT_EQ(dbp().scalar(QStringLiteral("SELECT Diam FROM Modelli WHERE ID = 10001")).toDouble(), 30.0);
    // The older drawing has two rows, with dparam1 15 and 16. A total of 2 shows that no row of
    // the previous drawing stayed behind; the count by dparam1 shows that the two left are the
    // older ones.
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM GraficaModelli WHERE IDmodello = 10001")), 2);
    EXPECT_EQ(
        conta(QStringLiteral("SELECT count(*) FROM GraficaModelli WHERE IDmodello = 10001 AND dparam1 IN (15, 16)")),
        2);
    // The others in list order from 100000, with every row and drawing row.
    const struct {
        const char* table;
        int id;
        // nullptr stands for a description that must still be Null in the main database, although
        // the list shows it as an empty text.
        const char* descr;
        // Serves for both the model rows and the drawing rows, because dbVecchioProva gives each
        // of these models as many of one as of the other: 3 and 3 for the first, 1 and 1 for the
        // rest.
        int righe;
        double diam;
    } nuovi[] = {
        {"Modelli", 100000, "Quadro 3 fori", 3, 8.5},
        {"Modelli", 100001, "Presa 16A 'Schuko'", 1, 0},
        {"Modelli", 100002, nullptr, 1, 4},
        {"Modelli_eng", 100003, "English only", 1, 5},
    };
    for (const auto& n : nuovi) {
        const QString t = QLatin1String(n.table);
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM %1 WHERE ID = ?").arg(t), {n.id}), n.righe) << n.id;
        const db::Value d = dbp().scalar(QStringLiteral("SELECT Descrizione FROM %1 WHERE ID = ?").arg(t), {n.id});
        if (n.descr)
            EXPECT_EQ(d.toText(), QString::fromUtf8(n.descr)) << n.id;
        else
            EXPECT_TRUE(d.isNull()) << n.id;
        EXPECT_EQ(dbp().scalar(QStringLiteral("SELECT Diam FROM %1 WHERE ID = ?").arg(t), {n.id}).toDouble(), n.diam);
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM GraficaModelli WHERE IDmodello = ?"), {n.id}), n.righe)
            << n.id;
    }
    // The three rows were inserted with Xc 0, 10 and 20. Joining them by rowid shows that the
    // import keeps the stored order of a model's rows, which the counts above can't tell.
    EXPECT_EQ(dbp()
                  .scalar(QStringLiteral(
                      "SELECT group_concat(Xc) FROM (SELECT Xc FROM Modelli WHERE ID = 100000 ORDER BY rowid)"))
                  .toText(),
              QStringLiteral("0.0,10.0,20.0"));
}

// GraficaModelli refers to a model by IDmodello alone, without saying which model table it belongs
// to. An ID used in either table or in the drawings is therefore taken for both, or two models
// would share one drawing.
TEST_F(RecoveryTest, NewIdIsFreeInBothTablesAndTheDrawings)
{
    // With 100003 in use, the new model is expected at 100004 and not at the free 100000: the gap
    // below is not filled.
    dbp().execute(QStringLiteral("INSERT INTO Modelli (ID, Descrizione) VALUES (100003, 'Mio')"));
    dbp().execute(QStringLiteral("INSERT INTO GraficaModelli (IDmodello, TipoEnt, dparam1) VALUES (100003, 24, 99)"));
    int r = -1;
    auto v = apri(dbVecchioProva(), &r);
    ASSERT_TRUE(v);
    auto voci = tutte(*v);
    // Leaves the fifth entry alone, so that the model goes to Modelli_eng, where 100003 is still
    // free, while the ID in use sits in Modelli.
    voci.erase(voci.begin(), voci.end() - 1);  // only the Modelli_eng model
    EXPECT_EQ(ImportaModelli(v->db(), dbp(), dbpers(), voci, [](const VoceModello&) { return true; }), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM Modelli_eng WHERE ID = 100004")), 1);
    // The drawing of "Mio" must keep its single row with the value 99; a second row here would
    // mean that the imported drawing was added to it.
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM GraficaModelli WHERE IDmodello = 100003")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT dparam1 FROM GraficaModelli WHERE IDmodello = 100003")), 99);
}

// Two ways to import nothing: the user refuses the replacement, or the list is empty. Comparing
// full dumps, value kinds included, also catches a row deleted and written back in another form.
TEST_F(RecoveryTest, NoToReplaceAndNothingCheckedChangeNothing)
{
    int r = -1;
    auto v = apri(dbVecchioProva(), &r);
    ASSERT_TRUE(v);
    const QString prima = dump(dbp());
    auto voci = tutte(*v);
    // voci[3] is the generic 10001, the one entry of this database that makes the import ask.
    EXPECT_EQ(ImportaModelli(v->db(), dbp(), dbpers(), {voci[3]}, [](const VoceModello&) { return false; }), 0);
    EXPECT_EQ(dump(dbp()), prima);
    EXPECT_EQ(ImportaModelli(v->db(), dbp(), dbpers(), {}, [](const VoceModello&) { return true; }), 0);
    EXPECT_EQ(dump(dbp()), prima);
}

TEST_F(RecoveryTest, FailureAtTheSecondModelKeepsTheFirstCompleteAndTheSecondAbsent)
{
    int r = -1;
    auto v = apri(dbVecchioProva(), &r);
    ASSERT_TRUE(v);
    // New IDs start at 100000, so 100001 is the second model of the list. The trigger refuses its
    // drawing rows only, and a Modelli row left under 100001 would be half a model.
    dbp().execute(QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON GraficaModelli WHEN NEW.IDmodello = 100001 "
                                 "BEGIN SELECT RAISE(ABORT, 'drawing refused'); END"));
    // One model counted means that the import stops at the failure and doesn't go on to the third:
    // the checks below find no ID from 100001 up in Modelli and none of the user's range in
    // Modelli_eng.
    EXPECT_EQ(ImportaModelli(v->db(), dbp(), dbpers(), tutte(*v), [](const VoceModello&) { return true; }), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM Modelli WHERE ID = 100000")), 3);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM GraficaModelli WHERE IDmodello = 100000")), 3);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM Modelli WHERE ID >= 100001")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM Modelli_eng WHERE ID >= 100000")), 0);
    ASSERT_EQ(errori.size(), 1);
    EXPECT_TRUE(errori[0].startsWith(QStringLiteral("Error "))) << errori[0].toStdString();
    EXPECT_TRUE(errori[0].endsWith(QStringLiteral(") in procedure cmdImporta_Click of Form frmRecuperaModelli")))
        << errori[0].toStdString();
    // The failed model's transaction has to be closed as well as undone; left open, it would hold
    // back whatever the program writes next.
    EXPECT_EQ(dbp().transactionDepth(), 0);
}

// Recovered models of the user are in the personal database as soon as the
// import ends, rows and drawings alike, so that a run that ends without the
// write-back at exit keeps them; a delivered model replaced stays the main
// database's alone.
TEST_F(RecoveryTest, RecoveredModelsAreInThePersonalDatabaseAtOnce)
{
    // SetUp creates the personal file without keeping it open, so it is opened here for dbpers()
    // to have a database to hand to the import.
    apriPersonale();
    int r = -1;
    auto v = apri(dbVecchioProva(), &r);
    ASSERT_TRUE(v);
    ASSERT_EQ(ImportaModelli(v->db(), dbp(), dbpers(), tutte(*v), [](const VoceModello&) { return true; }), 5);
    EXPECT_TRUE(errori.isEmpty()) << errori.join(u'\n').toStdString();
    const QString importati = personali(dbp());
    EXPECT_EQ(importati.count(u'\n'), 5 + 1 + 6);  // Modelli 3+1+1 rows, Modelli_eng 1, drawings 3+1+1+1
    // Read through a second connection, which sees what has been committed to the file and not
    // what the program's own connection may still hold in a transaction.
    EXPECT_EQ(personali(*db::Database::open(Glob().PathDbPersonale, connessione())), importati);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM GraficaModelli WHERE IDmodello = 10001")), 2);
    // IDs below 100000 are the delivered models. The replaced 10001 has its two drawing rows in
    // the main database and must have none in the personal one.
    EXPECT_EQ(Glob()
                  .DbPersonale->scalar(QStringLiteral("SELECT count(*) FROM GraficaModelli WHERE IDmodello < 100000"))
                  .toInt32(),
              0);

    // At the restart the personal models are merged into a main database that already has them;
    // the result must be the same rows, neither doubled nor lost.
    ASSERT_TRUE(riavvia());
    EXPECT_EQ(personali(dbp()), importati);
}

// The import writes the databases its caller names: with no personal
// database named, the one the program holds open stays as it was.
TEST_F(RecoveryTest, AnImportWritesOnlyTheDatabasesNamed)
{
    apriPersonale();
    const QString prima = personali(*dbpers());
    int r = -1;
    auto v = apri(dbVecchioProva(), &r);
    ASSERT_TRUE(v);
    // The program holds a personal database open at this point, yet nullptr is passed: the import
    // has to go by its argument and not by Glob().DbPersonale.
    ASSERT_EQ(ImportaModelli(v->db(), dbp(), nullptr, tutte(*v), [](const VoceModello&) { return true; }), 5);
    EXPECT_EQ(personali(dbp()).count(u'\n'), 5 + 1 + 6);
    EXPECT_EQ(personali(*dbpers()), prima);
    EXPECT_TRUE(errori.isEmpty()) << errori.join(u'\n').toStdString();
}

// A recovery that the personal database refuses brings nothing in: the
// error names the file and the reason, and the next start finds the
// libraries as they were.
TEST_F(RecoveryTest, ARecoveryThePersonalDatabaseRefusesBringsNothingIn)
{
    int r = -1;
    auto v = apri(dbVecchioProva(), &r);
    ASSERT_TRUE(v);
    const struct {
        const char* nome;
        db::test::RefusingDatabase::Kind tipo;
        // The message code whose text must appear in the error, so each kind of refusal is told
        // apart for the user.
        int motivo;
    } casi[] = {
        {"read-only file", db::test::RefusingDatabase::ReadOnlyFile, MsgFileSolaLettura},
        {"disk full", db::test::RefusingDatabase::DiskFull, MsgDiscoPieno},
        {"locked by another program", db::test::RefusingDatabase::Locked, MsgFileBloccato},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        errori.clear();
        // Taken anew for each case, since the restart at the end of the previous one has reopened
        // the main database.
        const QString prima = dump(dbp());
        {
            // The refusing connection takes the place of the program's personal database. Its
            // object lives in this block only, so it is gone before riavvia() opens the same file
            // in the normal way.
            db::test::RefusingDatabase rifiuto(Glob().PathDbPersonale, connessione(), c.tipo);
            Glob().DbPersonale = rifiuto.connection();
            auto voci = tutte(*v);
            // All five models are offered and none may count: a model the personal database can't
            // take must not stay in the main one either, or the two would disagree.
            EXPECT_EQ(ImportaModelli(v->db(), dbp(), dbpers(), voci, [](const VoceModello&) { return true; }), 0);
        }
        EXPECT_EQ(dump(dbp()), prima);
        EXPECT_EQ(dbp().transactionDepth(), 0);
        ASSERT_EQ(errori.size(), 1);
        // Looks for the three parts separately, so the test fixes what the user is told (what
        // failed, on which file, why) but not how the parts are joined.
        for (const QString& parte : {Mess(MsgPersonaleNonScritto), Glob().PathDbPersonale, Mess(c.motivo)})
            EXPECT_TRUE(errori[0].contains(parte)) << errori[0].toStdString();
        EXPECT_TRUE(errori[0].endsWith(QStringLiteral(") in procedure cmdImporta_Click of Form frmRecuperaModelli")));
        ASSERT_TRUE(riavvia());
        EXPECT_EQ(dump(dbp()), prima);
    }
}

// The personal database refusing the second model: the first is in both
// databases, the second in neither, and the next start agrees.
TEST_F(RecoveryTest, APersonalRefusalAtTheSecondModelKeepsTheFirstInBoth)
{
    apriPersonale();
    int r = -1;
    auto v = apri(dbVecchioProva(), &r);
    ASSERT_TRUE(v);
    // A TEMP trigger belongs to this connection and isn't stored in the file, so the later opening
    // and the restart work without it. It tests for 100001, the second new ID, which relies on a
    // model having the same ID in both databases.
    Glob().DbPersonale->execute(
        QStringLiteral("CREATE TEMP TRIGGER pieno BEFORE INSERT ON GraficaModelli "
                       "WHEN NEW.IDmodello = 100001 BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    EXPECT_EQ(ImportaModelli(v->db(), dbp(), dbpers(), tutte(*v), [](const VoceModello&) { return true; }), 1);
    ASSERT_EQ(errori.size(), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM Modelli WHERE ID = 100000")), 3);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM Modelli WHERE ID >= 100001")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM GraficaModelli WHERE IDmodello >= 100001")), 0);
    const QString importati = personali(dbp());
    // Checks agreement, not just presence: the first model's rows must be equal in both databases,
    // and the second must be absent from both.
    EXPECT_EQ(personali(*db::Database::open(Glob().PathDbPersonale, connessione())), importati);
    ASSERT_TRUE(riavvia());
    EXPECT_EQ(personali(dbp()), importati);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM GraficaModelli WHERE IDmodello = 100000")), 3);
}

TEST_F(RecoveryTest, RefusedDatabasesChangeNothing)
{
    const QString prima = dump(dbp());
    const QString jet = QStringLiteral(TAVIX_SOURCE_DIR "/models/recovery/tests/data/jet/modelli.mdb");
    const QByteArray jetBytes = leggi(jet);
    // Guarantees that the half file is longer than 4096 bytes and that the loop below has bytes to
    // overwrite.
    ASSERT_GT(jetBytes.size(), 8192);
    scrivi(path("meta.mdb"), jetBytes.left(jetBytes.size() / 2));
    QByteArray rovinato = jetBytes;
    // Bytes 0 to 4095 stay as they were, so the file still begins like a Jet database. That is why
    // JetIllegibile is expected for it, while the plain text file counts as not of this program.
    // The filling is computed, so each run damages the file alike.
    for (qsizetype i = 4096; i < rovinato.size(); ++i)
        rovinato[i] = static_cast<char>((i * 7919) >> 3);
    scrivi(path("rovinato.mdb"), rovinato);
    nuovoDb(path("altrachiave.mdb"), true, QStringLiteral("altra"));
    scrivi(path("testo.mdb"), "solo testo\n");
    ASSERT_TRUE(QDir().mkpath(path("cartella.mdb")));
    // A pipe nobody writes to: opening it for reading would wait for good.
    ASSERT_EQ(mkfifo(QFile::encodeName(path("fifo.mdb")).constData(), 0600), 0);
    {
        // Two databases with the right password but other tables: one has Modelli without
        // Modelli_eng, the other the full schema plus one extra column. Either difference is
        // enough for a refusal. The block lets go of both connections before the files are tried.
        auto d = db::Database::create(path("senzaeng.mdb"), QString::fromLatin1(tavix::test::kChiave));
        d->execute(
            QStringLiteral("CREATE TABLE Modelli (ID INTEGER, Descrizione TEXT, Marca TEXT, tipo INTEGER, Xc REAL, "
                           "Yc REAL, Lc REAL, alfa REAL, Diam REAL, B REAL, B1 REAL, h REAL, Rsm REAL)"));
        auto e = nuovoDb(path("colonna.mdb"), false);
        e->execute(QStringLiteral("ALTER TABLE Modelli ADD COLUMN Altro INTEGER"));
    }
    const struct {
        QString file;
        int rifiuto;
    } casi[] = {
        {path("meta.mdb"), rifiuto::JetIllegibile},
        {path("rovinato.mdb"), rifiuto::JetIllegibile},
        {path("altrachiave.mdb"), rifiuto::NonDiQuestoProgramma},
        {path("testo.mdb"), rifiuto::NonDiQuestoProgramma},
        {path("senzaeng.mdb"), rifiuto::TabelleDiverse},
        {path("colonna.mdb"), rifiuto::TabelleDiverse},
        {Glob().PathDb, rifiuto::DiQuestaInstallazione},
        {Glob().PathDbPersonale, rifiuto::DiQuestaInstallazione},
        {path("manca.mdb"), rifiuto::FileMancante},
        {path("cartella.mdb"), rifiuto::NonFileRegolare},
        {path("fifo.mdb"), rifiuto::NonFileRegolare},
    };
    for (const auto& c : casi) {
        int r = -1;
        // A null result alone isn't enough: the reason is compared too, so a file refused for the
        // wrong cause fails the test. For the pipe it also shows that the kind of file is checked
        // before anything tries to read it.
        EXPECT_FALSE(apri(c.file, &r)) << c.file.toStdString();
        EXPECT_EQ(r, c.rifiuto) << c.file.toStdString();
    }
    EXPECT_EQ(dump(dbp()), prima);
}

TEST_F(RecoveryTest, AReaderThatCrashesOrHangsIsARefusal)
{
    const QString jet = QStringLiteral(TAVIX_SOURCE_DIR "/models/recovery/tests/data/jet/modelli.mdb");
    const struct {
        const char* nome;
        // The crashing script creates its output file first, so the mere existence of a copy can't
        // be taken for success. The hanging one uses exec, so that ending the process ends the
        // sleep itself and leaves no child behind. nullptr means that no program is written at
        // that path.
        const char* script;
    } casi[] = {
        {"crash", "#!/bin/sh\ntouch \"$2\"\nkill -SEGV $$\n"},
        {"hang", "#!/bin/sh\nexec sleep 30\n"},
        {"refusal", "#!/bin/sh\nexit 3\n"},
        {"missing", nullptr},
    };
    for (const auto& c : casi) {
        const QString prog = path(QLatin1String(c.nome));
        if (c.script) {
            scrivi(prog, c.script);
            QFile::setPermissions(prog, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // 1500 is the waiting time in milliseconds. The hanging script would sleep for 30 seconds,
        // so the bound of 10 seconds below can be met only if the wait is cut short.
        modelli::LettoreJetCorrente() = {prog, 1500};
        int r = -1;
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(apri(jet, &r)) << c.nome;
        EXPECT_EQ(r, rifiuto::JetIllegibile) << c.nome;
        EXPECT_LT(t.elapsed(), 10000) << c.nome;
    }
}

namespace {

// One expected row of the fixtures' values file: its table and its values
// by column name.
struct RigaAttesa {
    QString tabella;
    // Kept in the order of the file, with the model's old ID first; the comparison below relies on
    // that position.
    QList<QPair<QString, QString>> valori;
};

// Each line is a table name followed by name=value fields, separated by tabs. A line with Modelli
// and ID=10001 gives tabella "Modelli" and the pair ("ID", "10001"). If the file can't be opened
// the list is empty, and the caller's check for 27 rows stops the test.
std::vector<RigaAttesa> valoriAttesi()
{
    QFile f(QStringLiteral(TAVIX_SOURCE_DIR "/models/recovery/tests/data/jet/modelli.expected.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    std::vector<RigaAttesa> righe;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parti = line.split(u'\t');
        RigaAttesa r{parti[0], {}};
        for (qsizetype i = 1; i < parti.size(); ++i) {
            // Splits at the first equals sign only, so a value may itself contain one.
            const qsizetype eq = parti[i].indexOf(u'=');
            r.valori.append({parti[i].left(eq), parti[i].mid(eq + 1)});
        }
        righe.push_back(r);
    }
    return righe;
}

// Compares a stored value with the file's form of it: NULL, true/false,
// "<shortest>|0x<bits>" for a double, else the text or the whole number.
void confronta(const db::Value& v, const QString& atteso, const std::string& dove)
{
    // The expected form decides first and the stored kind only after it, because the file doesn't
    // mark plain texts and whole numbers apart.
    if (atteso == QLatin1String("NULL")) {
        EXPECT_TRUE(v.isNull()) << dove;
    } else if (atteso == QLatin1String("true") || atteso == QLatin1String("false")) {
        // A truth value is expected as an integer in the database, so the kind is checked as well
        // as the value.
        EXPECT_EQ(v.type(), db::Value::Type::Integer) << dove;
        EXPECT_EQ(v.toBool(), atteso == QLatin1String("true")) << dove;
    } else if (const qsizetype bar = atteso.indexOf(QLatin1String("|0x")); bar >= 0) {
        // Doubles are compared bit by bit, with no tolerance. For "0.5|0x3fe0000000000000" the bar
        // is at 3, the digits start at 6, and read in base 16 they must equal the bits of the
        // stored 0.5.
        ASSERT_EQ(v.type(), db::Value::Type::Real) << dove;
        const double d = v.toDouble();
        quint64 bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        EXPECT_EQ(bits, atteso.mid(bar + 3).toULongLong(nullptr, 16)) << dove;
    } else if (v.type() == db::Value::Type::Integer) {
        EXPECT_EQ(QString::number(v.toInt64()), atteso) << dove;
    } else {
        EXPECT_EQ(v.type(), db::Value::Type::Text) << dove;
        EXPECT_EQ(v.textOrEmpty(), atteso) << dove;
    }
}

}  // namespace

TEST_F(RecoveryTest, WindowsVersionDatabasesAreListedAndImportedExactly)
{
    const auto attesi = valoriAttesi();
    ASSERT_EQ(attesi.size(), 27u);
    const std::vector<std::tuple<QString, int, QString>> elenco = {
        {"Modelli", 100003, "Presa d'angolo 16A"},
        {"Modelli", 10001, QStringLiteral("Foro circolare Ø 22")},
        {"Modelli", 100004, ""},
        {"Modelli", 100005, QStringLiteral("Interruttore 2P – è")},
        {"Modelli_eng", 100003, "Corner socket 16A"},
        {"Modelli_eng", 100006, "Only in English"},
    };
    // The four files are expected to give the same list and the same rows, so one set of expected
    // values serves them all.
    for (const char* nome : {"modelli.mdb", "modelli_pw.mdb", "modelli_pw_enc.mdb", "modelli_2003.mdb"}) {
        SCOPED_TRACE(nome);
        // Each file starts from a fresh main database. Otherwise the models of the previous turn
        // would still be there, and the new IDs 100000 to 100005 expected below wouldn't hold.
        Glob().DbPrincipale->close();
        QFile::remove(Glob().PathDb);
        Glob().DbPrincipale = nuovoDb(Glob().PathDb, true);
        int r = -1;
        auto v = apri(QStringLiteral(TAVIX_SOURCE_DIR "/models/recovery/tests/data/jet/") + QLatin1String(nome), &r);
        ASSERT_TRUE(v) << r;
        EXPECT_TRUE(v->daJet());
        const auto voci = tutte(*v);
        ASSERT_EQ(voci.size(), elenco.size());
        for (size_t i = 0; i < elenco.size(); ++i) {
            EXPECT_EQ(voci[i].tabella, std::get<0>(elenco[i]));
            EXPECT_EQ(voci[i].id, std::get<1>(elenco[i]));
            EXPECT_EQ(voci[i].testo, std::get<2>(elenco[i]));
        }
        // The model with the old ID 10001 is expected under 100001 as a new one: sharing an ID
        // with a delivered model doesn't make it a replacement, here its description differs.
        EXPECT_EQ(ImportaModelli(v->db(), dbp(), dbpers(), voci, [](const VoceModello&) { return true; }), 6);
        EXPECT_TRUE(errori.isEmpty());
        // Old ID -> new ID, per model table; the drawings follow the Italian
        // table's model of each ID, then the English one's.
        const std::map<std::pair<QString, int>, int> nuovoId = {
            {{"Modelli", 100003}, 100000}, {{"Modelli", 10001}, 100001},      {{"Modelli", 100004}, 100002},
            {{"Modelli", 100005}, 100003}, {{"Modelli_eng", 100003}, 100004}, {{"Modelli_eng", 100006}, 100005},
        };
        std::map<std::pair<QString, int>, int> letti;  // rows of each new ID compared so far
        for (const RigaAttesa& a : attesi) {
            const bool grafica = a.tabella == QLatin1String("GraficaModelli");
            const int oldId = a.valori[0].second.toInt();
            std::vector<int> ids;
            if (grafica) {
                // One expected drawing row can belong to two imported models. The old ID 100003
                // exists in both tables, so its drawing is looked for under 100000 and again under
                // 100004.
                for (const QString& t : {QStringLiteral("Modelli"), QStringLiteral("Modelli_eng")})
                    if (auto it = nuovoId.find({t, oldId}); it != nuovoId.end())
                        ids.push_back(it->second);
            } else {
                ids.push_back(nuovoId.at({a.tabella, oldId}));
            }
            for (int id : ids) {
                // Counts the rows already compared for this table and new ID and serves as the
                // OFFSET: the first expected row reads offset 0, the next one offset 1. The rows
                // must therefore be stored in the order of the file.
                const int riga = letti[{a.tabella, id}]++;
                auto rs = dbp().openRecordset(
                    QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY rowid LIMIT 1 OFFSET ?")
                        .arg(a.tabella, grafica ? QStringLiteral("IDmodello") : QStringLiteral("ID")),
                    db::Kind::Snapshot, db::NoOption, {id, riga});
                ASSERT_FALSE(rs->eof()) << a.tabella.toStdString() << ' ' << id << ' ' << riga;
                ASSERT_EQ(rs->fieldCount(), a.valori.size());
                // Starts at 1 because column 0 holds the model's ID, which the import changes; the
                // query has already selected on it.
                for (int c = 1; c < rs->fieldCount(); ++c) {
                    EXPECT_EQ(rs->fieldName(c), a.valori[c].first);
                    confronta(rs->field(c), a.valori[c].second,
                              (a.tabella + u' ' + QString::number(id) + u' ' + a.valori[c].first).toStdString());
                }
            }
        }
    }
}

TEST_F(RecoveryTest, DamagedJetFilesAreRefusedAsUnreadableWithoutReadingPastARow)
{
    // Fixtures with one byte changed, as the fuzzing of the reader found
    // them, or cut short. Each once made the reader read past a row, walk
    // a page map it never found, take apart the catalogue's damaged
    // properties, or report a copy without the rows it lost. The reader
    // refuses a damaged file as unreadable (exit 3) and leaves no copy, and
    // the recovery refuses it as any unreadable Jet file; damage in what the
    // copy does not need is not read at all. Never a sanitizer report.
    const int page = 4096;
    const struct {
        const char* what;
        const char* fixture;
        int offset;  // -1: the file is cut at value
        int value;
        int exit;
    } casi[] = {
        {"a row of Modelli_eng claiming 255 columns for its 13", "modelli.mdb", 32 * page + 3832, 0xff, 3},
        {"a row of GraficaModelli claiming 22 + 17 * 256 columns", "modelli.mdb", 37 * page + 3157, 17, 3},
        {"the data page of GraficaModelli counting 59 rows for its 17", "modelli.mdb", 37 * page + 12, 59, 3},
        {"the definition of GraficaModelli placing its page map in a row that does not exist", "modelli.mdb",
         34 * page + 55, 0xa3, 3},
        {"the file cut before the last data page of GraficaModelli", "modelli_2003.mdb", -1, 64 * page, 3},
        {"a property in the catalogue with a wrong length", "modelli_2003.mdb", 14 * page + 1997, 121, 0},
        // The page map names a page that is no longer a data page of its
        // table, or a page gives fewer rows than the definition counts:
        // rows would be missing from the copy.
        {"the data page of Modelli marked as a page of another kind", "modelli.mdb", 27 * page, 0x02, 3},
        {"the data page of GraficaModelli owned by another table", "modelli.mdb", 37 * page + 4, 35, 3},
        {"the data page of Modelli counting 5 rows for its 6", "modelli.mdb", 27 * page + 12, 5, 3},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.what);
        QByteArray rovinato =
            leggi(QStringLiteral(TAVIX_SOURCE_DIR "/models/recovery/tests/data/jet/") + QLatin1String(c.fixture));
        if (c.offset < 0) {
            rovinato.truncate(c.value);
        } else {
            // Makes sure that the byte really changes, or the case would test an undamaged file.
            // The cast matters for 0xff, which as a signed char would read as -1 and always differ
            // from 255.
            ASSERT_NE(static_cast<std::uint8_t>(rovinato[c.offset]), c.value);
            rovinato[c.offset] = static_cast<char>(c.value);
        }
        const QString file = path(QStringLiteral("rovinato.mdb"));
        scrivi(file, rovinato);
        const QString copia = path(QStringLiteral("copia.db"));
        // The same path serves every case, so a copy left by the previous one would spoil the
        // check for its existence.
        QFile::remove(copia);
        QProcess p;
        // Runs the reader directly first, since the recovery reports a crash and an orderly
        // refusal alike as JetIllegibile. Only here can the exit code, the way it ended and its
        // error output be told apart.
        p.start(QStringLiteral(TAVIX_PROGRAM_DIR "/tavix-jet-export"), {file, copia});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err.toStdString();
        EXPECT_EQ(p.exitCode(), c.exit) << err.toStdString();
        EXPECT_FALSE(err.contains(QLatin1String("Sanitizer"))) << err.toStdString();
        EXPECT_EQ(QFileInfo::exists(copia), c.exit == 0);
        int r = -1;
        // Then the same file goes through the recovery, which must open it exactly when the reader
        // ended with 0.
        EXPECT_EQ(apri(file, &r) != nullptr, c.exit == 0);
        EXPECT_EQ(r, c.exit == 0 ? 0 : rifiuto::JetIllegibile);
    }
}

TEST_F(RecoveryTest, TheReaderRunsWithinItsAddressSpaceLimitAndOverItIsARefusal)
{
#ifdef TAVIX_TEST_ASAN
    EXPECT_EQ(LimiteMemoriaLettore(), 0);  // the sanitized reader reserves terabytes
#else
    // 512 shifted left by 20 is 536870912 bytes, that is 512 MB, or the 524288 KB that the script
    // notes below.
    EXPECT_EQ(LimiteMemoriaLettore(), qint64{512} << 20);
#endif
    EXPECT_EQ(LettoreJet{}.byteMemoria, LimiteMemoriaLettore());

    // A stand-in for the reader that notes the limit it runs under (in KB)
    // and the folder of its copy, takes 96 MB, and hands back a good copy
    // made by the real reader.
    const QString jet = QStringLiteral(TAVIX_SOURCE_DIR "/models/recovery/tests/data/jet/modelli.mdb");
    const QString buona = path(QStringLiteral("buona.db"));
    {
        QProcess p;
        p.start(QStringLiteral(TAVIX_PROGRAM_DIR "/tavix-jet-export"), {jet, buona});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0);
    }
    const QString prog = path(QStringLiteral("lettore"));
    // The limit and the folder are written before the memory is taken, so they can be read even
    // when the script then fails. dd uses one block of 96 MB and so needs it as a single buffer;
    // if that can't be had, the script ends with 9 and hands back no copy.
    scrivi(prog, QStringLiteral("#!/bin/sh\n"
                                "ulimit -v > \"%1/limite\"\n"
                                "dirname \"$2\" > \"%1/copia\"\n"
                                "dd if=/dev/zero of=/dev/null bs=96M count=1 2>/dev/null || exit 9\n"
                                "cp \"%2\" \"$2\"\n")
                     .arg(dir.path(), buona)
                     .toUtf8());
    QFile::setPermissions(prog, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const struct {
        // In bytes, with 0 for no limit, whereas the script reports KB: 64 shifted left by 20 is
        // 67108864 bytes and shows as 65536.
        qint64 limite;
        const char* visto;
        bool letto;
    } casi[] = {
        {0, "unlimited", true},
        {qint64{512} << 20, "524288", true},
        {qint64{64} << 20, "65536", false},  // the 96 MB do not fit: the reader fails
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.visto);
        LettoreJetCorrente() = {prog, 10000, c.limite};
        int r = -1;
        auto v = apri(jet, &r);
        EXPECT_EQ(leggi(path(QStringLiteral("limite"))).trimmed(), QByteArray(c.visto));
        EXPECT_EQ(v != nullptr, c.letto);
        EXPECT_EQ(r, c.letto ? 0 : rifiuto::JetIllegibile);
        // The older database is let go before looking for the folder of its copy, because the copy
        // is in use as long as v lives. After a refusal v is already null, and the folder must be
        // gone all the same.
        v.reset();
        EXPECT_FALSE(QFileInfo::exists(QString::fromUtf8(leggi(path(QStringLiteral("copia"))).trimmed())));
    }
}
