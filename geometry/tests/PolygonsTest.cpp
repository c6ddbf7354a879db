/*
 * Pins down the polygons built for each kind of figure: how many sides, in which order and
 * direction, and of which kind. Sides count from 1 and run counter-clockwise, and each rounded
 * corner is an arc of 64 chords, so most expected numbers follow from steps of 65. The later tests
 * edit a finished polygon by inserting and deleting sides, and check that bad arguments are
 * reported and leave it as it was. The helpers build a polygon, compare one side, follow the
 * closed path and count sides of a kind.
 */
#include "geometry/Polygons.h"

#include "geometry/Faults.h"
#include "geometry/Georut.h"
#include "geometry/tests/OutlineCheck.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace tavix;
using namespace tavix::Georut;
using namespace tavix::test;

namespace {

// Uses EXPECT because gtest's ASSERT macros cannot stand in a function that returns a value. A
// refused figure is therefore recorded as a failure and the test goes on with whatever p holds.
Poligono build(const Primitiva& f, int i = 1)
{
    Poligono p;
    EXPECT_TRUE(GeneraPoligono(f, i, p));
    return p;
}

// With the default tolerance of 0 the coordinates must match exactly, which suits corners found by
// plain halving and adding. Arc ends come from sines and cosines and need a tolerance.
void expectSide(const Poligono& p, int k, double x1, double y1, double x2, double y2, int kind, double tol = 0)
{
    SCOPED_TRACE("side " + std::to_string(k));
    EXPECT_NEAR(p.X1[k], x1, tol);
    EXPECT_NEAR(p.Y1[k], y1, tol);
    EXPECT_NEAR(p.X2[k], x2, tol);
    EXPECT_NEAR(p.Y2[k], y2, tol);
    EXPECT_EQ(p.TipoLato[k], kind);
}

// Each side ends where the next starts, the last where the first starts.
void expectClosed(const Poligono& p, double tol)
{
    for (int k = 1; k <= p.NLati; ++k) {
        // The last side wraps round to the first: with four sides, side 4 is compared with side 1.
        const int n = k == p.NLati ? 1 : k + 1;
        EXPECT_NEAR(p.X2[k], p.X1[n], tol) << "after side " << k;
        EXPECT_NEAR(p.Y2[k], p.Y1[n], tol) << "after side " << k;
    }
}

int countKind(const Poligono& p, int kind)
{
    int n = 0;
    for (int k = 1; k <= p.NLati; ++k)
        n += p.TipoLato[k] == kind;
    return n;
}

}  // namespace

TEST(Polygons, RectangleSides)
{
    const auto p = build(Rect(0, 0, 20, 10), 7);
    ASSERT_EQ(p.NLati, 4);
    EXPECT_EQ(p.IPrimitiva, 7);
    // Five elements for four sides, because element 0 is unused.
    ASSERT_EQ(p.X1.size(), 5u);
    expectSide(p, 1, -10, -5, 10, -5, 1);
    expectSide(p, 2, 10, -5, 10, 5, 1);
    expectSide(p, 3, 10, 5, -10, 5, 1);
    expectSide(p, 4, -10, 5, -10, -5, 1);
}

TEST(Polygons, CircleChords)
{
    const auto p = build(Circle(0, 0, 10));
    ASSERT_EQ(p.NLati, 256);
    EXPECT_EQ(countKind(p, SideChord), 256);
    EXPECT_EQ(p.X1[1], 5);
    EXPECT_EQ(p.Y1[1], 0);
    // 64 of the 256 chords make a quarter turn, so side 65 starts at 64 * 360 / 256 = 90 degrees,
    // and side 128 ends at 180.
    EXPECT_NEAR(p.X1[65], 0, 1e-9);
    EXPECT_NEAR(p.Y1[65], 5, 1e-9);
    EXPECT_NEAR(p.X2[128], -5, 1e-9);
    EXPECT_NEAR(p.Y2[128], 0, 1e-9);
    // Consecutive chords share their point exactly; the last returns to the
    // start within the drift of the repeated addition.
    for (int k = 1; k < 256; ++k) {
        EXPECT_EQ(p.X2[k], p.X1[k + 1]);
        EXPECT_EQ(p.Y2[k], p.Y1[k + 1]);
    }
    expectClosed(p, 1e-9);
    // Counter-clockwise: side 2 lies above side 1's start.
    EXPECT_GT(p.Y1[2], 0);
}

// 260 sides are 4 straight ones and 4 arcs of 64 chords. Each straight side is followed by its
// arc, which puts the straight ones at 1, 66, 131 and 196.
TEST(Polygons, RoundedRectangleLayout)
{
    const auto p = build(RoundedRect(0, 0, 20, 10, 2));
    ASSERT_EQ(p.NLati, 260);
    EXPECT_EQ(countKind(p, SideStraight), 4);
    EXPECT_EQ(countKind(p, SideChord), 256);
    expectSide(p, 1, -8, -5, 8, -5, 1);
    expectSide(p, 66, 10, -3, 10, 3, 1);
    expectSide(p, 131, 8, 5, -8, 5, 1);
    expectSide(p, 196, -10, 3, -10, -3, 1);
    // The arc about C2 = (8, -3) starts at 3pi/2 and ends at 0.
    EXPECT_NEAR(p.X1[2], 8, 1e-12);
    EXPECT_NEAR(p.Y1[2], -5, 1e-12);
    EXPECT_NEAR(p.X2[65], 10, 1e-9);
    EXPECT_NEAR(p.Y2[65], -3, 1e-9);
    for (int k = 2; k <= 65; ++k) {
        EXPECT_EQ(p.TipoLato[k], SideChord);
        EXPECT_NEAR(std::hypot(p.X1[k] - 8, p.Y1[k] + 3), 2, 1e-12);
    }
    expectClosed(p, 1e-9);
}

// A radius of 0 keeps the same 260 sides and numbering; the arcs shrink to chords that start and
// end at the corner. Code that walks the sides must therefore cope with zero length.
TEST(Polygons, RoundedRectangleWithoutRadiusHasZeroLengthChords)
{
    const auto p = build(RoundedRect(0, 0, 20, 10, 0));
    ASSERT_EQ(p.NLati, 260);
    expectSide(p, 1, -10, -5, 10, -5, 1);
    expectSide(p, 66, 10, -5, 10, 5, 1);
    expectSide(p, 131, 10, 5, -10, 5, 1);
    expectSide(p, 196, -10, 5, -10, -5, 1);
    for (int k = 2; k <= 65; ++k) {
        EXPECT_EQ(p.X1[k], 10);
        EXPECT_EQ(p.X2[k], 10);
        EXPECT_EQ(p.Y1[k], -5);
        EXPECT_EQ(p.Y2[k], -5);
    }
}

TEST(Polygons, ChamferedRectangle)
{
    const auto p = build(ChamferedRect(0, 0, 20, 10, 2));
    ASSERT_EQ(p.NLati, 8);
    // The first point is repeated at the end, so side k runs from v[k - 1] to v[k] without
    // wrapping. Half sizes 10 and 5 less the cut of 2 give the 8 and 3.
    const double v[9][2] = {{-8, -5}, {8, -5}, {10, -3}, {10, 3}, {8, 5}, {-8, 5}, {-10, 3}, {-10, -3}, {-8, -5}};
    for (int k = 1; k <= 8; ++k)
        expectSide(p, k, v[k - 1][0], v[k - 1][1], v[k][0], v[k][1], 1);
}

// A triangle fills only the first three points of v; `sides` tells how many count.
struct TrapezoidCase {
    const char* what;
    double b, b1;
    int sides;
    double v[4][2];
};

TEST(Polygons, TrapezoidShapes)
{
    // b is the lower base and b1 the upper one, and a base that shrinks to a point merges two
    // corners into one. With both bases 0 there are still three sides: one up, one down, and a
    // closing side of zero length at (0, -5).
    const TrapezoidCase cases[] = {
        {"trapezoid", 20, 10, 4, {{-10, -5}, {10, -5}, {5, 5}, {-5, 5}}},
        {"apex up", 20, 0, 3, {{-10, -5}, {10, -5}, {0, 5}}},
        {"apex down: half base 0.001 is a point", 0.002, 10, 3, {{0, -5}, {5, 5}, {-5, 5}}},
        {"both bases 0", 0, 0, 3, {{0, -5}, {0, 5}, {0, -5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto p = build(Trapezoid(0, 0, c.b, c.b1, 10));
        ASSERT_EQ(p.NLati, c.sides);
        for (int k = 1; k <= c.sides; ++k) {
            const auto& a = c.v[k - 1];
            // The remainder brings the last side back to the first point: with three sides, k = 3
            // ends at v[0].
            const auto& b = c.v[k % c.sides];
            expectSide(p, k, a[0], a[1], b[0], b[1], 1);
        }
    }
}

TEST(Polygons, RoundedTrapezoidFourCorners)
{
    const auto p = build(RoundedTrapezoid(0, 0, 20, 10, 10, 1));
    ASSERT_EQ(p.NLati, 260);
    EXPECT_EQ(countKind(p, SideStraight), 4);
    // Order: arc at V2, side V2-V3, arc at V3, side V3-V4, arc at V4,
    // side V4-V1, arc at V1, closing side along V1-V2 (the lower base).
    for (int k : {65, 130, 195, 260})
        EXPECT_EQ(p.TipoLato[k], SideStraight) << k;
    EXPECT_NEAR(p.Y1[260], -5, 1e-9);
    EXPECT_NEAR(p.Y2[260], -5, 1e-9);
    // Left to right along the bottom and, below, right to left along the top: together they show
    // the path runs counter-clockwise.
    EXPECT_LT(p.X1[260], p.X2[260]);
    EXPECT_NEAR(p.Y1[130], 5, 1e-9);  // the upper base, V3-V4
    EXPECT_NEAR(p.Y2[130], 5, 1e-9);
    EXPECT_GT(p.X1[130], p.X2[130]);
    expectClosed(p, 1e-9);
}

TEST(Polygons, RoundedTrapezoidThreeCornersAndNone)
{
    const auto tri = build(RoundedTrapezoid(0, 0, 20, 0, 10, 1));
    // Three corners, each with 64 chords and one straight side: 3 * 65 = 195.
    EXPECT_EQ(tri.NLati, 195);
    EXPECT_EQ(countKind(tri, SideStraight), 3);
    expectClosed(tri, 1e-9);

    const auto down = build(RoundedTrapezoid(0, 0, 0, 20, 10, 1));
    EXPECT_EQ(down.NLati, 195);

    Poligono none;
    // With both bases down to a point only two corners are left to round, and the figure is
    // refused. The plain trapezoid accepts the same shape and makes three sides of it.
    EXPECT_FALSE(GeneraPoligono(RoundedTrapezoid(0, 0, 0.002, 0, 10, 1), 1, none));
}

TEST(Polygons, RoundedTrapezoidWithoutRadiusIsTheTrapezoid)
{
    const auto p = build(RoundedTrapezoid(0, 0, 20, 10, 10, 0));
    ASSERT_EQ(p.NLati, 260);
    // Chords of zero length at each corner, straight sides on the trapezoid.
    for (int k = 1; k <= 64; ++k) {
        EXPECT_NEAR(p.X1[k], 10, 1e-9);
        EXPECT_NEAR(p.Y1[k], -5, 1e-9);
        EXPECT_NEAR(p.X2[k], 10, 1e-9);
        EXPECT_NEAR(p.Y2[k], -5, 1e-9);
    }
    // The ends of these sides are computed from the arcs even when the radius is 0, hence the
    // tolerance that the plain trapezoid does without.
    expectSide(p, 65, 10, -5, 5, 5, 1, 1e-9);
    expectSide(p, 130, 5, 5, -5, 5, 1, 1e-9);
    expectSide(p, 195, -5, 5, -10, -5, 1, 1e-9);
    expectSide(p, 260, -10, -5, 10, -5, 1, 1e-9);
}

TEST(Polygons, RoundedTrapezoidArcsAreTangentToTheSides)
{
    const auto p = build(RoundedTrapezoid(3, 4, 20, 10, 10, 1.5));
    // The straight sides lie on the trapezoid's sides: the right side runs
    // from (13, -1) to (8, 9), i.e. x = 13 - (y + 1) / 2.
    EXPECT_NEAR(p.X1[65], 13 - (p.Y1[65] + 1) / 2, 1e-9);
    EXPECT_NEAR(p.X2[65], 13 - (p.Y2[65] + 1) / 2, 1e-9);
    EXPECT_NEAR(p.Y1[130], 9, 1e-9);
    EXPECT_NEAR(p.Y2[130], 9, 1e-9);
    expectClosed(p, 1e-9);
}

TEST(Polygons, UnknownKindMakesNoPolygon)
{
    Primitiva f;
    f.Tipo = 9;
    Poligono p;
    EXPECT_FALSE(GeneraPoligono(f, 1, p));
}

TEST(Polygons, InsSegInPMovesLaterSidesUp)
{
    auto p = build(Rect(0, 0, 20, 10));
    // The new side takes number 3, and the old sides 3 and 4 become 4 and 5. Any side number kept
    // from before an insertion must be moved up likewise.
    InsSegInP(p, 3, 1, 2, 3, 4, -1);
    ASSERT_EQ(p.NLati, 5);
    ASSERT_EQ(p.X1.size(), 6u);
    expectSide(p, 1, -10, -5, 10, -5, 1);
    expectSide(p, 2, 10, -5, 10, 5, 1);
    expectSide(p, 3, 1, 2, 3, 4, -1);
    expectSide(p, 4, 10, 5, -10, 5, 1);
    expectSide(p, 5, -10, 5, -10, -5, 1);
    // One past the last side is the highest position allowed.
    InsSegInP(p, 6, 7, 7, 8, 8, 3);  // appends
    ASSERT_EQ(p.NLati, 6);
    expectSide(p, 6, 7, 7, 8, 8, 3);
}

TEST(Polygons, CancellaLatoKeepsCoordinates)
{
    auto p = build(Rect(0, 0, 20, 10));
    // Deleting only sets the kind to -1. The side keeps its place and its ends, so the numbers of
    // the others stay valid.
    CancellaLato(p, 2);
    expectSide(p, 2, 10, -5, 10, 5, -1);
}

TEST(Polygons, BadIndexesReportAndChangeNothing)
{
    std::vector<std::string> faults;
    // The reporter captures the local list by reference, so the previous one must be put back
    // before the test ends. Only EXPECT checks stand in between, as a failed ASSERT would return
    // early and leave the reporter pointing at a dead list.
    auto previous = SetFaultReporter([&](const char* proc, int, const char*) { faults.emplace_back(proc); });
    auto p = build(Rect(0, 0, 20, 10));
    InsSegInP(p, 0, 0, 0, 0, 0, 1);
    // On four sides position 5 would still append; 6 would leave a gap.
    InsSegInP(p, 6, 0, 0, 0, 0, 1);
    CancellaLato(p, 5);
    EXPECT_EQ(p.NLati, 4);
    EXPECT_EQ(countKind(p, SideStraight), 4);
    Poligono q;
    EXPECT_FALSE(PoligonoTrapezioRaccordato(RoundedTrapezoid(0, 0, 20, 10, 10, 1), 1, 0, 0, 3, q));
    SetFaultReporter(previous);
    // One report for each bad call, in the order of the calls.
    EXPECT_EQ(faults, (std::vector<std::string>{"Georut.InsSegInP", "Georut.InsSegInP", "Georut.CancellaLato",
                                                "Georut.PoligonoTrapezioRaccordato"}));
}
