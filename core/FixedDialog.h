#pragma once
// The frame of a small dialog that is not meant to be resized: a title and
// a close button, no minimise or maximise buttons, and a fixed size wide
// enough for the whole title (a narrow dialog would cut it on its frame).

class QDialog;

namespace tavix {

// Call once the dialog holds its texts (its title may change with the
// language); again after the title changes.
void DialogoFisso(QDialog* dialog);

// The width the frame needs for the dialog's whole title.
int LarghezzaTitolo(const QDialog* dialog);

}  // namespace tavix
