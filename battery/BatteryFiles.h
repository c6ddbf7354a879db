#pragma once
// A battery on disk: the list file (.zbt), which repeats the layout of the
// first 40 lines of the companion data file and then names the companion
// data file of each panel, and the battery drawing ("..._ZBT.tvx"). The
// list's own form is in BatteryList.h.

#include "battery/BatteryList.h"

namespace tavix::Grafica {
class FinestraDisegno;
}

namespace tavix::batteria {

// The window's caption follows the battery's NomeFile once it has one.
void AggiornaTitolo(const Batteria& b, Grafica::FinestraDisegno& finestra);

// The battery window's Save of the active document as b's drawing: asks for
// the list name (over finestra's form) when b.NomeFile is empty, saves the
// drawing, then the list with the sender's data. True when saved. The
// caption of finestra (none: nullptr) follows the name as soon as the
// drawing is saved.
bool SalvaBatteria(Batteria& b, const DatiMittente& mittente, Grafica::FinestraDisegno* finestra);

// Reads the list of FileBatteria(b.NomeFile) into the general data (the
// sender's go to mittente), b's iSerie, IDpann and Quadri, and clears
// b.Modificato. False without a message for a foreign header or a list
// written for another drawing path (line 2 must be b.NomeFile or its .dxf
// name exactly); false after the error box when the list is missing,
// malformed or too large to be a list. Nothing is changed unless the whole
// list reads. A panel whose companion file cannot be read keeps its place
// and its path, with IDpann 0; the companion files too large to be read
// are named in one error box, and the list is still read.
bool LeggiFileBatteria(Batteria& b, DatiMittente& mittente);

}  // namespace tavix::batteria
