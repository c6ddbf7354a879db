/*
 * Adapts a model's 1-based lists to the views and single polygons that the geometry routines take.
 */
#include "core/SharedGeometry.h"

#include "geometry/Faults.h"

namespace tavix::Georut {

FigureList Figures(const Lista1<Primitiva>& Primitive)
{
    // The view starts at element 0, so index i means the same in both: 3 figures give 4 entries, 1
    // to 3 in use.
    return FigureList(&Primitive[0], static_cast<size_t>(Primitive.size()) + 1);
}

PolygonList Polygons(Lista1<Poligono>& Poligoni)
{
    return PolygonList(&Poligoni[0], static_cast<size_t>(Poligoni.size()) + 1);
}

void GeneraPoligono(FigureModello m, int i)
{
    if (i < 1 || i > m.Primitive.size()) {
        ReportFault("Georut.GeneraPoligono", FaultOutOfRange);
        return;
    }
    Poligono p;
    if (GeneraPoligono(m.Primitive[i], i, p))
        m.Poligoni.push_back(std::move(p));
}

void EliminaLatiInterni(FigureModello m, ProgressIndicator* progress, const MessageLookup& mess)
{
    EliminaLatiInterni(Polygons(m.Poligoni), Figures(m.Primitive), progress, mess);
}

}  // namespace tavix::Georut
