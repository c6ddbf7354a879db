#include "platform/cad/Geometry.h"

#include "platform/cad/DimensionLayout.h"
#include "platform/cad/Shapes.h"
#include "platform/cad/StrokeFont.h"

#include <cmath>
#include <optional>

#include <gtest/gtest.h>

using namespace cad;

TEST(Geometry, ArcThroughThreePointsKeepsTheDirectionOfTravel)
{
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

TEST(Geometry, BulgeArcsAndTheirBounds)
{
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

TEST(Geometry, BulgesThatAreRoundingNoiseLeaveTheEdgeStraight)
{
    // A 200 x 100 rectangle whose edges carry near-zero bulges: as arcs their
    // centres would lie metres away (or at infinity for the subnormal one).
    for (const double noise : {1e-14, -1e-17, 4e-320, 1e-10, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(noise);
        const std::vector<Vertex> v{
            {{0, 0}, 0, noise}, {{200, 0}, 0, noise}, {{200, 100}, 0, -noise}, {{0, 100}, 0, noise}};
        const std::vector<Vec2> pts = flattenPath(v, true);
        ASSERT_EQ(pts.size(), 5u);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(pts[i], v[i].p);
        const Box b = bulgePathBox(v, true);
        EXPECT_EQ(b.x1, 0);
        EXPECT_EQ(b.y1, 0);
        EXPECT_EQ(b.x2, 200);
        EXPECT_EQ(b.y2, 100);
    }
    // The smallest bulge that still counts bends a 200 mm edge by 0.1 um;
    // its far centre costs no more than a hundredth of a micrometre.
    EXPECT_TRUE(isArcBulge(kMinBulge));
    EXPECT_FALSE(isArcBulge(kMinBulge / 2));
    const std::vector<Vertex> arc{{{0, 0}, 0, kMinBulge}, {{200, 0}, 0, 0}};
    const Box a = bulgePathBox(arc, false);
    EXPECT_NEAR(a.y1, -200 * kMinBulge / 2, 1e-5);
    EXPECT_NEAR(a.y2, 0, 1e-5);
    EXPECT_NEAR(a.x2, 200, 1e-5);
}

TEST(DimensionLayout, ATextWiderThanItsSpaceGoesAboveTheTextsThatFit)
{
    const DimStyle s;
    DimEnt d;
    d.p1 = {0, 0};
    d.p2 = {200, 0};
    d.pos = -20;
    // Room enough: centred just over the line, between the extension lines.
    const Box wide = StrokeFont::simplex().textBox(layoutDimension(d, s).text);
    EXPECT_NEAR((wide.x1 + wide.x2) / 2, 100, 1.0);
    EXPECT_GT(wide.y1, -20);
    // A span narrower than its text: a line higher, still centred, clear of the row below.
    d.p2 = {2, 0};
    const Box narrow = StrokeFont::simplex().textBox(layoutDimension(d, s).text);
    EXPECT_NEAR((narrow.x1 + narrow.x2) / 2, 1, 1.0);
    EXPECT_GT(narrow.y1, wide.y2);
    // Vertical: the text moves away from the line, to the left.
    d.type = DimType::Vertical;
    d.p1 = {0, 5};
    d.p2 = {0, 3};
    d.pos = 30;
    const Box v = StrokeFont::simplex().textBox(layoutDimension(d, s).text);
    EXPECT_LT(v.x2, 30 - s.textHeight());
    EXPECT_NEAR((v.y1 + v.y2) / 2, 4, 1.0);
    // A text moved by the user stays where it was put.
    d.hasTextPos = true;
    d.textPos = {7, 8};
    EXPECT_EQ(layoutDimension(d, s).text.p, (Vec2{7, 8}));
}

// Whatever its points, a dimension lays out finite lines, arrows and text:
// a span too short for a double's normal range has a direction too.
TEST(DimensionLayout, ASpanTooShortToMeasureStillLaysOutFinitePoints)
{
    const DimStyle s;
    auto finite = [](Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); };
    for (DimType type : {DimType::Radial, DimType::Diameter, DimType::Parallel, DimType::Angular}) {
        DimEnt d;
        d.type = type;
        d.c = {0, 0};
        d.p1 = {6.79e-313, 0};
        d.p2 = type == DimType::Parallel ? Vec2{1e-310, 1e-311} : Vec2{600, 0};
        d.pos = -100;
        const DimLayout L = layoutDimension(d, s);
        for (const auto& [a, b] : L.lines)
            EXPECT_TRUE(finite(a) && finite(b)) << static_cast<int>(type);
        for (const auto& t : L.arrows)
            for (Vec2 q : t)
                EXPECT_TRUE(finite(q)) << static_cast<int>(type);
        EXPECT_TRUE(finite(L.text.p)) << static_cast<int>(type);
        EXPECT_TRUE(std::isfinite(L.text.angle)) << static_cast<int>(type);
    }
}

TEST(Geometry, RoundedCornersBecomeTangentArcs)
{
    PolylineEnt p;
    p.smooth = 7;
    p.radius = 1;
    p.closed = true;
    for (Vec2 v : {Vec2{0, 0}, Vec2{10, 0}, Vec2{10, 10}, Vec2{0, 10}})
        p.v.push_back({v, 0, 0});
    const auto path = bulgePath(p);
    ASSERT_EQ(path.size(), 8u);
    const Box b = bulgePathBox(path, true);
    EXPECT_NEAR(b.x1, 0, 1e-12);
    EXPECT_NEAR(b.y2, 10, 1e-12);
    EXPECT_NEAR(path[1].p.x, 1, 1e-12);  // tangent point after the first corner
}

TEST(Geometry, MirrorAndInsertTransforms)
{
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

// A segment clipped against a box: the span given is the part within the
// box, edges included (t0 <= t1, both within 0..1, measured from the first
// point); a segment with no point within has none.
TEST(Geometry, ASegmentClippedToABoxKeepsThePartWithin)
{
    const Box box{0, 0, 10, 10};
    struct Case {
        const char* what;
        Vec2 a, c;
        std::optional<SegmentSpan> within;
    };
    const Case cases[] = {
        {"inside", {2, 2}, {8, 5}, SegmentSpan{0, 1}},
        {"outside", {12, 0}, {15, 10}, std::nullopt},
        {"outside, though its bounds overlap the box", {9, 12}, {12, 9}, std::nullopt},
        {"crossing", {-5, 5}, {15, 5}, SegmentSpan{0.25, 0.75}},
        {"crossing the other way", {15, 5}, {-5, 5}, SegmentSpan{0.25, 0.75}},
        {"entering and ending inside", {-10, 4}, {5, 4}, SegmentSpan{10.0 / 15, 1}},
        {"touching a corner", {5, 15}, {15, 5}, SegmentSpan{0.5, 0.5}},
        {"a point inside", {3, 4}, {3, 4}, SegmentSpan{0, 1}},
        {"a point on an edge", {10, 4}, {10, 4}, SegmentSpan{0, 1}},
        {"a point outside", {11, 4}, {11, 4}, std::nullopt},
        {"along an edge", {-5, 10}, {15, 10}, SegmentSpan{0.25, 0.75}},
        {"parallel to an edge, just outside", {-5, 10.5}, {15, 10.5}, std::nullopt},
        {"parallel to an edge, inside", {3, -5}, {3, 15}, SegmentSpan{0.25, 0.75}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::optional<SegmentSpan> got = clipSegment(k.a, k.c, box);
        ASSERT_EQ(got.has_value(), k.within.has_value());
        if (!got)
            continue;
        EXPECT_DOUBLE_EQ(got->t0, k.within->t0);
        EXPECT_DOUBLE_EQ(got->t1, k.within->t1);
    }
}

TEST(StrokeFont, MetricsComeFromTheBuiltInSimplexFont)
{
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

TEST(StrokeFont, ACaretIsAnAngleAtTheTopNotAnArrow)
{
    const StrokeFont::Glyph& g = StrokeFont::simplex().glyph(QLatin1Char('^'));
    ASSERT_EQ(g.strokes.size(), 1u);
    EXPECT_EQ(g.strokes[0].size(), 3u);
    EXPECT_NEAR(g.box.y2, 1, 1e-9);  // up to the capitals' top
    EXPECT_GT(g.box.y1, 0.5);        // and no shaft down to the baseline
    EXPECT_GT(g.box.width(), 0.25);
}

TEST(StrokeFont, AccentedLettersAreTheirBaseLetterWithAnAccent)
{
    const StrokeFont& f = StrokeFont::simplex();
    const auto& a = f.glyph(QChar(0x00E0));  // à
    const auto& base = f.glyph(QLatin1Char('a'));
    EXPECT_EQ(a.advance, base.advance);
    EXPECT_EQ(a.strokes.size(), base.strokes.size() + 1);
    EXPECT_GT(a.box.y2, base.box.y2);
    EXPECT_NE(&f.glyph(QChar(0x00B0)), &f.glyph(QLatin1Char('?')));
    EXPECT_EQ(&f.glyph(QChar(0x4E2D)), &f.glyph(QLatin1Char('?')));  // not in the font
}

// "20 °C": the degree sign is a small round ring high on the line, as in
// print; a ring of few sides reads as a diamond or a square. Every point of
// its stroke, the middles of its segments included, lies on one circle.
TEST(StrokeFont, TheDegreeSignIsASmallRoundRingAtTheTop)
{
    const StrokeFont::Glyph& g = StrokeFont::simplex().glyph(QChar(0x00B0));
    ASSERT_EQ(g.strokes.size(), 1u);
    const std::vector<Vec2>& ring = g.strokes[0];
    ASSERT_GE(ring.size(), 13u);
    EXPECT_NEAR(ring.front().x, ring.back().x, 1e-9);  // closed
    EXPECT_NEAR(ring.front().y, ring.back().y, 1e-9);
    const Vec2 c{(g.box.x1 + g.box.x2) / 2, (g.box.y1 + g.box.y2) / 2};
    const double r = g.box.width() / 2;
    EXPECT_NEAR(g.box.height(), g.box.width(), 1e-9);
    auto distance = [c](Vec2 p) { return std::hypot(p.x - c.x, p.y - c.y); };
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(distance(ring[i]), r, 0.03 * r);
        EXPECT_NEAR(distance({(ring[i].x + ring[i + 1].x) / 2, (ring[i].y + ring[i + 1].y) / 2}), r, 0.03 * r);
    }
    // Small, and from above the lower-case letters up to the capitals' top.
    EXPECT_GT(r, 0.1);
    EXPECT_LT(r, 0.25);
    EXPECT_NEAR(g.box.y2, 1, 0.06);
    EXPECT_GT(g.box.y1, 14.0 / 21.0 - 0.1);
    EXPECT_GE(g.box.x1, 0.05);
    EXPECT_LE(g.box.x2, g.advance);
}

// The characters a user types, or a drawing from another program holds:
// every one of Latin-1 and Latin Extended-A, and the dashes, quotes and
// signs of the Windows code page.
std::vector<char16_t> typedCharacters()
{
    std::vector<char16_t> out;
    for (char16_t u = 0xA0; u < 0x180; ++u)
        out.push_back(u);
    for (char16_t u :
         {0x0192, 0x02C6, 0x02DC, 0x2010, 0x2011, 0x2012, 0x2013, 0x2014, 0x2015, 0x2018, 0x2019, 0x201A, 0x201B,
          0x201C, 0x201D, 0x201E, 0x201F, 0x2020, 0x2021, 0x2022, 0x2026, 0x2030, 0x2039, 0x203A, 0x20AC, 0x2122})
        out.push_back(u);
    return out;
}

TEST(StrokeFont, EveryCharacterAUserTypesHasAGlyphOfItsOwn)
{
    const StrokeFont& f = StrokeFont::simplex();
    const StrokeFont::Glyph* question = &f.glyph(QLatin1Char('?'));
    for (char16_t u : typedCharacters()) {
        SCOPED_TRACE(QString::number(u, 16).toStdString());
        const StrokeFont::Glyph& g = f.glyph(QChar(u));
        EXPECT_NE(&g, question);
        EXPECT_GT(g.advance, 0);
        // Only the no-break space draws nothing; no glyph draws beyond its
        // line's height and depth, or far outside its advance.
        EXPECT_EQ(g.strokes.empty(), u == 0x00A0);
        if (g.box.empty())
            continue;
        EXPECT_GE(g.box.y1, -0.45);
        EXPECT_LE(g.box.y2, 1.5);
        EXPECT_GE(g.box.x1, -0.1);
        EXPECT_LE(g.box.x2, g.advance + 0.1);
    }
    // Accented letters of either range are their base letter with more.
    for (char16_t u : {0x00E9, 0x0107, 0x0119, 0x0151, 0x0161, 0x017C, 0x0130, 0x011F}) {
        const QString d = QChar(u).decomposition();
        EXPECT_GT(f.glyph(QChar(u)).strokes.size(), f.glyph(d[0]).strokes.size()) << std::hex << int(u);
    }
    // The en dash of "16A – Ø 20 °C" is as wide as a hyphen, the em dash wider.
    EXPECT_EQ(f.width(QStringLiteral("\u2013")), f.width(QStringLiteral("-")));
    EXPECT_GT(f.width(QStringLiteral("\u2014")), f.width(QStringLiteral("\u2013")));
}
