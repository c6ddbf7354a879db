/*
 * Shows the shell's message, open-file and folder dialogs, each looking first for an installed
 * presenter. A presenter receives the request and its answer is returned as it stands, with no
 * dialog built and the parent not passed on; otherwise a modal Qt dialog runs and its result
 * becomes a button or a path. The presenters are shared by the whole program, so a caller that
 * installs one for a while must keep the previous one and put it back.
 */
#include "host/MessageBoxes.h"

#include "core/FileDialogs.h"
#include "core/Seams.h"
#include "host/Version.h"

#include <QApplication>
#include <QFileDialog>

namespace tavix::ui {

namespace {

// A static inside a function is built on first use, so a presenter can be installed whatever the
// order of static initialisation.
Seam<BoxPresenter>& boxPresenter()
{
    static Seam<BoxPresenter> p;
    return p;
}

Seam<OpenFilePresenter>& openPresenter()
{
    static Seam<OpenFilePresenter> p;
    return p;
}

Seam<FolderPresenter>& folderPresenter()
{
    static Seam<FolderPresenter> p;
    return p;
}

}  // namespace

QMessageBox::StandardButton MsgBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                   QMessageBox::StandardButtons buttons, const QString& title)
{
    // The default title is filled in before the presenter is tried, so it sees the same title as a
    // user would.
    const BoxRequest request{icon, title.isEmpty() ? ProgramTitle() : title, text, buttons};
    if (boxPresenter())
        return boxPresenter().get()(request);
    QMessageBox box(request.icon, request.title, request.text, request.buttons, parent);
    // Esc must never pick an answer that discards work: with a Cancel button it is Cancel.
    if (request.buttons.testFlag(QMessageBox::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton AskYesNoCancel(QWidget* parent, const QString& text)
{
    return MsgBox(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

BoxPresenter SetBoxPresenter(BoxPresenter presenter)
{
    return boxPresenter().install(std::move(presenter));
}

QString ChooseOpenFile(QWidget* parent, const OpenFileRequest& request)
{
    if (openPresenter())
        return openPresenter().get()(request);
    QFileDialog dialog(parent, request.title, request.folder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile lets the dialog accept a typed name that does not exist; ExistingFile would refuse
    // it.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    PrepareFileDialog(dialog);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

OpenFilePresenter SetOpenFilePresenter(OpenFilePresenter presenter)
{
    return openPresenter().install(std::move(presenter));
}

QString ChooseFolder(QWidget* parent, const FolderRequest& request)
{
    if (folderPresenter())
        return folderPresenter().get()(request);
    QFileDialog dialog(parent, request.title, request.folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    PrepareFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList folders = dialog.selectedFiles();
    return folders.isEmpty() ? QString() : folders.first();
}

FolderPresenter SetFolderPresenter(FolderPresenter presenter)
{
    return folderPresenter().install(std::move(presenter));
}

// Qt stacks override cursors: each constructor pushes one and its destructor pops one, so nested
// objects keep the hourglass until the outermost ends. A copy would pop one too many, hence the
// deleted copying.
WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

}  // namespace tavix::ui
