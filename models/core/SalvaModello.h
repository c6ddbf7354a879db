#pragma once
// Saving the model on screen: its figures into the model table of the
// current language, the outline page into GraficaModelli, all or nothing.

#include <QString>

#include <functional>

class QWidget;

namespace tavix::modelli {

class FinestraModelli;
struct DocumentoModello;

// The description dialog as the save uses it: Descr, Marca and IDCorrente
// in; Descr, Marca and ID out; false when cancelled.
struct Descrizione {
    QString Descr, Marca;
    int IDCorrente = 0;
    int ID = 0;
};
using DialogoDescrizione = std::function<bool(QWidget* parent, Descrizione& d)>;
// Installs a dialog in place of frmDescModello; an empty one restores it.
void SetDialogoDescrizione(DialogoDescrizione d);

// Saves the document's model. From the figures page the outline page is
// shown (and regenerated) first. The rows, the stored drawing and the
// personal copy of a user's model are written in one go; on any failure
// (the personal database not writable included) nothing is written in
// either database, the error is shown and the editor state stays. True
// when saved.
bool SalvaModello(DocumentoModello& documento, FinestraModelli* finestra, QWidget* parent = nullptr);

// Before a command that replaces the model on screen: with unsaved changes
// asks message 49. False when the command is to stop: Cancel, or Yes and a
// save that did not happen (the edits the user asked to keep are never
// dropped). Otherwise clears Modificato and answers true.
bool ModificheSalvate(DocumentoModello& documento, FinestraModelli* finestra, QWidget* parent = nullptr);

}  // namespace tavix::modelli
