#include "geometry/InnerSides.h"

#include "geometry/Faults.h"
#include "geometry/Georut.h"
#include "geometry/Polygons.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavix::Georut {

namespace {

// Two crossings nearer than this are one crossing (a vertex is found on both
// of its sides).
constexpr double SameCrossing = 2e-9;

struct Pt {
    double x, y;
};

// The distinct crossings found so far, in the order found.
class Crossings {
public:
    // Adds the point unless it repeats one already found; true when added.
    bool add(double x, double y)
    {
        for (int i = 0; i < count_; ++i) {
            const Pt& p = at(i);
            if (Dist(p.x, p.y, x, y) < SameCrossing)
                return false;
        }
        if (count_ < static_cast<int>(inline_.size()))
            inline_[static_cast<size_t>(count_)] = {x, y};
        else
            more_.push_back({x, y});
        ++count_;
        return true;
    }
    int count() const { return count_; }

private:
    const Pt& at(int i) const
    {
        return i < static_cast<int>(inline_.size()) ? inline_[static_cast<size_t>(i)]
                                                    : more_[static_cast<size_t>(i) - inline_.size()];
    }
    std::array<Pt, 16> inline_;  // only the first count_ are set
    std::vector<Pt> more_;
    int count_ = 0;
};

// --- Rejection of side pairs that cannot cross ----------------------------
//
// IntersezSeg accepts a point only when PsuSegmento places it on both
// segments, and PsuSegmento accepts points up to sqrt(2e-9 * length) / 2 off
// a segment (and 1e-9 off its ends). Each segment's reach is taken larger
// than that: margin() below. A point IntersezSeg accepts therefore lies
// within the reach of both segments: inside the box of each grown by its
// reach, and nearer the line of segment A than A's reach. A side that fails
// either test can never cross A: skipping it leaves every result as it is,
// and the sides left are still tried in their order.

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

double margin(double length)
{
    return 2 * std::sqrt(1e-9 * length) + 1e-6;
}

Box grownBox(double ax, double ay, double bx, double by)
{
    if (!std::isfinite(ax + ay + bx + by))
        return {-HUGE_VAL, -HUGE_VAL, HUGE_VAL, HUGE_VAL};  // never rejects
    const double m = margin(Dist(ax, ay, bx, by));
    return {std::min(ax, bx) - m, std::min(ay, by) - m, std::max(ax, bx) + m, std::max(ay, by) + m};
}

bool apart(const Box& a, const Box& b)
{
    return a.x1 < b.x0 || a.x0 > b.x1 || a.y1 < b.y0 || a.y0 > b.y1;
}

bool finiteBox(const Box& b)
{
    return std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
}

double largestCoordinate(const Box& b)
{
    return std::max(std::max(std::fabs(b.x0), std::fabs(b.y0)), std::max(std::fabs(b.x1), std::fabs(b.y1)));
}

// A box with its centre and half sizes, for the distance of its corners
// from a line.
struct Region {
    Box box;
    double cx = 0, cy = 0, hw = 0, hh = 0;
    bool finite = false;

    void take(const Box& b)
    {
        box = b;
        finite = finiteBox(b);
        cx = (b.x0 + b.x1) / 2;
        cy = (b.y0 + b.y1) / 2;
        hw = (b.x1 - b.x0) / 2;
        hh = (b.y1 - b.y0) / 2;
    }
};

// The sides of a cutting polygon, grown by their reach, and runs of
// consecutive sides under one box, so that a segment skips a whole run at
// once; runs of Run runs likewise.
class SideIndex {
public:
    static constexpr int Run = 8;

    explicit SideIndex(const Poligono& Q)
    {
        const int n = Q.NLati;
        sides_.resize(static_cast<size_t>(n) + 1);
        std::vector<Box> runs, groups;
        for (int s = 1; s <= n; ++s) {
            const auto z = static_cast<size_t>(s);
            Side& side = sides_[z];
            side.box = grownBox(Q.X1[z], Q.Y1[z], Q.X2[z], Q.Y2[z]);
            side.finite = finiteBox(side.box);
            side.reach = side.finite ? margin(Dist(Q.X1[z], Q.Y1[z], Q.X2[z], Q.Y2[z])) : HUGE_VAL;
            if (side.finite)
                largest_ = std::max(largest_, largestCoordinate(side.box));
            if ((s - 1) % Run == 0)
                runs.push_back(side.box);
            if ((s - 1) % (Run * Run) == 0)
                groups.push_back(side.box);
            join(runs.back(), side.box);
            join(groups.back(), side.box);
        }
        runs_.resize(runs.size());
        for (size_t r = 0; r < runs.size(); ++r)
            runs_[r].take(runs[r]);
        groups_.resize(groups.size());
        for (size_t g = 0; g < groups.size(); ++g)
            groups_[g].take(groups[g]);
    }

    struct Side {
        Box box;
        double reach = 0;
        bool finite = false;
    };

    int groups() const { return static_cast<int>(groups_.size()); }
    const Region& group(int g) const { return groups_[static_cast<size_t>(g)]; }
    int runs() const { return static_cast<int>(runs_.size()); }
    const Region& run(int r) const { return runs_[static_cast<size_t>(r)]; }
    const Side& side(int s) const { return sides_[static_cast<size_t>(s)]; }
    double largest() const { return largest_; }  // largest finite coordinate of a grown box

private:
    static void join(Box& a, const Box& b)
    {
        a = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    }

    std::vector<Side> sides_;     // by side number
    std::vector<Region> runs_;    // run r holds sides r * Run + 1 .. (r + 1) * Run
    std::vector<Region> groups_;  // group g holds runs g * Run .. (g + 1) * Run - 1
    double largest_ = 0;
};

// Segment A-B with its grown box and, when its direction is defined, the
// distance of points from its line.
class Probe {
public:
    Probe(double ax, double ay, double bx, double by, double largest) : ax_(ax), ay_(ay)
    {
        if (!std::isfinite(ax + ay + bx + by)) {
            box_ = {-HUGE_VAL, -HUGE_VAL, HUGE_VAL, HUGE_VAL};  // never rejects
            return;
        }
        const double length = Dist(ax, ay, bx, by);
        const double reach = margin(length);
        box_ = {std::min(ax, bx) - reach, std::min(ay, by) - reach, std::max(ax, bx) + reach, std::max(ay, by) + reach};
        line_ = length > 1e-12;
        if (!line_)
            return;
        ux_ = (bx - ax) / length;
        uy_ = (by - ay) / length;
        absUx_ = std::fabs(ux_);
        absUy_ = std::fabs(uy_);
        // Far above the rounding of the distances below, at any scale.
        const double scale =
            std::max(largest, std::max(std::max(std::fabs(ax), std::fabs(ay)), std::max(std::fabs(bx), std::fabs(by))));
        reach_ = reach + 1e-12 * (1 + scale);
    }

    // True when region r (holding every point IntersezSeg could accept) is
    // out of A's reach.
    bool misses(const Region& r) const
    {
        if (apart(box_, r.box))
            return true;
        if (!line_ || !r.finite)
            return false;
        const double d = offset(r.cx, r.cy);
        const double spread = absUy_ * r.hw + absUx_ * r.hh;
        return d - spread > reach_ || d + spread < -reach_;
    }

    // True when side (x1, y1)-(x2, y2) lies beyond the reach of both from
    // A's line, both ends on one side.
    bool missesSide(const SideIndex::Side& s, double x1, double y1, double x2, double y2) const
    {
        if (apart(box_, s.box))
            return true;
        if (!line_ || !s.finite)
            return false;
        const double d1 = offset(x1, y1), d2 = offset(x2, y2);
        const double limit = reach_ + s.reach;
        return (d1 > limit && d2 > limit) || (d1 < -limit && d2 < -limit);
    }

private:
    // Signed distance of (x, y) from A's line.
    double offset(double x, double y) const { return ux_ * (y - ay_) - uy_ * (x - ax_); }

    double ax_, ay_;
    Box box_;
    bool line_ = false;
    double ux_ = 0, uy_ = 0, absUx_ = 0, absUy_ = 0;
    double reach_ = 0;  // A's reach, with room for rounding
};

// Calls f(x, y) for each side of Q that segment A-B crosses, in Q's side
// order, until f returns false. `index` (of Q) may be null: then every side
// is tried.
template <typename F>
void forEachCrossing(double ax, double ay, double bx, double by, const Poligono& Q, const SideIndex* index, F&& f)
{
    const int n = Q.NLati;
    const double* x1 = Q.X1.data();
    const double* y1 = Q.Y1.data();
    const double* x2 = Q.X2.data();
    const double* y2 = Q.Y2.data();
    if (!index) {
        for (int s = 1; s <= n; ++s) {
            double xi = 0, yi = 0;
            if (IntersezSeg(ax, ay, bx, by, x1[s], y1[s], x2[s], y2[s], xi, yi) && !f(xi, yi))
                return;
        }
        return;
    }
    constexpr int Run = SideIndex::Run;
    const Probe probe(ax, ay, bx, by, index->largest());
    const int groups = index->groups(), runs = index->runs();
    for (int g = 0; g < groups; ++g) {
        if (probe.misses(index->group(g)))
            continue;
        const int lastRun = std::min(runs, (g + 1) * Run);
        for (int r = g * Run; r < lastRun; ++r) {
            if (probe.misses(index->run(r)))
                continue;
            const int last = std::min(n, (r + 1) * Run);
            for (int s = r * Run + 1; s <= last; ++s) {
                if (probe.missesSide(index->side(s), x1[s], y1[s], x2[s], y2[s]))
                    continue;
                double xi = 0, yi = 0;
                if (IntersezSeg(ax, ay, bx, by, x1[s], y1[s], x2[s], y2[s], xi, yi) && !f(xi, yi))
                    return;
            }
        }
    }
}

bool insideCore(double X, double Y, const Poligono& P, double cx, double cy, const SideIndex* index)
{
    Crossings found;
    forEachCrossing(X, Y, cx, cy, P, index, [&](double xi, double yi) {
        found.add(xi, yi);
        return true;
    });
    return found.count() % 2 == 0;
}

// `startInside()`: whether the side's start lies inside Q's figure, asked
// only once a crossing is found.
template <typename StartInside>
void trimCore(Poligono& Pj, int k, const Poligono& Q, const SideIndex* index, StartInside&& startInside)
{
    const auto s = static_cast<size_t>(k);
    bool hit = false;
    Pt cut;
    forEachCrossing(Pj.X1[s], Pj.Y1[s], Pj.X2[s], Pj.Y2[s], Q, index, [&](double xi, double yi) {
        cut = {xi, yi};
        hit = true;
        return false;
    });
    if (!hit)
        return;
    if (startInside()) {
        Pj.X1[s] = cut.x;
        Pj.Y1[s] = cut.y;
    } else {
        Pj.X2[s] = cut.x;
        Pj.Y2[s] = cut.y;
    }
}

void subdivideCore(Poligono& Pj, int k, const Poligono& Q, const SideIndex* index)
{
    const auto s = static_cast<size_t>(k);
    const Pt a{Pj.X1[s], Pj.Y1[s]};
    const Pt b{Pj.X2[s], Pj.Y2[s]};
    const int kind = Pj.TipoLato[s];
    Pt first, second;
    int n = 0;
    forEachCrossing(a.x, a.y, b.x, b.y, Q, index, [&](double xi, double yi) {
        if (n == 0) {
            first = {xi, yi};
            n = 1;
            return true;
        }
        if (Dist(first.x, first.y, xi, yi) < SameCrossing)
            return true;
        second = {xi, yi};
        n = 2;
        return false;
    });
    if (n < 2)
        return;
    const bool firstNearer = IndPiuVic(first.x, first.y, second.x, second.y, a.x, a.y) == 1;
    const Pt nearP = firstNearer ? first : second;
    const Pt farP = firstNearer ? second : first;
    Pj.X2[s] = nearP.x;
    Pj.Y2[s] = nearP.y;
    InsSegInP(Pj, k + 1, nearP.x, nearP.y, farP.x, farP.y, SideDeleted);
    InsSegInP(Pj, k + 2, farP.x, farP.y, b.x, b.y, kind);
}

bool validFigureOf(const Poligono& P, FigureList figs)
{
    return P.IPrimitiva >= 1 && P.IPrimitiva <= Count(figs);
}

Box figureBox(const Primitiva& f)
{
    double w = 0, h = 0;
    if (f.Tipo == 1) {
        w = h = f.Diam / 2;
    } else {
        // A trapezoid is as wide as the wider of its bases, the top one
        // included (an apex-down triangle has almost no lower base).
        w = (f.Tipo == 5 || f.Tipo == 6) ? std::max(f.B, f.B1) / 2 : f.B / 2;
        h = f.H / 2;
    }
    return {f.Xc - w, f.Yc - h, f.Xc + w, f.Yc + h};
}

// Memory of the last inside test, keyed by the exact bits of the point: the
// end of one side is usually the start of the next.
class InsideMemo {
public:
    bool inside(double x, double y, const Poligono& Q, double cx, double cy, const SideIndex* index)
    {
        const auto bx = std::bit_cast<std::uint64_t>(x);
        const auto by = std::bit_cast<std::uint64_t>(y);
        if (valid_ && bx == x_ && by == y_)
            return value_;
        value_ = insideCore(x, y, Q, cx, cy, index);
        x_ = bx;
        y_ = by;
        valid_ = true;
        return value_;
    }

private:
    std::uint64_t x_ = 0, y_ = 0;
    bool value_ = false, valid_ = false;
};

// A figure that cuts: its polygon as built, its centre and the index of its
// sides.
struct Cutter {
    Poligono poly;
    double cx = 0, cy = 0;
    std::optional<SideIndex> index;  // none without pruning
    const SideIndex* sides() const { return index ? &*index : nullptr; }
};

}  // namespace

bool Pinterno(double X, double Y, const Poligono& P, FigureList figs)
{
    if (!IsWellFormed(P) || !validFigureOf(P, figs)) {
        ReportFault("Georut.Pinterno", FaultOutOfRange);
        return false;
    }
    const Primitiva& f = figs[static_cast<size_t>(P.IPrimitiva)];
    return insideCore(X, Y, P, f.Xc, f.Yc, nullptr);
}

int PuntiInterni(const Poligono& P, int k, const Poligono& Q, FigureList figs)
{
    if (!HasSide(P, k)) {
        ReportFault("Georut.PuntiInterni", FaultOutOfRange);
        return 0;
    }
    const auto s = static_cast<size_t>(k);
    const bool a = Pinterno(P.X1[s], P.Y1[s], Q, figs);
    const bool b = Pinterno(P.X2[s], P.Y2[s], Q, figs);
    return a && b ? 2 : (a || b ? 1 : 0);
}

bool PoligoniEsterni(const Primitiva& a, const Primitiva& b)
{
    if (a.Tipo == 1 && b.Tipo == 1)
        return Dist(a.Xc, a.Yc, b.Xc, b.Yc) > (a.Diam + b.Diam) / 2;
    return apart(figureBox(a), figureBox(b));
}

bool PoligoniEsterni(std::span<const Poligono> polys, FigureList figs, int i, int j)
{
    const int n = Count(polys);
    if (i < 1 || i > n || j < 1 || j > n || !validFigureOf(polys[static_cast<size_t>(i)], figs)
        || !validFigureOf(polys[static_cast<size_t>(j)], figs)) {
        ReportFault("Georut.PoligoniEsterni", FaultOutOfRange);
        return false;
    }
    return PoligoniEsterni(figs[static_cast<size_t>(polys[static_cast<size_t>(i)].IPrimitiva)],
                           figs[static_cast<size_t>(polys[static_cast<size_t>(j)].IPrimitiva)]);
}

void SpezzaLato(Poligono& Pj, int k, const Poligono& Q, FigureList figs)
{
    if (!HasSide(Pj, k) || !IsWellFormed(Q)) {
        ReportFault("Georut.SpezzaLato", FaultOutOfRange);
        return;
    }
    const auto s = static_cast<size_t>(k);
    trimCore(Pj, k, Q, nullptr, [&] { return Pinterno(Pj.X1[s], Pj.Y1[s], Q, figs); });
}

void SuddividiLato(Poligono& Pj, int k, const Poligono& Q)
{
    if (!HasSide(Pj, k) || !IsWellFormed(Q)) {
        ReportFault("Georut.SuddividiLato", FaultOutOfRange);
        return;
    }
    subdivideCore(Pj, k, Q, nullptr);
}

void EliminaLatiInterni(PolygonList polys, FigureList figs, ProgressIndicator* progress, const MessageLookup& mess,
                        Pruning pruning)
{
    const int n = Count(polys);
    for (int i = 1; i <= n; ++i) {
        const Poligono& p = polys[static_cast<size_t>(i)];
        if (!IsWellFormed(p) || !validFigureOf(p, figs)) {
            ReportFault("Georut.EliminaLatiInterni", FaultOutOfRange);
            return;
        }
    }

    // The figures cut as their polygons were built, whatever is cut from
    // those polygons meanwhile.
    std::vector<Cutter> cutters(static_cast<size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) {
        Cutter& c = cutters[static_cast<size_t>(i)];
        c.poly = polys[static_cast<size_t>(i)];
        const Primitiva& f = figs[static_cast<size_t>(c.poly.IPrimitiva)];
        c.cx = f.Xc;
        c.cy = f.Yc;
        if (pruning == Pruning::On)
            c.index.emplace(c.poly);
    }

    const bool show = n > 1 && progress != nullptr;
    if (show) {
        progress->create(mess ? mess(MessageOutlineProgress) : QString::number(MessageOutlineProgress));
        progress->setRange(0, static_cast<int>(std::min<long long>(1LL * n * n, INT_MAX)));
    }

    for (int i = 1; i <= n; ++i) {
        const Cutter& q = cutters[static_cast<size_t>(i)];
        const Primitiva& fi = figs[static_cast<size_t>(q.poly.IPrimitiva)];
        for (int j = 1; j <= n; ++j) {
            Poligono& pj = polys[static_cast<size_t>(j)];
            if (i != j && !PoligoniEsterni(fi, figs[static_cast<size_t>(pj.IPrimitiva)])) {
                // Bounds the cutting of one polygon by one figure. Pieces
                // already cut out (deleted) are not cut again: their ends lie
                // on the figure's boundary, so they would be cut into ever
                // more zero-length pieces until this bound, and the sides
                // after them would no longer be cut at all.
                const int limit = 6 * pj.NLati;
                InsideMemo memo;
                for (int k = 1; k <= pj.NLati; ++k) {
                    const auto s = static_cast<size_t>(k);
                    const bool a = memo.inside(pj.X1[s], pj.Y1[s], q.poly, q.cx, q.cy, q.sides());
                    const bool b = memo.inside(pj.X2[s], pj.Y2[s], q.poly, q.cx, q.cy, q.sides());
                    if (a && b)
                        pj.TipoLato[s] = SideDeleted;
                    else if (a || b)
                        trimCore(pj, k, q.poly, q.sides(), [a] { return a; });
                    else if (pj.TipoLato[s] != SideDeleted && pj.NLati < limit)
                        subdivideCore(pj, k, q.poly, q.sides());
                }
            }
            if (show)
                progress->step();
        }
    }

    if (show)
        progress->destroy();
}

}  // namespace tavix::Georut
