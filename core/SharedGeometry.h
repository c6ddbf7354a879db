#pragma once
// The outline routines over a model's figure and polygon lists (Primitive,
// Poligoni), each calling the pure routine of the same name in geometry/.

#include "core/VarGlob.h"
#include "geometry/InnerSides.h"
#include "geometry/Polygons.h"

namespace tavix::Georut {

// The figures of a model (1..size()) and the polygons built from them, as
// the outline routines take them.
struct FigureModello {
    const Lista1<Primitiva>& Primitive;
    Lista1<Poligono>& Poligoni;
};

// Views of Primitive[1..size()] and Poligoni[1..size()].
FigureList Figures(const Lista1<Primitiva>& Primitive);
PolygonList Polygons(Lista1<Poligono>& Poligoni);

// Appends the polygon of figure i of Primitive to Poligoni; an index that is
// not 1..Primitive.size() reports a fault and appends nothing.
void GeneraPoligono(FigureModello m, int i);
void EliminaLatiInterni(FigureModello m, ProgressIndicator* progress = nullptr, const MessageLookup& mess = {});

}  // namespace tavix::Georut
