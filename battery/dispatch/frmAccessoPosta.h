#pragma once
// The mail server log-on dialog (frmAccessoPosta): server, port, security,
// sender address, user name and password. OK refuses an account that cannot
// be used safely; the password is handed back in memory only.

#include "platform/mail/MailAccount.h"
#include "platform/mail/Password.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvo {
class MyText;
}

namespace tavix::dispatch {

class frmAccessoPosta : public QDialog {
    Q_OBJECT
public:
    explicit frmAccessoPosta(QWidget* parent = nullptr);

    // In: the stored account. Out, after OK: the account and the password.
    mail::MailAccount Conto;
    mail::Password PasswordData;
    bool Ok = false;

    QLineEdit* txtServer = nullptr;
    kelvo::MyText* txtPorta = nullptr;
    QComboBox* cboSicurezza = nullptr;
    QLineEdit* txtMittente = nullptr;
    QLineEdit* txtUtente = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnnulla = nullptr;

    void Form_Load();
    int exec() override;
    void cmdOk_Click();
};

struct Accesso {
    mail::MailAccount conto;
    mail::Password password;
};

// Shows the dialog over parent with conto; nothing when cancelled.
std::optional<Accesso> ChiediAccesso(QWidget* parent, const mail::MailAccount& conto);

}  // namespace tavix::dispatch
