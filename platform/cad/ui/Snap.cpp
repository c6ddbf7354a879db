/*
 * Moves a cursor point to the most fitting point within reach, and lists the grips of an entity
 * from the same key points. The snap asks the spatial index for what lies round the cursor,
 * collects end, middle and centre points through nested inserts, and takes the closest. Only when
 * none is in reach does it flatten the candidates into segments and try crossings, then the
 * nearest point on a line. Polar and grid snaps come last and need no entity. One budget of block
 * parts runs through both object passes, so what the key points use up is gone for the outlines.
 */
#include "platform/cad/ui/Snap.h"

#include "platform/cad/Codes.h"
#include "platform/cad/Shapes.h"
#include "platform/cad/ui/Outline.h"
#include "platform/cad/ui/SpatialIndex.h"

#include <cmath>

namespace cad::ui {

namespace {

// Points already mapped to page coordinates, kept apart by kind so that a snap can weigh just the
// kinds switched on.
struct Keys {
    std::vector<Vec2> ends, mids, centres;
};

// Key points of an entity through m. Inserts are walked into only where
// their box meets near (anywhere when near is empty) and while the budget
// of block parts lasts, so nested blocks cannot multiply the work.
void keyPoints(const Document& doc, const Entity& e, const Affine& m, Keys& k, int depth, const Box& near,
               std::size_t& budget)
{
    std::visit(
        [&](const auto& g) {
            using T = std::decay_t<decltype(g)>;
            // Gives an end for each vertex and a middle for each segment; arcs add their centre. A
            // closed path of 4 vertices yields 4 middles, the last from vertex 3 back to vertex 0
            // by the modulo; an open one yields 3.
            auto pathKeys = [&](const std::vector<Vertex>& v, bool closed) {
                for (std::size_t i = 0; i < v.size(); ++i) {
                    k.ends.push_back(m.map(v[i].p));
                    const bool hasNext = closed || i + 1 < v.size();
                    if (!hasNext)
                        continue;
                    const Vertex& a = v[i];
                    const Vec2 b = v[(i + 1) % v.size()].p;
                    // Coincident points leave no chord to build an arc on, so they take the
                    // straight branch whatever their bulge.
                    if (!isArcBulge(a.bulge) || a.p == b) {
                        k.mids.push_back(m.map((a.p + b) * 0.5));
                    } else {
                        const ArcGeom arc = arcFromBulge(a.p, b, a.bulge);
                        k.mids.push_back(m.map(polar(arc.c, arc.r, arc.start + arc.sweep / 2)));
                        k.centres.push_back(m.map(arc.c));
                    }
                }
            };
            if constexpr (std::is_same_v<T, PointEnt>) {
                k.ends.push_back(m.map(g.p));
            } else if constexpr (std::is_same_v<T, LineEnt>) {
                k.ends.push_back(m.map(g.a));
                k.ends.push_back(m.map(g.b));
                k.mids.push_back(m.map((g.a + g.b) * 0.5));
            } else if constexpr (std::is_same_v<T, PolylineEnt>) {
                pathKeys(bulgePath(g), g.closed);
            } else if constexpr (std::is_same_v<T, CircleEnt>) {
                k.centres.push_back(m.map(g.c));
                // The quadrant points at 0, 90, 180 and 270 degrees count as ends, so the end snap
                // finds them on a circle that has no real ends.
                for (int q = 0; q < 4; ++q)
                    k.ends.push_back(m.map(polar(g.c, g.r, q * kPi / 2)));
            } else if constexpr (std::is_same_v<T, ArcEnt>) {
                k.centres.push_back(m.map(g.c));
                k.ends.push_back(m.map(polar(g.c, g.r, g.start)));
                k.ends.push_back(m.map(polar(g.c, g.r, g.start + g.sweep)));
                k.mids.push_back(m.map(polar(g.c, g.r, g.start + g.sweep / 2)));
            } else if constexpr (std::is_same_v<T, TextEnt>) {
                k.ends.push_back(m.map(g.p));
            } else if constexpr (std::is_same_v<T, RectEnt>) {
                pathKeys(rectPath(g), true);
                k.centres.push_back(m.map(g.c));
            } else if constexpr (std::is_same_v<T, DimEnt>) {
                k.ends.push_back(m.map(g.p1));
                k.ends.push_back(m.map(g.p2));
            } else if constexpr (std::is_same_v<T, InsertEnt>) {
                k.ends.push_back(m.map(g.p));
                const Block* b = doc.blockById(g.blockId);
                // The insertion point above is kept even when the block is not entered. Depth
                // starts at 0 for an entity of the page, so inserts at depths 0 to 7 are opened;
                // this also ends the recursion should a block contain itself.
                if (b && depth < 8 && budget > 0 && (near.empty() || boxesMeet(insertBox(doc, g, m), near))) {
                    const Affine mm = m * insertPlacement(doc, g);
                    for (const EntityPtr& part : b->entities) {
                        if (!part || budget == 0)
                            continue;
                        // Paid before the recursion and held by reference, so siblings and deeper
                        // levels draw on the same count.
                        --budget;
                        keyPoints(doc, *part, mm, k, depth + 1, near, budget);
                    }
                }
            } else if constexpr (std::is_same_v<T, HatchEnt>) {
                for (const auto& loop : g.loops)
                    pathKeys(loop, true);
            } else {
                static_assert(kUnhandledKind<T>, "an entity kind is not handled here");
            }
        },
        e.g);
}

// Solves a + r*t = c + s*u. With a=(0,0), b=(4,0), c=(1,-1), d=(1,3), den is 16 and both t and u
// are 4/16 = 0.25, which gives (1,0).
std::optional<Vec2> segIntersection(Vec2 a, Vec2 b, Vec2 c, Vec2 d)
{
    const Vec2 r = b - a, s = d - c;
    const double den = cross(r, s);
    // Parallel segments and those of no length have no single crossing, and would divide by zero
    // or nearly so.
    if (std::fabs(den) < 1e-12)
        return std::nullopt;
    const double t = cross(c - a, s) / den, u = cross(c - a, r) / den;
    // The slack is a fraction of each segment's length; it lets segments that just touch at an end
    // still count despite rounding.
    if (t < -1e-9 || t > 1 + 1e-9 || u < -1e-9 || u > 1 + 1e-9)
        return std::nullopt;
    return a + r * t;
}

}  // namespace

// An insert returns before the walk, so its block's points never become grips; the empty box and
// the budget passed below therefore limit nothing here. The order is ends, middles, centres: a
// circle gives its four quadrants first and its centre fifth.
std::vector<Vec2> gripPoints(const Document& doc, const Entity& e)
{
    if (const auto* in = std::get_if<InsertEnt>(&e.g))
        return {in->p};
    Keys k;
    std::size_t budget = kOutlineBudget;
    keyPoints(doc, e, Affine{}, k, 0, Box{}, budget);
    std::vector<Vec2> out = k.ends;
    out.insert(out.end(), k.mids.begin(), k.mids.end());
    out.insert(out.end(), k.centres.begin(), k.centres.end());
    return out;
}

// A code that is no single mode, cmd::SnapOff among them, gives 0.
unsigned snapModeOfCode(int code)
{
    switch (code) {
    case cmd::SnapGrid: return SnapGrid;
    case cmd::SnapPolar: return SnapPolar;
    case cmd::SnapNearest: return SnapNearest;
    case cmd::SnapEnd: return SnapEnd;
    case cmd::SnapMid: return SnapMid;
    case cmd::SnapIntersection: return SnapIntersection;
    case cmd::SnapCentre: return SnapCentre;
    default: return 0;
    }
}

SnapResult snapPoint(const Document& doc, const SpatialIndex& index, Vec2 cursor, double ap, unsigned modes,
                     std::optional<Vec2> from)
{
    SnapResult best{cursor, 0};
    // Starting at the aperture makes it the limit of reach: from here on a candidate has to be at
    // least as close as the best so far.
    double bestD = ap;
    const unsigned objectModes = SnapEnd | SnapMid | SnapCentre | SnapIntersection | SnapNearest;
    if (modes & objectModes) {
        std::vector<int> cand;
        Box q;
        q.add(Vec2{cursor.x - ap, cursor.y - ap});
        q.add(Vec2{cursor.x + ap, cursor.y + ap});
        index.query(q, cand);
        // The index returns handles in ascending order, so the lowest 200 stay. The cap bounds the
        // work when zoomed far out.
        if (cand.size() > 200)
            cand.resize(200);
        Keys k;
        std::size_t budget = kOutlineBudget;
        for (int h : cand)
            if (const Entity* e = doc.entity(h))
                keyPoints(doc, *e, Affine{}, k, 0, q, budget);
        // The kinds compete by distance, not by rank: with an aperture of 5, an end at 3 loses to
        // a middle at 2. At equal distance the later call wins, so a centre beats a middle and a
        // middle beats an end.
        auto consider = [&](const std::vector<Vec2>& pts, unsigned kind) {
            if (!(modes & kind))
                return;
            for (Vec2 p : pts) {
                const double d = length(p - cursor);
                if (d <= bestD) {
                    bestD = d;
                    best = {p, kind};
                }
            }
        };
        consider(k.ends, SnapEnd);
        consider(k.mids, SnapMid);
        consider(k.centres, SnapCentre);
        // Some point on a line is nearly always closer than its end, so these modes would crowd
        // out the key points if they competed with them directly.
        if (!best.kind && (modes & (SnapIntersection | SnapNearest))) {
            // Segments near the cursor.
            std::vector<std::pair<Vec2, Vec2>> segs;
            // Runs parallel to segs: owner[i] is the handle that segs[i] came from.
            std::vector<int> owner;
            for (int h : cand) {
                const Entity* e = doc.entity(h);
                if (!e)
                    continue;
                Outline o;
                // The min keeps the unsigned budget from wrapping below zero when an outline
                // reports more than was left.
                budget -= std::min(budget, fullOutline(doc, *e, Affine{}, ap * 0.02, o, q, budget));
                for (const auto& run : o.strokes)
                    for (std::size_t i = 1; i < run.size(); ++i) {
                        Box sb;
                        sb.add(run[i - 1]);
                        sb.add(run[i]);
                        // Drops segments whose box misses the aperture square, which keeps the
                        // pairwise test below small. Touching boxes stay.
                        if (sb.x2 < q.x1 || sb.x1 > q.x2 || sb.y2 < q.y1 || sb.y1 > q.y2)
                            continue;
                        segs.emplace_back(run[i - 1], run[i]);
                        owner.push_back(h);
                    }
            }
            if (modes & SnapIntersection) {
                // At most 400 segments are paired, which is 79,800 tests.
                for (std::size_t i = 0; i < segs.size() && i < 400; ++i)
                    for (std::size_t j = i + 1; j < segs.size() && j < 400; ++j) {
                        // Neighbouring segments of one outline meet at each vertex; without this,
                        // the joints of a flattened curve would pass for intersections.
                        if (owner[i] == owner[j])
                            continue;
                        if (auto x = segIntersection(segs[i].first, segs[i].second, segs[j].first, segs[j].second)) {
                            const double d = length(*x - cursor);
                            if (d <= bestD) {
                                bestD = d;
                                best = {*x, SnapIntersection};
                            }
                        }
                    }
            }
            if (!best.kind && (modes & SnapNearest)) {
                for (const auto& [a, b] : segs) {
                    const Vec2 ab = b - a;
                    const double l2 = dot(ab, ab);
                    // Projects the cursor onto the segment and clamps to its ends. For a=(0,0),
                    // b=(10,0) and the cursor at (3,1), t is 30/100 = 0.3 and the point is (3,0).
                    // A segment of no length gives a.
                    const double t = l2 > 0 ? std::clamp(dot(cursor - a, ab) / l2, 0.0, 1.0) : 0.0;
                    const Vec2 p = a + ab * t;
                    const double d = length(p - cursor);
                    if (d <= bestD) {
                        bestD = d;
                        best = {p, SnapNearest};
                    }
                }
            }
        }
    }
    if (best.kind)
        return best;
    if ((modes & SnapPolar) && from) {
        const Vec2 v = cursor - *from;
        const double r = length(v);
        if (r > 0) {
            // Rounds the direction to 15 degrees and keeps the distance. A cursor 10 units away at
            // 17 degrees goes to 15 degrees, a shift of about 0.35; at 100 units the same angle
            // shifts it 3.5, so the aperture below accepts a narrower angle the farther out the
            // cursor is.
            const double step = degToRad(15.0);
            const double a = std::round(std::atan2(v.y, v.x) / step) * step;
            const Vec2 p = polar(*from, r, a);
            if (length(p - cursor) <= ap)
                return {p, SnapPolar};
        }
    }
    // No aperture applies here: once the steps are usable, the cursor goes to a grid point however
    // far off it is.
    if (modes & SnapGrid) {
        const GridSettings& g = doc.grid();
        double sx = g.stepX, sy = g.stepY;
        // The finer of the two spacings counts on each axis; a bold step of zero or less is
        // ignored.
        if (g.boldX > 0 && g.boldX < sx)
            sx = g.boldX;
        if (g.boldY > 0 && g.boldY < sy)
            sy = g.boldY;
        // The steps are divisors below. With origin 0 and step 5, a cursor at 12 rounds 2.4 to 2
        // and lands on 10.
        if (sx > 0 && sy > 0 && std::isfinite(sx) && std::isfinite(sy))
            return {{g.originX + std::round((cursor.x - g.originX) / sx) * sx,
                     g.originY + std::round((cursor.y - g.originY) / sy) * sy},
                    SnapGrid};
    }
    return best;
}

}  // namespace cad::ui
