#include "core/SharedGeometry.h"

#include "geometry/Faults.h"

#include <algorithm>

namespace tavix::Georut {

FigureList Figures(const Lista1<Primitiva>& Primitive)
{
    return FigureList(&Primitive[0], static_cast<size_t>(Primitive.size()) + 1);
}

PolygonList Polygons(Lista1<Poligono>& Poligoni)
{
    return PolygonList(&Poligoni[0], static_cast<size_t>(Poligoni.size()) + 1);
}

Poligono* SharedPolygon(Lista1<Poligono>& Poligoni, int iPol, const char* procedure)
{
    if (iPol < 1 || iPol > Poligoni.size()) {
        ReportFault(procedure, FaultOutOfRange);
        return nullptr;
    }
    return &Poligoni[iPol];
}

namespace {

bool validFigure(const Lista1<Primitiva>& Primitive, int i)
{
    return i >= 1 && i <= Primitive.size();
}

}  // namespace

void GeneraPoligono(FigureModello m, int i)
{
    if (!validFigure(m.Primitive, i)) {
        ReportFault("Georut.GeneraPoligono", FaultOutOfRange);
        return;
    }
    Poligono p;
    if (GeneraPoligono(m.Primitive[i], i, p))
        m.Poligoni.push_back(std::move(p));
}

void PoligonoTrapezioRaccordato(FigureModello m, int i, double Xc, double Yc, int NP)
{
    if (!validFigure(m.Primitive, i)) {
        ReportFault("Georut.PoligonoTrapezioRaccordato", FaultOutOfRange);
        return;
    }
    Poligono p;
    if (PoligonoTrapezioRaccordato(m.Primitive[i], i, Xc, Yc, NP, p))
        m.Poligoni.push_back(std::move(p));
}

void InsSegInP(Lista1<Poligono>& Poligoni, int iPol, int pos, double X1, double Y1, double X2, double Y2, int Tipo)
{
    if (Poligono* p = SharedPolygon(Poligoni, iPol, "Georut.InsSegInP"))
        InsSegInP(*p, pos, X1, Y1, X2, Y2, Tipo);
}

void CancellaLato(Lista1<Poligono>& Poligoni, int iPol, int k)
{
    if (Poligono* p = SharedPolygon(Poligoni, iPol, "Georut.CancellaLato"))
        CancellaLato(*p, k);
}

bool Pinterno(const Lista1<Primitiva>& Primitive, double X, double Y, const Poligono& P)
{
    return Pinterno(X, Y, P, Figures(Primitive));
}

int PuntiInterni(const Lista1<Primitiva>& Primitive, const Poligono& P, int k, const Poligono& Q)
{
    return PuntiInterni(P, k, Q, Figures(Primitive));
}

bool PoligoniEsterni(FigureModello m, int i, int j)
{
    return PoligoniEsterni(Polygons(m.Poligoni), Figures(m.Primitive), i, j);
}

void SpezzaLato(FigureModello m, int j, int k, const Poligono& Q)
{
    if (Poligono* p = SharedPolygon(m.Poligoni, j, "Georut.SpezzaLato"))
        SpezzaLato(*p, k, Q, Figures(m.Primitive));
}

void SuddividiLato(Lista1<Poligono>& Poligoni, int j, int k, const Poligono& Q)
{
    if (Poligono* p = SharedPolygon(Poligoni, j, "Georut.SuddividiLato"))
        SuddividiLato(*p, k, Q);
}

void EliminaLatiInterni(FigureModello m, ProgressIndicator* progress, const MessageLookup& mess)
{
    EliminaLatiInterni(Polygons(m.Poligoni), Figures(m.Primitive), progress, mess);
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
