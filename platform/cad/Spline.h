#pragma once
// Points along a B-spline curve, rational when it has weights, for drawing
// it as a polyline. The curve is the one its knot vector and weights make:
// a knot repeated degree times puts the curve through a control point, with
// a corner there, and every distinct knot is a point of the result so that
// such corners are drawn sharp.
//
// Each knot span is cut into as many equal steps as keep every chord within
// the tolerance of the curve, so a large arch of few spans is as smooth as a
// small one of many; a budget caps the whole so that no curve of a file can
// cost a drawing more than a plain polyline of that many points.

#include "platform/cad/Geometry.h"

#include <cstddef>
#include <vector>

namespace cad {

// The most segments a curve is drawn with (beyond one per knot span, which
// it always has).
constexpr std::size_t kSplineSegmentBudget = 8192;
// The tolerance used where none is given, as a share of the curve's size
// (its control points' box): a ten-thousandth is under a dot of a 600 dpi
// print of an A4 sheet that the curve fills, and under a pixel on a screen.
constexpr double kSplineRelativeTolerance = 1e-4;

struct SplineSampling {
    // The greatest distance of a chord from the curve, in the curve's units,
    // where it is finer than the relative one above (0: that one alone). A
    // given one finer than a millionth of the curve's size is taken as that.
    double tolerance = 0;
    std::size_t budget = kSplineSegmentBudget;
};

// The curve over its whole parameter range, first and last point included.
// Knots that do not fit the control points (not degree + count + 1 of them,
// not ascending, not numbers) are replaced by clamped uniform ones; weights
// that do not fit (not one per control point) by 1. Fewer control points
// than the degree needs, or no parameter range, give the control points.
std::vector<Vec2> splinePoints(int degree, const std::vector<Vec2>& ctrl, std::vector<double> knots,
                               std::vector<double> weights, const SplineSampling& sampling = {});

struct SplinePath {
    std::vector<Vec2> points;
    bool closed = false;  // the last point joins the first (and is not repeated)
};

// A spline flagged closed is a closed curve. Knots on which the curve runs
// round to its start (clamped ones with the last control point on the
// first, as most writers give them) draw it as they stand. When the curve
// they make leaves its ends apart (clamped knots over control points that do
// not come back to the first one, as some writers keep a closed curve), or
// when there are no usable knots, the control points are taken round: the
// first degree of them again at the end (unless they are there already), on
// uniform knots, the closed curve those writers draw.
SplinePath closedSplinePoints(int degree, std::vector<Vec2> ctrl, const std::vector<double>& knots,
                              std::vector<double> weights, const SplineSampling& sampling = {});

}  // namespace cad
