/*
 * Answers the CAD engine's messages for the panel window and the model editor. DwgProc and
 * DwgProcModelli catch exceptions and pass the message to Pannello::Messaggio or Modelli, whose
 * switches choose the answer. In the panel window an edit often spans several messages: an early
 * one stores the entity or the start point in StatoGestore, and a later point, drag end or update
 * checks it against the zone and clears it. The model editor keeps no such state and decides from
 * the active page and the entity's layer.
 */
#include "drawing/Handlers.h"

#include "core/Messages.h"
#include "core/VarGlob.h"
#include "drawing/DrawingFiles.h"
#include "drawing/EngineWindows.h"
#include "drawing/EntityHelpers.h"
#include "drawing/Report.h"
#include "drawing/UserPrompts.h"
#include "drawing/Zone.h"
#include "platform/cad/Codes.h"
#include "platform/cad/vl.h"

#include <algorithm>

namespace tavix::Grafica {

namespace {

bool SuLayer0(int ent)
{
    return LayerOfEnt(ent) == QLatin1String("0");
}

bool LayerPannello(int ent)
{
    const QString l = LayerOfEnt(ent).toUpper();
    return l == QLatin1String("PANEL") || l == QLatin1String("PROPRIETA");
}

// Puts a new text or dimension on its layer, creating the layer when the
// drawing lacks it (a drawing from a DXF file may); the current layer stays.
void SuLayer(int ent, const QString& nome)
{
    int layer = vlLayerIndex(nome, 0);
    if (layer < 0) {
        // Read before the layer is added, so that it can be made active again afterwards; its
        // width is also given to the new layer.
        const int corrente = vlLayerIndex(QString(), 0);
        layer = vlLayerAdd(nome, corrente >= 0 ? vlPropGetDbl(cad::prop::LayerWidth, corrente) : 0.0, 0, 0);
        if (corrente >= 0)
            vlLayerActive(corrente);
    }
    if (layer >= 0)
        vlPropPutInt(cad::prop::EntLayer, ent, layer);
}

void Informa(int numero)
{
    Prompts().messaggio(Mess(numero), Icona::Informazione);
}

int Messaggio2(int p1, int p2, const QString* p5)
{
    if (p1 == 1)
        Prompts().messaggio(QStringLiteral("Can't add object to drawing \nObject:") + QString::number(p2) + u'\n'
                                + (p5 ? *p5 : QString()),
                            Icona::Critica);
    else if (p1 == 2)
        Prompts().messaggio(QStringLiteral("Can't delete object from drawing \nObject:") + QString::number(p2),
                            Icona::Nessuna);
    // Codes other than 1 and 2 show nothing, yet they too are answered as handled.
    return 1;
}

// The panel window's handler at work: the window's document, the
// handler's state and the window.
struct Pannello {
    // References only: DwgProc builds a Pannello for one message and drops it, so whatever must
    // last until a later message belongs in StatoGestore.
    DocumentoPannello& d;
    StatoGestore& s;
    FinestraPannello& f;

    bool InZona(int ent) const { return ControllaSeEInZona(ent, d.Zona, d.Maschere); }
    void FineModifica();
    int Proprieta(int ent);
    int Punto(double x, double y);
    int FinePresa(int p1, int p2, double x, double y);
    int Esegui(int comando, int p2);
    int Messaggio(int m, int p1, int p2, double p3, double p4, const QString* p5);
};

// Message 110 of the panel window.
void Pannello::FineModifica()
{
    d.Modificato = true;
    if (s.QuotaInModifica > 0) {
        // With its own-text flag at 0 the dimension has no text of its own any more; the redraw
        // makes this visible.
        vlPropPutInt(cad::prop::DimOwnText, s.QuotaInModifica, 0);
        s.QuotaInModifica = 0;
        vlUpdate();
        vlRedraw();
    } else if (s.EntInModifica > 0) {
        const int ent = s.EntInModifica;
        // Cleared before the check and its message box, so that another update arriving meanwhile
        // finds nothing pending. The warning does not undo the edit.
        s.EntInModifica = 0;
        if (!InZona(ent))
            Informa(259);
    }
    if (!s.RuotateDaVerificare.empty()) {
        const std::vector<int> ruotate = std::move(s.RuotateDaVerificare);
        // A moved-from vector has an unspecified content, so it is emptied explicitly before the
        // next rotation adds to it.
        s.RuotateDaVerificare.clear();
        // One warning covers the whole rotation, however many of its entities lie outside the
        // zone.
        if (std::any_of(ruotate.begin(), ruotate.end(), [this](int e) { return !InZona(e); }))
            Informa(259);
    }
}

int Pannello::Proprieta(int ent)
{
    // The answer 1 keeps the engine's property dialog shut. Where the dialog may open, the entity
    // is remembered so that FineModifica can deal with it when the update message comes.
    if (LayerOfEnt(ent).toUpper() == QLatin1String("PANEL") || EBloccoPannello(ent))
        return 1;
    const int t = TipoEnt(ent);
    if (tipo::EQuota(t)) {
        s.QuotaInModifica = ent;
        return 0;
    }
    if (t == tipo::Blocco) {
        if (NomeBloccoEnt(ent).toUpper() == QLatin1String("MANIGLIA"))
            return 1;
        // An insert is remembered whatever its layer; the other kinds below only on layer "0".
        s.EntInModifica = ent;
        return 0;
    }
    if (SuLayer0(ent))
        s.EntInModifica = ent;
    return 0;
}

int Pannello::Punto(double x, double y)
{
    if (s.VerificaPosizione) {
        // A refused point leaves VerificaPosizione set, so the next point is tested again; an
        // accepted one ends the check and counts as a change.
        if (!ControllaSeSaraInZonaAss(s.EntDaVerificare, x, y, d.Zona, d.Maschere))
            return 1;
        s.VerificaPosizione = false;
        d.Modificato = true;
        return 0;
    }
    if (s.ComandoDisegno || s.SpostamentoInCorso) {
        if (!PuntoInZona(x, y, d.Zona))
            return 1;
        // ComandoDisegno stays set, because a drawing command may take several points and each
        // must lie in the zone. It is cleared when the command ends or the right button is
        // pressed.
        s.SpostamentoInCorso = false;
    }
    return 0;
}

int Pannello::FinePresa(int p1, int p2, double x, double y)
{
    if (LayerPannello(p1) || EBloccoPannello(p2))
        return 1;
    if (!SuLayer0(p1))
        return 0;
    // The engine reports the end of a drag after applying it: the entity
    // already lies where the drag left it.
    if (ControllaSeSaraInZonaRel(p1, 0, 0, d.Zona)) {
        d.Modificato = true;
        return 0;
    }
    // A yes keeps the entity outside the zone, as a change like the others.
    if (Prompts().domandaSiNo(Mess(104) + u'\n' + Mess(258))) {
        d.Modificato = true;
        return 0;
    }
    vlSelect(0, -1);
    // Undoes the drag by moving from its end back to its start: begun at (100, 50) and ended at
    // (130, 40), the shift is (-30, 10). XInizio and YInizio come from the PresaInizio message.
    vlMove(p1, s.XInizio - x, s.YInizio - y);
    return 1;
}

int Pannello::Esegui(int comando, int p2)
{
    // With p2 at 0, New and Open reach the default case below and are left to the engine.
    if (p2 != 0 && (comando == cmd::Nuovo || comando == cmd::Apri)) {
        // The window's own New and Open take the command over.
        comando == cmd::Nuovo ? f.fileNew() : f.fileOpen();
        return 1;
    }
    switch (comando) {
    case cmd::Salva: SalvaDisegno(d, &f); return 1;
    // The flag is set before the call because Move and Copy share one driver and differ only by
    // it.
    case cmd::Sposta: s.ComandoCopia = false; return f.spostaCopia();
    case cmd::Copia: s.ComandoCopia = true; return f.spostaCopia();
    default: return 0;
    }
}

int Pannello::Messaggio(int m, int p1, int p2, double p3, double p4, const QString* p5)
{
    // The parameters change meaning with the message: the entity is p2 in the Ent messages, where
    // EntAggiunta has its type in p1, but it is p1 in the grip messages (Presa).
    switch (m) {
    case msg::Testo: return LoadString(p1);
    case msg::Errore: return Messaggio2(p1, p2, p5);
    case msg::EntAggiunta:
        d.Modificato = true;
        if (p1 == tipo::Testo)
            SuLayer(p2, QStringLiteral("Text"));
        else if (tipo::EQuota(p1))
            SuLayer(p2, QStringLiteral("Dimensions"));
        return 0;
    case msg::EntCancella:
    case msg::EntCopia:
    case msg::EntSposta:
        // Tested before the protection, so that while changes are suspended even protected
        // entities can be deleted, copied or moved.
        if (d.SospendiModifiche)
            return 0;
        if (Protetta(p2))
            return 1;
        if (m == msg::EntSposta) {
            // From here on Punto tests the next point before the engine gets it.
            s.VerificaPosizione = true;
            if (LayerOfEnt(p2).toUpper() == QLatin1String("TEXT"))
                s.EntDaVerificare = p2;
        }
        return 0;
    case msg::EntSeleziona: return Protetta(p2) ? 1 : 0;
    case msg::EntRuota:
        // Nothing is refused yet: the new position is known only after the rotation, so
        // FineModifica checks the collected entities at the update.
        if (SuLayer0(p2))
            s.RuotateDaVerificare.push_back(p2);
        return 0;
    case msg::EntProprieta: return Proprieta(p2);
    case msg::Punto: return Punto(p3, p4);
    case msg::FineSelezione:
        // The right button drops the pending checks; if the driver was waiting for a selection
        // (100), it is called to go on with it.
        s.VerificaPosizione = s.SpostamentoInCorso = s.ComandoDisegno = false;
        s.EntDaVerificare = -1;
        return s.ModoSpost == 100 ? f.spostaCopia() : 0;
    case msg::ComandoInizia:
        // Relies on the engine's codes from Line to Rectangle being consecutive drawing commands;
        // an insert lies outside that range and is named apart.
        if ((p1 >= cad::cmd::Line && p1 <= cad::cmd::Rectangle) || p1 == cmd::InserisciBlocco)
            s.ComandoDisegno = true;
        return 0;
    case msg::ComandoFinisce:
        s.ComandoDisegno = false;
        if (s.ModoSpost == 100)  // the Move or Copy ended without a selection
            s.ModoSpost = 0;
        return 0;
    case msg::MenuModifica:
    case msg::ChiusuraRichiesta: return 1;
    case msg::Esegui: return Esegui(p1, p2);
    case msg::Eseguito:
        if (p1 == cmd::Griglia) {
            // After the grid command the grid's origin is put back to 0, 0.
            vlPropPutDbl(cad::prop::GridOriginX, -1, 0.0);
            vlPropPutDbl(cad::prop::GridOriginY, -1, 0.0);
        }
        return 0;
    case msg::DisegnoSelezionato:
    case msg::DisegnoCaricato:
    case msg::DisegnoSalvato: UpdateMainTitle(f, d.NomeFile); return 0;
    case msg::Aggiornamento: FineModifica(); return 0;
    case msg::PresaInizio:
        if (Protetta(p1)) {
            vlSelect(0, -1);
            return 1;
        }
        if (SuLayer0(p1)) {
            // Makes Punto test the next point against the zone, while the start point is kept for
            // FinePresa to move the entity back.
            s.SpostamentoInCorso = true;
            s.XInizio = p3;
            s.YInizio = p4;
        }
        return 0;
    case msg::PresaTrascina: return LayerPannello(p1) || EBloccoPannello(p2) ? 1 : 0;
    case msg::PresaFine: return FinePresa(p1, p2, p3, p4);
    default: return 0;
    }
}

// Commands refused on the base-figures page. Undo and redo too: the figure
// list lives outside the drawing, and an undone insert or erase would leave
// the list and the page telling different figures.
bool RifiutatoSuFigure(int comando)
{
    // The ranges follow the numeric order of the codes in platform/cad/Codes.h; a code inserted or
    // moved there changes what is refused here.
    return (comando >= cad::cmd::DrawFirst && comando <= cad::cmd::Text)
           || (comando >= cad::cmd::Copy && comando <= cad::cmd::EditLast) || comando == cad::cmd::Explode
           || comando == cad::cmd::Undo || comando == cad::cmd::Redo;
}

int Modelli(Documento& g, FinestraModello* f, int m, int p1, int p2, const QString*)
{
    // The active page decides, asked anew at each message, as the user may have changed page since
    // the last one.
    const bool figure = vlPageIndex(QString(), 0) == 0;
    switch (m) {
    case msg::Testo: return LoadString(p1);
    case msg::OggettoAttivo:
        if (p1 == 1 && f)
            f->mostraPagina(p2 == 0 ? 0 : 1);
        return 0;
    case msg::EntCancella:
    case msg::EntSposta:
        if (figure) {
            if (m == msg::EntSposta)
                return 1;
            // The window removes the figure from its list, and the answer 0 lets the engine erase
            // the entity, so that both stay in step.
            if (f)
                f->deletePrimitiva(p2);
            g.Modificato = true;
            return 0;
        }
        // Under suspension the layer is not looked at: deletes and moves pass on the other pages
        // and mark the document modified.
        if (g.SospendiModifiche) {
            g.Modificato = true;
            return 0;
        }
        if (SuLayer0(p2))
            return 0;
        Informa(m == msg::EntCancella ? 48 : 47);
        return 1;
    case msg::EntProprieta:
        if (figure) {
            if (f)
                f->modificaPrimitiva(p2);
            // Refused even without a window, so the engine's own dialog does not open for a base
            // figure.
            return 1;
        }
        return SuLayer0(p2) ? 0 : 1;
    case msg::MenuModifica:
    case msg::PresaTrascina:
    case msg::PresaFine: return SuLayer0(p2) ? 0 : 1;
    case msg::PresaInizio:
        if (SuLayer0(p2))
            return 0;
        vlSelect(0, -1);
        return 1;
    case msg::Esegui:
        if (p2 != 0)  // New and Open belong to the panel window, which is not open
            return 0;
        if (figure)
            return RifiutatoSuFigure(p1) ? 1 : 0;
        // A command let through on these pages counts as a change, whichever it is, unless changes
        // are suspended.
        if (!g.SospendiModifiche)
            g.Modificato = true;
        return 0;
    case msg::DisegnoSelezionato:
    case msg::DisegnoCaricato:
    case msg::DisegnoSalvato:
        if (f)
            UpdateModelliTitle(*f, g.NomeFile);
        return 0;
    case msg::ChiusuraRichiesta: return 1;
    default: return 0;
    }
}

}  // namespace

bool Protetta(int ent)
{
    return LayerPannello(ent) || EBloccoPannello(ent);
}

int LoadString(int id)
{
    try {
        // The remainder drops the higher digits: id 10259 asks for message 259.
        vlPropPut(cad::prop::EngineTextReply, 0, Mess(id % 10000));
    } catch (...) {
        SegnalaEccezione("LoadString");
    }
    return 1;
}

int DwgProc(DocumentoPannello& documento, StatoGestore& stato, FinestraPannello& finestra, int messaggio, int p1,
            int p2, double p3, double p4, const QString* p5)
{
    // Set only when Messaggio returns, so an exception inside it gives 0 and the engine goes on
    // with the operation. State changed before the exception stays changed.
    int risposta = 0;
    try {
        risposta = Pannello{documento, stato, finestra}.Messaggio(messaggio, p1, p2, p3, p4, p5);
    } catch (...) {
        SegnalaEccezione("DwgProc");
    }
    return risposta;
}

int DwgProcModelli(Documento& documento, FinestraModello* finestra, int messaggio, int p1, int p2, double, double,
                   const QString* p5)
{
    int risposta = 0;
    try {
        risposta = Modelli(documento, finestra, messaggio, p1, p2, p5);
    } catch (...) {
        SegnalaEccezione("DwgProcModelli");
    }
    return risposta;
}

}  // namespace tavix::Grafica
