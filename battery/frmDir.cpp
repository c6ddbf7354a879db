/*
 * Lets the user choose the projects folder and puts the choice in the shared PathProgetti.
 * MostraFrmDir asks the installed presenter when there is one, else runs the dialog from
 * NuovoFrmDir, and both start at the current PathProgetti. Inside the dialog, digitata() decides
 * whether typed text counts, for accept() and for the filter that keeps OK enabled. accept() sets
 * cartella_ before it closes the dialog, so the caller reads it only after an accepted exec().
 */
#include "battery/frmDir.h"

#include "core/FileDialogs.h"
#include "core/Messages.h"
#include "core/Seams.h"
#include "core/VarGlob.h"
#include "host/MessageBoxes.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace tavix::batteria {

namespace {

Seam<FolderPresenter>& Presenter()
{
    static Seam<FolderPresenter> p;
    return p;
}

}  // namespace

FrmDir::FrmDir(QWidget* parent, const QString& start) : QFileDialog(parent, QStringLiteral("Cartella progetti"), start)
{
    setObjectName(QStringLiteral("frmDir"));
    // Must stay on: the two findChild calls below need the widgets of Qt's own dialog, which a
    // native one does not offer.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setOption(QFileDialog::ShowDirsOnly, true);
    setFileMode(QFileDialog::Directory);
    setLabelText(QFileDialog::Accept, QStringLiteral("Ok"));
    setLabelText(QFileDialog::Reject, QStringLiteral("Annulla"));
    casella_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (const auto* pulsanti = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
        ok_ = pulsanti->button(QDialogButtonBox::Open);
    // Qt's dialog disables OK for a typed folder that does not exist, which
    // would leave the user without a word: OK stays enabled and says why.
    if (ok_)
        ok_->installEventFilter(this);
    PrepareFileDialog(*this);
}

bool FrmDir::digitata() const
{
    // The dialog sets the box itself (not "modified") for a folder highlighted in its list.
    return casella_ && casella_->isModified() && !casella_->text().trimmed().isEmpty();
}

bool FrmDir::eventFilter(QObject* watched, QEvent* event)
{
    // The event arrives once the button is already disabled. Enabling it waits for the event loop,
    // so that Qt's own update is over, and digitata() is asked again because the text may have
    // changed meanwhile.
    if (watched == ok_ && event->type() == QEvent::EnabledChange && !ok_->isEnabled() && digitata())
        QTimer::singleShot(0, ok_, [this] {
            if (digitata())
                ok_->setEnabled(true);
        });
    return QFileDialog::eventFilter(watched, event);
}

void FrmDir::accept()
{
    if (!digitata()) {
        cartella_ = QDir::cleanPath(directory().absolutePath());
        // QDialog's accept, not QFileDialog's, which would judge the selection by its own rules
        // again.
        QDialog::accept();
        return;
    }
    // The typed text as the dialog reads it: relative to the open folder, "~" expanded.
    const QString scritta = selectedFiles().value(0);
    const QFileInfo info(scritta);
    if (!info.exists()) {
        ui::MsgBox(this, QMessageBox::Information, Mess(21605) + u'\n' + QDir::toNativeSeparators(scritta));
        return;
    }
    if (!info.isDir()) {
        ui::MsgBox(this, QMessageBox::Information, Mess(21606) + u'\n' + QDir::toNativeSeparators(scritta));
        return;
    }
    cartella_ = QDir::cleanPath(info.absoluteFilePath());
    QDialog::accept();
}

std::unique_ptr<FrmDir> NuovoFrmDir(QWidget* parent, const QString& start)
{
    return std::make_unique<FrmDir>(parent, start);
}

FolderPresenter SetFolderPresenter(FolderPresenter presenter)
{
    return Presenter().install(std::move(presenter));
}

void MostraFrmDir(QWidget* parent)
{
    VarGlob& g = Glob();
    const FolderPresenter& p = Presenter().get();
    std::optional<QString> scelta;
    if (p) {
        scelta = p(parent, g.PathProgetti);
    } else {
        const auto dialog = NuovoFrmDir(parent, g.PathProgetti);
        if (dialog->exec() == QDialog::Accepted)
            scelta = dialog->cartella();
    }
    // Annulla leaves no value; an empty answer is ignored too.
    if (scelta && !scelta->isEmpty())
        g.PathProgetti = *scelta;
}

}  // namespace tavix::batteria
