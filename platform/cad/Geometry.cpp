/*
 * Builds mirror and block-placement maps, makes arcs from three points or a bulge, and gives an
 * arc's bounds or points along it. Arcs pass between these functions as centre, radius, start and
 * signed sweep, with start angles folded by normAngle. tessellateArc takes its step count from
 * arcSegments. No state is kept between calls.
 */
#include "platform/cad/Geometry.h"

#include <algorithm>

namespace cad {

Affine Affine::mirrorLine(Vec2 p1, Vec2 p2)
{
    const Vec2 d = p2 - p1;
    const double l2 = dot(d, d);
    if (l2 == 0.0 || !std::isfinite(l2))
        return {};
    // Cosine and sine of twice the line's angle, found without trigonometry: direction (1, 1)
    // gives 0 and 1, which swaps x and y.
    const double cs = (d.x * d.x - d.y * d.y) / l2, sn = 2 * d.x * d.y / l2;
    const Affine refl{cs, sn, sn, -cs, 0, 0};
    return translate(p1.x, p1.y) * refl * translate(-p1.x, -p1.y);
}

Affine Affine::insert(Vec2 base, Vec2 pos, double angleDeg, double sx, double sy)
{
    return translate(pos.x, pos.y) * rotate(degToRad(angleDeg)) * scaling(sx, sy) * translate(-base.x, -base.y);
}

double normAngle(double a)
{
    if (!std::isfinite(a))
        return 0.0;
    a = std::fmod(a, 2 * kPi);
    if (a < 0)
        a += 2 * kPi;
    // A tiny negative angle such as -1e-20 rounds to 2*pi itself after the addition, which is
    // outside the half-open range.
    if (a >= 2 * kPi)
        a = 0.0;
    return a;
}

std::optional<ArcGeom> arcFrom3Points(Vec2 p1, Vec2 p2, Vec2 p3)
{
    const double d = 2 * cross(p2 - p1, p3 - p1);
    if (d == 0.0 || !std::isfinite(d))
        return std::nullopt;
    const Vec2 b = p2 - p1, c = p3 - p1;
    const double bb = dot(b, b), cc = dot(c, c);
    // The circumcentre, worked out relative to p1: (1, 0), (0, 1), (-1, 0) give d = 4 and centre
    // (0, 0).
    const Vec2 centre{p1.x + (c.y * bb - b.y * cc) / d, p1.y + (b.x * cc - c.x * bb) / d};
    ArcGeom g;
    g.c = centre;
    g.r = length(p1 - centre);
    g.start = normAngle(std::atan2(p1.y - centre.y, p1.x - centre.x));
    const double end = normAngle(std::atan2(p3.y - centre.y, p3.x - centre.x));
    double ccw = normAngle(end - g.start);
    // Counter-clockwise when the middle point lies on the left turn.
    g.sweep = d > 0 ? ccw : ccw - 2 * kPi;
    if (!std::isfinite(g.r))
        return std::nullopt;
    return g;
}

ArcGeom arcFromBulge(Vec2 p1, Vec2 p2, double bulge)
{
    ArcGeom g;
    const Vec2 d = p2 - p1;
    const double chord = length(d);
    const double sweep = 4 * std::atan(bulge);
    const double r = chord / (2 * std::sin(std::fabs(sweep) / 2));
    const Vec2 mid = (p1 + p2) * 0.5;
    // Negative once the sweep passes half a turn (a bulge beyond 1 either way), which puts the
    // centre across the chord.
    const double h = r * std::cos(sweep / 2);  // signed distance centre to chord middle
    const Vec2 n = chord > 0 ? Vec2{-d.y / chord, d.x / chord} : Vec2{0, 0};
    g.c = sweep > 0 ? mid + n * h : mid - n * h;
    g.r = std::fabs(r);
    g.start = normAngle(std::atan2(p1.y - g.c.y, p1.x - g.c.x));
    g.sweep = sweep;
    return g;
}

Box arcBox(const ArcGeom& a)
{
    Box b;
    if (!std::isfinite(a.r) || !std::isfinite(a.sweep))
        return b;
    b.add(polar(a.c, a.r, a.start));
    b.add(polar(a.c, a.r, a.start + a.sweep));
    if (std::fabs(a.sweep) >= 2 * kPi) {
        b.add(Vec2{a.c.x - a.r, a.c.y - a.r});
        b.add(Vec2{a.c.x + a.r, a.c.y + a.r});
        return b;
    }
    // A clockwise arc is walked from its far end, so the test below can measure counter-clockwise
    // from s either way.
    const double s = a.sweep >= 0 ? a.start : normAngle(a.start + a.sweep);
    const double sw = std::fabs(a.sweep);
    for (int q = 0; q < 8; ++q) {
        const double ang = q * kPi / 2;
        if (normAngle(ang - s) <= sw)
            b.add(polar(a.c, a.r, ang));
    }
    return b;
}

int arcSegments(const ArcGeom& a, double tolerance)
{
    if (!(a.r > 0) || !std::isfinite(a.r) || !std::isfinite(a.sweep) || !(tolerance > 0))
        return 1;
    // A NaN or infinite ratio must not reach the conversion to int.
    const double t = std::clamp(std::isfinite(tolerance) ? tolerance / a.r : 1.0, 1e-9, 1.0);
    // A chord over this angle strays r * (1 - cos(step / 2)) from the arc: radius 1 at tolerance
    // 0.01 gives 0.283, so 23 segments for a full circle.
    const double step = std::max(2 * std::acos(1 - t), 1e-6);
    const double n = std::ceil(std::fabs(a.sweep) / step);
    return std::isfinite(n) ? static_cast<int>(std::clamp(n, 1.0, 512.0)) : 512;
}

void tessellateArc(const ArcGeom& a, std::vector<Vec2>& out, double tolerance, bool includeFirst)
{
    const int n = arcSegments(a, tolerance);
    for (int i = includeFirst ? 0 : 1; i <= n; ++i)
        out.push_back(polar(a.c, a.r, a.start + a.sweep * i / n));
}

}  // namespace cad
