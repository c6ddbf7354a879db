/*
 * Checks how the drawing on a page of the model editor becomes rows of GraficaModelli. SetUp
 * prepares the database, the line styles and a second page; Modello draws a sample on page 1,
 * RegistraDisegnoModello writes it, and Elenco reads the rows back as text to compare. A save
 * replaces the rows of its own model, explodes block inserts in the document itself and brings
 * back the active page. The remaining tests cover failures, the caller's transaction, the choice
 * of database and the helpers that scan a page and build the rows of an entity.
 */
#include "drawing/ModelTable.h"

#include "drawing/DataFile.h"
#include "drawing/EntityHelpers.h"
#include "drawing/LineStyles.h"
#include "drawing/tests/Fixture.h"
#include "platform/cad/Codes.h"

using namespace tavix;
using namespace tavix::Grafica;

class GraficaModelTableTest : public test::BridgeTest {
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        db = creaDatabase();
        db->execute(
            QStringLiteral("INSERT INTO STline (ID, nome, imess, Descrizione) VALUES (4, 'ZONA', NULL, '4,-2')"));
        Glob().DbPrincipale = db;
        // The styles must be loaded before Modello runs: with an empty list indFromIDstile(stili,
        // 4) gives 0, and the polyline would be drawn in the default style.
        PreparaStiliLinee(stili);
        CaricaStiliLinee(stili);
        vlPageAdd(QString(), 0, 1, 0, 0);
    }

    // One entity of each kind on page 1, the outline page of the model editor.
    void Modello()
    {
        // Drawing goes to the active page, so page 1 is selected here and page 0 again at the end;
        // the tests rely on 0 being active when the save starts.
        vlPageActive(0, 1);
        vlLayerAdd(QStringLiteral("0"), 0.25, 0, 0);
        vlAddLine(1, 2, 3.5, 4);
        vlPolylineBegin();
        vlVertexR(0, 0, 0);
        vlVertexR(10, 0, 1.5);
        vlVertexR(10, 5, 2.25);
        const int pl = vlAddPolyline(8, 1);
        vlPropPutInt(cad::prop::EntLineStyle, pl, indFromIDstile(stili, 4));
        const int c = vlAddCircle(5, 6, 7);
        vlPropPutInt(cad::prop::EntOwnColour, c, 1);
        vlPropPutInt(cad::prop::EntColour, c, 0xFF);
        vlAddArc(1, 1, 2, 0, 90);
        vlSetTextParam(2, 3.5);
        // The comma and the accented letter check that text reaches the table and the UTF-8 golden
        // file unchanged.
        vlAddText(8, 9, QStringLiteral("M6, è"));
        vlAddRect(20, 10, 8, 4, 90, 0.5);
        const int q = vlAddDimHor(0, 0, 10, 0, -5);
        vlPropPutInt(cad::prop::DimOwnText, q, -1);
        vlPropPut(cad::prop::DimText, q, QStringLiteral("Ø10"));
        vlAddDimAng(0, 0, 10, 0, 0, 10, 6);
        vlAddDimRad(5, 6, 12, 6, 2);
        vlAddDimDiam(5, 6, 12, 6);
        vlAddDimOrd(3, 4, 13, 14, 1);
        // A block with a line and a nested block with a circle.
        vlBlockBegin();
        vlAddCircle(0, 0, 1);
        // Inner has to exist before Outer, which refers to it by index. The nesting makes a single
        // pass of exploding insufficient, because opening Outer leaves an insert of Inner behind.
        const int interno = vlBlockAdd(QStringLiteral("Inner"), 0, 0);
        vlBlockBegin();
        vlAddLine(0, 0, 2, 0);
        vlAddBlockIns(interno, 5, 0, 0, 1, 1);
        const int esterno = vlBlockAdd(QStringLiteral("Outer"), 0, 0);
        vlAddBlockIns(esterno, 100, 200, 0, 1, 1);
        vlPageActive(0, 0);
    }

    QString Elenco(int id)
    {
        // Takes all columns in table order, so a column added to or moved in the schema changes
        // the listing and the golden file with it.
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM GraficaModelli WHERE IDmodello = ?"),
                                    db::Kind::Snapshot, db::NoOption, {id});
        QString out;
        for (; !rs->eof(); rs->moveNext()) {
            QStringList campi;
            for (int i = 0; i < rs->fieldCount(); ++i) {
                const db::Value& v = rs->field(i);
                // NULL is written out so that it differs from an empty text, which leaves its
                // place blank.
                if (v.isNull())
                    campi << QStringLiteral("NULL");
                else if (v.type() == db::Value::Type::Real)
                    campi << FormattaReale(v.toDouble());
                else
                    campi << v.toText();
            }
            out += campi.join(QLatin1String(" | ")) + u'\n';
        }
        return out;
    }

    std::shared_ptr<db::Database> db;
    Lista1<StileLinea> stili;  // the line styles of the document
};

TEST_F(GraficaModelTableTest, RowsMatchTheGoldenListing)
{
    Modello();
    ASSERT_TRUE(RegistraDisegnoModello(*db, stili, 1, 100001));
    EXPECT_TRUE(errori.isEmpty()) << errori.join(u'\n').toStdString();
    EXPECT_EQ(vlPageIndex(QString(), 0), 0);  // the active page comes back
    const QString elenco = Elenco(100001);
    QFile f(QStringLiteral(DRAWING_TEST_DATA "/grafica_modelli.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString golden = QString::fromUtf8(f.readAll());
    EXPECT_EQ(elenco, golden) << elenco.toStdString();
    // The inserts were exploded in the document.
    vlPageActive(0, 1);
    // EntitaPagina takes no page and works on the active one, hence the switch to page 1 just
    // before.
    for (int e : EntitaPagina())
        EXPECT_NE(TipoEnt(e), tipo::Blocco);
}

TEST_F(GraficaModelTableTest, SavingTwiceKeepsOneSetAndOtherModelsStay)
{
    // Model 5 must keep its row, while 100001 starts with a row that its first save has to
    // replace.
    db->execute(QStringLiteral("INSERT INTO GraficaModelli (IDmodello, TipoEnt) VALUES (5, 22), (100001, 24)"));
    Modello();
    ASSERT_TRUE(RegistraDisegnoModello(*db, stili, 1, 100001));
    const QString prima = Elenco(100001);
    // The first save has already exploded the inserts, so this one starts from plain entities and
    // must still produce the same rows.
    ASSERT_TRUE(RegistraDisegnoModello(*db, stili, 1, 100001));
    EXPECT_EQ(Elenco(100001), prima);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM GraficaModelli WHERE IDmodello = 5")).toInt32(), 1);
}

TEST_F(GraficaModelTableTest, FailureMidWriteKeepsTheOldRows)
{
    Modello();
    ASSERT_TRUE(RegistraDisegnoModello(*db, stili, 1, 100001));
    const QString vecchie = Elenco(100001);
    // The fourth row (the polyline's second vertex... any row after the first) fails.
    db->execute(QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON GraficaModelli WHEN NEW.TipoEnt = 24 "
                               "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    // The extra line makes the drawing differ from what was saved. Without it, equal listings
    // could not tell old rows that were kept from new ones that were written.
    vlPageActive(0, 1);
    vlAddLine(0, 0, 1, 1);
    vlPageActive(0, 0);
    EXPECT_FALSE(RegistraDisegnoModello(*db, stili, 1, 100001));
    ASSERT_EQ(errori.size(), 1);
    EXPECT_TRUE(errori[0].startsWith(QStringLiteral("Grafica.RegistraDisegnoModello")));
    EXPECT_EQ(Elenco(100001), vecchie);
    // The active page comes back on the failure path too, and no transaction is left open.
    EXPECT_EQ(vlPageIndex(QString(), 0), 0);
    EXPECT_EQ(db->transactionDepth(), 0);
}

TEST_F(GraficaModelTableTest, RunsInsideTheCallersTransaction)
{
    Modello();
    db->begin();
    ASSERT_TRUE(RegistraDisegnoModello(*db, stili, 1, 100001));
    // The save has closed its own level and left the caller's open; the rows are not final until
    // the caller commits.
    EXPECT_EQ(db->transactionDepth(), 1);
    db->rollback();  // the caller's own save fails afterwards
    EXPECT_TRUE(Elenco(100001).isEmpty());
}

TEST_F(GraficaModelTableTest, RowsGoToTheDatabaseNamedOnly)
{
    // The global main database is still db, so a save that used it instead of its argument would
    // show up in Elenco.
    auto altro = creaDatabase(QStringLiteral("altro.db"));
    Modello();
    ASSERT_TRUE(RegistraDisegnoModello(*altro, stili, 1, 100001));
    EXPECT_GT(altro->scalar(QStringLiteral("SELECT COUNT(*) FROM GraficaModelli WHERE IDmodello = 100001")).toInt32(),
              0);
    EXPECT_TRUE(Elenco(100001).isEmpty());
    EXPECT_TRUE(errori.isEmpty());
}

TEST_F(GraficaModelTableTest, UnknownPageChangesNothing)
{
    // This old row is the point of the test: the page must be found wanting before the model's
    // rows are deleted. The result is false, with no error reported.
    db->execute(QStringLiteral("INSERT INTO GraficaModelli (IDmodello, TipoEnt) VALUES (100001, 24)"));
    const QString prima = Elenco(100001);
    EXPECT_FALSE(RegistraDisegnoModello(*db, stili, 7, 100001));
    EXPECT_EQ(Elenco(100001), prima);
    EXPECT_TRUE(errori.isEmpty());
}

TEST_F(GraficaModelTableTest, PolylineRowsAndEmptyPolyline)
{
    vlPolylineBegin();
    vlVertex(0, 0);
    vlVertex(1, 0);
    const int pl = vlAddPolyline(0, 0);
    // Two vertices give three rows: a head row with -1 in iparam4 and the vertex count in iparam1,
    // then one row per vertex numbered from 0. They share the entity's handle in IndEnt, which
    // ties them together.
    const auto righe = RigheEntita(stili, pl, 9);
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe[0].iparam4, -1);
    EXPECT_EQ(righe[0].iparam1, 2);
    EXPECT_EQ(righe[0].iparam2, 0);
    EXPECT_EQ(righe[1].iparam4, 0);
    EXPECT_EQ(righe[2].iparam4, 1);
    EXPECT_EQ(righe[2].X1, 1);
    for (const auto& r : righe)
        EXPECT_EQ(r.IndEnt, pl);
    // A handle that belongs to no entity gives no rows.
    EXPECT_TRUE(RigheEntita(stili, -1, 9).empty());
}

TEST_F(GraficaModelTableTest, ScanExplodesNestedInserts)
{
    Modello();
    ScandisceDisegno(1);
    vlPageActive(0, 1);
    int cerchi = 0;
    for (int e : EntitaPagina()) {
        EXPECT_NE(TipoEnt(e), tipo::Blocco);
        cerchi += TipoEnt(e) == tipo::Cerchio;
    }
    // One circle was drawn directly and the other lies in Inner, inside Outer. Had only the outer
    // insert been opened, the count would be 1.
    EXPECT_EQ(cerchi, 2);
    ScandisceDisegno(9);  // no such page: nothing
    EXPECT_TRUE(errori.isEmpty());
}
