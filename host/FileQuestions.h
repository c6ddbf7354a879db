#pragma once
// The questions a drawing window's file commands ask: whether to save the
// changes first (before New or Open replaces the document, and before the
// window closes), and which file of the projects folder to open.

#include <QString>

#include <functional>

class QWidget;

namespace tavix {

// What No does to the changes: before New or Open they are kept (the
// document about to be replaced takes the flag with it); on closing they
// are dropped, so that nothing asks again.
enum class SeNo { Conserva, Scarta };

// Asks the text of message domanda (Yes/No/Cancel) over parent when
// modificato is set; true lets the caller go on. Nothing unsaved: true
// without asking. Yes: salva() runs, and a save cancelled or failed (false)
// stops the caller with the changes kept. No: true, and with SeNo::Scarta
// modificato is cleared. Cancel (or Esc): false, nothing changed.
bool ChiediSalvataggio(QWidget* parent, int domanda, bool& modificato, const std::function<bool()>& salva, SeNo seNo);

// The open dialog on the projects folder, titled with message 71, showing
// filter ("Files zbt (*.zbt *.ZBT)") and adding defaultSuffix to a typed
// name without one: the path chosen, or "" when cancelled.
QString ScegliFileProgetto(QWidget* parent, const QString& filter, const QString& defaultSuffix);

}  // namespace tavix
