#pragma once
// Points along a B-spline curve, rational when it has weights, for drawing
// it as a polyline. The curve is the one its knot vector and weights make:
// a knot repeated degree times puts the curve through a control point, with
// a corner there, and every distinct knot is a point of the result so that
// such corners are drawn sharp.

#include "platform/cad/Geometry.h"

#include <vector>

namespace cad {

// The curve over its whole parameter range, first and last point included.
// Knots that do not fit the control points (not degree + count + 1 of them,
// not ascending, not numbers) are replaced by clamped uniform ones; weights
// that do not fit (not one per control point) by 1. Fewer control points
// than the degree needs, or no parameter range, give the control points.
std::vector<Vec2> splinePoints(int degree, const std::vector<Vec2>& ctrl, std::vector<double> knots,
                               std::vector<double> weights);

struct SplinePath {
    std::vector<Vec2> points;
    bool closed = false;  // the last point joins the first (and is not repeated)
};

// A spline flagged closed. Clamped knots (each end repeated degree + 1
// times) describe the curve as it runs and it is drawn so, closed when its
// ends meet. A closed spline without usable knots, or with free ends that
// leave the curve open, is wrapped round: its first degree control points
// again at the end, on uniform knots.
SplinePath closedSplinePoints(int degree, std::vector<Vec2> ctrl, const std::vector<double>& knots,
                              std::vector<double> weights);

}  // namespace cad
