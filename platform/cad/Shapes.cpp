/*
 * Turns polylines and rectangles into paths whose vertices carry a bulge for the side that follows
 * them, then measures or flattens such paths. bulgePath rounds the corners through fillet, and
 * rectPath builds a closed polyline and sends it the same way. bulgePathBox and flattenPath take
 * the resulting vertices and must be given the same closed flag.
 */
#include "platform/cad/Shapes.h"

#include <algorithm>

namespace cad {

namespace {

// Corner at p between the segments from a and to b, rounded with radius r:
// the two tangent points and the bulge of the arc joining them.
bool fillet(Vec2 a, Vec2 p, Vec2 b, double r, Vertex& t1, Vertex& t2)
{
    const Vec2 d1 = a - p, d2 = b - p;
    const double l1 = length(d1), l2 = length(d2);
    // Written as !(r > 0) so that a NaN radius is refused too; the caller then keeps the sharp
    // corner.
    if (!(r > 0) || !std::isfinite(r) || l1 == 0 || l2 == 0)
        return false;
    const Vec2 u1 = d1 * (1 / l1), u2 = d2 * (1 / l2);
    const double cosA = std::clamp(dot(u1, u2), -1.0, 1.0);
    const double half = std::acos(cosA) / 2;  // half the inner angle
    // Sides that fold back on themselves or run straight on have no usable tangent arc.
    if (half < 1e-9 || half > kPi / 2 - 1e-9)
        return false;
    double t = r / std::tan(half);
    // A cut longer than a side is shortened to it; the sweep stays, so the arc remains tangent
    // with a smaller radius.
    t = std::min({t, l1, l2});
    const double turn = cross(p - a, b - p);
    const double sweep = kPi - 2 * half;
    t1.p = p + u1 * t;
    t2.p = p + u2 * t;
    // A right angle with r = 1 gives t = 1, a sweep of 90 degrees and a bulge of tan(22.5°), about
    // 0.414, negative when cross is.
    t1.bulge = std::tan(sweep / 4) * (turn >= 0 ? 1 : -1);
    t2.bulge = 0;
    return true;
}

}  // namespace

std::vector<Vertex> bulgePath(const PolylineEnt& p)
{
    std::vector<Vertex> out;
    const std::size_t n = p.v.size();
    if (p.smooth == 9)
        return p.v;
    if (p.smooth != 7 && p.smooth != 8) {
        out.reserve(n);
        for (const Vertex& v : p.v)
            out.push_back(Vertex{v.p, 0, 0});
        return out;
    }
    for (std::size_t i = 0; i < n; ++i) {
        // The ends of an open path are never rounded, and a closed one needs three vertices to
        // have corners.
        const bool inner = p.closed ? n >= 3 : (i > 0 && i + 1 < n);
        const double r = p.smooth == 7 ? p.radius : p.v[i].radius;
        Vertex t1, t2;
        if (inner && fillet(p.v[(i + n - 1) % n].p, p.v[i].p, p.v[(i + 1) % n].p, r, t1, t2)) {
            out.push_back(t1);
            out.push_back(t2);
        } else {
            out.push_back(Vertex{p.v[i].p, 0, 0});
        }
    }
    return out;
}

Box bulgePathBox(const std::vector<Vertex>& v, bool closed)
{
    Box b;
    const std::size_t n = v.size();
    for (std::size_t i = 0; i < n; ++i) {
        b.add(v[i].p);
        const bool hasNext = closed || i + 1 < n;
        if (hasNext && isArcBulge(v[i].bulge)) {
            const Vec2 q = v[(i + 1) % n].p;
            // Coincident ends have no chord to build an arc on.
            if (!(q == v[i].p))
                b.add(arcBox(arcFromBulge(v[i].p, q, v[i].bulge)));
        }
    }
    return b;
}

std::vector<Vec2> flattenPath(const std::vector<Vertex>& v, bool closed, double tolerance)
{
    std::vector<Vec2> out;
    const std::size_t n = v.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i == 0)
            out.push_back(v[0].p);
        const bool hasNext = closed || i + 1 < n;
        if (!hasNext)
            break;
        // On a closed path the last side wraps round to v[0].
        const Vec2 q = v[(i + 1) % n].p;
        if (isArcBulge(v[i].bulge) && !(q == v[i].p))
            tessellateArc(arcFromBulge(v[i].p, q, v[i].bulge), out, tolerance, false);
        else
            out.push_back(q);
    }
    return out;
}

std::vector<Vertex> rectPath(const RectEnt& r)
{
    const Affine m = Affine::translate(r.c.x, r.c.y) * Affine::rotate(r.angle);
    PolylineEnt p;
    p.closed = true;
    // With a radius above zero, each corner that can be rounded yields two vertices, so a 4 by 2
    // rectangle with radius 0.5 has eight.
    p.smooth = r.radius > 0 ? 7 : 0;
    p.radius = r.radius;
    const double w = r.w / 2, h = r.h / 2;
    for (Vec2 c : {Vec2{-w, -h}, Vec2{w, -h}, Vec2{w, h}, Vec2{-w, h}})
        p.v.push_back(Vertex{m.map(c), 0, 0});
    return bulgePath(p);
}

}  // namespace cad
