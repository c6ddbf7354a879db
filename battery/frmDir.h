#pragma once
// The projects-folder dialog (frmDir): chooses PathProgetti for the rest of
// the run; nothing is stored. The folder taken is the one open in the
// dialog, not one only highlighted in its list.

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QFileDialog;
class QWidget;

namespace tavix::batteria {

// Shows the dialog at PathProgetti; OK sets PathProgetti to the folder open
// in it, Annulla (or Esc) changes nothing.
void MostraFrmDir(QWidget* parent);

// What the dialog answers for a start folder: the folder taken, or nothing
// for Annulla. Tests install their own; an empty one restores the dialog.
// Returns the previous one.
using FolderPresenter = std::function<std::optional<QString>(QWidget* parent, const QString& start)>;
FolderPresenter SetFolderPresenter(FolderPresenter presenter);

// The dialog itself, built but not shown: Qt's own folder dialog (the same
// on every desktop), folders only, caption "Cartella progetti", buttons
// "Ok" and "Annulla", open at `start`.
std::unique_ptr<QFileDialog> NuovoFrmDir(QWidget* parent, const QString& start);

} // namespace tavix::batteria
