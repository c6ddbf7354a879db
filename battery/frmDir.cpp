#include "battery/frmDir.h"

#include "core/FileDialogs.h"
#include "core/VarGlob.h"

#include <QDir>
#include <QFileDialog>

namespace tavix::batteria {

namespace {

FolderPresenter& Presenter()
{
    static FolderPresenter p;
    return p;
}

} // namespace

std::unique_ptr<QFileDialog> NuovoFrmDir(QWidget* parent, const QString& start)
{
    auto dialog = std::make_unique<QFileDialog>(parent, QStringLiteral("Cartella progetti"), start);
    dialog->setObjectName(QStringLiteral("frmDir"));
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Ok"));
    dialog->setLabelText(QFileDialog::Reject, QStringLiteral("Annulla"));
    PrepareFileDialog(*dialog);
    return dialog;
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
        // The folder open in the dialog, not one only highlighted in its list.
        if (dialog->exec() == QDialog::Accepted)
            scelta = QDir::cleanPath(dialog->directory().absolutePath());
    }
    if (scelta && !scelta->isEmpty())
        g.PathProgetti = *scelta;
}

} // namespace tavix::batteria
