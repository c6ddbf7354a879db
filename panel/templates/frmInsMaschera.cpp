/*
 * Asks for the point, angle, number of copies and step of a template, and accepts them only when
 * ValidaPosizionamento does. The caller fills the public fields first, Form_Load copies the count
 * and the step into the boxes, and cmdOk_Click gathers all boxes into one record for the check.
 * The result fields are written only after the check has passed, so a refusal or a cancel leaves
 * the caller's values as they were. box and zona must be set before OK, since the copies are
 * measured with them.
 */
#include "panel/templates/frmInsMaschera.h"

#include "core/FixedDialog.h"
#include "core/Messages.h"
#include "drawing/UserPrompts.h"
#include "drawing/move/ErroreCorrente.h"
#include "drawing/move/ParteDialogo.h"
#include "drawing/move/UpDown.h"
#include "numeric_entry/MyText.h"
#include "panel/templates/Posizionamento.h"

#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavix::panel {

namespace {

// Message numbers for the two refusals of cmdOk_Click.
constexpr int kFuoriZona = 69, kNcopieFuoriMisura = 20401;

kelvo::MyText* Casella(QWidget* parent, const char* nome)
{
    return Grafica::CasellaNumero(parent, nome, 100);
}

// A message number of 0 leaves the label without one: lblX and lblY get a fixed text, and lblMask
// is filled by the caller.
QLabel* Etichetta(QWidget* parent, const char* nome, int messaggio)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(nome));
    if (messaggio > 0)
        SetMsg(l, messaggio);
    return l;
}

}  // namespace

// No values are shown yet, because the caller sets Ncopie, dx and dy after construction; Form_Load
// brings them in.
frmInsMaschera::frmInsMaschera(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInsMaschera"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    SetMsg(this, 67);

    Label1 = Etichetta(this, "Label1", 66);
    lblMask = Etichetta(this, "lblMask", 0);
    QFont grassetto = lblMask->font();
    grassetto.setBold(true);
    lblMask->setFont(grassetto);
    lblMask->setWordWrap(true);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    SetMsg(Frame1, 68);
    lblX = Etichetta(Frame1, "lblX", 0);
    lblX->setText(QStringLiteral("X"));
    lblY = Etichetta(Frame1, "lblY", 0);
    lblY->setText(QStringLiteral("Y"));
    txtX = Casella(Frame1, "txtX");
    txtY = Casella(Frame1, "txtY");
    auto* punto = new QGridLayout(Frame1);
    punto->addWidget(lblX, 0, 0);
    punto->addWidget(txtX, 0, 1);
    punto->addWidget(lblY, 1, 0);
    punto->addWidget(txtY, 1, 1);

    lblAngolo = Etichetta(this, "lblAngolo", 211);
    txtAngolo = Casella(this, "txtAngolo");
    lblNcopie = Etichetta(this, "lblNcopie", 97);
    txtNcopie = new QLineEdit(this);
    txtNcopie->setObjectName(QStringLiteral("txtNcopie"));
    txtNcopie->setFixedWidth(60);
    // The buttons work within 1 to 99, but the box is also open to typing, so the count is judged
    // again when OK is pressed.
    UpDown1 = new Grafica::UpDown(txtNcopie, 1, 99, this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    lblDx = Etichetta(this, "lblDx", 98);
    txtDx = Casella(this, "txtDx");
    lblDy = Etichetta(this, "lblDy", 99);
    txtDy = Casella(this, "txtDy");

    auto* copie = new QHBoxLayout;
    copie->setSpacing(0);
    copie->addWidget(txtNcopie);
    copie->addWidget(UpDown1);
    copie->addStretch();
    auto* riga = new QGridLayout;
    riga->addWidget(lblAngolo, 0, 0);
    riga->addWidget(txtAngolo, 0, 1);
    riga->addWidget(lblNcopie, 1, 0);
    riga->addLayout(copie, 1, 1);
    riga->addWidget(lblDx, 2, 0);
    riga->addWidget(txtDx, 2, 1);
    riga->addWidget(lblDy, 3, 0);
    riga->addWidget(txtDy, 3, 1);

    // cmdOk and cmdAnnulla get their values here, so the connections and the tab order must come
    // after it.
    QHBoxLayout* bottoni = Grafica::BottoniOkAnnulla(this, cmdOk, cmdAnnulla);
    connect(cmdOk, &QPushButton::clicked, this, &frmInsMaschera::cmdOk_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmInsMaschera::cmdAnnulla_Click);

    auto* testa = new QHBoxLayout;
    testa->addWidget(Label1);
    testa->addWidget(lblMask, 1);
    auto* centro = new QHBoxLayout;
    centro->addWidget(Frame1, 0, Qt::AlignTop);
    centro->addLayout(riga);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(testa);
    tutto->addLayout(centro);
    tutto->addLayout(bottoni);

    // Each call places its second widget right after its first, so the pairs must stay in this
    // sequence to form one chain from X to Cancel.
    setTabOrder(txtX, txtY);
    setTabOrder(txtY, txtAngolo);
    setTabOrder(txtAngolo, txtNcopie);
    setTabOrder(txtNcopie, txtDx);
    setTabOrder(txtDx, txtDy);
    setTabOrder(txtDy, cmdOk);
    setTabOrder(cmdOk, cmdAnnulla);
}

void frmInsMaschera::Form_Load()
{
    try {
        // Set first, so that exec() does not repeat a load that the caller has already run or that
        // has failed.
        caricato_ = true;
        setWindowIcon(QApplication::windowIcon());
        LoadMessStrings(this);
        DialogoFisso(this);
        txtNcopie->setText(QString::number(Ncopie));
        txtDx->setValue(dx);
        txtDy->setValue(dy);
        // Closing the window from its frame does not pass through cmdAnnulla_Click, so Ok has to
        // be false from the start.
        Ok = false;
        // The dialog is not visible yet; Qt remembers the request and gives txtX the focus when it
        // opens.
        txtX->setFocus();
    } catch (...) {
        Grafica::SegnalaErroreCorrente(QStringLiteral("frmInsMaschera.Form_Load"));
    }
}

int frmInsMaschera::exec()
{
    if (!caricato_)
        Form_Load();
    return QDialog::exec();
}

void frmInsMaschera::cmdOk_Click()
{
    try {
        // Collected in a local record, so that the public fields stay untouched until everything
        // has been accepted.
        ValoriPosizionamento v;
        v.X = txtX->value();
        v.Y = txtY->value();
        v.dx = txtDx->value();
        v.dy = txtDy->value();
        v.Angolo = txtAngolo->value();
        // Handed over as text, so that the check can refuse what is not a proper count; the number
        // comes back in esito.Ncopie.
        v.Ncopie = txtNcopie->text();
        const EsitoPosizionamento esito = ValidaPosizionamento(v, box, zona);
        if (esito.stato == EsitoPosizionamento::Stato::NcopieNonValido) {
            Grafica::Prompts().messaggio(Mess(kNcopieFuoriMisura), Grafica::Icona::Informazione);
            // The wrong count is selected, so the next key typed replaces it.
            txtNcopie->setFocus();
            txtNcopie->selectAll();
            return;
        }
        // The point, the angle, the step or the count can each put a copy outside, so the dialog
        // stays open with all entries kept and no box singled out.
        if (esito.stato == EsitoPosizionamento::Stato::FuoriZona) {
            Grafica::Prompts().messaggio(Mess(kFuoriZona), Grafica::Icona::Informazione);
            return;
        }
        X = v.X;
        Y = v.Y;
        dx = v.dx;
        dy = v.dy;
        Angolo = v.Angolo;
        // Takes the number that was checked and does not parse the text a second time.
        Ncopie = esito.Ncopie;
        Ok = true;
        accept();
    } catch (...) {
        Grafica::SegnalaErroreCorrente(QStringLiteral("frmInsMaschera.cmdOk_Click"));
    }
}

void frmInsMaschera::cmdAnnulla_Click()
{
    Ok = false;
    reject();
}

}  // namespace tavix::panel
