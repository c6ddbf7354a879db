#pragma once
// An up-down control beside a plain text box: its arrows step the whole
// number in the box within a range, while typing in the box stays free.

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace tavix::Grafica {

class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(QLineEdit* buddy, int minimo, int massimo, QWidget* parent = nullptr);

    // One step up (+1) or down (-1) from the number in the box, brought into
    // the range first; a box without a number starts from the minimum.
    void passo(int verso);

    QToolButton* su() const { return su_; }
    QToolButton* giu() const { return giu_; }

private:
    QLineEdit* buddy_;
    int minimo_, massimo_;
    QToolButton* su_;
    QToolButton* giu_;
};

// The whole number at the start of a text: blanks, an optional sign, digits.
enum class Lettura { Nessuno, Numero, FuoriMisura };  // no digits; read; beyond an int
Lettura NumeroIniziale(const QString& testo, long long& numero);

}  // namespace tavix::Grafica
