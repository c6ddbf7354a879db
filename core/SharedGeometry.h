#pragma once
// The outline routines over the program's shared state: the figure and
// polygon lists of the model being edited (Primitive, Poligoni). Each
// wrapper reads or writes Glob() and calls the pure routine of the same name
// in geometry/. Then the zone test of a template of a panel's list.

#include "core/VarGlob.h"
#include "geometry/InnerSides.h"
#include "geometry/Polygons.h"
#include "geometry/UsableZone.h"

namespace tavix::Georut {

// Views of Primitive[1..size()] and Poligoni[1..size()].
FigureList Figures(const VarGlob& g);
PolygonList Polygons(VarGlob& g);

// Polygon iPol of Poligoni, or null (after reporting a fault for `procedure`)
// when iPol is not 1..Poligoni.size().
Poligono* SharedPolygon(int iPol, const char* procedure);

// Appends the polygon of figure i of Primitive to Poligoni.
void GeneraPoligono(int i);
void PoligonoTrapezioRaccordato(int i, double Xc, double Yc, int NP);
void InsSegInP(int iPol, int pos, double X1, double Y1, double X2, double Y2, int Tipo);
void CancellaLato(int iPol, int k);

bool Pinterno(double X, double Y, const Poligono& P);
int PuntiInterni(const Poligono& P, int k, const Poligono& Q);
bool PoligoniEsterni(int i, int j);
void SpezzaLato(int j, int k, const Poligono& Q);
void SuddividiLato(int j, int k, const Poligono& Q);
void EliminaLatiInterni(ProgressIndicator* progress = nullptr, const MessageLookup& mess = {});

// Template iMask of maschere (0 is the empty record, whose box is the
// insertion point alone) against zona. An index beyond the list reports a
// fault and gives false.
bool ControllaSeInZonaUtile(double X, double Y, const Lista1<Maschera>& maschere, int iMask, double Angolo,
                            const Zona& zona);

}  // namespace tavix::Georut
