/*
 * Moves, copies or mirrors the selected cut-outs as the user asks in a dialog. GestSpostMaschere
 * gathers the selection, drops what is not on layer "0" and shows the dialog; it then leaves a
 * mouse move to the engine (type 0) or carries out types 1 to 4 itself. The steps share the list
 * in StatoSpostamento: slot 0 is a filler, entries run from 1 to NumSelezionate, and -1 marks a
 * dropped one. SetDialogoSposta can put another dialog in the place of frmSposta.
 */
#include "drawing/move/GestSpost.h"

#include "core/Messages.h"
#include "core/Seams.h"
#include "drawing/EntityHelpers.h"
#include "drawing/Report.h"
#include "drawing/UserPrompts.h"
#include "drawing/Zone.h"
#include "drawing/move/frmSposta.h"
#include "platform/cad/Codes.h"
#include "platform/cad/vl.h"

#include <QApplication>

namespace tavix::Grafica {

namespace {

constexpr int kFuoriZona = 104;

class DialogoFrmSposta : public DialogoSposta {
public:
    RispostaSposta mostra(const RichiestaSposta& r) override
    {
        frmSposta f(r.parent ? r.parent : QApplication::activeWindow());
        f.TipoSpost = r.TipoSpost;
        f.Copia = r.Copia;
        f.Ncopie = r.Ncopie;
        f.exec();
        RispostaSposta out;
        out.Ok = f.Ok;
        // Without Ok the other fields keep their defaults; GestSpostMaschere looks at Ok before it
        // reads them.
        if (f.Ok) {
            out.TipoSpost = f.TipoSpost;
            out.dx = f.dx;
            out.dy = f.dy;
            out.Ncopie = f.Ncopie;
        }
        return out;
    }
};

Seam<DialogoSposta*>& DialogoInstallato()
{
    static Seam<DialogoSposta*> dialogo;
    return dialogo;
}

bool SuLayer0(int ent)
{
    return LayerOfEnt(ent) == QLatin1String("0");
}

void FuoriZona()
{
    Prompts().messaggio(Mess(kFuoriZona), Icona::Informazione);
}

// The first entity that moves (the engine's base point is its reference point).
int PrimaDaVerificare(const StatoSpostamento& st)
{
    // Dropped entries are passed over: a list of 0, -1, 57 answers 57. When no entry is left the
    // answer is -1.
    for (int i = 1; i <= st.NumSelezionate && i < static_cast<int>(st.EntSelezionate.size()); ++i)
        if (st.EntSelezionate[static_cast<size_t>(i)] >= 0)
            return st.EntSelezionate[static_cast<size_t>(i)];
    return -1;
}

void SvuotaSelezione(StatoSpostamento& st)
{
    st.EntSelezionate.assign(1, 0);
    st.NumSelezionate = 0;
}

// Type 1: every layer-"0" entry at every copy's offset, then all at once.
void Spostamento1(DocumentoPannello& doc, StatoSpostamento& st, const RispostaSposta& d, bool copia)
{
    const SulDocumento attivo(doc);
    st.DxSpost = d.dx;
    st.DySpost = d.dy;
    for (int i = 1; i <= st.NumSelezionate; ++i) {
        const int e = st.EntSelezionate[static_cast<size_t>(i)];
        if (e < 0)
            continue;
        // With dx = 10 and three copies the offsets tested are 10, 20 and 30, the same ones
        // SpostaEnt uses. One failure ends the whole operation before anything has moved.
        for (int n = 1; n <= d.Ncopie; ++n) {
            if (!ControllaSeSaraInZonaRel(e, n * st.DxSpost, n * st.DySpost, doc.Zona)) {
                FuoriZona();
                return;
            }
        }
    }
    SpostaEnt(st.NumSelezionate, st.EntSelezionate, st.DxSpost, st.DySpost, copia, d.Ncopie);
    doc.Modificato = true;
}

// Type 2: the first entry alone goes to the point.
void Spostamento2(DocumentoPannello& doc, StatoSpostamento& st, const RispostaSposta& d, bool copia)
{
    const SulDocumento attivo(doc);
    // For this type dx and dy hold the target point, not an offset.
    st.DxSpost = d.dx;
    st.DySpost = d.dy;
    const int e = st.EntSelezionate[1];
    // A first entry dropped as -1 skips the check, and MuoviEnt then only refreshes the view.
    if (e >= 0 && !ControllaSeSaraInZonaAss(e, st.DxSpost, st.DySpost, doc.Zona, doc.Maschere)) {
        FuoriZona();
        return;
    }
    MuoviEnt(e, st.DxSpost, st.DySpost, copia);
    doc.Modificato = true;
}

}  // namespace

void SetDialogoSposta(DialogoSposta* dialogo)
{
    DialogoInstallato().install(dialogo);
}

// Answers 1 when the operation ended here, whether done, refused or cancelled. Answers 0 when
// nothing on layer "0" was selected, when the engine carries on with the mouse, or when an
// exception was shown.
int GestSpostMaschere(DocumentoPannello& doc, StatoGestore& s, StatoSpostamento& st, QWidget* parent)
{
    const SulDocumento attivo(doc);
    int risposta = 0;
    bool dialogo = false;
    try {
        SvuotaSelezione(st);
        st.NumSelezionate = Selezionate(st.EntSelezionate);
        if (st.NumSelezionate < 1) {
            s.ModoSpost = 100;  // the engine asks for a selection and reports it with message 45
            return 0;
        }
        // Looks before deselecting anything: with no entity on layer "0" the engine's selection is
        // left as it was.
        bool layer0 = false;
        for (int i = 1; i <= st.NumSelezionate && !layer0; ++i)
            layer0 = SuLayer0(st.EntSelezionate[static_cast<size_t>(i)]);
        if (!layer0) {
            SvuotaSelezione(st);
            return 0;
        }
        for (int i = 1; i <= st.NumSelezionate; ++i) {
            int& e = st.EntSelezionate[static_cast<size_t>(i)];
            if (!SuLayer0(e)) {
                // The entry is marked and not erased, so the indexes and NumSelezionate stay valid
                // for the loops that follow.
                vlSelect(0, e);
                e = -1;
            }
        }
        vlRedraw();

        RichiestaSposta richiesta;
        richiesta.TipoSpost = 1;
        richiesta.Copia = s.ComandoCopia;
        richiesta.Ncopie = 1;
        richiesta.parent = parent;
        dialogo = true;
        const RispostaSposta d = InstalledOrOwn<DialogoFrmSposta>(DialogoInstallato()).mostra(richiesta);
        // A type outside 0 to 4 is treated like Cancel.
        if (!d.Ok || d.TipoSpost < 0 || d.TipoSpost > 4) {
            SvuotaSelezione(st);
            vlSelect(0, -1);
            vlRedraw();
            s.ModoSpost = -1;
            risposta = 1;
        } else {
            s.ModoSpost = d.TipoSpost;
            switch (d.TipoSpost) {
            case 0:
                // The engine moves or copies with the mouse; its target point is
                // checked for the first cut-out whatever the handler saw before.
                s.EntDaVerificare = PrimaDaVerificare(st);
                s.VerificaPosizione = true;
                break;
            case 1: Spostamento1(doc, st, d, s.ComandoCopia); break;
            case 2: Spostamento2(doc, st, d, s.ComandoCopia); break;
            case 3:
                MirrorFori(doc, st.NumSelezionate, st.EntSelezionate, QStringLiteral("Y"), s.ComandoCopia);
                doc.Modificato = true;
                break;
            case 4:
                MirrorFori(doc, st.NumSelezionate, st.EntSelezionate, QStringLiteral("X"), s.ComandoCopia);
                doc.Modificato = true;
                break;
            }
            // Types 1 to 4 are over by now, even when the zone check refused them, so the list,
            // the engine's selection and the mode are reset. Type 0 keeps all three for the mouse
            // move still to come.
            if (d.TipoSpost != 0) {
                SvuotaSelezione(st);
                vlSelect(0, -1);
                vlRedraw();
                s.ModoSpost = -1;
                risposta = 1;
            }
        }
    } catch (...) {
        SegnalaEccezione("GestSpost");
    }
    // Once the dialog is due to be shown the document counts as modified, after Cancel or an
    // exception too.
    if (dialogo)
        doc.Modificato = true;
    return risposta;
}

// If the engine throws midway, the error is shown and the count still matches the entries gathered
// so far; the filler at index 0 is not counted.
int Selezionate(std::vector<int>& list)
{
    int n = 0;
    try {
        list.assign(1, 0);
        for (int e = vlGetEntity(6, 1, 0); e >= 0; e = vlGetEntity(7, 0, 0)) {
            list.push_back(e);
            ++n;
        }
    } catch (...) {
        SegnalaEccezione("Selezionate");
    }
    return n;
}

// When copying, the original stays and copy k lands at k times the offset; a plain move ignores
// ncopies. Exceptions end here in an error box, so the caller does not learn of them.
void SpostaEnt(int count, const std::vector<int>& list, double dx, double dy, bool copy, int ncopies)
{
    try {
        for (int i = 1; i <= count && i < static_cast<int>(list.size()); ++i) {
            const int e = list[static_cast<size_t>(i)];
            if (e < 0)
                continue;
            if (copy) {
                for (int k = 1; k <= ncopies; ++k)
                    vlCopy(e, k * dx, k * dy);
            } else {
                vlMove(e, dx, dy);
            }
        }
        vlUpdate();
        vlRedraw();
    } catch (...) {
        SegnalaEccezione("SpostaEnt");
    }
}

void MuoviEnt(int entity, double X, double Y, bool copy)
{
    try {
        if (entity >= 0) {
            double P = 0, Q = 0;
            // With the reference point at (30, 40) and a target of (100, 100) the entity shifts by
            // (70, 60). A kind without a reference point is shifted by X and Y themselves.
            if (!PuntoDiRiferimento(entity, P, Q))
                P = Q = 0;
            if (copy)
                vlCopy(entity, X - P, Y - Q);
            else
                vlMove(entity, X - P, Y - Q);
        }
        vlUpdate();
        vlRedraw();
    } catch (...) {
        SegnalaEccezione("MuoviEnt");
    }
}

void MirrorFori(const DocumentoPannello& doc, int count, const std::vector<int>& list, const QString& axis, bool copy)
{
    const SulDocumento attivo(doc);
    try {
        // "X" mirrors across the horizontal line through the panel's centre, any other value
        // across the vertical one. Subtracting the origin brings the centre into drawing
        // coordinates: Lpann 1000 and OrigineX 50 give x = 450.
        const bool orizzontale = axis == QLatin1String("X");
        const double x = doc.Lpann / 2 - doc.OrigineX;
        const double y = doc.Hpann / 2 - doc.OrigineY;
        for (int i = 1; i <= count && i < static_cast<int>(list.size()); ++i) {
            const int e = list[static_cast<size_t>(i)];
            if (e < 0)
                continue;
            if (TipoEnt(e) == tipo::Blocco) {
                // A template keeps its orientation: its insertion point goes to its mirror image.
                const double P = vlPropGetDbl(cad::prop::InsertX, e), Q = vlPropGetDbl(cad::prop::InsertY, e);
                // With the centre at 450 and the insertion point at 200, dx is 500 and the
                // template lands at 700, 250 beyond the centre as it was 250 before it.
                const double dx = orizzontale ? 0.0 : 2 * (x - P);
                const double dy = orizzontale ? 2 * (y - Q) : 0.0;
                // A refused template is reported and skipped, while the rest of the list is still
                // mirrored.
                if (!ControllaSeSaraInZonaRel(e, dx, dy, doc.Zona)) {
                    FuoriZona();
                    continue;
                }
                if (copy)
                    vlCopy(e, dx, dy);
                else
                    vlMove(e, dx, dy);
            } else {
                // The copy stays where the original was, and e itself is then mirrored.
                if (copy)
                    vlCopy(e, 0, 0);
                if (orizzontale)
                    vlMirror(e, -100, y, 100, y);
                else
                    vlMirror(e, x, -100, x, 100);
            }
        }
        vlUpdate();
        vlRedraw();
    } catch (...) {
        SegnalaEccezione("MirrorFori");
    }
}

}  // namespace tavix::Grafica
