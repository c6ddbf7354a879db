/*
 * Checks that the rows of GraficaModelli become entities on the page as stored, and that a drawing
 * survives being written back. A typical test inserts rows under an ID of its own, makes page 1
 * active, calls LeggiModelloGrafico and inspects the page; error boxes are collected in errori.
 * The reader's result tells only whether a drawing was stored: true when there are no rows, false
 * when there are some, even if reading them stopped on an error. A test about failures must
 * therefore look at errori and at the page.
 */
#include "models/core/DisegnoModello.h"

#include "drawing/EntityHelpers.h"
#include "drawing/ModelTable.h"
#include "models/core/tests/ModelFixture.h"
#include "panel/templates/TemplateBlock.h"
#include "platform/cad/Codes.h"

#include <gtest/gtest.h>

using namespace tavix;
using namespace tavix::modelli;
using test::ModelTest;

namespace {

// Rows of every kind the reader draws, with the cases that matter.
const char* const kOgniTipo =
    "INSERT INTO GraficaModelli (IDmodello, IndEnt, TipoEnt, Lay, X1, Y1, X2, Y2, X3, Y3, HaColore, Colore,"
    " idStileLinea, dparam1, dparam2, dparam3, dparam4, iparam1, iparam2, Iparam3, iparam4, testo) VALUES"
    " (500, 0, 22, 'ModelliGenerati', 0, 0, 10, 0, 0, 0, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL),"
    " (500, 7, 23, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 1, 8, -1, NULL),"
    " (500, 7, 23, '', 10, 10, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 2, NULL),"
    " (500, 7, 23, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, NULL),"
    " (500, 7, 23, '', 10, 0, 0, 0, 0, 0, 0, 0, 0, 1.5, 0, 0, 0, 0, 0, 0, 1, NULL),"
    " (500, 9, 23, '0', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5, 0, 0, 0, 2, 0, 7, -1, NULL),"
    " (500, 9, 23, '0', 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL),"
    " (500, 9, 23, '0', 5, 25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, NULL),"
    " (500, 0, 24, 'Manca', 3, 4, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, NULL),"
    " (500, 0, 25, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 4.71238898038469, 1.5707963267949, 0, 0, 0, 0, 0, NULL),"
    " (500, 0, 28, '0', 1, 1, 0, 0, 0, 0, 0, 0, 0, 2.5, 0, 0, 0, 0, 0, 0, 0, 'D''Arco'),"
    " (500, 0, 35, '0', 0, 0, 10, 0, 5, -5, 0, 0, 0, -5, 0, 0, 0, 0, 1, 0, 0, 'quota'),"
    " (500, 0, 35, '0', 0, 0, 10, 0, 0, 0, 0, 0, 0, -5, 0, 0, 0, 3, 0, 0, 0, NULL),"
    " (500, 0, 27, '0', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL),"
    " (500, 0, 31, '0', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL);";

// Works on the active page and keeps its order, so the first element is the entity of that kind
// that was drawn first. The tests rely on this to tell the two polylines apart.
std::vector<int> perTipo(int tipo)
{
    std::vector<int> v;
    for (int e : Grafica::EntitaPagina())
        if (Grafica::TipoEnt(e) == tipo)
            v.push_back(e);
    return v;
}

}  // namespace

TEST_F(ModelTest, NoStoredDrawingDrawsNothing)
{
    vlPageActive(0, 1);
    // Makes a layer other than "0" active. Reading a stored drawing ends on layer "0", as the next
    // test shows, so a reader that switched layers before finding no rows would be caught here.
    Grafica::SetLayActiveByName(QStringLiteral("ModelliGenerati"));
    const int layer = vlLayerIndex(QStringLiteral("ModelliGenerati"), 0);
    EXPECT_TRUE(LeggiModelloGrafico(modello.StiliLinee, 424242));
    EXPECT_TRUE(Grafica::EntitaPagina().empty());
    EXPECT_EQ(vlLayerIndex(QString(), 0), layer);
}

TEST_F(ModelTest, EveryKindIsDrawnAsStored)
{
    // Fifteen rows under ID 500. The two polylines take seven of them, tied together by IndEnt 7
    // and 9; the other eight stand alone.
    dbp().executeScript(QString::fromUtf8(kOgniTipo));
    vlPageActive(0, 1);
    EXPECT_FALSE(LeggiModelloGrafico(modello.StiliLinee, 500));
    EXPECT_TRUE(errori.isEmpty()) << errori.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(vlLayerIndex(QString(), 0), vlLayerIndex(QStringLiteral("0"), 0));

    const auto linee = perTipo(Grafica::tipo::Linea);
    ASSERT_EQ(linee.size(), 1u);
    // The row has HaColore 1 and Colore 3: the first makes the colour the entity's own, the second
    // is its value.
    EXPECT_EQ(vlPropGetInt(cad::prop::EntOwnColour, linee[0]), 1);
    EXPECT_EQ(vlPropGetInt(cad::prop::EntColour, linee[0]), 3);

    const auto poli = perTipo(Grafica::tipo::Polilinea);
    ASSERT_EQ(poli.size(), 2u);
    // Kind 8: each vertex its own radius, in iparam4 order; on "ModelliGenerati" (empty Lay).
    const auto righe8 = Grafica::RigheEntita(modello.StiliLinee, poli[0], 1);
    // One header row and three vertices. The table holds the vertices in the order 2, 0, 1 with
    // radii 2, 1 and 1.5, so reading 1, 1.5, 2 here proves that they were sorted by iparam4 and
    // not taken as they stand.
    ASSERT_EQ(righe8.size(), 4u);
    EXPECT_EQ(righe8[1].X1, 0);
    EXPECT_EQ(righe8[1].dparam1, 1);
    EXPECT_EQ(righe8[2].X1, 10);
    EXPECT_EQ(righe8[2].dparam1, 1.5);
    EXPECT_EQ(righe8[3].dparam1, 2);
    EXPECT_NE(righe8[0].iparam2, 0);  // closed
    EXPECT_EQ(Grafica::LayerOfEnt(poli[0]), QStringLiteral("ModelliGenerati"));
    // Kind 7: the polyline's radius.
    EXPECT_EQ(vlPropGetDbl(cad::prop::PolyRadius, poli[1]), 0.5);

    const auto cerchi = perTipo(Grafica::tipo::Cerchio);
    ASSERT_EQ(cerchi.size(), 1u);
    EXPECT_EQ(Grafica::LayerOfEnt(cerchi[0]), QStringLiteral("0"));  // a layer the document lacks

    // This row has a Null Lay, which must not stop the reading as a Null text does.
    ASSERT_EQ(perTipo(Grafica::tipo::Arco).size(), 1u);
    const auto testi = perTipo(Grafica::tipo::Testo);
    ASSERT_EQ(testi.size(), 1u);
    QString t;
    vlPropGet(cad::prop::TextString, testi[0], t);
    // The doubled quote in the inserted row is SQL's way to write one apostrophe, and only one may
    // come back.
    EXPECT_EQ(t, QStringLiteral("D'Arco"));

    // The dimension of unknown sub-kind makes nothing; the other keeps its own text.
    const auto quote = perTipo(Grafica::tipo::QuotaLineare);
    // The rows differ in iparam1: 0 is drawn, 3 is the unknown sub-kind. The drawn one has iparam2
    // set to 1, which goes with its own text.
    ASSERT_EQ(quote.size(), 1u);
    EXPECT_NE(vlPropGetInt(cad::prop::DimOwnText, quote[0]), 0);
    vlPropGet(cad::prop::DimText, quote[0], t);
    EXPECT_EQ(t, QStringLiteral("quota"));
    // One line, two polylines, a circle, an arc, a text and a dimension. The rows of kinds 27 and
    // 31 and the second dimension leave nothing on the page, and the empty errori above shows that
    // they are skipped without a message.
    EXPECT_EQ(Grafica::EntitaPagina().size(), 7u);
}

TEST_F(ModelTest, ANullTextStopsWithTheBox)
{
    // Only the text is at fault: the layer exists and the remaining columns keep their defaults.
    dbp().execute(
        QStringLiteral("INSERT INTO GraficaModelli (IDmodello, TipoEnt, Lay, testo) VALUES (501, 28, '0', NULL)"));
    vlPageActive(0, 1);
    // False although nothing could be drawn, since a row was found. The failure does not leave the
    // reader as an exception; it arrives as one box that starts with the reader's name.
    EXPECT_FALSE(LeggiModelloGrafico(modello.StiliLinee, 501));
    ASSERT_EQ(errori.size(), 1);
    EXPECT_TRUE(errori[0].startsWith(QStringLiteral("frmModello.LeggiModelloGrafico")));
}

// A faulty row ends the reading where it stands: the rows before it stay
// drawn, the rows after it are not read.
TEST_F(ModelTest, AFaultyRowKeepsWhatCameBefore)
{
    // A line, a circle, a text whose testo is Null, and a second line. The third row fails, so the
    // fourth must not appear.
    dbp().executeScript(
        QStringLiteral("INSERT INTO GraficaModelli (IDmodello, TipoEnt, Lay, X1, Y1, X2, Y2, dparam1, testo) VALUES"
                       " (502, 22, '0', 0, 0, 10, 0, 0, NULL),"
                       " (502, 24, '0', 5, 5, 0, 0, 3, NULL),"
                       " (502, 28, '0', 1, 1, 0, 0, 2.5, NULL),"
                       " (502, 22, '0', 0, 10, 10, 10, 0, NULL);"));
    vlPageActive(0, 1);
    EXPECT_FALSE(LeggiModelloGrafico(modello.StiliLinee, 502));
    // One box for the whole reading, not one for each row left.
    ASSERT_EQ(errori.size(), 1);
    EXPECT_TRUE(errori[0].startsWith(QStringLiteral("frmModello.LeggiModelloGrafico")));
    const std::vector<int> disegnate = Grafica::EntitaPagina();
    // Two entities mean that the drawing is neither rolled back nor continued. The check has to
    // stop the test on failure because the lines below index the list.
    ASSERT_EQ(disegnate.size(), 2u);
    EXPECT_EQ(Grafica::TipoEnt(disegnate[0]), Grafica::tipo::Linea);
    EXPECT_EQ(vlPropGetDbl(cad::prop::LineX2, disegnate[0]), 10);
    EXPECT_EQ(Grafica::TipoEnt(disegnate[1]), Grafica::tipo::Cerchio);
    EXPECT_EQ(vlPropGetDbl(cad::prop::CircleRadius, disegnate[1]), 3);
}

// A polyline's vertices are its own rows whatever stands between them and
// their header in the table.
TEST_F(ModelTest, PolylineVerticesFollowTheirHeader)
{
    // The rows of polyline 4 stand as vertex 1, header, vertex 0, vertex 2, with a line and a
    // vertex of polyline 5 in between. IndEnt says whose a vertex is, iparam4 gives its place, and
    // -1 marks the header. The number of vertices (iparam1) is not given, so the reader cannot
    // depend on it.
    dbp().executeScript(QStringLiteral("INSERT INTO GraficaModelli (IDmodello, IndEnt, TipoEnt, Lay, X1, Y1, dparam1, "
                                       "iparam2, Iparam3, iparam4) VALUES"
                                       " (503, 4, 23, '0', 20, 0, 0, 0, 0, 1),"
                                       " (503, 4, 23, '0', 0, 0, 0, 1, 0, -1),"
                                       " (503, 5, 23, '0', 99, 99, 0, 0, 0, 0),"
                                       " (503, 0, 22, '0', 0, 0, 0, 0, 0, 0),"
                                       " (503, 4, 23, '0', 0, 0, 0, 0, 0, 0),"
                                       " (503, 4, 23, '0', 20, 20, 0, 0, 0, 2);"));
    vlPageActive(0, 1);
    EXPECT_FALSE(LeggiModelloGrafico(modello.StiliLinee, 503));
    EXPECT_TRUE(errori.isEmpty()) << errori.join(QLatin1Char('\n')).toStdString();
    const auto poli = perTipo(Grafica::tipo::Polilinea);
    // Polyline 5 has a vertex at (99, 99) but no header, so it must not become an entity.
    ASSERT_EQ(poli.size(), 1u);
    const auto righe = Grafica::RigheEntita(modello.StiliLinee, poli[0], 1);
    // The header and the vertices (0, 0), (20, 0) and (20, 20), in that order. A fifth row would
    // mean that the vertex of polyline 5 had slipped in.
    ASSERT_EQ(righe.size(), 4u);
    EXPECT_EQ(righe[1].X1, 0);
    EXPECT_EQ(righe[2].X1, 20);
    EXPECT_EQ(righe[2].Y1, 0);
    EXPECT_EQ(righe[3].Y1, 20);
    EXPECT_NE(righe[0].iparam2, 0);
}

// Read, write, read: every shipped model and the every-kind fixture come
// back as the same template.
TEST_F(ModelTest, StoredDrawingsRoundTrip)
{
    dbp().executeScript(QString::fromUtf8(kOgniTipo));
    // The five 10001 to 10005 come with the fixture's database; 500 is the set of rows inserted
    // just above.
    for (int id : {10001, 10002, 10003, 10004, 10005, 500}) {
        // The page is emptied on each round because the write below stores all that stands on it;
        // the entities of the model before would end up in this one's copy.
        vlPageActive(0, 1);
        for (int e : Grafica::EntitaPagina())
            vlErase(e);
        LeggiModelloGrafico(modello.StiliLinee, id);
        // The copy gets an ID of its own, 910001 for 10001, so that the original rows are still
        // there to compare with.
        ASSERT_TRUE(Grafica::RegistraDisegnoModello(dbp(), modello.StiliLinee, 1, 900000 + id)) << id;
        // Templates are compared, not rows: ID 500 holds rows that draw nothing, and what is not
        // on the page cannot be written back.
        const auto a = panel::buildTemplate(Grafica::LeggiRigheModello(dbp(), id));
        const auto b = panel::buildTemplate(Grafica::LeggiRigheModello(dbp(), 900000 + id));
        // The size checks stop the test on a mismatch, since the loops below use one index for
        // both sides.
        ASSERT_EQ(a.entita.size(), b.entita.size()) << id;
        for (size_t i = 0; i < a.entita.size(); ++i) {
            const auto& x = a.entita[i];
            const auto& y = b.entita[i];
            EXPECT_EQ(x.tipo, y.tipo) << id << " " << i;
            ASSERT_EQ(x.arg.size(), y.arg.size()) << id << " " << i;
            for (size_t k = 0; k < x.arg.size(); ++k)
                EXPECT_NEAR(x.arg[k], y.arg[k], 1e-9) << id << " " << i << " " << k;
            ASSERT_EQ(x.vertici.size(), y.vertici.size()) << id << " " << i;
            for (size_t k = 0; k < x.vertici.size(); ++k) {
                EXPECT_NEAR(x.vertici[k].x, y.vertici[k].x, 1e-9);
                EXPECT_NEAR(x.vertici[k].y, y.vertici[k].y, 1e-9);
                // Kind 7 rounds every corner with the polyline's radius.
                if (x.tipoPolilinea != 7) {
                    EXPECT_NEAR(x.vertici[k].r, y.vertici[k].r, 1e-9);
                }
            }
            EXPECT_EQ(x.testo, y.testo);
            EXPECT_EQ(x.raggio, y.raggio);
            EXPECT_EQ(x.chiusa, y.chiusa);
        }
        // One bound for each axis, to see that the extent of the copy agrees as well.
        EXPECT_NEAR(a.Xmin, b.Xmin, 1e-9) << id;
        EXPECT_NEAR(a.Ymax, b.Ymax, 1e-9) << id;
    }
}
