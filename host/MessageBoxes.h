#pragma once
// The message boxes and the open-file dialog of the shell, behind one door
// each so that tests can answer them instead of a user. Every window of the
// program asks its questions through these.

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace tavix::ui {

struct BoxRequest {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

// Shows a message box and returns the button pressed. The title defaults to
// the program's title.
QMessageBox::StandardButton MsgBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                   QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                   const QString& title = QString());

// Yes/No/Cancel question with the question icon; Esc answers Cancel.
QMessageBox::StandardButton AskYesNoCancel(QWidget* parent, const QString& text);

using BoxPresenter = std::function<QMessageBox::StandardButton(const BoxRequest&)>;
// Installs a presenter in place of the real box; an empty one restores it.
// Returns the previous one.
BoxPresenter SetBoxPresenter(BoxPresenter presenter);

struct OpenFileRequest {
    QString title;
    QString folder;         // initial folder
    QString filter;         // "Files Tavix (*.tvx *.TVX)"
    QString defaultSuffix;  // added to a typed name without one
    QString fileName;       // the name proposed in the name box
};

// The open dialog: the chosen path, or "" when cancelled. A typed name need
// not exist (the caller decides what to open).
QString ChooseOpenFile(QWidget* parent, const OpenFileRequest& request);

using OpenFilePresenter = std::function<QString(const OpenFileRequest&)>;
OpenFilePresenter SetOpenFilePresenter(OpenFilePresenter presenter);

struct FolderRequest {
    QString title;
    QString folder;  // initial folder
};

// The folder dialog: the chosen folder, or "" when cancelled.
QString ChooseFolder(QWidget* parent, const FolderRequest& request);

using FolderPresenter = std::function<QString(const FolderRequest&)>;
FolderPresenter SetFolderPresenter(FolderPresenter presenter);

// The hourglass for the life of the object.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace tavix::ui
