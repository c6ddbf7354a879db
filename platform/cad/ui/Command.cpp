/*
 * Holds the default behaviour shared by the interactive commands. A drawing command collects
 * points until it has enough, adds its entity and ends; its rubber band comes from the same
 * geometry() with the cursor as an extra point. A transforming command previews the runner's
 * targets moved to the cursor.
 */
#include "platform/cad/ui/Command.h"

#include "platform/cad/Document.h"
#include "platform/cad/ui/CommandRunner.h"

#include <cmath>

namespace cad::ui {

// The result lies between -pi and pi; the vector (0, 2) gives pi/2.
double angleOf(Vec2 v)
{
    return std::atan2(v.y, v.x);
}

void Command::click(CommandRunner& r, Vec2 p)
{
    r.enterPoint(p);
}

void Command::selected(CommandRunner& r)
{
    r.refreshPrompt();
}

// ---------------------------------------------------------------- drawing

void DrawCommand::make(CommandRunner& r) const
{
    if (auto g = geometry(pts_, false))
        r.addEntity(*g);
}

std::optional<Geometry> DrawCommand::rubberLine(const std::vector<Vec2>& pts, bool preview)
{
    const std::size_t n = pts.size();
    if (preview && n >= 2)
        return LineEnt{pts[n - 2], pts[n - 1]};
    return std::nullopt;
}

void DrawCommand::point(CommandRunner& r, Vec2 p)
{
    // Taken before make(), whose notifications may let the handler end this run; end() must then
    // not be called again.
    const quint64 gen = r.generation();
    pts_.push_back(p);
    if (pts_.size() >= pointsNeeded()) {
        make(r);
        if (r.alive(gen))
            r.end();
        return;
    }
    r.refreshPrompt();
}

std::optional<Vec2> DrawCommand::lastPoint() const
{
    if (pts_.empty())
        return std::nullopt;
    return pts_.back();
}

std::vector<Entity> DrawCommand::preview(const Document& d, const CommandRunner&, Vec2 cursor) const
{
    // Works on a copy, so the cursor never becomes an entered point.
    std::vector<Vec2> pts = pts_;
    if (pts.empty() && !previewsAtCursor())
        return {};
    pts.push_back(cursor);
    std::vector<Entity> out;
    if (auto g = geometry(pts, true)) {
        Entity e;
        e.g = *g;
        // Uses the current dimension style, as addEntity() will for the final entity.
        if (auto* dm = std::get_if<DimEnt>(&e.g))
            dm->styleId = d.state().curDimStyle;
        out.push_back(e);
    }
    return out;
}

// ---------------------------------------------------------------- transforming

std::vector<Entity> TransformCommand::preview(const Document& d, const CommandRunner& r, Vec2 cursor) const
{
    std::vector<Entity> out;
    const std::optional<Affine> m = transformTo(cursor);
    if (!m)
        return out;
    guides(out, cursor);
    // A bounded band: a large selection follows the cursor by its first
    // entities.
    for (int h : r.targets())
        if (const Entity* e = d.entity(h); e && out.size() < 2000)
            out.push_back(transformed(*e, *m));
    return out;
}

}  // namespace cad::ui
