#pragma once
// What every file and folder dialog of the program shares, whoever opens it.

class QFileDialog;

namespace tavix {

// The initial size of a file dialog: wide and tall enough for its four
// columns and a screenful of names, within the screen it opens on.
inline constexpr int kFileDialogWidth = 900;
inline constexpr int kFileDialogHeight = 560;

// Readies a dialog before it is shown: Qt's own dialog (the desktop's would
// speak the desktop's language, not the program's), its dates and sizes
// written in the default locale (the program's, see InstallQtTranslations)
// where Qt would write them in the system's, the initial size above, and the
// size, type and date columns made as wide as their texts whenever the list
// shows another folder or its texts change, the name column taking the rest.
// Call it once, on a dialog the caller owns; it must not have a proxy model
// of its own.
void PrepareFileDialog(QFileDialog& dialog);

}  // namespace tavix
