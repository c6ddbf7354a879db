#pragma once
// The panel drawing in the engine: the replay of the drawing steps, the
// document set-up of the panel window, the dimension styles, and the zone
// rebuild and origin shift over the active document. Works on the active
// engine document and the shared state.

#include "panel/PanelDrawing.h"

#include <vector>

namespace cad {
class EngineWindow;
}

namespace tavix::panel {

// Replays the steps into the active document; errors of a step leave its
// entity out and the next step runs. Answers the usable zone the steps
// computed (the same as piano.zona).
void Riproduci(const PanelDrawingPlan& piano);

// Draws the panel of the shared geometry at the current origin, writes the
// zone (X3/X4 only for two zones), clears SospendiModifiche, sets Modificato
// and leaves "Medium" the current dimension style.
void DisegnaPannello();

// Text font and the dimension styles "Medium" and "Big".
void SetStileQuote();

// The three set-up steps of a panel document: a fresh document in the
// window (nullptr: headless), its defaults, its styles.
int DocumentoNuovo(cad::EngineWindow* finestra);
void DefaultDocumento();
void StiliDocumento();

// What the active page holds, as the rebuild reads it.
std::vector<EntitaRiassunto> EntitaDelDisegno();

// Rebuilds ZonaUtile, Doppia, Lpann, Hpann and IDpann from the active
// document; also the origin offsets (and the choice when it is one of the
// six) from the outline insert's position. True when an outline was found.
bool GetLimiti();

// The offsets of Origine on the current panel; false (after the error box,
// offsets unchanged) for a value outside 0..5.
bool SetVarOrigine();

// Erases the first "Maniglia" insert and inserts it again for the current
// door side; changes are marked as the program's own.
void RiposizionaManiglia();

}  // namespace tavix::panel
