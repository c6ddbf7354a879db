#pragma once
// Pieces the program's small dialogs share: the OK and Cancel buttons at the
// bottom right, and a numeric entry box.

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace kelvo {
class MyText;
}

namespace tavix::Grafica {

// OK (message 8, the default button) and Cancel (message 9), named cmdOk
// and cmdAnnulla, right-aligned in the returned row.
QHBoxLayout* BottoniOkAnnulla(QWidget* dialogo, QPushButton*& ok, QPushButton*& annulla);

// A MyText box with its object name.
kelvo::MyText* CasellaNumero(QWidget* parent, const char* nome, int larghezzaMinima);

}  // namespace tavix::Grafica
