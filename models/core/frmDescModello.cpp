/*
 * Asks for the description and brand of a model being saved and works out which stored model they
 * name. The constructor only builds the widgets; the public fields reach the boxes in Form_Load
 * and come back from them in cmdOk_Click, so a cancelled dialog leaves the caller's texts as they
 * were. Loading and confirming both use the main database and show a Failure themselves instead of
 * passing it on.
 */
#include "models/core/frmDescModello.h"

#include "core/Errors.h"
#include "core/Messages.h"
#include "host/MessageBoxes.h"
#include "models/core/TabelleModelli.h"
#include "panel/templates/ElencoModelli.h"
#include "platform/db/Database.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavix::modelli {

frmDescModello::frmDescModello(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDescModello"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    SetMsg(this, 184);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    SetMsg(Label1, 184);
    txtDescModello = new QLineEdit(this);
    txtDescModello->setObjectName(QStringLiteral("txtDescModello"));
    txtDescModello->setMinimumWidth(320);
    Label1->setBuddy(txtDescModello);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    SetMsg(Label2, 185);
    cmbMarca = new QComboBox(this);
    cmbMarca->setObjectName(QStringLiteral("cmbMarca"));
    cmbMarca->setEditable(true);
    // A brand not in the list can be typed, but Enter does not add it: the list keeps to the
    // brands read from the table.
    cmbMarca->setInsertPolicy(QComboBox::NoInsert);
    Label2->setBuddy(cmbMarca);

    cmdAnnulla = new QPushButton(this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    SetMsg(cmdAnnulla, 9);
    cmdOk = new QPushButton(this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    SetMsg(cmdOk, 8);
    cmdOk->setDefault(true);

    auto* campi = new QGridLayout;
    campi->addWidget(Label1, 0, 0);
    campi->addWidget(txtDescModello, 0, 1);
    campi->addWidget(Label2, 1, 0);
    campi->addWidget(cmbMarca, 1, 1);
    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    bottoni->addWidget(cmdAnnulla);
    bottoni->addWidget(cmdOk);  // rightmost
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(campi);
    tutto->addLayout(bottoni);
    setTabOrder(txtDescModello, cmbMarca);
    setTabOrder(cmbMarca, cmdOk);
    setTabOrder(cmdOk, cmdAnnulla);

    // Any typed character marks the description as typed; setting the text
    // at load does not (textEdited comes from the user only).
    connect(txtDescModello, &QLineEdit::textEdited, this, [this] { DescrDigitata = true; });
    connect(cmdOk, &QPushButton::clicked, this, &frmDescModello::cmdOk_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmDescModello::cmdAnnulla_Click);
}

void frmDescModello::Form_Load()
{
    // Set before the loading, so exec() neither repeats a failed load nor overwrites boxes changed
    // after a direct call of Form_Load.
    caricato_ = true;
    try {
        LoadMessStrings(this);
        Ok = false;
        DescrDigitata = false;
        cmbMarca->clear();
        cmbMarca->addItems(panel::ElencoMarche(DbModelli(), TabellaModelli));
        cmbMarca->setEditText(Marca);
        // Filling an empty combo box selects its first entry. Without this a model with no brand
        // would start with the first brand of the list.
        if (Marca.isEmpty())
            cmbMarca->setCurrentIndex(-1);
        txtDescModello->setText(Descr);
    } catch (const Failure& e) {
        ShowFailure(QStringLiteral("frmDescModello.Form_Load"), e);
    }
}

int frmDescModello::exec()
{
    // Loads once per object: fields changed before a second exec() reach the boxes only through a
    // new call of Form_Load.
    if (!caricato_)
        Form_Load();
    return QDialog::exec();
}

void frmDescModello::cmdOk_Click()
{
    try {
        // For an editable box this is the text in the edit field, whether typed or picked.
        const QString marca = cmbMarca->currentText();
        const QString descr = txtDescModello->text();
        const int trovato = CercaModello(DbModelli(), TabellaModelli, descr, marca);
        // Another stored model would be replaced: always ask, whether the
        // texts were typed, shortened, pasted or picked from the list.
        if (trovato != 0 && (DescrDigitata || trovato != IDCorrente)) {
            // With model 100003 on screen, a match on 100007 asks in any case, a match on 100003
            // only after typing, and no match never asks. Answering No returns to the open dialog
            // with the texts still in the boxes and the result fields untouched.
            if (ui::MsgBox(this, QMessageBox::Question, Mess(229), QMessageBox::Yes | QMessageBox::No)
                != QMessageBox::Yes)
                return;
        }
        // The results are set only once the lookup and the question are behind, so a failed lookup
        // changes none of them.
        Marca = marca;
        Descr = descr;
        ID = trovato;
        Ok = true;
        accept();
    } catch (const Failure& e) {
        // accept() was not reached, so the dialog stays open and the user can try again or cancel.
        Ok = false;
        ShowFailure(QStringLiteral("frmDescModello.cmdOk_Click"), e);
    }
}

void frmDescModello::cmdAnnulla_Click()
{
    // Esc and the window's close button go to reject() without passing here; Ok is then still
    // false from the loading.
    Ok = false;
    reject();
}

}  // namespace tavix::modelli
