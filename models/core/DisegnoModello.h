#pragma once
// A stored model's drawing (GraficaModelli) drawn back on the active page.

#include "drawing/LineStyles.h"

namespace tavix::modelli {

// Draws the rows of model id of the main database on the active page, each
// on its own layer ("ModelliGenerati" when it names none, "0" when it names
// one the document lacks), then makes layer "0" active. True when the model
// has no stored drawing (nothing drawn, the active layer unchanged), false
// otherwise. Line styles are found in stili, the document's list. A failure
// shows the box "frmModello.LeggiModelloGrafico" and leaves what was drawn.
bool LeggiModelloGrafico(const Lista1<StileLinea>& stili, int id);

}  // namespace tavix::modelli
