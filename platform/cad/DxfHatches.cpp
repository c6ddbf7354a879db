// Hatches and filled outlines of a DXF file: the pattern and island style
// the scan keeps of a HATCH record, its boundary paths from dxflib, and the
// filled triangles and quadrilaterals drawn as solid hatches.

#include "platform/cad/DxfReader.h"
#include "platform/cad/Shapes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace cad::dxf {

void Scanner::finishCorners()
{
    if (!std::exchange(corners_.open, false) || corners_.fourth || skipping_)
        return;
    if (!corners_.x.empty())
        write(13, corners_.x.data(), corners_.x.data() + corners_.x.size());
    if (!corners_.y.empty())
        write(23, corners_.y.data(), corners_.y.data() + corners_.y.size());
}

// A group of a HATCH record: its pattern's name is kept here (dxflib
// gets the record's number instead), its pattern lines and island
// style are noted beside what goes on to dxflib. False for a group not
// to be written.
bool Scanner::hatchGroup(int code, const char* vb, const char* ve, double real)
{
    HatchPattern& h = *hatch_;
    auto line = [&h]() -> PatternLine* { return h.lines.empty() ? nullptr : &h.lines.back(); };
    switch (code) {
    case 2: h.name.assign(vb, static_cast<std::size_t>(ve - vb)); return false;
    case 75: h.style = dxfInteger(vb, ve); break;
    case 76: h.type = dxfInteger(vb, ve); break;
    case 77: h.twice = dxfInteger(vb, ve) != 0; break;
    case 53:
        if (h.lines.size() < kMaxPatternLines)
            h.lines.push_back(PatternLine{real, {}, {}, {}});
        else
            patternCut(hatchLinesFull_);
        break;
    default: break;
    }
    if (PatternLine* l = line(); l && !hatchLinesFull_) {
        switch (code) {
        case 43: l->base.x = real; break;
        case 44: l->base.y = real; break;
        case 45: l->offset.x = real; break;
        case 46: l->offset.y = real; break;
        case 49:
            if (l->dashes.size() < kMaxPatternDashes)
                l->dashes.push_back(real);
            else
                patternCut(hatchDashesFull_);
            break;
        default: break;
        }
    }
    return true;
}

// The hatch's pattern is longer than is kept: counted once a hatch, so
// the load can say that patterns were cut.
void Scanner::patternCut(bool& full)
{
    if (!hatchLinesFull_ && !hatchDashesFull_)
        ++r_.patternsCut;
    full = true;
}

// A HATCH record starts: its number in the list stands for its
// pattern's name.
void Scanner::beginHatch()
{
    r_.hatches.emplace_back();
    hatch_ = &r_.hatches.back();
    hatchLinesFull_ = hatchDashesFull_ = false;
    char key[24] = "#";
    const char* end = std::to_chars(key + 1, key + sizeof key, r_.hatches.size() - 1).ptr;
    write(2, key, end);
}

// A filled triangle or quadrilateral, its corners in the order 1, 2, 4, 3.
void Importer::addSolid(const DL_SolidData& d)
{
    addFilledCorners(d);
}

void Importer::addTrace(const DL_TraceData& d)
{
    addFilledCorners(d);
}

void Importer::addHatch(const DL_HatchData& d)
{
    flush();
    hatch_ = HatchPending{};
    hatch_.active = true;
    hatch_.header = header();
    hatch_.mirror = mirrored();
    hatch_.h.scale = std::isfinite(d.scale) && d.scale > 0 ? d.scale : 1.0;
    hatch_.h.angle = std::isfinite(d.angle) ? d.angle : 0.0;
    hatch_.solid = d.solid;
    // The scan numbered the record in place of its pattern's name.
    std::size_t i = 0;
    const auto [end, ec] = std::from_chars(d.pattern.data() + std::min<std::size_t>(1, d.pattern.size()),
                                           d.pattern.data() + d.pattern.size(), i);
    if (d.pattern.size() > 1 && d.pattern[0] == '#' && ec == std::errc() && end == d.pattern.data() + d.pattern.size()
        && i < hatches_.size())
        hatch_.pattern = std::move(hatches_[i]);
}

void Importer::addHatchLoop(const DL_HatchLoopData&)
{
    if (!hatch_.active)
        return;
    closeLoop();
    hatch_.open = true;
}

void Importer::addHatchEdge(const DL_HatchEdgeData& e)
{
    if (!hatch_.active || !hatch_.open)
        return;
    auto& loop = hatch_.loop;
    if (loop.size() >= lim_.maxVertices) {
        tooLarge = true;
        return;
    }
    if (!e.vertices.empty()) {
        for (const auto& v : e.vertices)
            if (v.size() >= 2 && loop.size() < lim_.maxVertices)
                loop.push_back(Vertex{{v[0], v[1]}, 0, v.size() >= 3 && std::isfinite(v[2]) ? v[2] : 0.0});
        return;
    }
    switch (e.type) {
    case 1:
        appendPoint(loop, {e.x1, e.y1});
        appendPoint(loop, {e.x2, e.y2});
        break;
    case 2: {
        if (!(e.radius > 0) || !std::isfinite(e.angle1) || !std::isfinite(e.angle2))
            break;
        double a1 = e.angle1, a2 = e.angle2;
        double sweep = normAngle(a2 - a1);
        if (sweep == 0)
            sweep = 2 * kPi;
        Vec2 c{e.cx, e.cy};
        if (!e.ccw) {  // angles are given mirrored for clockwise edges
            a1 = -a1;
            sweep = -sweep;
        }
        const Vec2 p1 = polar(c, e.radius, a1), p2 = polar(c, e.radius, a1 + sweep);
        if (!loop.empty() && length(loop.back().p - p1) < 1e-9)
            loop.pop_back();
        if (std::fabs(sweep) >= 2 * kPi - 1e-12) {
            loop.push_back(Vertex{p1, 0, sweep > 0 ? 1.0 : -1.0});
            loop.push_back(Vertex{polar(c, e.radius, a1 + sweep / 2), 0, sweep > 0 ? 1.0 : -1.0});
        } else {
            loop.push_back(Vertex{p1, 0, std::tan(sweep / 4)});
            loop.push_back(Vertex{p2, 0, 0});
        }
        break;
    }
    case 3: {
        const Vec2 c{e.cx, e.cy}, M{e.mx, e.my};
        const Vec2 m{-M.y * e.ratio, M.x * e.ratio};
        if (!std::isfinite(e.angle1) || !std::isfinite(e.angle2))
            break;
        double a1 = normAngle(e.ccw ? e.angle1 : e.angle2);
        double sweep = normAngle((e.ccw ? e.angle2 : e.angle1) - a1);
        if (sweep < 1e-12)
            sweep = 2 * kPi;
        const double a2 = a1 + sweep;
        const int n = 32;
        std::vector<Vec2> pts;
        for (int i = 0; i <= n; ++i) {
            const double t = a1 + (a2 - a1) * i / n;
            pts.push_back(c + M * std::cos(t) + m * std::sin(t));
        }
        if (!e.ccw)
            std::reverse(pts.begin(), pts.end());
        for (Vec2 p : pts)
            appendPoint(loop, p);
        break;
    }
    case 4: {
        std::vector<Vec2> ctrl;
        for (const auto& v : e.controlPoints)
            if (v.size() >= 2)
                ctrl.push_back({v[0], v[1]});
        std::vector<Vec2> pts = splinePoints(static_cast<int>(e.degree), ctrl, e.knots, e.weights, curveSampling());
        if (pts.empty())
            for (const auto& v : e.fitPoints)
                if (v.size() >= 2)
                    pts.push_back({v[0], v[1]});
        for (Vec2 p : pts)
            appendPoint(loop, p);
        break;
    }
    default: break;
    }
}

void Importer::appendPoint(std::vector<Vertex>& loop, Vec2 p)
{
    if (!loop.empty() && !isArcBulge(loop.back().bulge) && length(loop.back().p - p) < 1e-9)
        return;
    loop.push_back(Vertex{p, 0, 0});
}

// The hatch style a hatch is drawn in: its pattern as the file gives its
// lines; for a named pattern without them, that pattern's standard
// definition (in the drawing's units). A style of the pattern's name
// with another definition already made, a new one of a numbered name.
int Importer::hatchStyleFor(const HatchPending& hp)
{
    QString name = decode(hp.pattern.name);
    const QString up = name.toUpper();
    if (hp.solid || up == QLatin1String("SOLID") || name.isEmpty())
        name = QStringLiteral("SOLID");
    QString def;
    if (name != QLatin1String("SOLID")) {
        def = definitionOfLines(hp.pattern.lines, hp.h.angle, hp.h.scale);
        if (def.isEmpty())
            def = standardPattern(hp.pattern, name);
    }
    const QString key = name.toUpper() + QLatin1Char('\n') + def;
    if (auto it = hatchStyles_.find(key); it != hatchStyles_.end())
        return it->second;
    HatchStyle h;
    h.id = s.nextId++;
    h.name = name;
    for (int n = 2; indexByName(s.hatchStyles, h.name) >= 0; ++n)
        h.name = QStringLiteral("%1 (%2)").arg(name).arg(n);
    h.definition = def;
    s.hatchStyles.push_back(h);
    hatchStyles_.emplace(key, h.id);
    return h.id;
}

// The style of a solid fill (filled corners, arrowheads).
int Importer::solidHatchStyle()
{
    HatchPending hp;
    hp.solid = true;
    return hatchStyleFor(hp);
}

// The definition of a pattern the file names without its lines: the
// standard one, in the drawing's units; lines by the spacing for a
// user-defined one; one family of 45 degree lines for a name not known.
QString Importer::standardPattern(const HatchPattern& p, const QString& name) const
{
    if (p.type == 0 || name.compare(QLatin1String("_USER"), Qt::CaseInsensitive) == 0)
        return p.twice ? QStringLiteral("0, 0, 0, 0, 1; 90, 0, 0, 0, 1") : QStringLiteral("0, 0, 0, 0, 1");
    const std::optional<QString> standard = standardHatchDefinition(name);
    if (!standard)
        return QStringLiteral("45, 0, 0, 0, 2.0");
    const double mm = unitMillimetres > 0 ? unitMillimetres : 1.0;
    std::vector<HatchFamily> fams = parseHatchFamilies(*standard);
    for (HatchFamily& f : fams) {
        f.origin = f.origin * (1 / mm);
        f.offset = f.offset * (1 / mm);
        for (double& d : f.dashes)
            d /= mm;
    }
    return definitionText(fams);
}

void Importer::closeLoop()
{
    if (hatch_.loop.size() >= 2)
        hatch_.h.loops.push_back(std::move(hatch_.loop));
    hatch_.loop.clear();
    hatch_.open = false;
}

template <class Corners>
void Importer::addFilledCorners(const Corners& d)
{
    flush();
    std::vector<Vertex> loop;
    for (Vec2 p : {Vec2{d.x[0], d.y[0]}, Vec2{d.x[1], d.y[1]}, Vec2{d.x[3], d.y[3]}, Vec2{d.x[2], d.y[2]}})
        if (std::isfinite(p.x) && std::isfinite(p.y))
            appendPoint(loop, p);
    if (loop.size() >= 2 && length(loop.back().p - loop.front().p) < 1e-9)
        loop.pop_back();
    if (loop.size() < 2)
        return;
    HatchEnt h;
    h.styleId = solidHatchStyle();
    h.loops.push_back(std::move(loop));
    outputOcs(std::move(h));
}

}  // namespace cad::dxf
