#pragma once
// The outline of a model: after the removal of inner sides, the sides left
// of each figure's polygon become lines, arcs (a run of touching chords,
// drawn through its start, middle and end) and, for a whole circle figure,
// one circle. Built as a list first, then drawn on the active page.

#include "geometry/Lists.h"
#include "geometry/Progress.h"

#include <vector>

namespace tavix::modelli {

struct EntitaProfilo {
    enum class Tipo { Linea, Cerchio, Arco3P };
    Tipo tipo = Tipo::Linea;
    // Linea: x1 y1 x2 y2; Cerchio: xc yc r; Arco3P: start, middle, end point.
    double a[6] = {0, 0, 0, 0, 0, 0};
};

// The entities of the outline of polys (sides already cut), in polygon and
// side order. figs are the figures the polygons were built from.
std::vector<EntitaProfilo> CostruisciProfilo(Georut::PolygonList polys, Georut::FigureList figs);

// Draws the entities on the active page and layer.
void DisegnaProfilo(const std::vector<EntitaProfilo>& entita);

// GenModello over the document: polygons of every figure, inner sides
// removed, the block "Modello" deleted, the outline drawn, the user's
// inserts on page 1 exploded, the command states set. Changes no page or
// layer. The document's suspension flag is set while it draws and put back
// however it ends; a failure shows the box "frmModello.GenModello". With two or more figures the removal shows
// message 219 and its progress on progresso, without one on the engine's
// indicator in the document's engine window (FinestraMotore); the
// indicator is gone when it returns.
class FinestraModelli;
struct DocumentoModello;
void GenModello(DocumentoModello& documento, FinestraModelli* finestra, Georut::ProgressIndicator* progresso = nullptr);

// What the outline page shows: page 1 active, "ModelliGenerati" erased and
// made active, GenModello, then layer "0" active.
void RigeneraProfilo(DocumentoModello& documento, FinestraModelli* finestra,
                     Georut::ProgressIndicator* progresso = nullptr);

}  // namespace tavix::modelli
