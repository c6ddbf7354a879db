#pragma once
// The base figures of a model document (its Primitive), each shown on page
// 0 by one insert of a block of its own, and their insertion, edit and
// removal through the figure dialogs. The document's engine document is the
// active one.

#include "models/core/DocumentoModello.h"

namespace tavix::modelli {

// What the figure dialogs show and give back. Smuss: 0 plain, -1 chamfered,
// 1 rounded.
struct DatiCerchio {
    double Diam = 0, Xc = 0, Yc = 0;
};
struct DatiRettangolo {
    double Largh = 0, Alt = 0, Raggio = 0, Xc = 0, Yc = 0;
    int Smuss = 0;
};
struct DatiTrapezio {
    double BaseMag = 0, BaseMin = 0, Alt = 0, Raggio = 0, Xc = 0, Yc = 0;
    int Smuss = 0;
};

// The figure dialogs: each shows its presets and answers Ok with the values.
// Until the editor installs its own, every dialog counts as cancelled.
class DialoghiFigure {
public:
    virtual ~DialoghiFigure() = default;
    virtual bool cerchio(DatiCerchio& d) = 0;
    virtual bool rettangolo(DatiRettangolo& d) = 0;
    virtual bool trapezio(DatiTrapezio& d) = 0;
};
// Installs the dialogs (nullptr: the cancelling default); returns the previous.
DialoghiFigure* SetDialoghiFigure(DialoghiFigure* d);

// The kind a rectangle or trapezoid dialog makes.
int TipoRettangolo(int smuss, double raggio);
int TipoTrapezio(int smuss, double raggio);

// Draws figure i (kinds 1-6) as a new block and its insert on the active
// page; other kinds make nothing. Sets EntIns and Modificato.
void DisegnaPrimitiva(DocumentoModello& documento, int i);

// Rebuilds figure i from a dialog's values and draws it.
void GeneraRettangolo(DocumentoModello& documento, int smuss, int i, const DatiRettangolo& d);
void GeneraTrapezio(DocumentoModello& documento, int smuss, int i, const DatiTrapezio& d);

// Insertion from the menu: a dialog, then a new figure at the end, brought
// into the editor's view when the view does not show it wholly.
void InsCerchio(DocumentoModello& documento);
void insRettangolo(DocumentoModello& documento, int smuss);
void insTrapezio(DocumentoModello& documento, int smuss);

// Edit of the figure that the insert ent shows (nothing when none does).
void ModificaPrimitiva(DocumentoModello& documento, int ent);

// The engine is erasing the insert ent: its figure leaves the list, later
// figures move down one place with their inserts.
void DeletePrimitiva(DocumentoModello& documento, int ent);

}  // namespace tavix::modelli
