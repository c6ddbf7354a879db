#pragma once
// The cut-out template blocks of the panel drawing (the active engine
// document) and their records in the panel document's Maschere.

#include "drawing/DocumentoPannello.h"

#include <QString>

namespace tavix::panel {

// "Mask_" followed by the model id.
QString NomeMaschera(int idModello);

// Builds the block NomeBlocco from the rows of model IndModello in
// GraficaModelli of DbPrincipale, its entities in the document's line
// styles, and appends its record, with the box, to the document's
// Maschere. IndBlocco is -1 when the model has no rows or the build failed
// (after the error box "frmMain.CreaBlocco"), the engine's answer when it
// made no block; in both failing cases no record and no open block
// definition are left behind. The document's SospendiModifiche is set for
// the build and cleared on every way out; the dimension style and the text
// parameters in use before are restored.
void CreaBlocco(Grafica::DocumentoPannello& documento, const QString& NomeBlocco, int IndModello, int& IndBlocco);

// The index of the block whose name is NomeBlocco without regard to case
// (a drawing read from a DXF file may hold "MASK_12"), or -1.
int CercaBlocco(const QString& NomeBlocco);

// The first element of maschere for the model, or 0.
int PrimaMaschera(const Lista1<Maschera>& maschere, int idModello);

// Template iMask of maschere; an empty record (its box the insertion point
// alone) for an index outside the list.
Maschera MascheraDi(const Lista1<Maschera>& maschere, int iMask);

// Appends to maschere a record for block indBlocco of the active document,
// with the box of the block's geometry (texts and dimensions left out)
// grown to hold the base point. Answers its index in maschere.
int AccodaMascheraDaBlocco(Lista1<Maschera>& maschere, int indBlocco, int idModello);

// The model id of a template block name ("Mask_" and digits, any case), or 0.
int IdDaNomeMaschera(const QString& nome);

// Empties maschere and appends a record for every template block of the
// active document, in block order: what a drawing read from a file needs so
// that its templates are tested by their whole box.
void RicostruisciMaschere(Lista1<Maschera>& maschere);

}  // namespace tavix::panel
