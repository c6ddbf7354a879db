// Splines drawn as their knots and weights make them: curves whose points
// are known (a rational circle, a corner of a repeated knot, a cubic Bezier
// curve) read from a file, both through the fast scan and the reader.

#include "platform/cad/Spline.h"

#include "platform/cad/DxfImport.h"
#include "platform/cad/tests/FixtureBytes.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace cad;
using cad::test::fixtureBytes;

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

}  // namespace
