/*
 * Undoes the override cursors, then hands the text to the program's error box.
 */
#include "viewer/ErrorBox.h"

#include <QApplication>

namespace lintor {

void ShowMessage(const QString& text)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Override cursors form a stack, so one restore could uncover another; without a
        // QApplication there is none to undo.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
    tavix::ShowError(text);
}

}  // namespace lintor
