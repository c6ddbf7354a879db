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

Box boxOf(const std::vector<Vec2>& v)
{
    Box b;
    for (Vec2 q : v)
        b.add(q);
    return b;
}

// Two points of a curve of this box that are one point.
bool samePoint(Vec2 a, Vec2 b, const Box& box)
{
    return length(a - b) <= 1e-6 * std::max({1.0, box.width(), box.height()});
}

bool meets(const std::vector<Vec2>& v)
{
    return v.size() >= 3 && samePoint(v.front(), v.back(), boxOf(v));
}

// Whether the last p control points repeat the first p, weights and all:
// the control points of a closed curve already taken round.
bool takenRound(const std::vector<Vec2>& c, const std::vector<double>& w, int p)
{
    const auto n = c.size(), P = static_cast<std::size_t>(p);
    if (n < 2 * P + 1)
        return false;
    const Box box = boxOf(c);
    for (std::size_t i = 0; i < P; ++i)
        if (!samePoint(c[n - P + i], c[i], box) || (w.size() == n && w[n - P + i] != w[i]))
            return false;
    return true;
}

// Evaluation of one curve: de Boor's algorithm in homogeneous coordinates.
class Curve {
public:
    Curve(int p, const std::vector<Vec2>& ctrl, const std::vector<double>& knots, const std::vector<double>& w)
        : p_(p), ctrl_(ctrl), knots_(knots), w_(w), hx_(static_cast<std::size_t>(p + 1)), hy_(hx_), hw_(hx_)
    {}

    // The point at u on the span whose knots[span] <= u <= knots[span + 1];
    // false where a weight makes it no point.
    bool at(int span, double u, Vec2& out)
    {
        const auto P = static_cast<std::size_t>(p_);
        for (std::size_t j = 0; j <= P; ++j) {
            const auto i = static_cast<std::size_t>(span - p_) + j;
            hw_[j] = w_[i];
            hx_[j] = ctrl_[i].x * w_[i];
            hy_[j] = ctrl_[i].y * w_[i];
        }
        for (std::size_t r = 1; r <= P; ++r)
            for (std::size_t j = P; j >= r; --j) {
                const auto i = static_cast<std::size_t>(span - p_) + j;
                const double den = knots_[i + P - r + 1] - knots_[i];
                const double a = den > 0 ? (u - knots_[i]) / den : 0.0;
                hx_[j] = (1 - a) * hx_[j - 1] + a * hx_[j];
                hy_[j] = (1 - a) * hy_[j - 1] + a * hy_[j];
                hw_[j] = (1 - a) * hw_[j - 1] + a * hw_[j];
            }
        const double ww = hw_[P];
        if (ww == 0 || !std::isfinite(ww))
            return false;
        out = {hx_[P] / ww, hy_[P] / ww};
        return true;
    }

    // The largest the second derivative gets on a span of a curve without
    // weights: the largest control point of the second derivative's curve
    // there (the curve lies in their hull).
    double secondDerivativeBound(int span) const
    {
        const int p = p_;
        auto q = [&](int i) {  // control point i of the first derivative
            const auto I = static_cast<std::size_t>(i);
            const double den = knots_[I + static_cast<std::size_t>(p) + 1] - knots_[I + 1];
            return (ctrl_[I + 1] - ctrl_[I]) * (p / den);
        };
        double m = 0;
        for (int i = span - p; i <= span - 2; ++i) {
            const auto I = static_cast<std::size_t>(i);
            const double den = knots_[I + static_cast<std::size_t>(p) + 1] - knots_[I + 2];
            m = std::max(m, length((q(i + 1) - q(i)) * ((p - 1) / den)));
        }
        return m;
    }

    // The same for a curve with weights, from second differences of points
    // along the span, with room for what falls between them.
    double secondDerivativeEstimate(int span)
    {
        constexpr int kSamples = 16;
        const double a = knots_[static_cast<std::size_t>(span)], b = knots_[static_cast<std::size_t>(span) + 1];
        const double h = (b - a) / kSamples;
        Vec2 pts[kSamples + 1];
        for (int j = 0; j <= kSamples; ++j)
            if (!at(span, a + h * j, pts[j]))
                return 0;
        double m = 0;
        for (int j = 1; j < kSamples; ++j)
            m = std::max(m, length(pts[j - 1] - pts[j] * 2 + pts[j + 1]) / (h * h));
        return 2 * m;
    }

private:
    int p_;
    const std::vector<Vec2>& ctrl_;
    const std::vector<double>& knots_;
    const std::vector<double>& w_;
    std::vector<double> hx_, hy_, hw_;
};

}  // namespace

std::vector<Vec2> splinePoints(int degree, const std::vector<Vec2>& ctrl, std::vector<double> knots,
                               std::vector<double> w, const SplineSampling& sampling)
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
    Curve curve(p, ctrl, knots, w);
    const Box box = boxOf(ctrl);
    const double size = std::max(box.width(), box.height());
    double tolerance = size * kSplineRelativeTolerance;
    if (sampling.tolerance > 0)
        tolerance = std::min(tolerance, std::max(sampling.tolerance, size * 1e-6));
    const bool rational = std::any_of(w.begin(), w.end(), [&](double x) { return x != w.front(); });
    // Steps of each span: a chord of parameter length h lies within
    // h^2 / 8 times the largest second derivative of the curve.
    std::vector<std::size_t> steps(static_cast<std::size_t>(n), 0);
    std::size_t total = 0;
    const double budget = static_cast<double>(std::max<std::size_t>(sampling.budget, 1));
    for (int span = p; span < n; ++span) {
        const double a = knots[static_cast<std::size_t>(span)], b = knots[static_cast<std::size_t>(span + 1)];
        if (!(b > a))
            continue;
        double k = 1;
        if (p > 1 && tolerance > 0 && std::isfinite(tolerance)) {
            const double m = rational ? curve.secondDerivativeEstimate(span) : curve.secondDerivativeBound(span);
            // An even number of steps, so that the middle of the span (where
            // a curve symmetric about it turns) is a point of the polyline.
            const double s = 2 * std::ceil((b - a) * std::sqrt(m / (8 * tolerance)) / 2);
            k = std::isfinite(s) ? std::clamp(s, 1.0, budget) : budget;
        }
        steps[static_cast<std::size_t>(span)] = static_cast<std::size_t>(k);
        total += static_cast<std::size_t>(k);
    }
    // Past the budget every span gives up the same share of its steps.
    if (static_cast<double>(total) > budget)
        for (std::size_t& s : steps)
            if (s > 0)
                s = std::max<std::size_t>(1, static_cast<std::size_t>(s * budget / static_cast<double>(total)));
    out.reserve(std::min(total, static_cast<std::size_t>(budget) + steps.size()) + 1);
    // Each span between distinct knots is sampled on its own, its ends
    // included: a repeated knot is a corner or a point the curve passes
    // through, and must be a vertex of the polyline.
    bool first = true;
    Vec2 q;
    for (int span = p; span < n; ++span) {
        const std::size_t k = steps[static_cast<std::size_t>(span)];
        if (k == 0)
            continue;
        const double a = knots[static_cast<std::size_t>(span)], b = knots[static_cast<std::size_t>(span + 1)];
        // The span's start is the end of the span before: evaluated once.
        for (std::size_t i = first ? 0 : 1; i <= k; ++i)
            if (curve.at(span, i == k ? b : a + (b - a) * static_cast<double>(i) / static_cast<double>(k), q))
                out.push_back(q);
        first = false;
    }
    return out;
}

SplinePath closedSplinePoints(int degree, std::vector<Vec2> ctrl, const std::vector<double>& knots,
                              std::vector<double> w, const SplineSampling& sampling)
{
    SplinePath path;
    path.points = splinePoints(degree, ctrl, knots, w, sampling);
    const int n = static_cast<int>(ctrl.size());
    const int p = usableDegree(degree, n);
    if (!meets(path.points) && n > p) {
        if (static_cast<int>(w.size()) != n)
            w.assign(static_cast<std::size_t>(n), 1.0);
        if (!takenRound(ctrl, w, p))
            for (int i = 0; i < p; ++i) {
                ctrl.push_back(ctrl[static_cast<std::size_t>(i)]);
                w.push_back(w[static_cast<std::size_t>(i)]);
            }
        std::vector<double> uniform(ctrl.size() + static_cast<std::size_t>(p) + 1);
        for (std::size_t i = 0; i < uniform.size(); ++i)
            uniform[i] = static_cast<double>(i);
        path.points = splinePoints(p, ctrl, uniform, w, sampling);
    }
    if (meets(path.points)) {
        path.points.pop_back();
        path.closed = true;
    }
    return path;
}

}  // namespace cad
