/*
 * Saves a drawing as one stream of bytes, lowest byte first, and loads it back. The write and read
 * routines mirror each other field by field, so a change to one order needs the same change in the
 * other, and a version test for files already written. Loading checks a file's size and its two
 * ends, reads it whole, parses it into a fresh state and hands that to the document once all
 * checks have passed. The readers share one cursor whose first failure sticks, so the parts run in
 * sequence and the outcome is tested once at the end.
 */
#include "platform/cad/NativeFile.h"

#include "platform/cad/EngineTexts.h"
#include "platform/cad/HatchPatterns.h"
#include "platform/cad/HeapRoom.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cad {

namespace {

// The last two bytes are a line end on purpose of the comparison: a copy that converts line ends
// changes them, and the file is then refused at its start instead of being read with shifted
// fields.
constexpr char kMagic[8] = {'T', 'V', 'X', 'D', 'O', 'C', '\r', '\n'};
constexpr char kEnd[8] = {'T', 'V', 'X', 'E', 'N', 'D', '\r', '\n'};
// Tags run from 0 to 9. A new kind needs this raised together with a new case in readEntity: a tag
// let through without a case would leave the entity with its default geometry.
constexpr int kEntityTags = 10;

// Collects the stream in memory, so nothing reaches the disk until it is complete. Numbers are
// split into bytes by shifts, which gives the same file whatever the byte order of the machine.
class Writer {
public:
    QByteArray buf;
    void raw(const void* p, std::size_t n) { buf.append(static_cast<const char*>(p), static_cast<qsizetype>(n)); }
    void u8(int v) { buf.append(static_cast<char>(v)); }
    void u32(quint32 v)
    {
        // The value 0x01020304 is stored as 04 03 02 01.
        unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        raw(b, 4);
    }
    void i32(int v) { u32(static_cast<quint32>(v)); }
    void f64(double d)
    {
        quint64 v;
        // The bits are copied rather than converted, so a double comes back exactly as it was;
        // reading it through a cast pointer would break the language's aliasing rules.
        std::memcpy(&v, &d, 8);
        u32(static_cast<quint32>(v));
        u32(static_cast<quint32>(v >> 32));
    }
    void pt(Vec2 p)
    {
        f64(p.x);
        f64(p.y);
    }
    void str(const QString& s)
    {
        const QByteArray u = s.toUtf8();
        // The length counts UTF-8 bytes, not characters: "é" is stored as the length 2 followed by
        // C3 A9.
        u32(static_cast<quint32>(u.size()));
        buf.append(u);
    }
    void count(std::size_t n) { u32(static_cast<quint32>(n)); }
};

// A cursor over bytes it does not own: the array given must outlive it and stay unchanged. The
// position moves only after need has agreed, so it cannot pass the end and left() cannot wrap
// below zero. After a failure the reads return zero or empty values and the position stands still.
class Reader {
public:
    Reader(const QByteArray& d) : p_(d.constData()), n_(static_cast<std::size_t>(d.size())) {}
    bool fail = false;
    QString why;
    quint32 version = 0;  // of the file being read
    std::size_t pos() const { return at_; }
    std::size_t left() const { return n_ - at_; }

    bool need(std::size_t k)
    {
        if (fail)
            return false;
        // Compared with what is left rather than by adding k to the position, so that a huge k
        // cannot overflow the sum.
        if (k > left()) {
            setFail(QStringLiteral("unexpected end of file"));
            return false;
        }
        return true;
    }
    void setFail(const QString& w)
    {
        // The first failure keeps its message. Later ones are mostly consequences of it and would
        // hide the place where the data went wrong.
        if (!fail)
            why = QStringLiteral("%1 at byte %2").arg(w).arg(at_);
        fail = true;
    }
    bool bytes(const char* expect, std::size_t k)
    {
        if (!need(k))
            return false;
        // A mismatch still moves the position and does not fail the reader; the caller decides
        // what it means. Too few bytes do fail it, through need.
        const bool same = std::memcmp(p_ + at_, expect, k) == 0;
        at_ += k;
        return same;
    }
    int u8()
    {
        if (!need(1))
            return 0;
        return static_cast<unsigned char>(p_[at_++]);
    }
    quint32 u32()
    {
        if (!need(4))
            return 0;
        const auto* b = reinterpret_cast<const unsigned char*>(p_ + at_);
        at_ += 4;
        return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
    }
    int i32() { return static_cast<int>(u32()); }
    double f64()
    {
        // The two initialisers run from left to right, so the low half is read first, as f64 of
        // the writer stored it.
        const quint64 lo = u32(), hi = u32();
        const quint64 v = lo | hi << 32;
        double d;
        std::memcpy(&d, &v, 8);
        // Infinity and NaN fail the whole file, so no later arithmetic on the drawing has to
        // expect them from here. The position reported lies after the number: one in bytes 40 to
        // 47 is reported at byte 48. A read cut short gives zeros, which pass this test and leave
        // the earlier message in place.
        if (!std::isfinite(d)) {
            setFail(QStringLiteral("invalid number"));
            return 0.0;
        }
        return d;
    }
    Vec2 pt()
    {
        const double x = f64();
        return {x, f64()};
    }
    QString str()
    {
        const quint32 k = u32();
        // The length is checked against the bytes left before any text is made, so a false length
        // costs no memory. Bytes that are not valid UTF-8 become replacement characters rather
        // than a failure.
        if (!need(k))
            return {};
        const QString s = QString::fromUtf8(p_ + at_, static_cast<qsizetype>(k));
        at_ += k;
        return s;
    }
    // A count of records of at least minSize bytes each.
    std::size_t count(std::size_t minSize)
    {
        const quint32 k = u32();
        if (fail)
            return 0;
        // Bounds the memory callers reserve by the size of the file. With 100 bytes left and
        // records of at least 32, a count of 3 passes and 4 fails. The division cannot overflow as
        // a product could. minSize must not be zero, nor larger than the smallest record of any
        // version still read, or good files would be refused.
        if (static_cast<std::size_t>(k) > left() / minSize) {
            setFail(QStringLiteral("count out of range"));
            return 0;
        }
        return k;
    }

private:
    const char* p_;
    std::size_t n_;
    std::size_t at_ = 0;
};

void writeVertex(Writer& w, const Vertex& v)
{
    w.pt(v.p);
    w.f64(v.radius);
    w.f64(v.bulge);
}

void writeEntity(Writer& w, const Entity& e)
{
    // The tag is the index of the geometry's type in the variant, so the order of the variant's
    // alternatives is part of the file format: a new type goes at the end, or old files would be
    // read as other kinds.
    w.u8(static_cast<int>(e.g.index()));
    w.i32(e.layerId);
    w.i32(e.lineStyleId);
    w.u32(e.colour);
    w.u8(e.ownColour ? 1 : 0);
    w.i32(e.page);
    w.f64(e.width);
    w.u8(e.visible ? 1 : 0);
    std::visit(
        [&](const auto& g) {
            using T = std::decay_t<decltype(g)>;
            // One branch is compiled for each type the variant can hold. The fields of a branch
            // follow the order of the matching read function, which has no names or lengths to
            // find its way by.
            if constexpr (std::is_same_v<T, PointEnt>) {
                w.pt(g.p);
            } else if constexpr (std::is_same_v<T, LineEnt>) {
                w.pt(g.a);
                w.pt(g.b);
            } else if constexpr (std::is_same_v<T, PolylineEnt>) {
                w.i32(g.smooth);
                w.u8(g.closed ? 1 : 0);
                w.f64(g.radius);
                w.count(g.v.size());
                for (const Vertex& v : g.v)
                    writeVertex(w, v);
            } else if constexpr (std::is_same_v<T, CircleEnt>) {
                w.pt(g.c);
                w.f64(g.r);
            } else if constexpr (std::is_same_v<T, ArcEnt>) {
                w.pt(g.c);
                w.f64(g.r);
                w.f64(g.start);
                w.f64(g.sweep);
            } else if constexpr (std::is_same_v<T, TextEnt>) {
                w.pt(g.p);
                w.str(g.text);
                w.f64(g.height);
                w.f64(g.widthScale);
                w.i32(g.align);
                w.f64(g.angle);
                w.i32(g.styleId);
            } else if constexpr (std::is_same_v<T, InsertEnt>) {
                w.pt(g.p);
                w.i32(g.blockId);
                w.f64(g.angle);
                w.f64(g.sx);
                w.f64(g.sy);
            } else if constexpr (std::is_same_v<T, HatchEnt>) {
                w.i32(g.styleId);
                w.f64(g.scale);
                w.f64(g.angle);
                // Counts are nested here: first the number of loops, then before each loop the
                // number of its vertices.
                w.count(g.loops.size());
                for (const auto& loop : g.loops) {
                    w.count(loop.size());
                    for (const Vertex& v : loop)
                        writeVertex(w, v);
                }
            } else if constexpr (std::is_same_v<T, RectEnt>) {
                w.pt(g.c);
                w.f64(g.w);
                w.f64(g.h);
                w.f64(g.angle);
                w.f64(g.radius);
            } else if constexpr (std::is_same_v<T, DimEnt>) {
                w.i32(static_cast<int>(g.type));
                w.pt(g.c);
                w.pt(g.p1);
                w.pt(g.p2);
                w.f64(g.pos);
                w.i32(g.styleId);
                w.u8(g.ownText ? 1 : 0);
                w.str(g.text);
                w.u8(g.hasTextPos ? 1 : 0);
                w.pt(g.textPos);
            } else {
                // Depends on T, so it stops the build only when a type reaches this branch; a kind
                // added to the variant cannot be left out of the file unnoticed.
                static_assert(kUnhandledKind<T>, "an entity kind is not handled here");
            }
        },
        e.g);
}

Vertex readVertex(Reader& r)
{
    Vertex v;
    v.p = r.pt();
    v.radius = r.f64();
    v.bulge = r.f64();
    return v;
}

// Four doubles of 8 bytes each: x, y, radius and bulge, as writeVertex stores them.
constexpr std::size_t kVertexSize = 32;
// A lower bound, not an exact size. The smallest entity, a point in version 1, takes 18 bytes of
// common fields and 16 of geometry, 34 in all, so a true count always passes. Fields added in
// later versions must not raise it above that, since older files do not have them.
constexpr std::size_t kMinEntitySize = 14 + 16;

// The geometry of each kind, in the order writeEntity writes it.
LineEnt readLine(Reader& r)
{
    LineEnt l;
    l.a = r.pt();
    l.b = r.pt();
    return l;
}

PolylineEnt readPolyline(Reader& r)
{
    PolylineEnt p;
    p.smooth = r.i32();
    p.closed = r.u8() != 0;
    p.radius = r.f64();
    // After this failure the count below returns 0, so nothing is reserved and the loop does not
    // run.
    if (p.smooth != 0 && p.smooth != 7 && p.smooth != 8 && p.smooth != 9)
        r.setFail(QStringLiteral("unknown polyline kind"));
    const std::size_t n = r.count(kVertexSize);
    p.v.reserve(n);
    for (std::size_t i = 0; i < n && !r.fail; ++i)
        p.v.push_back(readVertex(r));
    return p;
}

CircleEnt readCircle(Reader& r)
{
    CircleEnt c;
    c.c = r.pt();
    c.r = r.f64();
    return c;
}

ArcEnt readArc(Reader& r)
{
    ArcEnt a;
    a.c = r.pt();
    a.r = r.f64();
    a.start = r.f64();
    a.sweep = r.f64();
    return a;
}

TextEnt readText(Reader& r)
{
    TextEnt t;
    t.p = r.pt();
    t.text = r.str();
    t.height = r.f64();
    t.widthScale = r.f64();
    t.align = r.i32();
    t.angle = r.f64();
    t.styleId = r.i32();
    if (t.align < 0 || t.align > 8)
        r.setFail(QStringLiteral("invalid text alignment"));
    return t;
}

InsertEnt readInsert(Reader& r)
{
    InsertEnt in;
    in.p = r.pt();
    in.blockId = r.i32();
    in.angle = r.f64();
    in.sx = r.f64();
    in.sy = r.f64();
    return in;
}

HatchEnt readHatch(Reader& r)
{
    HatchEnt h;
    h.styleId = r.i32();
    h.scale = r.f64();
    h.angle = r.f64();
    // Each loop takes at least the 4 bytes of its own vertex count, which is what an empty loop
    // consists of.
    const std::size_t loops = r.count(4);
    for (std::size_t i = 0; i < loops && !r.fail; ++i) {
        const std::size_t n = r.count(kVertexSize);
        std::vector<Vertex> loop;
        loop.reserve(n);
        for (std::size_t k = 0; k < n && !r.fail; ++k)
            loop.push_back(readVertex(r));
        h.loops.push_back(std::move(loop));
    }
    return h;
}

RectEnt readRect(Reader& r)
{
    RectEnt q;
    q.c = r.pt();
    q.w = r.f64();
    q.h = r.f64();
    q.angle = r.f64();
    q.radius = r.f64();
    return q;
}

DimEnt readDimension(Reader& r)
{
    DimEnt d;
    const int type = r.i32();
    if (type < 0 || type > 7)
        r.setFail(QStringLiteral("unknown dimension kind"));
    // The cast is given 0 for a number outside the range, so the field holds a known kind even in
    // the moments before the failed entity is dropped.
    d.type = static_cast<DimType>(type < 0 || type > 7 ? 0 : type);
    d.c = r.pt();
    d.p1 = r.pt();
    d.p2 = r.pt();
    d.pos = r.f64();
    d.styleId = r.i32();
    d.ownText = r.u8() != 0;
    d.text = r.str();
    d.hasTextPos = r.u8() != 0;
    d.textPos = r.pt();
    return d;
}

// Returns false once the reader has failed, and e may then be partly filled: the callers keep it
// only on true. The pages must have been read before, as pageCount is what the entity's page is
// checked against.
bool readEntity(Reader& r, Entity& e, int pageCount)
{
    const int tag = r.u8();
    e.layerId = r.i32();
    e.lineStyleId = r.i32();
    e.colour = r.u32();
    e.ownColour = r.u8() != 0;
    e.page = r.i32();
    // Version 1 has no bytes for the width, and versions 1 and 2 none for the visibility. Reading
    // them regardless would take the first bytes of the geometry and shift all that follows.
    e.width = r.version >= 2 ? r.f64() : -1.0;
    e.visible = r.version >= 3 ? r.u8() != 0 : true;
    if (r.fail)
        return false;
    if (tag >= kEntityTags) {
        r.setFail(QStringLiteral("unknown entity kind"));
        return false;
    }
    // Pages are indices into the file's own page table: with two pages, 0 and 1 pass. Negative
    // ones are refused as well, and writeNative leaves such entities of the store out.
    if (e.page < 0 || e.page >= pageCount) {
        r.setFail(QStringLiteral("entity on a missing page"));
        return false;
    }
    // The cases repeat the order of the variant's alternatives, which writeEntity stores as the
    // tag. The check above has already refused other values, so no default is needed.
    switch (tag) {
    case 0: e.g = PointEnt{r.pt()}; break;
    case 1: e.g = readLine(r); break;
    case 2: e.g = readPolyline(r); break;
    case 3: e.g = readCircle(r); break;
    case 4: e.g = readArc(r); break;
    case 5: e.g = readText(r); break;
    case 6: e.g = readInsert(r); break;
    case 7: e.g = readHatch(r); break;
    case 8: e.g = readRect(r); break;
    case 9: e.g = readDimension(r); break;
    }
    return !r.fail;
}

FileResult failure(FileStatus s, int textId, const QString& detail = {})
{
    return FileResult{s, textId, detail, {}};
}

// The parts of a file, in the order writeNative writes them. Each reads on
// while the reader has not failed; what it read before a failure is
// dropped with the whole file.
void readPages(Reader& r, DocState& s)
{
    // The smallest page has an empty name, which still takes its 4-byte length: 4 + 4 + 4 + 8 + 8
    // + 4 = 32. The minimum sizes of the other tables are reckoned the same way.
    const std::size_t pages = r.count(32);
    for (std::size_t i = 0; i < pages && !r.fail; ++i) {
        Page p;
        p.name = r.str();
        p.paper = r.i32();
        p.orientation = r.i32();
        p.width = r.f64();
        p.height = r.f64();
        p.colour = r.u32();
        s.pages.push_back(p);
    }
    // Entities are placed by page index and the active page falls back to page 0, so at least one
    // page has to exist.
    if (!r.fail && s.pages.empty())
        r.setFail(QStringLiteral("no page"));
}

void readLayers(Reader& r, DocState& s)
{
    // The 26 bytes leave out the plot flag, which came with version 3; counting it could refuse a
    // layer table of an older file.
    const std::size_t layers = r.count(26);
    for (std::size_t i = 0; i < layers && !r.fail; ++i) {
        Layer l;
        l.id = r.i32();
        l.name = r.str();
        l.colour = r.u32();
        l.width = r.f64();
        l.fill = r.u32();
        l.visible = r.u8() != 0;
        l.locked = r.u8() != 0;
        l.plot = r.version >= 3 ? r.u8() != 0 : true;
        s.layers.push_back(l);
    }
}

void readLineStyles(Reader& r, DocState& s)
{
    const std::size_t lines = r.count(12);
    for (std::size_t i = 0; i < lines && !r.fail; ++i) {
        LineStyle l;
        l.id = r.i32();
        l.name = r.str();
        l.description = r.str();
        s.lineStyles.push_back(l);
    }
}

void readTextStyles(Reader& r, DocState& s)
{
    const std::size_t texts = r.count(14);
    for (std::size_t i = 0; i < texts && !r.fail; ++i) {
        TextStyle t;
        t.id = r.i32();
        t.name = r.str();
        t.font = r.str();
        t.filled = r.u8() != 0;
        t.byLines = r.u8() != 0;
        s.textStyles.push_back(t);
    }
}

void readDimStyles(Reader& r, DocState& s)
{
    const std::size_t dims = r.count(12);
    for (std::size_t i = 0; i < dims && !r.fail; ++i) {
        DimStyle d;
        d.id = r.i32();
        d.name = r.str();
        const std::size_t k = r.count(8);
        for (std::size_t j = 0; j < k && !r.fail; ++j) {
            const double x = r.f64();
            // The file says how many values it holds, and that may differ from the size of the
            // array. Surplus values are read and dropped so that the next style starts at the
            // right byte; missing ones keep their defaults.
            if (j < d.v.size())
                d.v[j] = x;
        }
        s.dimStyles.push_back(d);
    }
}

// A definition longer than a drawing keeps is cut to size (as a DXF
// pattern is); answers how many were.
std::size_t readHatchStyles(Reader& r, DocState& s)
{
    std::size_t cut = 0;
    const std::size_t hatches = r.count(12);
    for (std::size_t i = 0; i < hatches && !r.fail; ++i) {
        HatchStyle h;
        h.id = r.i32();
        h.name = r.str();
        h.definition = r.str();
        bool longer = false;
        // Parsed here to learn whether the definition is too long. One that fits keeps its text
        // exactly as the file has it; only one that was cut is written anew from the families
        // kept.
        const std::vector<HatchFamily> kept = parseHatchFamilies(h.definition, &longer);
        if (longer) {
            h.definition = definitionText(kept);
            ++cut;
        }
        s.hatchStyles.push_back(h);
    }
    return cut;
}

// The current entries of the tables, the id counter, the text defaults, the
// grid and (from version 2) how points are drawn.
void readSettings(Reader& r, DocState& s, quint32 version)
{
    s.curLayer = r.i32();
    s.curLineStyle = r.i32();
    s.curTextStyle = r.i32();
    s.curDimStyle = r.i32();
    s.curHatchStyle = r.i32();
    // Taken as it stands; readNative checks its range and raises it above the ids in use once the
    // blocks are known.
    s.nextId = r.i32();
    s.text.align = r.i32();
    s.text.height = r.f64();
    s.text.angle = r.f64();
    s.text.widthScale = r.f64();
    if (!r.fail && (s.text.align < 0 || s.text.align > 8))
        r.setFail(QStringLiteral("invalid text alignment"));
    GridSettings& g = s.grid;
    g.show = r.u8() != 0;
    g.originX = r.f64();
    g.originY = r.f64();
    g.stepX = r.f64();
    g.stepY = r.f64();
    g.colour = r.u32();
    g.boldX = r.f64();
    g.boldY = r.f64();
    g.boldColour = r.u32();
    // Version 1 ends the settings with the grid, so the point settings keep the values of a fresh
    // state.
    if (version >= 2) {
        s.points.mode = r.i32();
        s.points.size = r.f64();
    }
}

void readBlocks(Reader& r, DocState& s, int pageCount)
{
    // An empty block takes 28 bytes: id 4, name length 4, base point 16 and entity count 4.
    const std::size_t blocks = r.count(28);
    for (std::size_t i = 0; i < blocks && !r.fail; ++i) {
        auto b = std::make_shared<Block>();
        b->id = r.i32();
        b->name = r.str();
        b->base = r.pt();
        const std::size_t n = r.count(kMinEntitySize);
        // The count has been checked against the bytes left, so the room reserved stays in
        // proportion to the file.
        b->entities.reserve(n);
        for (std::size_t k = 0; k < n && !r.fail; ++k) {
            Entity e;
            if (readEntity(r, e, pageCount))
                b->entities.push_back(std::make_shared<const Entity>(std::move(e)));
        }
        s.blocks.push_back(std::move(b));
    }
}

void readEntities(Reader& r, DocState& s, int pageCount)
{
    const std::size_t ents = r.count(kMinEntitySize);
    s.store.reserve(ents);
    for (std::size_t k = 0; k < ents && !r.fail; ++k) {
        auto e = std::make_shared<Entity>();
        if (readEntity(r, *e, pageCount))
            s.store.push_back(std::move(e));
    }
}

// The end marker, and nothing after it.
void readEnd(Reader& r)
{
    // With fewer than 8 bytes left, bytes fails the reader itself, and that message stands because
    // setFail keeps the first.
    if (!r.fail && !r.bytes(kEnd, 8))
        r.setFail(QStringLiteral("missing end marker"));
    // Bytes left over mean that the counts and the contents do not agree, so the file is refused
    // although each part could be read.
    if (!r.fail && r.left() != 0)
        r.setFail(QStringLiteral("data after the end marker"));
}

// The largest id the tables and the blocks use.
int largestId(const DocState& s)
{
    // Starting from 0 means that empty tables, or ids that are all negative, give 0, and the next
    // id handed out is then at least 1.
    int maxId = 0;
    auto scan = [&maxId](const auto& t) {
        for (const auto& o : t)
            maxId = std::max(maxId, o.id);
    };
    scan(s.layers);
    scan(s.lineStyles);
    scan(s.textStyles);
    scan(s.dimStyles);
    scan(s.hatchStyles);
    for (const auto& b : s.blocks)
        maxId = std::max(maxId, b->id);
    return maxId;
}

// Why data that does not start as a file of this format is refused, if it is.
std::optional<FileResult> refusedStart(const QByteArray& data)
{
    // Has to come first: a comparison of zero bytes counts as equal, so the test below would call
    // an empty file a truncated header.
    if (data.isEmpty())
        return failure(FileStatus::Damaged, text::FileDamaged, QStringLiteral("empty file"));
    if (data.size() < 8) {
        // A short file is judged by the bytes it has. "TVXD" is the beginning of the header, so
        // the file counts as damaged; "ABCD" belongs to some other format.
        if (std::memcmp(data.constData(), kMagic, static_cast<std::size_t>(data.size())) == 0)
            return failure(FileStatus::Damaged, text::FileDamaged, QStringLiteral("truncated header"));
        return failure(FileStatus::NotThisFormat, text::FileNotThisFormat);
    }
    if (std::memcmp(data.constData(), kMagic, 8) != 0)
        return failure(FileStatus::NotThisFormat, text::FileNotThisFormat);
    return std::nullopt;
}

}  // namespace

// The order of the calls is the file format, with no names or offsets stored. Pages come before
// blocks and entities because their page numbers are checked on reading, and the entities come
// last before the end marker.
QByteArray writeNative(const Document& doc)
{
    const DocState& s = doc.state();
    Writer w;
    // An estimate of 64 bytes for each entity, to spare most of the regrowing; the buffer still
    // grows if long polylines or texts need more.
    w.buf.reserve(64 + static_cast<qsizetype>(s.store.size()) * 64);
    w.raw(kMagic, 8);
    w.u32(kNativeVersion);
    w.i32(s.activePage);
    w.count(s.pages.size());
    for (const Page& p : s.pages) {
        w.str(p.name);
        w.i32(p.paper);
        w.i32(p.orientation);
        w.f64(p.width);
        w.f64(p.height);
        w.u32(p.colour);
    }
    w.count(s.layers.size());
    for (const Layer& l : s.layers) {
        w.i32(l.id);
        w.str(l.name);
        w.u32(l.colour);
        w.f64(l.width);
        w.u32(l.fill);
        w.u8(l.visible ? 1 : 0);
        w.u8(l.locked ? 1 : 0);
        w.u8(l.plot ? 1 : 0);
    }
    w.count(s.lineStyles.size());
    for (const LineStyle& l : s.lineStyles) {
        w.i32(l.id);
        w.str(l.name);
        w.str(l.description);
    }
    w.count(s.textStyles.size());
    for (const TextStyle& t : s.textStyles) {
        w.i32(t.id);
        w.str(t.name);
        w.str(t.font);
        w.u8(t.filled ? 1 : 0);
        w.u8(t.byLines ? 1 : 0);
    }
    w.count(s.dimStyles.size());
    for (const DimStyle& d : s.dimStyles) {
        w.i32(d.id);
        w.str(d.name);
        w.count(d.v.size());
        for (double x : d.v)
            w.f64(x);
    }
    w.count(s.hatchStyles.size());
    for (const HatchStyle& h : s.hatchStyles) {
        w.i32(h.id);
        w.str(h.name);
        w.str(h.definition);
    }
    w.i32(s.curLayer);
    w.i32(s.curLineStyle);
    w.i32(s.curTextStyle);
    w.i32(s.curDimStyle);
    w.i32(s.curHatchStyle);
    w.i32(s.nextId);
    w.i32(s.text.align);
    w.f64(s.text.height);
    w.f64(s.text.angle);
    w.f64(s.text.widthScale);
    const GridSettings& g = s.grid;
    w.u8(g.show ? 1 : 0);
    w.f64(g.originX);
    w.f64(g.originY);
    w.f64(g.stepX);
    w.f64(g.stepY);
    w.u32(g.colour);
    w.f64(g.boldX);
    w.f64(g.boldY);
    w.u32(g.boldColour);
    w.i32(s.points.mode);
    w.f64(s.points.size);
    w.count(s.blocks.size());
    for (const auto& b : s.blocks) {
        w.i32(b->id);
        w.str(b->name);
        w.pt(b->base);
        // The count stands before the records, so the entities are gone through twice. Both passes
        // must skip the same ones, here the null pointers; otherwise the reader would take the
        // next block's bytes for an entity.
        std::size_t n = 0;
        for (const EntityPtr& e : b->entities)
            n += e ? 1 : 0;
        w.count(n);
        for (const EntityPtr& e : b->entities)
            if (e)
                writeEntity(w, *e);
    }
    std::size_t n = 0;
    // The condition covers both tests together. Of five slots, one empty and one with an entity on
    // page -1, three are counted and three are written below.
    for (const auto& e : s.store)
        n += e && e->page >= 0 ? 1 : 0;
    w.count(n);
    for (const auto& e : s.store)
        if (e && e->page >= 0)
            writeEntity(w, *e);
    w.raw(kEnd, 8);
    return w.buf;
}

// Everything is built in a state of its own, and out is assigned in the last step, so a refused
// file leaves the caller's state as it was.
FileResult readNative(const QByteArray& data, DocState& out)
{
    if (const std::optional<FileResult> refused = refusedStart(data))
        return *refused;
    Reader r(data);
    r.bytes(kMagic, 8);
    const quint32 version = r.u32();
    // Set before the tables are read, since the readers of layers and entities look at it to know
    // which fields are there.
    r.version = version;
    if (r.fail)
        return failure(FileStatus::Damaged, text::FileDamaged, r.why);
    // Decided before anything of the body is read: a newer layout would fail somewhere in the
    // middle and be reported as damage, not as a newer version.
    if (version > kNativeVersion)
        return failure(FileStatus::NewerVersion, text::FileNewerVersion, QStringLiteral("version %1").arg(version));
    if (version == 0)
        return failure(FileStatus::Damaged, text::FileDamaged, QStringLiteral("version 0"));

    DocState s;
    // The pages must be those of the file alone, since entities refer to them by position.
    s.pages.clear();
    s.activePage = r.i32();
    readPages(r, s);
    readLayers(r, s);
    readLineStyles(r, s);
    readTextStyles(r, s);
    readDimStyles(r, s);
    const std::size_t patternsCut = readHatchStyles(r, s);
    readSettings(r, s, version);
    const int pageCount = static_cast<int>(s.pages.size());
    readBlocks(r, s, pageCount);
    readEntities(r, s, pageCount);
    readEnd(r);
    // One test covers all the parts above. After a failure the counts come back as 0, so the
    // remaining readers pass through without adding records.
    if (r.fail)
        return failure(FileStatus::Damaged, text::FileDamaged, r.why);
    // The active page is stored ahead of the pages, so it can be checked only now. A wrong one is
    // no reason to refuse the drawing; the first page is shown instead.
    if (s.activePage < 0 || s.activePage >= pageCount)
        s.activePage = 0;
    // Every drawing this program saves has its default layer and styles; a
    // file without them did not come from it.
    if (s.layers.empty() || s.lineStyles.empty() || s.textStyles.empty() || s.dimStyles.empty())
        return failure(FileStatus::Damaged, text::FileDamaged, QStringLiteral("missing default layer or style"));
    // Ids handed out later must not meet ids the file uses. Table ids count
    // up from 1: a file whose ids or id counter run near the top of the range
    // would make the next id handed out overflow.
    const int maxId = largestId(s);
    // About half of what an int holds, which leaves some thousand million ids to hand out. The
    // largest id must lie below it, so that maxId + 1 below is at most the limit itself.
    constexpr int kMaxTableId = 1 << 30;
    if (maxId >= kMaxTableId || s.nextId > kMaxTableId)
        return failure(FileStatus::Damaged, text::FileDamaged, QStringLiteral("id out of range"));
    // With a stored counter of 5 and a layer of id 9 the next id becomes 10; a counter already
    // above the ids stays.
    s.nextId = std::max(s.nextId, maxId + 1);
    // Cycles go before the expansion is counted, since a block that contains itself has no finite
    // expansion. The limit is needed without cycles too: ten levels of blocks, each inserting the
    // next ten times, multiply to ten thousand million entities from a small file.
    breakBlockCycles(s);
    if (expandedEntityCount(s) > kMaxExpandedEntities)
        return failure(FileStatus::Damaged, text::TooComplex, QStringLiteral("blocks expand beyond the entity limit"));
    // Entities beyond the drawing's range (as an older import let in) are
    // left out, and the load says how many.
    FileResult result;
    // Leaving entities out does not refuse the file. The status stays as it is by default, and the
    // text and the count travel with the result as a notice.
    if (const std::size_t n = Document::leaveOutOfRange(s); n > 0) {
        result.textId = text::FileOutOfRange;
        result.reasons.push_back({text::Skipped, {QString::number(n)}});
    }
    // A result has one main text. If the entities left out have taken it, the cut patterns are
    // added as a further reason, so that neither notice is lost.
    if (patternsCut > 0) {
        if (result.textId == 0)
            result.textId = text::HatchPatternsCut;
        else
            result.reasons.push_back({text::HatchPatternsCut, {}});
    }
    out = std::move(s);
    return result;
}

namespace {

// %1..%9 of a text replaced in one pass: an argument from a file that
// holds "%2" itself stays as it is.
QString filled(const QString& text, const QStringList& args)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The digit after the current character, or -1 if there is none. Given "%1 of %2" with the
        // arguments "%2" and "7" the result is "%2 of 7", as inserted text is not looked at again.
        // One digit is taken, so "%12" is the first argument followed by a 2, and a number without
        // an argument stays as written.
        const int n = i + 1 < text.size() ? text[i + 1].digitValue() : -1;
        if (text[i] == QLatin1Char('%') && n >= 1 && n <= args.size()) {
            out += args[n - 1];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

// The callback turns a text id into the wording, one line for each reason in the order they were
// added; without reasons the answer is empty.
QString reasonsText(const FileResult& r, const std::function<QString(int)>& text)
{
    QStringList lines;
    for (const FileReason& reason : r.reasons)
        lines << filled(text(reason.textId), reason.args);
    return lines.join(QLatin1Char('\n'));
}

FileResult saveFailure(int error)
{
    // A full disk and a used-up quota get the same message, without the system's wording as
    // detail.
    if (error == ENOSPC || error == EDQUOT)
        return failure(FileStatus::NotSaved, text::DiskFull);
    return failure(FileStatus::NotSaved, text::FileNotSaved, QString::fromLocal8Bit(std::strerror(error)));
}

// QSaveFile writes to a temporary file and puts it in place of the old one on commit. A return
// before that discards the temporary file, so a failed save leaves the earlier drawing on disk.
FileResult saveWhole(const QString& path, const QByteArray& data)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return failure(FileStatus::NotSaved, text::FileNotSaved, f.errorString());
    // Written straight to the descriptor: a short write (a full disk, a
    // file-size limit) then comes with the system's reason, which a
    // buffered write loses on the way ("Unknown error").
    const int fd = f.handle();
    if (fd < 0)
        return failure(FileStatus::NotSaved, text::FileNotSaved, f.errorString());
    const char* p = data.constData();
    std::size_t left = static_cast<std::size_t>(data.size());
    while (left > 0) {
        // A write may take fewer bytes than offered, so the pointer and the rest move on by what
        // was taken. One interrupted by a signal before it wrote anything is simply repeated.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Taken before cancelWriting, whose own system calls may change errno.
            const int error = n < 0 ? errno : ENOSPC;  // nothing written and no error: no room
            f.cancelWriting();
            return saveFailure(error);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The point where the new file takes the old one's place; until it succeeds the save does not
    // count.
    if (!f.commit())
        return failure(FileStatus::NotSaved, text::FileNotSaved, f.errorString());
    return {};
}

FileResult saveNative(const Document& doc, const QString& path)
{
    return saveWhole(path, writeNative(doc));
}

// Looks at the first 8 bytes only, so a file that passes can still be refused by loadNative. One
// that cannot be opened or is shorter answers false.
bool hasNativeHeader(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(8);
    return head.size() == 8 && std::memcmp(head.constData(), kMagic, 8) == 0;
}

namespace {

// The file at fd from offset at, k bytes into p; fewer only at its end.
std::size_t readAt(int fd, char* p, std::size_t k, off_t at, int& error)
{
    // The offset is given with each call, so reads of the tail and the start do not disturb each
    // other. error is set on failure and otherwise left alone: callers start it at 0 and test it,
    // because a short count alone may just mean the end of the file.
    std::size_t got = 0;
    while (got < k) {
        const ssize_t n = ::pread(fd, p + got, k - got, at + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

// The bytes of a native file, read only once its ends show a file of this
// format that may be whole: a regular file no larger than a drawing can be,
// starting with the header and ending with the end marker. A huge file
// (one that holds little more than a header, sparse) is refused for what its
// size and its ends say, before it is read; a pipe or a device is not
// waited on.
std::optional<FileResult> readNativeFile(const QString& path, QByteArray& out)
{
    // Without O_NONBLOCK, opening a pipe that has no writer would wait here, before fstat can tell
    // what it is. O_NOCTTY keeps a terminal opened by mistake from becoming the controlling one.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // ENOTDIR arises when a part of the path is a file rather than a folder, so the drawing
        // cannot exist there either and counts as missing.
        if (errno == ENOENT || errno == ENOTDIR)
            return failure(FileStatus::Missing, text::FileMissing, path);
        return failure(FileStatus::Unreadable, text::FileUnreadable, QString::fromLocal8Bit(std::strerror(errno)));
    }
    // The checks run in a lambda so that each of their early returns still reaches the one close
    // below.
    const auto result = [&]() -> std::optional<FileResult> {
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            return failure(FileStatus::Unreadable, text::FileUnreadable, QString::fromLocal8Bit(std::strerror(errno)));
        if (!S_ISREG(st.st_mode))
            return failure(FileStatus::Unreadable, text::FileUnreadable,
                           QString::fromLocal8Bit(std::strerror(S_ISDIR(st.st_mode) ? EISDIR : EINVAL)));
        const qint64 size = st.st_size;
        int error = 0;
        // Room for the 8 bytes of the header and the 4 of the version, then shortened to what the
        // file really had, so that refusedStart sees the true length of a tiny file.
        QByteArray head(12, '\0');
        head.resize(static_cast<qsizetype>(readAt(fd, head.data(), 12, 0, error)));
        if (error != 0)
            return failure(FileStatus::Unreadable, text::FileUnreadable, QString::fromLocal8Bit(std::strerror(error)));
        if (std::optional<FileResult> refused = refusedStart(head))
            return refused;
        // Comes after the look at the start, so a large file of another kind is reported as
        // another format, not as too large.
        if (size > kMaxNativeFileBytes) {
            FileResult r = failure(FileStatus::Damaged, text::FileTooLarge);
            r.reasons.push_back(
                {text::FileSizeBeyondLimit,
                 {QString::number(size / (1 << 20)), QString::number(kMaxNativeFileBytes / (1 << 20))}});
            return r;
        }
        // From 20 bytes on, the tail lies clear of the header and version: at exactly 20 it starts
        // at byte 12. Shorter files go on to readNative, which fails them while parsing.
        if (size >= static_cast<qint64>(head.size() + sizeof kEnd)) {
            char tail[sizeof kEnd];
            if (readAt(fd, tail, sizeof kEnd, static_cast<off_t>(size) - static_cast<off_t>(sizeof kEnd), error)
                    != sizeof kEnd
                || std::memcmp(tail, kEnd, sizeof kEnd) != 0)
                return failure(FileStatus::Damaged, text::FileDamaged,
                               QStringLiteral("missing end marker at byte %1").arg(size - 8));
        }
        // Read at most the size seen: a file that grows meanwhile is read as
        // it was.
        out.resize(static_cast<qsizetype>(size));
        // Has to stand between the resize and the read: the advice serves pages not yet touched,
        // and the read touches them all.
        HeapRoom::adviseHuge(out.constData(), static_cast<std::size_t>(size));
        // If the file has shrunk since its size was taken, the buffer is cut to what was read, and
        // readNative then finds the end missing.
        out.resize(static_cast<qsizetype>(readAt(fd, out.data(), static_cast<std::size_t>(size), 0, error)));
        if (error != 0)
            return failure(FileStatus::Unreadable, text::FileUnreadable, QString::fromLocal8Bit(std::strerror(error)));
        return std::nullopt;
    }();
    ::close(fd);
    return result;
}

}  // namespace

// The document is changed in the last steps alone, so after a refused load it still holds the
// earlier drawing and path. A result that is ok may carry notices for the user, which is why it is
// returned and not replaced by an empty one.
FileResult loadNative(Document& doc, const QString& path)
{
    QByteArray data;
    if (std::optional<FileResult> refused = readNativeFile(path, data))
        return *refused;
    // The entities take some five times the bytes that hold them.
    const HeapRoom room(static_cast<std::size_t>(data.size()) * 5);
    // Declared after the room, so that its entities are allocated while the room is held open, and
    // anything left in it is released before the room ends.
    DocState s;
    FileResult r = readNative(data, s);
    if (!r.ok())
        return r;
    doc.replaceState(std::move(s));
    doc.path = path;
    return r;
}

}  // namespace cad
