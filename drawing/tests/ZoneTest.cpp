/*
 * Pins down the zone rules on two levels: BoxInZona and PuntoInZona are fed plain coordinates,
 * then the entity functions are asked about handles in the active document. Most entity tests
 * first build a PanelDrawing, which fills pannello's zone and template records as well as creating
 * the handles, so it has to come before the queries. The queries leave the drawing as it is, while
 * SistemaOrigine shifts both the entities and the zone passed to it. Expected values sit on a
 * limit or just past it, so a changed comparison or reference point shows up.
 */
#include "drawing/Zone.h"

#include "drawing/EntityHelpers.h"
#include "drawing/tests/Fixture.h"
#include "drawing/tests/PanelFixture.h"
#include "platform/cad/Codes.h"

using namespace tavix;
using namespace tavix::Grafica;

namespace {
// Zone 0..100 by 0..50, band 40..60.
Georut::Zona Zona(bool doppia, double x3 = 40, double x4 = 60)
{
    // The members are filled by position: the four X limits, then the two Y limits, then the flag.
    // As the limits are all doubles, a changed order would still compile. The band is passed even
    // when doppia is false, so those cases prove that the flag decides and not the band's values.
    return {0, 100, x3, x4, 0, 50, doppia};
}
}  // namespace

// A box may touch the outer limits and the sides of the band. The last case, 40 to 60, has neither
// side strictly inside the band and still fails, so checking the two sides alone is not enough: a
// box lying across the band must be refused as well.
TEST(GraficaZoneRules, Box)
{
    struct Caso {
        const char* nome;
        double L, B, R, T;
        bool doppia;
        bool atteso;
    };
    // Equal coordinates pass and a miss of 0.001 fails, so any tolerance added to the rule must
    // stay below that.
    const Caso casi[] = {
        {"inside", 10, 10, 20, 20, false, true},
        {"touches every side", 0, 0, 100, 50, false, true},
        {"left beyond", -0.001, 0, 10, 10, false, false},
        {"right beyond", 90, 0, 100.001, 10, false, false},
        {"below", 10, -0.001, 20, 10, false, false},
        {"above", 10, 0, 20, 50.001, false, false},
        {"band ignored without Doppia", 45, 10, 55, 20, false, true},
        {"right side on X3", 10, 10, 40, 20, true, true},
        {"right side just in the band", 10, 10, 40.001, 20, true, false},
        {"left side on X4", 60, 10, 70, 20, true, true},
        {"left side just in the band", 59.999, 10, 70, 20, true, false},
        {"inside the band", 45, 10, 55, 20, true, false},
        {"spans the band", 30, 10, 70, 20, true, false},
        {"jumps the band exactly", 40, 10, 60, 20, true, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(BoxInZona(c.L, c.B, c.R, c.T, Zona(c.doppia)), c.atteso);
    }
    // A band of no width: any box touching it spans it.
    EXPECT_FALSE(BoxInZona(10, 10, 50, 20, Zona(true, 50, 50)));
    // L = 50 is not past X3 and R = 60 is not short of X4, the same relation that refuses 40 to 60
    // against the wide band.
    EXPECT_FALSE(BoxInZona(50, 10, 60, 20, Zona(true, 50, 50)));
    EXPECT_TRUE(BoxInZona(10, 10, 49.999, 20, Zona(true, 50, 50)));
}

// The band's sides belong to the zone and only its interior is excluded: x = 40 and x = 60 pass,
// 40.001 does not.
TEST(GraficaZoneRules, Point)
{
    struct Caso {
        double x, y;
        bool doppia;
        bool atteso;
    };
    const Caso casi[] = {
        {0, 0, false, true},        {100, 50, false, true}, {-0.001, 10, false, false},
        {10, 50.001, false, false}, {50, 10, false, true},  {50, 10, true, false},
        {40, 10, true, true},       {60, 10, true, true},   {40.001, 10, true, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.doppia);
        EXPECT_EQ(PuntoInZona(c.x, c.y, Zona(c.doppia)), c.atteso);
    }
    // A band of no width has no interior to exclude, so the point passes where a box with a side
    // at 50 fails. The point rule therefore can't be replaced by the box rule with a box of zero
    // size.
    EXPECT_TRUE(PuntoInZona(50, 10, Zona(true, 50, 50)));  // a point on a band of no width
}

class GraficaZoneEntityTest : public test::BridgeTest {};

TEST_F(GraficaZoneEntityTest, EntitiesWhereTheyAre)
{
    test::PanelDrawing p(pannello);
    EXPECT_TRUE(ControllaSeEInZona(p.mask, pannello.Zona, pannello.Maschere));
    EXPECT_TRUE(ControllaSeEInZona(p.line, pannello.Zona, pannello.Maschere));
    // Its box starts at x = 40 - 20 = 20, left of the limit 50.
    const int fuori = vlAddCircle(40, 100, 20);  // crosses the left side
    EXPECT_FALSE(ControllaSeEInZona(fuori, pannello.Zona, pannello.Maschere));
    // Kinds that are never tested, and handles that name nothing.
    EXPECT_TRUE(ControllaSeEInZona(p.propertyText, pannello.Zona, pannello.Maschere));
    // The dimension runs from 0 to 600 and the property text stands at (10, 10), both beyond the
    // zone, so true here means the kind is exempt and not that it fits.
    EXPECT_TRUE(ControllaSeEInZona(p.dimension, pannello.Zona, pannello.Maschere));
    EXPECT_TRUE(ControllaSeEInZona(-1, pannello.Zona, pannello.Maschere));
    EXPECT_TRUE(ControllaSeSaraInZonaRel(p.dimension, -1000, 0, pannello.Zona));
    EXPECT_TRUE(ControllaSeSaraInZonaAss(p.userText, -1000, 0, pannello.Zona, pannello.Maschere));
    EXPECT_TRUE(ControllaSeSaraInZonaAss(-1, -1000, 0, pannello.Zona, pannello.Maschere));
    // The outline block is no template: its drawn box, which exceeds the zone.
    EXPECT_FALSE(ControllaSeEInZona(p.outline, pannello.Zona, pannello.Maschere));
    // The handle -1 must be accepted quietly, without an error box.
    EXPECT_TRUE(errori.isEmpty());
}

TEST_F(GraficaZoneEntityTest, TurnedTemplate)
{
    test::PanelDrawing p(pannello);
    // At (55, 50) turned by 90 degrees the box is (45, 50)-(55, 80): out on the left.
    vlPropPutDbl(cad::prop::InsertX, p.mask, 55);
    // Turning about the insertion point carries the height of 10 to the left and the width of 30
    // upwards, hence X from 55 - 10 and Y up to 50 + 30.
    vlPropPutDbl(cad::prop::InsertAngle, p.mask, 90);
    EXPECT_FALSE(ControllaSeEInZona(p.mask, pannello.Zona, pannello.Maschere));
    vlPropPutDbl(cad::prop::InsertX, p.mask, 60);
    EXPECT_TRUE(ControllaSeEInZona(p.mask, pannello.Zona, pannello.Maschere));  // (50, 50)-(60, 80): on the side
    EXPECT_TRUE(ControllaSeSaraInZonaAss(p.mask, 60, 730, pannello.Zona, pannello.Maschere));  // (50, 730)-(60, 760)
    // The top would be 731 + 30 = 761, past 760; in the next check the left side would be 59 - 10
    // = 49, short of 50.
    EXPECT_FALSE(ControllaSeSaraInZonaAss(p.mask, 60, 731, pannello.Zona, pannello.Maschere));
    EXPECT_FALSE(ControllaSeSaraInZonaAss(p.mask, 59, 100, pannello.Zona, pannello.Maschere));
}

// The shift is added to the box as it stands, and each query starts again from the same place
// because none of them moves the insert.
TEST_F(GraficaZoneEntityTest, RelativeShiftUsesTheDrawnBox)
{
    test::PanelDrawing p(pannello);
    // The drawn box of the template insert: (100, 50)-(130, 60).
    EXPECT_TRUE(ControllaSeSaraInZonaRel(p.mask, 0, 0, pannello.Zona));
    EXPECT_TRUE(ControllaSeSaraInZonaRel(p.mask, 420, 700, pannello.Zona));  // (520, 750)-(550, 760)
    // The right side would be 130 + 420.5 = 550.5; in the next check the bottom would be 50 - 10.5
    // = 39.5, under 40.
    EXPECT_FALSE(ControllaSeSaraInZonaRel(p.mask, 420.5, 0, pannello.Zona));
    EXPECT_FALSE(ControllaSeSaraInZonaRel(p.mask, 0, -10.5, pannello.Zona));
    EXPECT_TRUE(ControllaSeSaraInZonaRel(p.line, -150, 0, pannello.Zona));  // line (50, 200)-(150, 250)
    EXPECT_FALSE(ControllaSeSaraInZonaRel(p.line, -150.001, 0, pannello.Zona));
}

// X and Y are the destination of the reference point, not a shift. The handle block starts at x =
// 560, outside the zone, and that has no bearing on the answer.
TEST_F(GraficaZoneEntityTest, MoveToAPointByReferencePoint)
{
    test::PanelDrawing p(pannello);
    // A handle block (not a template) moved so its insertion point lies on
    // (X, Y): box 20 x 120 from there.
    EXPECT_TRUE(ControllaSeSaraInZonaAss(p.maniglia, 530, 640, pannello.Zona, pannello.Maschere));
    // The right side becomes 531 + 20 = 551; with Y = 641 the top becomes 761.
    EXPECT_FALSE(ControllaSeSaraInZonaAss(p.maniglia, 531, 640, pannello.Zona, pannello.Maschere));
    EXPECT_FALSE(ControllaSeSaraInZonaAss(p.maniglia, 530, 641, pannello.Zona, pannello.Maschere));
    // A line goes by its first point; a circle by its centre.
    EXPECT_TRUE(ControllaSeSaraInZonaAss(p.line, 450, 40, pannello.Zona, pannello.Maschere));  // (450, 40)-(550, 90)
    EXPECT_FALSE(ControllaSeSaraInZonaAss(p.line, 451, 40, pannello.Zona, pannello.Maschere));
    const int c = vlAddCircle(300, 300, 10);
    EXPECT_TRUE(ControllaSeSaraInZonaAss(c, 60, 50, pannello.Zona, pannello.Maschere));
    EXPECT_FALSE(ControllaSeSaraInZonaAss(c, 59, 50, pannello.Zona, pannello.Maschere));
    // Vertex 0 is deliberately not the leftmost: vertex 1 lies 10 to its left, so using the box
    // corner as reference would give another answer.
    vlPolylineBegin();
    vlVertex(100, 100);
    vlVertex(90, 120);
    vlVertex(140, 130);
    const int pl = vlAddPolyline(0, 0);
    EXPECT_TRUE(ControllaSeSaraInZonaAss(pl, 60, 40, pannello.Zona,
                                         pannello.Maschere));  // vertex 0 to (60, 40): box (50, 40)-(100, 70)
    EXPECT_FALSE(ControllaSeSaraInZonaAss(pl, 59, 40, pannello.Zona, pannello.Maschere));
    // The limits fit a rectangle placed by its centre: 70 - 20 = 50 and 50 - 10 = 40 touch the
    // zone, and Y = 49 brings the bottom to 39.
    const int r = vlAddRect(300, 300, 40, 20, 0, 0);
    EXPECT_TRUE(ControllaSeSaraInZonaAss(r, 70, 50, pannello.Zona, pannello.Maschere));
    EXPECT_FALSE(ControllaSeSaraInZonaAss(r, 70, 49, pannello.Zona, pannello.Maschere));
}

TEST_F(GraficaZoneEntityTest, OriginShiftMovesDrawingAndZoneTogether)
{
    // Unequal margins: 30 on the left, 70 on the right, a band off centre.
    Grafica::DocumentoPannello& g = pannello;
    g.Lpann = 600;
    g.Hpann = 800;
    g.lut = 500;
    g.Zona.Doppia = true;
    const double zona[6] = {30, 530, 200, 240, 40, 700};
    g.Zona.X1 = zona[0];
    g.Zona.X2 = zona[1];
    g.Zona.X3 = zona[2];
    g.Zona.X4 = zona[3];
    g.Zona.Y1 = zona[4];
    g.Zona.Y2 = zona[5];
    // The zone as drawn: its corners, in panel coordinates at origin 0.
    const int basso = vlAddLine(zona[0], zona[4], zona[1], zona[4]);
    // One diagonal line carries X3, X4 and Y2, so the checks below can read the three limits back
    // from the drawing.
    const int banda = vlAddLine(zona[2], zona[4], zona[3], zona[5]);
    const int taglio = vlAddCircle(100, 100, 10);
    const double origini[6][2] = {{0, 0}, {300, 0}, {600, 0}, {0, 800}, {300, 800}, {600, 800}};
    double oldX = 0, oldY = 0;
    // The order visits each of the six origins and makes shifts of both signs, with 5 reached from
    // the start and again from 0.
    for (int o : {5, 1, 3, 2, 4, 0, 5}) {
        SCOPED_TRACE(o);
        g.OrigineX = origini[o][0];
        g.OrigineY = origini[o][1];
        // The shift is old origin minus new, because coordinates are measured from the origin:
        // going from (0, 0) to (600, 800) passes (-600, -800), and x = 30 becomes -570. The old
        // origin must be stored afterwards or the next shift would be wrong.
        SistemaOrigine(oldX - g.OrigineX, oldY - g.OrigineY, pannello.Zona);
        oldX = g.OrigineX;
        oldY = g.OrigineY;
        // Every point keeps its place on the panel, the zone with it.
        EXPECT_EQ(vlPropGetDbl(cad::prop::LineX1, basso), zona[0] - g.OrigineX);
        EXPECT_EQ(vlPropGetDbl(cad::prop::LineY1, basso), zona[4] - g.OrigineY);
        EXPECT_EQ(vlPropGetDbl(cad::prop::LineX2, basso), zona[1] - g.OrigineX);
        // The zone is compared with the line itself, exactly; whole-number coordinates leave no
        // rounding to build up over the seven moves.
        EXPECT_EQ(g.Zona.X1, vlPropGetDbl(cad::prop::LineX1, basso));
        EXPECT_EQ(g.Zona.X2, vlPropGetDbl(cad::prop::LineX2, basso));
        EXPECT_EQ(g.Zona.Y1, vlPropGetDbl(cad::prop::LineY1, basso));
        EXPECT_EQ(g.Zona.X3, vlPropGetDbl(cad::prop::LineX1, banda));
        EXPECT_EQ(g.Zona.X4, vlPropGetDbl(cad::prop::LineX2, banda));
        EXPECT_EQ(g.Zona.Y2, vlPropGetDbl(cad::prop::LineY2, banda));
        EXPECT_EQ(vlPropGetDbl(cad::prop::CircleX, taglio), 100 - g.OrigineX);
        EXPECT_TRUE(ControllaSeEInZona(taglio, pannello.Zona, pannello.Maschere));
    }
    // No undo can move the drawing back without the zone.
    EXPECT_FALSE(cad::Engine::instance().active()->canUndo());
}

// The arguments are added to the coordinates, so the opposite call brings the line back to exactly
// 0.
TEST_F(GraficaZoneEntityTest, OriginZeroToFiveMovesByThePanelSize)
{
    const int l = vlAddLine(0, 0, 10, 10);
    SistemaOrigine(-600, -800, pannello.Zona);
    EXPECT_EQ(vlPropGetDbl(cad::prop::LineX1, l), -600);
    EXPECT_EQ(vlPropGetDbl(cad::prop::LineY1, l), -800);
    SistemaOrigine(600, 800, pannello.Zona);
    EXPECT_EQ(vlPropGetDbl(cad::prop::LineX1, l), 0);
}
