/*
 * Draws circles, rectangles and trapezoids from their stored parameters and keeps the document's
 * figure list matched with the inserts on the page. A dialog fills a Dati struct, the Genera
 * functions copy it into a Primitiva, and DisegnaPrimitiva wraps the entities in a new block and
 * stores the insert's handle in EntIns; circles go to it directly. Edit and removal start from
 * that handle and search the list for it. Primitive is counted from 1, which leaves 0 free to mean
 * no figure.
 */
#include "models/core/Figure.h"

#include "core/Errors.h"
#include "core/Seams.h"
#include "platform/cad/Codes.h"
#include "platform/cad/vl.h"

#include <exception>

namespace tavix::modelli {

namespace {

// Answering false makes the insert functions return before they add a figure, and an edit leave
// its figure and insert as they are.
struct DialoghiAnnullati : DialoghiFigure {
    bool cerchio(DatiCerchio&) override { return false; }
    bool rettangolo(DatiRettangolo&) override { return false; }
    bool trapezio(DatiTrapezio&) override { return false; }
};

// The static lives inside the function so that it is built at first use, whatever the order in
// which other units are initialised.
Seam<DialoghiFigure*>& dialoghiInstallati()
{
    static Seam<DialoghiFigure*> s;
    return s;
}

// The installed dialogs, or the cancelling ones.
DialoghiFigure& dialoghi()
{
    static DialoghiAnnullati annullati;
    DialoghiFigure* d = dialoghiInstallati().get();
    return d ? *d : annullati;
}

// Radii up to this value count as no radius at all.
constexpr double RaggioMinimo = 1e-9;
// A trapezoid base up to this length is drawn as one vertex, not as two that nearly coincide.
constexpr double BaseMinima = 1e-6;

// The next decimal name no block of the document has: the engine redefines
// a block of an existing name, which would change another figure's look.
QString nuovoNomeBlocco()
{
    // Takes the lowest free number: with blocks "1", "2" and "4" present the answer is "3".
    for (int n = 1;; ++n) {
        const QString nome = QString::number(n);
        if (vlBlockIndex(nome, 0) < 0)
            return nome;
    }
}

void entitaRettangolo(const Primitiva& p)
{
    // Points 1 to 4 are the corners moved inwards by R on both axes, counter-clockwise from the
    // one with the lowest x and y. With centre 0,0, B 10, H 6 and R 1, point 1 is (-4,-2) and the
    // first side runs from (-4,-3) to (4,-3). Kind 2 needs Rsm 0, or its sides would stop short of
    // the corners.
    const double R = p.Rsm, b = p.B / 2, h = p.H / 2;
    const double x1 = p.Xc - b + R, y1 = p.Yc - h + R, x2 = p.Xc + b - R, y2 = p.Yc - h + R;
    const double x3 = p.Xc + b - R, y3 = p.Yc + h - R, x4 = p.Xc - b + R, y4 = p.Yc + h - R;
    vlAddLine(x1, y1 - R, x2, y2 - R);
    vlAddLine(x2 + R, y2, x3 + R, y3);
    vlAddLine(x3, y3 + R, x4, y4 + R);
    vlAddLine(x4 - R, y4, x1 - R, y1);
    if (p.Tipo == 3) {
        // Quarter circles around the inset points, angles in degrees. In the example above the
        // first one joins (-5,-2) to (-4,-3), exactly where two sides end.
        vlAddArc(x1, y1, R, 180, 270);
        vlAddArc(x2, y2, R, -90, 0);
        vlAddArc(x3, y3, R, 0, 90);
        vlAddArc(x4, y4, R, 90, 180);
    } else if (p.Tipo == 4) {
        // Here R is the length cut from each side, so the slanted line itself measures R times the
        // square root of 2.
        vlAddLine(x1 - R, y1, x1, y1 - R);
        vlAddLine(x2, y2 - R, x2 + R, y2);
        vlAddLine(x3 + R, y3, x3, y3 + R);
        vlAddLine(x4, y4 + R, x4 - R, y4);
    }
}

void entitaTrapezio(const Primitiva& p)
{
    const bool raccordato = p.Tipo == 6;
    auto vertice = [&](double x, double y) { raccordato ? vlVertexR(x, y, p.Rsm) : vlVertex(x, y); };
    vlPolylineBegin();
    vertice(p.Xc - p.B / 2, p.Yc - p.H / 2);
    // With B at 0 the first vertex alone stands at Xc and the outline becomes a triangle; the B1
    // test below does the same for the opposite base.
    if (p.B > BaseMinima)
        vertice(p.Xc + p.B / 2, p.Yc - p.H / 2);
    vertice(p.Xc + p.B1 / 2, p.Yc + p.H / 2);
    if (p.B1 > BaseMinima)
        vertice(p.Xc - p.B1 / 2, p.Yc + p.H / 2);
    vlAddPolyline(raccordato ? 8 : 0, -1);
}

// Linear search by insert handle; the first match wins, and callers must test for 0 before
// indexing.
int trovaFigura(const DocumentoModello& documento, int ent)
{
    for (int i = 1; i <= documento.Primitive.size(); ++i)
        if (documento.Primitive[i].EntIns == ent)
            return i;
    return 0;
}

// A new figure that the view does not show wholly is brought into view.
void mostraFigura(const DocumentoModello& documento, int i)
{
    const Grafica::SulDocumento attivo(documento);
    const int ent = documento.Primitive[i].EntIns;
    // DisegnaPrimitiva reports its own errors and returns normally, so a figure can arrive here
    // without an insert to measure.
    if (ent <= 0)
        return;
    vlBringIntoView(vlPropGetDbl(cad::prop::EntBoxMinX, ent), vlPropGetDbl(cad::prop::EntBoxMinY, ent),
                    vlPropGetDbl(cad::prop::EntBoxMaxX, ent), vlPropGetDbl(cad::prop::EntBoxMaxY, ent));
}

// Called from inside catch blocks, while the exception being reported is still the current one.
void segnala(const char* procedura)
{
    ShowCurrentFailure(QString::fromUtf8(procedura), 0);
}

}  // namespace

// The dialogs object must stay alive while installed, because dialoghi() dereferences the stored
// pointer at every request.
DialoghiFigure* SetDialoghiFigure(DialoghiFigure* d)
{
    return dialoghiInstallati().install(d);
}

// Both conditions must hold: smuss 1 with radius 2.5 gives 3, smuss -1 with 2.5 gives 4, but
// either with radius 0 gives 2, as does smuss 0 with any radius.
int TipoRettangolo(int smuss, double raggio)
{
    if (raggio > RaggioMinimo && smuss >= 1)
        return 3;
    if (raggio > RaggioMinimo && smuss < 0)
        return 4;
    return 2;
}

// Trapezoids have no chamfered kind, so a negative smuss gives the plain 5.
int TipoTrapezio(int smuss, double raggio)
{
    return smuss >= 1 && raggio > RaggioMinimo ? 6 : 5;
}

void DisegnaPrimitiva(DocumentoModello& documento, int i)
{
    const Grafica::SulDocumento attivo(documento);
    try {
        // The range is tested before the element is touched; a bad index or kind returns with
        // EntIns and Modificato unchanged.
        if (i < 1 || i > documento.Primitive.size())
            return;
        Primitiva& p = documento.Primitive[i];
        if (p.Tipo < 1 || p.Tipo > 6)
            return;
        vlBlockBegin();
        if (p.Tipo == 1)
            vlAddCircle(p.Xc, p.Yc, p.Diam / 2);
        else if (p.Tipo <= 4)
            entitaRettangolo(p);
        else
            entitaTrapezio(p);
        vlUpdate();
        const int blocco = vlBlockAdd(nuovoNomeBlocco(), 0, 0);
        vlUpdate();
        // The entities already carry page coordinates, so the insert adds no offset and no
        // scaling. Its handle is what later finds the figure again.
        p.EntIns = vlAddBlockIns(blocco, 0, 0, 0, 1, 1);
        vlUpdate();
        vlRedraw();
        documento.Modificato = true;
    } catch (...) {
        segnala("Grafica.DisegnaPrimitiva");
    }
}

// The kind follows the smuss argument and d.Smuss is not read. Figure i must already exist, since
// it is overwritten in place.
void GeneraRettangolo(DocumentoModello& documento, int smuss, int i, const DatiRettangolo& d)
{
    const Grafica::SulDocumento attivo(documento);
    try {
        Primitiva& p = documento.Primitive[i];
        p.Tipo = TipoRettangolo(smuss, d.Raggio);
        p.B = d.Largh;
        p.H = d.Alt;
        // Tipo must be set before this line. A radius entered for a plain rectangle is dropped,
        // because entitaRettangolo insets its corners by Rsm for every kind.
        p.Rsm = p.Tipo == 3 || p.Tipo == 4 ? d.Raggio : 0;
        p.Xc = d.Xc;
        p.Yc = d.Yc;
        DisegnaPrimitiva(documento, i);
    } catch (...) {
        segnala("Grafica.GeneraRettangolo");
    }
}

void GeneraTrapezio(DocumentoModello& documento, int smuss, int i, const DatiTrapezio& d)
{
    const Grafica::SulDocumento attivo(documento);
    try {
        Primitiva& p = documento.Primitive[i];
        p.Tipo = TipoTrapezio(smuss, d.Raggio);
        // BaseMag becomes the base at Yc - H/2 and BaseMin the one at Yc + H/2.
        p.B = d.BaseMag;
        p.B1 = d.BaseMin;
        p.H = d.Alt;
        p.Rsm = p.Tipo == 6 ? d.Raggio : 0;
        p.Xc = d.Xc;
        p.Yc = d.Yc;
        DisegnaPrimitiva(documento, i);
    } catch (...) {
        segnala("Grafica.GeneraTrapezio");
    }
}

void InsCerchio(DocumentoModello& documento)
{
    const Grafica::SulDocumento attivo(documento);
    try {
        DatiCerchio d;
        if (!dialoghi().cerchio(d))
            return;
        Primitiva p;
        p.Tipo = 1;
        p.Diam = d.Diam;
        p.Xc = d.Xc;
        p.Yc = d.Yc;
        // The figure is appended only after the dialog's Ok, so a cancelled insertion leaves the
        // list alone. push_back gives the new figure's index.
        const int i = documento.Primitive.push_back(p);
        DisegnaPrimitiva(documento, i);
        mostraFigura(documento, i);
    } catch (...) {
        segnala("Grafica.InsCerchio");
    }
}

void insRettangolo(DocumentoModello& documento, int smuss)
{
    const Grafica::SulDocumento attivo(documento);
    try {
        DatiRettangolo d;
        d.Smuss = smuss;
        if (!dialoghi().rettangolo(d))
            return;
        // An empty figure reserves the place first, as GeneraRettangolo fills an existing element
        // by index.
        const int i = documento.Primitive.push_back(Primitiva{});
        GeneraRettangolo(documento, smuss, i, d);
        mostraFigura(documento, i);
        vlRedraw();
    } catch (...) {
        segnala("Grafica.insRettangolo");
    }
}

void insTrapezio(DocumentoModello& documento, int smuss)
{
    const Grafica::SulDocumento attivo(documento);
    try {
        DatiTrapezio d;
        d.Smuss = smuss;
        if (!dialoghi().trapezio(d))
            return;
        const int i = documento.Primitive.push_back(Primitiva{});
        GeneraTrapezio(documento, smuss, i, d);
        mostraFigura(documento, i);
        vlRedraw();
    } catch (...) {
        segnala("Grafica.insTrapezio");
    }
}

void ModificaPrimitiva(DocumentoModello& documento, int ent)
{
    const Grafica::SulDocumento attivo(documento);
    try {
        const int i = trovaFigura(documento, ent);
        if (i == 0)
            return;
        Primitiva& p = documento.Primitive[i];
        if (p.Tipo == 1) {
            DatiCerchio d{p.Diam, p.Xc, p.Yc};
            // The old insert is erased only after Ok. Drawing then makes a new block and insert,
            // so ent is no longer the figure's handle afterwards.
            if (dialoghi().cerchio(d)) {
                p.Diam = d.Diam;
                p.Xc = d.Xc;
                p.Yc = d.Yc;
                vlErase(ent);
                DisegnaPrimitiva(documento, i);
            }
        } else if (p.Tipo >= 2 && p.Tipo <= 4) {
            DatiRettangolo d;
            d.Largh = p.B;
            d.Alt = p.H;
            d.Xc = p.Xc;
            d.Yc = p.Yc;
            // The inverse of TipoRettangolo: kinds 2, 3 and 4 become 0, 1 and -1, so an unchanged
            // dialog yields the same kind again.
            d.Smuss = p.Tipo == 2 ? 0 : p.Tipo == 3 ? 1 : -1;
            d.Raggio = p.Rsm;
            if (dialoghi().rettangolo(d)) {
                vlErase(ent);
                GeneraRettangolo(documento, d.Smuss, i, d);
            }
        } else if (p.Tipo == 5 || p.Tipo == 6) {
            DatiTrapezio d;
            d.BaseMag = p.B;
            d.BaseMin = p.B1;
            d.Alt = p.H;
            d.Xc = p.Xc;
            d.Yc = p.Yc;
            d.Smuss = p.Tipo == 6 ? 1 : 0;
            d.Raggio = p.Rsm;
            if (dialoghi().trapezio(d)) {
                vlErase(ent);
                GeneraTrapezio(documento, d.Smuss, i, d);
            }
        }
        vlRedraw();
    } catch (...) {
        segnala("Grafica.ModificaPrimitiva");
    }
}

void DeletePrimitiva(DocumentoModello& documento, int ent)
{
    const Grafica::SulDocumento attivo(documento);
    try {
        const int i = trovaFigura(documento, ent);
        if (i == 0)
            return;
        // Each later figure is copied one place down together with its EntIns, then the doubled
        // last one is dropped. Removing 2 of 4 copies 3 to 2 and 4 to 3; removing the last one
        // copies nothing.
        for (int k = i; k < documento.Primitive.size(); ++k)
            documento.Primitive[k] = documento.Primitive[k + 1];
        documento.Primitive.pop_back();
    } catch (...) {
        segnala("Grafica.DeletePrimitiva");
    }
}

}  // namespace tavix::modelli
