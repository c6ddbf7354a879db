/*
 * Builds and runs the dialogs that ask for the measures and the centre of a circle, rectangle or
 * trapezoid. The shared base lays out rows of number boxes and ties each box to a double through
 * its Validate handler; the derived constructors choose the rows and hand over the addresses of
 * their own fields. Rectangle and trapezoid fill their boxes in carica, during Form_Load, the
 * circle through its setters. DialoghiEditor copies the caller's data into a new dialog, runs it,
 * and copies the values back only when Ok is true.
 */
#include "models/editor/DialoghiFigure.h"

#include "core/FixedDialog.h"
#include "core/Messages.h"
#include "drawing/move/ParteDialogo.h"
#include "geometry/Georut.h"
#include "host/Gestito.h"
#include "host/MessageBoxes.h"
#include "numeric_entry/FocusValidator.h"
#include "numeric_entry/MyText.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <functional>
#include <tuple>

namespace tavix::modelli {

namespace {

constexpr int kLarghezzaCasella = 90;
// A radius or chamfer may take up to this share of the shorter side.
constexpr double kRapportoRaggio = 2.1;
// In millimetres. When a trapezoid is confirmed, anything smaller counts as missing; 0.001 itself
// passes.
constexpr double kMisuraMinima = 0.001;

QString mm()
{
    return QStringLiteral("mm");
}
QString gradi()
{
    return QStringLiteral("\u00B0");
}

}  // namespace

// Only the pointer nome is kept and the handlers use it later, so it must outlive the dialog; the
// derived classes pass string literals.
DialogoFigura::DialogoFigura(const char* nome, QWidget* parent) : QDialog(parent), nome_(nome)
{
    setObjectName(QLatin1String(nome_));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // All captions and units are made hidden, and each row shows the ones it uses, so an index a
    // dialog has no row for stays out of sight.
    for (size_t i = 0; i < Label1.size(); ++i) {
        Label1[i] = new QLabel(this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label2[i] = new QLabel(this);
        Label2[i]->setObjectName(QStringLiteral("Label2_%1").arg(i));
        Label1[i]->hide();
        Label2[i]->hide();
    }
    griglia_ = new QGridLayout;
    griglia_->setHorizontalSpacing(6);
    // The layout's first item is taken out below to suit the vertical arrangement. takeAt hands
    // over its ownership, hence the delete.
    QHBoxLayout* bottoni = Grafica::BottoniOkAnnulla(this, cmdOk, cmdAnnulla);
    // The buttons stand at the right, one above the other.
    delete bottoni->takeAt(0);
    bottoni->setDirection(QBoxLayout::TopToBottom);
    bottoni->addStretch();
    // Going to Annulla must not validate the box being left, or a radius that is too large would
    // bring its message while the user is cancelling.
    kelvo::FocusValidator::setCausesValidation(cmdAnnulla, false);
    connect(cmdOk, &QPushButton::clicked, this, &DialogoFigura::cmdOk_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &DialogoFigura::cmdAnnulla_Click);
    auto* tutto = new QHBoxLayout(this);
    tutto->addLayout(griglia_);
    tutto->addSpacing(12);
    tutto->addLayout(bottoni);
}

// The address in valore is kept by the handler and written on later validations, so it has to
// point to something that lives as long as the dialog, such as a field of the derived class.
kelvo::MyText* DialogoFigura::misura(int riga, int indice, int msg, const char* casella, double* valore)
{
    QLabel* l = Label1[static_cast<size_t>(indice)];
    SetMsg(l, msg);
    l->show();
    QLabel* u = Label2[static_cast<size_t>(indice)];
    u->setText(mm());
    u->show();
    kelvo::MyText* t = Grafica::CasellaNumero(this, casella, kLarghezzaCasella);
    griglia_->addWidget(l, riga, 0);
    griglia_->addWidget(t, riga, 1);
    griglia_->addWidget(u, riga, 2);
    // The order of these calls becomes the Tab order in Form_Load.
    caselle_.push_back(t);
    // Captured by value below, because the handler runs long after this call has returned.
    const QByteArray procedura = QByteArray(casella) + "_Validate";
    connect(t, &kelvo::MyText::Validate, this, [this, t, valore, procedura](bool&) {
        Gestito(nome_, procedura.constData(), [t, valore] {
            if (t->changedSinceFocus())
                *valore = t->value();
        });
    });
    return t;
}

int DialogoFigura::centro(int riga)
{
    struct Casella {
        int indice, msg, riga, colonna;
        const char* nome;
        bool angolo;
    };
    // The order of the entries matters twice: t is unpacked by position below, and Tab follows it.
    // X and Y stand in the left columns, distance and angle to their right on the same two rows.
    const Casella caselle[] = {{1, 175, 0, 0, "txtXc", false},
                               {2, 176, 1, 0, "txtYc", false},
                               {4, 177, 0, 3, "txtL", false},
                               {3, 178, 1, 3, "txtAlfa", true}};
    kelvo::MyText* t[4] = {};
    for (int i = 0; i < 4; ++i) {
        const Casella& c = caselle[i];
        QLabel* l = Label1[static_cast<size_t>(c.indice)];
        QLabel* u = Label2[static_cast<size_t>(c.indice)];
        SetMsg(l, c.msg);
        u->setText(c.angolo ? gradi() : mm());
        l->show();
        u->show();
        t[i] = Grafica::CasellaNumero(this, c.nome, kLarghezzaCasella);
        griglia_->addWidget(l, riga + c.riga, c.colonna);
        griglia_->addWidget(t[i], riga + c.riga, c.colonna + 1);
        griglia_->addWidget(u, riga + c.riga, c.colonna + 2);
    }
    txtXc = t[0];
    txtYc = t[1];
    txtL = t[2];
    txtAlfa = t[3];
    caselle_.insert(caselle_.end(), {txtXc, txtYc, txtL, txtAlfa});
    griglia_->setColumnMinimumWidth(3, 12);
    // A typed X or Y recomputes the polar pair from both coordinates: X 3 with Y 4 shows distance
    // 5 and angle 53.13.
    auto cartesiana = [this](kelvo::MyText* box, double* v, const char* procedura) {
        connect(box, &kelvo::MyText::Validate, this, [this, box, v, procedura](bool&) {
            Gestito(nome_, procedura, [this, box, v] {
                if (!box->changedSinceFocus())
                    return;
                *v = box->value();
                Georut::ToPolar(Xc, Yc, Lc, AlfaC);
                scriviPolare();
            });
        });
    };
    // The opposite way, but the polar pair stays as typed and is not recomputed. An angle of 45
    // entered while the distance is 0 therefore survives, and a distance of 10 typed next gives
    // about (7.07, 7.07).
    auto polare = [this](kelvo::MyText* box, double* v, const char* procedura) {
        connect(box, &kelvo::MyText::Validate, this, [this, box, v, procedura](bool&) {
            Gestito(nome_, procedura, [this, box, v] {
                if (!box->changedSinceFocus())
                    return;
                *v = box->value();
                Georut::ToCartesian(Lc, AlfaC, Xc, Yc);
                txtXc->setValue(Xc);
                txtYc->setValue(Yc);
            });
        });
    };
    cartesiana(txtXc, &Xc, "txtXc_Validate");
    cartesiana(txtYc, &Yc, "txtYc_Validate");
    polare(txtL, &Lc, "txtL_Validate");
    polare(txtAlfa, &AlfaC, "txtAlfa_Validate");
    return riga + 2;
}

// Takes the sides and smuss by address because the constructor calls this before the caller has
// set them; the handler reads what they hold when it runs. The row is not shown here, since
// mostraRaggio decides that at load.
kelvo::MyText* DialogoFigura::raggio(int riga, double* valore, double* largh, double* alt, const int* smuss)
{
    QLabel* l = Label1[6];
    QLabel* u = Label2[6];
    u->setText(mm());
    txtR_ = Grafica::CasellaNumero(this, "txtR", kLarghezzaCasella);
    griglia_->addWidget(l, riga, 0);
    griglia_->addWidget(txtR_, riga, 1);
    griglia_->addWidget(u, riga, 2);
    caselle_.push_back(txtR_);
    kelvo::MyText* t = txtR_;
    connect(t, &kelvo::MyText::Validate, this, [this, t, valore, largh, alt, smuss](bool& cancel) {
        Gestito(nome_, "txtR_Validate", [this, t, valore, largh, alt, smuss, &cancel] {
            if (!t->changedSinceFocus())
                return;
            const double r = t->value();
            // Both sides are tested, so the shorter one sets the limit. With sides 20 and 10 it is
            // 10 / 2.1, about 4.76: 4.7 passes and 4.8 brings the message, worded for a chamfer
            // when smuss is negative.
            if (r > *alt / kRapportoRaggio || r > *largh / kRapportoRaggio) {
                ui::MsgBox(this, QMessageBox::Information, Mess(*smuss < 0 ? 182 : 181));
                cancel = true;
            }
            *valore = r;
        });
    });
    return t;
}

// Needs txtR_, so raggio must have run first. The caption msg is used only when the row is shown.
void DialogoFigura::mostraRaggio(bool visibile, int msg)
{
    if (visibile)
        SetMsg(Label1[6], msg);
    Label1[6]->setVisible(visibile);
    Label2[6]->setVisible(visibile);
    txtR_->setVisible(visibile);
}

void DialogoFigura::scriviPolare()
{
    txtL->setValue(Lc);
    txtAlfa->setValue(AlfaC);
}

// Xc and Yc decide here: whatever Lc and AlfaC held before is overwritten.
void DialogoFigura::scriviCentro()
{
    txtXc->setValue(Xc);
    txtYc->setValue(Yc);
    Georut::ToPolar(Xc, Yc, Lc, AlfaC);
    scriviPolare();
}

void DialogoFigura::Form_Load()
{
    Gestito(nome_, "Form_Load", [this] {
        // Tells exec that the load is done, so a caller that ran Form_Load itself does not get it
        // twice.
        caricato_ = true;
        setWindowIcon(QApplication::windowIcon());
        carica();
        LoadMessStrings(this);
        Ok = false;
        // Tab goes down the rows (X, Y, distance, angle for the centre), then OK and Annulla.
        QWidget* prima = nullptr;
        for (QWidget* w : caselle_) {
            if (prima)
                setTabOrder(prima, w);
            prima = w;
        }
        setTabOrder(prima, cmdOk);
        setTabOrder(cmdOk, cmdAnnulla);
        // There is at least one box, as each derived constructor adds a measure first; that
        // measure gets the focus.
        caselle_.front()->setFocus();
        DialogoFisso(this);
    });
}

int DialogoFigura::exec()
{
    if (!caricato_)
        Form_Load();
    return QDialog::exec();
}

void DialogoFigura::cmdOk_Click()
{
    Gestito(nome_, "cmdOk_Click", [this] {
        // A refusal leaves the dialog open with the typed values, so the user can correct them.
        if (!accetta())
            return;
        Ok = true;
        accept();
    });
}

// Escape and the window's close button go to reject without coming through here; Ok is then still
// false from Form_Load.
void DialogoFigura::cmdAnnulla_Click()
{
    Ok = false;
    reject();
}

// --- Circle ------------------------------------------------------------------

frmCircle::frmCircle(QWidget* parent) : DialogoFigura("frmCircle", parent)
{
    txtDiam = misura(0, 0, 183, "txtDiam", &Diam);
    centro(1);
}

void frmCircle::SetDiam(double v)
{
    Gestito(nome_, "Diam", [this, v] {
        Diam = v;
        txtDiam->setValue(v);
    });
}

// Rewrites all four centre boxes with the Yc known so far. Setting X 3 shows distance 3 at angle
// 0, and setting Y 4 after it corrects that to 5 at 53.13.
void frmCircle::SetXc(double v)
{
    Gestito(nome_, "Xc", [this, v] {
        Xc = v;
        scriviCentro();
    });
}

void frmCircle::SetYc(double v)
{
    Gestito(nome_, "Yc", [this, v] {
        Yc = v;
        scriviCentro();
    });
}

// Sets the title only. Writing the boxes here would put zeros into a new circle, whose boxes are
// meant to open empty.
void frmCircle::carica()
{
    SetMsg(this, 42);
}

// --- Rectangle ---------------------------------------------------------------

frmRettangolo::frmRettangolo(QWidget* parent) : DialogoFigura("frmRettangolo", parent)
{
    // Measures take rows 0 and 1, the centre 2 and 3, the radius row 4.
    txtB = misura(0, 0, 173, "txtB", &Largh);
    txtH = misura(1, 5, 174, "txtH", &Alt);
    const int r = centro(2);
    txtR = raggio(r, &Raggio, &Largh, &Alt, &Smuss);
}

void frmRettangolo::carica()
{
    // Smuss is known only now, after the constructor, so title, caption and visibility of the
    // radius row are settled at load.
    SetMsg(this, Smuss < 0 ? 41 : Smuss == 0 ? 40 : 172);
    mostraRaggio(Smuss != 0, Smuss < 0 ? 180 : 179);
    if (Smuss != 0)
        txtR->setValue(Raggio);
    txtB->setValue(Largh);
    txtH->setValue(Alt);
    scriviCentro();
}

// --- Trapezoid ---------------------------------------------------------------

frmTrapezio::frmTrapezio(QWidget* parent) : DialogoFigura("frmTrapezio", parent)
{
    txtB = misura(0, 0, 214, "txtB", &BaseMag);
    txtB1 = misura(1, 7, 215, "txtB1", &BaseMin);
    // The note borrows the last caption label and stands beside the smaller base, in the columns
    // that distance and angle use further down.
    QLabel* nota = Label1[8];
    SetMsg(nota, 216);
    nota->show();
    griglia_->addWidget(nota, 1, 4, 1, 3);
    txtH = misura(2, 5, 174, "txtH", &Alt);
    const int r = centro(3);
    txtR = raggio(r, &Raggio, &BaseMag, &Alt, &Smuss);
}

void frmTrapezio::carica()
{
    // A negative Smuss counts as plain here, whereas the rectangle takes it as a chamfer.
    const bool raccordato = Smuss >= 1;
    SetMsg(this, raccordato ? 213 : 212);
    mostraRaggio(raccordato, 179);
    if (raccordato)
        txtR->setValue(Raggio);
    txtB->setValue(BaseMag);
    txtB1->setValue(BaseMin);
    txtH->setValue(Alt);
    scriviCentro();
}

bool frmTrapezio::accetta()
{
    // One base may be zero: 20 and 0 with height 10 is a triangle and passes. Only two missing
    // bases, or a missing height, are refused.
    if (BaseMin < kMisuraMinima && BaseMag < kMisuraMinima) {
        ui::MsgBox(this, QMessageBox::Critical, Mess(217));
        return false;
    }
    if (Alt < kMisuraMinima) {
        ui::MsgBox(this, QMessageBox::Critical, Mess(218));
        return false;
    }
    return true;
}

// --- The figure list's dialogs -----------------------------------------------

namespace {

// The values a rectangle or trapezoid dialog shares with the figure list.
auto campi(frmRettangolo& f)
{
    // The tuple holds references, so one function serves for reading and for writing. The order
    // must match the DatiRettangolo overload: the measures are all doubles, and a swapped pair
    // would still compile.
    return std::tie(f.Largh, f.Alt, f.Raggio, f.Xc, f.Yc, f.Smuss);
}
auto campi(DatiRettangolo& d)
{
    return std::tie(d.Largh, d.Alt, d.Raggio, d.Xc, d.Yc, d.Smuss);
}
// Must list its fields in the same order as the DatiTrapezio overload.
auto campi(frmTrapezio& f)
{
    return std::tie(f.BaseMag, f.BaseMin, f.Alt, f.Raggio, f.Xc, f.Yc, f.Smuss);
}
auto campi(DatiTrapezio& d)
{
    return std::tie(d.BaseMag, d.BaseMin, d.Alt, d.Raggio, d.Xc, d.Yc, d.Smuss);
}

// Fills the dialog before exec, because exec loads the boxes from the fields. When the user
// cancels, d is left as it was.
template <class Dialogo, class Dati>
bool chiedi(QWidget* parent, Dati& d)
{
    Dialogo f(parent);
    campi(f) = campi(d);
    f.exec();
    if (!f.Ok)
        return false;
    campi(d) = campi(f);
    return true;
}

}  // namespace

// Looked up at each question, so without a fixed parent the dialog opens over the window active at
// that moment.
QWidget* DialoghiEditor::finestra() const
{
    return parent_ ? parent_ : QApplication::activeWindow();
}

bool DialoghiEditor::cerchio(DatiCerchio& d)
{
    frmCircle f(finestra());
    // One non-zero value is enough to write all three: a circle of diameter 11 at the origin shows
    // its zeros.
    if (d.Diam != 0 || d.Xc != 0 || d.Yc != 0) {
        f.SetDiam(d.Diam);
        f.SetXc(d.Xc);
        f.SetYc(d.Yc);
    }
    f.exec();
    if (!f.Ok)
        return false;
    // Boxes left empty in a new circle come back as 0, the fields' initial value.
    d = DatiCerchio{f.Diam, f.Xc, f.Yc};
    return true;
}

bool DialoghiEditor::rettangolo(DatiRettangolo& d)
{
    return chiedi<frmRettangolo>(finestra(), d);
}

bool DialoghiEditor::trapezio(DatiTrapezio& d)
{
    return chiedi<frmTrapezio>(finestra(), d);
}

}  // namespace tavix::modelli
