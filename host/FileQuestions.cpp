/*
 * Settles the two questions that come before a document is replaced or closed, asking them through
 * the replaceable dialogs of tavix::ui.
 */
#include "host/FileQuestions.h"

#include "core/Messages.h"
#include "core/VarGlob.h"
#include "host/MessageBoxes.h"

namespace tavix {

bool ChiediSalvataggio(QWidget* parent, int domanda, bool& modificato, const std::function<bool()>& salva, SeNo seNo)
{
    if (!modificato)
        return true;
    switch (ui::AskYesNoCancel(parent, Mess(domanda))) {
    // After a successful save modificato is as salva() left it; nothing here clears it.
    case QMessageBox::Yes: return salva();
    case QMessageBox::No:
        if (seNo == SeNo::Scarta)
            modificato = false;
        return true;
    // Whatever is neither Yes nor No stops the caller.
    default: return false;
    }
}

QString ScegliFileProgetto(QWidget* parent, const QString& filter, const QString& defaultSuffix)
{
    ui::OpenFileRequest req;
    req.title = Mess(71);
    req.folder = Glob().PathProgetti;
    req.filter = filter;
    req.defaultSuffix = defaultSuffix;
    return ui::ChooseOpenFile(parent, req);
}

}  // namespace tavix
