#pragma once
// The question a drawing window asks before its unsaved changes could be
// lost: before New or Open replaces the document, and before the window
// closes.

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

}  // namespace tavix
