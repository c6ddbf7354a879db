#include "platform/cad/Spline.h"

#include <algorithm>
#include <cstddef>

namespace cad {

namespace {

// The degree a spline of n control points is drawn with.
int usableDegree(int degree, int n)
{
    return std::clamp(degree, 1, std::clamp(n - 1, 1, 15));
}

bool knotsFit(const std::vector<double>& knots, int n, int p)
{
    return static_cast<int>(knots.size()) == n + p + 1
           && std::all_of(knots.begin(), knots.end(), [](double k) { return std::isfinite(k); })
           && std::is_sorted(knots.begin(), knots.end());
}

bool clampedKnots(const std::vector<double>& knots, int n, int p)
{
    if (!knotsFit(knots, n, p))
        return false;
    const auto P = static_cast<std::size_t>(p), N = static_cast<std::size_t>(n);
    return knots[0] == knots[P] && knots[N] == knots[N + P];
}

bool meets(const std::vector<Vec2>& v)
{
    if (v.size() < 3)
        return false;
    Box b;
    for (Vec2 q : v)
        b.add(q);
    return length(v.front() - v.back()) <= 1e-6 * std::max({1.0, b.width(), b.height()});
}

}  // namespace

std::vector<Vec2> splinePoints(int degree, const std::vector<Vec2>& ctrl, std::vector<double> knots,
                               std::vector<double> w)
{
    std::vector<Vec2> out;
    const int n = static_cast<int>(ctrl.size());
    if (n == 0)
        return out;
    const int p = usableDegree(degree, n);
    if (n <= p)
        return ctrl;
    if (!knotsFit(knots, n, p)) {
        knots.assign(static_cast<std::size_t>(n + p + 1), 0.0);
        for (int i = 0; i <= n + p; ++i)
            knots[static_cast<std::size_t>(i)] = std::clamp(i - p, 0, n - p);
    }
    if (static_cast<int>(w.size()) != n)
        w.assign(static_cast<std::size_t>(n), 1.0);
    const double u0 = knots[static_cast<std::size_t>(p)], u1 = knots[static_cast<std::size_t>(n)];
    if (!(u1 > u0))
        return ctrl;
    // Each span between distinct knots is sampled on its own, its ends
    // included: a repeated knot is a corner or a point the curve passes
    // through, and must be a vertex of the polyline.
    int spans = 0;
    for (int i = p; i < n; ++i)
        spans += knots[static_cast<std::size_t>(i + 1)] > knots[static_cast<std::size_t>(i)] ? 1 : 0;
    const int perSpan = p == 1 ? 1 : std::clamp(4000 / std::max(spans, 1), 1, 16);
    out.reserve(static_cast<std::size_t>(spans) * static_cast<std::size_t>(perSpan) + 1);
    std::vector<double> hx(static_cast<std::size_t>(p + 1)), hy(hx), hw(hx);
    // de Boor's evaluation in homogeneous coordinates on the span whose
    // knots[span] <= u < knots[span + 1] (the last span takes its end).
    auto at = [&](int span, double u) {
        for (int j = 0; j <= p; ++j) {
            const auto i = static_cast<std::size_t>(span - p + j);
            hw[static_cast<std::size_t>(j)] = w[i];
            hx[static_cast<std::size_t>(j)] = ctrl[i].x * w[i];
            hy[static_cast<std::size_t>(j)] = ctrl[i].y * w[i];
        }
        for (int r = 1; r <= p; ++r)
            for (int j = p; j >= r; --j) {
                const auto i = static_cast<std::size_t>(span - p + j);
                const double den = knots[i + static_cast<std::size_t>(p - r + 1)] - knots[i];
                const double a = den > 0 ? (u - knots[i]) / den : 0.0;
                const auto J = static_cast<std::size_t>(j);
                hx[J] = (1 - a) * hx[J - 1] + a * hx[J];
                hy[J] = (1 - a) * hy[J - 1] + a * hy[J];
                hw[J] = (1 - a) * hw[J - 1] + a * hw[J];
            }
        const double ww = hw[static_cast<std::size_t>(p)];
        if (ww != 0 && std::isfinite(ww))
            out.push_back({hx[static_cast<std::size_t>(p)] / ww, hy[static_cast<std::size_t>(p)] / ww});
    };
    bool first = true;
    for (int span = p; span < n; ++span) {
        const double a = knots[static_cast<std::size_t>(span)], b = knots[static_cast<std::size_t>(span + 1)];
        if (!(b > a))
            continue;
        // The span's start is the end of the span before: evaluated once.
        for (int k = first ? 0 : 1; k <= perSpan; ++k)
            at(span, k == perSpan ? b : a + (b - a) * k / perSpan);
        first = false;
    }
    return out;
}

SplinePath closedSplinePoints(int degree, std::vector<Vec2> ctrl, const std::vector<double>& knots,
                              std::vector<double> w)
{
    SplinePath path;
    path.points = splinePoints(degree, ctrl, knots, w);
    const int n = static_cast<int>(ctrl.size());
    const int p = usableDegree(degree, n);
    if (!meets(path.points) && n > p && !clampedKnots(knots, n, p)) {
        if (static_cast<int>(w.size()) != n)
            w.assign(static_cast<std::size_t>(n), 1.0);
        for (int i = 0; i < p; ++i) {
            ctrl.push_back(ctrl[static_cast<std::size_t>(i)]);
            w.push_back(w[static_cast<std::size_t>(i)]);
        }
        std::vector<double> uniform(static_cast<std::size_t>(n + 2 * p + 1));
        for (std::size_t i = 0; i < uniform.size(); ++i)
            uniform[i] = static_cast<double>(i);
        path.points = splinePoints(p, ctrl, uniform, w);
    }
    if (meets(path.points)) {
        path.points.pop_back();
        path.closed = true;
    }
    return path;
}

}  // namespace cad
