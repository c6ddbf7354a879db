#pragma once
// Entities as straight-segment runs: what the renderer strokes, what picking
// measures distances to and what snaps take their points from.

#include <vector>

#include "platform/cad/Document.h"

namespace cad::ui {

struct Outline {
    std::vector<std::vector<Vec2>> strokes;  // open runs of segments
    std::vector<std::vector<Vec2>> fills;    // filled polygons (arrow heads)
    void clear() {
        strokes.clear();
        fills.clear();
    }
};

// The runs of one entity mapped through m, curves flattened to tolerance
// (in the units after m). Inserts are not expanded here: the caller decides
// how to walk into blocks. Hatches give their boundary loops.
void primitiveOutline(const Document& doc, const Entity& e, const Affine& m, double tolerance, Outline& out);
// The same with inserts expanded recursively (for picking and snaps).
void fullOutline(const Document& doc, const Entity& e, const Affine& m, double tolerance, Outline& out, int depth = 0);
// Placement of a block insert (block coordinates to drawing coordinates).
Affine insertPlacement(const Document& doc, const InsertEnt& in);

}  // namespace cad::ui
