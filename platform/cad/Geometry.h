#pragma once
// Plane geometry used by the drawing core: points, boxes, affine maps and the
// arc helpers every entity kind needs.

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace cad {

constexpr double kPi = 3.14159265358979323846;

inline double degToRad(double d)
{
    return d * kPi / 180.0;
}
inline double radToDeg(double r)
{
    return r * 180.0 / kPi;
}

struct Vec2 {
    double x = 0.0;
    double y = 0.0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
};

inline double dot(Vec2 a, Vec2 b)
{
    return a.x * b.x + a.y * b.y;
}
inline double cross(Vec2 a, Vec2 b)
{
    return a.x * b.y - a.y * b.x;
}
inline double length(Vec2 a)
{
    return std::hypot(a.x, a.y);
}
inline Vec2 polar(Vec2 c, double r, double a)
{
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

// Axis-aligned bounds; an empty box has min > max.
struct Box {
    double x1 = std::numeric_limits<double>::infinity();
    double y1 = std::numeric_limits<double>::infinity();
    double x2 = -std::numeric_limits<double>::infinity();
    double y2 = -std::numeric_limits<double>::infinity();

    bool empty() const { return x1 > x2 || y1 > y2; }
    void add(Vec2 p)
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;
        x1 = std::min(x1, p.x);
        y1 = std::min(y1, p.y);
        x2 = std::max(x2, p.x);
        y2 = std::max(y2, p.y);
    }
    void add(const Box& b)
    {
        if (b.empty())
            return;
        add(Vec2{b.x1, b.y1});
        add(Vec2{b.x2, b.y2});
    }
    double width() const { return empty() ? 0.0 : x2 - x1; }
    double height() const { return empty() ? 0.0 : y2 - y1; }
};

// The part of segment a-c within box b, edges included, as the fractions
// t0 <= t1 of the way from a to c (Liang-Barsky: the segment cut against
// each edge in turn); none when no part of it is within. A segment along an
// edge, or touching a corner, is within; a point is within where it lies.
struct SegmentSpan {
    double t0 = 0, t1 = 1;
};
inline std::optional<SegmentSpan> clipSegment(Vec2 a, Vec2 c, const Box& b)
{
    double t0 = 0, t1 = 1;
    const Vec2 d = c - a;
    auto edge = [&](double p, double q) {  // inside where p * t <= q
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        return t0 <= t1;
    };
    if (!(edge(-d.x, a.x - b.x1) && edge(d.x, b.x2 - a.x) && edge(-d.y, a.y - b.y1) && edge(d.y, b.y2 - a.y)))
        return std::nullopt;
    return SegmentSpan{t0, t1};
}

// x' = a*x + c*y + e ; y' = b*x + d*y + f
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    Vec2 map(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    Vec2 mapVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    double det() const { return a * d - b * c; }
    bool mirrors() const { return det() < 0; }
    // Mean linear scale, used for radii and heights.
    double scale() const { return std::sqrt(std::fabs(det())); }
    bool isConformal() const
    {
        const double l1 = std::hypot(a, b), l2 = std::hypot(c, d);
        return std::fabs(l1 - l2) <= 1e-12 * std::max(1.0, std::max(l1, l2))
               && std::fabs(a * c + b * d) <= 1e-12 * std::max(1.0, l1 * l2);
    }
    // Rotation of the x axis under the map, in radians.
    double rotation() const { return std::atan2(b, a); }

    // this after other: p -> this(other(p))
    Affine operator*(const Affine& o) const
    {
        return {a * o.a + c * o.b, b * o.a + d * o.b,     a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
    }
    static Affine translate(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
    static Affine scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine rotate(double rad)
    {
        const double cs = std::cos(rad), sn = std::sin(rad);
        return {cs, sn, -sn, cs, 0, 0};
    }
    static Affine rotateAbout(Vec2 p, double rad) { return translate(p.x, p.y) * rotate(rad) * translate(-p.x, -p.y); }
    static Affine mirrorLine(Vec2 p1, Vec2 p2);
    // Block placement: scale, rotate (degrees), move to pos, after taking base to the origin.
    static Affine insert(Vec2 base, Vec2 pos, double angleDeg, double sx, double sy);
};

// Normalise an angle to [0, 2*pi).
double normAngle(double a);

struct ArcGeom {
    Vec2 c;
    double r = 0;
    double start = 0;  // radians
    double sweep = 0;  // radians, signed (positive = counter-clockwise)
};

// Arc through three points; nullopt when they are collinear or coincide.
std::optional<ArcGeom> arcFrom3Points(Vec2 p1, Vec2 p2, Vec2 p3);
// Whether a bulge makes its segment an arc. Bulges below a billionth (a
// sagitta under half a billionth of the chord) are the rounding noise other
// programs write for straight edges: as an arc their centre lands at chord ÷
// bulge, far off or at infinity, so such a segment is straight.
constexpr double kMinBulge = 1e-9;
inline bool isArcBulge(double bulge)
{
    return std::isfinite(bulge) && std::fabs(bulge) >= kMinBulge;
}
// Arc of a polyline segment with a bulge (tan of a quarter of the sweep);
// only for a bulge that isArcBulge.
ArcGeom arcFromBulge(Vec2 p1, Vec2 p2, double bulge);
// Exact bounds of an arc (end points plus the quadrant points it passes).
Box arcBox(const ArcGeom& a);
// Points along an arc, end points included; segments chosen by tolerance.
// Straight segments (1..512) that follow an arc within tolerance; 1 for a
// degenerate arc or a tolerance that is not a positive number.
int arcSegments(const ArcGeom& a, double tolerance);
void tessellateArc(const ArcGeom& a, std::vector<Vec2>& out, double tolerance = 0.01, bool includeFirst = true);

}  // namespace cad
