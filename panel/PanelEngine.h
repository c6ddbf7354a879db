#pragma once
// The panel drawing in the engine: the replay of the drawing steps, the
// document set-up of the panel window, the dimension styles, and the zone
// rebuild and origin shift over the active document. Works on the active
// engine document and the panel window's document value.

#include "drawing/DocumentoPannello.h"
#include "panel/PanelDrawing.h"

#include <vector>

namespace cad {
class EngineWindow;
}

namespace tavix::panel {

// Replays the steps into the active document, the zone lines in the style
// whose STline id is 4 in stili; errors of a step leave its entity out and
// the next step runs.
void Riproduci(const PanelDrawingPlan& piano, const Lista1<StileLinea>& stili);

// Draws the document's panel at its origin, gives the document the zone the
// drawing computed (X3/X4 only for two zones), clears SospendiModifiche,
// sets Modificato and leaves "Medium" the current dimension style.
void DisegnaPannello(Grafica::DocumentoPannello& documento);

// Text font and the dimension styles "Medium" and "Big".
void SetStileQuote();

// The three set-up steps of a panel document: a fresh document in the
// window (nullptr: headless), its defaults, its styles (the line styles
// listed in stili).
int DocumentoNuovo(cad::EngineWindow* finestra);
void DefaultDocumento();
void StiliDocumento(Lista1<StileLinea>& stili);

// What the active page holds, as the rebuild reads it.
std::vector<EntitaRiassunto> EntitaDelDisegno();

// Rebuilds the document's Zona (Doppia included), Lpann, Hpann and IDpann
// from the active engine document; also the origin offsets (and the choice
// when it is one of the six) from the outline insert's position. True when
// an outline was found.
bool GetLimiti(Grafica::DocumentoPannello& documento);

// The offsets of the document's Origine on its panel; false (after the
// error box, offsets unchanged) for a value outside 0..5.
bool SetVarOrigine(Grafica::DocumentoPannello& documento);

// Erases the first "Maniglia" insert and inserts it again for the
// document's door side; changes are marked as the program's own.
void RiposizionaManiglia(Grafica::DocumentoPannello& documento);

}  // namespace tavix::panel
