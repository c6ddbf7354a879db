#pragma once
// The line styles of table STline in the active engine document, and the
// list (a document's StiliLinee) that ties each style's STline id to its
// engine index. Within a document styles are matched by name, without
// regard to case.

#include "core/VarGlob.h"

namespace tavix::Grafica {

// Element 1 of the list: the document's default style, renamed to message
// 264, with id 0. The drawing windows call it right before CaricaStiliLinee.
void PreparaStiliLinee(Lista1<StileLinea>& stili);

// Adds one engine style per STline row of DbPrincipale (in the table's
// order) and appends it to the list; the active style stays as it was.
void CaricaStiliLinee(Lista1<StileLinea>& stili);

// Gives every entity of the active page the list's style of the same name,
// or style 0 when the list has none.
void SetStlineaDefault(const Lista1<StileLinea>& stili);

// Deletes the engine styles that the list does not name (style 0 stays) and
// renews the list's engine indexes.
void CancellaStliliNonDaDB(Lista1<StileLinea>& stili);

// Engine index of an STline id: the first element with that id, else the
// default style of element 1; 0 on an empty list. A style the engine did not
// create counts as the default style.
int indFromIDstile(const Lista1<StileLinea>& stili, int id);
// STline id of an engine index: the first element with that index, else 0.
int IDFromIndStile(const Lista1<StileLinea>& stili, int indice);

}  // namespace tavix::Grafica
