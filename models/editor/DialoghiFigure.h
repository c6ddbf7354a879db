#pragma once
// The dialogs of the base figures: circle, rectangle (plain, chamfered,
// rounded) and trapezoid (plain, rounded). Each asks the figure's measures
// and its centre, typed as X and Y or as distance and angle from the origin;
// the two pairs are kept in step.
//
// Calling order: create; set the inputs; exec(); read Ok and, when true,
// Xc, Yc and the measures. A box takes its value over when the focus leaves
// it, and only when its text was changed since it got the focus: a value the
// caller gave keeps its full precision unless the user types over it.

#include "models/core/Figure.h"

#include <QDialog>

#include <array>
#include <vector>

class QGridLayout;
class QLabel;
class QPushButton;

namespace kelvo {
class MyText;
}

namespace tavix::modelli {

// What the three dialogs share: the centre quartet, OK and Annulla.
class DialogoFigura : public QDialog {
    Q_OBJECT
public:
    bool Ok = false;
    double Xc = 0, Yc = 0;
    double Lc = 0, AlfaC = 0;  // degrees, -180..180

    // Translates the dialog and shows the values set before; exec() runs it
    // first.
    void Form_Load();
    int exec() override;

    void cmdOk_Click();
    void cmdAnnulla_Click();

    kelvo::MyText* txtXc = nullptr;
    kelvo::MyText* txtYc = nullptr;
    kelvo::MyText* txtL = nullptr;
    kelvo::MyText* txtAlfa = nullptr;
    std::array<QLabel*, 9> Label1{};  // captions, by the design's index
    std::array<QLabel*, 9> Label2{};  // units
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnnulla = nullptr;

protected:
    DialogoFigura(const char* nome, QWidget* parent);

    // A row of the measures: caption Label1(indice), the box, the unit.
    kelvo::MyText* misura(int riga, int indice, int msg, const char* casella, double* valore);
    // The centre rows, from row riga on; answers the next free row.
    int centro(int riga);
    // The radius row (Label1(6), txtR, Label2(6)) at row riga.
    kelvo::MyText* raggio(int riga, double* valore, double* largh, double* alt, const int* smuss);
    void mostraRaggio(bool visibile, int msg);

    // The dialog's own part of the load and of OK.
    virtual void carica() = 0;
    virtual bool accetta() { return true; }

    // Writes Xc, Yc and their polar form into the four boxes.
    void scriviCentro();
    void scriviPolare();

    const char* nome_;  // the dialog's class name, which its error boxes bear
    QGridLayout* griglia_ = nullptr;
    std::vector<kelvo::MyText*> caselle_;  // in the order of the rows
    kelvo::MyText* txtR_ = nullptr;

private:
    bool caricato_ = false;
};

class frmCircle : public DialogoFigura {
    Q_OBJECT
public:
    explicit frmCircle(QWidget* parent = nullptr);

    double Diam = 0;
    // The Lets that write their box at once; Xc and Yc also show the polar
    // form. A box no Let wrote stays empty.
    void SetDiam(double v);
    void SetXc(double v);
    void SetYc(double v);

    kelvo::MyText* txtDiam = nullptr;

protected:
    void carica() override;
};

class frmRettangolo : public DialogoFigura {
    Q_OBJECT
public:
    explicit frmRettangolo(QWidget* parent = nullptr);

    double Largh = 0, Alt = 0, Raggio = 0;
    int Smuss = 0;  // negative chamfered, 0 plain, positive rounded

    kelvo::MyText* txtB = nullptr;
    kelvo::MyText* txtH = nullptr;
    kelvo::MyText* txtR = nullptr;

protected:
    void carica() override;
};

class frmTrapezio : public DialogoFigura {
    Q_OBJECT
public:
    explicit frmTrapezio(QWidget* parent = nullptr);

    double BaseMag = 0, BaseMin = 0, Alt = 0, Raggio = 0;  // BaseMin 0: an isosceles triangle
    int Smuss = 0;                                         // 1 or more rounded, otherwise plain

    kelvo::MyText* txtB = nullptr;
    kelvo::MyText* txtB1 = nullptr;
    kelvo::MyText* txtH = nullptr;
    kelvo::MyText* txtR = nullptr;

protected:
    void carica() override;
    bool accetta() override;
};

// The three dialogs as the figure list asks for them, shown over parent
// (by default the active window). A circle with no values at all is a new
// one: its boxes open empty.
class DialoghiEditor : public DialoghiFigure {
public:
    explicit DialoghiEditor(QWidget* parent = nullptr) : parent_(parent) {}
    bool cerchio(DatiCerchio& d) override;
    bool rettangolo(DatiRettangolo& d) override;
    bool trapezio(DatiTrapezio& d) override;

private:
    QWidget* finestra() const;
    QWidget* parent_;
};

}  // namespace tavix::modelli
