// Splines drawn as their knots and weights make them: curves whose points
// are known (a rational circle, a corner of a repeated knot, a cubic Bezier
// curve) read from a file, both through the fast scan and the reader. Every
// chord lies within the tolerance of its curve, however few its spans, and
// no curve is drawn with more segments than the budget. A curve flagged
// closed is closed, whatever its knots.

#include "platform/cad/Spline.h"

#include "platform/cad/DxfImport.h"
#include "platform/cad/tests/BothWays.h"
#include "platform/cad/tests/FixtureBytes.h"
#include "platform/cad/tests/PageEntities.h"

#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

using namespace cad;
using cad::test::fixtureBytes;
using cad::test::loadBothWays;

namespace {

// The polylines of the page by layer name, in file order.
std::vector<std::pair<QString, const PolylineEnt*>> polylines(const Document& doc)
{
    std::vector<std::pair<QString, const PolylineEnt*>> out;
    doc.forEachOnPage([&](int, const Entity& e) {
        if (const auto* p = std::get_if<PolylineEnt>(&e.g))
            out.emplace_back(doc.layerOf(e)->name, p);
    });
    return out;
}

bool hasVertex(const PolylineEnt& p, Vec2 q, double tol = 1e-9)
{
    return std::any_of(p.v.begin(), p.v.end(), [&](const Vertex& v) { return length(v.p - q) <= tol; });
}

Vec2 bezier(const std::vector<Vec2>& c, double t)
{
    const double s = 1 - t;
    return c[0] * (s * s * s) + c[1] * (3 * s * s * t) + c[2] * (3 * s * t * t) + c[3] * (t * t * t);
}

// How far q lies from the polyline through v (closed: back to the first).
double distanceTo(const std::vector<Vec2>& v, bool closed, Vec2 q)
{
    double best = std::numeric_limits<double>::infinity();
    const std::size_t n = v.size();
    for (std::size_t i = 0; i + (closed ? 0 : 1) < n; ++i) {
        const Vec2 a = v[i], b = v[(i + 1) % n], d = b - a;
        const double len2 = dot(d, d);
        const double t = len2 > 0 ? std::clamp(dot(q - a, d) / len2, 0.0, 1.0) : 0.0;
        best = std::min(best, length(q - (a + d * t)));
    }
    return best;
}

std::vector<Vec2> pointsOf(const PolylineEnt& p)
{
    std::vector<Vec2> out;
    for (const Vertex& v : p.v)
        out.push_back(v.p);
    return out;
}

// A point the header of a DXF file gives ("$EXTMAX", say): its groups 10 and
// 20 after the name.
Vec2 headerPoint(const QByteArray& data, const char* name)
{
    const QList<QByteArray> lines = data.split('\n');
    Vec2 p{NAN, NAN};
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
        if (lines[i].trimmed() == "9" && lines[i + 1].trimmed() == name)
            for (qsizetype j = i + 2; j + 1 < lines.size() && lines[j].trimmed() != "9" && lines[j].trimmed() != "0";
                 j += 2) {
                if (lines[j].trimmed() == "10")
                    p.x = lines[j + 1].trimmed().toDouble();
                if (lines[j].trimmed() == "20")
                    p.y = lines[j + 1].trimmed().toDouble();
            }
    return p;
}

class SplineFile : public ::testing::TestWithParam<bool> {};

TEST_P(SplineFile, DrawsTheCurveItsKnotsAndWeightsMake)
{
    Document doc;
    const QByteArray data = fixtureBytes("spline_knots.dxf");
    ASSERT_FALSE(data.isEmpty());
    ASSERT_TRUE((GetParam() ? importDxfDataThroughReader(doc, data) : importDxfData(doc, data)).ok());
    const auto p = polylines(doc);
    ASSERT_EQ(p.size(), 5u);

    // A rational quadratic quarter circle: every point at the radius.
    ASSERT_EQ(p[0].first, QStringLiteral("ARC"));
    EXPECT_FALSE(p[0].second->closed);
    for (const Vertex& v : p[0].second->v)
        EXPECT_NEAR(length(v.p), 10.0, 1e-9);
    EXPECT_TRUE(hasVertex(*p[0].second, {10, 0}));
    EXPECT_TRUE(hasVertex(*p[0].second, {0, 10}));
    EXPECT_TRUE(hasVertex(*p[0].second, {std::sqrt(50.0), std::sqrt(50.0)}));

    // A whole circle flagged closed whose ends meet within rounding: drawn
    // on its knots, closed, every point on the circle, its quadrant points
    // among them.
    ASSERT_EQ(p[1].first, QStringLiteral("CIRCLE"));
    EXPECT_TRUE(p[1].second->closed);
    for (const Vertex& v : p[1].second->v)
        EXPECT_NEAR(length(v.p - Vec2{30, 0}), 5.0, 1e-6);
    for (Vec2 q : {Vec2{35, 0}, Vec2{30, 5}, Vec2{25, 0}, Vec2{30, -5}})
        EXPECT_TRUE(hasVertex(*p[1].second, q)) << q.x << "," << q.y;

    // A triple inner knot of a cubic: the curve passes through the fourth
    // control point, a corner, and stays within its control polygon's box.
    ASSERT_EQ(p[2].first, QStringLiteral("CORNER"));
    EXPECT_TRUE(hasVertex(*p[2].second, {70, 4}));
    for (const Vertex& v : p[2].second->v) {
        EXPECT_GE(v.p.x, 60 - 1e-9);
        EXPECT_LE(v.p.x, 80 + 1e-9);
        EXPECT_GE(v.p.y, -1e-9);
        EXPECT_LE(v.p.y, 10 + 1e-9);
    }
    EXPECT_EQ(p[2].second->v.front().p, (Vec2{60, 0}));
    EXPECT_EQ(p[2].second->v.back().p, (Vec2{80, 0}));

    // A cubic Bezier curve, on knots 0..1 and on 10..20 alike: each point
    // one of the curve's, at evenly spaced parameters.
    const std::vector<Vec2> c{{0, -20}, {0, -10}, {10, -10}, {10, -20}};
    for (int i : {3, 4}) {
        const auto& v = p[static_cast<std::size_t>(i)].second->v;
        ASSERT_GE(v.size(), 9u);
        for (std::size_t k = 0; k < v.size(); ++k)
            EXPECT_LT(length(v[k].p - bezier(c, static_cast<double>(k) / (v.size() - 1))), 1e-9) << i << " " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(FastScanAndReader, SplineFile, ::testing::Bool());

TEST(SplinePoints, KnotsThatDoNotFitFallBackToClampedUniform)
{
    const std::vector<Vec2> c{{0, 0}, {10, 10}, {20, 0}};
    const std::vector<double> none;
    const std::vector<double> descending{1, 1, 1, 0, 0, 0}, notANumber{0, 0, 0, NAN, 1, 1};
    const std::vector<Vec2> plain = splinePoints(2, c, {0, 0, 0, 1, 1, 1}, {});
    ASSERT_GE(plain.size(), 3u);
    for (const auto& k : {none, descending, notANumber})
        EXPECT_EQ(splinePoints(2, c, k, {1, 1}), plain);  // weights of the wrong count are 1
    EXPECT_EQ(plain.front(), c.front());
    EXPECT_EQ(plain.back(), c.back());
    // Too few control points for the degree, or a range of no length.
    EXPECT_EQ(splinePoints(3, {{0, 0}}, {}, {}), (std::vector<Vec2>{{0, 0}}));
    EXPECT_EQ(splinePoints(2, c, {1, 1, 1, 1, 1, 1}, {}), c);
}

TEST(SplinePoints, DegreeOneIsItsControlPolygon)
{
    const std::vector<Vec2> c{{0, 0}, {10, 10}, {20, 0}, {30, 5}};
    EXPECT_EQ(splinePoints(1, c, {0, 0, 1, 2, 3, 3}, {}), c);
}

TEST(SplineDrawn, AClosedCurveOnClampedKnotsComesRoundToItsStart)
{
    // Flagged closed and periodic, its knots clamped, its control points
    // not taken round: the closed curve its writer drew, whose extents the
    // file's header gives.
    const QByteArray data = fixtureBytes("closed_spline.dxf");
    ASSERT_FALSE(data.isEmpty());
    Document doc;
    loadBothWays(doc, data);
    const auto p = polylines(doc);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_TRUE(p[0].second->closed);
    const Box b = doc.pageExtents();
    const Vec2 lo = headerPoint(data, "$EXTMIN"), hi = headerPoint(data, "$EXTMAX");
    EXPECT_NEAR(b.x1, lo.x, 0.01);
    EXPECT_NEAR(b.y1, lo.y, 0.01);
    EXPECT_NEAR(b.x2, hi.x, 0.01);
    EXPECT_NEAR(b.y2, hi.y, 0.01);
    // Smooth all round: no corner where the file's curve would have begun.
    const std::vector<Vec2> v = pointsOf(*p[0].second);
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Vec2 a = v[(i + v.size() - 1) % v.size()], c = v[i], d = v[(i + 1) % v.size()];
        EXPECT_GT(dot(c - a, d - c), 0.0) << i;
    }
}

TEST(SplineDrawn, ALargeArchOfOneSpanIsSmoothToTheTolerance)
{
    // A cubic a metre wide, one knot span: every point of the curve lies
    // within the import's precision of the polyline, which keeps well within
    // its budget.
    Document doc;
    loadBothWays(doc, fixtureBytes("spline_arch.dxf"));
    const auto p = polylines(doc);
    ASSERT_EQ(p.size(), 1u);
    const std::vector<Vec2> v = pointsOf(*p[0].second);
    const std::vector<Vec2> c{{0, 0}, {0, 800}, {1000, 800}, {1000, 0}};
    ASSERT_GT(v.size(), 16u);
    EXPECT_LE(v.size(), kSplineSegmentBudget + 1);
    double worst = 0;
    for (int i = 0; i <= 20000; ++i)
        worst = std::max(worst, distanceTo(v, false, bezier(c, i / 20000.0)));
    EXPECT_LE(worst, 0.005 + 1e-9);
    EXPECT_GT(worst, 0.0005);  // and not needlessly finer
}

TEST(SplinePoints, ChordsWithinTheToleranceOfTheirSize)
{
    // Left to its own tolerance a curve keeps within a ten-thousandth of its
    // size, with weights or without; a coarser one asked for is not taken.
    struct Case {
        const char* name;
        int degree;
        std::vector<Vec2> c;
        std::vector<double> knots, w;
        std::function<Vec2(double)> at;  // the curve over [0, 1]
    };
    const double r = 50;
    const Case cases[] = {
        {"bezier",
         3,
         {{0, 0}, {0, 800}, {1000, 800}, {1000, 0}},
         {0, 0, 0, 0, 1, 1, 1, 1},
         {},
         [](double t) {
             return bezier({{0, 0}, {0, 800}, {1000, 800}, {1000, 0}}, t);
         }},
        {"quarter circle",
         2,
         {{r, 0}, {r, r}, {0, r}},
         {0, 0, 0, 1, 1, 1},
         {1, std::sqrt(0.5), 1},
         [r](double t) {
             // The rational quadratic's own parameter, as an angle.
             const double s = 1 - t, w = std::sqrt(0.5);
             const double den = s * s + 2 * w * s * t + t * t;
             return Vec2{(s * s * r + 2 * w * s * t * r) / den, (2 * w * s * t * r + t * t * r) / den};
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (double asked : {0.0, 1e3}) {
            const std::vector<Vec2> v = splinePoints(k.degree, k.c, k.knots, k.w, SplineSampling{asked});
            double size = 0;
            for (Vec2 q : k.c)
                size = std::max({size, std::fabs(q.x), std::fabs(q.y)});
            double worst = 0;
            for (int i = 0; i <= 20000; ++i)
                worst = std::max(worst, distanceTo(v, false, k.at(i / 20000.0)));
            EXPECT_LE(worst, 1e-4 * size * (1 + 1e-9));
        }
    }
}

TEST(SplinePoints, ABudgetCapsTheSegmentsAndEverySpanKeepsOne)
{
    // A curve asked to be drawn finer than its budget allows gives up the
    // difference; one of more spans than the budget keeps a segment each,
    // its knots still among its points.
    const std::vector<Vec2> arch{{0, 0}, {0, 8e5}, {1e6, 8e5}, {1e6, 0}};
    const std::vector<double> clamped{0, 0, 0, 0, 1, 1, 1, 1};
    SplineSampling fine{1e-9, 100};
    EXPECT_LE(splinePoints(3, arch, clamped, {}, fine).size(), 101u);
    EXPECT_GT(splinePoints(3, arch, clamped, {}, fine).size(), 50u);

    std::vector<Vec2> zigzag;
    for (int i = 0; i < 500; ++i)
        zigzag.push_back({i * 1.0, (i % 2) * 100.0});
    const std::vector<Vec2> v = splinePoints(2, zigzag, {}, {}, fine);
    EXPECT_EQ(v.size(), 499u);  // 498 spans, one segment each
}

}  // namespace
