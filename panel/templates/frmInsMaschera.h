#pragma once
// The placement dialog of a cut-out template: the insertion point of the
// first copy, the angle, the number of copies and the step between them.
// OK closes only when every copy lies in the usable zone.
//
// Calling order: create; set Ncopie (and dx, dy), box, zona and the text
// of lblMask; exec(); read Ok and, when true, Ncopie, X, Y, dx, dy, Angolo.
// The point and angle boxes open empty.

#include "geometry/Records.h"
#include "geometry/UsableZone.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvo {
class MyText;
}
namespace tavix::Grafica {
class UpDown;
}

namespace tavix::panel {

class frmInsMaschera : public QDialog {
    Q_OBJECT
public:
    explicit frmInsMaschera(QWidget* parent = nullptr);

    bool Ok = false;
    double X = 0, Y = 0;
    double Angolo = 0;      // degrees
    double dx = 0, dy = 0;  // step from one copy to the next
    int Ncopie = 1;
    Maschera box;       // the template whose box every copy is tested with
    Georut::Zona zona;  // the usable zone it is tested against

    void Form_Load();
    int exec() override;

    void cmdOk_Click();
    void cmdAnnulla_Click();

    QLabel* Label1;
    QLabel* lblMask;
    QGroupBox* Frame1;
    QLabel* lblX;
    QLabel* lblY;
    kelvo::MyText* txtX;
    kelvo::MyText* txtY;
    QLabel* lblAngolo;
    kelvo::MyText* txtAngolo;
    QLabel* lblNcopie;
    QLineEdit* txtNcopie;
    Grafica::UpDown* UpDown1;
    QLabel* lblDx;
    kelvo::MyText* txtDx;
    QLabel* lblDy;
    kelvo::MyText* txtDy;
    QPushButton* cmdOk;
    QPushButton* cmdAnnulla;

private:
    bool caricato_ = false;
};

}  // namespace tavix::panel
