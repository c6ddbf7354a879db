/*
 * Tests the removal of the sides of each figure that lie inside another, from the inside and box
 * tests through the two side edits to whole runs. A whole run builds a Model from figures, cuts
 * its polygons in place, and then compares the live sides with a hand-worked list or has
 * CheckOutline judge them against the untouched model. Another group runs the same figures with
 * and without pruning and demands identical polygons. Polygon and side numbers count from 1
 * throughout, with element 0 a filler.
 */
#include "geometry/InnerSides.h"

#include "geometry/Faults.h"
#include "geometry/Polygons.h"
#include "geometry/tests/Layouts.h"
#include "geometry/tests/OutlineCheck.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace tavix;
using namespace tavix::Georut;
using namespace tavix::test;

namespace {

// Steps are only counted, not listed in calls, so the list shows the order of the other calls
// without an entry for each pair.
struct Recorder : ProgressIndicator {
    std::vector<std::string> calls;
    int steps = 0;
    void create(const QString& text) override { calls.push_back("create " + text.toStdString()); }
    void setRange(int lo, int hi) override
    {
        calls.push_back("range " + std::to_string(lo) + " " + std::to_string(hi));
    }
    void step() override { ++steps; }
    void destroy() override { calls.push_back("destroy"); }
};

std::string liveOf(const Model& m, int j)
{
    return Describe(LiveSides(m.polygons[static_cast<size_t>(j)]));
}

// Deleted sides stay in the lists and still count in NLati, so they have to be counted by kind.
int deletedCount(const Poligono& p)
{
    int n = 0;
    for (int k = 1; k <= p.NLati; ++k)
        n += p.TipoLato[k] == SideDeleted;
    return n;
}

// Runs the removal and checks the result against the figures.
void removeAndCheck(Model& m)
{
    // The copy must be taken first: the removal overwrites the polygons, and the check needs the
    // state before it.
    const Model before = m;
    m.removeInnerSides();
    EXPECT_EQ(CheckOutline(before, m.polygons), "");
}

}  // namespace

// --- Inside test, end test, box test ----------------------------------------

TEST(InnerSides, PinternoOfAConvexFigure)
{
    // The rectangle spans x from -10 to 10 and y from -5 to 5. Only points strictly inside count,
    // so a side lying on the border of another figure is not inside by its ends.
    const Model m({Rect(0, 0, 20, 10)});
    const auto& p = m.polygons[1];
    EXPECT_TRUE(Pinterno(0, 0, p, m.figures));  // the centre
    EXPECT_TRUE(Pinterno(9, 4, p, m.figures));
    EXPECT_FALSE(Pinterno(11, 0, p, m.figures));
    EXPECT_FALSE(Pinterno(10, 0, p, m.figures));   // on the boundary
    EXPECT_FALSE(Pinterno(10, 5, p, m.figures));   // on a vertex: one crossing, not two
    EXPECT_FALSE(Pinterno(30, 15, p, m.figures));  // through a vertex from outside
}

TEST(InnerSides, PuntiInterniCountsEndsInside)
{
    const Model m({Rect(0, 0, 20, 10), Rect(0, 0, 2, 2)});
    auto side = m.polygons[2];
    // Inserting at 1, 2 and 3 pushes the small rectangle's own sides up to 4 and beyond, so side
    // numbers 1 to 3 are the ones written here.
    InsSegInP(side, 1, 0, 0, 1, 1, 1);
    InsSegInP(side, 2, 0, 0, 30, 0, 1);
    InsSegInP(side, 3, 20, 0, 30, 0, 1);
    EXPECT_EQ(PuntiInterni(side, 1, m.polygons[1], m.figures), 2);
    EXPECT_EQ(PuntiInterni(side, 2, m.polygons[1], m.figures), 1);
    EXPECT_EQ(PuntiInterni(side, 3, m.polygons[1], m.figures), 0);
}

TEST(InnerSides, PoligoniEsterniCircles)
{
    // Two circles are apart only when the distance of their centres exceeds the sum of their
    // radii, here 5 + 5. The diagonal case has a distance of 7.1 * 1.414, about 10.04, and so is
    // apart.
    EXPECT_FALSE(PoligoniEsterni(Circle(0, 0, 10), Circle(10, 0, 10)));  // 10 is not greater than 10
    EXPECT_TRUE(PoligoniEsterni(Circle(0, 0, 10), Circle(10.001, 0, 10)));
    // Diagonal: the boxes would overlap, the circles are apart.
    EXPECT_TRUE(PoligoniEsterni(Circle(0, 0, 10), Circle(7.1, 7.1, 10)));
}

TEST(InnerSides, PoligoniEsterniBoxes)
{
    EXPECT_FALSE(PoligoniEsterni(Rect(0, 0, 10, 10), Rect(10, 0, 10, 10)));  // touching boxes
    // Box limits have no tolerance: the half widths add up to 10, and a gap of a millionth is
    // enough to set the figures apart.
    EXPECT_TRUE(PoligoniEsterni(Rect(0, 0, 10, 10), Rect(10.000001, 0, 10, 10)));
    EXPECT_TRUE(PoligoniEsterni(Rect(0, 0, 10, 10), Rect(0, 10.5, 10, 10)));
    EXPECT_FALSE(PoligoniEsterni(Circle(0, 0, 10), Rect(10, 0, 10, 10)));
    EXPECT_TRUE(PoligoniEsterni(Rect(10.5, 0, 10, 10), Circle(0, 0, 10)));
}

TEST(InnerSides, TrapezoidBoxIsTheWiderBase)
{
    // An apex-down triangle: lower base 0.002, upper base 10. At y = 3 it
    // is 8 wide, so it overlaps a rectangle from x = 2 to 10.
    const auto triangle = Trapezoid(0, 0, 0.002, 10, 10);
    const auto rect = Rect(6, 3, 8, 2);
    EXPECT_FALSE(PoligoniEsterni(triangle, rect));
    EXPECT_FALSE(PoligoniEsterni(rect, triangle));
    // A trapezoid wider on top, rounded too.
    EXPECT_FALSE(PoligoniEsterni(RoundedTrapezoid(0, 0, 4, 20, 10, 1), Rect(9, 4, 2, 2)));
    // The wider base reaches x = 10 and the rectangle starts at 10.5. In the case before, the
    // rectangle starts at 8, which the lower base, ending at x = 2, would wrongly leave outside.
    EXPECT_TRUE(PoligoniEsterni(Trapezoid(0, 0, 4, 20, 10), Rect(11, 4, 1, 2)));

    Model m({triangle, rect});
    removeAndCheck(m);
    // Had the box test called the pair apart, neither figure would have lost a side.
    EXPECT_GT(deletedCount(m.polygons[1]), 0);
    EXPECT_GT(deletedCount(m.polygons[2]), 0);
}

// --- Side edits ------------------------------------------------------------

TEST(InnerSides, SpezzaLatoMovesTheInnerEnd)
{
    const Model m({Rect(0, 0, 20, 10), Rect(0, 0, 1, 1)});
    Poligono p = m.polygons[2];
    InsSegInP(p, 1, 0, 0, 30, 0, 1);   // start inside
    InsSegInP(p, 2, 30, 1, 0, 1, 3);   // end inside
    InsSegInP(p, 3, 30, 8, 40, 8, 1);  // no crossing
    // Side 1 leaves the rectangle at x = 10, so its start moves from (0, 0) to (10, 0). Side 2
    // runs the other way and gets its end moved instead; direction and kind are kept. Side 3
    // passes above the top at y = 5 and stays whole.
    SpezzaLato(p, 1, m.polygons[1], m.figures);
    SpezzaLato(p, 2, m.polygons[1], m.figures);
    SpezzaLato(p, 3, m.polygons[1], m.figures);
    EXPECT_EQ(Describe({{p.X1[1], p.Y1[1], p.X2[1], p.Y2[1]}}), "(10,0)-(30,0)\n");
    EXPECT_EQ(Describe({{p.X1[2], p.Y1[2], p.X2[2], p.Y2[2]}}), "(30,1)-(10,1)\n");
    EXPECT_EQ(p.TipoLato[2], 3);
    EXPECT_EQ(Describe({{p.X1[3], p.Y1[3], p.X2[3], p.Y2[3]}}), "(30,8)-(40,8)\n");
}

TEST(InnerSides, SuddividiLatoCutsOutTheInnerPiece)
{
    const Model m({Rect(0, 0, 20, 10), Rect(0, 0, 1, 1)});
    Poligono p = m.polygons[2];  // 4 sides
    InsSegInP(p, 2, 30, 2, -30, 2, 3);
    // The side runs from x = 30 to -30 and meets the rectangle at 10 and -10. It becomes three
    // sides in the same direction, so the count goes from 5 to 7 and the sides after it move up by
    // two.
    SuddividiLato(p, 2, m.polygons[1]);
    ASSERT_EQ(p.NLati, 7);
    EXPECT_EQ(Describe({{p.X1[2], p.Y1[2], p.X2[2], p.Y2[2]}}), "(30,2)-(10,2)\n");
    EXPECT_EQ(Describe({{p.X1[3], p.Y1[3], p.X2[3], p.Y2[3]}}), "(10,2)-(-10,2)\n");
    EXPECT_EQ(Describe({{p.X1[4], p.Y1[4], p.X2[4], p.Y2[4]}}), "(-10,2)-(-30,2)\n");
    EXPECT_EQ(p.TipoLato[2], 3);
    // The inner piece stays as a deleted side between its neighbours, while the two outer pieces
    // inherit the kind of the side that was cut.
    EXPECT_EQ(p.TipoLato[3], -1);
    EXPECT_EQ(p.TipoLato[4], 3);
    // A side that meets the figure once is left as it is.
    InsSegInP(p, 1, 5, -8, 5, 2, 1);
    // This side enters at (5, -5) and ends inside at (5, 2). With a single crossing there is no
    // piece to cut out, so the count stays at the 8 reached by the insertion.
    SuddividiLato(p, 1, m.polygons[1]);
    EXPECT_EQ(p.NLati, 8);
}

// --- The run ----------------------------------------------------------------

TEST(InnerSides, TwoOverlappingRectangles)
{
    // The first rectangle spans -10 to 10 by -5 to 5, the second 0 to 20 by -2 to 2. The right
    // side of the first is therefore split at y = -2 and 2, while the long sides of the second
    // have one end inside and are shortened to x = 10.
    Model m({Rect(0, 0, 20, 10), Rect(10, 0, 20, 4)});
    removeAndCheck(m);
    EXPECT_EQ(liveOf(m, 1),
              Describe({{-10, -5, 10, -5}, {10, -5, 10, -2}, {10, 2, 10, 5}, {10, 5, -10, 5}, {-10, 5, -10, -5}}));
    EXPECT_EQ(liveOf(m, 2), Describe({{10, -2, 20, -2}, {20, -2, 20, 2}, {20, 2, 10, 2}}));
    // The piece of the right side between the bars is kept as a deleted side.
    const auto& p = m.polygons[1];
    bool found = false;
    // The cut piece is searched for by kind and coordinates, since splitting shifts the numbers of
    // later sides.
    for (int k = 1; k <= p.NLati; ++k)
        found |= p.TipoLato[k] == -1 && Describe({{p.X1[k], p.Y1[k], p.X2[k], p.Y2[k]}}) == "(10,-2)-(10,2)\n";
    EXPECT_TRUE(found);
    // Shortening a side inserts nothing, so the second polygon keeps its numbering and its left
    // side is still number 4.
    EXPECT_EQ(m.polygons[2].TipoLato[4], -1);  // the left side, both ends inside
}

TEST(InnerSides, SquaresSharingASideMakeTheOuterRectangle)
{
    // The squares meet along x = 10 from y = 0 to 10. That side belongs to both, in opposite
    // directions, and must disappear from both; leaving either one would draw a line across the
    // joined outline.
    Model m({Rect(5, 5, 10, 10), Rect(15, 5, 10, 10)});
    removeAndCheck(m);
    EXPECT_EQ(liveOf(m, 1), Describe({{0, 0, 10, 0}, {10, 10, 0, 10}, {0, 10, 0, 0}}));
    EXPECT_EQ(liveOf(m, 2), Describe({{10, 0, 20, 0}, {20, 0, 20, 10}, {20, 10, 10, 10}}));
}

TEST(InnerSides, CircleInsideARectangleIsRemoved)
{
    Model m({Rect(0, 0, 40, 30), Circle(2, 1, 10)});
    removeAndCheck(m);
    // Each of the circle's 256 chords lies inside, so all are marked deleted, yet the polygon
    // itself stays in the list.
    EXPECT_EQ(deletedCount(m.polygons[2]), 256);
    EXPECT_EQ(liveOf(m, 1), Describe({{-20, -15, 20, -15}, {20, -15, 20, 15}, {20, 15, -20, 15}, {-20, 15, -20, -15}}));
}

TEST(InnerSides, TouchingCirclesKeepAllTheirChords)
{
    // The circles touch at (5, 0). Their distance equals the sum of the radii, so the pair is not
    // rejected as apart and goes through the full side tests, which must not take a chord at the
    // contact.
    Model m({Circle(0, 0, 10), Circle(10, 0, 10)});
    removeAndCheck(m);
    EXPECT_EQ(LiveSides(m.polygons[1]).size(), 256u);
    EXPECT_EQ(LiveSides(m.polygons[2]).size(), 256u);
}

TEST(InnerSides, OneFigureChangesNothingAndShowsNoIndicator)
{
    Model m({RoundedRect(0, 0, 20, 10, 2)});
    const auto before = m.polygons;
    Recorder r;
    // An indicator and a text lookup are both supplied, so the empty record shows that the run
    // itself decides not to use them.
    EliminaLatiInterni(m.polygons, m.figures, &r, [](int n) { return QString::number(n); });
    EXPECT_TRUE(samePolygons(before, m.polygons));
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(r.steps, 0);
}

TEST(InnerSides, IndicatorShowsMessage219AndStepsOncePerPair)
{
    // The third figure is apart from the others: its pairs are skipped and
    // still stepped.
    Model m({Rect(0, 0, 20, 10), Circle(10, 0, 6), Rect(100, 100, 1, 1)});
    Recorder r;
    int asked = 0;
    EliminaLatiInterni(m.polygons, m.figures, &r, [&](int n) {
        asked = n;
        return QStringLiteral("Calcolo del contorno");
    });
    EXPECT_EQ(asked, 219);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"create Calcolo del contorno", "range 0 9", "destroy"}));
    // Three figures give a range of 3 * 3 = 9. Skipped pairs must step too, or the indicator would
    // end short of its range.
    EXPECT_EQ(r.steps, 9);
}

TEST(InnerSides, TypicalModels)
{
    // These cases have no hand-worked sides; CheckOutline alone judges them, and the trace names
    // the case that failed.
    struct Case {
        const char* what;
        std::vector<Primitiva> figures;
    } cases[] = {
        {"rounded rectangle", {RoundedRect(0, 0, 40, 20, 4)}},
        {"circle over a rectangle", {Rect(0, 0, 20, 10), Circle(10, 5, 8)}},
        {"rectangle over a circle", {Circle(0, 0, 12), Rect(6, 0, 10, 4)}},
        {"two touching rectangles", {Rect(0, 0, 10, 10), Rect(10, 2, 10, 4)}},
        // The inner bar's long sides end on the outer boundary: cut, not deleted by their ends.
        {"bar spanning a rectangle's width", {Rect(5, 5, 10, 10), Rect(5, 5, 10, 4)}},
        {"rectangles touching at a corner", {Rect(0, 0, 10, 10), Rect(10, 10, 10, 10)}},
        {"trapezoid and rectangle", {Trapezoid(0, 0, 20, 10, 10), Rect(0, 5, 6, 6)}},
        {"rounded trapezoid and circle", {RoundedTrapezoid(0, 0, 20, 8, 12, 2), Circle(0, 6, 7)}},
        {"rounded trapezoid over rounded rectangle",
         {RoundedRect(0, 0, 30, 10, 3), RoundedTrapezoid(8, 6, 12, 4, 10, 1.5)}},
        {"chamfered rectangle and triangle", {ChamferedRect(0, 0, 20, 20, 4), Trapezoid(0, 9, 10, 0, 8)}},
        {"three circles in a row", {Circle(0, 0, 10), Circle(7, 0, 10), Circle(14, 0, 10)}},
        {"ten figures over each other", AllOverlapping(10)},
        {"a row of twenty figures", Neighbours(20)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Model m(c.figures);
        removeAndCheck(m);
    }
}

TEST(InnerSides, CrossingBarsAreCutAtEverySide)
{
    // The bars overlap in the square from -2 to 2. Each long side crosses the other bar fully and
    // is cut at -2 and 2, leaving two live pieces, so each bar ends with four long pieces and its
    // two short ends.
    Model m({Rect(0, 0, 40, 4), Rect(0, 0, 4, 40)});
    removeAndCheck(m);
    EXPECT_EQ(
        liveOf(m, 1),
        Describe(
            {{-20, -2, -2, -2}, {2, -2, 20, -2}, {20, -2, 20, 2}, {20, 2, 2, 2}, {-2, 2, -20, 2}, {-20, 2, -20, -2}}));
    EXPECT_EQ(
        liveOf(m, 2),
        Describe(
            {{-2, -20, 2, -20}, {2, -20, 2, -2}, {2, 2, 2, 20}, {2, 20, -2, 20}, {-2, 20, -2, 2}, {-2, -2, -2, -20}}));
}

TEST(InnerSides, RectangleCrossedByTwelveBars)
{
    // The rectangle spans 0 to 130 by 0 to 10. Bar b covers x from 10b - 1 to 10b + 1 and sticks
    // out by 10 above and below, so both long sides are cut twelve times.
    std::vector<Primitiva> figs{Rect(65, 5, 130, 10)};
    for (int b = 1; b <= 12; ++b)
        figs.push_back(Rect(10.0 * b, 5, 2, 30));
    Model m(figs);
    removeAndCheck(m);
    std::vector<Segment> expected{{130, 0, 130, 10}, {0, 10, 0, 0}};
    double x = 0;
    // Twelve bars leave thirteen gaps. The first runs from 0 to 9, the second from 11 to 19, and
    // the last from 121 to the right side at 130. Bottom pieces run left to right and top pieces
    // right to left, keeping the counter-clockwise direction.
    for (int b = 1; b <= 13; ++b) {
        const double next = b <= 12 ? 10.0 * b - 1 : 130;
        expected.push_back({x, 0, next, 0});
        expected.push_back({next, 10, x, 10});
        x = 10.0 * b + 1;
    }
    EXPECT_EQ(liveOf(m, 1), Describe(expected));
    for (int b = 2; b <= 13; ++b) {
        // Polygon b belongs to bar b - 1, because polygon 1 is the rectangle: b = 2 gives x from 9
        // to 11.
        const double xl = 10.0 * (b - 1) - 1, xr = xl + 2;
        EXPECT_EQ(liveOf(m, b), Describe({{xl, -10, xr, -10},
                                          {xr, -10, xr, 0},
                                          {xr, 10, xr, 20},
                                          {xr, 20, xl, 20},
                                          {xl, 20, xl, 10},
                                          {xl, 0, xl, -10}}))
            << "bar " << b - 1;
    }
}

TEST(InnerSides, CuttingDoesNotRunAway)
{
    // A rounded rectangle overlapped by three figures: each real crossing
    // adds two sides, the pieces cut out are not cut again.
    Model m(
        {RoundedRect(0, 0, 40, 20, 5), Circle(-20, 0, 12), Rect(0, 10, 10, 8), RoundedTrapezoid(20, -8, 14, 6, 10, 2)});
    removeAndCheck(m);
    EXPECT_LT(m.polygons[1].NLati, 300);
    // The circle starts with 256 chords, so the limit leaves room for at most 43 more sides, or 21
    // splits of two sides each.
    for (size_t j = 2; j < m.polygons.size(); ++j)
        EXPECT_LT(m.polygons[j].NLati, 300) << j;
}

TEST(InnerSides, SelfCrossingFiguresEndWithAResult)
{
    // Corner radii above half a side make outlines that cross themselves.
    Model m({RoundedRect(0, 0, 10, 6, 5), RoundedTrapezoid(4, 0, 10, 4, 6, 4), Circle(0, 2, 6),
             RoundedRect(3, -2, 8, 8, 6)});
    // The result is checked for form and size only, not against the figures. The bound of 5000
    // sides catches a run that keeps cutting its own pieces.
    m.removeInnerSides();
    for (size_t j = 1; j < m.polygons.size(); ++j) {
        EXPECT_TRUE(IsWellFormed(m.polygons[j]));
        EXPECT_LT(m.polygons[j].NLati, 5000) << j;
    }
}

TEST(InnerSides, PruningNeverChangesTheResult)
{
    const std::vector<std::vector<Primitiva>> layouts = {
        {Rect(0, 0, 20, 10), Rect(10, 0, 20, 4)},
        {Rect(5, 5, 10, 10), Rect(15, 5, 10, 10)},
        {Circle(0, 0, 10), Circle(10, 0, 10), Circle(5, 5, 10)},
        {RoundedRect(0, 0, 40, 20, 5), Circle(-20, 0, 12), Rect(0, 10, 10, 8), RoundedTrapezoid(20, -8, 14, 6, 10, 2)},
        {RoundedRect(0, 0, 10, 6, 5), RoundedTrapezoid(4, 0, 10, 4, 6, 4), Circle(0, 2, 6)},
        {Trapezoid(0, 0, 0.002, 10, 10), Rect(6, 3, 8, 2), ChamferedRect(-3, -3, 6, 6, 1)},
        // Long sides meeting at a shallow angle, far from the origin.
        {Rect(5000, 3000, 4000, 10), Trapezoid(5000, 3003, 3990, 3980, 6), Circle(3000, 3005, 11)},
        // The benchmark's layouts.
        AllOverlapping(10),
        Neighbours(10),
    };
    for (size_t n = 0; n < layouts.size(); ++n) {
        Model on(layouts[n]);
        // The copy is taken before either run, so both start from the same polygons and a
        // difference can only come from the pruning.
        Model off = on;
        EliminaLatiInterni(on.polygons, on.figures, nullptr, {}, Pruning::On);
        EliminaLatiInterni(off.polygons, off.figures, nullptr, {}, Pruning::Off);
        EXPECT_TRUE(samePolygons(on.polygons, off.polygons)) << "layout " << n;
    }
}

// --- The pruned run against the full scan ----------------------------------
//
// Whatever the pruning skips, the sides left must be the full scan's, bit for
// bit and in the same order: the outline is drawn and compared from them.

namespace {

bool sameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Comparing the bits tells 0.0 from -0.0, which == treats as equal, and lets a NaN match
        // an identical NaN.
        if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i]))
            return false;
    }
    return true;
}

// Empty when the two runs left the same sides, else the first difference.
std::string differenceOf(const std::vector<Poligono>& a, const std::vector<Poligono>& b)
{
    if (a.size() != b.size())
        return "polygon count";
    for (size_t i = 1; i < a.size(); ++i) {
        const std::string at = "polygon " + std::to_string(i) + ": ";
        // The count comes first because one extra split shifts all later sides, and a report of
        // differing kinds or coordinates would then hide the cause.
        if (a[i].NLati != b[i].NLati)
            return at + "side count " + std::to_string(a[i].NLati) + " against " + std::to_string(b[i].NLati);
        if (a[i].IPrimitiva != b[i].IPrimitiva || a[i].TipoLato != b[i].TipoLato)
            return at + "side kinds";
        if (!sameBits(a[i].X1, b[i].X1) || !sameBits(a[i].Y1, b[i].Y1) || !sameBits(a[i].X2, b[i].X2)
            || !sameBits(a[i].Y2, b[i].Y2))
            return at + "coordinates";
    }
    return {};
}

std::string prunedAgainstFullScan(const std::vector<Primitiva>& figs)
{
    Model pruned(figs);
    Model full = pruned;
    EliminaLatiInterni(pruned.polygons, pruned.figures, nullptr, {}, Pruning::On);
    EliminaLatiInterni(full.polygons, full.figures, nullptr, {}, Pruning::Off);
    return differenceOf(pruned.polygons, full.polygons);
}

// Figures of every kind heaped on a small area, so that most pairs overlap.
// With `grid` the centres and sizes are whole or half units: sides then
// share lines, ends and corners, where the crossing tolerances decide.
std::vector<Primitiva> randomHeap(std::mt19937& g, int n, bool grid, double x0, double y0)
{
    // A 32-bit draw divided by 2^32 lies in 0 to just under 1. The standard fixes the output of
    // mt19937 but not that of its distributions, so this scaling keeps the heaps the same across
    // libraries.
    auto uniform = [&g](double lo, double hi) { return lo + (hi - lo) * (g() / 4294967296.0); };
    // On the grid a value is rounded to the nearest half: 3.3 doubles to 6.6, rounds to 7 and
    // becomes 3.5.
    auto value = [&](double lo, double hi) { return grid ? std::round(uniform(lo, hi) * 2) / 2 : uniform(lo, hi); };
    std::vector<Primitiva> figs;
    for (int k = 0; k < n; ++k) {
        const double xc = x0 + value(-8, 8), yc = y0 + value(-8, 8);
        const double b = value(2, 20), h = value(2, 16);
        // The range ends half a unit below half the shorter side, so corners do not meet: b = 20
        // and h = 6 allow 0.5 to 2.5. As b and h are at least 2, the upper end never falls below
        // 0.5.
        const double r = std::max(0.5, value(0.5, std::min(b, h) / 2 - 0.5));
        switch (g() % 6) {
        case 0: figs.push_back(Circle(xc, yc, b)); break;
        case 1: figs.push_back(Rect(xc, yc, b, h)); break;
        case 2: figs.push_back(RoundedRect(xc, yc, b, h, r)); break;
        case 3: figs.push_back(ChamferedRect(xc, yc, b, h, r)); break;
        // One trapezoid in three, on average, gets an upper base of 0 and so becomes a triangle.
        case 4: figs.push_back(Trapezoid(xc, yc, b, g() % 3 == 0 ? 0 : value(1, 20), h)); break;
        default: figs.push_back(RoundedTrapezoid(xc, yc, b, value(1, 20), h, std::min(r, 2.0))); break;
        }
    }
    return figs;
}

}  // namespace

TEST(InnerSides, PrunedRunLeavesTheFullScansSides)
{
    struct Case {
        std::string what;
        std::vector<Primitiva> figures;
    };
    std::vector<Case> cases = {
        {"benchmark, 10 over each other", AllOverlapping(10)},
        {"benchmark, 20 over each other", AllOverlapping(20)},
        {"benchmark, row of 20", Neighbours(20)},
    };
    std::mt19937 g(20261217);
    // The fixed seed makes each heap repeatable, but all heaps draw from one generator, so
    // changing the draws of one changes those after it. Odd numbers use the grid.
    for (int n = 0; n < 60; ++n) {
        const bool grid = n % 2 == 1;
        // Some heaps far from the origin, where the rounding is coarser.
        const double far = n % 5 == 4 ? 25000.0 * (n % 3 + 1) : 0.0;
        // Heaps hold 2 to 8 figures. Number 4 is the first one moved away, with far = 25000 * (4 %
        // 3 + 1) = 50000, and so is centred on (50000, -25000).
        cases.push_back({"heap " + std::to_string(n), randomHeap(g, 2 + n % 7, grid, far, -far / 2)});
    }
    for (const Case& c : cases)
        EXPECT_EQ(prunedAgainstFullScan(c.figures), "") << c.what;
}

TEST(InnerSides, BadFigureIndexEndsTheRunUnchanged)
{
    std::vector<std::string> faults;
    auto previous = SetFaultReporter([&](const char* p, int, const char*) { faults.emplace_back(p); });
    Model m({Rect(0, 0, 20, 10), Rect(10, 0, 20, 4)});
    // The model has two figures, so index 5 points past the list. The run must notice this before
    // it edits a side or creates the indicator.
    m.polygons[2].IPrimitiva = 5;
    const auto before = m.polygons;
    Recorder r;
    EliminaLatiInterni(m.polygons, m.figures, &r);
    EXPECT_TRUE(samePolygons(before, m.polygons));
    EXPECT_TRUE(r.calls.empty());
    EXPECT_FALSE(Pinterno(0, 0, m.polygons[2], m.figures));
    // The reporter refers to the local list of faults, so it has to be replaced before that list
    // goes out of scope.
    SetFaultReporter(previous);
    EXPECT_EQ(faults, (std::vector<std::string>{"Georut.EliminaLatiInterni", "Georut.Pinterno"}));
}
