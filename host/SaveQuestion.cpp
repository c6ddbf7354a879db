/*
 * Turns the answer about unsaved changes into go on (true) or stop (false).
 */
#include "host/SaveQuestion.h"

#include "core/Messages.h"
#include "host/MessageBoxes.h"

namespace tavix {

bool ChiediSalvataggio(QWidget* parent, int domanda, bool& modificato, const std::function<bool()>& salva, SeNo seNo)
{
    if (!modificato)
        return true;
    switch (ui::AskYesNoCancel(parent, Mess(domanda))) {
    case QMessageBox::Yes: return salva();
    case QMessageBox::No:
        // With Conserva the flag stays set, so another call before it is cleared asks again.
        if (seNo == SeNo::Scarta)
            modificato = false;
        return true;
    default: return false;
    }
}

}  // namespace tavix
