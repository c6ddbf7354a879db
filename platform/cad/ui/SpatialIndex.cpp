/*
 * Keeps the boxes of one page's entities in a uniform grid, and answers from it which entities lie
 * near a point or in a box. An update compares the document with the state last seen and either
 * moves the changed entities between cells or lays the grid out afresh, noting the damaged area
 * for repainting on the way. A query returns handles whose boxes meet the area; picking and box
 * selection then refine these against real outlines. The index must be updated after a document
 * change before it is queried, since it answers from its own stored boxes.
 */
#include "platform/cad/ui/SpatialIndex.h"

#include "platform/cad/StrokeFont.h"
#include "platform/cad/ui/Outline.h"

#include <algorithm>
#include <cmath>

namespace cad::ui {

namespace {

// Shared edges count as inside; an empty box is inside nothing.
bool inside(const Box& a, const Box& outer)
{
    return !a.empty() && a.x1 >= outer.x1 && a.x2 <= outer.x2 && a.y1 >= outer.y1 && a.y2 <= outer.y2;
}

// The cell holding coordinate v (offset from the grid's start) in a row of
// n cells of size cell. Clamped as a double: a query far outside the grid
// (an extreme zoom-out) must not overflow the conversion to int.
int cellOf(double offset, double cell, int n)
{
    const double c = std::floor(offset / cell);
    if (std::isnan(c))
        return 0;
    // Coordinates beyond the grid land in its edge cells: offset -3 with cells of 2 gives -2,
    // clamped to 0. Needs n of at least 1.
    return static_cast<int>(std::clamp(c, 0.0, static_cast<double>(n - 1)));
}

// Cells needed to cover a length, 1..4096.
int cellsFor(double length, double cell)
{
    // The extra cell takes what lies exactly on the far edge. Length 10 in cells of 2.5 gives 4 +
    // 1 = 5, and offset 10 falls in cell 4, the fifth.
    const double n = std::ceil(length / cell) + 1;
    return std::isnan(n) ? 1 : static_cast<int>(std::clamp(n, 1.0, 4096.0));
}

double segDistance(Vec2 p, Vec2 a, Vec2 b)
{
    const Vec2 ab = b - a;
    const double l2 = dot(ab, ab);
    double t = l2 > 0 ? dot(p - a, ab) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return length(p - (a + ab * t));
}

// Even-odd test of a point against closed runs.
bool insideRuns(const std::vector<std::vector<Vec2>>& runs, Vec2 p)
{
    // Counts the edges to the right of p. One flag serves all runs together, so a loop within
    // another cuts a hole.
    bool in = false;
    for (const auto& r : runs) {
        const std::size_t n = r.size();
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            // The first test is true only when the ends differ in height, so the division is never
            // by zero, and a vertex level with p is not counted twice.
            if (((r[i].y > p.y) != (r[j].y > p.y))
                && p.x < (r[j].x - r[i].x) * (p.y - r[i].y) / (r[j].y - r[i].y) + r[i].x)
                in = !in;
        }
    }
    return in;
}

}  // namespace

void SpatialIndex::update(const Document& doc, int page)
{
    if (page < 0)
        page = doc.activePage();
    if (doc_ == &doc && revision_ == doc.revision() && page_ == page)
        return;
    // Another document, page or extents revision makes the stored boxes no basis for a comparison.
    if (doc_ != &doc || page_ != page || extentsRevision_ != doc.extentsRevision()) {
        rebuild(doc, page);
        return;
    }
    std::vector<int> changed;
    // Store slots count from 0 and handles from 1, hence the + 1.
    doc.state().store.forEachDifference(seen_, [&](std::size_t i) { changed.push_back(static_cast<int>(i) + 1); });
    // Past a quarter of the page the grid no longer fits: lay it out again.
    // What changed is still known: where the changed entities were and are.
    changes_ += changed.size();
    // The count adds up over updates until a rebuild resets it. With 1000 entities the limit is
    // 250 + 64 = 314, so the 315th change lays the grid out again.
    if (changes_ > handles_.size() / 4 + 64) {
        // The rebuild marks everything as damaged and overwrites the boxes, so the damage so far
        // and the old boxes are gathered first and put back after it. New handles have no old box
        // yet, hence the size check.
        Box damage = damage_;
        const bool damageAll = damageAll_;
        for (int h : changed)
            if (static_cast<std::size_t>(h) < boxes_.size())
                damage.add(boxes_[static_cast<std::size_t>(h)]);
        rebuild(doc, page);
        for (int h : changed)
            damage.add(boxes_[static_cast<std::size_t>(h)]);
        damage_ = damage;
        damageAll_ = damageAll;
        return;
    }
    revision_ = doc.revision();
    seen_ = doc.state().store;
    // The tables are indexed by handle; entry 0 stays unused.
    const std::size_t slotTotal = static_cast<std::size_t>(doc.slotCount()) + 1;
    if (boxes_.size() < slotTotal) {
        boxes_.resize(slotTotal);
        in_.resize(slotTotal, 0);
        stamp_.resize(slotTotal, 0);
    }
    bool membership = false;
    for (int h : changed) {
        const std::size_t i = static_cast<std::size_t>(h);
        damage_.add(boxes_[i]);
        // Leaving has to come before the box is replaced, because place finds the cells to clear
        // from the stored box.
        if (in_[i])
            place(h, false);
        const Entity* e = doc.entity(h);
        const bool on = e && e->page == page;
        membership = membership || on != static_cast<bool>(in_[i]);
        in_[i] = on;
        boxes_[i] = on ? doc.entityBox(*e) : Box{};
        damage_.add(boxes_[i]);
        if (on)
            place(h, true);
    }
    // Rebuilt from the flags to keep the handles ascending, which the shortcut in query relies on.
    // Entities that merely moved leave the list as it is.
    if (membership) {
        handles_.clear();
        for (std::size_t i = 1; i < in_.size(); ++i)
            if (in_[i])
                handles_.push_back(static_cast<int>(i));
    }
    // Boxes may have moved or gone: the extents are those of what is there now.
    extents_ = Box{};
    for (int h : handles_)
        extents_.add(boxes_[static_cast<std::size_t>(h)]);
}

// Hands over the damage gathered since the last call and starts afresh. True means the box covers
// it, and an empty box then means nothing changed; false means the whole page must be taken as
// changed.
bool SpatialIndex::takeDamage(Box& changed)
{
    changed = damage_;
    const bool known = !damageAll_;
    damage_ = Box{};
    damageAll_ = false;
    return known;
}

// The order matters: boxes give the extents, the extents give the grid, and only then can entities
// be placed.
void SpatialIndex::rebuild(const Document& doc, int page)
{
    damageAll_ = true;
    damage_ = Box{};
    doc_ = &doc;
    revision_ = doc.revision();
    extentsRevision_ = doc.extentsRevision();
    page_ = page;
    seen_ = doc.state().store;
    changes_ = 0;
    handles_.clear();
    boxes_.assign(static_cast<std::size_t>(doc.slotCount()) + 1, Box{});
    in_.assign(boxes_.size(), 0);
    extents_ = Box{};
    doc.forEachOnPage(
        [&](int h, const Entity& e) {
            Box b = doc.entityBox(e);
            handles_.push_back(h);
            in_[static_cast<std::size_t>(h)] = 1;
            boxes_[static_cast<std::size_t>(h)] = b;
            extents_.add(b);
        },
        page);
    cells_.clear();
    large_.clear();
    nx_ = ny_ = 0;
    grid_ = extents_;
    stamp_.assign(boxes_.size(), 0);
    stampValue_ = 0;
    if (!handles_.empty() && !extents_.empty()) {
        // About two entities per cell, at most 1M cells.
        const double area = std::max(extents_.width() * extents_.height(), 1e-12);
        const double target = std::clamp(static_cast<double>(handles_.size()) / 2.0, 1.0, 1e6);
        // 200 entities over 100 x 50 aim at 100 cells: the side is sqrt(5000/100), about 7.07,
        // which makes 16 x 9 cells with the spare ones.
        cell_ = std::sqrt(area / target);
        // Extents too large for their area to stay finite fall back to one cell as long as the
        // longer side.
        if (!(cell_ > 0) || !std::isfinite(cell_))
            cell_ = std::max({extents_.width(), extents_.height(), 1.0});
        nx_ = cellsFor(extents_.width(), cell_);
        ny_ = cellsFor(extents_.height(), cell_);
        cells_.resize(static_cast<std::size_t>(nx_) * static_cast<std::size_t>(ny_));
    }
    for (int h : handles_)
        place(h, true);
}

// Entities and queries go through the same clamped mapping, which keeps order, so two boxes that
// meet share at least one cell even outside the grid.
void SpatialIndex::cellRange(const Box& b, int& x1, int& x2, int& y1, int& y2) const
{
    x1 = cellOf(b.x1 - grid_.x1, cell_, nx_);
    x2 = cellOf(b.x2 - grid_.x1, cell_, nx_);
    y1 = cellOf(b.y1 - grid_.y1, cell_, ny_);
    y2 = cellOf(b.y2 - grid_.y1, cell_, ny_);
}

// Enters a handle into its lists or takes it out. Removal finds the same lists only if neither the
// stored box nor the grid has changed since it was entered.
void SpatialIndex::place(int h, bool enter)
{
    const Box& b = boxes_[static_cast<std::size_t>(h)];
    auto list = [&](std::vector<int>& v) {
        if (enter)
            v.push_back(h);
        else if (auto it = std::find(v.begin(), v.end(), h); it != v.end())
            v.erase(it);
    };
    if (b.empty())
        return;  // meets no query
    // The page had nothing to lay a grid over at the last rebuild; what is added since goes into
    // the list that queries scan in full.
    if (nx_ == 0) {
        list(large_);
        return;
    }
    int x1, x2, y1, y2;
    cellRange(b, x1, x2, y1, y2);
    // A box over 8 x 8 cells is still entered in each of them; 9 x 8 = 72 is past the limit and
    // goes to the list of large ones, which bounds the cost of a move.
    if (static_cast<long long>(x2 - x1 + 1) * (y2 - y1 + 1) > 64) {
        list(large_);
        return;
    }
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            list(cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(nx_) + static_cast<std::size_t>(x)]);
}

// The result is ascending and free of duplicates. Although const, a query writes the shared
// stamps, so queries of one index must take turns.
void SpatialIndex::query(const Box& q, std::vector<int>& out) const
{
    out.clear();
    if (q.empty())
        return;
    if (!extents_.empty() && q.x1 <= extents_.x1 && q.y1 <= extents_.y1 && q.x2 >= extents_.x2 && q.y2 >= extents_.y2) {
        // Everything (a zoom-all): every handle with a box, already in order.
        for (int h : handles_)
            if (!boxes_[static_cast<std::size_t>(h)].empty())
                out.push_back(h);
        return;
    }
    // A handle is marked as seen by storing this query's number, which saves clearing the table
    // each time. When the counter wraps to 0, old stamps could match again, so they are cleared
    // once.
    if (++stampValue_ == 0) {
        std::fill(stamp_.begin(), stamp_.end(), 0);
        stampValue_ = 1;
    }
    auto take = [&](int h) {
        auto& s = stamp_[static_cast<std::size_t>(h)];
        if (s == stampValue_)
            return;
        // Stamped before the box test, so an entity listed in many cells is tested once, whether
        // it meets q or not.
        s = stampValue_;
        if (boxesMeet(boxes_[static_cast<std::size_t>(h)], q))
            out.push_back(h);
    };
    for (int h : large_)
        take(h);
    // Boxes added since the grid was laid out may lie beyond it, in its edge cells.
    if (nx_ > 0 && boxesMeet(q, extents_)) {
        int x1, x2, y1, y2;
        cellRange(q, x1, x2, y1, y2);
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                for (int h :
                     cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(nx_) + static_cast<std::size_t>(x)])
                    take(h);
    }
    // Cells deliver handles in grid order, while callers count on handle order, for instance to
    // settle ties.
    std::sort(out.begin(), out.end());
}

// What is left of a budget after some of it was used.
static std::size_t spend(std::size_t budget, std::size_t used)
{
    return used < budget ? budget - used : 0;
}

// Distance from p to what is drawn: 0 inside a text's box, a hatch or a fill, infinity when the
// outline is empty. It serves to compare with tol, as parts of inserts farther off may be left
// out. Without a budget the call gets a full one of its own; with one, what it used is deducted.
double entityDistance(const Document& doc, const Entity& e, Vec2 p, double tol, std::size_t* budget)
{
    if (const auto* t = std::get_if<TextEnt>(&e.g)) {
        const Box b = StrokeFont::simplex().textBox(*t);
        if (p.x >= b.x1 && p.x <= b.x2 && p.y >= b.y1 && p.y <= b.y2)
            return 0;
    }
    // Only what lies within the tolerance can decide a pick: nested inserts
    // elsewhere are not walked into.
    Box near;
    near.add(Vec2{p.x - tol, p.y - tol});
    near.add(Vec2{p.x + tol, p.y + tol});
    Outline o;
    const std::size_t left = budget ? *budget : kOutlineBudget;
    const std::size_t used = fullOutline(doc, e, Affine{}, std::max(tol * 0.1, 1e-6), o, near, left);
    if (budget)
        *budget = spend(left, used);
    // The loops are tested together, so a point in a hole of the hatch is not inside; the fills
    // further down are tested one by one.
    if (std::holds_alternative<HatchEnt>(e.g) && insideRuns(o.strokes, p))
        return 0;
    double best = std::numeric_limits<double>::infinity();
    for (const auto& run : o.strokes) {
        // A run of one point has no segment and would otherwise never be hit.
        if (run.size() == 1)
            best = std::min(best, length(p - run[0]));
        for (std::size_t i = 1; i < run.size(); ++i)
            best = std::min(best, segDistance(p, run[i - 1], run[i]));
    }
    for (const auto& f : o.fills)
        if (insideRuns({f}, p))
            return 0;
    return best;
}

// Returns the closest entity within tol, or 0, which is no handle.
int pickEntity(const Document& doc, const SpatialIndex& index, Vec2 p, double tol)
{
    std::vector<int> cand;
    Box q;
    q.add(Vec2{p.x - tol, p.y - tol});
    q.add(Vec2{p.x + tol, p.y + tol});
    index.query(q, cand);
    // One budget for all the candidates: many nested inserts under the
    // cursor cost the work of one.
    std::size_t budget = kOutlineBudget;
    int best = 0;
    double bestD = std::numeric_limits<double>::infinity();
    for (int h : cand) {
        const Entity* e = doc.entity(h);
        if (!e)
            continue;
        const double d = entityDistance(doc, *e, p, tol, &budget);
        // Candidates come in ascending order and a tie replaces the best, so of two entities at
        // the same distance the higher handle is picked.
        if (d <= tol && d <= bestD) {
            bestD = d;
            best = h;
        }
    }
    return best;
}

// Without crossing, an entity has to lie wholly in the box; with it, touching is enough. Handles
// come out ascending, as the query gave them.
std::vector<int> entitiesInBox(const Document& doc, const SpatialIndex& index, const Box& b, bool crossing)
{
    std::vector<int> cand, out;
    index.query(b, cand);
    std::size_t budget = kOutlineBudget;  // shared by the candidates
    for (int h : cand) {
        const Entity* e = doc.entity(h);
        if (!e)
            continue;
        const Box& eb = index.box(h);
        // The stored box settles this case without building an outline or spending budget.
        if (inside(eb, b)) {
            out.push_back(h);
            continue;
        }
        if (!crossing)
            continue;
        // Crossing: some drawn segment meets the box.
        Outline o;
        budget =
            spend(budget, fullOutline(doc, *e, Affine{}, std::max(b.width(), b.height()) * 1e-3 + 1e-6, o, b, budget));
        bool hit = false;
        for (const auto& run : o.strokes) {
            for (std::size_t i = 0; i < run.size() && !hit; ++i) {
                // The last point of a run is paired with itself, so a run of a single point is
                // tested too.
                const Vec2 a = run[i], c = i + 1 < run.size() ? run[i + 1] : run[i];
                Box sb;
                sb.add(a);
                sb.add(c);
                if (!boxesMeet(sb, b))
                    continue;
                // Only strokes decide: a box drawn wholly within a closed outline, touching none
                // of its lines, does not select it.
                hit = clipSegment(a, c, b).has_value();
            }
            if (hit)
                break;
        }
        if (hit)
            out.push_back(h);
    }
    return out;
}

}  // namespace cad::ui
