#pragma once
// A battery on disk: the list file (.zbt), which repeats the layout of the
// first 40 lines of the companion data file and then names the companion
// data file of each panel, and the battery drawing ("..._ZBT.tvx"). The
// list's own form is in BatteryList.h.

#include "battery/BatteryList.h"

namespace tavix::batteria {

// The battery window's Save: asks for the list name when NomeFile is
// empty, saves the drawing, then the list. True when saved.
bool SalvaBatteria();

// Reads the list of FileBatteria(NomeFile) into the general data, iSerie,
// IDpann and Quadri, and clears Modificato. False without a message for a
// foreign header or a list written for another drawing path (line 2 must be
// NomeFile or its .dxf name exactly); false after the error box when the
// list is missing, malformed or too large to be a list. Nothing is changed
// unless the whole list reads. A panel whose companion file cannot be read
// keeps its place and its path, with IDpann 0; the companion files too
// large to be read are named in one error box, and the list is still read.
bool LeggiFileBatteria();

}  // namespace tavix::batteria
