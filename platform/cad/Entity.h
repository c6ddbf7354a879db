#pragma once
// The drawing entities. An entity is a common header (layer, line style,
// colour, page) plus the geometry of its kind. Entities are immutable once
// shared: the document copies one before changing it, so undo snapshots can
// share every unchanged entity.

#include "platform/cad/Geometry.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

namespace cad {

// Kind codes as the program reads them from prop::EntKind.
enum class Kind : int {
    Point = 21,
    Line = 22,
    Polyline = 23,
    Circle = 24,
    Arc = 25,
    Text = 28,
    Insert = 30,
    Hatch = 31,
    Rect = 34,
    DimLinear = 35,
    DimAngular = 36,
    DimRadial = 37,
    DimDiameter = 38,
    DimOrdinate = 39,
};

// Colours are COLORREF values (0x00BBGGRR) with a high byte of flags that is
// preserved as given.
using Colour = std::uint32_t;

struct PointEnt {
    Vec2 p;
};
struct LineEnt {
    Vec2 a, b;
};

struct Vertex {
    Vec2 p;
    double radius = 0.0;  // corner radius of smooth kind 8
    double bulge = 0.0;   // arc to the next vertex, smooth kind 9
};

// Smooth kinds: 0 straight, 7 every corner rounded with one radius,
// 8 each corner with its own radius, 9 bulge arcs between vertices.
struct PolylineEnt {
    std::vector<Vertex> v;
    int smooth = 0;
    bool closed = false;
    double radius = 0.0;
};

struct CircleEnt {
    Vec2 c;
    double r = 0;
};
// Start angle and signed sweep in radians.
struct ArcEnt {
    Vec2 c;
    double r = 0, start = 0, sweep = 0;
};

struct TextEnt {
    Vec2 p;
    QString text;
    double height = 2.5;
    double widthScale = 1.0;
    int align = 0;     // 0 left, 1 centre, 2 right; 7 middle centre (see StrokeFont)
    double angle = 0;  // degrees
    int styleId = 0;
};

struct InsertEnt {
    Vec2 p;
    int blockId = 0;
    double angle = 0;  // degrees
    double sx = 1, sy = 1;
};

// Boundary loops, each a closed path of vertices with bulges.
struct HatchEnt {
    std::vector<std::vector<Vertex>> loops;
    int styleId = 0;
    double scale = 1, angle = 0;
};

// Rectangle centred on c, angle in radians.
struct RectEnt {
    Vec2 c;
    double w = 0, h = 0, angle = 0, radius = 0;
};

// Dimension sub-kinds (prop::DimKind).
enum class DimType : int {
    Horizontal = 0,
    Vertical = 1,
    Parallel = 2,
    Angular = 3,
    Radial = 4,
    Diameter = 5,
    OrdinateX = 6,
    OrdinateY = 7
};

// One record for every dimension kind. Meaning of the points:
//  linear (0-2): p1, p2 measured points; pos = y (horizontal) or x (vertical)
//                of the dimension line, or the offset of a parallel one
//  angular:      c centre, p1, p2 on the two legs, pos = arc radius
//  radial:       c centre, p1 on the circle, pos = offset of the text
//  diameter:     c centre, p1 on the circle
//  ordinate:     p1 the point, p2 the text point
struct DimEnt {
    DimType type = DimType::Horizontal;
    Vec2 c, p1, p2;
    double pos = 0;
    int styleId = 0;
    bool ownText = false;
    QString text;
    bool hasTextPos = false;
    Vec2 textPos;
};

// The last branch of every visitor over Geometry: a kind added to the
// variant and forgotten in a visitor fails to compile there.
template <class>
inline constexpr bool kUnhandledKind = false;

using Geometry =
    std::variant<PointEnt, LineEnt, PolylineEnt, CircleEnt, ArcEnt, TextEnt, InsertEnt, HatchEnt, RectEnt, DimEnt>;

// The width of an entity drawn as wide as the insert that shows it.
inline constexpr double kWidthByBlock = -2;

struct Entity {
    int layerId = 0;  // stable ids into the document tables
    int lineStyleId = 0;
    Colour colour = 0;
    bool ownColour = false;
    int page = 0;
    Geometry g;
    // Line width in mm, a pen's on paper; negative for the layer's, except
    // kWidthByBlock: a part of a block drawn as wide as the insert that
    // shows it (on the page, the layer's).
    double width = -1;
    // Kept in the drawing, and never drawn (a file may hold such entities).
    bool visible = true;

    Kind kind() const;
};

using EntityPtr = std::shared_ptr<const Entity>;

// A block definition: a named list of entities around a base point.
struct Block {
    int id = 0;
    QString name;
    Vec2 base;
    std::vector<EntityPtr> entities;
};

using BlockPtr = std::shared_ptr<const Block>;

}  // namespace cad
