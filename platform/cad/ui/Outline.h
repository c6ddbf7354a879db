#pragma once
// Entities as straight-segment runs: what the renderer strokes, what picking
// measures distances to and what snaps take their points from.

#include "platform/cad/Document.h"

#include <vector>

namespace cad::ui {

struct Outline {
    std::vector<std::vector<Vec2>> strokes;  // open runs of segments
    std::vector<std::vector<Vec2>> fills;    // filled polygons (arrow heads)
    void clear()
    {
        strokes.clear();
        fills.clear();
    }
};

// The runs of one entity mapped through m, curves flattened to tolerance
// (in the units after m). Inserts are not expanded here: the caller decides
// how to walk into blocks. Hatches give their boundary loops.
void primitiveOutline(const Document& doc, const Entity& e, const Affine& m, double tolerance, Outline& out);
// The run primitiveOutline gives an arc or a circle, into pts (replacing
// what it held, keeping its storage).
void arcPoints(const ArcGeom& a, const Affine& m, double tolerance, std::vector<Vec2>& pts);
// Block parts one fullOutline call expands by default; past its budget,
// inserts met give the outline of their box, so nested blocks cannot
// multiply the work.
constexpr std::size_t kOutlineBudget = 50'000;
// The same with inserts expanded recursively (for picking and snaps). Only
// inserts whose box meets near (in the units after m; anywhere when near is
// empty) are walked into. Answers the number of block parts expanded.
std::size_t fullOutline(const Document& doc, const Entity& e, const Affine& m, double tolerance, Outline& out,
                        const Box& near = {}, std::size_t budget = kOutlineBudget);
// Placement of a block insert (block coordinates to drawing coordinates).
Affine insertPlacement(const Document& doc, const InsertEnt& in);
// The box of what an insert draws, through m (the four corners of its
// block's box mapped; empty for an empty or missing block).
Box insertBox(const Document& doc, const InsertEnt& in, const Affine& m);
// Whether two boxes, neither empty, share a point.
inline bool boxesMeet(const Box& a, const Box& b)
{
    return !a.empty() && !b.empty() && a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}
// The four corners of a box through m, as a closed run.
std::vector<Vec2> boxRun(const Box& b, const Affine& m);

}  // namespace cad::ui
