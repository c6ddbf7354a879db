#include "platform/cad/ui/Renderer.h"

#include "platform/cad/StrokeFont.h"
#include "platform/cad/ui/Colours.h"
#include "platform/cad/ui/Outline.h"
#include "platform/cad/ui/SpatialIndex.h"

#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <thread>

namespace cad::ui {

namespace {

constexpr int kMaxDepth = 16;
// The tiles entities are drawn by, in device pixels: a row of a tile's
// pixels is a run of memory, and a tile with what reaches into it from its
// neighbours stays in a core's cache.
constexpr double kTileWPx = 256;
constexpr double kTileHPx = 32;
// Entities fetched this many ahead of the one drawn.
constexpr std::size_t kFetchAhead = 8;
constexpr double kTolerancePx = 0.25;
// Texts lower than this many pixels cannot be read: a bar stands for them.
constexpr double kGreekPx = 6.0;
// An insert whose box is smaller than this many pixels is drawn as a dot.
constexpr double kTinyInsertPx = 2.0;
// The selection's halo: its width in pixels and its opacity.
constexpr double kHaloPx = 5.0;
constexpr int kHaloAlpha = 150;

// Dash lengths in mm of a line style description ("dash, gap, ..."; DXF
// style negative gaps and zero-length dots are accepted).
std::vector<double> dashesOf(const QString& description)
{
    std::vector<double> out;
    if (description.trimmed().isEmpty())
        return out;
    for (const QString& s : description.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const double v = s.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v))
            return {};
        out.push_back(std::fabs(v));
    }
    if (out.size() % 2)
        out.push_back(out.back());
    return out;
}

struct PenKey {
    QRgb colour;
    int widthTenths;
    int style;  // line style id, 0 = continuous
    bool operator<(const PenKey& o) const
    {
        return std::tie(colour, widthTenths, style) < std::tie(o.colour, o.widthTenths, o.style);
    }
};

// Pens up to this width (tenths of a pixel) are hairlines, drawn by Qt's
// cosmetic stroker.
constexpr int kHairlineTenths = 12;
// The widest pen drawn, in pixels.
constexpr double kWidestPx = 200.0;
// On screen a line is drawn at most this many pixels wide however far the
// view is zoomed in: wider, it would hide what lies beside it.
constexpr double kWidestOnScreenPx = 12.0;
// The runs of a hairline on screen are drawn every this many points, so that
// the batch stays small and in the cache instead of growing with the drawing.
constexpr std::size_t kRunChunk = 4096;

// What one pen draws, collected and drawn in few calls: single segments
// (lines, dots) as a batch of lines, every longer run (a polyline, a circle,
// an arc, a stroke of a text) as one subpath, so that a printer or a PDF
// gets one path per run, not one per segment. On screen a solid hairline
// draws each run as a polyline, a few thousand points at a time: the same
// pixels as the path, without building it and Qt copying it again.
struct Batch {
    std::vector<QLineF> lines;  // solid pens
    QPainterPath path;          // runs; dashed pens put every run here (the pattern follows it)
    QPainterPath fill;
    QVector<qreal> dashes;  // in pen widths
    QPen pen;
    bool polylines = false;  // runs go into points, drawn every kRunChunk
    // A wide solid pen on a raster device: each segment filled as its
    // rectangle cut into slices of kSliceRows rows, and the round caps and
    // joins as discs at the segments' ends. Qt fills a shape in a time that
    // grows with its height times its width: a few dozen long slanted lines
    // stroked whole take it a second. The slices are cut at whole rows of a
    // grid fixed on the view, so a pixel is covered by one slice alone and
    // a repaint of part of the view fills the same slices.
    bool split = false;
    std::vector<QPointF> discs;  // split: the ends and corners of its segments
    double reach = 0;            // how far beyond its points a stroke may paint, in pixels
    std::vector<QPointF> points;
    std::vector<std::size_t> runEnds;  // where each run in points ends
};

QPen penFor(const PenKey& key)
{
    QPen pen{QColor::fromRgba(key.colour)};
    pen.setWidthF(key.widthTenths / 10.0);
    // Hairlines go through Qt's cosmetic stroker: anti-aliased and
    // many times faster than the general path stroker.
    if (key.widthTenths <= kHairlineTenths) {
        pen.setWidthF(1.0);
        pen.setCosmetic(true);
    }
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// A block part flattened once per zoom level, with its box and what it
// costs of a frame's budget beyond the one every part costs: a curve
// flattened finely at a deep zoom spends it as the work it takes, one more
// for every 4 of its points past the first 64 (what a part of an ordinary
// drawing never reaches on screen).
constexpr std::size_t kPointsInAPart = 64;
// Zoom levels a block's parts are flattened for, to a power of two.
constexpr double kLevelSteps = 16;

struct CachedPart {
    Outline outline;
    Box box;
    std::size_t extraCost = 0;

    static CachedPart of(const Document& doc, const Entity& e, double tolerance)
    {
        CachedPart part;
        primitiveOutline(doc, e, Affine{}, tolerance, part.outline);
        std::size_t points = 0;
        for (const auto* runs : {&part.outline.strokes, &part.outline.fills})
            for (const auto& run : *runs) {
                points += run.size();
                for (Vec2 q : run)
                    part.box.add(q);
            }
        part.extraCost = points > kPointsInAPart ? (points - kPointsInAPart) / 4 : 0;
        return part;
    }
};

// A block's parts at a zoom level, and how each was last drawn: the batch
// it went into for the colour of the insert it was drawn for, kept until
// the batches are drawn (their generation changes).
struct CachedBlock {
    struct Drawn {
        unsigned generation = ~0u;
        bool inheritedValid = false;
        QRgb inherited = 0;
        double insertWidthMm = -1;
        bool hidden = false;
        Batch* batch = nullptr;
    };
    std::vector<CachedPart> parts;
    std::vector<Drawn> drawn;
};

// A hatch line's dashes (positive), gaps (negative) and dots (0), unit
// pixels per drawing unit, for a pen widthPx wide: the pattern in pen widths
// as a pen takes it (dash first, dash and gap in turn), the offset into it
// the line starts at, and its period in pixels; a period of 0 for a solid
// line (no dashes, no gaps, or a pattern too fine to see).
struct DashRun {
    QVector<qreal> pattern;
    double offset = 0;
    double period = 0;
};

DashRun dashRun(const std::vector<double>& dashes, double unit, double widthPx)
{
    DashRun out;
    std::vector<double> run;  // even places pen down, odd ones pen up, in pixels
    double total = 0;
    for (double d : dashes) {
        if (!std::isfinite(d))
            return {};
        const bool down = d >= 0;
        const double len = std::fabs(d) * unit;
        total += len;
        if (run.empty() && !down)
            run.push_back(0);
        if (!run.empty() && (run.size() % 2 == 1) == down)
            run.back() += len;
        else
            run.push_back(len);
    }
    if (run.size() < 2 || !(total >= 4.0) || !std::isfinite(total))
        return {};
    // Ending pen down: that dash goes on into the first, and the line
    // starts that far into the pattern.
    double start = 0;
    if (run.size() % 2 == 1) {
        start = run.back();
        run.front() += start;
        run.pop_back();
    }
    // Dots are drawn a pixel long, out of the gap after them.
    const double w = std::max(widthPx, 1e-6);
    for (std::size_t i = 0; i + 1 < run.size(); i += 2) {
        const double grow = std::max(0.0, 1.0 - run[i]);
        run[i] += grow;
        run[i + 1] = std::max(run[i + 1] - grow, 0.5);
    }
    for (double x : run)
        out.pattern << std::max(x / w, 0.05);
    out.offset = start / w;
    out.period = total;
    return out;
}

// The pieces of a run (at least two points) that lie within area: a
// segment crossing its edge is cut there, segments wholly outside are left
// out. Each piece, of two points or more, is handed to piece.
template <class Piece>
void clipRun(const std::vector<Vec2>& run, const QRectF& area, Piece&& piece)
{
    thread_local std::vector<Vec2> out;
    out.clear();
    auto close = [&] {
        if (out.size() >= 2)
            piece(out);
        out.clear();
    };
    const Box box{area.left(), area.top(), area.right(), area.bottom()};
    for (std::size_t i = 0; i + 1 < run.size(); ++i) {
        const Vec2 a = run[i], d = run[i + 1] - a;
        const std::optional<SegmentSpan> span = clipSegment(a, run[i + 1], box);
        if (!span) {
            close();
            continue;
        }
        const double t0 = span->t0, t1 = span->t1;
        if (t0 > 0 || out.empty()) {
            close();
            out.push_back(t0 > 0 ? a + d * t0 : a);
        }
        out.push_back(t1 < 1 ? a + d * t1 : run[i + 1]);
        if (t1 < 1)
            close();
    }
    close();
}

// Rows of a wide pen's slices (split batches).
constexpr double kSliceRows = 32;

// The part of a convex polygon between the rows y0 and y1 into out (cut is
// scratch).
void slabOf(const QPolygonF& in, double y0, double y1, QPolygonF& cut, QPolygonF& out)
{
    auto keep = [](const QPolygonF& from, double y, bool below, QPolygonF& to) {
        to.clear();
        const qsizetype n = from.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QPointF a = from[i], c = from[(i + 1) % n];
            const bool ina = below ? a.y() >= y : a.y() <= y;
            const bool inc = below ? c.y() >= y : c.y() <= y;
            if (ina)
                to << a;
            if (ina != inc)
                to << QPointF(a.x() + (y - a.y()) / (c.y() - a.y()) * (c.x() - a.x()), y);
        }
    };
    keep(in, y0, true, cut);
    keep(cut, y1, false, out);
}

// Segments stroked by a pen `width` pixels wide without its ends, onto a
// view of `view` (device pixels): each segment's rectangle filled in
// slices of kSliceRows rows of a grid fixed on the view. Qt fills a shape
// in a time that grows with its height times its width (a few dozen long
// slanted lines stroked whole take it a second); cut at whole rows, a pixel
// is covered by one slice alone, and a repaint of part of the view fills
// the same slices.
void fillSlices(QPainter& p, const std::vector<QLineF>& lines, double width, const QColor& colour, QSizeF view)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const double half = width / 2;
    QPolygonF quad, slice, cut;
    for (const QLineF& l : lines) {
        const double len = l.length();
        if (!(len > 0))
            continue;
        const QPointF n(-l.dy() / len * half, l.dx() / len * half);
        quad.clear();
        quad << l.p1() + n << l.p2() + n << l.p2() - n << l.p1() - n;
        const QRectF box = quad.boundingRect();
        const double first = std::floor(std::max(box.top(), -kSliceRows) / kSliceRows);
        const double last = std::ceil(std::min(box.bottom(), view.height() + kSliceRows) / kSliceRows);
        for (double k = first; k < last; ++k) {
            slabOf(quad, k * kSliceRows, (k + 1) * kSliceRows, cut, slice);
            if (slice.size() >= 3)
                p.drawPolygon(slice);
        }
    }
    p.restore();
}

// The round ends and corners of such segments: a disc as wide as the pen
// at each point, one however many segments meet there (a stroke covers a
// point once). Sorts centres.
void fillDiscs(QPainter& p, std::vector<QPointF>& centres, double width, const QColor& colour, QSizeF view)
{
    if (centres.empty())
        return;
    auto before = [](const QPointF& a, const QPointF& c) { return a.x() < c.x() || (a.x() == c.x() && a.y() < c.y()); };
    std::sort(centres.begin(), centres.end(), before);
    centres.erase(std::unique(centres.begin(), centres.end()), centres.end());
    const double r = width / 2;
    const QRectF shown(-r - 1, -r - 1, view.width() + 2 * r + 2, view.height() + 2 * r + 2);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (const QPointF& c : centres)
        if (shown.contains(c))
            p.drawEllipse(c, r, r);
    p.restore();
}

// Whether every point of a run is a number (finite).
template <class Points>
bool allFinite(const Points& run)
{
    for (const auto& q : run) {
        if constexpr (std::is_same_v<std::decay_t<decltype(q)>, QPointF>) {
            if (!std::isfinite(q.x()) || !std::isfinite(q.y()))
                return false;
        } else if (!std::isfinite(q.x) || !std::isfinite(q.y)) {
            return false;
        }
    }
    return true;
}

// Pattern lines a hatch draws, in lengths of the view's diagonal; more are
// drawn as the tint of a fine pattern. A frame draws kHatchLinesPerFrame
// of them at most (hatches past it tinted too): a pattern line costs a
// painter its length and some, and files may hold any number of hatches,
// each with hundreds of families. One family over a whole view, its lines
// three pixels apart, costs some 650.
constexpr double kHatchLinesPerHatch = 800;
constexpr double kHatchLinesPerFrame = 1000;
// What drawing a pattern line costs beyond its length, in pixels of length.
constexpr double kHatchLineStartPx = 400;

double hatchScale(const HatchEnt& h)
{
    return (h.scale > 0 && std::isfinite(h.scale)) ? h.scale : 1.0;
}

// The lines of a hatch family over area (device), in device units: through
// origin + k * (spacing * nrm + along * u) for k in k1..k2, along u, from
// alo to ahi of the area along it. Dense when its lines lie closer than the
// screen shows (a tint instead); not drawn when it has no direction, too
// many lines or numbers out of range.
struct FamilyLines {
    bool dense = false, drawn = false;
    Vec2 origin, u, nrm;
    double unit = 0;  // device units per pattern unit along the lines
    double spacing = 0, along = 0, alo = 0, ahi = 0;
    long k1 = 0, k2 = -1;
};

FamilyLines familyLines(const HatchFamily& f, const HatchEnt& h, const Affine& m, const Box& area)
{
    FamilyLines out;
    // Family lines in drawing units: through origin + k * offset, at angle,
    // the whole pattern turned by the hatch's angle and grown by its scale
    // about the drawing's origin.
    const double sc = hatchScale(h);
    const Affine rot = Affine::rotate(degToRad(f.angle + h.angle));
    const Vec2 dir = m.mapVector(rot.mapVector({1, 0}));
    const Vec2 off = m.mapVector(rot.mapVector(f.offset * sc));
    out.origin = m.map(Affine::rotate(degToRad(h.angle)).map(f.origin * sc));
    out.unit = length(dir);
    if (!(out.unit > 0) || !std::isfinite(out.unit))
        return out;
    out.u = dir * (1.0 / out.unit);
    out.nrm = Vec2{-out.u.y, out.u.x};
    out.spacing = std::fabs(dot(off, out.nrm));
    if (out.spacing < 1.5) {
        out.dense = true;
        return out;
    }
    double lo = std::numeric_limits<double>::infinity(), hi = -lo, alo = lo, ahi = -lo;
    for (Vec2 c : {Vec2{area.x1, area.y1}, Vec2{area.x2, area.y1}, Vec2{area.x1, area.y2}, Vec2{area.x2, area.y2}}) {
        const double n = dot(c - out.origin, out.nrm), a = dot(c - out.origin, out.u);
        lo = std::min(lo, n);
        hi = std::max(hi, n);
        alo = std::min(alo, a);
        ahi = std::max(ahi, a);
    }
    const double sgn = dot(off, out.nrm) < 0 ? -1.0 : 1.0;
    out.along = dot(off, out.u) * sgn;  // shift along the line per step
    const double f1 = std::floor(lo / out.spacing), f2 = std::ceil(hi / out.spacing);
    // Too many lines, too far out or not a number: never converted.
    if (!(f2 - f1 <= 20000) || !(std::fabs(f1) < 1e15) || !std::isfinite(alo) || !std::isfinite(ahi))
        return out;
    out.k1 = static_cast<long>(f1);
    out.k2 = static_cast<long>(f2);
    out.alo = alo;
    out.ahi = ahi;
    out.drawn = true;
    return out;
}

class Painter {
public:
    Painter(const Document& doc, QPainter& p, const ViewTransform& v, const RenderOptions& o, const QColor& paper,
            std::size_t budget)
        : doc_(doc), p_(p), view_(v), opt_(o), device_(v.toDevice()), budget_(budget), paper_(paper),
          hatchBudget_(kHatchLinesPerFrame * static_cast<double>(budget) / static_cast<double>(kFrameBudget))
    {
        clip_ = QRectF(-8, -8, v.size.width() + 16, v.size.height() + 16);
        raster_ = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster;
    }

    // A colour as drawn: one that is the paper's own (white on a white
    // page) would vanish, and takes the paper's contrasting colour instead.
    QColor onPaper(QColor c) const
    {
        if (c.rgb() != paper_.rgb())
            return c;
        return paper_.lightness() >= 128 ? QColor(Qt::black) : QColor(Qt::white);
    }

    // Not drawn on this medium (parts of a block on layer 0 belong to the
    // insert's layer, which was drawn to get here).
    bool hidden(const Entity& e, int depth) const
    {
        return !doc_.drawn(e, opt_.printing ? Medium::Paper : Medium::Screen, depth > 0);
    }

    // An entity's line width in mm: its own, the insert's for a part drawn
    // as wide as its insert, else its layer's.
    double lineWidthMm(const Entity& e, const Layer* layer) const
    {
        if (e.width >= 0)
            return e.width;
        if (e.width == kWidthByBlock && insertWidthMm_ >= 0)
            return insertWidthMm_;
        return layer ? layer->width : 0.0;
    }

    // A line width in pixels: on paper the width itself, on screen at the
    // view's scale up to a few pixels.
    double lineWidthPx(double mm) const
    {
        const double w = opt_.paperPxPerMm > 0 ? mm * opt_.paperPxPerMm
                                               : std::min(mm * opt_.mmPerUnit * device_.scale(), kWidestOnScreenPx);
        return std::max(std::isfinite(w) ? w : 0.0, opt_.minWidthPx);
    }

    // How an entity is drawn as far as its attributes say: whether it is
    // shown, its colour on the paper, its width in pixels, and the batches
    // it goes into (found when first needed).
    struct Look {
        bool hidden = false;
        QColor colour;
        double widthMm = 0;
        double widthPx = 1;
        int styleId = 0;
        Batch* styled = nullptr;  // in its line style
        Batch* solid = nullptr;   // continuous
    };

    Look lookOf(const Entity& e, const QColor& inherited, int depth) const
    {
        Look look;
        const Layer* layer = doc_.layerOf(e);
        look.hidden = hidden(e, depth);
        if (look.hidden)
            return look;
        QColor colour = override_.isValid() ? override_ : toQColor(doc_.drawColour(e));
        if (depth > 0 && !e.ownColour && doc_.layerIndexOf(e) == 0 && inherited.isValid() && !override_.isValid())
            colour = inherited;
        look.colour = onPaper(colour);
        look.widthMm = lineWidthMm(e, layer);
        look.widthPx = lineWidthPx(look.widthMm);
        look.styleId = e.lineStyleId;
        return look;
    }

    // The look of a page's entity: most follow one with the same
    // attributes, whose look is kept.
    Look& pageLook(const Entity& e)
    {
        LookKey key{e.layerId, e.lineStyleId, e.colour, e.ownColour, e.visible, e.width};
        if (!(lastLookValid_ && key == lastLookKey_)) {
            lastLook_ = lookOf(e, QColor(), 0);
            lastLookKey_ = key;
            lastLookValid_ = true;
        }
        return lastLook_;
    }

    Batch& styledBatch(Look& look)
    {
        if (!look.styled)
            look.styled = &batch(look.colour, look.widthPx, look.styleId);
        return *look.styled;
    }
    Batch& solidBatch(Look& look)
    {
        if (!look.solid)
            look.solid = &batch(look.colour, look.widthPx, 0);
        return *look.solid;
    }

    void entity(const Entity& e, const Affine& m, QColor inherited, int depth)
    {
        Look nested;
        if (depth > 0)
            nested = lookOf(e, inherited, depth);
        Look& look = depth > 0 ? nested : pageLook(e);
        if (look.hidden)
            return;
        const QColor& colour = look.colour;
        const double scale = m.scale();
        const double widthPx = look.widthPx;

        // Device box of the entity: tiny ones become a dot.
        if (const auto* in = std::get_if<InsertEnt>(&e.g)) {
            const Block* b = doc_.blockById(in->blockId);
            if (!b || depth >= kMaxDepth)
                return;
            // Its parts drawn as wide as the insert take its width.
            const double outer = insertWidthMm_;
            insertWidthMm_ = look.widthMm;
            insert(*in, *b, m, colour, depth);
            insertWidthMm_ = outer;
            return;
        }
        if (const auto* h = std::get_if<HatchEnt>(&e.g)) {
            hatch(*h, m, colour, widthPx);
            return;
        }
        if (const auto* pt = std::get_if<PointEnt>(&e.g)) {
            point(m.map(pt->p), m.scale(), colour, widthPx);
            return;
        }
        if (const auto* t = std::get_if<TextEnt>(&e.g)) {
            if (t->height * scale < kGreekPx) {
                // A bar along the text's baseline, half a capital high.
                const StrokeFont& font = StrokeFont::simplex();
                const double w = font.width(t->text);
                if (!(w > 0) || !std::isfinite(w))
                    return;
                const Affine place = font.placement(*t);
                const Vec2 a = m.map(place.map({0, 0.5})), c = m.map(place.map({w, 0.5}));
                segment(solidBatch(look), a.x, a.y, c.x, c.y);
                return;
            }
        }
        if (opt_.printing && curve(e, m, styledBatch(look)))
            return;
        if (!opt_.printing && simpleRun(e, m)) {
            addRun(styledBatch(look), run_);
            return;
        }
        out_.clear();
        primitiveOutline(doc_, e, m, kTolerancePx, out_);
        addOutline(std::holds_alternative<TextEnt>(e.g) ? solidBatch(look) : styledBatch(look), out_, nullptr);
    }

    // The one run of a line, a circle, an arc or a polyline of straight
    // segments into run_, the points primitiveOutline gives, without
    // allocating. False for anything else.
    bool simpleRun(const Entity& e, const Affine& m)
    {
        if (const auto* l = std::get_if<LineEnt>(&e.g)) {
            run_.assign({m.map(l->a), m.map(l->b)});
            return true;
        }
        if (const auto* c = std::get_if<CircleEnt>(&e.g)) {
            arcPoints(ArcGeom{c->c, c->r, 0, 2 * kPi}, m, kTolerancePx, run_);
            return true;
        }
        if (const auto* a = std::get_if<ArcEnt>(&e.g)) {
            arcPoints(ArcGeom{a->c, a->r, a->start, a->sweep}, m, kTolerancePx, run_);
            return true;
        }
        const auto* pl = std::get_if<PolylineEnt>(&e.g);
        // Rounded corners and bulges are flattened the general way.
        if (!pl || pl->v.empty() || pl->smooth == 7 || pl->smooth == 8)
            return false;
        if (pl->smooth == 9
            && std::any_of(pl->v.begin(), pl->v.end(), [](const Vertex& v) { return isArcBulge(v.bulge); }))
            return false;
        run_.clear();
        for (const Vertex& v : pl->v)
            run_.push_back(m.map(v.p));
        if (pl->closed)
            run_.push_back(run_.front());
        return true;
    }

    // A circle or an arc through a placement that keeps circles round, as
    // cubic curves of at most a quarter turn each (true to a few millionths
    // of the radius): a printer draws it at its own resolution from a few
    // points. False for anything else.
    bool curve(const Entity& e, const Affine& m, Batch& bt)
    {
        ArcGeom a;
        if (const auto* c = std::get_if<CircleEnt>(&e.g))
            a = ArcGeom{c->c, c->r, 0, 2 * kPi};
        else if (const auto* ar = std::get_if<ArcEnt>(&e.g))
            a = ArcGeom{ar->c, ar->r, ar->start, ar->sweep};
        else
            return false;
        if (!m.isConformal() || !(a.r > 0) || !std::isfinite(a.r) || !std::isfinite(a.sweep) || a.sweep == 0)
            return false;
        const int n = std::clamp(static_cast<int>(std::ceil(std::fabs(a.sweep) / (kPi / 2) - 1e-9)), 1, 4);
        const double d = a.sweep / n, k = 4.0 / 3.0 * std::tan(d / 4);
        Vec2 p = polar(a.c, a.r, a.start);
        const Vec2 s = m.map(p);
        bt.path.moveTo(s.x, s.y);
        for (int i = 1; i <= n; ++i) {
            const double t0 = a.start + d * (i - 1), t1 = a.start + d * i;
            const Vec2 q = polar(a.c, a.r, t1);
            const Vec2 c1 = p + Vec2{-std::sin(t0), std::cos(t0)} * (k * a.r);
            const Vec2 c2 = q - Vec2{-std::sin(t1), std::cos(t1)} * (k * a.r);
            const Vec2 mc1 = m.map(c1), mc2 = m.map(c2), mq = m.map(q);
            bt.path.cubicTo(mc1.x, mc1.y, mc2.x, mc2.y, mq.x, mq.y);
            p = q;
        }
        if (a.sweep >= 2 * kPi)
            bt.path.closeSubpath();
        return true;
    }

    // An insert: nothing when its box lies off the device, a dot when it is
    // smaller than a pixel or two, its box once the frame's budget is spent,
    // else the block's parts.
    void insert(const InsertEnt& in, const Block& b, const Affine& m, const QColor& colour, int depth)
    {
        const Box lb = doc_.blockBox(b.id, false);
        if (lb.empty())
            return;
        const Affine mm = m * insertPlacement(doc_, in);
        Box dev;
        for (Vec2 c : {Vec2{lb.x1, lb.y1}, Vec2{lb.x2, lb.y1}, Vec2{lb.x2, lb.y2}, Vec2{lb.x1, lb.y2}})
            dev.add(mm.map(c));
        if (dev.empty())
            return;
        if (dev.x2 < clip_.left() || dev.x1 > clip_.right() || dev.y2 < clip_.top() || dev.y1 > clip_.bottom())
            return;
        if (dev.width() < kTinyInsertPx && dev.height() < kTinyInsertPx) {
            dotAt(colour, {(dev.x1 + dev.x2) / 2, (dev.y1 + dev.y2) / 2});
            return;
        }
        if (expanded_ >= budget_) {
            ++stats_.boxed;
            addRun(batch(colour, opt_.minWidthPx, 0), boxRun(lb, mm));
            return;
        }
        blockParts(b, mm, colour, depth + 1);
    }

    // The parts of a block through its placement. Curves of the plain parts
    // are flattened once per block and zoom level and then only mapped.
    void blockParts(const Block& b, const Affine& mm, const QColor& colour, int depth)
    {
        // The zoom level in sixteenths of a power of two, rounded up: the
        // parts are flattened as finely as an entity of the page, a few
        // hundredths of a pixel finer at most. A scale that is not a
        // positive number never reaches here (its box is empty).
        const double lg = std::ceil(std::log2(std::max(mm.scale(), 1e-9)) * kLevelSteps);
        const int level =
            std::isfinite(lg) ? static_cast<int>(std::clamp(lg, -64.0 * kLevelSteps, 64.0 * kLevelSteps)) : 0;
        auto key = std::make_pair(b.id, level);
        auto it = blockCache_.find(key);
        if (it == blockCache_.end()) {
            std::vector<CachedPart> parts(b.entities.size());
            const double tol = kTolerancePx / std::exp2(level / kLevelSteps);
            for (std::size_t i = 0; i < b.entities.size(); ++i)
                if (b.entities[i] && cacheable(*b.entities[i]))
                    parts[i] = CachedPart::of(doc_, *b.entities[i], tol);
            CachedBlock block;
            block.drawn.resize(parts.size());
            block.parts = std::move(parts);
            it = blockCache_.emplace(key, std::move(block)).first;
        }
        const bool inheritedValid = colour.isValid();
        const QRgb inherited = inheritedValid ? colour.rgba() : 0;
        for (std::size_t i = 0; i < b.entities.size(); ++i) {
            const EntityPtr& part = b.entities[i];
            if (!part)
                continue;
            ++stats_.parts;
            ++expanded_;
            if (!cacheable(*part)) {
                entity(*part, mm, colour, depth);
                continue;
            }
            const CachedPart& cached = it->second.parts[i];
            expanded_ += cached.extraCost;
            if (offDevice(cached.box, mm))
                continue;
            CachedBlock::Drawn& drawn = it->second.drawn[i];
            if (drawn.generation != batchGeneration_ || drawn.inheritedValid != inheritedValid
                || drawn.inherited != inherited || drawn.insertWidthMm != insertWidthMm_) {
                Look look = lookOf(*part, colour, depth);
                drawn =
                    CachedBlock::Drawn{batchGeneration_, inheritedValid, inherited,
                                       insertWidthMm_,   look.hidden,    look.hidden ? nullptr : &styledBatch(look)};
            }
            if (drawn.hidden)
                continue;
            addOutline(*drawn.batch, cached.outline, &mm);
        }
    }

    // A part lying wholly off the device once placed: left out before its
    // points are mapped one by one.
    bool offDevice(const Box& local, const Affine& mm) const
    {
        if (local.empty())
            return true;
        Box dev;
        for (Vec2 c :
             {Vec2{local.x1, local.y1}, Vec2{local.x2, local.y1}, Vec2{local.x2, local.y2}, Vec2{local.x1, local.y2}})
            dev.add(mm.map(c));
        return dev.x2 < clip_.left() || dev.x1 > clip_.right() || dev.y2 < clip_.top() || dev.y1 > clip_.bottom();
    }

    bool cacheable(const Entity& e) const
    {
        // Points are drawn as the document's point style says, at a size
        // that may follow the view.
        if (std::holds_alternative<PointEnt>(e.g))
            return false;
        // Printed circles and arcs are curves, drawn through entity().
        if (opt_.printing && (std::holds_alternative<CircleEnt>(e.g) || std::holds_alternative<ArcEnt>(e.g)))
            return false;
        return !std::holds_alternative<InsertEnt>(e.g) && !std::holds_alternative<HatchEnt>(e.g)
               && !std::holds_alternative<TextEnt>(e.g);
    }

    // Runs and fills into a batch, mapped through m when given.
    void addOutline(Batch& bt, const Outline& o, const Affine* m)
    {
        for (const auto& run : o.strokes) {
            if (!m) {
                addRun(bt, run);
                continue;
            }
            mapped_.resize(run.size());
            for (std::size_t i = 0; i < run.size(); ++i)
                mapped_[i] = m->map(run[i]);
            addRun(bt, mapped_);
        }
        for (const auto& f : o.fills) {
            QPolygonF poly;
            for (Vec2 q : f)
                poly << (m ? QPointF(m->map(q).x, m->map(q).y) : QPointF(q.x, q.y));
            if (!allFinite(poly))
                continue;
            bt.fill.addPolygon(poly);
            bt.fill.closeSubpath();
        }
    }

    // An entity smaller than a pixel or so, as a dot at p (device).
    void speck(const Entity& e, Vec2 p)
    {
        if (hidden(e, 0))
            return;
        dotAt(onPaper(toQColor(doc_.drawColour(e))), p);
    }

    void dotAt(const QColor& c, Vec2 p) { segment(batch(c, opt_.minWidthPx, 0), p.x, p.y, p.x + 0.5, p.y); }

    void flush()
    {
        for (auto& [key, b] : batches_) {
            drawLines(b);
            drawDiscs(b);
            drawRuns(b);
            if (!b.path.isEmpty()) {
                QPen runs = b.pen;
                if (b.split)  // curves (printed arcs) keep their round ends
                    runs.setCapStyle(Qt::RoundCap);
                if (!b.dashes.isEmpty()) {
                    runs.setCapStyle(Qt::FlatCap);
                    runs.setDashPattern(b.dashes);
                }
                p_.strokePath(b.path, runs);
            }
            if (!b.fill.isEmpty())
                p_.fillPath(b.fill, QColor::fromRgba(key.colour));
        }
        batches_.clear();
        lastLook_.styled = lastLook_.solid = nullptr;
        ++batchGeneration_;
    }

    QColor override_;  // one colour for everything (large highlights)
    RenderStats stats_;
    // What the painter did, with the budget its own entities spent (all it
    // spent, unless told otherwise).
    RenderStats stats() const
    {
        RenderStats s = stats_;
        s.spent = ownSpent_ == kAllSpent ? expanded_ : ownSpent_;
        s.mostSpent = expanded_;
        return s;
    }
    // An entity drawn, counting what it spent of the budget as the
    // painter's own when it is (a band owns the entities whose middle lies
    // in its rows, and counts those alone, so that the bands together count
    // each entity once).
    void ownEntity(const Entity& e, const Affine& m, bool own)
    {
        const std::size_t before = expanded_;
        entity(e, m, QColor(), 0);
        if (ownSpent_ == kAllSpent)
            ownSpent_ = 0;
        if (own)
            ownSpent_ += expanded_ - before;
    }
    void setClip(const QRectF& r) { clip_ = r; }
    // The rows a band paints into (device pixels), no further.
    void setRows(const QRectF& r) { rows_ = r; }

private:
    Batch& batch(const QColor& c, double widthPx, int styleId)
    {
        const double w10 = std::round(widthPx * 10);
        const int tenths = std::isnan(w10) ? 10 : static_cast<int>(std::clamp(w10, 1.0, kWidestPx * 10));
        std::vector<double> d;
        if (styleId != 0) {
            auto it = dashCache_.find(styleId);
            if (it == dashCache_.end()) {
                Entity probe;
                probe.lineStyleId = styleId;
                const LineStyle* ls = doc_.lineStyleOf(probe);
                it = dashCache_.emplace(styleId, ls ? dashesOf(ls->description) : std::vector<double>{}).first;
            }
            d = it->second;
        }
        // Pattern in pixels; too fine to see is drawn solid.
        const double unit = opt_.mmPerUnit * device_.scale();
        double total = 0;
        for (double x : d)
            total += x * unit;
        if (total < 4.0)
            styleId = 0;
        const PenKey key{c.rgba(), tenths, styleId};
        auto [it, added] = batches_.try_emplace(key);
        Batch& b = it->second;
        if (added) {
            b.pen = penFor(key);
            // Half the pen and anti-aliasing.
            b.reach = (b.pen.isCosmetic() ? 1.0 : b.pen.widthF()) / 2 + 2;
            b.polylines = !opt_.printing && styleId == 0 && tenths <= kHairlineTenths;
            b.split = raster_ && styleId == 0 && !b.pen.isCosmetic();
        }
        if (styleId != 0 && b.dashes.isEmpty()) {
            const double w = tenths / 10.0;
            for (double x : d)
                b.dashes << std::max(x * unit / w, 0.05);
        }
        return b;
    }

    // A split pen's segments, as slices of their rectangles.
    void drawSlices(Batch& b)
    {
        fillSlices(p_, b.lines, b.pen.widthF(), b.pen.color(), view_.size);
        b.lines.clear();
    }

    // The round ends and corners of a split pen's segments.
    void drawDiscs(Batch& b)
    {
        fillDiscs(p_, b.discs, b.pen.widthF(), b.pen.color(), view_.size);
        b.discs.clear();
    }

    void drawLines(Batch& b)
    {
        if (b.lines.empty())
            return;
        if (b.split) {
            drawSlices(b);
            return;
        }
        p_.setPen(b.pen);
        p_.drawLines(b.lines.data(), static_cast<int>(b.lines.size()));
        b.lines.clear();
    }

    void drawRuns(Batch& b)
    {
        if (b.runEnds.empty())
            return;
        p_.setPen(b.pen);
        std::size_t start = 0;
        for (std::size_t end : b.runEnds) {
            p_.drawPolyline(b.points.data() + start, static_cast<int>(end - start));
            start = end;
        }
        b.points.clear();
        b.runEnds.clear();
    }

    void segment(Batch& b, double x1, double y1, double x2, double y2)
    {
        b.lines.emplace_back(x1, y1, x2, y2);
        if (b.split) {
            b.discs.emplace_back(x1, y1);
            b.discs.emplace_back(x2, y2);
        }
        if (b.polylines && b.lines.size() >= kRunChunk)
            drawLines(b);
    }

    void addRun(Batch& b, const std::vector<Vec2>& run)
    {
        if (run.empty())
            return;
        if (run.size() == 1) {
            segment(b, run[0].x, run[0].y, run[0].x + 0.5, run[0].y);
            return;
        }
        // Runs wholly off the device are left out, and so are runs with a
        // point that is not a number: Qt's rasteriser takes such a point for
        // one at the end of its range and fills or strokes for seconds.
        double x1 = run[0].x, x2 = x1, y1 = run[0].y, y2 = y1;
        for (const Vec2& q : run) {
            x1 = std::min(x1, q.x);
            x2 = std::max(x2, q.x);
            y1 = std::min(y1, q.y);
            y2 = std::max(y2, q.y);
        }
        if (!allFinite(run))
            return;
        if (x2 < clip_.left() || x1 > clip_.right() || y2 < clip_.top() || y1 > clip_.bottom())
            return;
        // A band leaves out what its pen cannot carry into its rows (the
        // clip allows for the widest pen).
        if (!rows_.isNull() && (y2 < rows_.top() - b.reach || y1 > rows_.bottom() + b.reach))
            return;
        // A wide pen's run reaching far beyond the view is cut at the edge
        // of what its stroke can paint there (anti-aliased round caps far
        // off the device cost Qt's raster engine seconds); the pieces keep
        // the joins that show. Dashed runs are left whole: their pattern
        // starts where the run does.
        if (!b.pen.isCosmetic() && !opt_.printing && b.dashes.isEmpty()) {
            const QRectF reach = strokeArea(b);
            if (x1 < reach.left() || x2 > reach.right() || y1 < reach.top() || y2 > reach.bottom()) {
                const bool path = run.size() > 2;
                clipRun(run, reach, [&](const std::vector<Vec2>& piece) { addPiece(b, piece, path); });
                return;
            }
        }
        addPiece(b, run, run.size() > 2);
    }

    // What a wide pen's stroke may paint on the view: the view grown by
    // half the pen and anti-aliasing. The same for every band and every part
    // of the view painted, so the cuts fall alike.
    QRectF strokeArea(const Batch& b) const
    {
        const double m = b.reach + 1;
        return QRectF(-m, -m, view_.size.width() + 2 * m, view_.size.height() + 2 * m);
    }

    // A run of at least two points into a batch: a single segment as a line
    // (unless asPath: a piece of a longer run stays in its path), else as a
    // polyline or a subpath.
    void addPiece(Batch& b, const std::vector<Vec2>& run, bool asPath)
    {
        if (b.split) {
            for (std::size_t i = 0; i + 1 < run.size(); ++i)
                segment(b, run[i].x, run[i].y, run[i + 1].x, run[i + 1].y);
            return;
        }
        if (run.size() == 2 && b.dashes.isEmpty() && !asPath) {
            if (opt_.printing) {
                // On the device's grid, as runs below, unless that would
                // shrink the line to a point.
                const double ax = std::round(run[0].x), ay = std::round(run[0].y);
                const double bx = std::round(run[1].x), by = std::round(run[1].y);
                if (ax != bx || ay != by) {
                    segment(b, ax, ay, bx, by);
                    return;
                }
            }
            segment(b, run[0].x, run[0].y, run[1].x, run[1].y);
            return;
        }
        if (b.polylines) {
            for (const Vec2& q : run)
                b.points.emplace_back(q.x, q.y);
            b.runEnds.push_back(b.points.size());
            if (b.points.size() >= kRunChunk)
                drawRuns(b);
            return;
        }
        if (!opt_.printing) {
            b.path.moveTo(run[0].x, run[0].y);
            for (std::size_t i = 1; i < run.size(); ++i)
                b.path.lineTo(run[i].x, run[i].y);
            return;
        }
        // On paper, points on the device's own grid (a printer cannot place
        // them finer): shorter numbers in the file, and repeats dropped.
        QPointF last(std::round(run[0].x), std::round(run[0].y));
        b.path.moveTo(last);
        for (std::size_t i = 1; i < run.size(); ++i) {
            const QPointF q(std::round(run[i].x), std::round(run[i].y));
            if (q != last || i + 1 == run.size())
                b.path.lineTo(q);
            last = q;
        }
    }

    // A point at p (device) in the document's point style, scale device
    // units per drawing unit: a dot of the thinnest line, or its figure.
    void point(Vec2 p, double scale, const QColor& colour, double widthPx)
    {
        const PointStyle& st = doc_.state().points;
        const int figure = st.mode & 7;
        const bool circle = (st.mode & 32) != 0, square = (st.mode & 64) != 0;
        if (figure == 0 && !circle && !square) {
            dotAt(colour, p);
            return;
        }
        const double viewPx = view_.size.height();
        const double across = st.size > 0 ? st.size * scale : viewPx * (st.size < 0 ? -st.size : 5.0) / 100;
        const double h = std::min(across, 4.0 * std::max(viewPx, 1.0)) / 2;
        if (!(h > 0) || !std::isfinite(h) || p.x + h < clip_.left() || p.x - h > clip_.right() || p.y + h < clip_.top()
            || p.y - h > clip_.bottom())
            return;
        if (figure == 0)
            dotAt(colour, p);
        Batch& b = batch(colour, widthPx, 0);
        if (figure == 2) {
            segment(b, p.x - h, p.y, p.x + h, p.y);
            segment(b, p.x, p.y - h, p.x, p.y + h);
        } else if (figure == 3) {
            segment(b, p.x - h, p.y - h, p.x + h, p.y + h);
            segment(b, p.x - h, p.y + h, p.x + h, p.y - h);
        } else if (figure == 4) {
            segment(b, p.x, p.y, p.x, p.y - h);
        }
        if (circle) {
            arcPoints(ArcGeom{{p.x, p.y}, h, 0, 2 * kPi}, Affine{}, kTolerancePx, run_);
            addRun(b, run_);
        }
        if (square)
            addRun(
                b,
                {{p.x - h, p.y - h}, {p.x + h, p.y - h}, {p.x + h, p.y + h}, {p.x - h, p.y + h}, {p.x - h, p.y - h}});
    }

    void hatch(const HatchEnt& h, const Affine& m, const QColor& colour, double widthPx)
    {
        out_.clear();
        HatchEnt boundaryOnly = h;
        Entity tmp;
        tmp.g = boundaryOnly;
        primitiveOutline(doc_, tmp, m, kTolerancePx, out_);
        QPainterPath clip;
        clip.setFillRule(Qt::OddEvenFill);
        Box dev;
        for (const auto& run : out_.strokes) {
            if (!allFinite(run))
                return;
            QPolygonF poly;
            for (Vec2 q : run) {
                poly << QPointF(q.x, q.y);
                dev.add(q);
            }
            clip.addPolygon(poly);
            clip.closeSubpath();
        }
        if (dev.empty())
            return;
        const HatchStyle* hs = doc_.hatchStyleById(h.styleId);
        static const std::vector<HatchFamily> kNone;
        const std::vector<HatchFamily>& fams = hs ? hs->families() : kNone;
        QColor tint = colour;
        tint.setAlpha(110);
        p_.save();
        p_.setClipPath(clip, Qt::IntersectClip);
        QPen pen(colour);
        pen.setWidthF(std::max(1.0, widthPx));
        p_.setPen(pen);
        if (fams.empty()) {
            p_.fillPath(clip, colour);
        }
        // Only the lines over the part of the device painted are drawn.
        const Box area = within(dev, clip_);
        if (area.empty()) {
            p_.restore();
            return;
        }
        // More pattern than the budgets allow: the tint of a fine pattern.
        // Costed over the whole view, so that every band and every part of
        // the view painted decides alike.
        if (!fams.empty()) {
            const double cost = patternCost(fams, h, m, within(dev, viewRect()));
            if (!(cost <= kHatchLinesPerHatch) || !(hatchSpent_ + cost <= hatchBudget_)) {
                p_.fillPath(clip, tint);
                p_.restore();
                return;
            }
            hatchSpent_ += cost;
        }
        const double sc = hatchScale(h);
        bool tinted = false;
        for (const HatchFamily& f : fams) {
            const FamilyLines fl = familyLines(f, h, m, area);
            if (fl.dense) {  // denser than the screen shows: a tint, once
                if (!std::exchange(tinted, true))
                    p_.fillPath(clip, tint);
                continue;
            }
            if (!fl.drawn)
                continue;
            const DashRun dash = dashRun(f.dashes, sc * fl.unit, pen.widthF());
            std::vector<QLineF> lines;
            for (long k = fl.k1; k <= fl.k2; ++k) {
                const Vec2 base = fl.origin + fl.nrm * (k * fl.spacing) + fl.u * (k * fl.along);
                double s1 = fl.alo - dot(base - fl.origin, fl.u) - 2;
                const double s2 = fl.ahi - dot(base - fl.origin, fl.u) + 2;
                // A dashed line starts a whole number of its patterns from
                // its base point: the dashes keep their place on it.
                if (dash.period > 0)
                    s1 = std::floor(s1 / dash.period) * dash.period;
                const Vec2 a = base + fl.u * s1, b = base + fl.u * s2;
                lines.emplace_back(a.x, a.y, b.x, b.y);
            }
            QPen fp = pen;
            if (dash.period > 0) {
                fp.setCapStyle(Qt::FlatCap);
                fp.setDashPattern(dash.pattern);
                fp.setDashOffset(dash.offset);
            }
            p_.setPen(fp);
            p_.drawLines(lines.data(), static_cast<int>(lines.size()));
        }
        p_.restore();
        // The boundary itself is not drawn: the hatched entity draws it.
    }

    // The view on the device, with the margin of the painter's clip.
    QRectF viewRect() const { return QRectF(-8, -8, view_.size.width() + 16, view_.size.height() + 16); }

    static Box within(const Box& b, const QRectF& r)
    {
        Box out;
        if (b.x2 < r.left() || b.x1 > r.right() || b.y2 < r.top() || b.y1 > r.bottom())
            return out;
        out.add(Vec2{std::max(b.x1, r.left()), std::max(b.y1, r.top())});
        out.add(Vec2{std::min(b.x2, r.right()), std::min(b.y2, r.bottom())});
        return out;
    }

    // What a hatch's pattern lines over area (device) cost: their lengths
    // in diagonals of the view. Families tinted cost nothing.
    double patternCost(const std::vector<HatchFamily>& fams, const HatchEnt& h, const Affine& m, const Box& area) const
    {
        if (area.empty())
            return 0;
        const double diagonal = std::max(std::hypot(view_.size.width(), view_.size.height()), 1.0);
        double cost = 0;
        for (const HatchFamily& f : fams) {
            const FamilyLines fl = familyLines(f, h, m, area);
            if (fl.drawn)
                cost += (static_cast<double>(fl.k2 - fl.k1) + 1) * (fl.ahi - fl.alo + 4 + kHatchLineStartPx) / diagonal;
        }
        return cost;
    }

    const Document& doc_;
    QPainter& p_;
    const ViewTransform& view_;
    const RenderOptions& opt_;
    Affine device_;
    QRectF clip_;
    QRectF rows_;
    bool raster_ = false;  // painting onto a raster device (an image, the screen)
    Outline out_;
    std::map<PenKey, Batch> batches_;
    std::map<int, std::vector<double>> dashCache_;
    std::map<std::pair<int, int>, CachedBlock> blockCache_;
    // The attributes the kept look is for.
    struct LookKey {
        int layerId, lineStyleId;
        Colour colour;
        bool ownColour, visible;
        double width;
        bool operator==(const LookKey& o) const
        {
            return layerId == o.layerId && lineStyleId == o.lineStyleId && colour == o.colour
                   && ownColour == o.ownColour && visible == o.visible && width == o.width;
        }
    };
    LookKey lastLookKey_{};
    Look lastLook_;
    bool lastLookValid_ = false;
    double insertWidthMm_ = -1;     // the width of the insert being drawn, in mm; -1 on the page
    unsigned batchGeneration_ = 0;  // counts the flushes: batches found before one are gone
    std::vector<Vec2> mapped_;
    std::vector<Vec2> run_;
    std::size_t budget_;
    QColor paper_;
    std::size_t expanded_ = 0;  // block parts drawn, against the budget
    double hatchBudget_;        // pattern lines the frame draws, in view diagonals
    double hatchSpent_ = 0;
    static constexpr std::size_t kAllSpent = ~std::size_t{0};
    std::size_t ownSpent_ = kAllSpent;  // of expanded_, by the painter's own entities
};

// Formats a band can paint in place (those of the window's picture and of
// images made for printing or saving).
bool bandable(QImage::Format f)
{
    return f == QImage::Format_ARGB32_Premultiplied || f == QImage::Format_RGB32 || f == QImage::Format_ARGB32;
}

void add(RenderStats& to, const RenderStats& s)
{
    to.parts += s.parts;
    to.boxed += s.boxed;
    to.spent += s.spent;
    to.mostSpent = std::max(to.mostSpent, s.mostSpent);
}

// The part of the drawing a paint covers: the view, or the asked area within
// it, which the painter is then clipped to.
Box paintedArea(QPainter& p, const ViewTransform& view, const RenderOptions& opt)
{
    if (opt.area.empty())
        return view.visible();
    Box vis;
    vis.add(Vec2{std::max(opt.area.x1, view.visible().x1), std::max(opt.area.y1, view.visible().y1)});
    vis.add(Vec2{std::min(opt.area.x2, view.visible().x2), std::min(opt.area.y2, view.visible().y2)});
    const QPointF a = view.map({vis.x1, vis.y1}), b = view.map({vis.x2, vis.y2});
    p.setClipRect(QRectF(a, b).normalized().toAlignedRect(), Qt::IntersectClip);  // whole pixels: no blended edge
    return vis;
}

// Large drawings into an image are painted in horizontal bands, one thread
// each, each putting its rows into the image: only when the painter maps the
// view onto the image as it is (no transform, no clip).
int bandCount(QPainter& p, const ViewTransform& view, const RenderOptions& opt, bool indexed, std::size_t entities)
{
    const bool image = p.device() && p.device()->devType() == QInternal::Image && p.transform().isIdentity()
                       && !p.hasClipping() && bandable(static_cast<const QImage*>(p.device())->format());
    if (!image || !indexed || !opt.area.empty())
        return 1;
    return bandsFor(view, entities);
}

// An entity to draw, with its box when the index knows it (empty when not).
struct Item {
    const Entity* e;
    Box box;
};

// The entities the index gives, in the order they are drawn: tile by tile
// of the device, in rows, and in handle order within a tile. Neighbours
// drawn one after the other blend pixels still in the cache; in handle
// order the strokes jump over the whole image and most of a paint waits for
// memory. The order depends on the view and the entities alone: a paint of
// a part of the view draws any two entities in the order a whole paint does.
std::vector<Item> inTileOrder(const Document& doc, const std::vector<int>& hs, const SpatialIndex& index,
                              const ViewTransform& view)
{
    const double tileW = kTileWPx, tileH = kTileHPx;
    const int cols = std::max(1, static_cast<int>(std::ceil(view.size.width() / tileW)));
    const int rows = std::max(1, static_cast<int>(std::ceil(view.size.height() / tileH)));
    auto cell = [](double v, double size, int n) {
        const double c = std::floor(v / size);
        return std::isnan(c) ? 0 : static_cast<int>(std::clamp(c, 0.0, static_cast<double>(n - 1)));
    };
    std::vector<int> tile(hs.size());
    std::vector<std::size_t> start(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows) + 1, 0);
    for (std::size_t i = 0; i < hs.size(); ++i) {
        const Box& b = index.box(hs[i]);
        const QPointF c = view.map({(b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2});
        tile[i] = cell(c.y(), tileH, rows) * cols + cell(c.x(), tileW, cols);
        ++start[static_cast<std::size_t>(tile[i]) + 1];
    }
    for (std::size_t t = 1; t < start.size(); ++t)
        start[t] += start[t - 1];
    std::vector<Item> out(hs.size());
    for (std::size_t i = 0; i < hs.size(); ++i)
        out[start[static_cast<std::size_t>(tile[i])]++] = Item{doc.entity(hs[i]), index.box(hs[i])};
    return out;
}

// What every pass over a page's entities shares.
struct Frame {
    const Document& doc;
    const ViewTransform& view;
    const RenderOptions& opt;
    const std::vector<Item>& items;  // the entities to draw, in order
    Affine dev;                      // drawing to device
    double px;                       // a device pixel, in drawing units
    QColor paper;
    std::function<void(QPainter&)> underlay;  // the page colour and the grid
};

// The entities of the frame that come near `area`, drawn by `painter`.
void drawRange(const Frame& f, Painter& painter, const Box& area, const std::function<bool(const Box&)>& own = {})
{
    const double px = f.px;
    const std::size_t n = f.items.size();
    auto near = [&](const Box& box) {
        return box.empty()
               || !(box.x2 < area.x1 - px || box.x1 > area.x2 + px || box.y2 < area.y1 - px || box.y1 > area.y2 + px);
    };
    for (std::size_t i = 0; i < n; ++i) {
        // The entities are scattered over the heap: the one drawn a few
        // steps on is fetched while this one is drawn.
        if (i + kFetchAhead < n && f.items[i + kFetchAhead].e && near(f.items[i + kFetchAhead].box))
            __builtin_prefetch(f.items[i + kFetchAhead].e);
        const Item& item = f.items[i];
        const Box& box = item.box;
        if (!near(box) || !item.e)
            continue;
        const Entity& e = *item.e;
        // Under a pixel and a half across: a dot in the middle of what
        // it draws (a block's parts may lie far from its insertion point).
        // A point draws its own figure.
        if (!box.empty() && box.width() < 1.5 * px && box.height() < 1.5 * px
            && !std::holds_alternative<PointEnt>(e.g)) {
            painter.speck(e, f.dev.map({(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2}));
            continue;
        }
        ++painter.stats_.parts;
        painter.ownEntity(e, f.dev, !own || own(box));
    }
    painter.flush();
}

// One horizontal band of a frame painted in bands: its rows (view
// pixels), and the rows it draws for, reaching as far as the widest pen
// (and anti-aliasing) can reach into its own.
struct Band {
    int index, count;
    double top, bottom, y0, y1, dpr;

    bool first() const { return index == 0; }
    // Whether a thing whose middle is at row y is this band's to count (the
    // last band's what lies below its rows, the first's what lies above).
    bool owns(double y) const { return (index == 0 || y >= top) && (index == count - 1 || y < bottom); }
    void fit(Painter& painter, const ViewTransform& view) const
    {
        painter.setClip(QRectF(-8, y0 - 8, view.size.width() + 16, y1 - y0 + 16));
        if (dpr >= 1)  // no pixel is larger than a view's pixel
            painter.setRows(QRectF(0, top, view.size.width(), bottom - top));
    }
};

// Runs paint(painter, band) for each of `bands` bands of the painter's
// image, one thread each; each thread paints through an image of its own
// over the same pixels, clipped to its band's rows. The stats of all.
template <class Paint>
RenderStats inBands(QPainter& p, const ViewTransform& view, const RenderOptions& opt, int bands, Paint paint)
{
    StrokeFont::simplex();  // built once, before the threads read it
    // Entities may have widths of their own: the widest any can be drawn.
    const double widest = std::max(opt.minWidthPx, opt.paperPxPerMm > 0 ? kWidestPx : kWidestOnScreenPx);
    const double reach = std::min(widest, kWidestPx) / 2 + 2;
    QImage& target = *static_cast<QImage*>(p.device());
    const qreal dpr = target.devicePixelRatioF();
    const int rows = std::min(target.height(), static_cast<int>(std::ceil(view.size.height() * dpr)));
    // The painter has the image's buffer detached already: painting
    // through constBits() reaches the same pixels it paints.
    uchar* const bits = const_cast<uchar*>(target.constBits());
    std::vector<std::thread> threads;
    std::vector<RenderStats> bandStats(static_cast<std::size_t>(bands));
    for (int b = 0; b < bands; ++b) {
        threads.emplace_back([&, b] {
            const double top = rows * b / bands / dpr, bottom = rows * (b + 1) / bands / dpr;
            const Band band{b, bands, top, bottom, top - reach, bottom + reach, dpr};
            QImage img(bits, target.width(), target.height(), target.bytesPerLine(), target.format());
            img.setDevicePixelRatio(dpr);
            QPainter bp(&img);
            bp.setRenderHint(QPainter::Antialiasing, true);
            bp.setClipRect(QRectF(0, top, view.size.width(), bottom - top));
            bandStats[static_cast<std::size_t>(b)] = paint(bp, band);
        });
    }
    for (std::thread& t : threads)
        t.join();
    RenderStats stats;
    for (const RenderStats& s : bandStats)
        add(stats, s);
    return stats;
}

// The frame painted into the painter's image in `bands` bands, one thread
// each. Each thread paints the whole image clipped to its own rows, through
// an image of its own over the same pixels: the threads write to separate
// rows, and lines are clipped to the image as in a single pass (Qt's line
// drawing depends on where a line is cut), so the seams do not show. A band
// draws what comes near enough to its rows for the widest pen (and
// anti-aliasing) to reach into them.
RenderStats paintInBands(const Frame& f, QPainter& p, int bands)
{
    const ViewTransform& view = f.view;
    return inBands(p, view, f.opt, bands, [&f, &view](QPainter& bp, const Band& band) {
        if (f.opt.background)
            f.underlay(bp);
        Painter painter(f.doc, bp, view, f.opt, f.paper, f.opt.frameBudget);
        band.fit(painter, view);
        Box area;
        area.add(view.unmap(QPointF(0, band.y0)));
        area.add(view.unmap(QPointF(view.size.width(), band.y1)));
        // The band owns what has its middle in its rows (the last band
        // what lies below them too, the first what lies above).
        auto own = [&](const Box& box) {
            const double y = box.empty() ? qQNaN() : view.map({0, (box.y1 + box.y2) / 2}).y();
            if (!std::isfinite(y))
                return band.first();
            return band.owns(y);
        };
        drawRange(f, painter, area, own);
        return painter.stats();
    });
}

// The selected entities recoloured over the painter's image in `bands`
// bands, one thread each, cut as paintInBands cuts the frame: the same
// pixels as one painter drawing them all.
RenderStats recolourInBands(const Document& doc, QPainter& p, const ViewTransform& view, const RenderOptions& opt,
                            const QColor& paper, const QColor& colour, const std::vector<const Entity*>& sel,
                            const std::vector<int>& handles, const SpatialIndex& index, int bands)
{
    const Affine dev = view.toDevice();
    // Each entity's rows on the device, from its box (NaN when unknown:
    // every band draws it, the first counts it).
    std::vector<std::pair<double, double>> spans(sel.size(), {qQNaN(), qQNaN()});
    for (std::size_t i = 0; i < sel.size(); ++i) {
        const Box& b = index.box(handles[i]);
        if (b.empty())
            continue;
        const double y1 = view.map({0, b.y2}).y(), y2 = view.map({0, b.y1}).y();
        if (std::isfinite(y1) && std::isfinite(y2))
            spans[i] = {y1, y2};
    }
    return inBands(p, view, opt, bands, [&](QPainter& bp, const Band& band) {
        Painter painter(doc, bp, view, opt, paper, opt.frameBudget);
        painter.override_ = colour;
        band.fit(painter, view);
        const double px = 1;
        for (std::size_t i = 0; i < sel.size(); ++i) {
            const auto [from, to] = spans[i];
            if (std::isnan(from)) {
                painter.ownEntity(*sel[i], dev, band.first());
                continue;
            }
            if (to < band.y0 - px || from > band.y1 + px)
                continue;
            painter.ownEntity(*sel[i], dev, band.owns((from + to) / 2));
        }
        painter.flush();
        return painter.stats();
    });
}

}  // namespace

int bandsFor(const ViewTransform& view, std::size_t entities)
{
    if (entities <= 200 || view.size.height() < 64)
        return 1;
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
}

void Renderer::paintGrid(QPainter& p, const ViewTransform& view)
{
    const GridSettings& g = doc_.grid();
    const Box vis = view.visible();
    auto family = [&](double sx, double sy, Colour c) {
        if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy))
            return;
        if (sx * view.scale < 5 || sy * view.scale < 5)
            return;  // too dense to help
        QPen pen(toQColor(c));
        pen.setWidthF(1.0);
        pen.setCosmetic(true);
        p.setPen(pen);
        std::vector<QLineF> lines;
        const double x0 = g.originX + std::ceil((vis.x1 - g.originX) / sx) * sx;
        for (double x = x0; x <= vis.x2 && lines.size() < 5000; x += sx) {
            const double dx = view.map({x, 0}).x();
            lines.emplace_back(dx, 0, dx, view.size.height());
        }
        const double y0 = g.originY + std::ceil((vis.y1 - g.originY) / sy) * sy;
        for (double y = y0; y <= vis.y2 && lines.size() < 10000; y += sy) {
            const double dy = view.map({0, y}).y();
            lines.emplace_back(0, dy, view.size.width(), dy);
        }
        p.drawLines(lines.data(), static_cast<int>(lines.size()));
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // The finer family first, the main grid over it.
    family(g.boldX, g.boldY, g.boldColour);
    family(g.stepX, g.stepY, g.colour);
    p.restore();
}

RenderStats Renderer::paint(QPainter& p, const ViewTransform& view, const RenderOptions& opt, const SpatialIndex* index)
{
    const int page = opt.page < 0 ? doc_.activePage() : opt.page;
    // Every block's box once, here: the painters read them, from several
    // threads, and must find them computed.
    for (int i = 0; i < doc_.blockCount(); ++i)
        doc_.blockBox(doc_.block(i).id, false);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const Box vis = paintedArea(p, view, opt);
    // The entities to draw, with their boxes when the index knows them.
    std::vector<Item> items;
    const bool indexed = index && page == doc_.activePage();
    if (indexed) {
        std::vector<int> hs;
        index->query(vis, hs);
        items = inTileOrder(doc_, hs, *index, view);
    } else {
        doc_.forEachOnPage([&](int, const Entity& e) { items.push_back(Item{&e, Box{}}); }, page);
    }
    const int bands = bandCount(p, view, opt, indexed, items.size());

    const QColor bg = opt.printing ? QColor(Qt::white)
                                   : toQColor(page >= 0 && page < doc_.pageCount() ? doc_.page(page).colour : 0xFFFFFF);
    const bool grid = opt.grid && !opt.printing && doc_.grid().show;
    auto underlay = [&](QPainter& q) {
        if (opt.background)
            q.fillRect(QRectF(0, 0, view.size.width(), view.size.height()), bg);
        if (grid)
            paintGrid(q, view);
    };
    const Frame frame{doc_, view, opt, items, view.toDevice(), 1.0 / view.scale, bg, underlay};
    if (bands == 1 || !opt.background)
        frame.underlay(p);

    RenderStats stats;
    if (bands == 1) {
        Painter painter(doc_, p, view, opt, bg, opt.frameBudget);
        drawRange(frame, painter, vis);
        add(stats, painter.stats());
    } else {
        add(stats, paintInBands(frame, p, bands));
    }
    stats.bands = bands;
    if (opt.selection && !opt.printing && doc_.selectionCount() > 0)
        add(stats, paintSelection(p, view, opt, bg, page, indexed ? index : nullptr));
    p.restore();
    return stats;
}

RenderStats Renderer::paintHighlight(QPainter& p, const ViewTransform& view, const RenderOptions& opt,
                                     const SpatialIndex* index)
{
    if (opt.printing || doc_.selectionCount() == 0)
        return {};
    const int page = opt.page < 0 ? doc_.activePage() : opt.page;
    for (int i = 0; i < doc_.blockCount(); ++i)
        doc_.blockBox(doc_.block(i).id, false);
    const QColor bg = toQColor(page >= 0 && page < doc_.pageCount() ? doc_.page(page).colour : 0xFFFFFF);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    RenderStats stats = paintSelection(p, view, opt, bg, page, page == doc_.activePage() ? index : nullptr);
    p.restore();
    return stats;
}

RenderStats Renderer::paintSelection(QPainter& p, const ViewTransform& view, const RenderOptions& opt,
                                     const QColor& paper, int page, const SpatialIndex* index)
{
    std::vector<const Entity*> sel;
    std::vector<int> handles;
    for (int h : doc_.selection())
        if (const Entity* e = doc_.entity(h); e && e->page == page) {
            sel.push_back(e);
            handles.push_back(h);
        }
    const QColor highlight(255, 140, 0);
    if (sel.size() > kHaloLimit && index) {
        const int bands = bandCount(p, view, opt, true, sel.size());
        if (bands > 1)
            return recolourInBands(doc_, p, view, opt, paper, highlight, sel, handles, *index, bands);
    }
    Painter top(doc_, p, view, opt, paper, opt.frameBudget);
    if (sel.size() <= kHaloLimit) {
        // A halo, then the entities again in their own colour so they stay readable.
        paintHalo(p, view, sel, highlight);
    } else {
        top.override_ = highlight;  // a whole drawing selected: just recoloured
    }
    const Affine dev = view.toDevice();
    for (const Entity* e : sel)
        top.entity(*e, dev, QColor(), 0);
    top.flush();
    return top.stats();
}

void Renderer::paintHalo(QPainter& p, const ViewTransform& view, const std::vector<const Entity*>& entities,
                         const QColor& colour)
{
    const double dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    QRectF within(0, 0, view.size.width(), view.size.height());
    if (p.hasClipping())
        within &= p.clipBoundingRect();
    if (!p.transform().isIdentity() || within.isEmpty()) {
        QColor c = colour;
        c.setAlpha(kHaloAlpha);
        paintEntities(p, view, entities, c, kHaloPx, Qt::SolidLine);
        return;
    }
    // The layer starts on a whole device pixel, so that its strokes fall on
    // the pixels they would in a layer over the whole view.
    const QPoint origin(static_cast<int>(std::floor(within.left() * dpr)),
                        static_cast<int>(std::floor(within.top() * dpr)));
    const QPoint end(static_cast<int>(std::ceil(within.right() * dpr)),
                     static_cast<int>(std::ceil(within.bottom() * dpr)));
    QImage layer(QSize(end.x() - origin.x(), end.y() - origin.y()), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return;
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    const QPointF at(origin.x() / dpr, origin.y() / dpr);
    {
        QPainter lp(&layer);
        lp.translate(-at);
        // A few entities to a path: the time Qt takes to fill a path grows
        // with the square of the edges a row of pixels crosses.
        constexpr std::size_t kGroup = 16;
        for (std::size_t i = 0; i < entities.size(); i += kGroup) {
            const std::vector<const Entity*> group(
                entities.begin() + static_cast<std::ptrdiff_t>(i),
                entities.begin() + static_cast<std::ptrdiff_t>(std::min(entities.size(), i + kGroup)));
            paintEntities(lp, view, group, colour, kHaloPx, Qt::SolidLine);
        }
    }
    p.save();
    p.setOpacity(kHaloAlpha / 255.0);
    p.drawImage(at, layer);
    p.restore();
}

void Renderer::paintEntities(QPainter& p, const ViewTransform& view, const std::vector<const Entity*>& entities,
                             const QColor& colour, double widthPx, Qt::PenStyle style)
{
    Outline o;
    const Affine dev = view.toDevice();
    Box device;
    device.add(Vec2{-8, -8});
    device.add(Vec2{view.size.width() + 8.0, view.size.height() + 8.0});
    // One budget for all of them: a selection of many nested inserts is
    // outlined within the work of one.
    std::size_t used = 0;
    for (const Entity* e : entities)
        if (e)
            used +=
                fullOutline(doc_, *e, dev, kTolerancePx, o, device, used < kOutlineBudget ? kOutlineBudget - used : 0);
    // A wide solid stroke on a raster device in slices and discs, as the
    // entities' own wide pens are.
    const bool split = widthPx > kHairlineTenths / 10.0 && style == Qt::SolidLine && p.paintEngine()
                       && p.paintEngine()->type() == QPaintEngine::Raster;
    std::vector<QLineF> lines;
    std::vector<QPointF> discs;
    QPainterPath path;
    auto add = [&](const std::vector<Vec2>& run) {
        if (split) {
            for (std::size_t i = 0; i < run.size(); ++i) {
                discs.emplace_back(run[i].x, run[i].y);
                if (i + 1 < run.size())
                    lines.emplace_back(run[i].x, run[i].y, run[i + 1].x, run[i + 1].y);
            }
            return;
        }
        path.moveTo(run[0].x, run[0].y);
        if (run.size() == 1)
            path.lineTo(run[0].x + 0.5, run[0].y);
        for (std::size_t i = 1; i < run.size(); ++i)
            path.lineTo(run[i].x, run[i].y);
    };
    // Cut to what the pen can paint on the view, as the entities are.
    const double m = widthPx / 2 + 3;
    const QRectF reach(-m, -m, view.size.width() + 2 * m, view.size.height() + 2 * m);
    for (const auto& run : o.strokes) {
        if (run.empty() || !allFinite(run))
            continue;
        if (run.size() == 1 || style != Qt::SolidLine)
            add(run);
        else
            clipRun(run, reach, add);
    }
    for (const auto& f : o.fills) {
        QPolygonF poly;
        for (Vec2 q : f)
            poly << QPointF(q.x, q.y);
        path.addPolygon(poly);
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(colour, widthPx, style, Qt::RoundCap, Qt::RoundJoin);
    p.strokePath(path, pen);
    fillSlices(p, lines, widthPx, colour, view.size);
    fillDiscs(p, discs, widthPx, colour, view.size);
    p.restore();
}

}  // namespace cad::ui
