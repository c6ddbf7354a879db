/*
 * Collects the kind of move and its values and hands them back through public members. exec()
 * loads the form from TipoSpost, Copia and Ncopie; a click on a radio button then shows the frames
 * that belong to that type. OK reads the boxes of the checked type into locals and writes the
 * result members together at the end, so a refused number of copies leaves them as they were and
 * the dialog open. Exceptions while loading or confirming are reported through
 * SegnalaErroreCorrente.
 */
#include "drawing/move/frmSposta.h"

#include "core/FixedDialog.h"
#include "core/Messages.h"
#include "drawing/UserPrompts.h"
#include "drawing/move/ErroreCorrente.h"
#include "drawing/move/ParteDialogo.h"
#include "drawing/move/UpDown.h"
#include "numeric_entry/MyText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>

namespace tavix::Grafica {

namespace {

constexpr int kNcopieFuoriMisura = 20401;

kelvo::MyText* Casella(QWidget* parent, const char* nome)
{
    return CasellaNumero(parent, nome, 110);
}

}  // namespace

// The range is tested before the lower limit of 1 is applied: "12 x" gives 12, "-5" and an empty
// box give 1, while 40000 and -40000 give nothing.
std::optional<int> NcopieSposta(const QString& testo)
{
    long long n = 0;
    const Lettura l = NumeroIniziale(testo, n);
    if (l == Lettura::FuoriMisura)
        return std::nullopt;
    if (l == Lettura::Nessuno)
        n = 0;
    if (n < INT16_MIN || n > INT16_MAX)
        return std::nullopt;
    return static_cast<int>(std::max<long long>(n, 1));
}

frmSposta::frmSposta(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSposta"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    SetMsg(this, 74);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    SetMsg(Frame1, 75);
    auto* opzioni = new QVBoxLayout(Frame1);
    auto* gruppo = new QButtonGroup(this);
    // Message numbers by button index. The index is also the group id and the value of TipoSpost,
    // so the order matters: 82 belongs to type 2, 80 and 81 to the mirrors.
    const int testi[5] = {76, 77, 82, 80, 81};
    for (int i = 0; i < 5; ++i) {
        optSpost[static_cast<size_t>(i)] = new QRadioButton(Frame1);
        optSpost[static_cast<size_t>(i)]->setObjectName(QStringLiteral("optSpost%1").arg(i));
        SetMsg(optSpost[static_cast<size_t>(i)], testi[i]);
        gruppo->addButton(optSpost[static_cast<size_t>(i)], i);
        opzioni->addWidget(optSpost[static_cast<size_t>(i)]);
    }
    opzioni->addStretch();
    // idClicked reports clicks, not setChecked, which is why Form_Load calls optSpost_Click
    // itself.
    connect(gruppo, &QButtonGroup::idClicked, this, &frmSposta::optSpost_Click);

    // Created on the dialog, the labels pass to their frame when its grid layout takes them, and
    // so hide with it.
    for (int i = 0; i < 4; ++i) {
        Label1[static_cast<size_t>(i)] = new QLabel(this);
        Label1[static_cast<size_t>(i)]->setObjectName(QStringLiteral("Label1_%1").arg(i));
    }

    fraDxDy = new QGroupBox(this);
    fraDxDy->setObjectName(QStringLiteral("fraDxDy"));
    txtDx = Casella(fraDxDy, "txtDx");
    txtDy = Casella(fraDxDy, "txtDy");
    SetMsg(Label1[0], 78);
    SetMsg(Label1[1], 79);
    auto* g1 = new QGridLayout(fraDxDy);
    g1->addWidget(Label1[0], 0, 0);
    g1->addWidget(txtDx, 0, 1);
    g1->addWidget(Label1[1], 1, 0);
    g1->addWidget(txtDy, 1, 1);

    fraXY = new QGroupBox(this);
    fraXY->setObjectName(QStringLiteral("fraXY"));
    txtX = Casella(fraXY, "txtX");
    txtY = Casella(fraXY, "txtY");
    Label1[3]->setText(QStringLiteral("X"));
    Label1[2]->setText(QStringLiteral("Y"));
    auto* g2 = new QGridLayout(fraXY);
    g2->addWidget(Label1[3], 0, 0);
    g2->addWidget(txtX, 0, 1);
    g2->addWidget(Label1[2], 1, 0);
    g2->addWidget(txtY, 1, 1);

    fraNcopie = new QGroupBox(this);
    fraNcopie->setObjectName(QStringLiteral("fraNcopie"));
    Label2 = new QLabel(fraNcopie);
    Label2->setObjectName(QStringLiteral("Label2"));
    SetMsg(Label2, 97);
    txtNcopie = new QLineEdit(fraNcopie);
    txtNcopie->setObjectName(QStringLiteral("txtNcopie"));
    txtNcopie->setFixedWidth(60);
    // The range 1 to 99 binds the arrows alone; a typed 500 is accepted by NcopieSposta.
    UpDown1 = new UpDown(txtNcopie, 1, 99, fraNcopie);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    auto* g3 = new QHBoxLayout(fraNcopie);
    g3->addWidget(Label2);
    g3->addStretch();
    g3->addWidget(txtNcopie);
    g3->addWidget(UpDown1);

    QHBoxLayout* bottoni = BottoniOkAnnulla(this, cmdOk, cmdAnnulla);
    connect(cmdOk, &QPushButton::clicked, this, &frmSposta::cmdOk_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmSposta::cmdAnnulla_Click);

    auto* destra = new QVBoxLayout;
    destra->addWidget(fraDxDy);
    destra->addWidget(fraXY);
    destra->addWidget(fraNcopie);
    destra->addStretch();
    auto* alto = new QHBoxLayout;
    alto->addWidget(Frame1);
    alto->addLayout(destra);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(alto);
    tutto->addLayout(bottoni);
    // The right column keeps the width of its widest frame while frames come and go.
    const int larghezza =
        std::max({fraDxDy->sizeHint().width(), fraXY->sizeHint().width(), fraNcopie->sizeHint().width()});
    for (QGroupBox* f : {fraDxDy, fraXY, fraNcopie})
        f->setMinimumWidth(larghezza);
}

void frmSposta::Form_Load()
{
    try {
        // Set first, so that exec() does not load again even if a later step throws.
        caricato_ = true;
        setWindowIcon(QApplication::windowIcon());
        LoadMessStrings(this);
        if (Copia) {
            setWindowTitle(Mess(96));
            txtNcopie->setText(QString::number(Ncopie));
        }
        DialogoFisso(this);
        Ok = false;
        // A type outside 0..4 would index past the five buttons: 7 becomes 4, -1 becomes 0.
        const int tipo = std::clamp(TipoSpost, 0, 4);
        optSpost[static_cast<size_t>(tipo)]->setChecked(true);
        optSpost_Click(tipo);
    } catch (...) {
        SegnalaErroreCorrente(QStringLiteral("frmSposta.Form_Load"));
    }
}

int frmSposta::exec()
{
    if (!caricato_)
        Form_Load();
    return QDialog::exec();
}

void frmSposta::optSpost_Click(int index)
{
    // Hidden first, then shown again just for a displacement in a Copy; types 0, 3 and 4 leave all
    // three frames hidden.
    fraNcopie->setVisible(false);
    fraDxDy->setVisible(index == 1);
    if (index == 1 && Copia)
        fraNcopie->setVisible(true);
    fraXY->setVisible(index == 2);
}

void frmSposta::cmdOk_Click()
{
    try {
        int tipo = 0;
        for (int i = 0; i < 5; ++i)
            if (optSpost[static_cast<size_t>(i)]->isChecked())
                tipo = i;
        // Types 0, 3 and 4 take no values and report 0, 0.
        double x = 0, y = 0;
        int copie = Ncopie;
        if (tipo == 1) {
            x = txtDx->value();
            y = txtDy->value();
            // A Move skips the copies box and keeps the Ncopie it was given.
            if (Copia) {
                const std::optional<int> n = NcopieSposta(txtNcopie->text());
                if (!n) {
                    Prompts().messaggio(Mess(kNcopieFuoriMisura), Icona::Informazione);
                    txtNcopie->setFocus();
                    txtNcopie->selectAll();
                    return;
                }
                copie = *n;
            }
        } else if (tipo == 2) {
            x = txtX->value();
            y = txtY->value();
        }
        // The count applies to a displacement alone; a Copy to a point or by mirror reports 1,
        // whatever Ncopie was on entry.
        if (tipo != 1)
            copie = 1;
        TipoSpost = tipo;
        dx = x;
        dy = y;
        Ncopie = copie;
        Ok = true;
        accept();
    } catch (...) {
        SegnalaErroreCorrente(QStringLiteral("frmSposta.cmdOk_Click"));
    }
}

// Escape closes through reject() without coming here; Ok is then still false from Form_Load.
void frmSposta::cmdAnnulla_Click()
{
    Ok = false;
    reject();
}

}  // namespace tavix::Grafica
