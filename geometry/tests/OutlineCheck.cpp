/*
 * Makes single figure records, turns lists of them into polygons, and judges which polygon sides
 * remain once those inside other figures are removed. A Model is filled by its constructor, and
 * removeInnerSides then works on that model's own lists, so a test keeps a second, untouched model
 * for CheckOutline to compare with. The check samples points on the sides as built and places them
 * with its own winding sum and distances. Figures, polygons and sides count from 1, and element 0
 * only holds the place.
 */
#include "geometry/tests/OutlineCheck.h"

#include "geometry/InnerSides.h"
#include "geometry/Polygons.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace tavix::test {

namespace {
Primitiva figure(int tipo, double xc, double yc)
{
    Primitiva p;
    p.Tipo = tipo;
    p.Xc = xc;
    p.Yc = yc;
    return p;
}

// Distance from the point to the side, not to its endless line: t is the foot of the perpendicular
// as a fraction of the side, held to 0..1. For (13, 4) and the side (0,0)-(10,0), t = 130/100 is
// cut to 1 and the distance is hypot(3, 4) = 5. A side of zero length takes t = 0, which avoids a
// division by zero.
double segDist(double px, double py, const Segment& s)
{
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - s.x1) * dx + (py - s.y1) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (s.x1 + t * dx), py - (s.y1 + t * dy));
}

// Deleted sides are taken too, as the winding sum needs the whole closed path. Zero-length chords
// do no harm there, since they subtend no angle.
std::vector<Segment> allSides(const Poligono& p)
{
    std::vector<Segment> out;
    for (int k = 1; k <= p.NLati; ++k)
        out.push_back({p.X1[k], p.Y1[k], p.X2[k], p.Y2[k]});
    return out;
}

// Inside test by the winding angle: the sum of the angles the sides subtend
// is a full turn inside and nothing outside. Unlike a ray count it does not
// mind the tiny gaps where a computed arc meets a straight side.
bool insidePolygon(double x, double y, const std::vector<Segment>& sides)
{
    double turn = 0;
    for (const auto& s : sides) {
        const double ax = s.x1 - x, ay = s.y1 - y, bx = s.x2 - x, by = s.y2 - y;
        // Cross and dot product give the signed angle from one end of the side to the other. From
        // the centre of a square each side gives 1.5708, together 6.2832.
        turn += std::atan2(ax * by - ay * bx, ax * bx + ay * by);
    }
    // Half a turn is the dividing line, far from both 0 and 6.283, and fabs accepts either
    // direction of travel. On the boundary itself the answer may go either way, which is why
    // CheckOutline also asks boundaryDist.
    return std::fabs(turn) > 3.14159;
}

double boundaryDist(double x, double y, const std::vector<Segment>& sides)
{
    double d = std::numeric_limits<double>::max();
    for (const auto& s : sides)
        d = std::min(d, segDist(x, y, s));
    return d;
}
}  // namespace

Primitiva Circle(double xc, double yc, double diam)
{
    auto p = figure(1, xc, yc);
    p.Diam = diam;
    return p;
}

Primitiva Rect(double xc, double yc, double b, double h)
{
    auto p = figure(2, xc, yc);
    p.B = b;
    p.H = h;
    return p;
}

Primitiva RoundedRect(double xc, double yc, double b, double h, double r)
{
    auto p = figure(3, xc, yc);
    p.B = b;
    p.H = h;
    p.Rsm = r;
    return p;
}

Primitiva ChamferedRect(double xc, double yc, double b, double h, double s)
{
    auto p = figure(4, xc, yc);
    p.B = b;
    p.H = h;
    p.Rsm = s;
    return p;
}

Primitiva Trapezoid(double xc, double yc, double b, double b1, double h)
{
    auto p = figure(5, xc, yc);
    p.B = b;
    p.B1 = b1;
    p.H = h;
    return p;
}

Primitiva RoundedTrapezoid(double xc, double yc, double b, double b1, double h, double r)
{
    auto p = figure(6, xc, yc);
    p.B = b;
    p.B1 = b1;
    p.H = h;
    p.Rsm = r;
    return p;
}

// Figure i gets the number i + 1, which is its index in figures. A figure that yields no polygon
// leaves no gap in polygons: if the second of three is refused, polygons[2] belongs to figure 3.
Model::Model(std::vector<Primitiva> figs)
{
    for (size_t i = 0; i < figs.size(); ++i) {
        figures.push_back(figs[i]);
        Poligono p;
        if (Georut::GeneraPoligono(figs[i], static_cast<int>(i) + 1, p))
            polygons.push_back(std::move(p));
    }
}

void Model::removeInnerSides()
{
    Georut::EliminaLatiInterni(polygons, figures);
}

std::vector<Segment> LiveSides(const Poligono& p)
{
    std::vector<Segment> out;
    for (int k = 1; k <= p.NLati; ++k) {
        if (p.TipoLato[k] == -1)
            continue;
        const Segment s{p.X1[k], p.Y1[k], p.X2[k], p.Y2[k]};
        // Drops the chords that a corner of radius 0 leaves behind, all at one point.
        if (std::hypot(s.x2 - s.x1, s.y2 - s.y1) > 1e-9)
            out.push_back(s);
    }
    return out;
}

std::string Describe(std::vector<Segment> segs)
{
    std::vector<std::string> lines;
    for (const auto& s : segs) {
        char buf[160];
        // Adding 0.0 turns a negative zero into a plain one: -1e-9 rounds to -0, which would print
        // as "-0" and spoil the comparison.
        auto r = [](double v) { return std::round(v * 1e6) / 1e6 + 0.0; };
        std::snprintf(buf, sizeof buf, "(%g,%g)-(%g,%g)", r(s.x1), r(s.y1), r(s.x2), r(s.y2));
        lines.emplace_back(buf);
    }
    // Sorting makes the text independent of the order of the sides, but not of their direction: a
    // side listed from its other end gives another line.
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const auto& l : lines)
        out += l + "\n";
    return out;
}

// Relies on `after` holding the same polygons at the same indexes as `before`; the sides within
// each may differ in number.
std::string CheckOutline(const Model& before, const std::vector<Poligono>& after)
{
    const double margin = 1e-6;
    const size_t n = before.polygons.size() - 1;
    std::vector<std::vector<Segment>> built(n + 1);
    struct Bounds {
        double x0, y0, x1, y1;
    };
    std::vector<Bounds> bounds(n + 1);
    for (size_t i = 1; i <= n; ++i) {
        built[i] = allSides(before.polygons[i]);
        // Starts inside out so that the first side sets all four limits. A polygon without sides
        // stays that way and is skipped by the box test below.
        Bounds b{1e300, 1e300, -1e300, -1e300};
        for (const auto& s : built[i]) {
            b = {std::min({b.x0, s.x1, s.x2}), std::min({b.y0, s.y1, s.y2}), std::max({b.x1, s.x1, s.x2}),
                 std::max({b.y1, s.y1, s.y2})};
        }
        bounds[i] = b;
    }

    for (size_t j = 1; j <= n; ++j) {
        const auto live = LiveSides(after[j]);
        for (const auto& side : built[j]) {
            // The samples keep away from the ends of a side, where a point also belongs to the
            // next side and could seem live through that one.
            for (double t : {0.13, 0.5, 0.87}) {
                const double x = side.x1 + t * (side.x2 - side.x1);
                const double y = side.y1 + t * (side.y2 - side.y1);
                // Being outside needs the agreement of every other figure, being inside needs just
                // one. When both flags end false, as on a side shared with another figure, nothing
                // is demanded of the point.
                bool clearlyOutside = true, clearlyInside = false;
                for (size_t i = 1; i <= n; ++i) {
                    const Bounds& b = bounds[i];
                    // The slack of 1 is far wider than the margin, so a skipped figure could have
                    // changed neither flag.
                    if (i == j || x < b.x0 - 1 || x > b.x1 + 1 || y < b.y0 - 1 || y > b.y1 + 1)
                        continue;
                    const bool in = insidePolygon(x, y, built[i]);
                    const bool near = boundaryDist(x, y, built[i]) <= margin;
                    if (in || near)
                        clearlyOutside = false;
                    if (in && !near)
                        clearlyInside = true;
                }
                double d = std::numeric_limits<double>::max();
                for (const auto& s : live)
                    d = std::min(d, segDist(x, y, s));
                // Tighter than the margin: a sample over 1e-6 from another boundary cannot pass
                // for live merely by lying near the point where a side was cut.
                const bool onLive = d < 1e-7;
                char buf[200];
                if (clearlyOutside && !onLive) {
                    std::snprintf(buf, sizeof buf, "polygon %zu: outer point (%.9g, %.9g) not on a live side", j, x, y);
                    return buf;
                }
                if (clearlyInside && onLive) {
                    std::snprintf(buf, sizeof buf, "polygon %zu: inner point (%.9g, %.9g) on a live side", j, x, y);
                    return buf;
                }
            }
        }
    }
    return {};
}

// Compares coordinates exactly, without tolerance, and in order: the same outline with its sides
// numbered differently counts as different.
bool samePolygons(const std::vector<Poligono>& a, const std::vector<Poligono>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 1; i < a.size(); ++i) {
        if (a[i].NLati != b[i].NLati || a[i].IPrimitiva != b[i].IPrimitiva || a[i].X1 != b[i].X1 || a[i].Y1 != b[i].Y1
            || a[i].X2 != b[i].X2 || a[i].Y2 != b[i].Y2 || a[i].TipoLato != b[i].TipoLato)
            return false;
    }
    return true;
}

}  // namespace tavix::test
