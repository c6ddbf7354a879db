#pragma once
// The panel window's Move and Copy of cut-outs. Only entities on layer "0"
// (the cut-outs and the user's own drawing) move; the others leave the
// selection. The move dialog offers the interactive move (the engine's own),
// an imposed displacement with copies, a move to a point, and mirrors about
// the panel's centre lines. Every cut-out is checked against the usable zone
// where it would land before anything moves.
//
// The driver works for one panel window: on its document (the zone, the
// templates, the panel's size and origin, Modificato), on its handler's
// state (ModoSpost, ComandoCopia, EntDaVerificare) and on its own
// selection and offsets, all kept by the window.

#include "drawing/DocumentoPannello.h"
#include "drawing/Handlers.h"

#include <QString>

#include <vector>

class QWidget;

namespace tavix::Grafica {

struct StatoSpostamento {
    int NumSelezionate = 0;
    std::vector<int> EntSelezionate{0};  // from element 1; -1 for an entity off layer "0"
    double DxSpost = 0, DySpost = 0;
};

// What the move dialog is asked and what it answers.
struct RichiestaSposta {
    int TipoSpost = 1;
    bool Copia = false;
    int Ncopie = 1;
    QWidget* parent = nullptr;  // the panel window; the active window when none
};
struct RispostaSposta {
    bool Ok = false;
    int TipoSpost = 1;
    double dx = 0, dy = 0;
    int Ncopie = 1;
};

// Shows the move dialog; tests install a scripted one.
class DialogoSposta {
public:
    virtual ~DialogoSposta() = default;
    virtual RispostaSposta mostra(const RichiestaSposta& richiesta) = 0;
};
// nullptr restores frmSposta.
void SetDialogoSposta(DialogoSposta* dialogo);

// The driver: 0 lets the engine go on with its own command, 1 tells it the
// work is done (or cancelled). The move dialog opens over parent.
int GestSpostMaschere(DocumentoPannello& documento, StatoGestore& gestore, StatoSpostamento& spostamento,
                      QWidget* parent = nullptr);

// The selected entities of the active page, from element 1 of list; the count.
int Selezionate(std::vector<int>& list);

// Each entity of list(1..count) that is not negative: moved by (dx, dy), or
// copied ncopies times at k*(dx, dy).
void SpostaEnt(int count, const std::vector<int>& list, double dx, double dy, bool copy, int ncopies);

// Moves (or copies) one entity so that its reference point lands on (X, Y);
// a kind without a reference point is shifted by (X, Y).
void MuoviEnt(int entity, double X, double Y, bool copy);

// axis "X": about the panel's horizontal centre line; else the vertical one
// (the document's panel size and origin). Inserts move to their mirrored
// insertion point (refused ones, out of the document's zone, stay after
// message 104); other entities are mirrored in place without a zone test.
void MirrorFori(const DocumentoPannello& documento, int count, const std::vector<int>& list, const QString& axis,
                bool copy);

}  // namespace tavix::Grafica
