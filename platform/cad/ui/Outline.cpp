/*
 * Turns drawing entities into runs of mapped points, added to the caller's Outline. One entity
 * goes through a visit on its kind, which flattens curves in the entity's own units and then maps
 * the points. The recursive walk uses the same visit for its leaves, and for each insert it meets
 * it multiplies the block's placement into the matrix passed down. Results are appended, so a
 * caller who reuses an Outline has to clear it first.
 */
#include "platform/cad/ui/Outline.h"

#include "platform/cad/DimensionLayout.h"
#include "platform/cad/Shapes.h"
#include "platform/cad/StrokeFont.h"

#include <algorithm>
#include <cmath>

namespace cad::ui {

namespace {

// Ends the recursion when blocks contain each other. Inserts at depths 0 to 15 are expanded; one
// at depth 16 gives only its insertion point.
constexpr int kMaxDepth = 16;

std::vector<Vec2> mapped(std::vector<Vec2> pts, const Affine& m)
{
    for (Vec2& p : pts)
        p = m.map(p);
    return pts;
}

void arcRun(const ArcGeom& a, const Affine& m, double tol, Outline& out)
{
    std::vector<Vec2> pts;
    arcPoints(a, m, tol, pts);
    out.strokes.push_back(std::move(pts));
}

// Each glyph is shifted along the baseline by its pen position before the placement is applied, so
// the advance turns and scales with the text.
void textRuns(const TextEnt& t, const Affine& m, Outline& out)
{
    const StrokeFont& f = StrokeFont::simplex();
    const Affine place = m * f.placement(t);
    const std::vector<double> pen = f.penPositions(t.text);
    for (qsizetype i = 0; i < t.text.size(); ++i) {
        const StrokeFont::Glyph& g = f.glyph(t.text.at(i));
        const double x0 = pen[static_cast<std::size_t>(i)];
        for (const auto& s : g.strokes) {
            std::vector<Vec2> run;
            run.reserve(s.size());
            for (Vec2 p : s)
                run.push_back(place.map(Vec2{p.x + x0, p.y}));
            out.strokes.push_back(std::move(run));
        }
    }
}

}  // namespace

// By rotating one vector: no sine or cosine per point.
void arcPoints(const ArcGeom& a, const Affine& m, double tol, std::vector<Vec2>& pts)
{
    // The tolerance is given after m, but the arc is divided before it: 0.5 at scale 10 becomes
    // 0.05 in the arc's units. The floor keeps a zero scale from dividing by zero.
    const int n = arcSegments(a, tol / std::max(m.scale(), 1e-12));
    pts.clear();
    pts.reserve(static_cast<std::size_t>(n) + 1);
    // Relies on arcSegments giving at least 1. The n steps yield n + 1 points, both ends included.
    const double d = a.sweep / n, cd = std::cos(d), sd = std::sin(d);
    double x = a.r * std::cos(a.start), y = a.r * std::sin(a.start);
    for (int i = 0; i <= n; ++i) {
        pts.push_back(m.map(Vec2{a.c.x + x, a.c.y + y}));
        // y still needs the old x, so the new one waits in nx.
        const double nx = x * cd - y * sd;
        y = x * sd + y * cd;
        x = nx;
    }
}

Affine insertPlacement(const Document& doc, const InsertEnt& in)
{
    const Block* b = doc.blockById(in.blockId);
    return Affine::insert(b ? b->base : Vec2{}, in.p, in.angle, in.sx, in.sy);
}

void primitiveOutline(const Document& doc, const Entity& e, const Affine& m, double tol, Outline& out)
{
    const double ltol = tol / std::max(m.scale(), 1e-12);
    std::visit(
        [&](const auto& g) {
            using T = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<T, PointEnt>) {
                const Vec2 p = m.map(g.p);
                // Two equal points, so that a point entity still forms a segment, of no length.
                out.strokes.push_back({p, p});
            } else if constexpr (std::is_same_v<T, LineEnt>) {
                out.strokes.push_back({m.map(g.a), m.map(g.b)});
            } else if constexpr (std::is_same_v<T, PolylineEnt>) {
                if (!g.v.empty())
                    out.strokes.push_back(mapped(flattenPath(bulgePath(g), g.closed, ltol), m));
            } else if constexpr (std::is_same_v<T, CircleEnt>) {
                arcRun(ArcGeom{g.c, g.r, 0, 2 * kPi}, m, tol, out);
            } else if constexpr (std::is_same_v<T, ArcEnt>) {
                arcRun(ArcGeom{g.c, g.r, g.start, g.sweep}, m, tol, out);
            } else if constexpr (std::is_same_v<T, TextEnt>) {
                textRuns(g, m, out);
            } else if constexpr (std::is_same_v<T, HatchEnt>) {
                for (const auto& loop : g.loops)
                    if (!loop.empty())
                        out.strokes.push_back(mapped(flattenPath(loop, true, ltol), m));
            } else if constexpr (std::is_same_v<T, RectEnt>) {
                out.strokes.push_back(mapped(flattenPath(rectPath(g), true, ltol), m));
            } else if constexpr (std::is_same_v<T, DimEnt>) {
                const DimStyle* s = doc.dimStyleById(g.styleId);
                // A dimension whose style is missing is laid out with the default style.
                const DimLayout L = layoutDimension(g, s ? *s : DimStyle{});
                for (const auto& [a, b] : L.lines)
                    out.strokes.push_back({m.map(a), m.map(b)});
                for (const ArcGeom& a : L.arcs)
                    arcRun(a, m, tol, out);
                for (const auto& tri : L.arrows)
                    out.fills.push_back({m.map(tri[0]), m.map(tri[1]), m.map(tri[2])});
                textRuns(L.text, m, out);
            } else if constexpr (std::is_same_v<T, InsertEnt>) {
                const Vec2 p = m.map(g.p);
                out.strokes.push_back({p, p});
            } else {
                static_assert(kUnhandledKind<T>, "an entity kind is not handled here");
            }
        },
        e.g);
}

Box insertBox(const Document& doc, const InsertEnt& in, const Affine& m)
{
    Box out;
    const Block* b = doc.blockById(in.blockId);
    if (!b)
        return out;
    const Box lb = doc.blockBox(in.blockId, false);
    if (lb.empty())
        return out;
    // A turned insert gets a box larger than its contents: a unit square at 45 degrees gives one
    // about 1.41 wide.
    for (Vec2 p : boxRun(lb, m * insertPlacement(doc, in)))
        out.add(p);
    return out;
}

std::vector<Vec2> boxRun(const Box& b, const Affine& m)
{
    return {m.map({b.x1, b.y1}), m.map({b.x2, b.y1}), m.map({b.x2, b.y2}), m.map({b.x1, b.y2}), m.map({b.x1, b.y1})};
}

namespace {

struct OutlineWalk {
    const Document& doc;
    double tol;
    Outline& out;
    const Box& near;
    std::size_t budget;
    std::size_t parts = 0;

    void entity(const Entity& e, const Affine& m, int depth)
    {
        const auto* in = std::get_if<InsertEnt>(&e.g);
        const Block* b = in ? doc.blockById(in->blockId) : nullptr;
        // Plain entities end here, and so do inserts whose block is missing or which lie too deep.
        if (!b || depth >= kMaxDepth) {
            primitiveOutline(doc, e, m, tol, out);
            return;
        }
        const Box box = insertBox(doc, *in, m);
        // An insert with an empty box can't be judged by position, so it isn't skipped.
        if (!near.empty() && !box.empty() && !boxesMeet(box, near))
            return;
        // Tested only at inserts: a block already being expanded still delivers its remaining
        // plain parts, so the final count can exceed the budget.
        if (parts >= budget) {
            if (box.empty())
                primitiveOutline(doc, e, m, tol, out);
            else
                out.strokes.push_back(boxRun(doc.blockBox(in->blockId, false), m * insertPlacement(doc, *in)));
            return;
        }
        const Affine mm = m * insertPlacement(doc, *in);
        for (const EntityPtr& part : b->entities) {
            if (!part)
                continue;
            // Counted across the whole walk, nested inserts included, not per block.
            ++parts;
            entity(*part, mm, depth + 1);
        }
    }
};

}  // namespace

std::size_t fullOutline(const Document& doc, const Entity& e, const Affine& m, double tol, Outline& out,
                        const Box& near, std::size_t budget)
{
    OutlineWalk walk{doc, tol, out, near, budget};
    walk.entity(e, m, 0);
    return walk.parts;
}

}  // namespace cad::ui
