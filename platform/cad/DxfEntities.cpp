// The entities of a DXF file: the simple ones the scan reads itself, and
// those dxflib reads, from its callbacks into the document or block being
// read.

#include "platform/cad/DxfReader.h"
#include "platform/cad/EngineTexts.h"
#include "platform/cad/Shapes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace cad::dxf {

namespace {

// Whether an extrusion is -Z: the entity's own coordinate system is the
// drawing's seen from below, so x turns to -x (the arbitrary-axis rule for
// that direction).
bool isMirroring(double x, double y, double z)
{
    return z < 0 && std::fabs(x) < 1.0 / 64 && std::fabs(y) < 1.0 / 64;
}

// A circle and an arc of the file, given in their own coordinate system
// (angles in degrees), in the drawing's; none without a radius or a sweep.
std::optional<Geometry> circleFrom(double cx, double cy, double r, bool mirror)
{
    if (!(r > 0))
        return std::nullopt;
    return CircleEnt{{mirror ? -cx : cx, cy}, r};
}
std::optional<Geometry> arcFrom(double cx, double cy, double r, double a1deg, double a2deg, bool mirror)
{
    // Mirrored, the arc runs the other way round: from the image of its end
    // to the image of its start, still counter-clockwise.
    const double a1 = mirror ? kPi - degToRad(a2deg) : degToRad(a1deg);
    const double a2 = mirror ? kPi - degToRad(a1deg) : degToRad(a2deg);
    const double start = normAngle(a1);
    const double sweep = normAngle(a2 - a1);
    if (!(r > 0) || sweep == 0.0)
        return std::nullopt;
    return ArcEnt{{mirror ? -cx : cx, cy}, r, start, sweep};
}

// The entities a polyline's vertices make, handed to out one by one: the
// polyline itself, or with bulges separate lines and arcs. Mirrored, the
// vertices are first taken into the drawing's coordinates.
template <class Out>
void polylinePieces(std::vector<Vertex> v, bool closed, bool mirror, Out&& out)
{
    if (mirror)
        for (Vertex& p : v) {
            p.p.x = -p.p.x;
            p.bulge = -p.bulge;
        }
    if (v.empty())
        return;
    if (std::none_of(v.begin(), v.end(), [](const Vertex& p) { return isArcBulge(p.bulge); })) {
        PolylineEnt pl;
        pl.closed = closed;
        pl.v = std::move(v);
        out(Geometry(std::move(pl)));
        return;
    }
    const std::size_t n = v.size();
    const std::size_t segs = closed ? n : n - 1;
    for (std::size_t i = 0; i < segs; ++i) {
        const Vertex& a = v[i];
        const Vec2 b = v[(i + 1) % n].p;
        if (a.p == b)
            continue;
        if (!isArcBulge(a.bulge)) {
            out(Geometry(LineEnt{a.p, b}));
        } else {
            ArcGeom g = arcFromBulge(a.p, b, a.bulge);
            if (g.sweep < 0) {  // stored counter-clockwise
                g.start = normAngle(g.start + g.sweep);
                g.sweep = -g.sweep;
            }
            if (std::isfinite(g.r) && g.r > 0 && g.sweep > 0)
                out(Geometry(ArcEnt{g.c, g.r, g.start, g.sweep}));
        }
    }
}

// The greatest distance, in millimetres, of a curve drawn as a polyline from
// the curve of the file: finer than a cut-out is made to.
constexpr double kCurvePrecisionMm = 0.005;

}  // namespace

// Geometry given in a coordinate system seen from below, in the drawing's.
Geometry mirrorX(Geometry g)
{
    if (auto* t = std::get_if<TextEnt>(&g)) {
        // A mirrored text cannot be drawn: it reads the right way over
        // the same place, ending where it began.
        t->p.x = -t->p.x;
        t->angle = -t->angle;
        const int h = t->align % 3;
        if (h != 1)
            t->align += h == 0 ? 2 : -2;
        return g;
    }
    Entity e;
    e.g = std::move(g);
    return transformed(e, Affine::scaling(-1, 1)).g;
}

// A record of the entities, numbered by its position: a simple entity
// is read here; a LWPOLYLINE or TEXT goes to dxflib and is collected
// beside it; any other goes to dxflib.
bool Scanner::startEntity(std::string_view value, const char* vb, const char* ve)
{
    ++seq_;
    noteRecordLine(seq_, 2 * pairs_ - 1);
    // Records that make tables' entries without being placed.
    if (value == "BLOCK" || value == "LAYER" || value == "LTYPE")
        writeMergePoint(seq_);
    const bool fast = fastScan_ && !blockOpen_ && !rereading_;
    rereading_ = false;
    if (fast && (value == "LINE" || value == "CIRCLE" || value == "ARC" || value == "POINT")) {
        fast_ = FastEntity{};
        fastGeom_ = FastGeometry{};
        fast_.seq = seq_;
        fastStart_ = codeLine_;
        fastPairs_ = pairs_ - 1;
        fastGeom_.kind = value[0] == 'L' ? 'L' : value[0] == 'C' ? 'C' : value[0] == 'A' ? 'A' : 'P';
        inFast_ = true;
        return true;
    }
    if (fast && (value == "LWPOLYLINE" || value == "TEXT")) {
        fast_ = FastEntity{};
        fast_.seq = seq_;
        col_ = Collected{};
        col_.kind = value[0] == 'T' ? 'T' : 'W';
        text_.clear();
        collecting_ = true;
    }
    write(0, vb, ve);
    char h[16];
    const auto n = std::to_chars(h, h + sizeof h, seq_, 16).ptr - h;
    write(5, h, h + n);
    return true;
}

// A group of a simple entity read here.
bool Scanner::fastGroup(int code, const char* vb, const char* ve, double real)
{
    if (code == 9 || ve - vb > kMaxValue)
        return rereadForDxflib();
    switch (code) {
    case 8: fast_.layer = nameIndex(std::string_view(vb, static_cast<std::size_t>(ve - vb))); break;
    case 6: fast_.lineType = nameIndex(std::string_view(vb, static_cast<std::size_t>(ve - vb))); break;
    case 62: fast_.aci = dxfInteger(vb, ve); break;
    case 420: fast_.rgb = dxfInteger(vb, ve); break;
    case 370: fast_.weight = dxfInteger(vb, ve); break;
    case 60: fast_.invisible = dxfInteger(vb, ve) != 0; break;
    case 67: fastGeom_.paper = dxfInteger(vb, ve) != 0; break;
    case 10: fastGeom_.v10 = real; break;
    case 20: fastGeom_.v20 = real; break;
    case 11: fastGeom_.v11 = real; break;
    case 21: fastGeom_.v21 = real; break;
    case 40: fastGeom_.v40 = real; break;
    case 50: fastGeom_.v50 = real; break;
    case 51: fastGeom_.v51 = real; break;
    case 210: fastGeom_.extrusion[0] = real; break;
    case 220: fastGeom_.extrusion[1] = real; break;
    case 230: fastGeom_.extrusion[2] = real; break;
    default: break;
    }
    return true;
}

// A group of a LWPOLYLINE or TEXT record, read as dxflib reads it: the
// last of a group counts; a polyline's vertices fill an array sized by
// group 90, each 10 starting the next one while there is room (the last
// one taken again after that), 20 and 42 going to the one begun.
void Scanner::collect(int code, const char* vb, const char* ve, double real)
{
    Collected& c = col_;
    if (ve - vb > kMaxValue || code == 9)
        c.plain = false;  // cut for dxflib; a record start for it
    switch (code) {
    case 8: fast_.layer = nameIndex(std::string_view(vb, static_cast<std::size_t>(ve - vb))); return;
    case 6: fast_.lineType = nameIndex(std::string_view(vb, static_cast<std::size_t>(ve - vb))); return;
    case 62: fast_.aci = dxfInteger(vb, ve); return;
    case 420: fast_.rgb = dxfInteger(vb, ve); return;
    case 370: fast_.weight = dxfInteger(vb, ve); return;
    case 60: fast_.invisible = dxfInteger(vb, ve) != 0; return;
    case 67: c.paper = dxfInteger(vb, ve) != 0; return;
    case 210: c.extrusion[0] = real; return;
    case 220: c.extrusion[1] = real; return;
    case 230: c.extrusion[2] = real; return;
    default: break;
    }
    if (c.kind == 'T') {
        switch (code) {
        case 1: text_.assign(vb, ve); break;
        case 10: c.ip.x = real; break;
        case 20: c.ip.y = real; break;
        case 11: c.ap.x = real; break;
        case 21: c.ap.y = real; break;
        case 40: c.height = real; break;
        case 41: c.xScale = real; break;
        case 50: c.angle = real; break;
        case 72: c.h = dxfInteger(vb, ve); break;
        case 73: c.v = dxfInteger(vb, ve); break;
        default: break;
        }
        return;
    }
    switch (code) {
    case 70: c.flags = dxfInteger(vb, ve); break;
    case 90:
        c.counted = true;
        c.count = dxfInteger(vb, ve);
        c.last = -1;
        if (c.count > 0)
            verts_.assign(static_cast<std::size_t>(c.count), Vertex{});
        else
            c.plain = false;
        break;
    case 10:
    case 20:
    case 42: {
        // Read before a count, vertices build on the polyline before:
        // dxflib's to read.
        if (!c.counted || c.count <= 0) {
            c.plain = false;
            break;
        }
        if (code == 10 && c.last < c.count - 1)
            ++c.last;
        if (c.last < 0) {  // before the first vertex
            c.plain = false;
            break;
        }
        Vertex& v = verts_[static_cast<std::size_t>(c.last)];
        (code == 10 ? v.p.x : code == 20 ? v.p.y : v.bulge) = real;
        break;
    }
    default: break;
    }
}

// A simple entity that dxflib would read otherwise than the scan (a
// group 9 ends a record for it, a value too long is cut, a number read
// only by taking a comma for its decimal point): the scan goes back to
// its start and hands the record to dxflib.
bool Scanner::rereadForDxflib()
{
    r_.leftOut.drop();
    inFast_ = false;
    rereading_ = true;
    p_ = fastStart_;
    pairs_ = fastPairs_;
    --seq_;
    return true;
}

// Everything the scan read before position seq is placed before what
// follows (the tables or blocks after the entities would otherwise take
// their ids first): a point in paper space, never drawn, at seq in the
// merge order.
void Scanner::writeMergePoint(int seq)
{
    if (!fastScan_)
        return;
    char h[16];
    const auto n = std::to_chars(h, h + sizeof h, seq, 16).ptr - h;
    write(0, "POINT");
    write(5, h, h + n);
    write(67, "1");
}

// The record collected, when read here as dxflib would read it, is
// taken back from what dxflib reads and kept as entities; anything
// else stays with dxflib.
void Scanner::finishCollected()
{
    if (!collecting_)
        return;
    collecting_ = false;
    const Collected& c = col_;
    if (!c.plain || c.paper || (c.kind == 'W' && c.count <= 0))
        return;
    r_.forDxflib.resize(recordStart_);
    const bool mirror = isMirroring(c.extrusion[0], c.extrusion[1], c.extrusion[2]);
    auto keep = [this](Geometry g) {
        if (placed_++ >= lim_.maxEntities) {
            r_.tooLarge = true;
            return;
        }
        FastEntity f = fast_;
        f.e = std::make_shared<Entity>();
        f.e->g = std::move(g);
        r_.fast.push_back(std::move(f));
    };
    if (c.kind == 'T') {
        const DL_TextData d(c.ip.x, c.ip.y, 0, c.ap.x, c.ap.y, 0, c.height, c.xScale, 0, c.h, c.v, text_, std::string(),
                            c.angle * 2 * M_PI / 360.0);
        TextEnt t = textFrom(d);
        keep(mirror ? mirrorX(std::move(t)) : Geometry(std::move(t)));
        return;
    }
    // Out of dxflib's stream, the polyline is no longer the one a
    // later polyline without a count would read on from.
    const auto n = static_cast<std::ptrdiff_t>(c.last + 1);
    lwRecord_ = false;
    lastPolyline_.valid = true;
    lastPolyline_.count = c.count;
    lastPolyline_.v.assign(verts_.begin(), verts_.begin() + n);
    const std::size_t before = r_.fast.size();
    polylinePieces(lastPolyline_.v, (c.flags & 1) != 0, mirror, keep);
    // One that draws nothing still makes its layer and line type.
    if (r_.fast.size() == before)
        r_.fast.push_back(fast_);
}

// Before a LWPOLYLINE record that reads on from the polyline before it,
// when that one was taken out of dxflib's stream: a copy of it in paper
// space (read, and not drawn), for dxflib to read on from.
void Scanner::replayLastPolyline()
{
    if (!lastPolyline_.valid)
        return;
    lastPolyline_.valid = false;
    std::string r = "0\nLWPOLYLINE\n90\n" + std::to_string(lastPolyline_.count) + "\n";
    auto real = [&r](int code, double x) {
        char buf[64];
        r += std::to_string(code);
        r += '\n';
        r.append(buf, static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, x).ptr - buf));
        r += '\n';
    };
    for (const Vertex& v : lastPolyline_.v) {
        real(10, v.p.x);
        real(20, v.p.y);
        real(42, v.bulge);
    }
    r += "67\n1\n";
    r_.forDxflib.insert(lwRecordPos_, r);
    if (recordStart_ >= lwRecordPos_)
        recordStart_ += r.size();
    lwRecordPos_ += r.size();
}

// The records standing for a held old-style record, in its place.
bool Scanner::finishLegacy()
{
    const std::vector<DxfRecord> records = legacy_.finish();
    if (legacy_.tooLarge()) {
        setFail(reason(text::DxfTooManyVertices, lim_.maxVertices), true);
        return false;
    }
    if (!legacyLeftOut_)
        for (const DxfRecord& r : records)
            writeRecord(r, legacyLine_);
    legacyLeftOut_ = false;
    return true;
}

int Scanner::nameIndex(std::string_view name)
{
    if (!r_.names.empty() && r_.names[static_cast<std::size_t>(lastName_)] == name)
        return lastName_;
    auto it = nameIds_.find(name);
    if (it == nameIds_.end()) {
        r_.names.emplace_back(name);
        it = nameIds_.emplace(r_.names.back(), static_cast<int>(r_.names.size()) - 1).first;
    }
    lastName_ = it->second;
    return lastName_;
}

void Scanner::finishFast()
{
    if (!inFast_)
        return;
    inFast_ = false;
    const FastGeometry& f = fastGeom_;
    const bool mirror = isMirroring(f.extrusion[0], f.extrusion[1], f.extrusion[2]);
    std::optional<Geometry> g;
    switch (f.kind) {
    case 'L': g = LineEnt{{f.v10, f.v20}, {f.v11, f.v21}}; break;
    case 'P': g = PointEnt{{f.v10, f.v20}}; break;
    case 'C': g = circleFrom(f.v10, f.v20, f.v40, mirror); break;
    default: g = arcFrom(f.v10, f.v20, f.v40, f.v50, f.v51, mirror); break;
    }
    if (!g)
        return;
    // One in paper space is not drawn, but its layer and line type are
    // made all the same.
    if (f.paper) {
        r_.fast.push_back(std::move(fast_));
        return;
    }
    if (placed_++ >= lim_.maxEntities) {
        r_.tooLarge = true;
        return;
    }
    fast_.e = std::make_shared<Entity>();
    fast_.e->g = std::move(*g);
    r_.fast.push_back(std::move(fast_));
}

void Importer::addPoint(const DL_PointData& d)
{
    flush();
    output(PointEnt{{d.x, d.y}});
}

void Importer::addLine(const DL_LineData& d)
{
    flush();
    output(LineEnt{{d.x1, d.y1}, {d.x2, d.y2}});
}

void Importer::addArc(const DL_ArcData& d)
{
    flush();
    if (auto g = arcFrom(d.cx, d.cy, d.radius, d.angle1, d.angle2, mirrored()))
        output(std::move(*g));
}

void Importer::addCircle(const DL_CircleData& d)
{
    flush();
    if (auto g = circleFrom(d.cx, d.cy, d.radius, mirrored()))
        output(std::move(*g));
}

void Importer::addEllipse(const DL_EllipseData& d)
{
    flush();
    const Vec2 c{d.cx, d.cy}, M{d.mx, d.my};
    // The minor axis turns from the major one about the extrusion: the
    // other way round when it is -Z.
    const double turn = mirrored() ? -1.0 : 1.0;
    const Vec2 m{-M.y * d.ratio * turn, M.x * d.ratio * turn};
    if (!std::isfinite(d.angle1) || !std::isfinite(d.angle2) || !(length(M) > 0))
        return;
    const double a1 = normAngle(d.angle1);
    double sweep = normAngle(d.angle2 - d.angle1);
    if (sweep < 1e-12)
        sweep = 2 * kPi;
    const double a2 = a1 + sweep;
    const bool full = sweep == 2 * kPi;
    const int n = std::clamp(static_cast<int>((a2 - a1) / (2 * kPi) * 128), 8, 128);
    std::vector<Vec2> pts;
    for (int i = 0; i <= (full ? n - 1 : n); ++i) {
        const double t = a1 + (a2 - a1) * i / n;
        pts.push_back(c + M * std::cos(t) + m * std::sin(t));
    }
    outputPolyline(pts, full);
}

void Importer::addPolyline(const DL_PolylineData& d)
{
    flush();
    poly_ = Pending{};
    poly_.active = true;
    poly_.closed = (d.flags & 1) != 0;
    poly_.header = header();
    poly_.mirror = mirrored();
}

void Importer::addVertex(const DL_VertexData& d)
{
    if (!poly_.active || poly_.skip)
        return;
    if (poly_.v.size() >= lim_.maxVertices) {
        tooLarge = true;
        return;
    }
    poly_.v.push_back(Vertex{{d.x, d.y}, 0, std::isfinite(d.bulge) ? d.bulge : 0.0});
}

void Importer::addSpline(const DL_SplineData& d)
{
    flush();
    spline_ = SplinePending{};
    spline_.active = true;
    spline_.degree = static_cast<int>(d.degree);
    spline_.closed = (d.flags & 1) != 0;
    spline_.periodic = (d.flags & 2) != 0;
    spline_.header = header();
}

void Importer::addControlPoint(const DL_ControlPointData& d)
{
    if (spline_.active && spline_.ctrl.size() < lim_.maxVertices) {
        spline_.ctrl.push_back({d.x, d.y});
        spline_.w.push_back(d.w);
    }
}

void Importer::addFitPoint(const DL_FitPointData& d)
{
    if (spline_.active && spline_.fit.size() < lim_.maxVertices)
        spline_.fit.push_back({d.x, d.y});
}

void Importer::addKnot(const DL_KnotData& d)
{
    if (spline_.active && spline_.knots.size() < lim_.maxVertices)
        spline_.knots.push_back(d.k);
}

// An entity's lineweight (hundredths of a millimetre; -1 by layer, -2
// by block, -3 the default) as its width in mm: the layer's (negative)
// for by layer and any value no lineweight has; the insert's for by
// block; the thinnest line for the default.
double Importer::widthOfWeight(int weight)
{
    if (weight == -3)
        return 0.0;
    if (weight == -2)
        return kWidthByBlock;
    return weight >= 0 && weight <= 211 ? weight / 100.0 : -1.0;
}

Importer::Header Importer::header()
{
    const DL_Attributes a = getAttributes();
    if (!inBlock_ && a.getHandle() > 0)
        drainFast(a.getHandle());
    Header h = headerOf(a.getLayer(), a.getLinetype(), a.getColor(), a.getColor24(), a.isInPaperSpace());
    h.width = widthOfWeight(a.getWidth());
    h.seq = inBlock_ ? 0 : a.getHandle();
    h.visible = invisible_.count(a.getHandle()) == 0;
    return h;
}

Importer::Header Importer::headerOf(const std::string& layerRaw, const std::string& lineTypeRaw, int aci, int rgb24,
                                    bool paper)
{
    Header h;
    h.paper = paper;
    if (layerRaw != lastLayerRaw_ || lastLayerId_ < 0) {
        const QString name = decode(layerRaw);
        lastLayerId_ = layerNamed(name.isEmpty() ? QStringLiteral("0") : name)->id;
        lastLayerRaw_ = layerRaw;
    }
    const Layer& l = s.layers[static_cast<std::size_t>(indexById(s.layers, lastLayerId_))];
    h.layerId = l.id;
    h.lineStyleId = lineStyleFor(lineTypeRaw, l.id);
    if (rgb24 >= 0) {
        h.own = true;
        h.colour = rgb(rgb24);
    } else if (aci >= 1 && aci <= 255) {
        h.own = true;
        h.colour = aciColour(aci);
    } else {
        h.own = false;
        h.colour = l.colour;
    }
    return h;
}

// Output the simple entities read by the scan that come before position seq.
void Importer::drainFast(int seq)
{
    static const std::string none;
    auto name = [this](int i) -> const std::string& { return i >= 0 ? names_[static_cast<std::size_t>(i)] : none; };
    while (nextFast_ < fast_.size() && fast_[nextFast_].seq < seq) {
        FastEntity& f = fast_[nextFast_++];
        Header h = headerOf(name(f.layer), name(f.lineType), f.aci, f.rgb, false);
        h.width = widthOfWeight(f.weight);
        h.seq = f.seq;
        h.visible = !f.invisible;
        if (!f.e)
            continue;
        if (auto* t = std::get_if<TextEnt>(&f.e->g))
            t->styleId = s.textStyles.front().id;
        place(h, std::move(f.e));
    }
}

void Importer::outputWith(const Header& h, Geometry g)
{
    auto e = std::make_shared<Entity>();
    e->g = std::move(g);
    place(h, std::move(e));
}

// An entity with its geometry set into the block being read or the page.
void Importer::place(const Header& h, std::shared_ptr<Entity> e)
{
    if (h.paper || skipBlock_ || (inBlock_ && !block_ && !modelBlock_))
        return;
    if (++count_ > lim_.maxEntities) {
        tooLarge = true;
        return;
    }
    e->layerId = h.layerId;
    e->lineStyleId = h.lineStyleId;
    e->colour = h.colour;
    e->ownColour = h.own;
    e->visible = h.visible;
    e->width = h.width;
    e->page = 0;
    if (block_) {
        block_->entities.push_back(std::move(e));
    } else {
        s.store.push_back(std::move(e));
        storeSeqs.push_back(h.seq);
    }
}

// Whether the entity's extrusion is -Z.
bool Importer::mirrored()
{
    const double* n = getExtrusion()->getDirection();
    return isMirroring(n[0], n[1], n[2]);
}

// Geometry given in the entity's own coordinate system.
void Importer::outputOcs(Geometry g)
{
    const Header h = header();
    outputWith(h, mirrored() ? mirrorX(std::move(g)) : std::move(g));
}

void Importer::outputPolylineWith(const Header& h, const std::vector<Vec2>& pts, bool closed)
{
    if (pts.size() < 2)
        return;
    PolylineEnt p;
    p.closed = closed;
    for (Vec2 q : pts)
        p.v.push_back(Vertex{q, 0, 0});
    outputWith(h, std::move(p));
}

// How finely the file's curves are drawn: within a small share of their
// own size (smooth in print), and never coarser than a cut-out is made
// to, in the drawing's unit.
SplineSampling Importer::curveSampling() const
{
    SplineSampling s;
    s.tolerance = kCurvePrecisionMm / (unitMillimetres > 0 ? unitMillimetres : 1.0);
    return s;
}

// Finish an entity that arrives in several callbacks.
void Importer::flush()
{
    if (leader_.active)
        flushLeader();
    if (poly_.active) {
        Pending p = std::move(poly_);
        poly_ = Pending{};
        if (!p.skip)
            polylinePieces(std::move(p.v), p.closed, p.mirror, [&](Geometry g) { outputWith(p.header, std::move(g)); });
    }
    if (spline_.active) {
        SplinePending sp = std::move(spline_);
        spline_ = SplinePending{};
        SplinePath path = sp.closed || sp.periodic
                              ? closedSplinePoints(sp.degree, sp.ctrl, sp.knots, sp.w, curveSampling())
                              : SplinePath{splinePoints(sp.degree, sp.ctrl, sp.knots, sp.w, curveSampling()), false};
        if (path.points.size() < 2)
            path = SplinePath{sp.fit, sp.closed || sp.periodic};
        outputPolylineWith(sp.header, path.points, path.closed);
    }
    if (hatch_.active) {
        closeLoop();
        HatchPending hp = std::move(hatch_);
        hatch_ = HatchPending{};
        if (hp.mirror) {
            Entity e;
            e.g = std::move(hp.h);
            hp.h = std::get<HatchEnt>(transformed(e, Affine::scaling(-1, 1)).g);
            // The pattern lines seen from below, as drawn.
            for (PatternLine& l : hp.pattern.lines) {
                l.angle = 180 - l.angle;
                l.base.x = -l.base.x;
                l.offset.x = -l.offset.x;
            }
        }
        hp.h.styleId = hatchStyleFor(hp);
        keepLoopsOfStyle(hp.h.loops, hp.pattern.style);
        if (!hp.h.loops.empty())
            outputWith(hp.header, std::move(hp.h));
    }
}

}  // namespace cad::dxf
