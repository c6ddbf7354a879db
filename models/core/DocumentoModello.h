#pragma once
// The model editor's document: the engine drawing with its file and unsaved
// changes, the base figures of the model and their polygons, the model on
// screen, and the line styles of its engine document. The editor window
// owns one and hands it to what works on it: the figure dialogs, the
// outline generation, the open, the save and the DXF import.

#include "core/VarGlob.h"
#include "drawing/Documento.h"
#include "geometry/Records.h"

#include <QString>

namespace cad {
class EngineWindow;
}

namespace tavix::modelli {

struct DocumentoModello : Grafica::Documento {
    // The base figures (1..size()), each shown on page 0 by an insert of
    // its own, and the polygons the outline generation builds from them.
    Lista1<Primitiva> Primitive;
    Lista1<Poligono> Poligoni;

    // The model on screen: its id (0 for a new one), brand and description.
    int IDCorrente = 0;
    QString MarcaCorrente;
    QString DescrCorrente;
    QString TabellaModelli = QStringLiteral("Modelli");  // the table of the current language
    // A stored model is on screen as it was opened or saved: set by a
    // completed open or save, cleared by anything that replaces the model.
    bool modelloMostrato = false;

    // The line styles of the engine document.
    Lista1<StileLinea> StiliLinee;

    // The editor's engine window, which shows the document: the outline
    // generation shows its progress there. nullptr while the editor has
    // none (no window layer, or the editor closed).
    cad::EngineWindow* FinestraMotore = nullptr;
};

// What the editor keeps of the last model for the run: a new editor window
// starts from its brand and description.
struct UltimoModello {
    QString Marca, Descr;
};

}  // namespace tavix::modelli
