/*
 * Reads and writes the drawing's properties by number: getProperty and putProperty sort an id into
 * a group by its range, then find the object through obj, which is a position in a table, a block
 * or page index, or an entity handle. Values travel as PropValue and are converted by propToInt,
 * propToDouble and propToString. Entities go on to entityGet and entityPut, which try the common
 * properties, then the kind's table of number fields, then its otherGet or otherPut. A property
 * that does not exist reads as an empty value, and a refused write returns false. Vertex
 * properties also depend on doc.currentVertex, so that has to be set first.
 */
#include "platform/cad/Properties.h"

#include "platform/cad/Codes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

namespace cad {

namespace {

// Colours leave as plain ints, since PropValue has no colour type of its own; asColour is the way
// back. A colour with its top bit set may therefore show as a negative number.
PropValue colourValue(Colour c)
{
    return static_cast<int>(c);
}
Colour asColour(int v)
{
    return static_cast<Colour>(v);
}
// True reads as -1, not 1. Writers test for != 0 instead of comparing with -1, so both 1 and -1
// switch a flag on.
int flag(bool b)
{
    return b ? -1 : 0;
}

// Bounds-checked access: a negative or too large position gives null, which callers turn into an
// empty value or a refused write. The pointer goes straight into the vector, so it must not be
// kept across a change to the table's size.
template <class T>
T* at(std::vector<T>& t, int i)
{
    return i >= 0 && i < static_cast<int>(t.size()) ? &t[static_cast<std::size_t>(i)] : nullptr;
}
template <class T>
const T* at(const std::vector<T>& t, int i)
{
    return i >= 0 && i < static_cast<int>(t.size()) ? &t[static_cast<std::size_t>(i)] : nullptr;
}

// Numeric views of a value, for puts.
struct Num {
    // d and i carry a meaning only while this is true; after a failed conversion they may hold 0
    // or just one of the two views.
    bool ok = false;
    double d = 0;
    int i = 0;
};
// Both conversions must succeed. propToInt refuses NaN and infinity, so neither can reach a number
// field through n.d. The real 2.6 gives d = 2.6 and i = 3, and the text "12" gives 12 in both; a
// name such as "Walls" leaves ok false, which is why text properties are handled before ok is
// tested.
Num num(const PropValue& v)
{
    Num n;
    n.ok = propToDouble(v, n.d) && propToInt(v, n.i);
    return n;
}

// The object an id addresses, by its range (see Properties.h).
enum class Group { None, Document, Page, Layer, TextStyle, LineStyle, DimStyle, HatchStyle, Block, Entity };

// Tells which kind of object an id belongs to from the number alone, without checking that the
// property itself exists; the per-group switches do that.
Group groupOf(int id)
{
    struct Range {
        int first, last;
        Group group;
    };
    // Both ends are inclusive and the ranges have gaps: 250 is a page property, while 200 and 850
    // match nothing and end as Group::None, which reads as empty and refuses writes. The first
    // match wins, so a new range must not overlap an earlier one.
    constexpr Range kRanges[] = {
        {1, 199, Group::Document},
        {201, 299, Group::Page},
        {301, 399, Group::Layer},
        {401, 499, Group::TextStyle},
        {501, 599, Group::LineStyle},
        {601, 699, Group::DimStyle},
        {701, 799, Group::HatchStyle},
        {901, 999, Group::Block},
        {prop::EntityFirst, prop::EntityLast, Group::Entity},
    };
    for (const Range& r : kRanges)
        if (id >= r.first && id <= r.last)
            return r.group;
    return Group::None;
}

// ---- entity properties ----
//
// Each kind lists its plain number fields once, in a table of id → field;
// reading and writing both go through it. What is not a plain number (an
// index into a table, a flag, a text, the current vertex) is read and
// written by the kind's own pair of functions below.

template <class G>
struct NumberField {
    int id;
    // A plain function pointer, filled by a lambda without captures, so the tables can be
    // constexpr. It takes a non-const object because the same entry serves both reading and
    // writing.
    double& (*ref)(G&);
};

template <class G>
using Fields = std::span<const NumberField<G>>;

// The order of rows does not matter, since numberField searches by id, but an id should appear
// once per table: a second row with the same id would never be reached.
constexpr NumberField<PointEnt> kPointFields[] = {
    {prop::PointX, [](PointEnt& g) -> double& { return g.p.x; }},
    {prop::PointY, [](PointEnt& g) -> double& { return g.p.y; }},
};
constexpr NumberField<LineEnt> kLineFields[] = {
    {prop::LineX1, [](LineEnt& g) -> double& { return g.a.x; }},
    {prop::LineY1, [](LineEnt& g) -> double& { return g.a.y; }},
    {prop::LineX2, [](LineEnt& g) -> double& { return g.b.x; }},
    {prop::LineY2, [](LineEnt& g) -> double& { return g.b.y; }},
};
// Only the radius of the whole polyline is here. The vertex values depend on the document's
// current vertex, which an accessor given just the entity cannot see, so otherGet and otherPut
// handle them.
constexpr NumberField<PolylineEnt> kPolylineFields[] = {
    {prop::PolyRadius, [](PolylineEnt& g) -> double& { return g.radius; }},
};
constexpr NumberField<CircleEnt> kCircleFields[] = {
    {prop::CircleX, [](CircleEnt& g) -> double& { return g.c.x; }},
    {prop::CircleY, [](CircleEnt& g) -> double& { return g.c.y; }},
    {prop::CircleRadius, [](CircleEnt& g) -> double& { return g.r; }},
};
constexpr NumberField<ArcEnt> kArcFields[] = {
    {prop::ArcX, [](ArcEnt& g) -> double& { return g.c.x; }},
    {prop::ArcY, [](ArcEnt& g) -> double& { return g.c.y; }},
    {prop::ArcRadius, [](ArcEnt& g) -> double& { return g.r; }},
    {prop::ArcStart, [](ArcEnt& g) -> double& { return g.start; }},
    {prop::ArcSweep, [](ArcEnt& g) -> double& { return g.sweep; }},
};
constexpr NumberField<TextEnt> kTextFields[] = {
    {prop::TextX, [](TextEnt& g) -> double& { return g.p.x; }},
    {prop::TextY, [](TextEnt& g) -> double& { return g.p.y; }},
    {prop::TextHeight, [](TextEnt& g) -> double& { return g.height; }},
    {prop::TextWidthScale, [](TextEnt& g) -> double& { return g.widthScale; }},
    {prop::TextAngle, [](TextEnt& g) -> double& { return g.angle; }},
};
constexpr NumberField<InsertEnt> kInsertFields[] = {
    {prop::InsertX, [](InsertEnt& g) -> double& { return g.p.x; }},
    {prop::InsertY, [](InsertEnt& g) -> double& { return g.p.y; }},
    {prop::InsertAngle, [](InsertEnt& g) -> double& { return g.angle; }},
    {prop::InsertScaleX, [](InsertEnt& g) -> double& { return g.sx; }},
    {prop::InsertScaleY, [](InsertEnt& g) -> double& { return g.sy; }},
};
constexpr NumberField<HatchEnt> kHatchFields[] = {
    {prop::HatchScale, [](HatchEnt& g) -> double& { return g.scale; }},
    {prop::HatchAngle, [](HatchEnt& g) -> double& { return g.angle; }},
};
constexpr NumberField<RectEnt> kRectFields[] = {
    {prop::RectX, [](RectEnt& g) -> double& { return g.c.x; }},
    {prop::RectY, [](RectEnt& g) -> double& { return g.c.y; }},
    {prop::RectWidth, [](RectEnt& g) -> double& { return g.w; }},
    {prop::RectHeight, [](RectEnt& g) -> double& { return g.h; }},
    {prop::RectAngle, [](RectEnt& g) -> double& { return g.angle; }},
    {prop::RectRadius, [](RectEnt& g) -> double& { return g.radius; }},
};
// Dimensions: the fields depend on the sub-kind.
constexpr NumberField<DimEnt> kDimLinearFields[] = {
    {prop::DimLinX1, [](DimEnt& g) -> double& { return g.p1.x; }},
    {prop::DimLinY1, [](DimEnt& g) -> double& { return g.p1.y; }},
    {prop::DimLinX2, [](DimEnt& g) -> double& { return g.p2.x; }},
    {prop::DimLinY2, [](DimEnt& g) -> double& { return g.p2.y; }},
    {prop::DimLinPos, [](DimEnt& g) -> double& { return g.pos; }},
};
// The sub-kinds share the members of DimEnt under different ids: p1.x is DimAngX1 here, DimLinX1
// for the linear ones and DimRadX for a radial one. An id of another sub-kind is not found, so it
// can't change a dimension it does not describe.
constexpr NumberField<DimEnt> kDimAngularFields[] = {
    {prop::DimAngCx, [](DimEnt& g) -> double& { return g.c.x; }},
    {prop::DimAngCy, [](DimEnt& g) -> double& { return g.c.y; }},
    {prop::DimAngX1, [](DimEnt& g) -> double& { return g.p1.x; }},
    {prop::DimAngY1, [](DimEnt& g) -> double& { return g.p1.y; }},
    {prop::DimAngX2, [](DimEnt& g) -> double& { return g.p2.x; }},
    {prop::DimAngY2, [](DimEnt& g) -> double& { return g.p2.y; }},
    {prop::DimAngPos, [](DimEnt& g) -> double& { return g.pos; }},
};
constexpr NumberField<DimEnt> kDimRadialFields[] = {
    {prop::DimRadCx, [](DimEnt& g) -> double& { return g.c.x; }},
    {prop::DimRadCy, [](DimEnt& g) -> double& { return g.c.y; }},
    {prop::DimRadX, [](DimEnt& g) -> double& { return g.p1.x; }},
    {prop::DimRadY, [](DimEnt& g) -> double& { return g.p1.y; }},
    {prop::DimRadPos, [](DimEnt& g) -> double& { return g.pos; }},
};
// Unlike the radial table there is no row for pos, so a diameter dimension offers no position
// property.
constexpr NumberField<DimEnt> kDimDiameterFields[] = {
    {prop::DimDiaCx, [](DimEnt& g) -> double& { return g.c.x; }},
    {prop::DimDiaCy, [](DimEnt& g) -> double& { return g.c.y; }},
    {prop::DimDiaX, [](DimEnt& g) -> double& { return g.p1.x; }},
    {prop::DimDiaY, [](DimEnt& g) -> double& { return g.p1.y; }},
};
// Here p2 is reached as the text point, and not as a second measured point as in the linear table.
constexpr NumberField<DimEnt> kDimOrdinateFields[] = {
    {prop::DimOrdX, [](DimEnt& g) -> double& { return g.p1.x; }},
    {prop::DimOrdY, [](DimEnt& g) -> double& { return g.p1.y; }},
    {prop::DimOrdTextX, [](DimEnt& g) -> double& { return g.p2.x; }},
    {prop::DimOrdTextY, [](DimEnt& g) -> double& { return g.p2.y; }},
};

// The argument serves to pick the overload; its contents matter just for DimEnt. The spans view
// constant tables that live as long as the program, so returning them is fine. A new entity kind
// needs its own fieldsOf, otherGet and otherPut, or the std::visit calls below will not compile.
Fields<PointEnt> fieldsOf(const PointEnt&)
{
    return kPointFields;
}
Fields<LineEnt> fieldsOf(const LineEnt&)
{
    return kLineFields;
}
Fields<PolylineEnt> fieldsOf(const PolylineEnt&)
{
    return kPolylineFields;
}
Fields<CircleEnt> fieldsOf(const CircleEnt&)
{
    return kCircleFields;
}
Fields<ArcEnt> fieldsOf(const ArcEnt&)
{
    return kArcFields;
}
Fields<TextEnt> fieldsOf(const TextEnt&)
{
    return kTextFields;
}
Fields<InsertEnt> fieldsOf(const InsertEnt&)
{
    return kInsertFields;
}
Fields<HatchEnt> fieldsOf(const HatchEnt&)
{
    return kHatchFields;
}
Fields<RectEnt> fieldsOf(const RectEnt&)
{
    return kRectFields;
}
Fields<DimEnt> fieldsOf(const DimEnt& d)
{
    switch (d.type) {
    case DimType::Horizontal:
    case DimType::Vertical:
    case DimType::Parallel: return kDimLinearFields;
    case DimType::Angular: return kDimAngularFields;
    case DimType::Radial: return kDimRadialFields;
    case DimType::Diameter: return kDimDiameterFields;
    case DimType::OrdinateX:
    case DimType::OrdinateY: return kDimOrdinateFields;
    }
    // Reached when type holds none of the listed values. The empty span makes numberField find
    // nothing, so the dimension then has no number fields.
    return {};
}

// The grid's number fields (document properties).
constexpr NumberField<GridSettings> kGridFields[] = {
    {prop::GridOriginX, [](GridSettings& g) -> double& { return g.originX; }},
    {prop::GridOriginY, [](GridSettings& g) -> double& { return g.originY; }},
    {prop::GridStepX, [](GridSettings& g) -> double& { return g.stepX; }},
    {prop::GridStepY, [](GridSettings& g) -> double& { return g.stepY; }},
    {prop::GridBoldX, [](GridSettings& g) -> double& { return g.boldX; }},
    {prop::GridBoldY, [](GridSettings& g) -> double& { return g.boldY; }},
};
Fields<GridSettings> fieldsOf(const GridSettings&)
{
    return kGridFields;
}

// The number field `id` of g, or null when its kind has none.
template <class G>
double* numberField(G& g, int id)
{
    for (const NumberField<G>& f : fieldsOf(g))
        if (f.id == id)
            return &f.ref(g);
    return nullptr;
}
// Lets reading use the same tables as writing: the cast selects the overload above, and the result
// becomes a pointer to const again on return.
template <class G>
const double* numberField(const G& g, int id)
{
    return numberField(const_cast<G&>(g), id);  // finding the field writes nothing
}

// ---- the properties of each kind that are not plain numbers ----

int idAt(const auto& table, int i)
{
    // Turns a position in a table, which is what property values use, into the id that entities
    // store. With ids 1, 5, 9, position 1 gives 5 and position 3 gives -1; callers take a negative
    // result as a refusal.
    return i >= 0 && i < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(i)].id : -1;
}

// The vertex the vertex properties address, or null; P is PolylineEnt or
// const PolylineEnt.
template <class P>
auto* currentVertexOf(const Document& doc, P& g)
{
    // There is one current vertex for the whole document, not one per polyline, so it can lie
    // outside this one. With 4 vertices, 0 to 3 give a vertex, while -1 and 4 give null.
    const int cv = doc.currentVertex;
    return cv >= 0 && cv < static_cast<int>(g.v.size()) ? &g.v[static_cast<std::size_t>(cv)] : nullptr;
}

// These five kinds have nothing beyond their number tables and the properties common to all
// entities, so whatever gets here is an unknown id and reads as empty.
PropValue otherGet(const Document&, const PointEnt&, int)
{
    return {};
}
PropValue otherGet(const Document&, const LineEnt&, int)
{
    return {};
}
PropValue otherGet(const Document&, const CircleEnt&, int)
{
    return {};
}
PropValue otherGet(const Document&, const ArcEnt&, int)
{
    return {};
}
PropValue otherGet(const Document&, const RectEnt&, int)
{
    return {};
}

PropValue otherGet(const Document& doc, const PolylineEnt& g, int id)
{
    // May be null. The vertex properties then read as empty, which also makes entityPut refuse to
    // write them, while PolyVertexCount and PolyCurrentVertex still give their values.
    const Vertex* v = currentVertexOf(doc, g);
    switch (id) {
    case prop::PolyClosed: return flag(g.closed);
    case prop::PolySmooth: return g.smooth;
    case prop::PolyVertexCount: return static_cast<int>(g.v.size());
    case prop::PolyCurrentVertex: return doc.currentVertex;
    case prop::VertexX: return v ? PropValue{v->p.x} : PropValue{};
    case prop::VertexY: return v ? PropValue{v->p.y} : PropValue{};
    case prop::VertexRadius: return v ? PropValue{v->radius} : PropValue{};
    case prop::VertexBulge: return v ? PropValue{v->bulge} : PropValue{};
    }
    return {};
}

PropValue otherGet(const Document& doc, const TextEnt& g, int id)
{
    switch (id) {
    case prop::TextString: return g.text;
    // The entity stores a style id but the property is a position in the table. The max turns a
    // negative result of the lookup into 0, so the reader gets the first position instead of a
    // negative one.
    case prop::TextStyleIndex: return std::max(0, indexById(doc.textStyles(), g.styleId));
    case prop::TextAlign: return g.align;
    }
    return {};
}

PropValue otherGet(const Document& doc, const InsertEnt& g, int id)
{
    // The block's index is passed on as the lookup gives it, without the clamp to 0 that the style
    // properties have.
    if (id == prop::InsertBlock)
        return doc.blockIndexById(g.blockId);
    return {};
}

PropValue otherGet(const Document& doc, const HatchEnt& g, int id)
{
    if (id == prop::HatchStyleIndex)
        return std::max(0, indexById(doc.hatchStyles(), g.styleId));
    return {};
}

PropValue otherGet(const Document& doc, const DimEnt& g, int id)
{
    switch (id) {
    case prop::DimStyleIndex: return std::max(0, indexById(doc.dimStyles(), g.styleId));
    case prop::DimKind: return static_cast<int>(g.type);
    case prop::DimOwnText: return flag(g.ownText);
    case prop::DimText: return g.text;
    // Without a text position of its own the dimension reads 0 here, whatever textPos still holds.
    case prop::DimTextX: return g.hasTextPos ? g.textPos.x : 0.0;
    case prop::DimTextY: return g.hasTextPos ? g.textPos.y : 0.0;
    case prop::DimOrdShowY:
        // Other sub-kinds leave the switch and read as empty. entityPut relies on that: it treats
        // the property as absent, so writing it can't turn, say, a radial dimension into an
        // ordinate one.
        if (g.type == DimType::OrdinateX || g.type == DimType::OrdinateY)
            return flag(g.type == DimType::OrdinateY);
        break;
    }
    return {};
}

// Writes of the same; false when the value does not fit. The property is
// known to exist for the kind and to be writable.
bool otherPut(Document&, PointEnt&, int, const PropValue&, const Num&)
{
    // The writable properties of these five kinds are all in their number tables or common to all
    // entities, and entityPut has dealt with those before it calls otherPut.
    return false;
}
bool otherPut(Document&, LineEnt&, int, const PropValue&, const Num&)
{
    return false;
}
bool otherPut(Document&, CircleEnt&, int, const PropValue&, const Num&)
{
    return false;
}
bool otherPut(Document&, ArcEnt&, int, const PropValue&, const Num&)
{
    return false;
}
bool otherPut(Document&, RectEnt&, int, const PropValue&, const Num&)
{
    return false;
}

// g is the working copy made by entityPut, so returning false leaves the entity in the drawing as
// it was. The same holds for the other otherPut overloads.
bool otherPut(Document& doc, PolylineEnt& g, int id, const PropValue&, const Num& n)
{
    if (!n.ok)
        return false;
    Vertex* v = currentVertexOf(doc, g);
    switch (id) {
    case prop::PolyClosed: g.closed = n.i != 0; return true;
    case prop::PolySmooth:
        // Only these four values are accepted. A real is rounded first, so 7.2 is stored as 7,
        // while 5 is refused.
        if (n.i != 0 && n.i != 7 && n.i != 8 && n.i != 9)
            return false;
        g.smooth = n.i;
        return true;
    case prop::VertexX:
        if (!v)
            return false;
        v->p.x = n.d;
        return true;
    case prop::VertexY:
        if (!v)
            return false;
        v->p.y = n.d;
        return true;
    case prop::VertexRadius:
        if (!v)
            return false;
        v->radius = n.d;
        return true;
    case prop::VertexBulge:
        if (!v)
            return false;
        v->bulge = n.d;
        return true;
    }
    return false;
}

bool otherPut(Document& doc, TextEnt& g, int id, const PropValue& v, const Num& n)
{
    // Comes before the test of n.ok, because a text need not look like a number. A number is
    // accepted too and stored as its text.
    if (id == prop::TextString) {
        g.text = propToString(v);
        return true;
    }
    if (!n.ok)
        return false;
    switch (id) {
    case prop::TextStyleIndex: {
        // The position is turned into an id before it is stored, and one outside the table is
        // refused, so an entity is never given a style id that the table does not have.
        const int sid = idAt(doc.textStyles(), n.i);
        if (sid < 0)
            return false;
        g.styleId = sid;
        return true;
    }
    case prop::TextAlign: g.align = n.i; return true;
    }
    return false;
}

bool otherPut(Document& doc, InsertEnt& g, int id, const PropValue&, const Num& n)
{
    // The range must be checked before doc.block is asked for the index. What is stored is the
    // block's id, not its position.
    if (!n.ok || id != prop::InsertBlock || n.i < 0 || n.i >= doc.blockCount())
        return false;
    g.blockId = doc.block(n.i).id;
    return true;
}

bool otherPut(Document& doc, HatchEnt& g, int id, const PropValue&, const Num& n)
{
    if (!n.ok || id != prop::HatchStyleIndex)
        return false;
    const int sid = idAt(doc.hatchStyles(), n.i);
    if (sid < 0)
        return false;
    g.styleId = sid;
    return true;
}

bool otherPut(Document& doc, DimEnt& g, int id, const PropValue& v, const Num& n)
{
    if (id == prop::DimText) {
        g.text = propToString(v);
        return true;
    }
    if (!n.ok)
        return false;
    switch (id) {
    case prop::DimOwnText: g.ownText = n.i != 0; return true;
    case prop::DimStyleIndex: {
        const int sid = idAt(doc.dimStyles(), n.i);
        if (sid < 0)
            return false;
        g.styleId = sid;
        return true;
    }
    // Switches between the two ordinate types. It is reached only for dimensions that are already
    // ordinate, since for the others the property reads as empty and entityPut stops earlier.
    case prop::DimOrdShowY: g.type = n.i ? DimType::OrdinateY : DimType::OrdinateX; return true;
    case prop::DimTextX:
        // Writing either coordinate gives the text its own position. The other coordinate is not
        // set here: after only DimTextX is written, DimTextY reads what textPos.y already held.
        g.hasTextPos = true;
        g.textPos.x = n.d;
        return true;
    case prop::DimTextY:
        g.hasTextPos = true;
        g.textPos.y = n.d;
        return true;
    }
    return false;
}

// Values that are derived or fixed by the entity's kind. The box test needs the four box ids to
// stay consecutive, from EntBoxMinX to EntBoxMaxY.
bool readOnly(int id)
{
    return id == prop::EntKind || id == prop::PolyVertexCount || (id >= prop::EntBoxMinX && id <= prop::EntBoxMaxY)
           || id == prop::DimKind;
}

// Also serves entityPut as the test of whether a property exists for an entity, so a new writable
// property must be readable here as well, or writing it will be refused.
PropValue entityGet(const Document& doc, const Entity& e, int id)
{
    switch (id) {
    case prop::EntKind: return static_cast<int>(e.kind());
    case prop::EntLayer: return doc.layerIndexOf(e);
    case prop::EntLineStyle: return doc.lineStyleIndexOf(e);
    case prop::EntPage: return e.page;
    case prop::EntColour: return colourValue(e.colour);
    // Reads as 1 or 0, not as the -1 or 0 that flag gives.
    case prop::EntOwnColour: return e.ownColour ? 1 : 0;
    case prop::EntBoxMinX:
    case prop::EntBoxMinY:
    case prop::EntBoxMaxX:
    case prop::EntBoxMaxY: {
        // Inserts are measured by a different call from the other kinds. An empty box has no
        // usable corners, so all four properties then read as 0.
        const Box b = std::holds_alternative<InsertEnt>(e.g) ? doc.entityGeometryBox(e) : doc.entityBox(e);
        if (b.empty())
            return 0.0;
        return id == prop::EntBoxMinX ? b.x1 : id == prop::EntBoxMinY ? b.y1 : id == prop::EntBoxMaxX ? b.x2 : b.y2;
    }
    default: break;
    }
    // The number table is searched first and otherGet gets what is left, so an id found in a
    // kind's table never reaches that kind's otherGet.
    return std::visit(
        [&](const auto& g) -> PropValue {
            if (const double* f = numberField(g, id))
                return *f;
            return otherGet(doc, g, id);
        },
        e.g);
}

// Common properties are written straight to the entity; those of a kind are written to a copy that
// replaces the entity only on success. In both cases the checks come before doc.edit, so a refused
// value never opens the entity for editing. An unknown handle returns false.
bool entityPut(Document& doc, int handle, int id, const PropValue& v)
{
    const Entity* cur = doc.entity(handle);
    if (!cur)
        return false;
    const Num n = num(v);
    switch (id) {
    case prop::EntLayer: {
        // n.i may be read before n.ok is tested because it starts at 0 and idAt checks its range;
        // nothing is written until both tests pass.
        const int lid = idAt(doc.layers(), n.i);
        if (!n.ok || lid < 0)
            return false;
        doc.edit(handle)->layerId = lid;
        return true;
    }
    case prop::EntLineStyle: {
        const int sid = idAt(doc.lineStyles(), n.i);
        if (!n.ok || sid < 0)
            return false;
        doc.edit(handle)->lineStyleId = sid;
        return true;
    }
    case prop::EntPage:
        // An entity still on the pending page can't be moved by this property, and the new page
        // must be an existing one: with 3 pages, 0 to 2 are accepted.
        if (!n.ok || n.i < 0 || n.i >= doc.pageCount() || cur->page == Document::kPendingPage)
            return false;
        doc.edit(handle)->page = n.i;
        return true;
    case prop::EntColour:
        if (!n.ok)
            return false;
        doc.edit(handle)->colour = asColour(n.i);
        return true;
    case prop::EntOwnColour:
        if (!n.ok)
            return false;
        doc.edit(handle)->ownColour = n.i != 0;
        return true;
    default: break;
    }
    // Check the property exists for this kind before copying the entity.
    if (std::holds_alternative<std::monostate>(entityGet(doc, *cur, id)) || readOnly(id))
        return false;
    // This one belongs to the document, not the entity, so it is stored there without an edit of
    // the entity. The number is not compared with the vertex count; one outside the polyline makes
    // the vertex properties read as empty until it is set again.
    if (id == prop::PolyCurrentVertex) {
        if (!n.ok)
            return false;
        doc.currentVertex = n.i;
        return true;
    }
    // The change is made on a copy because otherPut may refuse the value. The entity in the
    // document is replaced in one assignment once everything has been accepted.
    Entity e = *cur;
    const bool ok = std::visit(
        [&](auto& g) -> bool {
            if (double* f = numberField(g, id)) {
                if (!n.ok)
                    return false;
                *f = n.d;
                return true;
            }
            return otherPut(doc, g, id, v, n);
        },
        e.g);
    if (!ok)
        return false;
    *doc.edit(handle) = std::move(e);
    return true;
}

}  // namespace

// Reals are rounded to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives
// -3. Text must be a whole number once trimmed, so "2.5" fails here. An empty value fails too.
// Look at out only when the result is true.
bool propToInt(const PropValue& v, int& out)
{
    if (const int* i = std::get_if<int>(&v)) {
        out = *i;
        return true;
    }
    if (const double* d = std::get_if<double>(&v)) {
        // Must come before the rounding and casts: NaN and infinity have no int value, and casting
        // them would be undefined behaviour.
        if (!std::isfinite(*d))
            return false;
        const double r = std::round(*d);
        // The upper limit is that of an unsigned 32-bit number, so values above the int range keep
        // their bits and wrap: 4278190335 becomes -16776961. Negative values go down to the
        // smallest int; anything outside these limits is refused.
        if (r >= 0 && r <= 4294967295.0)
            out = static_cast<int>(static_cast<std::uint32_t>(r));  // colours given as reals
        else if (r >= std::numeric_limits<int>::min())
            out = static_cast<int>(r);
        else
            return false;
        return true;
    }
    if (const QString* s = std::get_if<QString>(&v)) {
        bool ok = false;
        out = s->trimmed().toInt(&ok);
        return ok;
    }
    return false;
}

// Accepts whatever the real is, NaN and infinity included; num adds the check that keeps those out
// of the drawing. Text is trimmed before it is parsed.
bool propToDouble(const PropValue& v, double& out)
{
    if (const double* d = std::get_if<double>(&v)) {
        out = *d;
        return true;
    }
    if (const int* i = std::get_if<int>(&v)) {
        out = *i;
        return true;
    }
    if (const QString* s = std::get_if<QString>(&v)) {
        bool ok = false;
        out = s->trimmed().toDouble(&ok);
        return ok;
    }
    return false;
}

QString propToString(const PropValue& v)
{
    if (const QString* s = std::get_if<QString>(&v))
        return *s;
    if (const int* i = std::get_if<int>(&v))
        return QString::number(*i);
    // 17 significant digits are enough to get the same double back from the text. The price is
    // that 0.1 comes out as 0.10000000000000001.
    if (const double* d = std::get_if<double>(&v))
        return QString::number(*d, 'g', 17);
    return {};
}

// What obj means depends on the group: it is ignored for the document, a position for pages,
// tables and blocks, and a handle for entities. An unknown id or an object that does not exist
// gives an empty value, not an error.
PropValue getProperty(const Document& doc, int id, int obj)
{
    const Group group = groupOf(id);
    if (group == Group::Document) {
        const GridSettings& g = doc.grid();
        switch (id) {
        case prop::DocPath: return doc.path;
        case prop::DocExtentMinX:
        case prop::DocExtentMaxX:
        case prop::DocExtentMaxY: {
            const Box b = doc.pageExtents();
            if (b.empty())
                return 0.0;
            return id == prop::DocExtentMinX ? b.x1 : id == prop::DocExtentMaxX ? b.x2 : b.y2;
        }
        // The same colour as PageColour of the active page, reached without naming the page.
        case prop::DocPageColour: return colourValue(doc.page(doc.activePage()).colour);
        case prop::GridShow: return flag(g.show);
        case prop::GridColour: return colourValue(g.colour);
        case prop::GridBoldColour: return colourValue(g.boldColour);
        }
        if (const double* f = numberField(g, id))
            return *f;
        return {};
    }
    if (group == Group::Page) {
        // Any negative page number stands for the active page. The tables below have no such
        // default: there a negative position reads as empty.
        if (obj < 0)
            obj = doc.activePage();
        if (obj >= doc.pageCount())
            return {};
        const Page& p = doc.page(obj);
        switch (id) {
        case prop::PageName: return p.name;
        case prop::PageColour: return colourValue(p.colour);
        }
        return {};
    }
    if (group == Group::Layer) {
        const Layer* l = at(doc.layers(), obj);
        if (!l)
            return {};
        switch (id) {
        case prop::LayerName: return l->name;
        case prop::LayerColour: return colourValue(l->colour);
        case prop::LayerFill: return colourValue(l->fill);
        case prop::LayerWidth: return l->width;
        case prop::LayerVisible: return flag(l->visible);
        case prop::LayerLocked: return flag(l->locked);
        }
        return {};
    }
    if (group == Group::TextStyle) {
        const TextStyle* t = at(doc.textStyles(), obj);
        if (!t)
            return {};
        switch (id) {
        case prop::TextStyleName: return t->name;
        case prop::TextStyleFont: return t->font;
        case prop::TextStyleFilled: return flag(t->filled);
        case prop::TextStyleByLines: return flag(t->byLines);
        }
        return {};
    }
    if (group == Group::LineStyle) {
        const LineStyle* l = at(doc.lineStyles(), obj);
        if (!l)
            return {};
        if (id == prop::LineStyleName)
            return l->name;
        if (id == prop::LineStyleDescription)
            return l->description;
        return {};
    }
    if (group == Group::DimStyle) {
        const DimStyle* d = at(doc.dimStyles(), obj);
        if (!d)
            return {};
        if (id == prop::DimStyleName)
            return d->name;
        // Taken out before the general range so that the value comes from decimals() and not from
        // get().
        if (id == prop::DimDecimals)
            return d->decimals();
        if (id >= DimStyle::kFirst && id <= DimStyle::kLast)
            return d->get(id);
        return {};
    }
    if (group == Group::HatchStyle) {
        const HatchStyle* h = at(doc.hatchStyles(), obj);
        if (!h)
            return {};
        if (id == prop::HatchStyleName)
            return h->name;
        if (id == prop::HatchStyleDefinition)
            return h->definition;
        return {};
    }
    if (group == Group::Block) {
        if (obj < 0 || obj >= doc.blockCount())
            return {};
        const Block& b = doc.block(obj);
        switch (id) {
        case prop::BlockName: return b.name;
        case prop::BlockWidth:
        case prop::BlockHeight: {
            // The box is worked out from the block on each read, so width and height can't be
            // written; BlockName is the one block property that putProperty accepts.
            const Box box = doc.blockBox(b.id, true);
            return id == prop::BlockWidth ? box.width() : box.height();
        }
        case prop::BlockBaseX: return b.base.x;
        case prop::BlockBaseY: return b.base.y;
        }
        return {};
    }
    if (group == Group::Entity) {
        const Entity* e = doc.entity(obj);
        if (!e)
            return {};
        return entityGet(doc, *e, id);
    }
    return {};
}

// Takes obj as getProperty does. In the document, page and table groups a refused value returns
// before doc.touch(), so the document is touched only after something was written. Blocks and
// entities go through renameBlock and entityPut instead.
bool putProperty(Document& doc, int id, int obj, const PropValue& v)
{
    const Group group = groupOf(id);
    const Num n = num(v);
    if (group == Group::Document) {
        GridSettings& g = doc.grid();
        // The path is stored without doc.touch(), unlike the other document properties, and before
        // the test of n.ok because it is a text.
        if (id == prop::DocPath) {
            doc.path = propToString(v);
            return true;
        }
        if (!n.ok)
            return false;
        switch (id) {
        case prop::DocPageColour: doc.pageRef(doc.activePage()).colour = asColour(n.i); break;
        case prop::GridShow: g.show = n.i != 0; break;
        case prop::GridColour: g.colour = asColour(n.i); break;
        case prop::GridBoldColour: g.boldColour = asColour(n.i); break;
        // The grid's steps, origin and bold values come from the same table that getProperty
        // reads. An id that is not in it returns false from inside the switch, which skips the
        // touch below.
        default:
            if (double* f = numberField(g, id))
                *f = n.d;
            else
                return false;
        }
        doc.touch();
        return true;
    }
    if (group == Group::Page) {
        if (obj < 0)
            obj = doc.activePage();
        if (obj >= doc.pageCount())
            return false;
        Page& p = doc.pageRef(obj);
        if (id == prop::PageName)
            p.name = propToString(v);
        else if (id == prop::PageColour && n.ok)
            p.colour = asColour(n.i);
        else
            return false;
        doc.touch();
        return true;
    }
    if (group == Group::Layer) {
        Layer* l = at(doc.layersRef(), obj);
        if (!l)
            return false;
        if (id == prop::LayerName) {
            const QString name = propToString(v);
            // A name must be non-empty and not belong to another layer. If the lookup finds the
            // layer being renamed, the write goes through, so giving a layer the name it already
            // has succeeds. Line styles below follow the same rule.
            const int other = indexByName(doc.layers(), name);
            if (name.isEmpty() || (other >= 0 && other != obj))
                return false;
            l->name = name;
        } else if (!n.ok) {
            // Placed after the name, the one text among the layer properties; from here on a value
            // that is not a number is refused.
            return false;
        } else {
            switch (id) {
            case prop::LayerColour: l->colour = asColour(n.i); break;
            case prop::LayerFill: l->fill = asColour(n.i); break;
            case prop::LayerWidth: l->width = n.d; break;
            case prop::LayerVisible: l->visible = n.i != 0; break;
            case prop::LayerLocked: l->locked = n.i != 0; break;
            default: return false;
            }
        }
        doc.touch();
        return true;
    }
    if (group == Group::TextStyle) {
        TextStyle* t = at(doc.textStylesRef(), obj);
        if (!t)
            return false;
        // The two flags carry their own n.ok test, because the name and font in the same chain
        // must accept any text. A flag given a value that is not a number falls through to the
        // refusal at the end.
        if (id == prop::TextStyleName)
            t->name = propToString(v);
        else if (id == prop::TextStyleFont)
            t->font = propToString(v);
        else if (id == prop::TextStyleFilled && n.ok)
            t->filled = n.i != 0;
        else if (id == prop::TextStyleByLines && n.ok)
            t->byLines = n.i != 0;
        else
            return false;
        doc.touch();
        return true;
    }
    if (group == Group::LineStyle) {
        LineStyle* l = at(doc.lineStylesRef(), obj);
        if (!l)
            return false;
        if (id == prop::LineStyleName) {
            const QString name = propToString(v);
            const int other = indexByName(doc.lineStyles(), name);
            if (name.isEmpty() || (other >= 0 && other != obj))
                return false;
            l->name = name;
        } else if (id == prop::LineStyleDescription) {
            l->description = propToString(v);
        } else {
            return false;
        }
        doc.touch();
        return true;
    }
    if (group == Group::DimStyle) {
        DimStyle* d = at(doc.dimStylesRef(), obj);
        if (!d)
            return false;
        // The name is tested before the numeric range. The number of decimals is passed on
        // rounded, so 2.6 is set as 3; the other values keep their fraction.
        if (id == prop::DimStyleName)
            d->name = propToString(v);
        else if (id >= DimStyle::kFirst && id <= DimStyle::kLast && n.ok)
            d->set(id, id == prop::DimDecimals ? n.i : n.d);
        else
            return false;
        doc.touch();
        return true;
    }
    if (group == Group::HatchStyle) {
        HatchStyle* h = at(doc.hatchStylesRef(), obj);
        if (!h)
            return false;
        if (id == prop::HatchStyleName)
            h->name = propToString(v);
        else if (id == prop::HatchStyleDefinition)
            h->definition = propToString(v);
        else
            return false;
        doc.touch();
        return true;
    }
    if (group == Group::Block) {
        // Renaming is left to the document, which also gets obj unchecked and decides the result.
        if (id == prop::BlockName)
            return doc.renameBlock(obj, propToString(v));
        return false;
    }
    // Here obj is an entity handle, not a position. There is no touch in this branch; changes to
    // the entity are made through doc.edit.
    if (group == Group::Entity)
        return entityPut(doc, obj, id, v);
    return false;
}

}  // namespace cad
