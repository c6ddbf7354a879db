#pragma once
// The firm's address dialog (frmOptInternet): the e-mail address panels and
// batteries are sent to, kept in zebo.INI [INTERNET] ZEBO as typed. Created
// per use; each showing starts from the address of the run.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tavix::dispatch {

class frmOptInternet : public QDialog {
    Q_OBJECT
public:
    explicit frmOptInternet(QWidget* parent = nullptr);

    QLineEdit* txtIndirizzo = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnnulla = nullptr;

    void Form_Load();
    int exec() override;
    // Writes the text as typed, any text; the run uses it even when the
    // file cannot be written (that is reported).
    void cmdOk_Click();
};

// Shows the dialog modally over owner.
void MostraIndirizzoDitta(QWidget* owner);

}  // namespace tavix::dispatch
