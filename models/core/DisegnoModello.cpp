/*
 * Turns the stored rows of a model's drawing back into engine entities on the active page. For
 * each row LeggiModelloGrafico activates the layer, lets entita create the entity for the row's
 * kind, and then sets colour, line style and dimension text on it. The order matters because the
 * layer must be active before the entity is made, and properties need its number. A result of 0
 * means that the row drew nothing, and its properties are skipped.
 */
#include "models/core/DisegnoModello.h"

#include "core/Errors.h"
#include "drawing/EntityHelpers.h"
#include "drawing/LineStyles.h"
#include "drawing/ModelTable.h"
#include "geometry/Georut.h"
#include "models/core/TabelleModelli.h"
#include "panel/templates/TemplateBlock.h"
#include "platform/cad/Codes.h"
#include "platform/cad/vl.h"
#include "platform/db/Database.h"

namespace tavix::modelli {

namespace {

using Grafica::RigaGrafica;
namespace tipo = Grafica::tipo;

// Values of Iparam3: with 7 one radius from the header row serves every corner, with 8 each vertex
// row brings its own.
constexpr int PolilineaRaggio = 7, PolilineaRaccordata = 8;

double gradi(double radianti)
{
    // Pi / 2 gives 90.
    return radianti * 180 / Georut::Pi;
}

void attivaLayer(const QString& lay)
{
    const QString nome = lay.isEmpty() ? QStringLiteral("ModelliGenerati") : lay;
    // A layer the document lacks: on "0", never on the generated outline's
    // layer, which every regeneration erases.
    Grafica::SetLayActiveByName(vlLayerIndex(nome, 0) >= 0 ? nome : QStringLiteral("0"));
}

int polilinea(db::Database& db, const RigaGrafica& h)
{
    const std::vector<RigaGrafica> vertici = Grafica::VerticiPolilinea(db, h.IDmodello, h.IndEnt);
    vlPolylineBegin();
    for (const RigaGrafica& v : vertici) {
        if (h.Iparam3 == PolilineaRaccordata)
            vlVertexR(v.X1, v.Y1, v.dparam1);  // each corner its own radius, as stored
        else if (h.Iparam3 == PolilineaRaggio)
            vlVertexR(v.X1, v.Y1, h.dparam1);
        else
            vlVertex(v.X1, v.Y1);
    }
    // Any nonzero stored flag is passed as -1.
    const int ent = vlAddPolyline(h.Iparam3, h.iparam2 != 0 ? -1 : 0);
    // The common radius is also set on the entity itself, once it exists.
    if (ent > 0 && h.Iparam3 == PolilineaRaggio)
        vlPropPutDbl(cad::prop::PolyRadius, ent, h.dparam1);
    return ent;
}

int entita(db::Database& db, const RigaGrafica& r)
{
    switch (r.TipoEnt) {
    case tipo::Linea: return vlAddLine(r.X1, r.Y1, r.X2, r.Y2);
    // Only the row marked -1 builds the polyline, fetching its vertices itself; other polyline
    // rows give 0, so nothing is drawn twice.
    case tipo::Polilinea: return r.iparam4 == -1 ? polilinea(db, r) : 0;
    case tipo::Cerchio: return vlAddCircle(r.X1, r.Y1, r.dparam1);
    case tipo::Arco:
    case tipo::Arco2: {
        double a1 = 0, a2 = 0;
        panel::AngoliArco(r.dparam2, r.dparam3, a1, a2);
        return vlAddArc(r.X1, r.Y1, r.dparam1, a1, a2);
    }
    case tipo::Testo:
        // The text settings must be in place before vlAddText. They do not follow the field order:
        // dparam2 goes to parameter 4 and dparam3 to parameter 3.
        vlSetTextParam(1, r.iparam1);
        vlSetTextParam(2, r.dparam1);
        vlSetTextParam(4, r.dparam2);
        vlSetTextParam(3, r.dparam3);
        return vlAddText(r.X1, r.Y1, r.testo.value_or(QString()));
    case tipo::Rettangolo: return vlAddRect(r.X1, r.Y1, r.dparam1, r.dparam2, gradi(r.dparam3), r.dparam4);
    case tipo::QuotaLineare:
        switch (r.iparam1) {
        case 0: return vlAddDimHor(r.X1, r.Y1, r.X2, r.Y2, r.dparam1);
        case 1: return vlAddDimVer(r.X1, r.Y1, r.X2, r.Y2, r.dparam1);
        case 2: return vlAddDimPar(r.X1, r.Y1, r.X2, r.Y2, r.dparam1);
        default: return 0;
        }
    // The third stored point is passed first here, unlike in the other dimensions.
    case tipo::QuotaAngolare: return vlAddDimAng(r.X3, r.Y3, r.X1, r.Y1, r.X2, r.Y2, r.dparam1);
    case tipo::QuotaRadiale: return vlAddDimRad(r.X1, r.Y1, r.X2, r.Y2, r.dparam1);
    case tipo::QuotaDiametrale: return vlAddDimDiam(r.X1, r.Y1, r.X2, r.Y2);
    case tipo::QuotaOrdinata: return vlAddDimOrd(r.X1, r.Y1, r.X3, r.Y3, r.Iparam3 != 0 ? -1 : 0);
    default: return 0;
    }
}

}  // namespace

bool LeggiModelloGrafico(const Lista1<StileLinea>& stili, int id)
{
    try {
        db::Database& db = DbModelli();
        bool righe = false;
        // Each row is drawn as soon as it is read: a faulty row stops the
        // reading with what came before it on the page.
        Grafica::PercorriRigheModello(db, id, [&db, &righe, &stili](const RigaGrafica& r) {
            // Set before drawing, so a model whose rows all draw nothing still counts as having a
            // stored drawing.
            righe = true;
            attivaLayer(r.Lay);
            const int ent = entita(db, r);
            if (ent > 0) {
                if (r.HaColore) {
                    vlPropPutInt(cad::prop::EntOwnColour, ent, 1);
                    vlPropPutInt(cad::prop::EntColour, ent, r.Colore);
                }
                // The row stores a style id, while the entity takes the style's index in the
                // document's list.
                vlPropPutInt(cad::prop::EntLineStyle, ent, Grafica::indFromIDstile(stili, r.idStileLinea));
                // The kind is tested too because iparam2 has another use in polylines, where it is
                // the flag given to vlAddPolyline.
                if (tipo::EQuota(r.TipoEnt) && r.iparam2 != 0) {
                    // Its own text, as the drawing was saved.
                    vlPropPutInt(cad::prop::DimOwnText, ent, 1);
                    vlPropPut(cad::prop::DimText, ent, r.testo.value_or(QString()));
                }
            }
            vlUpdate();
        });
        // Without rows attivaLayer never ran, so returning here leaves the active layer as it was.
        if (!righe)
            return true;
        Grafica::SetLayActiveByName(QStringLiteral("0"));
        return false;
    } catch (const Failure& e) {
        ShowFailure(QStringLiteral("frmModello.LeggiModelloGrafico"), e);
        // False after a failure too, so the caller does not generate an outline over a partial
        // drawing.
        return false;
    }
}

}  // namespace tavix::modelli
