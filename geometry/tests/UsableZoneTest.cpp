/*
 * Checks how a box is turned about its insertion point and whether the turned box fits the usable
 * zone. Whole quarter turns must give exact sines and cosines, since the fit is judged without
 * slack and a stray last digit would refuse a box that just touches the border. A double zone adds
 * a band that no corner may enter and no side may jump across.
 */
#include "geometry/UsableZone.h"

#include "geometry/Faults.h"
#include "geometry/Georut.h"
#include "geometry/Rotation.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace tavix;
using namespace tavix::Georut;

namespace {

Maschera box(double xmin, double ymin, double xmax, double ymax)
{
    Maschera m;
    m.Xmin = xmin;
    m.Ymin = ymin;
    m.Xmax = xmax;
    m.Ymax = ymax;
    return m;
}

// Zone 0..200 by 0..100; band 90..110 when double.
Zona zone(bool doppia)
{
    // The values go in the order X1, X2, X3, X4, Y1, Y2: both outer X limits, then the edges of
    // the band, then the Y limits.
    return {0, 200, 90, 110, 0, 100, doppia};
}

}  // namespace

TEST(Rotation, WholeQuarterTurnsAreExact)
{
    struct Case {
        double angle, c, s;
    } cases[] = {
        {0, 1, 0},    {90, 0, 1},    {180, -1, 0}, {270, 0, -1}, {360, 1, 0},
        {-90, 0, -1}, {-180, -1, 0}, {-270, 0, 1}, {450, 0, 1},  {-720, 1, 0},
    };
    // The comparison is exact: 450 must act as 90 and -720 as 0, with no residue such as the 6e-17
    // a computed cosine of 90 degrees leaves.
    for (const auto& c : cases) {
        const auto r = Rotation::degrees(c.angle);
        EXPECT_EQ(r.cos, c.c) << c.angle;
        EXPECT_EQ(r.sin, c.s) << c.angle;
    }
}

TEST(Rotation, OtherAnglesUseTheFifteenDigitPi)
{
    // 89.9 and 1e-9 lie close to a quarter turn without being one, and must not be snapped to it.
    for (double a : {30.0, 45.0, 89.9, -135.5, 1e-9}) {
        const auto r = Rotation::degrees(a);
        EXPECT_EQ(r.cos, std::cos(a * Pi / 180)) << a;
        EXPECT_EQ(r.sin, std::sin(a * Pi / 180)) << a;
    }
}

TEST(Rotation, TurnedCornersInOrder)
{
    // The corners go round from the origin along the width first. A turn of 90 takes (x, y) to
    // (-y, x), so the third corner (30, 10) lands on (-10, 30).
    const auto c = TurnedCorners(Rotation::degrees(90), 0, 0, 30, 10);
    const double expected[4][2] = {{0, 0}, {0, 30}, {-10, 30}, {-10, 0}};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(c[static_cast<size_t>(n)].x + 0.0, expected[n][0]) << n;
        EXPECT_EQ(c[static_cast<size_t>(n)].y, expected[n][1]) << n;
    }
}

struct ZoneCase {
    const char* what;
    double x, y;
    Maschera m;
    double angle;
    bool doppia;
    bool fits;
};

TEST(ZoneTest, BoxesAgainstZoneAndBand)
{
    // Limits count as inside: 170 + 30 = 200 still fits. In a double zone the corners alone do not
    // decide: from 89 a width of 22 ends at 111, both clear of the band 90..110, yet the box lies
    // across it. Turned by -45, the corner (30, 0) drops about 21.2, from y = 1 to below zero.
    const ZoneCase cases[] = {
        {"inside", 10, 10, box(0, 0, 30, 10), 0, false, true},
        {"corner exactly on ZonaX2", 170, 10, box(0, 0, 30, 10), 0, false, true},
        {"past ZonaX2", 170.000001, 10, box(0, 0, 30, 10), 0, false, false},
        {"on ZonaY1 and ZonaX1", 0, 0, box(0, 0, 30, 10), 0, false, true},
        {"below ZonaY1", 10, -0.5, box(0, 0, 30, 10), 0, false, false},
        {"above ZonaY2", 10, 95, box(0, 0, 30, 10), 0, false, false},
        {"across the band of a single zone", 80, 10, box(0, 0, 40, 10), 0, false, true},
        {"across the band: corners beyond both edges", 89, 10, box(0, 0, 22, 10), 0, true, false},
        {"right side exactly on ZonaX3", 60, 10, box(0, 0, 30, 10), 0, true, true},
        {"left side exactly on ZonaX4", 110, 10, box(0, 0, 30, 10), 0, true, true},
        {"a corner inside the band", 70, 10, box(0, 0, 30, 10), 0, true, false},
        {"wholly in the band", 95, 10, box(0, 0, 5, 10), 0, true, false},
        {"box relative to the insertion point", 50, 50, box(-50, -50, 150, 50), 0, false, true},
        {"turned 180 about the insertion point", 30, 10, box(0, 0, 30, 10), 180, false, true},
        {"turned 45 past ZonaY1", 10, 1, box(0, 0, 30, 10), -45, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ControllaSeInZonaUtile(c.x, c.y, c.m, c.angle, zone(c.doppia)), c.fits) << c.what;
}

TEST(ZoneTest, QuarterTurnTouchingTheBorderFits)
{
    // The box (0,0)-(30,10) turned by 90 degrees at (0,0) is (-10,0)-(0,30).
    const Zona z{-10, 100, 0, 0, 0, 30, false};
    EXPECT_TRUE(ControllaSeInZonaUtile(0, 0, box(0, 0, 30, 10), 90, z));
    EXPECT_TRUE(ControllaSeInZonaUtile(0, 0, box(0, 0, 30, 10), -270, z));
    // With the converted angle's cosine the top would end past 30.
    const double a = 90 * Pi / 180;
    EXPECT_GT(std::sin(a) * 30 + std::cos(a) * 10, 30.0);
    // A real overshoot is still refused.
    EXPECT_FALSE(ControllaSeInZonaUtile(0, 1e-9, box(0, 0, 30, 10), 90, z));
}

TEST(ZoneTest, BandJumpByASideAtAQuarterTurn)
{
    // Turned 90: corners at x = X and X - 10; placed so they straddle the band.
    const Zona z{0, 200, 90, 95, 0, 100, true};
    EXPECT_FALSE(ControllaSeInZonaUtile(96, 10, box(0, 0, 30, 10), 90, z));  // corners at 96 and 86
    EXPECT_TRUE(ControllaSeInZonaUtile(105, 10, box(0, 0, 30, 10), 90, z));  // corners at 105 and 95
}
