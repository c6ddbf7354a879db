/*
 * Exercises the storage of figure models against a real database file: saving, reading back,
 * choosing new ids and looking models up by description and brand. The fixture creates a new keyed
 * database in a temporary directory for each test and runs the schema and data scripts into it.
 * Some tests write through ScriviModello and read through LeggiModello, others insert rows with
 * plain SQL to control exactly which columns are filled. Tests that depend on the ids in use empty
 * the tables first with svuota.
 */
#include "models/core/TabelleModelli.h"

#include "platform/db/Database.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

using namespace tavix;
using namespace tavix::modelli;

namespace {

// A keyed main database with the shipped model tables and models.
class TabelleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        d = db::Database::create(dir.filePath(QStringLiteral("main.db")), QStringLiteral("chiave di prova"));
        for (const char* f : {"/data/db/models_schema.sql", "/data/db/models_data.sql"})
            d->executeScript(leggi(QStringLiteral(TAVIX_SOURCE_DIR) + QLatin1String(f)));
    }
    // Answers an empty string when the file cannot be opened.
    static QString leggi(const QString& p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Removes the rows but keeps the tables, so a test can start without the shipped models and
    // still insert its own.
    void svuota()
    {
        d->executeScript(QStringLiteral("DELETE FROM Modelli; DELETE FROM Modelli_eng; DELETE FROM GraficaModelli;"));
    }
    // Declared before d: members are destroyed in reverse order, so the fixture lets go of the
    // database before the directory holding its file is removed.
    QTemporaryDir dir;
    std::shared_ptr<db::Database> d;
};

// Fills every measure whatever the kind, so that a measure the kind does not store shows up as 0
// after the round trip.
Primitiva figura(int tipo, double xc, double yc)
{
    Primitiva p;
    p.Tipo = tipo;
    p.Xc = xc;
    p.Yc = yc;
    p.Diam = 11;
    p.B = 20;
    p.B1 = 8;
    p.H = 10;
    p.Rsm = 2;
    return p;
}

}  // namespace

TEST_F(TabelleTest, FiguresRoundTripPerKindNearTheAxes)
{
    // Centres where a polar form is delicate: angles just above 0 and just below 180 degrees, one
    // straight down, and the origin, which has no direction.
    const struct {
        double x, y;
    } centri[] = {{100, 0.1}, {-100, 0.1}, {0, -10}, {0, 0}};
    std::vector<Primitiva> figure;
    // Six kinds by four centres give 24 figures, kind by kind; positions 2 and 3 are therefore the
    // circles at (0, -10) and (0, 0) that the polar check below picks out.
    for (int tipo = 1; tipo <= 6; ++tipo)
        for (const auto& c : centri)
            figure.push_back(figura(tipo, c.x, c.y));
    ScriviModello(*d, QStringLiteral("Modelli"), 100000, QStringLiteral("Prova"), QStringLiteral("ACME"), figure);

    const ModelloLetto m = LeggiModello(*d, QStringLiteral("Modelli"), 100000);
    ASSERT_TRUE(m.trovato);
    EXPECT_EQ(m.descrizione, QStringLiteral("Prova"));
    // Must stop the test on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(m.figure.size(), figure.size());
    for (size_t i = 0; i < figure.size(); ++i) {
        const Primitiva& a = figure[i];
        const Primitiva& b = m.figure[i];
        EXPECT_EQ(b.Tipo, a.Tipo) << i;
        // A tolerance, as a centre rebuilt from distance and angle carries rounding errors.
        EXPECT_NEAR(b.Xc, a.Xc, 1e-9) << i;
        EXPECT_NEAR(b.Yc, a.Yc, 1e-9) << i;
        // Only the columns of the kind are stored.
        EXPECT_EQ(b.Diam, a.Tipo == 1 ? 11 : 0) << i;
        EXPECT_EQ(b.B, a.Tipo == 1 ? 0 : 20) << i;
        EXPECT_EQ(b.B1, a.Tipo >= 5 ? 8 : 0) << i;
        EXPECT_EQ(b.Rsm, (a.Tipo == 3 || a.Tipo == 4 || a.Tipo == 6) ? 2 : 0) << i;
    }
    // The polar columns: (0, -10) is 10 at -90, the origin 0 at 0.
    auto rs = d->openRecordset(QStringLiteral("SELECT Lc, alfa FROM Modelli WHERE ID = 100000 ORDER BY rowid"));
    // Positions count from 0, and the order by rowid follows the order of writing.
    rs->setAbsolutePosition(2);
    EXPECT_EQ(rs->field("Lc").toDouble(), 10);
    EXPECT_NEAR(rs->field("alfa").toDouble(), -90, 1e-12);
    rs->setAbsolutePosition(3);
    EXPECT_EQ(rs->field("Lc").toDouble(), 0);
    EXPECT_EQ(rs->field("alfa").toDouble(), 0);
}

TEST_F(TabelleTest, AModelWithoutFiguresIsOneKindZeroRow)
{
    // The single row keeps description and brand, which have no other place when there are no
    // figures.
    ScriviModello(*d, QStringLiteral("Modelli_eng"), 100001, QStringLiteral("DXF"), QStringLiteral("Gen"), {});
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT count(*) FROM Modelli_eng WHERE ID = 100001 AND tipo = 0")).toInt32(),
              1);
    // Never written to the other language's table.
    EXPECT_FALSE(LeggiModello(*d, QStringLiteral("Modelli"), 100001).trovato);
    const ModelloLetto m = LeggiModello(*d, QStringLiteral("Modelli_eng"), 100001);
    // Such a model reads back as one figure of kind 0, not as an empty list, so code that counts
    // figures has to allow for it.
    ASSERT_EQ(m.figure.size(), 1u);
    EXPECT_EQ(m.figure[0].Tipo, 0);
    EXPECT_EQ(m.figure[0].B, 0);
}

TEST_F(TabelleTest, AReSaveReplacesTheRowsWithTheFigureCount)
{
    // Three rows first, then one under the same id: a save that only added rows would leave four.
    ScriviModello(*d, QStringLiteral("Modelli"), 100000, QStringLiteral("A"), QStringLiteral("B"),
                  {figura(1, 0, 0), figura(2, 5, 5), figura(3, 9, 9)});
    ScriviModello(*d, QStringLiteral("Modelli"), 100000, QStringLiteral("A"), QStringLiteral("B"), {figura(2, 1, 1)});
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT count(*) FROM Modelli WHERE ID = 100000")).toInt32(), 1);
}

TEST_F(TabelleTest, ReadingTakesThePolarFormWhenLcIsAboveTheLimit)
{
    svuota();
    // Xc and Yc say (1, 2) in the first four rows while the polar columns say something else, so
    // the centre read tells which pair was used.
    d->executeScript(
        QStringLiteral("INSERT INTO Modelli (ID, Descrizione, Marca, tipo, Xc, Yc, Lc, alfa, Diam) VALUES"
                       " (7, 'P', 'M', 1, 1, 2, 1e-9, 45, 3),"  // exactly the limit: Xc, Yc
                       " (7, 'P', 'M', 1, 1, 2, -5, 45, 3),"    // negative: Xc, Yc
                       " (7, 'P', 'M', 1, 1, 2, 10, NULL, 3),"  // Null angle: (10, 0)
                       " (7, 'P', 'M', 1, 1, 2, 10, 90, 3);"
                       "INSERT INTO Modelli (ID, Descrizione, Marca, tipo, B, h) VALUES (7, 'P', 'M', 9, 4, 5);"));
    const ModelloLetto m = LeggiModello(*d, QStringLiteral("Modelli"), 7);
    ASSERT_EQ(m.figure.size(), 5u);
    EXPECT_EQ(m.figure[0].Xc, 1);
    EXPECT_EQ(m.figure[1].Yc, 2);
    EXPECT_EQ(m.figure[2].Xc, 10);
    EXPECT_EQ(m.figure[2].Yc, 0);
    // The cosine of 90 degrees worked out in radians is not exactly 0.
    EXPECT_NEAR(m.figure[3].Xc, 0, 1e-12);
    EXPECT_NEAR(m.figure[3].Yc, 10, 1e-12);
    EXPECT_EQ(m.figure[4].Tipo, 9);  // read like a trapezoid without a radius
    EXPECT_EQ(m.figure[4].B, 4);
    EXPECT_EQ(m.figure[4].H, 5);
}

TEST_F(TabelleTest, ANullTheKindReadsIsAFailure)
{
    // A circle needs its diameter. Unlike the Null angle above, which reads as 0, a Null here is
    // not replaced by a default.
    d->execute(
        QStringLiteral("INSERT INTO Modelli (ID, Descrizione, Marca, tipo, Diam) VALUES (8, 'X', 'M', 1, NULL)"));
    EXPECT_THROW(LeggiModello(*d, QStringLiteral("Modelli"), 8), Failure);
}

TEST_F(TabelleTest, NewIdsAreFreeInBothTablesAndTheDrawings)
{
    struct Caso {
        const char* sql;
        int atteso;
    };
    // The new id is one above the highest in use, but at least 100000. Gaps are not filled: with
    // only 100003 taken the answer is 100004, though 100000 is free.
    const Caso casi[] = {
        {"", 100000},                                                         // empty
        {"INSERT INTO Modelli (ID) VALUES (10004);", 100000},                 // delivered only
        {"INSERT INTO Modelli (ID) VALUES (100003);", 100004},                // the other language's table counts
        {"INSERT INTO GraficaModelli (IDmodello) VALUES (100010);", 100011},  // an orphan drawing
    };
    for (const Caso& c : casi) {
        // Without this the rows of earlier cases would pile up and raise the expected ids.
        svuota();
        d->executeScript(QString::fromUtf8(c.sql));
        EXPECT_EQ(NuovoIDModello(*d), c.atteso) << c.sql;
    }
    // With the shipped models in place.
    svuota();
    d->executeScript(leggi(QStringLiteral(TAVIX_SOURCE_DIR "/data/db/models_data.sql")));
    EXPECT_EQ(NuovoIDModello(*d), 100000);
}

TEST_F(TabelleTest, LookUpIsCaseBlindAndLiteral)
{
    // The doubled apostrophes are SQL quoting; the stored texts hold a single one, and the
    // look-ups below pass it undoubled.
    d->executeScript(QStringLiteral("INSERT INTO Modelli (ID, Descrizione, Marca) VALUES"
                                    " (100005, 'Selettore d''angolo', 'D''Arco'), (100006, '', 'ACME');"));
    EXPECT_EQ(
        CercaModello(*d, QStringLiteral("Modelli"), QStringLiteral("SELETTORE D'ANGOLO"), QStringLiteral("d'arco")),
        100005);
    // An empty description is compared as a value and does not stand for any description.
    EXPECT_EQ(CercaModello(*d, QStringLiteral("Modelli"), QStringLiteral(""), QStringLiteral("acme")), 100006);
    // Both texts must belong to the same model: this description is stored only with D'Arco. No
    // match answers 0.
    EXPECT_EQ(CercaModello(*d, QStringLiteral("Modelli"), QStringLiteral("Selettore d'angolo"), QStringLiteral("ACME")),
              0);
    EXPECT_EQ(
        CercaModello(*d, QStringLiteral("Modelli_eng"), QStringLiteral("Selettore d'angolo"), QStringLiteral("D'Arco")),
        0);
}

TEST_F(TabelleTest, OnlyTheModelTablesAreAccepted)
{
    // SQL cannot bind a table name as a parameter, so the name itself has to be checked.
    // GraficaModelli is a real table and is still turned down.
    EXPECT_THROW(LeggiModello(*d, QStringLiteral("GraficaModelli"), 1), Failure);
    EXPECT_THROW(CercaModello(*d, QStringLiteral("Modelli; DROP TABLE Modelli"), QString(), QString()), Failure);
}
