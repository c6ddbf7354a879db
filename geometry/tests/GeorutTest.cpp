/*
 * Pins down the numeric behaviour of the plane geometry helpers: slopes, intersections,
 * projections, boxes, angles and polar conversion. Results that callers may compare exactly are
 * checked with EXPECT_EQ, down to the last digit of the shortened pi; the others get a small
 * tolerance. Most tests call one helper on literal values or a table of cases, and share no state.
 * The exception is the fault reporter, which is global and is swapped for the length of one test.
 */
#include "geometry/Georut.h"

#include "geometry/Faults.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace tavix::Georut;

namespace {

// Collects the procedure names of reported faults while it lives, then puts the earlier reporter
// back. The installed lambda holds this object's address, so the log must stay where it was
// created until it is destroyed.
struct FaultLog {
    std::vector<std::string> procedures;
    FaultReporter previous;
    FaultLog()
    {
        previous = SetFaultReporter([this](const char* p, int, const char*) { procedures.emplace_back(p); });
    }
    ~FaultLog() { SetFaultReporter(previous); }
};

}  // namespace

TEST(Georut, PiConstantsAreTheFifteenDigitValue)
{
    EXPECT_EQ(Pi, 3.14159265358979);
    EXPECT_EQ(TwoPi, 6.28318530717958);
    EXPECT_EQ(ThreeHalvesPi, 4.712388980384685);
    // The double nearest to pi differs from the 15-digit value, so replacing Pi with a library
    // constant would fail here.
    EXPECT_NE(Pi, 3.141592653589793);
}

TEST(Georut, DistOfTwoPoints)
{
    EXPECT_EQ(Dist(0, 0, 3, 4), 5);
    EXPECT_EQ(Dist(-1, -1, -1, -1), 0);
}

struct SlopeCase {
    double x1, y1, x2, y2, slope;
};

TEST(Georut, Tg2PTreatsNearVerticalsAsSignedHugeSlope)
{
    // The sign of a vertical's slope follows the direction from the first point to the second, so
    // swapping the two points of a vertical side changes the result.
    const SlopeCase cases[] = {
        {0, 0, 0, 0, 0},         // coincident points
        {0, 0, 0, 5, 1e12},      // rising vertical
        {0, 0, 0, -5, -1e12},    // falling vertical
        {0, 0, 1e-13, 1, 1e12},  // |dx| below 1e-12 is vertical
        {0, 0, 2, 1, 0.5},      {1, 1, -1, 3, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tg2P(c.x1, c.y1, c.x2, c.y2), c.slope) << c.x2 << "," << c.y2;
}

TEST(Georut, Ret2pGivesSlopeAndIntercept)
{
    double m = 0, q = 0;
    // Slope (7 - 3) / (3 - 1) = 2, intercept 3 - 2 * 1 = 1.
    ret2p(1, 3, 3, 7, m, q);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(q, 1);
}

TEST(Georut, IntersezOfLines)
{
    double x = 0, y = 0;
    intersez(1, 0, -1, 4, x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 2);

    // Equal slopes: parallel, X = 1e12 and Y on line 1.
    intersez(2, 1, 2, 3, x, y);
    EXPECT_EQ(x, 1e12);
    EXPECT_EQ(y, 1e12 * 2 + 1);

    // Two verticals are parallel the same way.
    intersez(1e12, -5e12, 1e12, -7e12, x, y);
    EXPECT_EQ(x, 1e12);

    // A horizontal line against a vertical one takes Y from the horizontal.
    intersez(0, 3, 1e12, -5e12, x, y);
    EXPECT_EQ(y, 3);
    // The vertical x = 5 is written as slope 1e12 with intercept -5e12. Solving for y = 3 gives x
    // = 5 + 3e-12, hence the tolerance on x while y is exact.
    EXPECT_NEAR(x, 5, 1e-9);
    intersez(1e12, -5e12, 0, 3, x, y);
    EXPECT_EQ(y, 3);
    EXPECT_NEAR(x, 5, 1e-9);
}

// Ends are given as x1, y1, x2, y2 for both segments; xi and yi are the expected point even where
// result is false.
struct SegCase {
    const char* what;
    double a[4], b[4];
    bool result;
    double xi, yi;
};

TEST(Georut, IntersezSegCases)
{
    const SegCase cases[] = {
        {"crossing", {0, 0, 2, 2}, {0, 2, 2, 0}, true, 1, 1},
        {"two verticals overlapping", {1, 0, 1, 5}, {1, 2, 1, 8}, false, 1, 0},
        {"collinear overlap", {0, 0, 4, 4}, {2, 2, 6, 6}, false, 1e12, 1e12},
        {"common end", {0, 0, 1, 1}, {1, 1, 2, 0}, true, 1, 1},
        {"zero length on a segment", {3, 2, 3, 2}, {0, 2, 10, 2}, true, 3, 2},
        {"zero length off the line", {3, 2.1, 3, 2.1}, {0, 2, 10, 2}, false, 3, 2},
        {"zero length against a vertical", {3, 2, 3, 2}, {3, 0, 3, 5}, false, 3, 2},
        {"vertical B, point beyond A", {0, 0, 1, 1}, {3, 0, 3, 5}, false, 3, 3},
        {"vertical A against slanted B", {1, -5, 1, 5}, {0, 0, 2, 2}, true, 1, 1},
    };
    for (const auto& c : cases) {
        // The start values match no expected point, so a call that leaves xi or yi unwritten
        // fails.
        double xi = -99, yi = -99;
        const bool r = IntersezSeg(c.a[0], c.a[1], c.a[2], c.a[3], c.b[0], c.b[1], c.b[2], c.b[3], xi, yi);
        EXPECT_EQ(r, c.result) << c.what;
        // The point is written also when the result is false.
        EXPECT_NEAR(xi, c.xi, 1e-9) << c.what;
        EXPECT_NEAR(yi, c.yi, 1e-9) << c.what;
    }
}

TEST(Georut, PsuSegmentoPositions)
{
    EXPECT_EQ(PsuSegmento(0, 0, 10, 0, 0, 5e-10), 1);  // within 1e-9 of an end
    EXPECT_EQ(PsuSegmento(0, 0, 10, 0, 10, -5e-10), 1);
    EXPECT_EQ(PsuSegmento(0, 0, 10, 0, 5, 0), 3);          // midpoint
    // An overshoot of 1e-6 is a thousand times the end tolerance of 1e-9, so the point no longer
    // counts as the end.
    EXPECT_EQ(PsuSegmento(0, 0, 10, 0, 10 + 1e-6, 0), 0);  // beyond an end
    EXPECT_EQ(PsuSegmento(0, 0, 10, 0, 5, 1e-3), 0);       // off the segment
    EXPECT_EQ(PsuSegmento(2, 2, 2, 2, 2, 2.5), 0);         // zero length, other point
    EXPECT_EQ(PsuSegmento(2, 2, 2, 2, 2, 2), 1);           // zero length, at the point
}

TEST(Georut, PProjSegFeet)
{
    double x = 0, y = 0;
    PProjSeg(5, 7, 0, 1, 10, 1, x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 1);
    PProjSeg(5, 7, 2, 0, 2, 10, x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 7);
    PProjSeg(0, 2, 0, 0, 2, 2, x, y);
    EXPECT_NEAR(x, 1, 1e-12);
    EXPECT_NEAR(y, 1, 1e-12);
    // The foot is taken on the endless line: (20, 0) falls on y = x at (10, 10), though the
    // segment stops at (1, 1). Callers that need a point on the segment must test for it.
    PProjSeg(20, 0, 0, 0, 1, 1, x, y);  // beyond the segment's ends
    EXPECT_NEAR(x, 10, 1e-12);
    EXPECT_NEAR(y, 10, 1e-12);
}

TEST(Georut, IndPiuVicPrefersTheFirstOnATie)
{
    EXPECT_EQ(IndPiuVic(1, 0, -1, 0, 0, 0), 1);
    EXPECT_EQ(IndPiuVic(3, 0, 1, 0, 0, 0), 2);
    EXPECT_EQ(IndPiuVic(1, 0, 3, 0, 0, 0), 1);
}

TEST(Georut, MaxMinGrowsOnlyForPointsOutside)
{
    double xmax = 10, ymax = 5, xmin = 0, ymin = 0;
    MaxMin(10, 0, xmax, ymax, xmin, ymin);  // on the border
    EXPECT_EQ(xmax, 10);
    EXPECT_EQ(ymax, 5);
    EXPECT_EQ(xmin, 0);
    EXPECT_EQ(ymin, 0);
    // The limits carry over from the first call. The point (-2, 7) lies outside on two sides, so
    // only xmin and ymax move.
    MaxMin(-2, 7, xmax, ymax, xmin, ymin);
    EXPECT_EQ(xmax, 10);
    EXPECT_EQ(ymax, 7);
    EXPECT_EQ(xmin, -2);
    EXPECT_EQ(ymin, 0);
}

TEST(Georut, Atan2RangeAndNearZeroAbscissa)
{
    EXPECT_EQ(Atan2(0, 0), 0);
    EXPECT_EQ(Atan2(1, 0), Pi / 2);
    EXPECT_EQ(Atan2(-1, 0), -Pi / 2);
    EXPECT_EQ(Atan2(1, 1e-6), Pi / 2);             // |X| below 1e-5
    // Adding the half turn to Pi / 4 gives 1.25 * Pi, so angles in this quadrant come out above
    // Pi, unlike those of std::atan2.
    EXPECT_EQ(Atan2(-1, -1), 3.9269908169872383);  // 5pi/4 with the 15-digit pi, not -3pi/4
    EXPECT_EQ(Atan2(0, -1), Pi);
    EXPECT_NEAR(Atan2(1, 1), 0.7853981633974483, 1e-16);
}

TEST(Georut, AcosEndsAndDomain)
{
    EXPECT_EQ(Acos(1.0000005), 0);
    // The true arc cosine of -0.9999995 is about 0.001 below pi, so the exact Pi shows that
    // arguments this near to an end are taken as the end itself.
    EXPECT_EQ(Acos(-0.9999995), Pi);
    EXPECT_NEAR(Acos(0.5), 1.0471975511965979, 1e-15);
    FaultLog log;
    EXPECT_EQ(Acos(2), 0);
    ASSERT_EQ(log.procedures.size(), 1u);
    EXPECT_EQ(log.procedures[0], "Georut.Acos");
}

struct PolarCase {
    double x, y, L, alfa;
};

TEST(Georut, ToPolarExactResults)
{
    // A quarter turn at full precision, converted to degrees with the shorter Pi, comes out about
    // 9e-14 above 90. These digits are expected as they are, so rounding the angle would break the
    // table.
    const PolarCase cases[] = {
        {0, 0, 0, 0},
        {-1, 0, 1, 180},
        {0, -1, 1, -90.00000000000009},
        {0, 1, 1, 90.00000000000009},
        {3, 4, 5, 53.13010235415604},
        {-1, -1e-20, 1, -180},  // -180 is reachable and left as it is
        {1e-10, 0, 1e-10, 0},   // length below 1e-9
    };
    for (const auto& c : cases) {
        double L = -1, a = -1;
        ToPolar(c.x, c.y, L, a);
        EXPECT_EQ(L, c.L) << c.x << "," << c.y;
        EXPECT_EQ(a, c.alfa) << c.x << "," << c.y;
    }
}

// Centres just off an axis keep their angle, so they come back in place.
TEST(Georut, ToPolarRoundTripsNearTheAxes)
{
    const struct {
        double x, y;
    } cases[] = {{100, 0.1}, {-100, 0.1}, {100, -0.1}, {0, -10}, {0.1, 100}};
    // At (100, 0.1) the angle is only about 0.057 degrees. Snapping it to 0 would move the point
    // by 0.1, far beyond the tolerance.
    for (const auto& c : cases) {
        double L = 0, a = 0, x = 0, y = 0;
        ToPolar(c.x, c.y, L, a);
        ToCartesian(L, a, x, y);
        EXPECT_NEAR(x, c.x, 1e-9) << c.x << "," << c.y;
        EXPECT_NEAR(y, c.y, 1e-9) << c.x << "," << c.y;
        EXPECT_LE(std::fabs(a), 180.0);
    }
}

TEST(Georut, ToCartesianUsesTheFifteenDigitPi)
{
    double x = 0, y = 0;
    ToCartesian(10, 90, x, y);
    EXPECT_NE(x, 0);
    // Half of the 15-digit pi is about 1.6e-15 short of a right angle, and the length 10 scales
    // that to 1.6e-14.
    EXPECT_NEAR(x, 1.6155445744325867e-14, 1e-28);
    EXPECT_EQ(y, 10);
    ToCartesian(2, 0, x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 0);
}
