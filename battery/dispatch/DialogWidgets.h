#pragma once
// Pieces the dispatch dialogs share: a separator line and the OK and
// Annulla buttons at the bottom right.

class QFrame;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace tavix::dispatch {

QFrame* Separatore(QWidget* parent);

// Creates cmdOk (message 8, the default button) and cmdAnnulla (message 9)
// and gives the row that holds them on the right.
QHBoxLayout* RigaOkAnnulla(QWidget* parent, QPushButton*& cmdOk, QPushButton*& cmdAnnulla);

}  // namespace tavix::dispatch
