#include <gtest/gtest.h>

#include "platform/cad/Geometry.h"
#include "platform/cad/Shapes.h"
#include "platform/cad/StrokeFont.h"

using namespace cad;

TEST(Geometry, ArcThroughThreePointsKeepsTheDirectionOfTravel) {
    const auto ccw = arcFrom3Points({1, 0}, {0, 1}, {-1, 0});
    ASSERT_TRUE(ccw);
    EXPECT_NEAR(ccw->c.x, 0, 1e-12);
    EXPECT_NEAR(ccw->r, 1, 1e-12);
    EXPECT_NEAR(ccw->sweep, kPi, 1e-12);
    const auto cw = arcFrom3Points({-1, 0}, {0, 1}, {1, 0});
    ASSERT_TRUE(cw);
    EXPECT_NEAR(cw->sweep, -kPi, 1e-12);
    EXPECT_FALSE(arcFrom3Points({0, 0}, {1, 1}, {2, 2}));
}

TEST(Geometry, BulgeArcsAndTheirBounds) {
    // Bulge 1 is a half circle to the left of travel.
    const ArcGeom a = arcFromBulge({0, 0}, {2, 0}, 1.0);
    EXPECT_NEAR(a.c.x, 1, 1e-12);
    EXPECT_NEAR(a.c.y, 0, 1e-12);
    EXPECT_NEAR(a.r, 1, 1e-12);
    const Box b = arcBox(a);
    EXPECT_NEAR(b.y1, -1, 1e-12);  // counter-clockwise from (0,0) to (2,0) passes below
    EXPECT_NEAR(b.y2, 0, 1e-12);
    const ArcGeom c = arcFromBulge({0, 0}, {2, 0}, -1.0);
    EXPECT_NEAR(arcBox(c).y2, 1, 1e-12);
}

TEST(Geometry, RoundedCornersBecomeTangentArcs) {
    PolylineEnt p;
    p.smooth = 7;
    p.radius = 1;
    p.closed = true;
    for (Vec2 v : {Vec2{0, 0}, Vec2{10, 0}, Vec2{10, 10}, Vec2{0, 10}}) p.v.push_back({v, 0, 0});
    const auto path = bulgePath(p);
    ASSERT_EQ(path.size(), 8u);
    const Box b = bulgePathBox(path, true);
    EXPECT_NEAR(b.x1, 0, 1e-12);
    EXPECT_NEAR(b.y2, 10, 1e-12);
    EXPECT_NEAR(path[1].p.x, 1, 1e-12);  // tangent point after the first corner
}

TEST(Geometry, MirrorAndInsertTransforms) {
    const Affine m = Affine::mirrorLine({0, 0}, {0, 1});
    const Vec2 p = m.map({3, 4});
    EXPECT_NEAR(p.x, -3, 1e-12);
    EXPECT_NEAR(p.y, 4, 1e-12);
    EXPECT_TRUE(m.mirrors());
    const Affine ins = Affine::insert({1, 1}, {10, 0}, 90, 2, 2);
    const Vec2 q = ins.map({2, 1});
    EXPECT_NEAR(q.x, 10, 1e-12);
    EXPECT_NEAR(q.y, 2, 1e-12);
}

TEST(StrokeFont, MetricsComeFromTheBuiltInSimplexFont) {
    const StrokeFont& f = StrokeFont::simplex();
    EXPECT_GT(f.glyph(QLatin1Char('A')).strokes.size(), 0u);
    EXPECT_GT(f.width(QStringLiteral("WWW")), f.width(QStringLiteral("iii")));
    TextEnt t;
    t.text = QStringLiteral("H");
    t.height = 10;
    const Box b = f.textBox(t);
    EXPECT_NEAR(b.y1, 0, 1e-9);   // capital sits on the baseline
    EXPECT_NEAR(b.y2, 10, 1e-9);  // and is as tall as the text height
    t.align = 2 + 3 * 2;          // right, top
    const Box r = f.textBox(t);
    EXPECT_LE(r.x2, 1e-9);
    EXPECT_NEAR(r.y2, 0, 1e-9);
}

TEST(StrokeFont, AccentedLettersAreTheirBaseLetterWithAnAccent) {
    const StrokeFont& f = StrokeFont::simplex();
    const auto& a = f.glyph(QChar(0x00E0));  // à
    const auto& base = f.glyph(QLatin1Char('a'));
    EXPECT_EQ(a.advance, base.advance);
    EXPECT_EQ(a.strokes.size(), base.strokes.size() + 1);
    EXPECT_GT(a.box.y2, base.box.y2);
    EXPECT_NE(&f.glyph(QChar(0x00B0)), &f.glyph(QLatin1Char('?')));
    EXPECT_EQ(&f.glyph(QChar(0x4E2D)), &f.glyph(QLatin1Char('?')));  // not in the font
}
