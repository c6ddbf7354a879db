/*
 * Carries a panel's plan into the CAD engine and reads panel data back from the engine's entities.
 * DisegnaPannello builds the plan from the document, stores its zone and has Riproduci replay the
 * steps. GetLimiti collects the entities through EntitaDelDisegno, has rebuildZone interpret them
 * and writes the result to the document. StiliDocumento has to come before drawing, because the
 * replay looks up its line styles and hatch. SetVarOrigine sets the offsets that drawing and
 * handle placement read, so it must run first when the origin choice changes.
 */
#include "panel/PanelEngine.h"

#include "core/Errors.h"
#include "core/Messages.h"
#include "core/Utilities.h"
#include "drawing/EntityHelpers.h"
#include "drawing/LineStyles.h"
#include "drawing/StiliQuote.h"
#include "platform/cad/Codes.h"
#include "platform/cad/vl.h"

#include <QCoreApplication>

namespace tavix::panel {

namespace {

using T = Passo::Tipo;

// A plain function with the TestoMessaggio signature, so the plan builder gets its texts without
// depending on the message module.
QString testoMessaggio(int n)
{
    return Mess(n);
}

void zoomAll()
{
    vlUpdate();
    vlRedraw();
    vlExecute(cad::cmd::ZoomAll);
}

// A colour of the entity's own, not the layer's.
void colora(int ent, unsigned colore)
{
    vlPropPutInt(cad::prop::EntColour, ent, static_cast<int>(colore));
    vlPropPutInt(cad::prop::EntOwnColour, ent, 1);
}

void layerActive(const QString& name)
{
    const int i = vlLayerIndex(name, 0);
    // A negative index means there is no such layer; the current one then stays active.
    if (i >= 0)
        vlLayerActive(i);
}

}  // namespace

// Replays the steps in order into the active document. The line style and layer are noted before
// any step changes them, for the two restore steps; a negative index makes its restore do nothing.
void Riproduci(const PanelDrawingPlan& piano, const Lista1<StileLinea>& stili)
{
    const int stileNotato = vlStLineIndex(QString(), 0);
    const int layerNotato = vlLayerIndex(QString(), 0);
    // Read once, before any layer is added, so each widthFactor multiplies the width of the noted
    // layer and not that of the layer added before it.
    const double w = layerNotato >= 0 ? vlPropGetDbl(cad::prop::LayerWidth, layerNotato) : 0.0;
    const int doc = vlDocGetActive();
    double ex = 0, ey = 0;
    bool eLetto = false;
    int rect = -1;

    for (const Passo& p : piano.passi) {
        switch (p.tipo) {
        case T::LayerAdd: vlLayerAdd(p.nome, w * p.widthFactor, static_cast<int>(p.colore), 0); break;
        case T::LayerActive: layerActive(p.nome); break;
        case T::LayerRestore:
            if (layerNotato >= 0)
                vlLayerActive(layerNotato);
            break;
        case T::ZoneStyle:
            // The list counts from 1. If no style has id 4, the current style stays and the zone
            // is drawn with it.
            for (int i = 1; i <= stili.size(); ++i) {
                if (stili[i].IDstile == 4) {
                    vlStLineActive(stili[i].IndStile);
                    break;
                }
            }
            break;
        case T::StyleRestore:
            if (stileNotato >= 0)
                vlStLineActive(stileNotato);
            break;
        case T::BlockBegin:
            vlBlockBegin();
            rect = -1;
            break;
        case T::BlockEnd: vlBlockAdd(p.nome, p.x1, p.y1); break;
        // The -1 selects the block just defined, so these steps depend on the BlockEnd before
        // them.
        case T::Insert: vlAddBlockIns(-1, p.x1, p.y1, 0, 1, 1); break;
        case T::Line: vlAddLine(p.x1, p.y1, p.x2, p.y2); break;
        case T::HatchedRect: {
            rect = vlAddRect(p.x1, p.y1, p.w, p.h, 0, 0);
            const int hatch = vlStHatchIndex(nomi::Tratteggio, 0);
            // Without the hatch style, or if it cannot be made active, the handle remains a plain
            // rectangle.
            if (rect >= 0 && hatch >= 0 && vlStHatchActive(hatch))
                vlAddHatch(rect, 1, 0);
            break;
        }
        case T::DimHor: vlAddDimHor(p.x1, p.y1, p.x2, p.y2, p.pos); break;
        case T::DimVer: vlAddDimVer(p.x1, p.y1, p.x2, p.y2, p.pos); break;
        case T::TextHeight: vlSetTextParam(2, p.pos); break;
        case T::Text: {
            double x = p.x1, y = p.y1;
            if (p.posE != 0) {
                // The extents are read once, at the first text that needs them. The second such
                // text of kind 11 therefore shares the first one's x, and the texts added in
                // between cannot move it. With no active document both values stay 0.
                if (!eLetto && doc >= 0) {
                    // The drawn extents after the dimensions, in drawing coordinates.
                    ex =
                        (vlPropGetDbl(cad::prop::DocExtentMinX, doc) + vlPropGetDbl(cad::prop::DocExtentMaxX, doc)) / 2;
                    ey = vlPropGetDbl(cad::prop::DocExtentMaxY, doc) + 100;
                    eLetto = true;
                }
                x = ex;
                // With posE 2 only x comes from the extents; y keeps the step's own value, which
                // the builder already shifted.
                if (p.posE == 1)
                    y = ey;
            }
            // The alignment is an engine setting that lasts beyond one text, so it is set again
            // for each one.
            vlSetTextParam(1, p.align);
            const int t = vlAddText(x, y, p.nome);
            if (p.hasColore && t >= 0)
                colora(t, p.colore);
            break;
        }
        case T::PropertyText: {
            vlSetTextParam(1, p.align);
            const int t = vlAddText(p.x1, p.y1, p.nome);
            if (t >= 0) {
                // The text is assigned to its layer explicitly; if that layer is missing it stays
                // on the one where it was created.
                const int lay = vlLayerIndex(nomi::LayerProprieta, 0);
                if (lay >= 0)
                    vlPropPutInt(cad::prop::EntLayer, t, lay);
                colora(t, p.colore);
                vlPropPutDbl(cad::prop::TextHeight, t, p.h);
            }
            vlUpdate();
            vlRedraw();
            break;
        }
        case T::ZoomAll: zoomAll(); break;
        }
    }
}

// Draws the panel from the document's current geometry, offsets and zone. The old zone goes into
// the plan because a one-zone panel keeps its X3 and X4.
void DisegnaPannello(Grafica::DocumentoPannello& d)
{
    const Grafica::SulDocumento attivo(d);
    const PanelDrawingPlan piano =
        buildPanelDrawing(Grafica::GeometriaDi(d), d.OrigineX, d.OrigineY, d.Zona, testoMessaggio);
    // The zone first: the handler checks points against it while the drawing is replayed.
    d.Zona = piano.zona;
    Riproduci(piano, d.StiliLinee);
    // Both flags are written after the replay, so changes made to them while the steps run do not
    // last.
    d.SospendiModifiche = false;
    d.Modificato = true;
    // Chosen after the replay, so it applies to dimensions added later; those of the plan use the
    // style that was active before.
    const int medium = vlStDimIndex(QStringLiteral("Medium"), 0);
    if (medium >= 0)
        vlStDimActive(medium);
}

// A failure is shown and ends here, so StiliDocumento still goes on to add the hatch style.
void SetStileQuote()
{
    try {
        // "Big" twice the sizes of "Medium".
        Grafica::ImpostaStiliTestoQuote({{"Medium", 25, 12, 15, 10, 10, 7}, {"Big", 50, 25, 30, 20, 20, 15}});
    } catch (const Failure& f) {
        ShowFailure(QStringLiteral("frmMain.SetStileQuote"), f);
    }
}

int DocumentoNuovo(cad::EngineWindow* finestra)
{
    return vlFileNew(finestra, QString());
}

void DefaultDocumento()
{
    vlPropPutInt(cad::prop::DimDecimals, vlStDimIndex(QString(), 0), 1);
    const int doc = vlDocGetActive();
    vlPropPutDbl(cad::prop::GridStepX, doc, 100.0);
    vlPropPutDbl(cad::prop::GridStepY, doc, 100.0);
    vlPropPutInt(cad::prop::GridBoldX, doc, 10);
    vlPropPutInt(cad::prop::GridBoldY, doc, 10);
    vlPropPutInt(cad::prop::GridColour, doc, static_cast<int>(0x80A9A9A9u));
    vlPropPutInt(cad::prop::GridBoldColour, doc, static_cast<int>(0x80D3D3D3u));
    // Pending events are handled before the grid is shown, so other handlers may run at this
    // point; doc still holds the index read earlier.
    QCoreApplication::processEvents();
    vlPropPutInt(cad::prop::GridShow, doc, 1);
}

// Fills the style list that Riproduci searches for the zone style and adds the hatch it looks up
// by name. Without this step the replay still runs, but leaves the zone in the current line style
// and the handle unhatched.
void StiliDocumento(Lista1<StileLinea>& stili)
{
    Grafica::PreparaStiliLinee(stili);
    Grafica::CaricaStiliLinee(stili);
    SetStileQuote();
    vlStHatchAdd(nomi::Tratteggio, nomi::TratteggioDef);
}

std::vector<EntitaRiassunto> EntitaDelDisegno()
{
    std::vector<EntitaRiassunto> out;
    // Code 6 starts the walk over the entities and 7 moves on; a negative result ends it. Entities
    // that are neither lines nor inserts are kept as Other, with only their layer filled in.
    for (int e = vlGetEntity(6, 0, 0); e >= 0; e = vlGetEntity(7, 0, 0)) {
        EntitaRiassunto r;
        const int tipo = vlPropGetInt(cad::prop::EntKind, e);
        QString nome;
        vlPropGet(cad::prop::LayerName, vlPropGetInt(cad::prop::EntLayer, e), nome);
        r.layer = AsciiZ(nome);
        if (tipo == Grafica::tipo::Linea) {
            r.tipo = EntitaRiassunto::Tipo::Line;
            r.x1 = vlPropGetDbl(cad::prop::LineX1, e);
            r.y1 = vlPropGetDbl(cad::prop::LineY1, e);
            r.x2 = vlPropGetDbl(cad::prop::LineX2, e);
            r.y2 = vlPropGetDbl(cad::prop::LineY2, e);
        } else if (tipo == Grafica::tipo::Blocco) {
            r.tipo = EntitaRiassunto::Tipo::Insert;
            // Name and size belong to the block definition, the position to the insert, so two
            // different indexes are used here.
            const int b = vlPropGetInt(cad::prop::InsertBlock, e);
            QString bn;
            vlPropGet(cad::prop::BlockName, b, bn);
            r.blocco = AsciiZ(bn);
            r.larghezza = vlPropGetDbl(cad::prop::BlockWidth, b);
            r.altezza = vlPropGetDbl(cad::prop::BlockHeight, b);
            r.x1 = vlPropGetDbl(cad::prop::InsertX, e);
            r.y1 = vlPropGetDbl(cad::prop::InsertY, e);
        }
        out.push_back(r);
    }
    return out;
}

// Returns true only if an outline insert was found. The zone is replaced either way, while size,
// kind and origin change only when the drawing supplies them. A failure while reading the entities
// leaves the document as it was and returns false.
bool GetLimiti(Grafica::DocumentoPannello& d)
{
    const Grafica::SulDocumento attivo(d);
    try {
        const Ricostruzione r = rebuildZone(EntitaDelDisegno(), d.Hpann);
        // Taken before the zone is overwritten: rebuildZone reports the double flag apart from the
        // zone, and without vertical lines the document's old flag must survive.
        const bool doppia = r.doppia.value_or(d.Zona.Doppia);
        d.Zona = r.zona;
        d.Zona.Doppia = doppia;
        if (r.Lpann)
            d.Lpann = *r.Lpann;
        if (r.Hpann)
            d.Hpann = *r.Hpann;
        if (r.IDpann)
            d.IDpann = *r.IDpann;
        if (r.origine) {
            // The outline insert stands at the origin's negated offsets: the
            // drawing's own origin, whatever the settings say.
            d.OrigineX = r.origine->x;
            d.OrigineY = r.origine->y;
            // Needs the size updated just above. On a panel 1000 wide, an insert at (-500, 0)
            // gives the offsets (500, 0) and so choice 1. Offsets that match no choice leave
            // Origine unchanged.
            if (const auto o = origineDaOffset(d.OrigineX, d.OrigineY, d.Lpann, d.Hpann))
                d.Origine = *o;
        }
        return r.IDpann.has_value();
    } catch (const Failure& f) {
        ShowFailure(QStringLiteral("frmMain.GetLimiti"), f);
    }
    return false;
}

// Derives the offsets from the origin choice and the panel's size, so it has to run again when
// either changes. A choice outside 0 to 5 shows error 9, keeps the old offsets and returns false.
bool SetVarOrigine(Grafica::DocumentoPannello& d)
{
    const Grafica::SulDocumento attivo(d);
    const auto off = originOffsets(d.Origine, d.Lpann, d.Hpann);
    if (!off) {
        ShowError(ErrorTextA(QStringLiteral("frmMain.SetVarOrigine"), 9,
                             QStringLiteral("Indice non compreso nell'intervallo")));
        return false;
    }
    d.OrigineX = off->x;
    d.OrigineY = off->y;
    return true;
}

// Moves the handle by erasing its first insert and placing the same block at the point for the
// current side. The block is looked up by name first, since the new insert needs its index.
void RiposizionaManiglia(Grafica::DocumentoPannello& d)
{
    const Grafica::SulDocumento attivo(d);
    // The handle block by name in any case: a panel drawn elsewhere may spell it "MANIGLIA".
    int blocco = -1;
    for (int b = 0; b < vlBlockCount() && blocco < 0; ++b) {
        QString nome;
        vlPropGet(cad::prop::BlockName, b, nome);
        if (AsciiZ(nome).compare(nomi::Maniglia, Qt::CaseInsensitive) == 0)
            blocco = b;
    }
    {
        const Grafica::Disegnando disegnando(d);  // the program's own change of a protected entity
        const int layerNotato = vlLayerIndex(QString(), 0);
        // The handle goes on the layer where the plan also inserts it; the layer noted above is
        // made active again afterwards.
        layerActive(nomi::LayerPanel);
        for (int e = vlGetEntity(6, 0, 0); e >= 0; e = vlGetEntity(7, 0, 0)) {
            if (vlPropGetInt(cad::prop::EntKind, e) == Grafica::tipo::Blocco
                && Grafica::NomeBloccoEnt(e).compare(nomi::Maniglia, Qt::CaseInsensitive) == 0) {
                vlErase(e);
                // Leaving the loop at once means the walk does not continue from an erased entity,
                // and just one insert is removed.
                break;
            }
        }
        vlUpdate();
        // Kind 1 is passed whatever the document's kind: the block named Maniglia belongs to kinds
        // 1 and 17, which share one rule and ignore the handle type. On a single panel 1000 wide
        // with OrigineX 0, side 0 gives x 25 and another side 975.
        const auto punti = puntiManiglia(1, d.Lpann, d.Hpann, d.LatoApertura, d.Zona.Doppia, 0, d.OrigineX, d.OrigineY);
        if (blocco >= 0 && !punti.empty())
            vlAddBlockIns(blocco, punti[0].x, punti[0].y, 0, 1, 1);
        vlUpdate();
        if (layerNotato >= 0)
            vlLayerActive(layerNotato);
        vlRedraw();
    }
    d.Modificato = true;
}

}  // namespace tavix::panel
