#pragma once
// The outline and zone routines over the program's shared state: the figure
// and polygon lists of the model being edited (Primitive,
// Poligoni), the placed templates (Maschere) and the usable zone (Zona).
// Each wrapper reads or writes Glob() and calls the pure routine of the same
// name in geometry/.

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

// Over the shared state: template iMask of Maschere (0 is the empty record,
// whose box is the insertion point alone). An index beyond the list reports a
// fault and gives false.
bool ControllaSeInZonaUtile(double X, double Y, int iMask, double Angolo);

}  // namespace tavix::Georut
