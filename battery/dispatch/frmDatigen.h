#pragma once
// The general data dialog (frmDatigen): the sender's data and the job data
// of the open drawing or battery. OK checks the date (when required) and the
// company, stores the sixteen strings (the sender's in the shared state, the
// job's in the document's job data), offers to keep the sender's data for
// next time and marks the document changed when the user changed something.
// Created per use.

#include "core/VarGlob.h"
#include "platform/settings/SettingsStore.h"

#include <QDialog>

#include <array>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kelvo {
class MyText;
}

namespace tavix::dispatch {

class frmDatigen : public QDialog {
    Q_OBJECT
public:
    // The job data of the document and its flag of unsaved changes; both
    // outlive the dialog.
    frmDatigen(DatiLavoro& datiLavoro, bool& documentoModificato,
               const settings::SettingsStore& store = settings::SettingsStore(), QWidget* parent = nullptr);

    // In: the date must be a valid date. Out: true only after OK passed every check.
    bool DataObbligatoria = false;
    bool Risposta() const { return risposta_; }

    // The sender's boxes, then the job's, in the order of the shared strings.
    kelvo::MyText* txtNome = nullptr;
    kelvo::MyText* txtCognome = nullptr;
    kelvo::MyText* txtSocieta = nullptr;
    kelvo::MyText* txtIndirizzo = nullptr;
    kelvo::MyText* txtCAP = nullptr;
    kelvo::MyText* txtCitta = nullptr;
    kelvo::MyText* txtProv = nullptr;
    kelvo::MyText* txtStato = nullptr;
    kelvo::MyText* txtTel = nullptr;
    kelvo::MyText* txtFax = nullptr;
    kelvo::MyText* txtMail = nullptr;
    kelvo::MyText* txtData = nullptr;
    kelvo::MyText* txtRif = nullptr;
    kelvo::MyText* txtCommessa = nullptr;
    kelvo::MyText* txtRifZebo = nullptr;
    QPlainTextEdit* txtNote = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnnulla = nullptr;

    // Shows the shared strings and clears the change flags (done by exec()).
    void Form_Load();
    int exec() override;
    void cmdOk_Click();
    // Annulla and Esc: after a change asks whether to drop it.
    void cmdAnnulla_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    kelvo::MyText* casella(const char* nome, bool mittente);
    void modificato(bool mittente);

    DatiLavoro& lavoro_;
    bool& modificato_;
    settings::SettingsStore store_;
    std::array<kelvo::MyText*, 15> caselle_{};
    int nCaselle_ = 0;
    bool risposta_ = false;
    bool caricamento_ = false;  // the dialog itself is writing the boxes
    bool datiCommessaModificati_ = false;
    bool datiUtenteModificati_ = false;
};

}  // namespace tavix::dispatch
