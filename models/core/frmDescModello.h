#pragma once
// The description dialog of a save: a model's description and brand, and
// the stored model they name (its ID, or 0 for a new one).
//
// Calling order: create; set Descr, Marca, IDCorrente (the model on screen,
// 0 for a new one) and TabellaModelli; exec(); read Ok and, when true,
// Descr, Marca and ID.
// Replacing another stored model is always confirmed (message 229), however
// the texts came to name it; re-saving the model on screen asks only after
// its description was typed in.

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavix::modelli {

class frmDescModello : public QDialog {
    Q_OBJECT
public:
    explicit frmDescModello(QWidget* parent = nullptr);

    bool Ok = false;
    QString Descr;
    QString Marca;
    int IDCorrente = 0;
    int ID = 0;                                          // the matching model, 0 when none (read after Ok)
    QString TabellaModelli = QStringLiteral("Modelli");  // where brands and models are looked up

    // Fills the brands and the boxes; exec() runs it first.
    void Form_Load();
    int exec() override;

    void cmdOk_Click();
    void cmdAnnulla_Click();

    QLabel* Label1;
    QLineEdit* txtDescModello;
    QLabel* Label2;
    QComboBox* cmbMarca;
    QPushButton* cmdOk;
    QPushButton* cmdAnnulla;

private:
    bool DescrDigitata = false;  // a character was typed in the description since loading
    bool caricato_ = false;
};

}  // namespace tavix::modelli
