#include "battery/frmDir.h"

#include "core/Messages.h"
#include "core/VarGlob.h"
#include "host/MessageBoxes.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace tavix::batteria {

namespace {

FolderPresenter& Presenter()
{
    static FolderPresenter p;
    return p;
}

} // namespace

FrmDir::FrmDir(QWidget* parent, const QString& start) : QFileDialog(parent, QStringLiteral("Cartella progetti"), start)
{
    setObjectName(QStringLiteral("frmDir"));
    setOption(QFileDialog::DontUseNativeDialog, true);
    setOption(QFileDialog::ShowDirsOnly, true);
    setFileMode(QFileDialog::Directory);
    setLabelText(QFileDialog::Accept, QStringLiteral("Ok"));
    setLabelText(QFileDialog::Reject, QStringLiteral("Annulla"));
}

void FrmDir::accept()
{
    // The folder box holds what the user typed, or the name of a folder
    // only highlighted in the list, which the dialog put there itself.
    const QLineEdit* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const bool digitata = box && box->isModified() && !box->text().trimmed().isEmpty();
    if (!digitata) {
        cartella_ = QDir::cleanPath(directory().absolutePath());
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
    FolderPresenter old = Presenter();
    Presenter() = std::move(presenter);
    return old;
}

void MostraFrmDir(QWidget* parent)
{
    VarGlob& g = Glob();
    const FolderPresenter& p = Presenter();
    std::optional<QString> scelta;
    if (p) {
        scelta = p(parent, g.PathProgetti);
    } else {
        const auto dialog = NuovoFrmDir(parent, g.PathProgetti);
        if (dialog->exec() == QDialog::Accepted)
            scelta = dialog->cartella();
    }
    if (scelta && !scelta->isEmpty())
        g.PathProgetti = *scelta;
}

} // namespace tavix::batteria
