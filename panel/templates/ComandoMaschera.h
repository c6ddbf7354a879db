#pragma once
// The "Maschera foratura" command of the panel window: choose a model, take
// (or build) its template block, and place a row of copies of it on layer
// "0" of the panel drawing, every copy inside the usable zone.

#include "drawing/DocumentoPannello.h"

#include <QString>

#include <functional>

class QWidget;

namespace tavix::panel {

struct SceltaModello {
    QString Marca;       // in: the brand to preselect; out: the chosen one
    int IndModello = 0;  // in: the model to preselect; out: the chosen one
    QString Descr;       // out
};

struct PosizioneMaschere {
    double X = 0, Y = 0, Angolo = 0, dx = 0, dy = 0;
    int Ncopie = 1;
};

// The two dialogs of the command; tests install scripted ones.
class DialoghiMaschera {
public:
    virtual ~DialoghiMaschera() = default;
    // frmCaricaModello; false when cancelled.
    virtual bool scegliModello(QWidget* parent, SceltaModello& scelta) = 0;
    // frmInsMaschera, opened with p.Ncopie, testing every copy with the box
    // of the document's template iMask against the document's zone; false
    // when cancelled.
    virtual bool posiziona(QWidget* parent, const QString& descr, const Grafica::DocumentoPannello& documento,
                           int iMask, PosizioneMaschere& p) = 0;
};
// nullptr restores the dialogs.
void SetDialoghiMaschera(DialoghiMaschera* dialoghi);

// One per panel window: the last choice preselects the next one, and lives
// as long as the window (its own New and Open keep it).
class ComandoMaschera {
public:
    int IndModello = 0;
    QString Marca;

    // The button's handler, placing into the window's document. Cancelling
    // the model choice changes nothing; from the placement dialog on, the
    // drawing counts as modified. One placement (its block, and the row of
    // copies one OK placed) is one undo step.
    void cmdMaschera_Click(QWidget* parent, Grafica::DocumentoPannello& documento);
};

// The handler for the panel window's button: each window keeps its own last
// choice, held by the window and released with it.
std::function<void(QWidget* parent, Grafica::DocumentoPannello& documento)> ComandoMascheraDellaFinestra();

// Inserts copies 1..Ncopie of block indBlocco at the row's positions on
// layer "0" (the current layer when the drawing has none); answers the
// number inserted.
int InserisciCopie(int indBlocco, const PosizioneMaschere& p);

}  // namespace tavix::panel
