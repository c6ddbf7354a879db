#pragma once
// The move dialog of the cut-outs: interactive, an imposed displacement
// (with a number of copies for Copy), to a given point, or a mirror about
// the panel's vertical or horizontal centre line.
//
// Calling order: create; set TipoSpost, Copia, Ncopie; exec(); read Ok and,
// when true, TipoSpost, dx, dy, Ncopie. The entry boxes open empty.

#include <QDialog>
#include <QString>

#include <array>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelvo {
class MyText;
}

namespace tavix::Grafica {

class UpDown;

class frmSposta : public QDialog {
    Q_OBJECT
public:
    explicit frmSposta(QWidget* parent = nullptr);

    // Results; Ok stays false until OK has read every value.
    bool Ok = false;
    int TipoSpost = 1;      // 0 interactive, 1 displacement, 2 to a point, 3 and 4 mirrors
    double dx = 0, dy = 0;  // displacement (type 1) or target point (type 2)
    bool Copia = false;     // in: the command is Copy
    int Ncopie = 1;         // in: shown in the copies box; out: at least 1

    // Shows the members set before: the caption, the copies box and the
    // checked type. exec() runs it first.
    void Form_Load();
    int exec() override;

    void optSpost_Click(int index);
    void cmdOk_Click();
    void cmdAnnulla_Click();

    QGroupBox* Frame1;
    std::array<QRadioButton*, 5> optSpost;
    QGroupBox* fraDxDy;
    kelvo::MyText* txtDx;
    kelvo::MyText* txtDy;
    QGroupBox* fraXY;
    kelvo::MyText* txtX;
    kelvo::MyText* txtY;
    std::array<QLabel*, 4> Label1;
    QGroupBox* fraNcopie;
    QLineEdit* txtNcopie;
    UpDown* UpDown1;
    QLabel* Label2;
    QPushButton* cmdOk;
    QPushButton* cmdAnnulla;

private:
    bool caricato_ = false;
};

// The copies box of the move dialog: the leading whole number, 1 when it is
// below 1 or missing; nothing when it does not fit 16 bits.
std::optional<int> NcopieSposta(const QString& testo);

}  // namespace tavix::Grafica
