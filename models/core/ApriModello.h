#pragma once
// Opening a stored model in the editor: its figures on page 0, its stored
// drawing (or a generated outline) on page 1.

#include <functional>

class QWidget;

namespace tavix::panel {
struct SceltaModello;
}

namespace tavix::modelli {

class FinestraModelli;
struct DocumentoModello;

// The model chooser as the open uses it; false when cancelled. The default
// is panel::frmCaricaModello.
using SceltaModelloDialogo = std::function<bool(QWidget* parent, panel::SceltaModello& s)>;
// Installs a chooser; an empty one restores the default.
void SetSceltaModello(SceltaModelloDialogo s);

// File > Open into the document. Unsaved changes are offered for saving first (message 49):
// Cancel, or a save that does not happen, ends the open. The window is left
// on page 1 with the commands set; no events run meanwhile. Modificato is
// clear afterwards, also when the chooser was cancelled.
void mnuFileOpen_Click(DocumentoModello& documento, FinestraModelli* finestra, QWidget* parent = nullptr);

}  // namespace tavix::modelli
