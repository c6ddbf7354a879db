#pragma once
// File > "Importa un modello DXF...": the model on screen is replaced by the
// drawing of a DXF file. The file is read first; only a file the engine has
// read replaces anything. Afterwards the model has no figures, and the
// file's entities, with every block insert exploded, lie on the outline
// page on layer "0" with the database's line styles; the model counts as
// changed and is saved like a drawn one.

#include <functional>

class QWidget;

namespace tavix::modelli {

class FinestraModelli;
struct DocumentoModello;

// The import into the document. Unsaved changes are offered for saving first (message 49):
// Cancel, or a save that does not happen, ends it. stiliQuote sets the
// window's text font and dimension styles on the document the file became.
// A refused file is reported (message 20201, the path, the reason) and the
// editor is left as it was.
void mnuFiImport_Click(DocumentoModello& documento, FinestraModelli* finestra, QWidget* parent,
                       const std::function<void()>& stiliQuote);

}  // namespace tavix::modelli
