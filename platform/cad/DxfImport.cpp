// DXF import through dxflib. The file is first checked by a scan of our own
// (structure, counts that dxflib would allocate by, sizes), so that dxflib
// only ever sees well-formed input within our limits.

#include "platform/cad/DxfImport.h"

#include "platform/cad/Codes.h"
#include "platform/cad/DxfBinary.h"
#include "platform/cad/DxfLeftOut.h"
#include "platform/cad/DxfLegacy.h"
#include "platform/cad/EngineTexts.h"
#include "platform/cad/HatchPatterns.h"
#include "platform/cad/HeapRoom.h"
#include "platform/cad/MTextLayout.h"
#include "platform/cad/Shapes.h"
#include "platform/cad/Spline.h"
#include "platform/cad/StrokeFont.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>

#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <sys/mman.h>
#include <unistd.h>

namespace cad {

namespace {

FileResult fail(FileStatus s, int id, const QString& detail)
{
    return FileResult{s, id, detail, {}};
}

// ------------------------------------------------------------------ pre-scan

// Simple entities of the model space (LINE, CIRCLE, ARC, POINT) are read by
// the scan itself: they are most of a panel drawing and dxflib's number
// parsing is slow. The scan makes each one an entity as it reads it (no
// text of it is kept); every other record goes on to dxflib, tagged with its
// position (as its handle) so both streams merge back in file order. Layer
// and line type are names by number, resolved once the tables are read.
// LWPOLYLINE and TEXT records are written for dxflib and read beside it;
// one read here exactly as dxflib reads it is taken back out and kept as
// its entities (a bulged polyline gives several, of one position).
struct FastEntity {
    int seq = 0;
    int layer = -1, lineType = -1;  // into ScanResult::names, -1 for none
    int aci = 256, rgb = -1;
    int weight = -1;            // group 370
    bool invisible = false;     // group 60
    std::shared_ptr<Entity> e;  // geometry only, extrusion applied; none in paper space
};

// Whether an extrusion is -Z: the entity's own coordinate system is the
// drawing's seen from below, so x turns to -x (the arbitrary-axis rule for
// that direction).
bool isMirroring(double x, double y, double z)
{
    return z < 0 && std::fabs(x) < 1.0 / 64 && std::fabs(y) < 1.0 / 64;
}

QString decode(const std::string& s);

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

// Dimension variables of the header or of a dimension style of the file,
// sizes in the drawing's units (0, or -1 for the whole numbers: not given).
struct DimVars {
    QString name;  // of a style of the file, in capitals
    double scale = 0, text = 0, arrow = 0, tick = 0, extOffset = 0, extExtension = 0, gap = 0, factor = 0;
    int decimals = -1, zeros = -1, angleDecimals = -1;
    int arrowKind = -1;  // prop::DimArrowKind of the arrow block named
    // A style's arrow blocks as the file names them: by the handle of their
    // block record (later files) or by name (older ones); the first and
    // second ones count when the style draws its two ends apart.
    std::string arrowHandle, firstArrowHandle;
    QString arrowName, firstArrowName;
    bool separateArrows = false, namesArrow = false;
    double scaled(double v) const { return v * (scale > 0 ? scale : 1.0); }
    double textHeight() const { return scaled(text); }
    // The style's own values, the header's where it gives none.
    DimVars over(const DimVars& header) const
    {
        DimVars v = *this;
        for (double DimVars::*f : {&DimVars::scale, &DimVars::factor})
            if (!(v.*f > 0))
                v.*f = header.*f;
        return v;
    }
};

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

// What the scan keeps of a HATCH record, which dxflib reads without its
// pattern lines and island style: dxflib is handed, for the pattern's name,
// the record's place in ScanResult::hatches ("#" and the number).
struct HatchPattern {
    std::string name;
    int style = 0;       // islands: 0 alternate, 1 outermost only, 2 ignored
    int type = 1;        // 0 user-defined (lines by the spacing), 1 predefined, 2 custom
    bool twice = false;  // user-defined, crossed by a second family at 90 degrees
    std::vector<PatternLine> lines;
};
// The greatest distance, in millimetres, of a curve drawn as a polyline from
// the curve of the file: finer than a cut-out is made to.
constexpr double kCurvePrecisionMm = 0.005;

struct ScanResult {
    bool ok = false;
    bool tooLarge = false;
    FileReason why;
    std::string forDxflib;
    std::vector<FastEntity> fast;
    std::vector<std::string> names;
    std::vector<HatchPattern> hatches;
    std::size_t patternsCut = 0;  // hatches whose pattern was longer than is kept
    // Entities left out because a number of theirs could not be read.
    std::size_t skipped = 0;
    std::size_t firstSkippedLine = 0;
    // The line each record of the entities starts at, by its position
    // (0 for none). A file of at most 512 MB has fewer lines than that.
    std::vector<std::uint32_t> recordLines;
    DxfLeftOut leftOut;  // read and not drawn, by cause
    std::vector<DimVars> dimStyles;
    // Names of the block records, by their handles (in capitals).
    std::map<std::string, QString> blockRecords;
    // The records handed on that are not to be drawn (group 60), by the
    // handle dxflib reads for them: their position in the entities; in a
    // block, a number of their own from kInvisibleInBlock on.
    std::set<int> invisible;
    // Layers that are not printed (group 290 of their table entry), in
    // capitals.
    std::set<QString> unplotted;
    // The columns of each MTEXT record handed on, in order: groups the
    // reader would take for others (a column height for the rotation, the
    // embedded frame's for the insertion point and height) are read here
    // and kept from it.
    std::vector<MTextColumns> mtexts;
};

// Handles the scan gives the records of blocks that are not drawn: far
// above any position in the entities.
constexpr int kInvisibleInBlock = 0x40000000;

bool isCountCode(std::string_view entity, int code)
{
    if (entity == "LWPOLYLINE")
        return code == 90;
    if (entity == "SPLINE")
        return code >= 72 && code <= 74;
    if (entity == "HATCH")
        return (code >= 91 && code <= 99) || code == 72 || code == 73 || code == 75 || code == 76 || code == 78
               || code == 79;
    if (entity == "LEADER")
        return code == 76;
    if (entity == "LTYPE")
        return code == 73;
    if (entity == "MLINE" || entity == "MTEXT")
        return code == 73 || code == 74 || code == 75 || code == 76 || code == 72;
    return false;
}

// A whole number read the way strtol reads it (sign, digits, anything after
// ignored), saturated: the value dxflib will size its arrays by.
long long leadingInteger(const char* b, const char* e)
{
    while (b < e && (*b == ' ' || *b == '\t'))
        ++b;
    bool neg = false;
    if (b < e && (*b == '+' || *b == '-'))
        neg = *b++ == '-';
    long long v = 0;
    for (; b < e && *b >= '0' && *b <= '9'; ++b)
        v = std::min(v * 10 + (*b - '0'), 1LL << 40);
    return neg ? -v : v;
}

double number(const char* b, const char* e)
{
    double d = 0;
    if (b < e && *b == '+')
        ++b;
    const auto r = std::from_chars(b, e, d);
    if (r.ec != std::errc() || !std::isfinite(d)) {
        // A comma for a decimal point, or no number at all (read as 0).
        std::string t(b, e);
        std::replace(t.begin(), t.end(), ',', '.');
        if (std::from_chars(t.data(), t.data() + t.size(), d).ec != std::errc() || !std::isfinite(d))
            d = 0;
    }
    return d;
}

// Converted: a number only once a comma was taken for the decimal point,
// or one too small for a double (a reader of the file may take these
// otherwise than as read here).
enum class Real { Number, Converted, NotANumber, OutOfRange };

// A real value as a reader of the file would take it, with a comma for a
// decimal point accepted. Not a number: nothing but a number on the line.
// Out of range: "inf", "nan" or beyond the range of a double ("1e999" would
// reach dxflib as the largest double and overflow whatever uses it).
Real readReal(const char* b, const char* e, double& out)
{
    out = 0;
    if (b < e && *b == '+')
        ++b;
    const auto quick = std::from_chars(b, e, out);
    if (quick.ec == std::errc() && quick.ptr == e && std::isfinite(out))
        return Real::Number;
    std::string t(b, e);
    std::replace(t.begin(), t.end(), ',', '.');
    long double d = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), d);
    out = 0;
    if (r.ec == std::errc::invalid_argument || r.ptr != t.data() + t.size())
        return Real::NotANumber;
    if (r.ec != std::errc() || !(std::fabs(d) <= std::numeric_limits<double>::max()))
        return Real::OutOfRange;
    out = static_cast<double>(d);
    return Real::Converted;
}

// Group codes of the real values that place geometry: points, distances,
// angles and scales.
bool isGeometryReal(int code)
{
    return (code >= 10 && code <= 59) || (code >= 140 && code <= 149) || (code >= 210 && code <= 239);
}

// A whole number as dxflib reads it: strtol's reading (leading blanks, a
// sign, the digits, saturated at the range of a long; anything after them
// ignored), then taken to an int the way a long converts.
int dxfInteger(const char* b, const char* e)
{
    while (b < e && (*b == ' ' || (*b >= '\t' && *b <= '\r')))
        ++b;
    bool neg = false;
    if (b < e && (*b == '+' || *b == '-'))
        neg = *b++ == '-';
    constexpr unsigned long long kMax = static_cast<unsigned long long>(std::numeric_limits<long>::max());
    const unsigned long long limit = neg ? kMax + 1 : kMax;
    unsigned long long v = 0;
    for (; b < e && *b >= '0' && *b <= '9'; ++b) {
        const auto d = static_cast<unsigned>(*b - '0');
        v = v > (limit - d) / 10 ? limit + 1 : v * 10 + d;
    }
    v = std::min(v, limit);
    const long l =
        neg ? (v == kMax + 1 ? std::numeric_limits<long>::min() : -static_cast<long>(v)) : static_cast<long>(v);
    return static_cast<int>(l);
}

class Scanner {
public:
    // release, when given, is told now and then how far the scan has read:
    // the bytes before that are not read again.
    // fast: whether the scan reads the simple entities itself (else all
    // go on to dxflib).
    Scanner(const QByteArray& data, const DxfLimits& lim, bool fast, std::function<void(const char*)> release = {})
        : p_(data.constData()), end_(p_ + data.size()), lim_(lim), fastScan_(fast), release_(std::move(release)),
          released_(p_), legacy_(lim.maxVertices)
    {}

    ScanResult run()
    {
        r_.forDxflib.reserve(static_cast<std::size_t>(end_ - p_));
        HeapRoom::adviseHuge(r_.forDxflib.data(), r_.forDxflib.capacity());
        // A simple entity takes some 30 bytes at least: room for as many as
        // the file can hold, touched only as they come.
        r_.fast.reserve(std::min(static_cast<std::size_t>(end_ - p_) / 32 + 1, lim_.maxEntities));
        HeapRoom::adviseHuge(r_.fast.data(), r_.fast.capacity() * sizeof(FastEntity));
        constexpr std::ptrdiff_t kReleaseStep = 8 << 20;
        while (true) {
            if (release_ && p_ - released_ > kReleaseStep) {
                released_ = p_;
                release_(p_);
            }
            const char *cb, *ce, *vb, *ve;
            if (!line(cb, ce))
                break;
            if (cb == ce && p_ >= end_)
                break;  // trailing newline
            if (!line(vb, ve))
                return fail(reason(text::DxfGroupWithoutValue, pairs_ + 1));
            ++pairs_;
            int code = 0;
            if (!groupCode(cb, ce, code))
                return fail(reason(text::DxfBadGroupCode, pairs_));
            if (ve - vb > 4096)
                return fail(reason(text::DxfValueTooLong, pairs_));
            codeLine_ = cb;
            if (!pair(code, vb, ve))
                return std::move(r_);
            if (eof_)
                break;
        }
        if (!eof_)
            return fail(reason(sections_ ? text::DxfEndsInSection : text::DxfNoEof));
        r_.leftOut.close();
        r_.ok = true;
        return std::move(r_);
    }

private:
    template <class... Args>
    static FileReason reason(int textId, const Args&... args)
    {
        return FileReason{textId, {QStringLiteral("%1").arg(args)...}};
    }
    ScanResult fail(const FileReason& why, bool tooLarge = false)
    {
        setFail(why, tooLarge);
        return std::move(r_);
    }
    void setFail(const FileReason& why, bool tooLarge = false)
    {
        r_.ok = false;
        r_.tooLarge = tooLarge;
        r_.why = why;
    }
    void noteRecordLine(int seq, std::size_t line)
    {
        const auto i = static_cast<std::size_t>(seq);
        if (i >= r_.recordLines.size())
            r_.recordLines.resize(i + 1, 0);
        r_.recordLines[i] = static_cast<std::uint32_t>(line);
    }

    // One line as dxflib will see it: dxflib reads C strings, so a line ends
    // for it at a NUL byte; the rest of the line is dropped here too, else a
    // name followed by NULs would pass as another name and escape the checks.
    bool line(const char*& b, const char*& e)
    {
        if (p_ >= end_)
            return false;
        b = p_;
        const char* nl = static_cast<const char*>(std::memchr(p_, '\n', static_cast<std::size_t>(end_ - p_)));
        e = nl ? nl : end_;
        p_ = nl ? nl + 1 : end_;
        if (const void* nul = std::memchr(b, '\0', static_cast<std::size_t>(e - b)))
            e = static_cast<const char*>(nul);
        while (e > b && (e[-1] == '\r' || e[-1] == ' ' || e[-1] == '\t'))
            --e;
        while (b < e && (*b == ' ' || *b == '\t'))
            ++b;
        return true;
    }

    static bool groupCode(const char* b, const char* e, int& code)
    {
        if (b == e || e - b > 4)
            return false;
        code = 0;
        for (; b < e; ++b) {
            if (*b < '0' || *b > '9')
                return false;
            code = code * 10 + (*b - '0');
        }
        return code <= 1071;
    }

    // dxflib reads each line into a buffer of DL_DXF_MAXLINE and never
    // gets past a longer one (its stream stays failed short of the end):
    // a longer value is cut, on a character boundary.
    static constexpr std::ptrdiff_t kMaxValue = DL_DXF_MAXLINE - 24;

    void write(int code, const char* vb, const char* ve)
    {
        if (code == 0 || code == 9) {
            // The LWPOLYLINE record before ends here (a group 9 ends a
            // record for dxflib too), in dxflib's hands: its vertices are
            // the state the next one may read on from.
            if (lwRecord_ && !lwCounted_)
                replayLastPolyline();
            if (lwRecord_)
                lastPolyline_.valid = false;
            lwRecord_ = code == 0 && std::string_view(vb, static_cast<std::size_t>(ve - vb)) == "LWPOLYLINE";
            lwCounted_ = false;
            lwRecordPos_ = r_.forDxflib.size();
        } else if (lwRecord_ && !lwCounted_) {
            if (code == 90)
                lwCounted_ = true;
            else if (code == 10 || code == 20 || code == 42)
                replayLastPolyline();
        }
        if (ve - vb > kMaxValue) {
            ve = vb + kMaxValue;
            while (ve > vb && (static_cast<unsigned char>(*ve) & 0xC0) == 0x80)
                --ve;
        }
        char buf[16];
        const auto n = std::to_chars(buf, buf + sizeof buf, code).ptr - buf;
        r_.forDxflib.append(buf, static_cast<std::size_t>(n));
        r_.forDxflib += '\n';
        r_.forDxflib.append(vb, static_cast<std::size_t>(ve - vb));
        r_.forDxflib += '\n';
        if (code == 60 && (inEntities_ || inBlocks_) && dxfInteger(vb, ve) != 0)
            noteInvisible();
    }

    // The record being written is not to be drawn: in the entities its
    // position says so; in a block it is given a handle that does.
    void noteInvisible()
    {
        if (inEntities_) {
            r_.invisible.insert(seq_);
        } else if (invisibleInBlocks_ < 1'000'000) {
            const int mark = kInvisibleInBlock + invisibleInBlocks_++;
            r_.invisible.insert(mark);
            char h[16];
            const auto n = std::to_chars(h, h + sizeof h, mark, 16).ptr - h;
            write(5, h, h + n);
        }
    }

    // One group; false stops the scan with the error set.
    bool pair(int code, const char* vb, const char* ve)
    {
        if (headerEnded_)
            afterHeaderEnd(code);
        if (code == 0)
            return startRecord(std::string_view(vb, static_cast<std::size_t>(ve - vb)), vb, ve);
        if (skipping_)
            return true;
        if (code == 67) {
            r_.leftOut.paper(dxfInteger(vb, ve) != 0);
            // In a block's definition the flag says nothing: the block is
            // drawn wherever it is inserted.
            if (blockOpen_)
                return true;
        }
        if (code == 70 && entity_ == "ATTRIB" && !std::exchange(flagsSeen_, true) && (dxfInteger(vb, ve) & 1)
            && !inFast_ && dimension_.empty() && !legacy_.active()) {
            // An attribute that is not shown is read no further.
            r_.forDxflib.resize(recordStart_);
            r_.leftOut.drop();
            skipping_ = true;
            return true;
        }
        noteNames(code, vb, ve);
        if (entity_ == "DIMSTYLE" && !inEntities_ && !inBlocks_ && !r_.dimStyles.empty())
            dimStyleGroup(r_.dimStyles.back(), code, vb, ve);
        if (entity_ == "BLOCK_RECORD" && !inEntities_ && !inBlocks_ && (code == 5 || code == 2))
            blockRecordGroup(code, vb, ve);
        if (entity_ == "LAYER" && !inEntities_ && !inBlocks_)
            layerGroup(code, vb, ve);
        if (isCountCode(entity_, code) && !countFits(vb, ve))
            return false;
        double real = 0;
        if (!readValue(code, vb, ve, real))
            return true;
        if (inFast_)
            return fastGroup(code, vb, ve, real);
        const std::string_view value(vb, static_cast<std::size_t>(ve - vb));
        if (legacy_.active()) {
            legacy_.group(code, value);
            return true;
        }
        if (entity_ == "MTEXT" && (inEntities_ || inBlocks_) && mtextGroup(code, vb, ve))
            return true;
        if (dropped(code))
            return true;
        if (!dimension_.empty()) {
            dimension_.push_back({code, std::string(value)});
            return true;
        }
        if (collecting_)
            collect(code, vb, ve, real);
        if (corners_.open)
            corners_.note(code, vb, ve);
        if (hatch_ && !hatchGroup(code, vb, ve, real))
            return true;
        write(code, vb, ve);
        return true;
    }

    // A filled triangle or quadrilateral gives its fourth corner only when
    // it differs from the third: the third again when it gives none.
    struct Corners {
        bool open = false, fourth = false;
        std::string x, y;
        void note(int code, const char* vb, const char* ve)
        {
            if (code == 12)
                x.assign(vb, ve);
            else if (code == 22)
                y.assign(vb, ve);
            else if (code == 13 || code == 23)
                fourth = true;
        }
    };
    void finishCorners()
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
    bool hatchGroup(int code, const char* vb, const char* ve, double real)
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
    void patternCut(bool& full)
    {
        if (!hatchLinesFull_ && !hatchDashesFull_)
            ++r_.patternsCut;
        full = true;
    }

    // A HATCH record starts: its number in the list stands for its
    // pattern's name.
    void beginHatch()
    {
        r_.hatches.emplace_back();
        hatch_ = &r_.hatches.back();
        hatchLinesFull_ = hatchDashesFull_ = false;
        const std::string key = "#" + std::to_string(r_.hatches.size() - 1);
        write(2, key.data(), key.data() + key.size());
    }

    // The group after a section end inside the header: with the variables
    // going on after it (a group 9), the header goes on too; else the
    // header's end is written now.
    void afterHeaderEnd(int code)
    {
        headerEnded_ = false;
        if (code == 9) {
            ++sections_;
        } else {
            write(0, "ENDSEC");
            inHeader_ = false;
        }
    }

    // A group 0: the record before ends and the next one starts.
    bool startRecord(std::string_view value, const char* vb, const char* ve)
    {
        finishLayer();
        finishCorners();
        flagsSeen_ = false;
        finishFast();
        finishCollected();
        hatchFillPoints_ = false;
        hatch_ = nullptr;
        skipping_ = false;
        if (legacy_.active()) {
            if (legacy_.continuesWith(value)) {
                legacy_.sub(value);
                // A vertex that cannot be read leaves its polyline out;
                // one already left out takes its vertices with it.
                skipping_ = legacyLeftOut_;
                skippable_ = value == "VERTEX";
                return true;
            }
            if (!finishLegacy())
                return false;
        }
        if (!dimension_.empty())
            finishDimension();
        entity_ = value;
        if (value == "MTEXT") {
            r_.mtexts.emplace_back();
            mtextEmbedded_ = mtextColumns_ = false;
            mtextX_ = MTextXData{};
        }
        // Between a block's start and its end dxflib puts entities into
        // the block, whatever the section.
        if (value == "BLOCK")
            blockOpen_ = true;
        else if (value == "ENDBLK")
            blockOpen_ = false;
        tallyRecord(value);
        if ((inEntities_ || inBlocks_) && (value == "SOLID" || value == "TRACE"))
            corners_ = Corners{true, false, {}, {}};
        if (value == "DIMSTYLE" && !inEntities_ && !inBlocks_ && r_.dimStyles.size() < 4096)
            r_.dimStyles.emplace_back();
        if (value == "BLOCK_RECORD")
            record_ = BlockRecord{};
        recordStart_ = r_.forDxflib.size();
        // A polyline's own point carries nothing and its vertices need
        // it; blocks and sequence ends hold the structure together.
        skippable_ = (inEntities_ || inBlocks_) && value != "POLYLINE" && value != "SEQEND" && value != "BLOCK"
                     && value != "ENDBLK";
        if ((inEntities_ || inBlocks_) && DxfLegacyRecord::starts(value)) {
            legacy_.begin(value);
            legacyLine_ = 2 * pairs_ - 1;
            return true;
        }
        if ((inEntities_ || inBlocks_) && value == "DIMENSION") {
            dimension_.push_back({0, std::string(value)});
            dimensionLine_ = 2 * pairs_ - 1;
            return true;
        }
        if (value == "SECTION" || value == "ENDSEC" || value == "EOF")
            return structureRecord(value, vb, ve);
        if (inEntities_)
            startEntity(value, vb, ve);
        else
            write(0, vb, ve);
        if ((inEntities_ || inBlocks_) && value == "HATCH")
            beginHatch();
        return true;
    }

    // Each entity record for the tally of what is not drawn; a block's
    // records also count towards what the block holds.
    void tallyRecord(std::string_view value)
    {
        const bool structure = value == "SECTION" || value == "ENDSEC" || value == "EOF";
        if (inEntities_ && !structure && !blockOpen_) {
            r_.leftOut.open(value, DxfLeftOut::Place::Entities);
        } else if (inBlocks_ && blockOpen_ && value != "BLOCK" && !structure) {
            r_.leftOut.open(value, paperBlock_ ? DxfLeftOut::Place::PaperBlock : DxfLeftOut::Place::Block);
            if (blockCount_)
                ++*blockCount_;
        } else {
            r_.leftOut.close();
        }
    }

    // A group of a dimension style of the tables: the values the layout of
    // a dimension without a stored drawing uses.
    static void dimStyleGroup(DimVars& v, int code, const char* vb, const char* ve)
    {
        if (code == 2) {
            v.name = QString::fromUtf8(vb, static_cast<qsizetype>(ve - vb)).toUpper();
            return;
        }
        double x = 0;
        const bool real = readReal(vb, ve, x) <= Real::Converted && x >= 0;
        switch (code) {
        case 40: v.scale = real ? x : 0; break;
        case 41: v.arrow = real ? x : 0; break;
        case 42: v.extOffset = real ? x : 0; break;
        case 44: v.extExtension = real ? x : 0; break;
        case 140: v.text = real ? x : 0; break;
        case 142: v.tick = real ? x : 0; break;
        case 144: v.factor = real ? x : 0; break;
        case 147: v.gap = real ? x : 0; break;
        case 271: v.decimals = std::clamp(dxfInteger(vb, ve), -1, 12); break;
        case 78: v.zeros = std::clamp(dxfInteger(vb, ve), -1, 15); break;
        case 179: v.angleDecimals = std::clamp(dxfInteger(vb, ve), -1, 12); break;
        case 173: v.separateArrows = dxfInteger(vb, ve) != 0; break;
        case 342:
        case 343: {
            std::string h(vb, ve);
            std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return std::toupper(c); });
            (code == 342 ? v.arrowHandle : v.firstArrowHandle) = std::move(h);
            v.namesArrow = true;
            break;
        }
        case 5:
        case 6:
            (code == 5 ? v.arrowName : v.firstArrowName) = QString::fromUtf8(vb, static_cast<qsizetype>(ve - vb));
            v.namesArrow = true;
            break;
        default: break;
        }
    }

    // A layer of the tables: its name and whether it is printed.
    void layerGroup(int code, const char* vb, const char* ve)
    {
        if (code == 2)
            layer_.name = QString::fromUtf8(vb, static_cast<qsizetype>(ve - vb)).toUpper();
        else if (code == 290)
            layer_.plotted = dxfInteger(vb, ve) != 0;
    }
    // The end of a table's entry: a layer not printed is noted.
    void finishLayer()
    {
        if (entity_ == "LAYER" && !layer_.plotted && !layer_.name.isEmpty() && r_.unplotted.size() < 100'000)
            r_.unplotted.insert(layer_.name);
        layer_ = LayerEntry{};
    }

    // A block record of the tables: its handle and name, whichever comes
    // first.
    void blockRecordGroup(int code, const char* vb, const char* ve)
    {
        if (code == 5) {
            record_.handle.assign(vb, ve);
            std::transform(record_.handle.begin(), record_.handle.end(), record_.handle.begin(),
                           [](unsigned char c) { return std::toupper(c); });
        } else {
            record_.name = QString::fromUtf8(vb, static_cast<qsizetype>(ve - vb));
            record_.named = true;
        }
        if (!record_.handle.empty() && record_.named && r_.blockRecords.size() < 1'000'000)
            r_.blockRecords[record_.handle] = record_.name;
    }

    // SECTION, ENDSEC and EOF, the file's structure.
    bool structureRecord(std::string_view value, const char* vb, const char* ve)
    {
        if (value == "SECTION") {
            if (sections_ > 0) {
                setFail(reason(text::DxfSectionNotClosed, pairs_));
                return false;
            }
            ++sections_;
            sectionNamePending_ = true;
        } else if (value == "ENDSEC") {
            // A repeated section end closes nothing: it is dropped.
            if (sections_ == 0)
                return true;
            --sections_;
            if (inHeader_) {
                headerEnded_ = true;  // written once the next group shows the header is over
                return true;
            }
            if (inEntities_)
                writeMergePoint(++seq_);
            inEntities_ = inBlocks_ = false;
        } else {
            inHeader_ = false;
            if (sections_ != 0) {
                setFail(reason(text::DxfNoEndsecBeforeEof));
                return false;
            }
            eof_ = true;
        }
        write(0, vb, ve);
        return true;
    }

    // A record of the entities, numbered by its position: a simple entity
    // is read here; a LWPOLYLINE or TEXT goes to dxflib and is collected
    // beside it; any other goes to dxflib.
    bool startEntity(std::string_view value, const char* vb, const char* ve)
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

    // The section a section's name opens, and the names of the blocks.
    void noteNames(int code, const char* vb, const char* ve)
    {
        if (code != 2)
            return;
        if (sectionNamePending_) {
            const std::string_view value(vb, static_cast<std::size_t>(ve - vb));
            sectionNamePending_ = false;
            inEntities_ = value == "ENTITIES";
            inBlocks_ = value == "BLOCKS";
            inHeader_ = value == "HEADER";
        }
        if (inBlocks_ && entity_ == "BLOCK") {
            const QString name = QString::fromUtf8(vb, static_cast<qsizetype>(ve - vb)).toUpper();
            blockCount_ = &blockEntities_[name];
            paperBlock_ = name.startsWith(QLatin1String("*PAPER_SPACE"));
        }
    }

    // A count dxflib sizes its arrays by: within the limits, and within
    // what the rest of the file can hold. False with the error set.
    bool countFits(const char* vb, const char* ve)
    {
        const long long v =
            std::max(leadingInteger(vb, ve), static_cast<long long>(std::clamp(number(vb, ve), -1e12, 1e12)));
        if (v < 0 || v > static_cast<long long>(lim_.maxVertices)) {
            setFail(reason(text::DxfCountOutOfRange, v, entityName()), v > 0);
            return false;
        }
        // Each counted item takes at least one group ("10\n0\n"): a count
        // beyond what the rest of the file can hold is damage, and
        // dxflib would loop over it all the same.
        if (v > (end_ - p_) / 4 + 1) {
            setFail(reason(text::DxfCountBeyondData, v, entityName()));
            return false;
        }
        return true;
    }

    // The value of a group as it goes on, a real one read into `real`: an
    // empty real outside the entities and blocks, and a real that places
    // geometry and cannot be read, become "0". False when the group goes no
    // further: the simple entity it belongs to goes back to dxflib, or the
    // record is left out.
    bool readValue(int code, const char*& vb, const char*& ve, double& real)
    {
        static constexpr char kZero[] = "0";
        if (vb == ve && !(inEntities_ || inBlocks_) && (isGeometryReal(code) || (code >= 110 && code <= 149))) {
            // dxflib reads an empty real as whatever its variable held
            // before: it is 0.
            vb = kZero;
            ve = kZero + 1;
        }
        if (!(inEntities_ || inBlocks_) || !isGeometryReal(code))
            return true;
        switch (readReal(vb, ve, real)) {
        case Real::Converted:
            col_.plain = false;
            if (inFast_) {
                rereadForDxflib();
                return false;
            }
            [[fallthrough]];
        case Real::Number: break;
        case Real::OutOfRange:
        case Real::NotANumber:
            // The entity is left out and counted, whether the number is
            // no number at all or none a double holds ("inf", "nan",
            // "1e999"); anything else holding it reads as 0 (dxflib
            // reads an empty field as whatever its variable held before).
            if (skippable_) {
                skipRecord();
                return false;
            }
            vb = kZero;
            ve = kZero + 1;
            break;
        }
        return true;
    }

    // A group of a simple entity read here.
    bool fastGroup(int code, const char* vb, const char* ve, double real)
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

    // A group of an MTEXT record: its columns, kept from dxflib (true). A
    // frame embedded after group 101 repeats the insertion point, height
    // and attachment under the same codes, with the columns' own.
    bool mtextGroup(int code, const char* vb, const char* ve)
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
    bool mtextXData(MTextColumns& m, int code, const char* vb, const char* ve)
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

    // Groups not handed on to dxflib. Handles order the merge: in the
    // entities they are replaced by the position, elsewhere they are
    // dropped. After its boundary paths a hatch lists the points its fill
    // starts from (group 98, then its points): they are no vertices. Groups
    // the import has no use for (subclass markers, owners, z coordinates,
    // extended data) are less for dxflib to parse.
    bool dropped(int code)
    {
        if (code == 5 && !inHeader_)
            return true;
        if (!(inEntities_ || inBlocks_))
            return false;
        if (entity_ == "HATCH") {
            if (code == 98)
                hatchFillPoints_ = true;
            if (hatchFillPoints_ && (code == 10 || code == 20))
                return true;
        }
        return code == 100 || code == 330 || code == 360 || (code >= 30 && code <= 37) || code >= 1000;
    }

    // A group of a LWPOLYLINE or TEXT record, read as dxflib reads it: the
    // last of a group counts; a polyline's vertices fill an array sized by
    // group 90, each 10 starting the next one while there is room (the last
    // one taken again after that), 20 and 42 going to the one begun.
    void collect(int code, const char* vb, const char* ve, double real)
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
    bool rereadForDxflib()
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
    void writeMergePoint(int seq)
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
    void finishCollected()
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
            const DL_TextData d(c.ip.x, c.ip.y, 0, c.ap.x, c.ap.y, 0, c.height, c.xScale, 0, c.h, c.v, text_,
                                std::string(), c.angle * 2 * M_PI / 360.0);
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
    void replayLastPolyline()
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
    bool finishLegacy()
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

    // A dimension whose drawing the writing program stored as a block is that
    // block, placed as it was drawn: the block's base point at the block's
    // position the dimension gives (group 12, the origin when not given), as
    // an insert places it. One without goes on to be rebuilt.
    void finishDimension()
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

    // A record held until now, from the line it started at.
    void writeRecord(const DxfRecord& r, std::size_t line)
    {
        for (std::size_t i = 0; i < r.size(); ++i) {
            write(r[i].code, r[i].value.data(), r[i].value.data() + r[i].value.size());
            if (i == 0 && inEntities_) {
                char h[16];
                const auto n = std::to_chars(h, h + sizeof h, ++seq_, 16).ptr - h;
                write(5, h, h + n);
                noteRecordLine(seq_, line);
            }
        }
    }
    void write(int code, const char* s) { write(code, s, s + std::strlen(s)); }

    QString entityName() const { return QString::fromLatin1(entity_.data(), static_cast<qsizetype>(entity_.size())); }

    // Leave out the record being read: what of it went to dxflib, or is
    // held for it, is taken back.
    void skipRecord()
    {
        r_.leftOut.drop();
        collecting_ = false;
        if (entity_ == "MTEXT" && !r_.mtexts.empty())
            r_.mtexts.pop_back();
        if (inFast_) {
            inFast_ = false;
        } else if (legacy_.active()) {
            legacyLeftOut_ = true;
        } else if (!dimension_.empty()) {
            dimension_.clear();
        } else {
            r_.forDxflib.resize(recordStart_);
            lwRecord_ = false;
        }
        skipping_ = true;
        if (r_.skipped++ == 0)
            r_.firstSkippedLine = 2 * pairs_;
    }

    int nameIndex(std::string_view name)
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

    void finishFast()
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

    struct FastGeometry {
        char kind = 0;  // 'L'ine, 'C'ircle, 'A'rc, 'P'oint
        bool paper = false;
        double v10 = 0, v20 = 0, v11 = 0, v21 = 0, v40 = 0, v50 = 0, v51 = 0;
        double extrusion[3] = {0, 0, 1};
    };

    // A LWPOLYLINE ('W') or TEXT ('T') record being read beside dxflib.
    struct Collected {
        char kind = 0;
        bool plain = true;  // read here as dxflib reads it
        bool paper = false, counted = false;
        int flags = 0, h = 0, v = 0;
        int count = 0, last = -1;  // vertices of the array (group 90), the last one begun
        Vec2 ip{}, ap{std::numeric_limits<double>::quiet_NaN(),
                      std::numeric_limits<double>::quiet_NaN()};  // dxflib's defaults
        double height = 2.5, xScale = 1, angle = 0;
        double extrusion[3] = {0, 0, 1};
    };
    // The vertices of the last LWPOLYLINE taken out of dxflib's stream, as
    // dxflib would have held them after it.
    struct LastPolyline {
        bool valid = false;
        int count = 0;
        std::vector<Vertex> v;
    };

    const char* p_;
    const char* end_;
    const DxfLimits& lim_;
    bool fastScan_;
    std::function<void(const char*)> release_;
    const char* released_;
    ScanResult r_;
    std::string_view entity_;  // type of the record being read
    struct BlockRecord {
        std::string handle;
        QString name;
        bool named = false;
    } record_;  // the block record being read
    struct LayerEntry {
        QString name;  // in capitals
        bool plotted = true;
    } layer_;                    // the layer of the tables being read
    int invisibleInBlocks_ = 0;  // records of blocks not to be drawn so far
    // In an MTEXT's embedded frame; after its column type.
    bool mtextEmbedded_ = false, mtextColumns_ = false;
    // Where the extended data of the MTEXT being read has got to.
    struct MTextXData {
        enum Part { None, Info, Links, Height } part = None;
        bool acad = false;    // under the application "ACAD"
        int key = -1;         // the group the next value is of, once named
        int heightsLeft = 0;  // column heights still to come
    } mtextX_;
    // The column width of the text that lists each linked one, by the
    // linked text's handle (in capitals).
    std::map<std::string, double> linkedColumns_;
    FastEntity fast_;
    FastGeometry fastGeom_;
    Collected col_;
    bool collecting_ = false;
    std::vector<Vertex> verts_;
    std::string text_;
    LastPolyline lastPolyline_;
    bool blockOpen_ = false;
    const char* codeLine_ = nullptr;   // the group code line being read
    const char* fastStart_ = nullptr;  // where the simple entity being read starts
    std::size_t fastPairs_ = 0;
    bool rereading_ = false;                     // the record starting is read again, for dxflib
    bool lwRecord_ = false, lwCounted_ = false;  // a LWPOLYLINE being written for dxflib, its count seen
    std::size_t lwRecordPos_ = 0;
    std::map<std::string, int, std::less<>> nameIds_;
    int lastName_ = 0;
    std::size_t recordStart_ = 0;
    bool skippable_ = false, skipping_ = false;
    bool inFast_ = false, inEntities_ = false, inBlocks_ = false, sectionNamePending_ = false, eof_ = false;
    bool inHeader_ = false, headerEnded_ = false, hatchFillPoints_ = false;
    HatchPattern* hatch_ = nullptr;  // the HATCH record being read
    bool hatchLinesFull_ = false;    // more pattern lines than are kept
    bool hatchDashesFull_ = false;   // a pattern line with more dashes than are kept
    DxfLegacyRecord legacy_;
    bool legacyLeftOut_ = false;                      // the held record is left out
    DxfRecord dimension_;                             // a DIMENSION held until its block is known
    std::size_t legacyLine_ = 0, dimensionLine_ = 0;  // the lines the held records start at
    std::map<QString, std::size_t> blockEntities_;    // records each block holds
    std::size_t* blockCount_ = nullptr;               // of the block being read
    bool paperBlock_ = false;                         // the block being read is of the paper space
    bool flagsSeen_ = false;                          // the record's flags (group 70) were read
    Corners corners_;                                 // of the filled quadrilateral being read
    int sections_ = 0, seq_ = 0;
    std::size_t pairs_ = 0;
    std::size_t placed_ = 0;  // entities made by the scan to be drawn
};

// ------------------------------------------------------------------ text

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

// ------------------------------------------------------------------ importer

// Millimetres in one drawing unit of $INSUNITS, and the engine text naming
// the unit; 0 for a drawing without units, millimetres, or a unit no panel
// is drawn in.
struct DrawingUnit {
    double mm;
    int textId;
};
DrawingUnit drawingUnit(int insUnits)
{
    using namespace text;
    static const DrawingUnit units[] = {{0, 0},
                                        {25.4, UnitInches},
                                        {304.8, UnitFeet},
                                        {1609344, UnitMiles},
                                        {0, 0},
                                        {10, UnitCentimetres},
                                        {1000, UnitMetres},
                                        {1e6, UnitKilometres},
                                        {2.54e-5, UnitMicroinches},
                                        {0.0254, UnitMils},
                                        {914.4, UnitYards},
                                        {1e-7, UnitAngstroms},
                                        {1e-6, UnitNanometres},
                                        {1e-3, UnitMicrons},
                                        {100, UnitDecimetres},
                                        {1e4, UnitDecametres},
                                        {1e5, UnitHectometres}};
    if (insUnits < 0 || insUnits >= static_cast<int>(std::size(units)))
        return {0, 0};
    return units[insUnits];
}

class Importer : public DL_CreationAdapter {
public:
    Importer(const DxfLimits& lim, ScanResult& sc)
        : fileDimStyles(std::move(sc.dimStyles)), lim_(lim), fast_(std::move(sc.fast)), names_(std::move(sc.names)),
          hatches_(std::move(sc.hatches)), mtexts_(std::move(sc.mtexts)), invisible_(std::move(sc.invisible)),
          unplotted_(std::move(sc.unplotted))
    {
        s.pages = {Page{}};
        Layer zero;
        zero.id = s.nextId++;
        zero.name = QStringLiteral("0");
        zero.colour = aciColour(7);
        s.layers.push_back(zero);
        layers_[QStringLiteral("0")] = zero.id;
        LineStyle cont;
        cont.id = s.nextId++;
        cont.name = QStringLiteral("Continuous");
        s.lineStyles.push_back(cont);
        TextStyle t;
        t.id = s.nextId++;
        t.name = QStringLiteral("Standard");
        s.textStyles.push_back(t);
        DimStyle d;
        d.id = s.nextId++;
        d.name = QStringLiteral("Standard");
        s.dimStyles.push_back(d);
        // The file's own dimension styles, "Standard" being the header's.
        for (const DimVars& v : fileDimStyles) {
            if (v.name.isEmpty() || v.name == QLatin1String("STANDARD") || dimStyleIds_.count(v.name))
                continue;
            DimStyle f;
            f.id = s.nextId++;
            f.name = v.name;
            s.dimStyles.push_back(f);
            dimStyleIds_[v.name] = f.id;
        }
    }

    std::vector<DimVars> fileDimStyles;

    DimVars dimVars;
    DocState s;
    int insUnits = -1;
    double leaderArrow = 0;      // $DIMASZ times $DIMSCALE, in the drawing's units
    double unitMillimetres = 0;  // of the drawing's unit, once known (0: none, or not one converted)
    double dimTextHeight = 0;    // $DIMTXT, in the drawing's units
    bool tooLarge = false;
    // The position in the file of each entity of s.store (its record's, as
    // the scan numbered them).
    std::vector<int> storeSeqs;

    void finish()
    {
        flush();
        drainFast(std::numeric_limits<int>::max());
        // Inserts of blocks that were never defined are dropped.
        std::set<int> defined;
        for (const auto& b : s.blocks)
            defined.insert(b->id);
        auto dangling = [&](const EntityPtr& e) {
            const auto* in = e ? std::get_if<InsertEnt>(&e->g) : nullptr;
            return in && !defined.count(in->blockId);
        };
        for (auto& b : s.blocks)
            b->entities.erase(std::remove_if(b->entities.begin(), b->entities.end(), dangling), b->entities.end());
        std::vector<int> seqs;
        std::size_t slot = 0;
        s.store.filter([&](const std::shared_ptr<Entity>& e) {
            const bool keep = !dangling(e);
            if (keep)
                seqs.push_back(storeSeqs[slot]);
            ++slot;
            return keep;
        });
        storeSeqs = std::move(seqs);
        dropUnusedAnonymousBlocks();
        s.curLayer = s.layers.front().id;
        s.curLineStyle = s.lineStyles.front().id;
        s.curTextStyle = s.textStyles.front().id;
        s.curDimStyle = s.dimStyles.front().id;
        if (!s.hatchStyles.empty())
            s.curHatchStyle = s.hatchStyles.front().id;
    }

    // Blocks of a name starting with '*' are drawings of dimensions and the
    // like, kept only for what inserts them.
    void dropUnusedAnonymousBlocks()
    {
        std::set<int> used;
        auto note = [&](const Entity* e) {
            if (const auto* in = e ? std::get_if<InsertEnt>(&e->g) : nullptr)
                used.insert(in->blockId);
        };
        for (const auto& b : s.blocks)
            for (const EntityPtr& e : b->entities)
                note(e.get());
        for (const auto& e : s.store)
            note(e.get());
        s.blocks.erase(
            std::remove_if(s.blocks.begin(), s.blocks.end(),
                           [&](const auto& b) { return b->name.startsWith(QLatin1Char('*')) && !used.count(b->id); }),
            s.blocks.end());
    }

    // ---- tables ----
    void addLayer(const DL_LayerData& d) override
    {
        flush();
        const QString name = decode(d.name);
        if (name.isEmpty())
            return;
        const DL_Attributes a = getAttributes();
        Layer* l = layerNamed(name);
        const int aci = a.getColor();
        l->visible = aci >= 0 && !(d.flags & 1);
        l->locked = (d.flags & 4) != 0;
        l->plot = unplotted_.count(name.toUpper()) == 0;
        l->colour = a.getColor24() >= 0 ? rgb(a.getColor24())
                                        : aciColour(std::abs(aci) == 0 || std::abs(aci) > 255 ? 7 : std::abs(aci));
        if (a.getWidth() > 0)
            l->width = a.getWidth() / 100.0;
        layerLineType_[l->id] = lineStyleFor(a.getLinetype(), -1);
    }

    // dxflib reports the dashes of a line type before the line type itself.
    void addLinetype(const DL_LinetypeData& d) override
    {
        flush();
        std::vector<double> dashes;
        dashes.swap(dashes_);
        const QString name = decode(d.name);
        if (name.isEmpty() || isPlainLineType(name))
            return;
        const int i = indexById(s.lineStyles, lineStyleFor(d.name, -1));
        if (i < 0)
            return;
        QString desc;
        for (double x : dashes) {
            if (!desc.isEmpty())
                desc += QStringLiteral(", ");
            desc += QString::number(x, 'g', 17);
        }
        s.lineStyles[static_cast<std::size_t>(i)].description = desc;
    }

    void addLinetypeDash(double length) override
    {
        if (std::isfinite(length) && dashes_.size() < 64)
            dashes_.push_back(length);
    }

    // ---- blocks ----
    void addBlock(const DL_BlockData& d) override
    {
        flush();
        const QString name = decode(d.name);
        const QString up = name.toUpper();
        // The model space's own block holds model space entities, placed
        // as the entities' section places them (some writers put them
        // there alone); a paper space's block is not drawn.
        skipBlock_ = name.isEmpty() || up.startsWith(QLatin1String("*PAPER_SPACE"));
        modelBlock_ = up.startsWith(QLatin1String("*MODEL_SPACE"));
        inBlock_ = true;
        block_.reset();
        if (skipBlock_ || modelBlock_)
            return;
        block_ = std::make_shared<Block>();
        block_->id = blockIdFor(name);
        block_->name = name;
        block_->base = {d.bpx, d.bpy};
    }

    void endBlock() override
    {
        flush();
        if (block_) {
            auto it =
                std::find_if(s.blocks.begin(), s.blocks.end(), [&](const auto& b) { return b->id == block_->id; });
            if (it != s.blocks.end())
                *it = block_;
            else
                s.blocks.push_back(block_);
        }
        block_.reset();
        inBlock_ = false;
        skipBlock_ = modelBlock_ = false;
    }

    // ---- entities ----
    void addPoint(const DL_PointData& d) override
    {
        flush();
        output(PointEnt{{d.x, d.y}});
    }

    void addLine(const DL_LineData& d) override
    {
        flush();
        output(LineEnt{{d.x1, d.y1}, {d.x2, d.y2}});
    }

    void addArc(const DL_ArcData& d) override
    {
        flush();
        if (auto g = arcFrom(d.cx, d.cy, d.radius, d.angle1, d.angle2, mirrored()))
            output(std::move(*g));
    }

    void addCircle(const DL_CircleData& d) override
    {
        flush();
        if (auto g = circleFrom(d.cx, d.cy, d.radius, mirrored()))
            output(std::move(*g));
    }

    void addEllipse(const DL_EllipseData& d) override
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

    void addPolyline(const DL_PolylineData& d) override
    {
        flush();
        poly_ = Pending{};
        poly_.active = true;
        poly_.closed = (d.flags & 1) != 0;
        poly_.header = header();
        poly_.mirror = mirrored();
    }

    void addVertex(const DL_VertexData& d) override
    {
        if (!poly_.active || poly_.skip)
            return;
        if (poly_.v.size() >= lim_.maxVertices) {
            tooLarge = true;
            return;
        }
        poly_.v.push_back(Vertex{{d.x, d.y}, 0, std::isfinite(d.bulge) ? d.bulge : 0.0});
    }

    void endSequence() override { flush(); }
    void endEntity() override { flush(); }
    void endSection() override { flush(); }

    void addSpline(const DL_SplineData& d) override
    {
        flush();
        spline_ = SplinePending{};
        spline_.active = true;
        spline_.degree = static_cast<int>(d.degree);
        spline_.closed = (d.flags & 1) != 0;
        spline_.periodic = (d.flags & 2) != 0;
        spline_.header = header();
    }
    void addControlPoint(const DL_ControlPointData& d) override
    {
        if (spline_.active && spline_.ctrl.size() < lim_.maxVertices) {
            spline_.ctrl.push_back({d.x, d.y});
            spline_.w.push_back(d.w);
        }
    }
    void addFitPoint(const DL_FitPointData& d) override
    {
        if (spline_.active && spline_.fit.size() < lim_.maxVertices)
            spline_.fit.push_back({d.x, d.y});
    }
    void addKnot(const DL_KnotData& d) override
    {
        if (spline_.active && spline_.knots.size() < lim_.maxVertices)
            spline_.knots.push_back(d.k);
    }

    void addText(const DL_TextData& d) override
    {
        flush();
        TextEnt t = textFrom(d);
        t.styleId = s.textStyles.front().id;
        outputOcs(std::move(t));
    }

    // An attribute shown (one not shown never reaches here) is a text.
    void addAttribute(const DL_AttributeData& d) override { addText(d); }

    // A filled triangle or quadrilateral, its corners in the order 1, 2, 4, 3.
    void addSolid(const DL_SolidData& d) override { addFilledCorners(d); }
    void addTrace(const DL_TraceData& d) override { addFilledCorners(d); }

    void addLeader(const DL_LeaderData& d) override
    {
        flush();
        leader_ = LeaderPending{};
        leader_.active = true;
        leader_.arrow = d.arrowHeadFlag != 0;
        leader_.header = header();
        leader_.mirror = mirrored();
    }
    void addLeaderVertex(const DL_LeaderVertexData& d) override
    {
        if (leader_.active && leader_.v.size() < lim_.maxVertices && std::isfinite(d.x) && std::isfinite(d.y))
            leader_.v.push_back({d.x, d.y});
    }

    void addMTextChunk(const std::string& text) override { mtext_ += text; }

    // A text style of the file that writes top to bottom.
    void addTextStyle(const DL_StyleData& d) override
    {
        if ((d.flags & 4) && verticalStyles_.size() < 4096)
            verticalStyles_.insert(decode(d.name).toUpper());
    }

    void addMText(const DL_MTextData& d) override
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

    void addInsert(const DL_InsertData& d) override
    {
        flush();
        const QString name = decode(d.name);
        if (name.isEmpty())
            return;
        const int cols = std::max(1, d.cols), rows = std::max(1, d.rows);
        if (static_cast<long long>(cols) * rows > lim_.maxArrayCount) {
            tooLarge = true;
            return;
        }
        // The entities before it are placed (their layers made) before
        // the block it names is.
        const Header h = header();
        const bool mirror = mirrored();
        const int id = blockIdFor(name);
        const double sx = d.sx == 0 ? 1.0 : d.sx, sy = d.sy == 0 ? 1.0 : d.sy;
        const Affine rot = Affine::rotate(degToRad(d.angle));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const Vec2 off = rot.mapVector({c * d.colSp, r * d.rowSp});
                const InsertEnt in{{d.ipx + off.x, d.ipy + off.y}, id, d.angle, sx, sy};
                outputWith(h, mirror ? mirrorX(in) : Geometry(in));
            }
    }

    void addDimLinear(const DL_DimensionData& d, const DL_DimLinearData& l) override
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

    void addDimAlign(const DL_DimensionData& d, const DL_DimAlignedData& l) override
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

    void addDimRadial(const DL_DimensionData& d, const DL_DimRadialData& l) override
    {
        flush();
        DimEnt e = dimBase(d);
        e.type = DimType::Radial;
        e.c = {d.dpx, d.dpy};
        e.p1 = {l.dpx, l.dpy};
        outputDim(std::move(e));
    }

    void addDimDiametric(const DL_DimensionData& d, const DL_DimDiametricData& l) override
    {
        flush();
        DimEnt e = dimBase(d);
        e.type = DimType::Diameter;
        e.p1 = {l.dpx, l.dpy};
        e.c = (Vec2{d.dpx, d.dpy} + e.p1) * 0.5;
        outputDim(std::move(e));
    }

    void addDimAngular(const DL_DimensionData& d, const DL_DimAngular2LData& l) override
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

    void addDimAngular3P(const DL_DimensionData& d, const DL_DimAngular3PData& l) override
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

    void addDimOrdinate(const DL_DimensionData& d, const DL_DimOrdinateData& l) override
    {
        flush();
        DimEnt e = dimBase(d);
        e.type = l.xtype ? DimType::OrdinateX : DimType::OrdinateY;
        e.p1 = {l.dpx1, l.dpy1};
        e.p2 = {l.dpx2, l.dpy2};
        outputDim(std::move(e));
    }

    void addHatch(const DL_HatchData& d) override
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
        if (d.pattern.size() > 1 && d.pattern[0] == '#' && ec == std::errc()
            && end == d.pattern.data() + d.pattern.size() && i < hatches_.size())
            hatch_.pattern = std::move(hatches_[i]);
    }

    void addHatchLoop(const DL_HatchLoopData&) override
    {
        if (!hatch_.active)
            return;
        closeLoop();
        hatch_.open = true;
    }

    void addHatchEdge(const DL_HatchEdgeData& e) override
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

    void setVariableInt(const std::string& key, int value, int) override
    {
        if (key == "$INSUNITS") {
            insUnits = value;
            unitMillimetres = drawingUnit(value).mm;
        }
        DimStyle& d = s.dimStyles.front();
        if (key == "$PDMODE")
            s.points.mode = value;
        if (key == "$DIMZIN")
            d.set(prop::DimZeroSuppression, value);
        if (key == "$DIMDEC") {
            d.set(prop::DimDecimals, value);
            d.set(prop::DimRounding, 0);  // the file's own rounding, if any, comes as $DIMRND
        }
        if (key == "$DIMADEC" && value >= 0)
            d.set(prop::DimAngleDecimals, value + 1);
    }
    // The arrow block the header names: the kinds of end the layout draws.
    void setVariableString(const std::string& key, const std::string& value, int) override
    {
        if (key == "$DIMBLK")
            dimVars.arrowKind = arrowKindOfBlock(decode(value));
    }

    void setVariableDouble(const std::string& key, double value, int) override
    {
        if (key == "$PDSIZE" && std::isfinite(value) && std::fabs(value) <= kMaxCoordinate)
            s.points.size = value;
        if (!std::isfinite(value) || value < 0)
            return;
        DimStyle& d = s.dimStyles.front();
        if (key == "$DIMTXT" && value > 0)
            dimTextHeight = dimVars.text = value;
        static const std::pair<const char*, double DimVars::*> kVars[] = {
            {"$DIMSCALE", &DimVars::scale},   {"$DIMASZ", &DimVars::arrow},        {"$DIMTSZ", &DimVars::tick},
            {"$DIMEXO", &DimVars::extOffset}, {"$DIMEXE", &DimVars::extExtension}, {"$DIMGAP", &DimVars::gap},
            {"$DIMLFAC", &DimVars::factor}};
        for (const auto& [name, var] : kVars)
            if (key == name)
                dimVars.*var = value;
        leaderArrow = dimVars.scaled(dimVars.arrow);
        if (key == "$DIMRND")
            d.set(prop::DimRounding, value);
    }

private:
    struct Header {
        int layerId = 0, lineStyleId = 0;
        Colour colour = 0;
        bool own = false;
        bool paper = false;
        bool visible = true;
        int seq = 0;        // the record's position in the entities, 0 in a block
        double width = -1;  // mm, negative for the layer's
    };

    // An entity's lineweight (hundredths of a millimetre; -1 by layer, -2
    // by block, -3 the default) as its width in mm: the layer's (negative)
    // for by layer and any value no lineweight has; the insert's for by
    // block; the thinnest line for the default.
    static double widthOfWeight(int weight)
    {
        if (weight == -3)
            return 0.0;
        if (weight == -2)
            return kWidthByBlock;
        return weight >= 0 && weight <= 211 ? weight / 100.0 : -1.0;
    }
    struct Pending {
        bool active = false, closed = false, skip = false, mirror = false;
        std::vector<Vertex> v;
        Header header;
    };
    struct SplinePending {
        bool active = false, closed = false, periodic = false;
        int degree = 3;
        std::vector<Vec2> ctrl, fit;
        std::vector<double> knots, w;
        Header header;
    };
    struct LeaderPending {
        bool active = false, arrow = false, mirror = false;
        std::vector<Vec2> v;
        Header header;
    };
    struct HatchPending {
        bool active = false, open = false, mirror = false, solid = false;
        HatchPattern pattern;
        HatchEnt h;
        std::vector<Vertex> loop;
        Header header;
    };

    static bool isPlainLineType(const QString& n)
    {
        const QString u = n.toUpper();
        return u == QLatin1String("BYLAYER") || u == QLatin1String("BYBLOCK") || u == QLatin1String("CONTINUOUS");
    }

    static Colour rgb(int c24)
    {
        const int r = (c24 >> 16) & 0xFF, g = (c24 >> 8) & 0xFF, b = c24 & 0xFF;
        return 0x80000000u | static_cast<Colour>(b) << 16 | static_cast<Colour>(g) << 8 | static_cast<Colour>(r);
    }

    static void appendPoint(std::vector<Vertex>& loop, Vec2 p)
    {
        if (!loop.empty() && !isArcBulge(loop.back().bulge) && length(loop.back().p - p) < 1e-9)
            return;
        loop.push_back(Vertex{p, 0, 0});
    }

    Layer* layerNamed(const QString& name)
    {
        const QString key = name.toUpper();
        auto it = layers_.find(key);
        if (it != layers_.end())
            return &s.layers[static_cast<std::size_t>(indexById(s.layers, it->second))];
        Layer l;
        l.id = s.nextId++;
        l.name = name;
        l.colour = aciColour(7);
        s.layers.push_back(l);
        layers_[key] = l.id;
        return &s.layers.back();
    }

    int lineStyleFor(const std::string& raw, int layerId)
    {
        const QString name = decode(raw);
        const QString u = name.toUpper();
        if (u.isEmpty() || u == QLatin1String("BYLAYER")) {
            auto it = layerLineType_.find(layerId);
            return it != layerLineType_.end() ? it->second : s.lineStyles.front().id;
        }
        if (u == QLatin1String("BYBLOCK") || u == QLatin1String("CONTINUOUS"))
            return s.lineStyles.front().id;
        const int i = indexByName(s.lineStyles, name);
        if (i >= 0)
            return s.lineStyles[static_cast<std::size_t>(i)].id;
        LineStyle l;
        l.id = s.nextId++;
        l.name = name;
        s.lineStyles.push_back(l);
        return l.id;
    }

    // The hatch style a hatch is drawn in: its pattern as the file gives its
    // lines; for a named pattern without them, that pattern's standard
    // definition (in the drawing's units). A style of the pattern's name
    // with another definition already made, a new one of a numbered name.
    int hatchStyleFor(const HatchPending& hp)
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
    int solidHatchStyle()
    {
        HatchPending hp;
        hp.solid = true;
        return hatchStyleFor(hp);
    }

    // The definition of a pattern the file names without its lines: the
    // standard one, in the drawing's units; lines by the spacing for a
    // user-defined one; one family of 45 degree lines for a name not known.
    QString standardPattern(const HatchPattern& p, const QString& name) const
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

    int blockIdFor(const QString& name)
    {
        const QString key = name.toUpper();
        auto it = blocks_.find(key);
        if (it != blocks_.end())
            return it->second;
        const int id = s.nextId++;
        blocks_[key] = id;
        return id;
    }

    Header header()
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

    Header headerOf(const std::string& layerRaw, const std::string& lineTypeRaw, int aci, int rgb24, bool paper)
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
    void drainFast(int seq)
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

    void outputWith(const Header& h, Geometry g)
    {
        auto e = std::make_shared<Entity>();
        e->g = std::move(g);
        place(h, std::move(e));
    }

    // An entity with its geometry set into the block being read or the page.
    void place(const Header& h, std::shared_ptr<Entity> e)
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

    void output(Geometry g) { outputWith(header(), std::move(g)); }

    // Whether the entity's extrusion is -Z.
    bool mirrored()
    {
        const double* n = getExtrusion()->getDirection();
        return isMirroring(n[0], n[1], n[2]);
    }

    // Geometry given in the entity's own coordinate system.
    void outputOcs(Geometry g)
    {
        const Header h = header();
        outputWith(h, mirrored() ? mirrorX(std::move(g)) : std::move(g));
    }
    void outputPolylineWith(const Header& h, const std::vector<Vec2>& pts, bool closed)
    {
        if (pts.size() < 2)
            return;
        PolylineEnt p;
        p.closed = closed;
        for (Vec2 q : pts)
            p.v.push_back(Vertex{q, 0, 0});
        outputWith(h, std::move(p));
    }
    void outputPolyline(const std::vector<Vec2>& pts, bool closed) { outputPolylineWith(header(), pts, closed); }

    DimEnt dimBase(const DL_DimensionData& d)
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
    void outputDim(DimEnt e) { output(std::move(e)); }
    // A linear dimension's text where the file has its middle: the layout
    // places a text by the middle of its baseline.
    void outputDim(DimEnt e, const DL_DimensionData& d)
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

    void closeLoop()
    {
        if (hatch_.loop.size() >= 2)
            hatch_.h.loops.push_back(std::move(hatch_.loop));
        hatch_.loop.clear();
        hatch_.open = false;
    }

    template <class Corners>
    void addFilledCorners(const Corners& d)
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

    // A leader: its path, and an arrow at its first point when it has one,
    // the size of a dimension's.
    void flushLeader()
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

    // How finely the file's curves are drawn: within a small share of their
    // own size (smooth in print), and never coarser than a cut-out is made
    // to, in the drawing's unit.
    SplineSampling curveSampling() const
    {
        SplineSampling s;
        s.tolerance = kCurvePrecisionMm / (unitMillimetres > 0 ? unitMillimetres : 1.0);
        return s;
    }

    // Finish an entity that arrives in several callbacks.
    void flush()
    {
        if (leader_.active)
            flushLeader();
        if (poly_.active) {
            Pending p = std::move(poly_);
            poly_ = Pending{};
            if (!p.skip)
                polylinePieces(std::move(p.v), p.closed, p.mirror,
                               [&](Geometry g) { outputWith(p.header, std::move(g)); });
        }
        if (spline_.active) {
            SplinePending sp = std::move(spline_);
            spline_ = SplinePending{};
            SplinePath path =
                sp.closed || sp.periodic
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

    const DxfLimits& lim_;
    std::map<QString, int> layers_, blocks_, dimStyleIds_;
    std::map<int, int> layerLineType_;
    std::vector<double> dashes_;
    std::vector<FastEntity> fast_;
    std::vector<std::string> names_;
    std::vector<HatchPattern> hatches_;
    std::map<QString, int> hatchStyles_;  // by upper-case name and definition
    std::vector<MTextColumns> mtexts_;
    std::set<int> invisible_;           // handles of the records not to be drawn
    std::set<QString> unplotted_;       // layers not printed, in capitals
    std::set<QString> verticalStyles_;  // text styles written top to bottom, in capitals
    std::size_t nextFast_ = 0, nextMText_ = 0;
    std::string lastLayerRaw_;
    int lastLayerId_ = -1;
    std::shared_ptr<Block> block_;
    bool inBlock_ = false, skipBlock_ = false, modelBlock_ = false;
    Pending poly_;
    SplinePending spline_;
    HatchPending hatch_;
    LeaderPending leader_;
    std::string mtext_;
    std::size_t count_ = 0;
};

}  // namespace

Colour aciColour(int aci)
{
    int r = 0, g = 0, b = 0;
    static const int basic[10][3] = {{0, 0, 0},   {255, 0, 0},   {255, 255, 0}, {0, 255, 0},     {0, 255, 255},
                                     {0, 0, 255}, {255, 0, 255}, {0, 0, 0},     {128, 128, 128}, {192, 192, 192}};
    static const int greys[6] = {51, 91, 132, 173, 214, 255};
    if (aci >= 1 && aci <= 9) {
        r = basic[aci][0];
        g = basic[aci][1];
        b = basic[aci][2];
    } else if (aci >= 250 && aci <= 255) {
        r = g = b = greys[aci - 250];
    } else if (aci >= 10 && aci <= 249) {
        // Hue in steps of 15 degrees; five shades, each full and pale.
        static const double shade[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
        const double hue = ((aci / 10) - 1) * 15.0;
        const double v = shade[(aci % 10) / 2];
        const bool pale = aci % 2 == 1;
        const double hh = hue / 60.0;
        const double x = 1 - std::fabs(std::fmod(hh, 2.0) - 1);
        double c[3] = {0, 0, 0};
        switch (static_cast<int>(hh)) {
        case 0:
            c[0] = 1;
            c[1] = x;
            break;
        case 1:
            c[0] = x;
            c[1] = 1;
            break;
        case 2:
            c[1] = 1;
            c[2] = x;
            break;
        case 3:
            c[1] = x;
            c[2] = 1;
            break;
        case 4:
            c[0] = x;
            c[2] = 1;
            break;
        default:
            c[0] = 1;
            c[2] = x;
            break;
        }
        int out[3];
        for (int i = 0; i < 3; ++i)
            out[i] = static_cast<int>(255 * v * (pale ? 0.5 + 0.5 * c[i] : c[i]));
        r = out[0];
        g = out[1];
        b = out[2];
    }
    return 0x80000000u | static_cast<Colour>(b) << 16 | static_cast<Colour>(g) << 8 | static_cast<Colour>(r);
}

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

namespace {

// Every coordinate and size times k. Blocks are scaled with the rest, so an
// insert keeps its own scale and only moves.
void scaleDrawing(DocState& s, double k)
{
    const Affine m = Affine::scaling(k, k);
    auto scaled = [&](const Entity& e) {
        if (const auto* in = std::get_if<InsertEnt>(&e.g)) {
            Entity out = e;
            std::get<InsertEnt>(out.g).p = in->p * k;
            return out;
        }
        return transformed(e, m);
    };
    for (std::size_t i = 0; i < s.store.size(); ++i)
        if (s.store[i])
            s.store.mut(i) = std::make_shared<Entity>(scaled(*s.store[i]));
    for (auto& b : s.blocks) {
        b->base = b->base * k;
        for (EntityPtr& e : b->entities)
            if (e)
                e = std::make_shared<Entity>(scaled(*e));
    }
    if (s.points.size > 0)
        s.points.size *= k;
    for (LineStyle& l : s.lineStyles) {
        QStringList dashes = l.description.split(QStringLiteral(", "), Qt::SkipEmptyParts);
        for (QString& d : dashes)
            d = QString::number(d.toDouble() * k, 'g', 17);
        l.description = dashes.join(QStringLiteral(", "));
    }
}

// The header's dimension variables into the style the imported dimensions
// use, sizes in millimetres (k of them in a drawing unit). Lengths are shown
// in the drawing's own unit, times its linear factor.
template <class Vars>
void applyDimVars(DimStyle& d, const Vars& v, double k)
{
    auto size = [&](int prop, double value) {
        const double mm = v.scaled(value) * k;
        if (value > 0 && std::isfinite(mm) && mm <= kMaxCoordinate)
            d.set(prop, mm);
    };
    size(prop::DimTextHeight, v.text);
    size(prop::DimExtOffset, v.extOffset);
    size(prop::DimExtExtension, v.extExtension);
    size(prop::DimTextGap, v.gap);
    if (v.tick > 0) {
        size(prop::DimArrowLength, v.tick * 2);
        d.set(prop::DimArrowKind, 1);
    } else {
        if (v.arrow > 0) {
            size(prop::DimArrowLength, v.arrow);
            size(prop::DimArrowHeight, v.arrow / 3);
            d.set(prop::DimArrowKind, 0);
        }
        if (v.arrowKind >= 0)
            d.set(prop::DimArrowKind, v.arrowKind);
    }
    const double factor = (v.factor > 0 ? v.factor : 1.0) / k;
    if (factor != 1.0 && std::isfinite(factor) && factor > 0)
        d.set(prop::DimLinearFactor, factor);
}

// A file refused: textId says what, why (when given) why.
FileResult refused(int textId, const FileReason& why = {}, const QString& detail = {})
{
    FileResult r{FileStatus::Damaged, textId, detail, {}};
    if (why.textId)
        r.reasons.push_back(why);
    return r;
}

// The file's bytes are let go once scanned (when the caller hands them
// over): only what dxflib is to read and the entities already made remain.

FileResult importDxf(Document& doc, QByteArray data, const DxfLimits& limits, bool fast,
                     std::function<void(const char*)> release = {})
{
    if (data.size() > limits.maxFileBytes)
        return refused(text::DxfTooLarge);
    if (isBinaryDxf(data)) {
        QByteArray asText;
        FileReason why;
        const BinaryDxf b = binaryDxfToText(data, limits.maxFileBytes, asText, why);
        if (b != BinaryDxf::Read)
            return refused(b == BinaryDxf::TooLarge ? text::DxfTooLarge : text::DxfDamaged, why);
        data = QByteArray();
        return importDxf(doc, std::move(asText), limits, fast);
    }
    ScanResult sc = Scanner(data, limits, fast, std::move(release)).run();
    data = QByteArray();
    if (!sc.ok)
        return refused(sc.tooLarge ? text::DxfTooLarge : text::DxfDamaged, sc.why);
    if (sc.tooLarge)
        return refused(text::DxfTooLarge, {text::DxfBeyondLimits, {}});
    for (DimVars& v : sc.dimStyles)
        resolveArrowKind(v, sc.blockRecords);
    Importer imp(limits, sc);
    try {
        std::istringstream in(std::move(sc.forDxflib));
        DL_Dxf dxf;
        if (!dxf.in(in, &imp))
            return refused(text::DxfDamaged, {text::DxfUnreadable, {}});
    } catch (const std::exception& e) {
        return refused(text::DxfDamaged, {text::DxfUnreadable, {}}, QString::fromLocal8Bit(e.what()));
    }
    imp.finish();
    if (imp.tooLarge)
        return refused(text::DxfTooLarge, {text::DxfBeyondLimits, {}});
    breakBlockCycles(imp.s);
    if (expandedEntityCount(imp.s) > kMaxExpandedEntities)
        return refused(text::TooComplex);
    FileResult r;
    // Scaled, a coordinate may grow beyond the drawing's range (or what a
    // number holds): its entity is left out below.
    const DrawingUnit unit = drawingUnit(imp.insUnits);
    applyDimVars(imp.s.dimStyles.front(), imp.dimVars, unit.mm > 0 ? unit.mm : 1.0);
    // A style of the file starts from the header's and takes what it gives.
    for (std::size_t i = 1; i < imp.s.dimStyles.size(); ++i) {
        DimStyle& d = imp.s.dimStyles[i];
        const auto v = std::find_if(imp.fileDimStyles.begin(), imp.fileDimStyles.end(),
                                    [&](const DimVars& f) { return f.name == d.name; });
        if (v == imp.fileDimStyles.end())
            continue;
        d.v = imp.s.dimStyles.front().v;
        d.set(prop::DimLinearFactor, 0);
        if (v->decimals >= 0) {
            d.set(prop::DimDecimals, v->decimals);
            d.set(prop::DimRounding, 0);
        }
        if (v->zeros >= 0)
            d.set(prop::DimZeroSuppression, v->zeros);
        if (v->angleDecimals >= 0)
            d.set(prop::DimAngleDecimals, v->angleDecimals + 1);
        applyDimVars(d, v->over(imp.dimVars), unit.mm > 0 ? unit.mm : 1.0);
    }
    if (unit.mm > 0) {
        scaleDrawing(imp.s, unit.mm);
        r.textId = text::DxfUnitsConverted;
        r.reasons.push_back({unit.textId, {}});
    } else if (imp.insUnits > 0 && imp.insUnits != 4) {
        r.textId = text::DxfUnits;
        r.detail = QStringLiteral("$INSUNITS %1").arg(imp.insUnits);
    }
    // Entities reaching beyond the drawing's range, in millimetres, are left
    // out and counted as those whose numbers cannot be read.
    std::size_t firstLine = sc.skipped > 0 ? sc.firstSkippedLine : 0;
    const std::size_t outOfRange = Document::leaveOutOfRange(imp.s, [&](std::size_t slot) {
        const int seq = imp.storeSeqs[slot];
        const std::size_t line = seq > 0 && static_cast<std::size_t>(seq) < sc.recordLines.size()
                                     ? sc.recordLines[static_cast<std::size_t>(seq)]
                                     : 0;
        if (line > 0 && (firstLine == 0 || line < firstLine))
            firstLine = line;
    });
    const std::size_t unreadable = sc.skipped + outOfRange;
    const DxfLeftOut& left = sc.leftOut;
    if (const std::size_t skipped = unreadable + left.inPaper() + left.ofOtherKinds(); skipped > 0) {
        // What was left out matters more than the units: said first, with
        // each cause after it. Entities on layers the file turns off or
        // freezes are not counted: they are in the drawing, hidden as the
        // file asks, and show when their layer is turned on.
        r.textId = text::DxfSkipped;
        const QString count = QString::number(skipped);
        std::vector<FileReason> why{firstLine > 0
                                        ? FileReason{text::SkippedFromLine, {count, QString::number(firstLine)}}
                                        : FileReason{text::Skipped, {count}}};
        auto add = [&why](int id, std::size_t n, const QString& more = {}) {
            if (n > 0)
                why.push_back(more.isEmpty() ? FileReason{id, {QString::number(n)}}
                                             : FileReason{id, {QString::number(n), more}});
        };
        add(text::SkippedUnreadable, unreadable);
        add(text::SkippedInPaperSpace, left.inPaper());
        add(text::SkippedKinds, left.ofOtherKinds(), left.otherKinds());
        r.reasons.insert(r.reasons.begin(), why.begin(), why.end());
    }
    if (sc.patternsCut > 0) {
        if (r.textId == 0)
            r.textId = text::HatchPatternsCut;
        else
            r.reasons.push_back({text::HatchPatternsCut, {}});
    }
    doc.replaceState(std::move(imp.s));
    return r;
}

}  // namespace

FileResult importDxfData(Document& doc, const QByteArray& data, const DxfLimits& limits)
{
    return importDxf(doc, data, limits, true);
}

FileResult importDxfDataThroughReader(Document& doc, const QByteArray& data, const DxfLimits& limits)
{
    return importDxf(doc, data, limits, false);
}

FileResult importDxfFile(Document& doc, const QString& path, const DxfLimits& limits)
{
    if (!QFileInfo::exists(path))
        return fail(FileStatus::Missing, text::FileMissing, path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(FileStatus::Unreadable, text::FileUnreadable, f.errorString());
    if (f.size() > limits.maxFileBytes)
        return refused(text::DxfTooLarge);
    // The scan's buffers take up to twice the file's size (reserved, touched
    // only as they fill) and the entities some twice more.
    const HeapRoom room(static_cast<std::size_t>(f.size()) * 4);
    // Mapped, the file is read in place and the pages the scan has passed
    // are given back as it goes: a large drawing is not held twice, as
    // text and as entities.
    if (f.size() > 0) {
        if (uchar* map = f.map(0, f.size())) {
            const char* base = reinterpret_cast<const char*>(map);
            const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
            std::uintptr_t done = reinterpret_cast<std::uintptr_t>(base);
            auto release = [&](const char* upTo) {
                const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(upTo) - page) / page * page;
                if (end <= done)
                    return;
                madvise(reinterpret_cast<void*>(done), end - done, MADV_DONTNEED);
                done = end;
            };
            if (done % page != 0)
                done = (done / page + 1) * page;
            FileResult r =
                importDxf(doc, QByteArray::fromRawData(base, static_cast<qsizetype>(f.size())), limits, true, release);
            f.unmap(map);
            if (r.ok())
                doc.path = path;
            return r;
        }
    }
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return fail(FileStatus::Unreadable, text::FileUnreadable, f.errorString());
    f.close();
    FileResult r = importDxf(doc, std::move(data), limits, true);
    if (r.ok())
        doc.path = path;
    return r;
}

}  // namespace cad
