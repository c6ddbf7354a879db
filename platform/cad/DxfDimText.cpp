// Dimensions, leaders and texts of a DXF file: the file's strings decoded,
// single-line and multi-line texts with their columns, dimensions laid
// out from their definition points or placed as their stored drawing, and
// leaders with their arrows.

#include "platform/cad/Codes.h"
#include "platform/cad/DxfReader.h"
#include "platform/cad/StrokeFont.h"

#include <QStringDecoder>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace cad::dxf {

namespace {

QString cp1252(const std::string& s)
{
    static const char16_t high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                      0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    QString out;
    out.reserve(static_cast<qsizetype>(s.size()));
    for (unsigned char c : s)
        out.append(c >= 0x80 && c < 0xA0 ? QChar(high[c - 0x80]) : QChar(c));
    return out;
}

QString decodeUnicodeEscapes(QString s)
{
    // \U+XXXX
    for (qsizetype i = s.indexOf(QLatin1String("\\U+")); i >= 0; i = s.indexOf(QLatin1String("\\U+"), i + 1)) {
        bool ok = false;
        const uint u = s.mid(i + 3, 4).toUInt(&ok, 16);
        if (ok && s.size() >= i + 7 && u < 0x10000)
            s.replace(i, 7, QChar(static_cast<char16_t>(u)));
    }
    return s;
}

}  // namespace

QString decode(const std::string& s)
{
    const bool ascii = std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    QString t;
    if (ascii) {
        t = QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
    } else {
        QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        t = dec(QByteArray::fromRawData(s.data(), static_cast<qsizetype>(s.size())));
        if (dec.hasError())
            t = cp1252(s);
    }
    if (!t.contains(QLatin1Char('%')) && !t.contains(QLatin1Char('\\')))
        return t;
    t.replace(QLatin1String("%%c"), QString(QChar(0x00D8)), Qt::CaseInsensitive);
    t.replace(QLatin1String("%%d"), QString(QChar(0x00B0)), Qt::CaseInsensitive);
    t.replace(QLatin1String("%%p"), QString(QChar(0x00B1)), Qt::CaseInsensitive);
    t.replace(QLatin1String("%%%"), QLatin1String("%"));
    for (const char* toggle : {"%%u", "%%o", "%%k"})
        t.remove(QLatin1String(toggle), Qt::CaseInsensitive);  // underline, overline, strike
    return decodeUnicodeEscapes(t);
}

// A text in its own coordinate system (its style left to the caller).
TextEnt textFrom(const DL_TextData& d)
{
    TextEnt t;
    // Justified, a text is placed by its second point; one without it (a
    // point not a number) by its first.
    const bool aligned =
        (d.hJustification != 0 || d.vJustification != 0) && std::isfinite(d.apx) && std::isfinite(d.apy);
    t.p = aligned ? Vec2{d.apx, d.apy} : Vec2{d.ipx, d.ipy};
    // A line has no breaks nor tabs: those written in it are spaces.
    t.text = decodeCaretCodes(decode(d.text));
    t.text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
    t.height = d.height > 0 ? d.height : 2.5;
    t.widthScale = d.xScaleFactor > 0 ? d.xScaleFactor : 1.0;
    t.angle = radToDeg(std::isfinite(d.angle) ? d.angle : 0.0);
    int h = 0, v = 0;
    switch (d.hJustification) {
    case 1: h = 1; break;
    case 2: h = 2; break;
    case 3:  // aligned and fit: between the two points, along them
    case 5: {
        const Vec2 a{d.ipx, d.ipy}, dir = Vec2{d.apx, d.apy} - a;
        const double along = length(dir);
        const double natural = StrokeFont::simplex().width(t.text) * t.height * t.widthScale;
        t.p = a;
        if (along > 0 && natural > 0 && std::isfinite(along / natural)) {
            t.angle = radToDeg(std::atan2(dir.y, dir.x));
            // Aligned keeps the text's proportions, fit only its width.
            if (d.hJustification == 3)
                t.height *= along / natural;
            else
                t.widthScale *= along / natural;
        }
        return t;
    }
    case 4:
        h = 1;
        v = 1;
        break;
    default: break;
    }
    if (d.vJustification == 2)
        v = 1;
    else if (d.vJustification == 3)
        v = 2;
    t.align = h + 3 * v;
    return t;
}

// The kind of end the layout draws (prop::DimArrowKind) for an arrow block
// of the given name: ticks, open arrows, dots (a small circle) and none;
// the closed arrows, filled or not, and any block of the drawing's own
// are drawn as the usual filled arrow.
int arrowKindOfBlock(const QString& name)
{
    const QString u = name.trimmed().toUpper();
    if (u == QLatin1String("_INTEGRAL"))
        return prop::arrow::Tick;
    if (u == QLatin1String("_SMALL") || u.startsWith(QLatin1String("_ORIGIN")))
        return prop::arrow::Dot;
    return u.contains(QLatin1String("TICK")) || u.contains(QLatin1String("OBLIQUE")) ? prop::arrow::Tick
           : u.contains(QLatin1String("OPEN"))                                       ? prop::arrow::Open
           : u.contains(QLatin1String("DOT"))                                        ? prop::arrow::Dot
           : u.contains(QLatin1String("NONE"))                                       ? prop::arrow::None
                                                                                     : prop::arrow::Filled;
}

// The kind of end a style of the file draws, from the arrow blocks it
// names: the first one when its two ends are drawn apart (the layout draws
// both of one kind), else the one of both. A handle that leads to no block,
// or no block at all, is the usual filled arrow (whatever the header's
// current arrow block).
void resolveArrowKind(DimVars& v, const std::map<std::string, QString>& records)
{
    if (!v.namesArrow) {
        v.arrowKind = prop::arrow::Filled;
        return;
    }
    const bool first = v.separateArrows && (!v.firstArrowHandle.empty() || !v.firstArrowName.isEmpty());
    const std::string& handle = first ? v.firstArrowHandle : v.arrowHandle;
    const QString& name = first ? v.firstArrowName : v.arrowName;
    if (!handle.empty()) {
        const auto r = records.find(handle);
        v.arrowKind = r != records.end() ? arrowKindOfBlock(r->second) : prop::arrow::Filled;
    } else {
        v.arrowKind = arrowKindOfBlock(name);
    }
}

// A group of an MTEXT record: its columns, kept from dxflib (true). A
// frame embedded after group 101 repeats the insertion point, height
// and attachment under the same codes, with the columns' own.
bool Scanner::mtextGroup(int code, const char* vb, const char* ve)
{
    MTextColumns& m = r_.mtexts.back();
    auto whole = [&] { return dxfInteger(vb, ve); };
    auto real = [&] { return std::clamp(number(vb, ve), -kMaxCoordinate, kMaxCoordinate); };
    auto height = [&] {
        if (m.heights.size() < 1000)
            m.heights.push_back(real());
    };
    if (code >= 1000)
        return mtextXData(m, code, vb, ve);
    // A text an earlier one lists as its column.
    if (code == 5 && !linkedColumns_.empty()) {
        std::string h(vb, ve);
        std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return std::toupper(c); });
        if (const auto it = linkedColumns_.find(h); it != linkedColumns_.end())
            m.linkedWidth = it->second;
        return false;
    }
    if (code == 101) {
        mtextEmbedded_ = true;
        return true;
    }
    if (mtextEmbedded_) {
        switch (code) {
        case 71: m.type = whole(); break;
        case 72: m.count = whole(); break;
        case 44: m.width = real(); break;
        case 45: m.gutter = real(); break;
        case 73: m.autoHeight = whole() != 0; break;
        case 74: m.flowReversed = whole() != 0; break;
        case 46: height(); break;
        case 41:  // the defined height again
            if (!(m.frameHeight > 0))
                m.frameHeight = real();
            break;
        default: break;
        }
        return code != 8 && code != 6 && code != 62 && code != 420 && code != 67 && code != 370;
    }
    switch (code) {
    case 75:
        m.type = whole();
        mtextColumns_ = true;
        return true;
    case 76: m.count = whole(); return true;
    case 78: m.flowReversed = whole() != 0; return true;
    case 79: m.autoHeight = whole() != 0; return true;
    case 48: m.width = real(); return true;
    case 49: m.gutter = real(); return true;
    case 46: m.frameHeight = real(); return false;
    case 50:
        if (!mtextColumns_)
            return false;
        height();
        return true;
    default: return false;
    }
}

// The extended data of an MTEXT by which older files give its columns:
// under the application "ACAD", between a part's begin and end strings,
// each value follows a whole number naming its group (as the groups of
// the later form: 75 type, 79 auto height, 76 count, 78 flow reversed,
// 48 width, 49 gutter, 50 the count of the heights that follow; 46 the
// defined height), and the handles (1005) of the texts that hold the
// further columns. Always true: none of it goes on to dxflib.
bool Scanner::mtextXData(MTextColumns& m, int code, const char* vb, const char* ve)
{
    MTextXData& x = mtextX_;
    const std::string_view v(vb, static_cast<std::size_t>(ve - vb));
    if (code == 1001) {
        x = MTextXData{};
        x.acad = v == "ACAD";
        return true;
    }
    if (!x.acad)
        return true;
    if (code == 1000) {
        x.key = -1;
        x.heightsLeft = 0;
        x.part = v == "ACAD_MTEXT_COLUMN_INFO_BEGIN"      ? MTextXData::Info
                 : v == "ACAD_MTEXT_COLUMNS_BEGIN"        ? MTextXData::Links
                 : v == "ACAD_MTEXT_DEFINED_HEIGHT_BEGIN" ? MTextXData::Height
                                                          : MTextXData::None;
        return true;
    }
    if (x.part == MTextXData::None)
        return true;
    const double real = std::clamp(number(vb, ve), -kMaxCoordinate, kMaxCoordinate);
    if (x.part == MTextXData::Links && code == 1005) {
        std::string h(v);
        std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return std::toupper(c); });
        if (m.width > 0 && linkedColumns_.size() < 100'000)
            linkedColumns_[h] = m.width;
        return true;
    }
    if (x.heightsLeft > 0 && code == 1040) {
        --x.heightsLeft;
        if (m.heights.size() < 1000)
            m.heights.push_back(real);
        return true;
    }
    if (x.key < 0) {
        if (code == 1070)
            x.key = dxfInteger(vb, ve);
        return true;
    }
    const int whole = code == 1040 ? static_cast<int>(std::clamp(real, -1e6, 1e6)) : dxfInteger(vb, ve);
    if (x.part == MTextXData::Height && x.key == 46)
        m.frameHeight = real;
    if (x.part == MTextXData::Info)
        switch (x.key) {
        case 75: m.type = whole; break;
        case 79: m.autoHeight = whole != 0; break;
        case 76: m.count = whole; break;
        case 78: m.flowReversed = whole != 0; break;
        case 48: m.width = real; break;
        case 49: m.gutter = real; break;
        case 50: x.heightsLeft = std::clamp(whole, 0, 1000); break;
        default: break;
        }
    x.key = -1;
    return true;
}

// A dimension whose drawing the writing program stored as a block is that
// block, placed as it was drawn: the block's base point at the block's
// position the dimension gives (group 12, the origin when not given), as
// an insert places it. One without goes on to be rebuilt.
void Scanner::finishDimension()
{
    DxfRecord d;
    d.swap(dimension_);
    const auto name = std::find_if(d.begin(), d.end(), [](const DxfPair& p) { return p.code == 2; });
    // A block that holds nothing (as some writers leave it for a
    // dimension they lay out anew each time) draws nothing either.
    const auto block =
        name == d.end()
            ? blockEntities_.end()
            : blockEntities_.find(
                QString::fromUtf8(name->value.data(), static_cast<qsizetype>(name->value.size())).toUpper());
    if (block == blockEntities_.end() || block->second == 0) {
        writeRecord(d, dimensionLine_);
        return;
    }
    DxfRecord insert{{0, "INSERT"}};
    for (const DxfPair& p : d)
        if (p.code == 8 || p.code == 6 || p.code == 62 || p.code == 420 || p.code == 67 || p.code == 60)
            insert.push_back(p);
    insert.push_back(*name);
    DxfPair x{10, "0"}, y{20, "0"};
    for (const DxfPair& p : d)
        if (p.code == 12 || p.code == 22)
            (p.code == 12 ? x : y).value = p.value;
    insert.push_back(std::move(x));
    insert.push_back(std::move(y));
    writeRecord(insert, dimensionLine_);
}

void Importer::addText(const DL_TextData& d)
{
    flush();
    TextEnt t = textFrom(d);
    t.styleId = s.textStyles.front().id;
    outputOcs(std::move(t));
}

void Importer::addLeader(const DL_LeaderData& d)
{
    flush();
    leader_ = LeaderPending{};
    leader_.active = true;
    leader_.arrow = d.arrowHeadFlag != 0;
    leader_.header = header();
    leader_.mirror = mirrored();
}

void Importer::addLeaderVertex(const DL_LeaderVertexData& d)
{
    if (leader_.active && leader_.v.size() < lim_.maxVertices && std::isfinite(d.x) && std::isfinite(d.y))
        leader_.v.push_back({d.x, d.y});
}

void Importer::addMText(const DL_MTextData& d)
{
    flush();
    MTextFrame f;
    if (nextMText_ < mtexts_.size())
        f.columns = std::move(mtexts_[nextMText_++]);
    std::vector<double>& heights = f.columns.heights;
    // Column heights may be given after their count.
    if (heights.size() >= 2 && heights.front() == static_cast<double>(heights.size() - 1))
        heights.erase(heights.begin());
    const QString contents = decode(mtext_ + d.text);
    mtext_.clear();
    f.p = {d.ipx, d.ipy};
    f.height = d.height > 0 ? d.height : 2.5;
    f.width = d.width > 0 && std::isfinite(d.width) ? d.width : 0.0;
    if (f.columns.linkedWidth > 0)
        f.width = f.columns.linkedWidth;
    f.angle = std::isfinite(d.angle) ? d.angle : 0.0;
    if (d.dirx != 0 || d.diry != 0)
        f.angle = std::atan2(d.diry, d.dirx);
    f.attachment = d.attachmentPoint;
    f.lineSpacing = d.lineSpacingFactor;
    f.vertical = d.drawingDirection == 3 || verticalStyles_.count(decode(d.style).toUpper()) > 0;
    for (Geometry& g : layoutMText(contents, f, s.textStyles.front().id))
        output(std::move(g));
}

void Importer::addDimLinear(const DL_DimensionData& d, const DL_DimLinearData& l)
{
    flush();
    DimEnt e = dimBase(d);
    e.p1 = {l.dpx1, l.dpy1};
    e.p2 = {l.dpx2, l.dpy2};
    const double a = normAngle(degToRad(l.angle));
    if (std::fabs(a) < 1e-12 || std::fabs(a - kPi) < 1e-12) {
        e.type = DimType::Horizontal;
        e.pos = d.dpy;
    } else if (std::fabs(a - kPi / 2) < 1e-12 || std::fabs(a - 3 * kPi / 2) < 1e-12) {
        e.type = DimType::Vertical;
        e.pos = d.dpx;
    } else {
        // Rotated: measured along the dimension line.
        const Vec2 u = polar({0, 0}, 1, a), n{-u.y, u.x};
        const Vec2 def{d.dpx, d.dpy};
        e.type = DimType::Parallel;
        e.pos = dot(def - e.p1, n);
        e.p2 = e.p1 + u * dot(e.p2 - e.p1, u);
    }
    outputDim(std::move(e), d);
}

void Importer::addDimAlign(const DL_DimensionData& d, const DL_DimAlignedData& l)
{
    flush();
    DimEnt e = dimBase(d);
    e.type = DimType::Parallel;
    e.p1 = {l.epx1, l.epy1};
    e.p2 = {l.epx2, l.epy2};
    const Vec2 u = e.p2 - e.p1;
    const double lu = length(u);
    e.pos = lu > 0 ? cross(u, Vec2{d.dpx, d.dpy} - e.p1) / lu : 0.0;
    outputDim(std::move(e), d);
}

void Importer::addDimRadial(const DL_DimensionData& d, const DL_DimRadialData& l)
{
    flush();
    DimEnt e = dimBase(d);
    e.type = DimType::Radial;
    e.c = {d.dpx, d.dpy};
    e.p1 = {l.dpx, l.dpy};
    outputDim(std::move(e));
}

void Importer::addDimDiametric(const DL_DimensionData& d, const DL_DimDiametricData& l)
{
    flush();
    DimEnt e = dimBase(d);
    e.type = DimType::Diameter;
    e.p1 = {l.dpx, l.dpy};
    e.c = (Vec2{d.dpx, d.dpy} + e.p1) * 0.5;
    outputDim(std::move(e));
}

void Importer::addDimAngular(const DL_DimensionData& d, const DL_DimAngular2LData& l)
{
    flush();
    // Lines (13)-(14) and (10)-(15); the arc passes through (16).
    const Vec2 a1{l.dpx1, l.dpy1}, a2{l.dpx2, l.dpy2}, b1{d.dpx, d.dpy}, b2{l.dpx3, l.dpy3}, arc{l.dpx4, l.dpy4};
    const Vec2 da = a2 - a1, db = b2 - b1;
    const double den = cross(da, db);
    if (den == 0 || !std::isfinite(den))
        return;
    const double t = cross(b1 - a1, db) / den;
    DimEnt e = dimBase(d);
    e.type = DimType::Angular;
    e.c = a1 + da * t;
    e.p1 = length(a2 - e.c) >= length(a1 - e.c) ? a2 : a1;
    e.p2 = length(b2 - e.c) >= length(b1 - e.c) ? b2 : b1;
    e.pos = length(arc - e.c);
    outputDim(std::move(e));
}

void Importer::addDimAngular3P(const DL_DimensionData& d, const DL_DimAngular3PData& l)
{
    flush();
    DimEnt e = dimBase(d);
    e.type = DimType::Angular;
    e.p1 = {l.dpx1, l.dpy1};
    e.p2 = {l.dpx2, l.dpy2};
    e.c = {l.dpx3, l.dpy3};
    e.pos = length(Vec2{d.dpx, d.dpy} - e.c);
    outputDim(std::move(e));
}

void Importer::addDimOrdinate(const DL_DimensionData& d, const DL_DimOrdinateData& l)
{
    flush();
    DimEnt e = dimBase(d);
    e.type = l.xtype ? DimType::OrdinateX : DimType::OrdinateY;
    e.p1 = {l.dpx1, l.dpy1};
    e.p2 = {l.dpx2, l.dpy2};
    outputDim(std::move(e));
}

DimEnt Importer::dimBase(const DL_DimensionData& d)
{
    DimEnt e;
    const auto style = dimStyleIds_.find(decode(d.style).toUpper());
    e.styleId = style != dimStyleIds_.end() ? style->second : s.dimStyles.front().id;
    const QString t = decode(d.text);
    if (!t.isEmpty() && t != QLatin1String("<>")) {
        e.ownText = true;
        e.text = plainMText(t);
    }
    return e;
}

// A linear dimension's text where the file has its middle: the layout
// places a text by the middle of its baseline.
void Importer::outputDim(DimEnt e, const DL_DimensionData& d)
{
    const double h = dimVars.textHeight() > 0 ? dimVars.textHeight() : s.dimStyles.front().textHeight();
    if (std::isfinite(d.mpx) && std::isfinite(d.mpy) && (d.mpx != 0 || d.mpy != 0) && std::isfinite(h)) {
        double a = 0;
        if (e.type == DimType::Vertical) {
            a = kPi / 2;
        } else if (e.type == DimType::Parallel) {
            a = std::atan2(e.p2.y - e.p1.y, e.p2.x - e.p1.x);
            if (a > kPi / 2 + 1e-9 || a <= -kPi / 2 + 1e-9)
                a += kPi;
        }
        e.hasTextPos = true;
        e.textPos = Vec2{d.mpx, d.mpy} - polar({0, 0}, h / 2, a + kPi / 2);
    }
    output(std::move(e));
}

// A leader: its path, and an arrow at its first point when it has one,
// the size of a dimension's.
void Importer::flushLeader()
{
    LeaderPending ld = std::move(leader_);
    leader_ = LeaderPending{};
    std::vector<Vec2>& v = ld.v;
    if (ld.mirror)
        for (Vec2& p : v)
            p.x = -p.x;
    outputPolylineWith(ld.header, v, false);
    if (!ld.arrow || v.size() < 2)
        return;
    const Vec2 dir = v[0] - v[1];
    const double len = length(dir), size = leaderArrow > 0 ? leaderArrow : 2.5;
    if (!(len > 0) || !std::isfinite(size))
        return;
    const Vec2 u = dir * (1 / len), n{-u.y, u.x};
    const Vec2 back = v[0] - u * size;
    HatchEnt h;
    h.styleId = solidHatchStyle();
    h.loops.push_back({Vertex{v[0]}, Vertex{back + n * (size / 6)}, Vertex{back - n * (size / 6)}});
    outputWith(ld.header, std::move(h));
}

}  // namespace cad::dxf

namespace cad {

QString plainMText(const QString& contents)
{
    const QString s = decodeCaretCodes(contents);
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('{') || c == QLatin1Char('}'))
            continue;
        if (c != QLatin1Char('\\') || i + 1 >= s.size()) {
            out.append(c);
            continue;
        }
        const QChar k = s[++i];
        switch (k.toLatin1()) {
        case 'P': out.append(QLatin1Char('\n')); break;
        case '~': out.append(QLatin1Char(' ')); break;
        case '\\':
        case '{':
        case '}': out.append(k); break;
        case 'L':
        case 'l':
        case 'O':
        case 'o':
        case 'K':
        case 'k': break;  // underline, overline, strike toggles
        case 'S': {       // stacked fraction up to ';'
            const qsizetype e = s.indexOf(QLatin1Char(';'), i + 1);
            QString frac = s.mid(i + 1, (e < 0 ? s.size() : e) - i - 1);
            frac.replace(QLatin1Char('^'), QLatin1Char('/')).replace(QLatin1Char('#'), QLatin1Char('/'));
            out.append(frac);
            i = e < 0 ? s.size() : e;
            break;
        }
        case 'A':
        case 'C':
        case 'c':
        case 'F':
        case 'f':
        case 'H':
        case 'h':
        case 'Q':
        case 'q':
        case 'T':
        case 't':
        case 'W':
        case 'w':
        case 'p': {  // codes with a value up to ';'
            const qsizetype e = s.indexOf(QLatin1Char(';'), i + 1);
            i = e < 0 ? s.size() : e;
            break;
        }
        default: out.append(k); break;
        }
    }
    return out;
}

}  // namespace cad
