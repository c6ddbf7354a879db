/*
 * Runs the move driver over the fixture's panel with scripted dialog answers and checks the
 * drawing, the selection, the handler's state and the messages that result. A typical test places
 * inserts, selects them, queues an answer with risposta, calls GestSpostMaschere and reads the
 * positions back. The answer must be queued before the driver runs, because an empty queue answers
 * with Ok false, which counts as Cancel. The expected numbers rest on the fixture's 600 x 800
 * panel, its zone of 50..550 by 50..750 and a template box of 10 around the insertion point.
 */
#include "drawing/EntityHelpers.h"
#include "drawing/move/tests/MoveFixture.h"
#include "platform/cad/Codes.h"

namespace tavix::test {
namespace {

// maschera() adds an insert without selecting it. Mode 100 is the waiting state from which a
// completed selection starts the driver, as the handler test at the end shows.
TEST_F(MoveTest, NothingSelectedWaitsForTheUsersSelection)
{
    maschera(100, 100);
    EXPECT_EQ(GestSpostMaschere(), 0);
    EXPECT_EQ(Gestore().ModoSpost, 100);
    EXPECT_TRUE(dialogo.richieste.empty());
    EXPECT_FALSE(pannello.Modificato);
}

TEST_F(MoveTest, ASelectionOffLayer0IsLeftToTheEngine)
{
    const int q = quota();
    seleziona({q});
    // An arbitrary mode set beforehand, so that a write by the driver on this path would show.
    Gestore().ModoSpost = 7;
    EXPECT_EQ(GestSpostMaschere(), 0);
    EXPECT_EQ(Gestore().ModoSpost, 7);
    EXPECT_EQ(Spostamento().NumSelezionate, 0);
    EXPECT_TRUE(dialogo.richieste.empty());
    EXPECT_EQ(selezionate(), 1);
    EXPECT_FALSE(pannello.Modificato);
}

TEST_F(MoveTest, OnlyTheTemplateOfATemplateAndADimensionMoves)
{
    const int q = quota();
    const int m = maschera(100, 100);
    // The dimension comes first, so the driver has to pass over an entry it may not move to reach
    // the template.
    seleziona({q, m});
    risposta(1, 20, 0);
    EXPECT_EQ(GestSpostMaschere(), 1);
    ASSERT_EQ(dialogo.richieste.size(), 1u);
    EXPECT_EQ(dialogo.richieste[0].TipoSpost, 1);
    EXPECT_FALSE(dialogo.richieste[0].Copia);
    EXPECT_EQ(dialogo.richieste[0].Ncopie, 1);
    EXPECT_DOUBLE_EQ(X(m), 120);
    EXPECT_DOUBLE_EQ(vlPropGetDbl(cad::prop::EntBoxMinX, q), 0);  // the dimension stays
    EXPECT_EQ(selezionate(), 0);
    EXPECT_EQ(Gestore().ModoSpost, -1);
    EXPECT_TRUE(pannello.Modificato);
    EXPECT_TRUE(prompts.messaggi.isEmpty());
}

// Imposed displacement: every copy of every cut-out is tested first.
TEST_F(MoveTest, ImposedDisplacementChecksEveryCopyBeforeActing)
{
    struct Caso {
        const char* nome;
        bool copia;
        double dx, dy;
        int ncopie;
        bool rifiutato;
        int nuove;          // entities added
        double xOriginale;  // where the selected template ends
    };
    // Zone 50..550, first template at x = 100: moved by 440 its box ends at 100 + 440 + 10 = 550,
    // which is still accepted, and by 441 at 551, which is refused. With a step of 150 the second
    // copy ends at 410 but the third at 560, so no copy is made. With -30 the second copy's box
    // starts at 100 - 60 - 10 = 30, below 50.
    const Caso casi[] = {
        {"move inside", false, 20, 0, 1, false, 0, 120},
        {"move onto the zone's edge", false, 440, 0, 1, false, 0, 540},
        {"move beyond the zone", false, 441, 0, 1, true, 0, 100},
        {"three copies inside", true, 20, 0, 3, false, 3, 100},
        {"third of three copies outside", true, 150, 0, 3, true, 0, 100},
        {"copies downwards out of the zone", true, 0, -30, 2, true, 0, 100},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Gives each case a fresh drawing and message list; in this order the calls stay paired
        // with the framework's own SetUp and TearDown.
        TearDown();
        SetUp();
        const int m = maschera(100, 100);
        const int altra = maschera(60, 400);  // its box touches the left edge
        seleziona({m, altra});
        Gestore().ComandoCopia = c.copia;
        risposta(1, c.dx, c.dy, c.ncopie);
        const int prima = conta();
        EXPECT_EQ(GestSpostMaschere(), 1);
        EXPECT_EQ(prompts.messaggi.size(), c.rifiutato ? 1 : 0);
        if (c.rifiutato) {
            EXPECT_EQ(prompts.messaggi.value(0), Mess(104));
        }
        EXPECT_EQ(conta() - prima, 2 * c.nuove) << "both templates are copied";
        EXPECT_DOUBLE_EQ(X(m), c.xOriginale);
        // The displacement stays recorded and the document counts as modified even when the move
        // was refused.
        EXPECT_DOUBLE_EQ(Spostamento().DxSpost, c.dx);
        EXPECT_EQ(selezionate(), 0);
        EXPECT_TRUE(pannello.Modificato);
    }
}

TEST_F(MoveTest, CopiesLandAtWholeMultiplesOfTheStep)
{
    const int m = maschera(100, 100);
    seleziona({m});
    Gestore().ComandoCopia = true;
    risposta(1, 20, 10, 3);
    EXPECT_EQ(GestSpostMaschere(), 1);
    std::vector<std::pair<double, double>> punti;
    for (int e = vlGetEntity(6, 0, 0); e >= 0; e = vlGetEntity(7, 0, 0))
        punti.emplace_back(X(e), Y(e));
    // Compared in drawing order: the original first, then copy k at (100, 100) + k*(20, 10), so
    // the third is at (160, 130).
    const std::vector<std::pair<double, double>> attesi{{100, 100}, {120, 110}, {140, 120}, {160, 130}};
    EXPECT_EQ(punti, attesi);
}

TEST_F(MoveTest, ToAPointTakesTheReferencePointOfTheFirstEntry)
{
    vlAddCircle(200, 200, 5);
    const int cerchio = vlGetEntity(6, 0, 0);
    const int m = maschera(100, 100);
    vlPolylineBegin();
    vlVertex(300, 300);
    vlVertex(320, 300);
    vlVertex(320, 320);
    const int poli = vlAddPolyline(0, 0);

    struct Caso {
        int ent;
        int px, py;  // the properties of the point that lands on the target
    };
    for (const Caso& c :
         {Caso{cerchio, cad::prop::CircleX, cad::prop::CircleY}, Caso{m, cad::prop::InsertX, cad::prop::InsertY},
          Caso{poli, cad::prop::VertexX, cad::prop::VertexY}}) {
        SCOPED_TRACE(c.ent);
        // One entity per round: the driver has cleared the previous selection, so this one is the
        // first entry, whose reference point counts.
        vlSelect(1, c.ent);
        risposta(2, 400, 500);
        EXPECT_EQ(GestSpostMaschere(), 1);
        // The vertex properties refer to the current vertex, so vertex 0, the polyline's reference
        // point, is chosen before reading.
        vlPropPutInt(cad::prop::PolyCurrentVertex, c.ent, 0);
        EXPECT_DOUBLE_EQ(vlPropGetDbl(c.px, c.ent), 400);
        EXPECT_DOUBLE_EQ(vlPropGetDbl(c.py, c.ent), 500);
    }
    EXPECT_TRUE(prompts.messaggi.isEmpty());
}

TEST_F(MoveTest, ToAPointOutsideTheZoneOrFromAnEntryOffLayer0MovesNothing)
{
    const int m = maschera(100, 100);
    seleziona({m});
    // The insertion point 545 is itself inside the zone; the refusal comes from the box around it.
    risposta(2, 545, 500);  // the box would reach x = 555
    EXPECT_EQ(GestSpostMaschere(), 1);
    EXPECT_EQ(prompts.messaggi, QStringList{Mess(104)});
    EXPECT_DOUBLE_EQ(X(m), 100);

    // The first entry is a dimension: the template after it stays too.
    TearDown();
    SetUp();
    const int q = quota();
    const int m2 = maschera(100, 100);
    seleziona({q, m2});
    risposta(2, 300, 300);
    EXPECT_EQ(GestSpostMaschere(), 1);
    EXPECT_DOUBLE_EQ(X(m2), 100);
    EXPECT_TRUE(prompts.messaggi.isEmpty());
}

TEST_F(MoveTest, CopyToAPointLeavesTheOriginal)
{
    const int m = maschera(100, 100);
    seleziona({m});
    Gestore().ComandoCopia = true;
    risposta(2, 200, 300);
    EXPECT_EQ(GestSpostMaschere(), 1);
    EXPECT_DOUBLE_EQ(X(m), 100);
    EXPECT_EQ(conta(), 2);
}

// Reads whichever property p names, so it serves for the Y coordinates too.
double LineaX(int e, int p)
{
    return vlPropGetDbl(p, e);
}

// The centre line is x = 600 / 2 = 300, so x becomes 600 - x: 100 goes to 500 and 150 to 450,
// while y is kept.
TEST_F(MoveTest, MirrorAboutTheVerticalCentreLine)
{
    const int m = maschera(100, 100);
    const int linea = vlAddLine(100, 0, 150, 0);
    seleziona({m, linea});
    risposta(3);
    EXPECT_EQ(GestSpostMaschere(), 1);
    EXPECT_DOUBLE_EQ(X(m), 500);
    EXPECT_DOUBLE_EQ(Y(m), 100);
    EXPECT_DOUBLE_EQ(LineaX(linea, cad::prop::LineX1), 500);
    EXPECT_DOUBLE_EQ(LineaX(linea, cad::prop::LineX2), 450);
    EXPECT_DOUBLE_EQ(LineaX(linea, cad::prop::LineY1), 0);
    EXPECT_EQ(conta(), 2);
    EXPECT_EQ(Gestore().ModoSpost, -1);
}

TEST_F(MoveTest, MirrorOfACopyKeepsTheOriginalTemplateAndMirrorsTheLineItself)
{
    const int m = maschera(100, 100);
    const int linea = vlAddLine(100, 0, 150, 0);
    seleziona({m, linea});
    Gestore().ComandoCopia = true;
    risposta(3);
    EXPECT_EQ(GestSpostMaschere(), 1);
    EXPECT_DOUBLE_EQ(X(m), 100);
    EXPECT_DOUBLE_EQ(LineaX(linea, cad::prop::LineX1), 500);  // the line itself is mirrored
    std::vector<double> inserti, linee;
    // Inserts and lines are gathered apart because Copy treats them differently: the new insert is
    // the mirrored one, whereas the new line is the one left at the old place.
    for (int e = vlGetEntity(6, 0, 0); e >= 0; e = vlGetEntity(7, 0, 0))
        if (Grafica::TipoEnt(e) == Grafica::tipo::Blocco)
            inserti.push_back(X(e));
        else
            linee.push_back(vlPropGetDbl(cad::prop::LineX1, e));
    EXPECT_EQ(inserti, (std::vector<double>{100, 500}));
    EXPECT_EQ(linee, (std::vector<double>{500, 100}));  // and a copy stays in place
}

// With the origin at 400 the horizontal centre line is y = 800 / 2 - 400 = 0, so -300 becomes 300.
// The box then ends at 310, inside the shifted zone that ends at 350.
TEST_F(MoveTest, MirrorAboutTheHorizontalCentreLineWithTheOriginMoved)
{
    // Origin at the panel's centre: the drawing and the zone are shifted by (-300, -400).
    Grafica::DocumentoPannello& g = pannello;
    g.OrigineX = 300;
    g.OrigineY = 400;
    g.Zona.X1 -= 300;
    g.Zona.X2 -= 300;
    g.Zona.Y1 -= 400;
    g.Zona.Y2 -= 400;
    const int m = maschera(-200, -300);
    seleziona({m});
    risposta(4);
    EXPECT_EQ(GestSpostMaschere(), 1);
    EXPECT_DOUBLE_EQ(X(m), -200);
    EXPECT_DOUBLE_EQ(Y(m), 300);
}

// A mirror judges each insert by itself, unlike an imposed displacement, where one refusal stops
// the whole selection.
TEST_F(MoveTest, AMirroredTemplateOutsideTheZoneStaysWhileTheOthersMove)
{
    pannello.Zona.X2 = 450;
    const int fuori = maschera(100, 100);   // would land at 500
    const int dentro = maschera(250, 100);  // lands at 350
    const int linea = vlAddLine(0, 0, 10, 0);
    seleziona({fuori, dentro, linea});
    risposta(3);
    EXPECT_EQ(GestSpostMaschere(), 1);
    EXPECT_EQ(prompts.messaggi, QStringList{Mess(104)});
    EXPECT_DOUBLE_EQ(X(fuori), 100);
    EXPECT_DOUBLE_EQ(X(dentro), 350);
    EXPECT_DOUBLE_EQ(LineaX(linea, cad::prop::LineX1), 600);  // not zone-tested
}

// Cancel still returns 1, so the engine does not go on with its own command, and the document is
// marked as modified although nothing moved.
TEST_F(MoveTest, CancelMovesNothingAndClearsTheSelection)
{
    const int m = maschera(100, 100);
    seleziona({m});
    dialogo.risposte.push_back({});  // Ok false
    EXPECT_EQ(GestSpostMaschere(), 1);
    EXPECT_DOUBLE_EQ(X(m), 100);
    EXPECT_EQ(selezionate(), 0);
    EXPECT_EQ(Spostamento().NumSelezionate, 0);
    EXPECT_EQ(Gestore().ModoSpost, -1);
    EXPECT_TRUE(pannello.Modificato);
}

TEST_F(MoveTest, InteractiveLeavesTheSelectionToTheEngine)
{
    const int q = quota();
    const int m = maschera(100, 100);
    seleziona({q, m});
    risposta(0);
    EXPECT_EQ(GestSpostMaschere(), 0);
    EXPECT_EQ(Gestore().ModoSpost, 0);
    // Entry 1 is the dimension, off layer "0": the template, which moves, is checked.
    EXPECT_EQ(Gestore().EntDaVerificare, m);
    EXPECT_TRUE(Gestore().VerificaPosizione);
    EXPECT_EQ(selezionate(), 1);  // the template stays selected
    EXPECT_TRUE(pannello.Modificato);

    // The interactive answer left the template selected, so the selection is emptied before the
    // second round.
    vlSelect(0, -1);
    seleziona({m});
    risposta(0);
    Gestore().VerificaPosizione = false;
    pannello.SospendiModifiche = true;  // whatever came before, the target point is checked
    EXPECT_EQ(GestSpostMaschere(), 0);
    EXPECT_EQ(Gestore().EntDaVerificare, m);
    EXPECT_TRUE(Gestore().VerificaPosizione);
    // The handler now tests the target point for the entity recorded by the driver: x = 1000 is
    // beyond 550, x = 300 is within.
    EXPECT_EQ(Pan(Grafica::msg::Punto, 0, 0, 1000, 100), 1);  // outside: refused
    EXPECT_EQ(Pan(Grafica::msg::Punto, 0, 0, 300, 100), 0);
}

// Covers both ways into the driver: a command given before the selection, which waits for
// FineSelezione, and one given with entities already selected, which runs at once. Two dialog
// requests in all show that the waiting call asked nothing. The final count is the template plus
// its two copies.
TEST_F(MoveTest, ThePanelHandlerRunsTheDriverForMoveAndCopy)
{
    const int m = maschera(100, 100);

    // Move with nothing selected: the handler waits, then the completed selection runs the driver.
    EXPECT_EQ(Pan(Grafica::msg::Esegui, Grafica::cmd::Sposta, 0, 0, 0), 0);
    EXPECT_EQ(Gestore().ModoSpost, 100);
    seleziona({m});
    risposta(1, 10, 0);
    EXPECT_EQ(Pan(Grafica::msg::FineSelezione, 0, 0, 0, 0), 1);
    EXPECT_DOUBLE_EQ(X(m), 110);

    seleziona({m});
    risposta(1, 10, 0, 2);
    EXPECT_EQ(Pan(Grafica::msg::Esegui, Grafica::cmd::Copia, 0, 0, 0), 1);
    ASSERT_EQ(dialogo.richieste.size(), 2u);
    EXPECT_TRUE(dialogo.richieste[1].Copia);
    EXPECT_EQ(conta(), 3);
}

}  // namespace
}  // namespace tavix::test
