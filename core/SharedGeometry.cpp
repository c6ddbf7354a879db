#include "core/SharedGeometry.h"

#include "geometry/Faults.h"

#include <algorithm>

namespace tavix::Georut {

FigureList Figures(const VarGlob& g)
{
    return FigureList(&g.Primitive[0], static_cast<size_t>(g.Primitive.size()) + 1);
}

PolygonList Polygons(VarGlob& g)
{
    return PolygonList(&g.Poligoni[0], static_cast<size_t>(g.Poligoni.size()) + 1);
}

Poligono* SharedPolygon(int iPol, const char* procedure)
{
    VarGlob& g = Glob();
    if (iPol < 1 || iPol > g.Poligoni.size()) {
        ReportFault(procedure, FaultOutOfRange);
        return nullptr;
    }
    return &g.Poligoni[iPol];
}

namespace {

bool validFigure(const VarGlob& g, int i)
{
    return i >= 1 && i <= g.Primitive.size();
}

}  // namespace

void GeneraPoligono(int i)
{
    VarGlob& g = Glob();
    if (!validFigure(g, i)) {
        ReportFault("Georut.GeneraPoligono", FaultOutOfRange);
        return;
    }
    Poligono p;
    if (GeneraPoligono(g.Primitive[i], i, p))
        g.Poligoni.push_back(std::move(p));
}

void PoligonoTrapezioRaccordato(int i, double Xc, double Yc, int NP)
{
    VarGlob& g = Glob();
    if (!validFigure(g, i)) {
        ReportFault("Georut.PoligonoTrapezioRaccordato", FaultOutOfRange);
        return;
    }
    Poligono p;
    if (PoligonoTrapezioRaccordato(g.Primitive[i], i, Xc, Yc, NP, p))
        g.Poligoni.push_back(std::move(p));
}

void InsSegInP(int iPol, int pos, double X1, double Y1, double X2, double Y2, int Tipo)
{
    if (Poligono* p = SharedPolygon(iPol, "Georut.InsSegInP"))
        InsSegInP(*p, pos, X1, Y1, X2, Y2, Tipo);
}

void CancellaLato(int iPol, int k)
{
    if (Poligono* p = SharedPolygon(iPol, "Georut.CancellaLato"))
        CancellaLato(*p, k);
}

bool Pinterno(double X, double Y, const Poligono& P)
{
    return Pinterno(X, Y, P, Figures(Glob()));
}

int PuntiInterni(const Poligono& P, int k, const Poligono& Q)
{
    return PuntiInterni(P, k, Q, Figures(Glob()));
}

bool PoligoniEsterni(int i, int j)
{
    VarGlob& g = Glob();
    return PoligoniEsterni(Polygons(g), Figures(g), i, j);
}

void SpezzaLato(int j, int k, const Poligono& Q)
{
    if (Poligono* p = SharedPolygon(j, "Georut.SpezzaLato"))
        SpezzaLato(*p, k, Q, Figures(Glob()));
}

void SuddividiLato(int j, int k, const Poligono& Q)
{
    if (Poligono* p = SharedPolygon(j, "Georut.SuddividiLato"))
        SuddividiLato(*p, k, Q);
}

void EliminaLatiInterni(ProgressIndicator* progress, const MessageLookup& mess)
{
    VarGlob& g = Glob();
    EliminaLatiInterni(Polygons(g), Figures(g), progress, mess);
}

bool ControllaSeInZonaUtile(double X, double Y, const Lista1<Maschera>& maschere, int iMask, double Angolo,
                            const Zona& zona)
{
    if (iMask < 0 || iMask > maschere.size()) {
        ReportFault("Georut.ControllaSeInZonaUtile", FaultOutOfRange);
        return false;
    }
    return ControllaSeInZonaUtile(X, Y, maschere[iMask], Angolo, zona);
}

}  // namespace tavix::Georut
