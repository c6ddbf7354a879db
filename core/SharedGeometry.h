#pragma once
// The outline routines over a model's figure and polygon lists (Primitive,
// Poligoni), each calling the pure routine of the same name in geometry/.
// Then the zone test of a template of a panel's list.

#include "core/VarGlob.h"
#include "geometry/InnerSides.h"
#include "geometry/Polygons.h"
#include "geometry/UsableZone.h"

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

// Polygon iPol of Poligoni, or null (after reporting a fault for `procedure`)
// when iPol is not 1..Poligoni.size().
Poligono* SharedPolygon(Lista1<Poligono>& Poligoni, int iPol, const char* procedure);

// Appends the polygon of figure i of Primitive to Poligoni.
void GeneraPoligono(FigureModello m, int i);
void PoligonoTrapezioRaccordato(FigureModello m, int i, double Xc, double Yc, int NP);
void InsSegInP(Lista1<Poligono>& Poligoni, int iPol, int pos, double X1, double Y1, double X2, double Y2, int Tipo);
void CancellaLato(Lista1<Poligono>& Poligoni, int iPol, int k);

bool Pinterno(const Lista1<Primitiva>& Primitive, double X, double Y, const Poligono& P);
int PuntiInterni(const Lista1<Primitiva>& Primitive, const Poligono& P, int k, const Poligono& Q);
bool PoligoniEsterni(FigureModello m, int i, int j);
void SpezzaLato(FigureModello m, int j, int k, const Poligono& Q);
void SuddividiLato(Lista1<Poligono>& Poligoni, int j, int k, const Poligono& Q);
void EliminaLatiInterni(FigureModello m, ProgressIndicator* progress = nullptr, const MessageLookup& mess = {});

// Template iMask of maschere (0 is the empty record, whose box is the
// insertion point alone) against zona. An index beyond the list reports a
// fault and gives false.
bool ControllaSeInZonaUtile(double X, double Y, const Lista1<Maschera>& maschere, int iMask, double Angolo,
                            const Zona& zona);

}  // namespace tavix::Georut
