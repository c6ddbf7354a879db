#pragma once
// A uniform grid over the boxes of a page's entities, so picking under the
// cursor and drawing a zoomed-in view look at the nearby entities only.
// Kept up to date with the entities an edit, undo or redo changed: the index
// keeps a copy of the store it indexed (sharing its chunks) and compares.
// Rebuilt whole when the page, the blocks or the dimension styles change, or
// after many changes.

#include "platform/cad/Document.h"

#include <vector>

namespace cad::ui {

class SpatialIndex {
public:
    // Bring the index up to date with a page of a document (active if < 0).
    void update(const Document& doc, int page = -1);
    void invalidate() { doc_ = nullptr; }

    // What the updates since the last call changed, in drawing units: the
    // old and new boxes of the entities that changed. False when the index
    // was rebuilt meanwhile for another document or page, or for changed
    // blocks or dimension styles (anything may have changed).
    bool takeDamage(Box& changed);

    // Handles whose boxes meet b, in handle order.
    void query(const Box& b, std::vector<int>& out) const;
    // Every indexed handle, in handle order.
    const std::vector<int>& handles() const { return handles_; }
    const Box& box(int handle) const { return boxes_[static_cast<std::size_t>(handle)]; }
    const Box& extents() const { return extents_; }

private:
    void rebuild(const Document& doc, int page);
    // Enter or leave the cells of handle h with its box.
    void place(int h, bool enter);
    void cellRange(const Box& b, int& x1, int& x2, int& y1, int& y2) const;

    const Document* doc_ = nullptr;
    quint64 revision_ = 0, extentsRevision_ = 0;
    int page_ = -2;
    EntityStore seen_;         // the store as last indexed
    std::size_t changes_ = 0;  // entities changed since the grid was laid out
    Box damage_;
    bool damageAll_ = true;
    std::vector<int> handles_;
    std::vector<char> in_;    // by handle: indexed
    std::vector<Box> boxes_;  // by handle
    Box extents_;
    Box grid_;  // what the cells were laid over; boxes outside fall in its edge cells
    int nx_ = 0, ny_ = 0;
    double cell_ = 1;
    std::vector<std::vector<int>> cells_;
    std::vector<int> large_;  // entities spanning many cells
    mutable std::vector<quint32> stamp_;
    mutable quint32 stampValue_ = 0;
};

// Distance from p to what an entity draws (0 inside a text's box or a
// hatch's boundary). Parts of blocks farther than the tolerance may be left
// out, so a larger answer only says "farther than the tolerance".
// budget, when given, is the block parts left to expand and is used up.
double entityDistance(const Document& doc, const Entity& e, Vec2 p, double tolerance, std::size_t* budget = nullptr);
// The entity drawn nearest to p within tol (the later one on a tie); 0 if none.
int pickEntity(const Document& doc, const SpatialIndex& index, Vec2 p, double tol);
// Entities inside b (window) or meeting it (crossing), in handle order.
std::vector<int> entitiesInBox(const Document& doc, const SpatialIndex& index, const Box& b, bool crossing);

}  // namespace cad::ui
