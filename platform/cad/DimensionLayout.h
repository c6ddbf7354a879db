#pragma once
// The drawn parts of a dimension: lines, arcs, arrow heads and the text, in
// drawing units. Extents and the renderer both use this one layout.

#include "platform/cad/Entity.h"
#include "platform/cad/Tables.h"

#include <QString>

#include <vector>

namespace cad {

struct DimLayout {
    std::vector<std::pair<Vec2, Vec2>> lines;
    std::vector<ArcGeom> arcs;
    std::vector<std::array<Vec2, 3>> arrows;  // filled triangles (the style's ticks, open arrows
                                              // and dots are lines and arcs)
    TextEnt text;
    double value = 0;  // measured value (mm, or degrees for angular)
};

DimLayout layoutDimension(const DimEnt& d, const DimStyle& s);
// The measured value as shown: rounded, given the style's decimals (of an
// angle, when it has its own) and without the zeros it leaves out.
QString formatDimValue(double v, const DimStyle& s, bool angle = false);

}  // namespace cad
