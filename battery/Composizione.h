#pragma once
// The battery drawing: the text and dimension styles of its document, and
// the composition of the battery's panels side by side, from x = 0, with a
// height dimension on the left and a width dimension under each panel.

#include "battery/Batteria.h"

#include <QString>

#include <functional>
#include <vector>

namespace cad {
class EngineWindow;
}

namespace tavix::batteria {

// Dimension lines of a composition: the height's x, the widths' y.
inline constexpr double kQuotaAltezzaX = -200.0;
inline constexpr double kQuoteLarghezzaY = -150.0;

// The text font and the dimension styles "Medium" and "Big" of the active
// document; no style is made current. Throws tavix::Failure.
void SetStileQuote();

// The fine hatch style every battery document is given before a drawing
// is loaded into it.
void AggiungiTratteggio();

// Erases every entity of the battery drawing b.hDwg; undo stops there, so
// that no undo brings back a drawing its list no longer names.
void SvuotaDisegno(const Batteria& b);

// The drawing beside a panel's data file: the extension of its file name
// replaced by "tvx"; "" when the name has no extension (nothing to load).
QString DisegnoDelPannello(const QString& fileDati);

// Composes b.Quadri (at least one panel) into the battery drawing b.hDwg:
// erases it, pastes layers "0" and "Panel" of each panel's drawing at
// (X, 0), X growing by each panel's width (also for a panel whose drawing
// is missing or cannot be loaded), then dimensions it on layer "0", zooms to
// the whole and sets b.Modificato. Each panel is loaded into a temporary
// document of `finestra` (nullptr: without a window) appended to
// temporanei; they are deleted and temporanei emptied, however the
// composition ends. The active document is the one active before. `eventi` runs where pending events
// are handled. Throws tavix::Failure; the battery drawing keeps what was
// done.
void Componi(Batteria& b, std::vector<int>& temporanei, cad::EngineWindow* finestra,
             const std::function<void()>& eventi);

}  // namespace tavix::batteria
