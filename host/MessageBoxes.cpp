#include "host/MessageBoxes.h"

#include "core/FileDialogs.h"
#include "host/Version.h"

#include <QApplication>
#include <QFileDialog>

namespace tavix::ui {

namespace {

BoxPresenter& boxPresenter()
{
    static BoxPresenter p;
    return p;
}

OpenFilePresenter& openPresenter()
{
    static OpenFilePresenter p;
    return p;
}

FolderPresenter& folderPresenter()
{
    static FolderPresenter p;
    return p;
}

}  // namespace

QMessageBox::StandardButton MsgBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                   QMessageBox::StandardButtons buttons, const QString& title)
{
    const BoxRequest request{icon, title.isEmpty() ? ProgramTitle() : title, text, buttons};
    if (boxPresenter())
        return boxPresenter()(request);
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
    BoxPresenter old = std::move(boxPresenter());
    boxPresenter() = std::move(presenter);
    return old;
}

QString ChooseOpenFile(QWidget* parent, const OpenFileRequest& request)
{
    if (openPresenter())
        return openPresenter()(request);
    QFileDialog dialog(parent, request.title, request.folder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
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
    OpenFilePresenter old = std::move(openPresenter());
    openPresenter() = std::move(presenter);
    return old;
}

QString ChooseFolder(QWidget* parent, const FolderRequest& request)
{
    if (folderPresenter())
        return folderPresenter()(request);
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
    FolderPresenter old = std::move(folderPresenter());
    folderPresenter() = std::move(presenter);
    return old;
}

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

}  // namespace tavix::ui
