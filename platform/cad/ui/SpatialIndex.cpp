#include "platform/cad/ui/SpatialIndex.h"

#include <algorithm>
#include <cmath>

#include "platform/cad/StrokeFont.h"
#include "platform/cad/ui/Outline.h"

namespace cad::ui {

namespace {

bool meets(const Box& a, const Box& b) { return !a.empty() && !b.empty() && a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2; }
bool inside(const Box& a, const Box& outer) { return !a.empty() && a.x1 >= outer.x1 && a.x2 <= outer.x2 && a.y1 >= outer.y1 && a.y2 <= outer.y2; }

double segDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const double l2 = dot(ab, ab);
    double t = l2 > 0 ? dot(p - a, ab) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return length(p - (a + ab * t));
}

// Even-odd test of a point against closed runs.
bool insideRuns(const std::vector<std::vector<Vec2>>& runs, Vec2 p) {
    bool in = false;
    for (const auto& r : runs) {
        const std::size_t n = r.size();
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            if (((r[i].y > p.y) != (r[j].y > p.y)) && p.x < (r[j].x - r[i].x) * (p.y - r[i].y) / (r[j].y - r[i].y) + r[i].x) in = !in;
        }
    }
    return in;
}

}  // namespace

void SpatialIndex::update(const Document& doc, int page) {
    if (page < 0) page = doc.activePage();
    if (doc_ == &doc && revision_ == doc.revision() && page_ == page) return;
    doc_ = &doc;
    revision_ = doc.revision();
    page_ = page;
    handles_.clear();
    boxes_.assign(static_cast<std::size_t>(doc.slotCount()) + 1, Box{});
    extents_ = Box{};
    doc.forEachOnPage(
        [&](int h, const Entity& e) {
            Box b = doc.entityBox(e);
            handles_.push_back(h);
            boxes_[static_cast<std::size_t>(h)] = b;
            extents_.add(b);
        },
        page);
    cells_.clear();
    large_.clear();
    nx_ = ny_ = 0;
    stamp_.assign(boxes_.size(), 0);
    stampValue_ = 0;
    if (handles_.empty() || extents_.empty()) {
        large_ = handles_;
        return;
    }
    // About two entities per cell, at most 1M cells.
    const double area = std::max(extents_.width() * extents_.height(), 1e-12);
    const double target = std::clamp(static_cast<double>(handles_.size()) / 2.0, 1.0, 1e6);
    cell_ = std::sqrt(area / target);
    if (!(cell_ > 0) || !std::isfinite(cell_)) cell_ = std::max({extents_.width(), extents_.height(), 1.0});
    nx_ = std::clamp(static_cast<int>(std::ceil(extents_.width() / cell_)) + 1, 1, 4096);
    ny_ = std::clamp(static_cast<int>(std::ceil(extents_.height() / cell_)) + 1, 1, 4096);
    cells_.resize(static_cast<std::size_t>(nx_) * static_cast<std::size_t>(ny_));
    for (int h : handles_) {
        const Box& b = boxes_[static_cast<std::size_t>(h)];
        if (b.empty()) continue;
        const int x1 = std::clamp(static_cast<int>((b.x1 - extents_.x1) / cell_), 0, nx_ - 1);
        const int x2 = std::clamp(static_cast<int>((b.x2 - extents_.x1) / cell_), 0, nx_ - 1);
        const int y1 = std::clamp(static_cast<int>((b.y1 - extents_.y1) / cell_), 0, ny_ - 1);
        const int y2 = std::clamp(static_cast<int>((b.y2 - extents_.y1) / cell_), 0, ny_ - 1);
        if (static_cast<long long>(x2 - x1 + 1) * (y2 - y1 + 1) > 64) {
            large_.push_back(h);
            continue;
        }
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(nx_) + static_cast<std::size_t>(x)].push_back(h);
    }
}

void SpatialIndex::query(const Box& q, std::vector<int>& out) const {
    out.clear();
    if (q.empty()) return;
    if (++stampValue_ == 0) {
        std::fill(stamp_.begin(), stamp_.end(), 0);
        stampValue_ = 1;
    }
    auto take = [&](int h) {
        auto& s = stamp_[static_cast<std::size_t>(h)];
        if (s == stampValue_) return;
        s = stampValue_;
        if (meets(boxes_[static_cast<std::size_t>(h)], q)) out.push_back(h);
    };
    for (int h : large_) take(h);
    if (nx_ > 0 && meets(q, extents_)) {
        const int x1 = std::clamp(static_cast<int>(std::floor((q.x1 - extents_.x1) / cell_)), 0, nx_ - 1);
        const int x2 = std::clamp(static_cast<int>(std::floor((q.x2 - extents_.x1) / cell_)), 0, nx_ - 1);
        const int y1 = std::clamp(static_cast<int>(std::floor((q.y1 - extents_.y1) / cell_)), 0, ny_ - 1);
        const int y2 = std::clamp(static_cast<int>(std::floor((q.y2 - extents_.y1) / cell_)), 0, ny_ - 1);
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                for (int h : cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(nx_) + static_cast<std::size_t>(x)]) take(h);
    }
    std::sort(out.begin(), out.end());
}

double entityDistance(const Document& doc, const Entity& e, Vec2 p, double tol) {
    if (const auto* t = std::get_if<TextEnt>(&e.g)) {
        const Box b = StrokeFont::simplex().textBox(*t);
        if (p.x >= b.x1 && p.x <= b.x2 && p.y >= b.y1 && p.y <= b.y2) return 0;
    }
    Outline o;
    fullOutline(doc, e, Affine{}, std::max(tol * 0.1, 1e-6), o);
    if (std::holds_alternative<HatchEnt>(e.g) && insideRuns(o.strokes, p)) return 0;
    double best = std::numeric_limits<double>::infinity();
    for (const auto& run : o.strokes) {
        if (run.size() == 1) best = std::min(best, length(p - run[0]));
        for (std::size_t i = 1; i < run.size(); ++i) best = std::min(best, segDistance(p, run[i - 1], run[i]));
    }
    for (const auto& f : o.fills)
        if (insideRuns({f}, p)) return 0;
    return best;
}

int pickEntity(const Document& doc, const SpatialIndex& index, Vec2 p, double tol) {
    std::vector<int> cand;
    Box q;
    q.add(Vec2{p.x - tol, p.y - tol});
    q.add(Vec2{p.x + tol, p.y + tol});
    index.query(q, cand);
    int best = 0;
    double bestD = std::numeric_limits<double>::infinity();
    for (int h : cand) {
        const Entity* e = doc.entity(h);
        if (!e) continue;
        const double d = entityDistance(doc, *e, p, tol);
        if (d <= tol && d <= bestD) {
            bestD = d;
            best = h;
        }
    }
    return best;
}

std::vector<int> entitiesInBox(const Document& doc, const SpatialIndex& index, const Box& b, bool crossing) {
    std::vector<int> cand, out;
    index.query(b, cand);
    for (int h : cand) {
        const Entity* e = doc.entity(h);
        if (!e) continue;
        const Box& eb = index.box(h);
        if (inside(eb, b)) {
            out.push_back(h);
            continue;
        }
        if (!crossing) continue;
        // Crossing: some drawn segment meets the box.
        Outline o;
        fullOutline(doc, *e, Affine{}, std::max(b.width(), b.height()) * 1e-3 + 1e-6, o);
        bool hit = false;
        for (const auto& run : o.strokes) {
            for (std::size_t i = 0; i < run.size() && !hit; ++i) {
                const Vec2 a = run[i], c = i + 1 < run.size() ? run[i + 1] : run[i];
                Box sb;
                sb.add(a);
                sb.add(c);
                if (!meets(sb, b)) continue;
                if (inside(sb, b)) { hit = true; break; }
                // Clip test against the four edges by sampling the segment finely.
                for (int k = 0; k <= 32 && !hit; ++k) {
                    const Vec2 pt = a + (c - a) * (k / 32.0);
                    hit = pt.x >= b.x1 && pt.x <= b.x2 && pt.y >= b.y1 && pt.y <= b.y2;
                }
            }
            if (hit) break;
        }
        if (hit) out.push_back(h);
    }
    return out;
}

}  // namespace cad::ui
