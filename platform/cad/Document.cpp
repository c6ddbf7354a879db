/*
 * Holds a drawing in memory and edits it: entities live in slots named by handles counted from 1,
 * beside blocks, style tables and pages, all in one DocState. Undo keeps whole states from before
 * and after a step, which share entities and blocks by pointer. For that reason edit() and
 * editBlock() clone an object that is still shared before it is written to. Transforms pick a
 * routine by the kind of geometry, and a curve that cannot keep its kind comes back as a polyline.
 * Boxes of blocks are cached and checked against revision counters, so a change to a block must
 * move the matching counter.
 */
#include "platform/cad/Document.h"

#include "platform/cad/DimensionLayout.h"
#include "platform/cad/Shapes.h"
#include "platform/cad/StrokeFont.h"

#include <algorithm>
#include <optional>

namespace cad {

namespace {

// Stops the recursion of explodeBlock and of the box methods. explodeBlock counts one for each
// nested insert, while the box methods count one for the block and one for the entity inside it,
// so two for each level.
constexpr int kMaxBlockDepth = 16;
constexpr std::size_t kMaxUndoSteps = 200;

// Adds obj under name, or picks the entry that has the name already: that entry becomes current,
// its index is returned and obj is dropped unused. A caller that must know which of the two
// happened passes existed.
template <class T>
int addNamed(std::vector<T>& table, int& current, int& nextId, const QString& name, T obj, bool* existed = nullptr)
{
    const int i = indexByName(table, name);
    if (existed)
        *existed = i >= 0;
    if (i >= 0) {
        current = table[static_cast<std::size_t>(i)].id;
        return i;
    }
    // The tables and the blocks draw from the same counter, so a new id is not shared between,
    // say, a layer and a text style.
    obj.id = nextId++;
    obj.name = name;
    table.push_back(std::move(obj));
    current = table.back().id;
    return static_cast<int>(table.size()) - 1;
}

template <class T>
bool setCurrent(const std::vector<T>& table, int& current, int index)
{
    if (index < 0 || index >= static_cast<int>(table.size()))
        return false;
    current = table[static_cast<std::size_t>(index)].id;
    return true;
}

// An id that is not in the table falls back to the first entry, so an entity whose style was
// deleted still has one. The answer is null just for an empty table. It points into the vector, so
// adding or deleting entries can leave it dangling.
template <class T>
const T* byIdOrFirst(const std::vector<T>& table, int id)
{
    const int i = indexById(table, id);
    if (i >= 0)
        return &table[static_cast<std::size_t>(i)];
    return table.empty() ? nullptr : &table.front();
}

// Polyline through points, used when a curve cannot keep its kind.
Geometry polylineOf(const std::vector<Vec2>& pts, bool closed)
{
    PolylineEnt p;
    p.closed = closed;
    for (Vec2 q : pts)
        p.v.push_back(Vertex{q, 0, 0});
    // A closed polyline joins its last vertex to the first by itself, so a repeated end point
    // would add a segment of no length. Given A, B, C, D, A, four vertices remain. The comparison
    // is exact: points apart by rounding both stay.
    if (closed && p.v.size() > 1 && p.v.front().p == p.v.back().p)
        p.v.pop_back();
    return p;
}

// Sends a unit vector at the given angle through the map and reads the direction of what comes
// out, which covers turns, mirrors and uneven scales alike. Mirrored in the x axis, 30 degrees
// comes out as -30, brought into the range of normAngle.
double mappedAngleDeg(const Affine& m, double angleDeg)
{
    const Vec2 d = m.mapVector(polar({0, 0}, 1, degToRad(angleDeg)));
    return radToDeg(normAngle(std::atan2(d.y, d.x)));
}

}  // namespace

Kind Entity::kind() const
{
    static constexpr Kind kinds[] = {Kind::Point, Kind::Line,   Kind::Polyline, Kind::Circle, Kind::Arc,
                                     Kind::Text,  Kind::Insert, Kind::Hatch,    Kind::Rect,   Kind::DimLinear};
    // One code per alternative of Geometry, in its order.
    static_assert(std::size(kinds) == std::variant_size_v<Geometry>, "an entity kind has no code");
    // All dimension types share one alternative of Geometry, so its index cannot tell them apart
    // and the type decides. Each path of the switch returns, so the last entry of kinds just fills
    // the place of DimEnt.
    if (const auto* d = std::get_if<DimEnt>(&g)) {
        switch (d->type) {
        case DimType::Horizontal:
        case DimType::Vertical:
        case DimType::Parallel: return Kind::DimLinear;
        case DimType::Angular: return Kind::DimAngular;
        case DimType::Radial: return Kind::DimRadial;
        case DimType::Diameter: return Kind::DimDiameter;
        default: return Kind::DimOrdinate;
        }
    }
    return kinds[g.index()];
}

// Gives the closed path around an entity, bulges included, or an empty one when it encloses
// nothing. addHatchOfSelection makes its loops from these.
std::vector<Vertex> outlineOf(const Entity& e)
{
    if (const auto* r = std::get_if<RectEnt>(&e.g))
        return rectPath(*r);
    // A bulge is the tangent of a quarter of the arc's angle, so 1.0 means a half circle, and two
    // of them close the circle. With centre (5, 5) and radius 2 the vertices are (7, 5) and (3,
    // 5).
    if (const auto* c = std::get_if<CircleEnt>(&e.g))
        return {Vertex{{c->c.x + c->r, c->c.y}, 0, 1.0}, Vertex{{c->c.x - c->r, c->c.y}, 0, 1.0}};
    if (const auto* p = std::get_if<PolylineEnt>(&e.g)) {
        // An open polyline counts as closed when it returns to its start, as A, B, C, A does. It
        // needs more than two vertices for that, since A, A encloses nothing.
        if (p->closed || (p->v.size() > 2 && p->v.front().p == p->v.back().p))
            return bulgePath(*p);
    }
    return {};
}

namespace {

// Depth first over the blocks of a state, without recursion (nesting can be
// deep). visit(block, entity, inner, innerState) is called for each entity
// of the block on top of the path, with the position of the block it
// inserts (-1 for none) and that block's state (1 on the path, 2 done); it
// answers whether to go on to the next entity. An insert of a block not yet
// seen enters that block first and is visited once the block is done.
template <class State, class Visit>
void walkBlocks(State& s, Visit visit)
{
    std::unordered_map<int, std::size_t> index;
    for (std::size_t i = 0; i < s.blocks.size(); ++i)
        index[s.blocks[i]->id] = i;
    std::vector<int> state(s.blocks.size(), 0);  // 0 new, 1 on the path, 2 done
    for (std::size_t root = 0; root < s.blocks.size(); ++root) {
        if (state[root])
            continue;
        std::vector<std::pair<std::size_t, std::size_t>> stack{{root, 0}};
        state[root] = 1;
        while (!stack.empty()) {
            // Copied, not referenced: the push_back below can move the stack's storage. The block
            // is looked up again in each round, because visit may have replaced it with a clone or
            // erased from it.
            const auto [bi, ei] = stack.back();
            if (ei >= s.blocks[bi]->entities.size()) {
                state[bi] = 2;
                stack.pop_back();
                continue;
            }
            const EntityPtr& e = s.blocks[bi]->entities[ei];
            const auto* in = e ? std::get_if<InsertEnt>(&e->g) : nullptr;
            const auto it = in ? index.find(in->blockId) : index.end();
            const std::ptrdiff_t inner = it == index.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
            // The position in the outer block is not moved on here. Once the inner block is done,
            // the same insert is met again, now with state 2, and is visited then.
            if (inner >= 0 && state[it->second] == 0) {
                state[it->second] = 1;
                stack.push_back({it->second, 0});
                continue;
            }
            // On false the position stays, because the visitor has erased the entity and the next
            // one has slid into its place. A visitor that answers false without erasing would be
            // called for the same entity forever.
            if (visit(bi, ei, inner, inner >= 0 ? state[it->second] : 0))
                ++stack.back().second;
        }
    }
}

}  // namespace

// Removes just the insert that closes a loop and leaves the rest of the block. If A inserts B and
// B inserts A, the walk starts at A, enters B and finds A still on the path: the insert in B goes
// and the one in A stays. Which insert is lost therefore depends on the order of the blocks.
void breakBlockCycles(DocState& s)
{
    walkBlocks(s, [&s](std::size_t bi, std::size_t ei, std::ptrdiff_t, int innerState) {
        if (innerState != 1)
            return true;
        // Back to a block on the path: a loop.
        if (s.blocks[bi].use_count() > 1)
            s.blocks[bi] = std::make_shared<Block>(*s.blocks[bi]);
        s.blocks[bi]->entities.erase(s.blocks[bi]->entities.begin() + static_cast<std::ptrdiff_t>(ei));
        return false;
    });
}

// Counts what the drawing would hold with its inserts followed down to the last part; an insert
// counts as one plus its contents. If A has 3 lines and B inserts A twice, B counts 2 * (1 + 3) =
// 8, and an insert of B on a page counts 9. A block that nothing on a page reaches adds nothing.
std::uint64_t expandedEntityCount(const DocState& s)
{
    // Sums stop at one above the limit. Blocks that double at each level would otherwise grow past
    // 64 bits, and a caller can still tell that the limit was exceeded.
    static constexpr std::uint64_t kCap = kMaxExpandedEntities + 1;
    auto add = [](std::uint64_t a, std::uint64_t b) { return std::min(a + b, kCap); };
    // Each block's count once; an insert of a block still on the path (a
    // loop) counts as itself.
    std::vector<std::uint64_t> count(s.blocks.size(), 0);
    walkBlocks(s, [&](std::size_t bi, std::size_t, std::ptrdiff_t inner, int innerState) {
        // A block in state 2 has had its own entities visited, so its count is final when it is
        // added here.
        count[bi] = add(count[bi], 1 + (innerState == 2 ? count[static_cast<std::size_t>(inner)] : 0));
        return true;
    });
    std::unordered_map<int, std::size_t> index;
    for (std::size_t i = 0; i < s.blocks.size(); ++i)
        index[s.blocks[i]->id] = i;
    std::uint64_t total = 0;
    for (const EntityStore::Slot& e : s.store) {
        if (!e)
            continue;
        const auto* in = std::get_if<InsertEnt>(&e->g);
        const auto it = in ? index.find(in->blockId) : index.end();
        total = add(total, 1 + (it != index.end() ? count[it->second] : 0));
    }
    return total;
}

// ---------------------------------------------------------------- transforms

namespace {

// An affine map, with what the kinds need of it worked out once.
struct Mapping {
    explicit Mapping(const Affine& a)
        : m(a), conformal(a.isConformal()), mirror(a.mirrors()), s(a.scale()), rot(a.rotation())
    {}
    // A reference, so the map has to outlive the Mapping. transformed() keeps to this by building
    // it on its own parameter for the length of one call.
    const Affine& m;
    bool conformal;
    bool mirror;
    double s;    // the scale
    double rot;  // the rotation, radians

    // What a curve becomes under a map that would not keep its kind: a
    // polyline through its points, mapped.
    Geometry polylineThrough(std::vector<Vec2> pts, bool closed) const
    {
        // The points are chosen on the curve before the map, so a map that stretches the drawing
        // stretches the chords as well.
        for (Vec2& p : pts)
            p = m.map(p);
        return polylineOf(pts, closed);
    }
};

// Each kind, mapped in place; a kind the map does not keep answers the
// polyline that stands for it instead.
std::optional<Geometry> mapInPlace(PointEnt& g, const Mapping& t)
{
    g.p = t.m.map(g.p);
    return std::nullopt;
}

std::optional<Geometry> mapInPlace(LineEnt& g, const Mapping& t)
{
    g.a = t.m.map(g.a);
    g.b = t.m.map(g.b);
    return std::nullopt;
}

std::optional<Geometry> mapInPlace(CircleEnt& g, const Mapping& t)
{
    // An uneven scale or a shear turns a circle into an ellipse, for which there is no kind here.
    // Under a conformal map the centre moves and the radius is scaled: radius 2 at scale 3 becomes
    // 6.
    if (!t.conformal) {
        std::vector<Vec2> pts;
        tessellateArc(ArcGeom{g.c, g.r, 0, 2 * kPi}, pts);
        return t.polylineThrough(std::move(pts), true);
    }
    g.c = t.m.map(g.c);
    g.r *= t.s;
    return std::nullopt;
}

std::optional<Geometry> mapInPlace(ArcEnt& g, const Mapping& t)
{
    if (!t.conformal) {
        std::vector<Vec2> pts;
        tessellateArc(ArcGeom{g.c, g.r, g.start, g.sweep}, pts);
        return t.polylineThrough(std::move(pts), false);
    }
    // The start point is mapped while the old centre, radius and angle are still in place; the new
    // start angle is then read from it about the new centre. Mirrored in the x axis, an arc from
    // 30 degrees with sweep 60 starts at -30 with sweep -60, and so ends at -90, the image of its
    // old end.
    const Vec2 st = t.m.map(polar(g.c, g.r, g.start));
    g.c = t.m.map(g.c);
    g.r *= t.s;
    g.start = normAngle(std::atan2(st.y - g.c.y, st.x - g.c.x));
    if (t.mirror)
        g.sweep = -g.sweep;
    return std::nullopt;
}

std::optional<Geometry> mapInPlace(PolylineEnt& g, const Mapping& t)
{
    if (!t.conformal && g.smooth != 0)
        return t.polylineThrough(flattenPath(bulgePath(g), g.closed), g.closed);
    // Radii are lengths and follow the scale. A bulge is a ratio, so the scale leaves it alone,
    // but a mirror reverses the direction in which the arc turns and with it the sign.
    for (Vertex& v : g.v) {
        v.p = t.m.map(v.p);
        v.radius *= t.s;
        if (t.mirror)
            v.bulge = -v.bulge;
    }
    g.radius *= t.s;
    return std::nullopt;
}

std::optional<Geometry> mapInPlace(TextEnt& g, const Mapping& t)
{
    g.p = t.m.map(g.p);
    // The height follows the stretch across the text and the width factor the ratio of the two
    // stretches. Doubling x alone for text at angle 0 gives along 2 and up 1: the height stays and
    // widthScale doubles. An even scale of 3 triples the height and leaves widthScale. If up
    // collapses or is not finite, both keep their old values.
    const Vec2 up = t.m.mapVector(polar({0, 0}, 1, degToRad(g.angle + 90)));
    const Vec2 along = t.m.mapVector(polar({0, 0}, 1, degToRad(g.angle)));
    const double lu = length(up), la = length(along);
    if (std::isfinite(lu) && lu > 0) {
        g.height *= lu;
        if (la > 0)
            g.widthScale *= la / lu;
    }
    double a = radToDeg(normAngle(std::atan2(along.y, along.x)));
    // Text at 0 mirrored left to right would run at 180 degrees, upside down, and is turned back
    // to 0. The small tolerance leaves 90 as it is despite rounding, while 270 becomes 90.
    if (t.mirror && a > 90.0 + 1e-9 && a <= 270.0 + 1e-9)
        a = std::fmod(a + 180.0, 360.0);  // keep it readable
    g.angle = a;
    return std::nullopt;
}

std::optional<Geometry> mapInPlace(InsertEnt& g, const Mapping& t)
{
    g.p = t.m.map(g.p);
    // A mirror is a flip of y followed by a turn. Moved past the insert's own rotation, the flip
    // reverses that angle, hence rot minus angle, and ends up in the sign of sy. Mirrored in the x
    // axis, an insert at 30 degrees comes out at -30 with sy negated.
    if (t.mirror) {
        g.angle = radToDeg(normAngle(t.rot - degToRad(g.angle)));
        g.sy = -g.sy;
    } else {
        g.angle = radToDeg(normAngle(t.rot + degToRad(g.angle)));
    }
    g.sx *= t.s;
    g.sy *= t.s;
    return std::nullopt;
}

std::optional<Geometry> mapInPlace(HatchEnt& g, const Mapping& t)
{
    for (auto& loop : g.loops) {
        if (!t.conformal) {
            // A bulge can describe a circular arc and nothing else, so an uneven map first breaks
            // the loop into straight pieces. These are taken before the loop is emptied, and go
            // back with bulge 0.
            std::vector<Vec2> pts = flattenPath(loop, true);
            loop.clear();
            for (Vec2 p : pts)
                loop.push_back(Vertex{t.m.map(p), 0, 0});
            continue;
        }
        for (Vertex& v : loop) {
            v.p = t.m.map(v.p);
            if (t.mirror)
                v.bulge = -v.bulge;
        }
    }
    g.angle = mappedAngleDeg(t.m, g.angle);
    g.scale *= t.s;
    return std::nullopt;
}

std::optional<Geometry> mapInPlace(RectEnt& g, const Mapping& t)
{
    // A shear leaves no right angles, and even a plain uneven scale goes this way: the outline,
    // with rounded corners flattened, becomes a closed polyline.
    if (!t.conformal)
        return t.polylineThrough(flattenPath(rectPath(g), true), true);
    g.c = t.m.map(g.c);
    g.w *= t.s;
    g.h *= t.s;
    g.radius *= t.s;
    // The angle of a rectangle is in radians, unlike those of texts, inserts and hatches, which
    // are in degrees. It goes to polar() without conversion.
    const Vec2 ax = t.m.mapVector(polar({0, 0}, 1, g.angle));
    g.angle = normAngle(std::atan2(ax.y, ax.x));
    return std::nullopt;
}

// A horizontal or vertical dimension stays one when the map keeps the axes
// or swaps them.
void mapAxisDimension(DimEnt& g, const Affine& m)
{
    const bool hor = g.type == DimType::Horizontal;
    // pos is the y of a horizontal dimension line or the x of a vertical one. The points a and b
    // are the ends of that line: p1 (0, 0), p2 (10, 5) and pos 20 give (0, 20) and (10, 20). They
    // are taken before p1 and p2 are overwritten.
    const Vec2 a = hor ? Vec2{g.p1.x, g.pos} : Vec2{g.pos, g.p1.y};
    const Vec2 b = hor ? Vec2{g.p2.x, g.pos} : Vec2{g.pos, g.p2.y};
    const Vec2 ma = m.map(a), mb = m.map(b);
    const Vec2 mp1 = m.map(g.p1), mp2 = m.map(g.p2);
    // The comparisons with zero are exact. With b and c zero each axis maps onto itself; with a
    // and d zero the axes trade places, so horizontal becomes vertical and pos is read from the
    // other coordinate.
    const bool keep = m.b == 0 && m.c == 0, swap = m.a == 0 && m.d == 0;
    g.p1 = mp1;
    g.p2 = mp2;
    if (keep || swap) {
        const bool nowHor = keep ? hor : !hor;
        g.type = nowHor ? DimType::Horizontal : DimType::Vertical;
        g.pos = nowHor ? ma.y : ma.x;
        return;
    }
    // Turned off the axes: a parallel dimension along the mapped dimension
    // line, measuring the same length.
    const Vec2 u = mb - ma;
    const double lu = length(u);
    const Vec2 n = lu > 0 ? Vec2{-u.y / lu, u.x / lu} : Vec2{0, 1};
    g.type = DimType::Parallel;
    // pos becomes the signed distance from p1 to the line along its normal, and both points move
    // to the feet of the line's ends. Turned by 45 degrees, the example of (0, 0), (10, 5) and 20
    // gives pos 20, p1 (0, 0) and p2 about (7.07, 7.07), so it still measures 10. With the mapped
    // p2 it would measure 11.18.
    g.pos = dot(ma - mp1, n);
    g.p1 = ma - n * g.pos;
    g.p2 = mb - n * g.pos;
}

std::optional<Geometry> mapInPlace(DimEnt& g, const Mapping& t)
{
    if (g.type == DimType::Horizontal || g.type == DimType::Vertical) {
        mapAxisDimension(g, t.m);
    } else {
        g.c = t.m.map(g.c);
        g.p1 = t.m.map(g.p1);
        g.p2 = t.m.map(g.p2);
        g.pos *= t.s;
        // The offset of a parallel dimension is measured along a normal on one side of its points,
        // and a mirror swaps the sides, so its sign changes. An angular one has its points
        // exchanged because a mirror reverses the sense of turning from p1 to p2.
        if (t.mirror && g.type == DimType::Parallel)
            g.pos = -g.pos;
        if (t.mirror && g.type == DimType::Angular)
            std::swap(g.p1, g.p2);
    }
    if (g.hasTextPos)
        g.textPos = t.m.map(g.textPos);
    return std::nullopt;
}

}  // namespace

Entity transformed(const Entity& e, const Affine& m)
{
    Entity out = e;
    const Mapping t(m);
    // The replacement is stored after the visit has returned: assigning it inside would destroy
    // the alternative that g refers to. All fields beside the geometry, such as layer, colour and
    // page, come over with the copy.
    if (std::optional<Geometry> other = std::visit([&t](auto& g) { return mapInPlace(g, t); }, out.g))
        out.g = std::move(*other);
    return out;
}

// Appends the parts of b, placed by m, to out. m is the whole placement down to this block, and
// ins gives the parts their page. Below the depth limit nothing more is added.
void explodeBlock(const Document& doc, const Block& b, const Affine& m, const Entity& ins, std::vector<Entity>& out,
                  int depth)
{
    if (depth > kMaxBlockDepth)
        return;
    for (const EntityPtr& ep : b.entities) {
        if (!ep)
            continue;
        Entity e = transformed(*ep, m);
        e.page = ins.page;
        if (const auto* in = std::get_if<InsertEnt>(&ep->g)) {
            // A nested insert stays one when the combined placement keeps
            // the axes of the inner block perpendicular.
            const Block* inner = doc.blockById(in->blockId);
            // im is where the inner block really belongs; rebuilt is what the mapped insert would
            // make of it. An inner block turned by 45 degrees inside one stretched in x is skewed,
            // which an angle and two scales cannot express, so its parts are exploded too. The
            // offsets need no comparison, as both put the inner base at the same mapped point.
            const Affine im = m * Affine::insert(inner ? inner->base : Vec2{}, in->p, in->angle, in->sx, in->sy);
            const auto& ni = std::get<InsertEnt>(e.g);
            const Affine rebuilt = Affine::insert(inner ? inner->base : Vec2{}, ni.p, ni.angle, ni.sx, ni.sy);
            const bool same = std::fabs(rebuilt.a - im.a) + std::fabs(rebuilt.b - im.b) + std::fabs(rebuilt.c - im.c)
                                  + std::fabs(rebuilt.d - im.d)
                              <= 1e-9 * (1 + std::fabs(im.a) + std::fabs(im.d));
            if (!same && inner) {
                explodeBlock(doc, *inner, im, ins, out, depth + 1);
                continue;
            }
        }
        out.push_back(std::move(e));
    }
}

// ---------------------------------------------------------------- document

Document::Document()
{
    // The defaults come first so that the state taken as the base of the history has them already.
    ensureDefaults();
    markHistoryBase();
}

void Document::ensureDefaults()
{
    if (st_.pages.empty())
        st_.pages.push_back(Page{});
    if (st_.layers.empty()) {
        Layer l;
        l.id = st_.nextId++;
        l.name = QStringLiteral("0");
        st_.layers.push_back(l);
    }
    if (st_.lineStyles.empty()) {
        LineStyle l;
        l.id = st_.nextId++;
        l.name = QStringLiteral("Continuous");
        st_.lineStyles.push_back(l);
    }
    if (st_.textStyles.empty()) {
        TextStyle t;
        t.id = st_.nextId++;
        t.name = QStringLiteral("Standard");
        st_.textStyles.push_back(t);
    }
    if (st_.dimStyles.empty()) {
        DimStyle d;
        d.id = st_.nextId++;
        d.name = QStringLiteral("Standard");
        st_.dimStyles.push_back(d);
    }
    // Moves a current id that names no entry to the first one. Hatch styles get no default entry,
    // so their table may be empty, and then the id stays as it was.
    auto fix = [](auto& table, int& cur) {
        if (indexById(table, cur) < 0 && !table.empty())
            cur = table.front().id;
    };
    fix(st_.layers, st_.curLayer);
    fix(st_.lineStyles, st_.curLineStyle);
    fix(st_.textStyles, st_.curTextStyle);
    fix(st_.dimStyles, st_.curDimStyle);
    fix(st_.hatchStyles, st_.curHatchStyle);
    if (st_.activePage < 0 || st_.activePage >= pageCount())
        st_.activePage = 0;
}

bool Document::setActivePage(int index)
{
    if (index < 0 || index >= pageCount())
        return false;
    st_.activePage = index;
    return true;
}

int Document::addPage(const Page& p)
{
    st_.pages.push_back(p);
    touch();
    return pageCount() - 1;
}

int Document::addLayer(const QString& name, double width, Colour colour, Colour fill)
{
    Layer l;
    l.width = width;
    l.colour = colour;
    l.fill = fill;
    bool existed = false;
    // For a name already in use, the given width and colours are ignored and the layer just
    // becomes current. That is not counted as a change, nor is a choice made through
    // setCurrentLayer and its like.
    const int i = addNamed(st_.layers, st_.curLayer, st_.nextId, name, l, &existed);
    if (!existed)
        touch();
    return i;
}

int Document::addLineStyle(const QString& name, const QString& description, bool* existed)
{
    LineStyle l;
    l.description = description;
    bool ex = false;
    const int i = addNamed(st_.lineStyles, st_.curLineStyle, st_.nextId, name, l, &ex);
    if (existed)
        *existed = ex;
    if (!ex)
        touch();
    return i;
}

int Document::addTextStyle(const QString& name, const QString& font)
{
    TextStyle t;
    if (!font.isEmpty())
        t.font = font;
    touch();
    return addNamed(st_.textStyles, st_.curTextStyle, st_.nextId, name, t);
}

int Document::addDimStyle(const QString& name)
{
    touch();
    return addNamed(st_.dimStyles, st_.curDimStyle, st_.nextId, name, DimStyle{});
}

int Document::addHatchStyle(const QString& name, const QString& definition)
{
    HatchStyle h;
    h.definition = definition;
    touch();
    return addNamed(st_.hatchStyles, st_.curHatchStyle, st_.nextId, name, h);
}

bool Document::deleteLineStyle(int index)
{
    // Index 0 is refused, because the first style is what the others fall back to. Entities that
    // used the deleted style keep its id, and lineStyleOf then answers the first entry.
    if (index <= 0 || index >= static_cast<int>(st_.lineStyles.size()))
        return false;
    const int id = st_.lineStyles[static_cast<std::size_t>(index)].id;
    st_.lineStyles.erase(st_.lineStyles.begin() + index);
    if (st_.curLineStyle == id)
        st_.curLineStyle = st_.lineStyles.front().id;
    touch();
    return true;
}

bool Document::setCurrentLayer(int i)
{
    return setCurrent(st_.layers, st_.curLayer, i);
}
bool Document::setCurrentLineStyle(int i)
{
    return setCurrent(st_.lineStyles, st_.curLineStyle, i);
}
bool Document::setCurrentTextStyle(int i)
{
    return setCurrent(st_.textStyles, st_.curTextStyle, i);
}
bool Document::setCurrentDimStyle(int i)
{
    return setCurrent(st_.dimStyles, st_.curDimStyle, i);
}
bool Document::setCurrentHatchStyle(int i)
{
    return setCurrent(st_.hatchStyles, st_.curHatchStyle, i);
}

const Layer* Document::layerOf(const Entity& e) const
{
    return byIdOrFirst(st_.layers, e.layerId);
}
const LineStyle* Document::lineStyleOf(const Entity& e) const
{
    return byIdOrFirst(st_.lineStyles, e.lineStyleId);
}
int Document::layerIndexOf(const Entity& e) const
{
    // An unknown id gives index 0, in step with the fallback of layerOf.
    return std::max(0, indexById(st_.layers, e.layerId));
}
int Document::lineStyleIndexOf(const Entity& e) const
{
    return std::max(0, indexById(st_.lineStyles, e.lineStyleId));
}
const TextStyle* Document::textStyleById(int id) const
{
    return byIdOrFirst(st_.textStyles, id);
}
const DimStyle* Document::dimStyleById(int id) const
{
    return byIdOrFirst(st_.dimStyles, id);
}
const HatchStyle* Document::hatchStyleById(int id) const
{
    return byIdOrFirst(st_.hatchStyles, id);
}

bool Document::drawn(const Entity& e, Medium m, bool inBlock) const
{
    if (!e.visible)
        return false;
    const Layer* l = layerOf(e);
    // A part of a block on the first layer is drawn even where that layer is not. An unknown layer
    // id counts as the first layer here too, through the same fallback.
    return !l || layerDrawn(*l, m) || (inBlock && layerIndexOf(e) == 0);
}

Colour Document::drawColour(const Entity& e) const
{
    if (e.ownColour)
        return e.colour;
    const Layer* l = layerOf(e);
    return l ? l->colour : e.colour;
}

// ---------------------------------------------------------------- blocks

const Block* Document::blockById(int id) const
{
    for (const auto& b : st_.blocks)
        if (b->id == id)
            return b.get();
    return nullptr;
}

int Document::blockIndexById(int id) const
{
    for (std::size_t i = 0; i < st_.blocks.size(); ++i)
        if (st_.blocks[i]->id == id)
            return static_cast<int>(i);
    return -1;
}

// Names are compared without regard to case, so "Door" and "DOOR" are one block to defineBlock and
// renameBlock.
int Document::blockIndex(const QString& name) const
{
    for (std::size_t i = 0; i < st_.blocks.size(); ++i)
        if (st_.blocks[i]->name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

// Gives a block that may be written to. The index is not checked. The caller should write at once
// and let go: a box asked for between this call and the write would be cached from the old
// content, and while the pointer is held the next editBlock makes another clone.
std::shared_ptr<Block> Document::editBlock(int index)
{
    auto& sp = st_.blocks[static_cast<std::size_t>(index)];
    if (sp.use_count() > 1)
        sp = std::make_shared<Block>(*sp);
    touch();
    ++extentsRevision_;
    return sp;
}

int Document::defineBlock(const QString& name, Vec2 base, std::vector<EntityPtr> entities)
{
    if (name.trimmed().isEmpty())
        return -1;
    // Parts of a block carry page 0. An entity from elsewhere is cloned before its page is
    // changed, since the slots or a snapshot may hold the same object.
    for (auto& e : entities) {
        if (e && e->page != 0) {
            auto c = std::make_shared<Entity>(*e);
            c->page = 0;
            e = c;
        }
    }
    const int i = blockIndex(name);
    if (i >= 0) {
        // A block must not hold an insert of itself.
        const int id = st_.blocks[static_cast<std::size_t>(i)]->id;
        for (const auto& e : entities)
            if (const auto* in = e ? std::get_if<InsertEnt>(&e->g) : nullptr; in && in->blockId == id)
                return -1;
        // The id stays the same, so inserts already placed show the new content. The check above
        // comes first so that a refusal leaves the old block as it was.
        auto b = editBlock(i);
        b->base = base;
        b->entities = std::move(entities);
        return i;
    }
    auto b = std::make_shared<Block>();
    b->id = st_.nextId++;
    b->name = name;
    b->base = base;
    b->entities = std::move(entities);
    st_.blocks.push_back(std::move(b));
    touch();
    ++extentsRevision_;
    return blockCount() - 1;
}

bool Document::renameBlock(int index, const QString& name)
{
    if (index < 0 || index >= blockCount() || name.trimmed().isEmpty())
        return false;
    const int other = blockIndex(name);
    // A match with the block itself is allowed, which lets a rename change just the case, from
    // "door" to "Door".
    if (other >= 0 && other != index)
        return false;
    editBlock(index)->name = name;
    return true;
}

bool Document::deleteBlock(int index)
{
    if (index < 0 || index >= blockCount())
        return false;
    const int id = st_.blocks[static_cast<std::size_t>(index)]->id;
    for (int h = 1; h <= slotCount(); ++h) {
        const Entity* e = entity(h);
        if (e && std::holds_alternative<InsertEnt>(e->g) && std::get<InsertEnt>(e->g).blockId == id)
            erase(h);
    }
    st_.blocks.erase(st_.blocks.begin() + index);
    // lastDefinedBlock_ is an index, not an id, so it has to follow the blocks that moved down: if
    // it was 4 and block 2 is deleted, it becomes 3.
    if (lastDefinedBlock_ == index)
        lastDefinedBlock_ = -1;
    else if (lastDefinedBlock_ > index)
        --lastDefinedBlock_;
    touch();
    ++extentsRevision_;
    return true;
}

void Document::beginBlock()
{
    // While this is set, add() puts new entities on the pending page in place of the active one,
    // and endBlock collects them from there.
    blockOpen_ = true;
    lastDefinedBlock_ = -1;
}

int Document::endBlock(const QString& name, Vec2 base)
{
    std::vector<EntityPtr> parts;
    std::vector<int> handles;
    for (int h = 1; h <= slotCount(); ++h) {
        const Entity* e = entity(h);
        if (e && e->page == kPendingPage) {
            parts.push_back(shared(h));
            handles.push_back(h);
        }
    }
    const bool wasOpen = blockOpen_;
    blockOpen_ = false;
    const int index = wasOpen ? defineBlock(name, base, std::move(parts)) : -1;
    // They leave the page whether or not the block was made, so a refused name discards them.
    // Erasing also clears them from the selection.
    for (int h : handles)
        erase(h);
    lastDefinedBlock_ = index;
    return index;
}

// ---------------------------------------------------------------- entities

Entity* Document::edit(int handle)
{
    if (!isValid(handle))
        return nullptr;
    // Snapshots of the history share entities with the current state, so a shared one is cloned
    // first. The pointer returned is for immediate use: once a new snapshot is taken, writing
    // through it would change the snapshot as well.
    auto& sp = st_.store.mut(static_cast<std::size_t>(handle - 1));
    if (sp.use_count() > 1)
        sp = std::make_shared<Entity>(*sp);
    touch();
    ++entityChanges_;
    return sp.get();
}

int Document::add(Geometry g)
{
    Entity e;
    e.layerId = st_.curLayer;
    e.lineStyleId = st_.curLineStyle;
    e.page = blockOpen_ ? kPendingPage : st_.activePage;
    e.g = std::move(g);
    return addEntity(std::move(e));
}

int Document::addEntity(Entity e)
{
    st_.store.push_back(std::make_shared<Entity>(std::move(e)));
    touch();
    ++entityChanges_;
    // A handle is the slot number plus one, so the slot count after the push is the handle of the
    // new entity. Page and layer stay as given, which is why copy() stays on the page of its
    // source.
    return slotCount();
}

bool Document::erase(int handle)
{
    if (!isValid(handle))
        return false;
    // Deselected first, so selectedCount_ stays right. The slot is emptied and not removed, which
    // keeps the handles of later entities as they are.
    select(handle, false);
    st_.store.mut(static_cast<std::size_t>(handle - 1)).reset();
    touch();
    ++entityChanges_;
    return true;
}

// Steps through a page: start with 0, pass each handle back in, and stop at 0. Erased slots are
// skipped, and a negative page means the active one.
int Document::nextOnPage(int after, int page) const
{
    if (page < 0)
        page = st_.activePage;
    for (int h = std::max(after, 0) + 1; h <= slotCount(); ++h) {
        const Entity* e = st_.store[static_cast<std::size_t>(h - 1)].get();
        if (e && e->page == page)
            return h;
    }
    return 0;
}

int Document::nextSelected(int after) const
{
    if (selectedCount_ == 0)
        return 0;
    // selected_ grows when something is selected, so it can be shorter than the slots; a handle
    // past its end is not selected.
    const int n = std::min(slotCount(), static_cast<int>(selected_.size()));
    for (int h = std::max(after, 0) + 1; h <= n; ++h)
        if (selected_[static_cast<std::size_t>(h - 1)] && isValid(h))
            return h;
    return 0;
}

void Document::forEachOnPage(const std::function<void(int, const Entity&)>& f, int page) const
{
    if (page < 0)
        page = st_.activePage;
    for (int h = 1; h <= slotCount(); ++h) {
        const Entity* e = st_.store[static_cast<std::size_t>(h - 1)].get();
        if (e && e->page == page)
            f(h, *e);
    }
}

bool Document::isSelected(int handle) const
{
    return handle >= 1 && handle <= static_cast<int>(selected_.size())
           && selected_[static_cast<std::size_t>(handle - 1)];
}

void Document::select(int handle, bool on)
{
    // Deselecting works for a handle that is no longer valid, and restore() depends on that to
    // drop entities an undo took away.
    if (on && !isValid(handle))
        return;
    if (handle < 1)
        return;
    if (static_cast<int>(selected_.size()) < handle) {
        if (!on)
            return;
        selected_.resize(static_cast<std::size_t>(slotCount()), 0);
    }
    char& s = selected_[static_cast<std::size_t>(handle - 1)];
    if (s != static_cast<char>(on)) {
        selectedCount_ += on ? 1 : -1;
        s = on;
        ++selectionChanges_;
    }
}

void Document::selectAllOnPage(bool on)
{
    // Turning off clears the selection of all pages, not just the active one. Turning on adds to
    // what is selected already.
    if (!on) {
        if (selectedCount_ > 0)
            ++selectionChanges_;
        selected_.clear();
        selectedCount_ = 0;
        return;
    }
    forEachOnPage([this](int h, const Entity&) { select(h, true); });
}

std::vector<int> Document::selection() const
{
    std::vector<int> out;
    for (int h = firstSelected(); h; h = nextSelected(h))
        out.push_back(h);
    return out;
}

bool Document::transform(int handle, const Affine& m)
{
    if (!isValid(handle))
        return false;
    Entity t = transformed(*entity(handle), m);
    *edit(handle) = std::move(t);
    return true;
}

int Document::copy(int handle, const Affine& m)
{
    if (!isValid(handle))
        return -1;
    return addEntity(transformed(*entity(handle), m));
}

std::vector<int> Document::explode(int handle)
{
    std::vector<int> out;
    const Entity* e = entity(handle);
    if (!e)
        return out;
    const auto* in = std::get_if<InsertEnt>(&e->g);
    if (!in)
        return out;
    const Block* b = blockById(in->blockId);
    std::vector<Entity> parts;
    const Entity header = *e;
    if (b)
        explodeBlock(*this, *b, Affine::insert(b->base, in->p, in->angle, in->sx, in->sy), header, parts);
    // The parts are worked out before this, because e and in point into the entity that is erased
    // here. An entity that is not an insert has returned above, untouched.
    erase(handle);
    for (Entity& p : parts)
        out.push_back(addEntity(std::move(p)));
    return out;
}

int Document::addHatchOfSelection(double scale, double angle)
{
    HatchEnt h;
    h.scale = scale;
    h.angle = angle;
    h.styleId = st_.curHatchStyle;
    for (int s = firstSelected(); s; s = nextSelected(s)) {
        auto loop = outlineOf(*entity(s));
        // Two vertices are enough, since a circle's outline has just two. The loops are copies, so
        // later edits to the selected entities do not reach the hatch.
        if (loop.size() >= 2)
            h.loops.push_back(std::move(loop));
    }
    if (h.loops.empty())
        return -1;
    return add(std::move(h));
}

// ---------------------------------------------------------------- extents

Box Document::entityBox(const Entity& e) const
{
    return entityBoxImpl(e, BoxOf::Everything, 0);
}
// Texts and dimensions have an empty box here, because their size comes from font and style rather
// than from drawn geometry.
Box Document::entityGeometryBox(const Entity& e) const
{
    return entityBoxImpl(e, BoxOf::Geometry, 0);
}
Box Document::blockBox(int blockId, bool geometryOnly) const
{
    return blockBoxImpl(blockId, geometryOnly ? BoxOf::Geometry : BoxOf::Everything, 0);
}

Box Document::blockBoxImpl(int blockId, BoxOf what, int depth) const
{
    // Four BoxOf values share each block id, so the key leaves four places for it: block 7 has 28
    // to 31. The layers revision is checked beside the extents revision because what counts as
    // drawn depends on the layers.
    const long long key = static_cast<long long>(blockId) * 4 + static_cast<int>(what);
    auto it = blockBoxCache_.find(key);
    if (it != blockBoxCache_.end() && it->second.extentsRevision == extentsRevision_
        && it->second.layersRevision == layersRevision_)
        return it->second.box;
    Box b;
    if (depth <= kMaxBlockDepth) {
        if (const Block* blk = blockById(blockId))
            for (const EntityPtr& e : blk->entities)
                if (e && e->visible)  // a part never drawn takes no room
                    b.add(entityBoxImpl(*e, what, depth + 1));
    }
    // Stored by key and not through the iterator from above, since nested blocks may have added
    // entries of their own meanwhile.
    blockBoxCache_[key] = {extentsRevision_, layersRevision_, b};
    return b;
}

Box Document::entityBoxImpl(const Entity& e, BoxOf what, int depth) const
{
    const bool geometryOnly = what == BoxOf::Geometry;
    const bool drawnOnly = what == BoxOf::Screen || what == BoxOf::Paper;
    // A depth above 0 means the entity sits in a block, where drawn() treats the first layer
    // differently.
    if (drawnOnly && !drawn(e, what == BoxOf::Paper ? Medium::Paper : Medium::Screen, depth > 0))
        return Box{};
    Box b;
    std::visit(
        [&](const auto& g) {
            using T = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<T, PointEnt>) {
                b.add(g.p);
            } else if constexpr (std::is_same_v<T, LineEnt>) {
                b.add(g.a);
                b.add(g.b);
            } else if constexpr (std::is_same_v<T, PolylineEnt>) {
                b = bulgePathBox(bulgePath(g), g.closed);
            } else if constexpr (std::is_same_v<T, CircleEnt>) {
                b.add(Vec2{g.c.x - g.r, g.c.y - g.r});
                b.add(Vec2{g.c.x + g.r, g.c.y + g.r});
            } else if constexpr (std::is_same_v<T, ArcEnt>) {
                b = arcBox(ArcGeom{g.c, g.r, g.start, g.sweep});
            } else if constexpr (std::is_same_v<T, TextEnt>) {
                if (!geometryOnly)
                    b = StrokeFont::simplex().textBox(g);
            } else if constexpr (std::is_same_v<T, InsertEnt>) {
                const Block* blk = blockById(g.blockId);
                if (blk && depth <= kMaxBlockDepth) {
                    // The block's cached box through the placement: exact
                    // for placements that keep the axes, a little larger for
                    // turned ones.
                    const Affine m = Affine::insert(blk->base, g.p, g.angle, g.sx, g.sy);
                    const Box lb = blockBoxImpl(g.blockId, what, depth + 1);
                    // All four corners are needed, as a turn can make any of them the outermost. A
                    // square of side 1 turned by 45 degrees gets a box about 1.41 wide.
                    if (!lb.empty())
                        for (Vec2 c : {Vec2{lb.x1, lb.y1}, Vec2{lb.x2, lb.y1}, Vec2{lb.x1, lb.y2}, Vec2{lb.x2, lb.y2}})
                            b.add(m.map(c));
                }
                // One that draws nothing still has a place to be found at,
                // and no part in what is drawn.
                if (b.empty() && !drawnOnly)
                    b.add(g.p);
            } else if constexpr (std::is_same_v<T, HatchEnt>) {
                for (const auto& loop : g.loops)
                    b.add(bulgePathBox(loop, true));
            } else if constexpr (std::is_same_v<T, RectEnt>) {
                b = bulgePathBox(rectPath(g), true);
            } else if constexpr (std::is_same_v<T, DimEnt>) {
                if (geometryOnly)
                    return;
                // The style shapes the layout, so the box of a block holding a dimension depends
                // on this table as well. restore() compares the dimension styles for that reason.
                const DimStyle* s = dimStyleById(g.styleId);
                const DimLayout L = layoutDimension(g, s ? *s : DimStyle{});
                for (const auto& [p, q] : L.lines) {
                    b.add(p);
                    b.add(q);
                }
                for (const auto& a : L.arcs)
                    b.add(arcBox(a));
                for (const auto& t : L.arrows)
                    for (Vec2 p : t)
                        b.add(p);
                b.add(StrokeFont::simplex().textBox(L.text));
            } else {
                static_assert(kUnhandledKind<T>, "an entity kind is not handled here");
            }
        },
        e.g);
    return b;
}

Box Document::pageExtents(int page, Medium m) const
{
    Box b;
    const BoxOf what = m == Medium::Paper ? BoxOf::Paper : BoxOf::Screen;
    forEachOnPage([&](int, const Entity& e) { b.add(entityBoxImpl(e, what, 0)); }, page);
    return b;
}

Box Document::extents() const
{
    Box b;
    for (int p = 0; p < pageCount(); ++p)
        b.add(pageExtents(p));
    return b;
}

bool Document::withinRange(const Entity& e) const
{
    // A box leaves out points that are not numbers: each point is checked
    // as it is made, not the box they make.
    bool in = true;
    // A value that is not a number fails the comparison, as infinity does, so both count as out of
    // range.
    auto size = [&in](double v) { in = in && std::fabs(v) <= kMaxCoordinate; };
    auto point = [&size](Vec2 p) {
        size(p.x);
        size(p.y);
    };
    std::visit(
        [&](const auto& g) {
            using T = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<T, PointEnt>) {
                point(g.p);
            } else if constexpr (std::is_same_v<T, LineEnt>) {
                point(g.a);
                point(g.b);
            } else if constexpr (std::is_same_v<T, PolylineEnt>) {
                size(g.radius);
                for (const Vertex& v : g.v) {
                    point(v.p);
                    size(v.radius);
                }
            } else if constexpr (std::is_same_v<T, CircleEnt>) {
                point(g.c);
                size(g.r);
            } else if constexpr (std::is_same_v<T, ArcEnt>) {
                point(g.c);
                size(g.r);
            } else if constexpr (std::is_same_v<T, TextEnt>) {
                point(g.p);
                size(g.height);
                // Height and width factor can each be acceptable while their product, the width of
                // the letters, is not.
                size(g.height * g.widthScale);
            } else if constexpr (std::is_same_v<T, InsertEnt>) {
                point(g.p);
                // The block's box where the insert places it, corner by corner.
                const Block* blk = blockById(g.blockId);
                const Box lb = blk ? blockBox(g.blockId, false) : Box{};
                if (!lb.empty()) {
                    const Affine m = Affine::insert(blk->base, g.p, g.angle, g.sx, g.sy);
                    for (Vec2 c : {Vec2{lb.x1, lb.y1}, Vec2{lb.x2, lb.y1}, Vec2{lb.x1, lb.y2}, Vec2{lb.x2, lb.y2}})
                        point(m.map(c));
                }
            } else if constexpr (std::is_same_v<T, HatchEnt>) {
                for (const auto& loop : g.loops)
                    for (const Vertex& v : loop)
                        point(v.p);
            } else if constexpr (std::is_same_v<T, RectEnt>) {
                point(g.c);
                size(g.w);
                size(g.h);
                size(g.radius);
            } else if constexpr (std::is_same_v<T, DimEnt>) {
                point(g.c);
                point(g.p1);
                point(g.p2);
                size(g.pos);
                if (g.hasTextPos)
                    point(g.textPos);
            } else {
                static_assert(kUnhandledKind<T>, "an entity kind is not handled here");
            }
        },
        e.g);
    // An insert is finished, since the corners of its block were checked above. For the others the
    // box is built just when the points have passed.
    if (!in || std::holds_alternative<InsertEnt>(e.g))
        return in;
    // What the points make: arcs of bulges, a text's strokes, a dimension.
    const Box b = entityBox(e);
    return b.empty()
           || (std::fabs(b.x1) <= kMaxCoordinate && std::fabs(b.y1) <= kMaxCoordinate
               && std::fabs(b.x2) <= kMaxCoordinate && std::fabs(b.y2) <= kMaxCoordinate);
}

std::size_t Document::leaveOutOfRange(DocState& s, const std::function<void(std::size_t)>& pageSlotLeftOut)
{
    // A temporary document takes over the state, because withinRange looks up blocks and styles by
    // id through a Document. Until it is moved back at the end, s must not be read, not even by
    // the callback.
    Document d;
    d.st_ = std::move(s);
    std::size_t n = 0;
    // Each entity of a block is visited once the blocks it places are done.
    walkBlocks(d.st_, [&](std::size_t bi, std::size_t ei, std::ptrdiff_t, int) {
        std::shared_ptr<Block>& b = d.st_.blocks[bi];
        if (!b->entities[ei] || d.withinRange(*b->entities[ei]))
            return true;
        if (b.use_count() > 1)
            b = std::make_shared<Block>(*b);
        b->entities.erase(b->entities.begin() + static_cast<std::ptrdiff_t>(ei));
        ++d.extentsRevision_;  // the block's cached box changed
        ++n;
        return false;
    });
    // Counts the slots as they were before filtering, those left out included, so the callback
    // gets old positions. Empty slots are kept. The blocks were dealt with first, so an insert on
    // a page is judged by what remains in its block.
    std::size_t slot = 0;
    d.st_.store.filter([&](const EntityStore::Slot& e) {
        const bool keep = !e || d.withinRange(*e);
        if (!keep) {
            ++n;
            if (pageSlotLeftOut)
                pageSlotLeftOut(slot);
        }
        ++slot;
        return keep;
    });
    s = std::move(d.st_);
    return n;
}

// ---------------------------------------------------------------- undo

void Document::markHistoryBase()
{
    // Changes made outside a step are measured from this state and these two counters.
    base_ = st_;
    baseRevision_ = revision_;
    baseEntityChanges_ = entityChanges_;
}

void Document::recordLooseChanges()
{
    if (!hasLooseChanges())
        return;
    // Moving base_ away is fine, as markHistoryBase fills it again right after.
    pushStep(Step{std::move(base_), st_, entitiesOnlySince(baseRevision_, baseEntityChanges_)});
    markHistoryBase();
}

void Document::pushStep(Step s)
{
    undo_.push_back(std::move(s));
    // The step over the limit pushes out the oldest. A new step also ends the redo chain, so
    // undo() and redo() move their steps between the lists directly and not through here.
    if (undo_.size() > kMaxUndoSteps)
        undo_.erase(undo_.begin());
    redo_.clear();
}

void Document::beginUndoStep()
{
    // Loose changes become a step of their own before the outermost step starts, so undoing that
    // step does not take them along. Inner calls just count up, and the whole nest makes one step.
    if (stepDepth_ == 0)
        recordLooseChanges();
    if (stepDepth_++ == 0) {
        stepStart_ = st_;
        stepStartRevision_ = revision_;
        stepStartEntityChanges_ = entityChanges_;
    }
}

void Document::endUndoStep()
{
    if (stepDepth_ == 0)
        return;
    if (--stepDepth_ > 0)
        return;
    // A step in which nothing moved the revision leaves no entry, and the redo chain survives it.
    if (revision_ != stepStartRevision_) {
        pushStep(Step{std::move(stepStart_), st_, entitiesOnlySince(stepStartRevision_, stepStartEntityChanges_)});
    }
    stepStart_ = DocState{};
    // Without a new base, the changes just recorded would be taken for loose ones and recorded
    // twice.
    markHistoryBase();
}

void Document::restore(const DocState& s, bool entitiesOnly)
{
    // Blocks are copied on write while a snapshot shares them: the same
    // pointers are the same blocks.
    auto sameStyle = [](const DimStyle& a, const DimStyle& b) { return a.id == b.id && a.v == b.v; };
    // Block boxes depend on the blocks and, through dimensions, on the dimension styles. If
    // neither differs, the cached boxes outlive the undo.
    const bool sameExtents =
        st_.blocks == s.blocks
        && std::equal(st_.dimStyles.begin(), st_.dimStyles.end(), s.dimStyles.begin(), s.dimStyles.end(), sameStyle);
    const std::size_t keep = st_.store.size();
    // Ids are not given out again after an undo: with 12 now and 9 in the snapshot, the next id
    // stays 12.
    const int nextId = std::max(st_.nextId, s.nextId);
    st_ = s;
    st_.nextId = nextId;
    // With 10 slots now and 8 in the snapshot, slots 9 and 10 stay as empty ones and the next
    // entity gets handle 11.
    st_.store.growTo(keep);  // handles are never handed out again
    for (int h = 1; h <= static_cast<int>(selected_.size()); ++h)
        if (selected_[static_cast<std::size_t>(h - 1)] && !isValid(h))
            select(h, false);
    blockOpen_ = false;
    ensureDefaults();
    touch();
    // Moves together with the revision, as in edit() and addEntity(), so that going back over a
    // step of pure entity changes counts as one itself.
    if (entitiesOnly)
        ++entityChanges_;
    if (!sameExtents)
        ++extentsRevision_;
    ++layersRevision_;
}

bool Document::undo()
{
    if (stepDepth_ > 0)
        return false;
    // Loose changes are made into a step first, so they are what this undo takes back. While a
    // step is open, both undo and redo refuse.
    recordLooseChanges();
    if (undo_.empty())
        return false;
    Step s = std::move(undo_.back());
    undo_.pop_back();
    restore(s.before, s.entitiesOnly);
    redo_.push_back(std::move(s));
    // The restored state becomes the base, or the restoring itself would be recorded as a loose
    // change by the next call.
    markHistoryBase();
    return true;
}

bool Document::redo()
{
    if (stepDepth_ > 0)
        return false;
    recordLooseChanges();  // changes after an undo end the redo chain
    if (redo_.empty())
        return false;
    Step s = std::move(redo_.back());
    redo_.pop_back();
    restore(s.after, s.entitiesOnly);
    undo_.push_back(std::move(s));
    markHistoryBase();
    return true;
}

void Document::clearHistory()
{
    undo_.clear();
    redo_.clear();
    markHistoryBase();
}

void Document::replaceState(DocState s)
{
    st_ = std::move(s);
    // The same handles now name other entities, so the old selection means nothing. The
    // replacement cannot be undone, as the history is cleared.
    selected_.clear();
    selectedCount_ = 0;
    ++selectionChanges_;
    blockOpen_ = false;
    lastDefinedBlock_ = -1;
    ensureDefaults();
    touch();
    ++extentsRevision_;
    // Comes last, so that the new base has the defaults and the revision set above.
    clearHistory();
}

}  // namespace cad
