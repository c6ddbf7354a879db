#pragma once
// The projects-folder dialog (frmDir): chooses PathProgetti for the rest of
// the run; nothing is stored. The folder taken is the one open in the
// dialog, not one only highlighted in its list, or the folder the user typed
// in its folder box.

#include <QFileDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QEvent;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tavix::batteria {

// Shows the dialog at PathProgetti; OK sets PathProgetti to the folder taken,
// Annulla (or Esc) changes nothing.
void MostraFrmDir(QWidget* parent);

// What the dialog answers for a start folder: the folder taken, or nothing
// for Annulla. Tests install their own; an empty one restores the dialog.
// Returns the previous one.
using FolderPresenter = std::function<std::optional<QString>(QWidget* parent, const QString& start)>;
FolderPresenter SetFolderPresenter(FolderPresenter presenter);

// The dialog itself: Qt's own folder dialog (the same on every desktop),
// folders only, caption "Cartella progetti", buttons "Ok" and "Annulla".
// OK takes the folder typed in its folder box when the user typed one, else
// the folder open in it. A typed folder that does not exist, or a typed
// file, is named in a message box and the dialog stays open; OK stays
// enabled while the box holds typed text, so that its click always answers.
class FrmDir : public QFileDialog {
    Q_OBJECT
public:
    FrmDir(QWidget* parent, const QString& start);

    // The folder taken by OK (a clean absolute path); empty before.
    QString cartella() const { return cartella_; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The folder box holds text the user typed (not a name the dialog put
    // there for a folder highlighted in its list).
    bool digitata() const;

    QLineEdit* casella_ = nullptr;  // the dialog's folder box
    QPushButton* ok_ = nullptr;
    QString cartella_;
};

// The dialog, built but not shown, open at `start`.
std::unique_ptr<FrmDir> NuovoFrmDir(QWidget* parent, const QString& start);

}  // namespace tavix::batteria
