/*
 * Asks for the mail account and its password in a modal dialog. ChiediAccesso puts the stored
 * account in Conto, exec() fills the boxes from it, and OK writes back the checked account and
 * password before closing. The caller trusts these only when Ok is true. An account that fails the
 * check keeps the dialog open, with the focus on the box to correct.
 */
#include "battery/dispatch/frmAccessoPosta.h"

#include "battery/dispatch/DialogWidgets.h"
#include "core/Messages.h"
#include "host/MessageBoxes.h"
#include "numeric_entry/MyText.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavix::dispatch {

namespace {

QLabel* etichetta(QWidget* parent, int numero)
{
    auto* l = new QLabel(parent);
    SetMsg(l, numero);
    return l;
}

QLineEdit* riga(QWidget* parent, const char* nome)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromUtf8(nome));
    return e;
}

}  // namespace

// The widgets are children of the dialog, which deletes them. Their order of creation is also the
// Tab order, so a new box belongs at its place in the sequence.
frmAccessoPosta::frmAccessoPosta(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAccessoPosta"));
    SetMsg(this, 20701);
    txtServer = riga(this, "txtServer");
    txtPorta = new kelvo::MyText(this);
    txtPorta->setObjectName(QStringLiteral("txtPorta"));
    cboSicurezza = new QComboBox(this);
    cboSicurezza->setObjectName(QStringLiteral("cboSicurezza"));
    txtMittente = riga(this, "txtMittente");
    txtUtente = riga(this, "txtUtente");
    txtPassword = riga(this, "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    auto* nota = etichetta(this, 20709);
    nota->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(etichetta(this, 20702), txtServer);
    form->addRow(etichetta(this, 20703), txtPorta);
    form->addRow(etichetta(this, 20704), cboSicurezza);
    form->addRow(etichetta(this, 20706), txtMittente);
    form->addRow(etichetta(this, 20707), txtUtente);
    form->addRow(etichetta(this, 20708), txtPassword);

    QHBoxLayout* pulsanti = RigaOkAnnulla(this, cmdOk, cmdAnnulla);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(nota);
    lay->addWidget(Separatore(this));
    lay->addLayout(pulsanti);
    connect(cmdOk, &QPushButton::clicked, this, &frmAccessoPosta::cmdOk_Click);
    // Cancel goes straight to reject(), so Ok keeps the false that Form_Load gave it.
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    resize(440, sizeHint().height());
}

// Boxes are filled from Conto, so Conto must be set before exec().
void frmAccessoPosta::Form_Load()
{
    LoadMessStrings(this);
    cboSicurezza->clear();
    cboSicurezza->addItem(Mess(20705), static_cast<int>(mail::MailSecurity::None));
    cboSicurezza->addItem(QStringLiteral("STARTTLS"), static_cast<int>(mail::MailSecurity::StartTls));
    cboSicurezza->addItem(QStringLiteral("TLS"), static_cast<int>(mail::MailSecurity::Tls));
    // The list is matched by the stored value, not by position, so the rows can be reordered. A
    // value not in the list gives -1, which leaves nothing selected.
    cboSicurezza->setCurrentIndex(cboSicurezza->findData(static_cast<int>(Conto.security)));
    txtServer->setText(Conto.server);
    txtPorta->setText(QString::number(Conto.port));
    txtMittente->setText(Conto.sender);
    txtUtente->setText(Conto.user);
    // The password is not prefilled: it must be typed each time the dialog opens.
    txtPassword->clear();
    // Without this reset, a second showing that is cancelled would still report the earlier OK.
    Ok = false;
    (txtServer->text().isEmpty() ? static_cast<QWidget*>(txtServer) : txtUtente)->setFocus();
}

int frmAccessoPosta::exec()
{
    Form_Load();
    return QDialog::exec();
}

void frmAccessoPosta::cmdOk_Click()
{
    // Works on a local account, so a refused entry leaves Conto as it was.
    mail::MailAccount c;
    c.server = txtServer->text().trimmed();
    bool numero = false;
    const int porta = txtPorta->text().trimmed().toInt(&numero);
    // Text that is no number becomes port 0, which the range test below treats as a wrong port;
    // 70000 stays as typed and fails the same test.
    c.port = numero ? porta : 0;
    c.security = static_cast<mail::MailSecurity>(cboSicurezza->currentData().toInt());
    c.sender = txtMittente->text().trimmed();
    // Not trimmed, unlike the server and the sender: blanks in a user name are kept.
    c.user = txtUtente->text();
    const auto rifiuta = [this](const QString& testo, QWidget* casella) {
        ui::MsgBox(this, QMessageBox::Information, testo);
        casella->setFocus();
    };

    switch (mail::CheckAccount(c)) {
    case mail::AccountIssue::None: break;
    case mail::AccountIssue::Incomplete:
        // The first empty or wrong box, in the dialog's order, is named and takes the focus.
        if (c.server.isEmpty())
            rifiuta(Mess(21601), txtServer);
        else if (c.port < 1 || c.port > 65535)
            rifiuta(Mess(21602), txtPorta);
        else
            rifiuta(Mess(21603), txtMittente);
        return;
    case mail::AccountIssue::InvalidServer: rifiuta(Mess(21604) + u' ' + c.server, txtServer); return;
    case mail::AccountIssue::UnsafeSender: rifiuta(Mess(20711) + u' ' + c.sender, txtMittente); return;
    case mail::AccountIssue::UnsafeUser: rifiuta(Mess(20711) + u' ' + c.user, txtUtente); return;
    // The focus goes to the security list, because the choice made there decides whether the
    // password would travel in clear.
    case mail::AccountIssue::ClearTextPassword: rifiuta(Mess(20712), cboSicurezza); return;
    }
    // Reached only when the check found nothing; results must be in place before accept() ends
    // exec().
    Conto = c;
    PasswordData = mail::Password(txtPassword->text());
    // The box is emptied once its text has been taken, so the widget no longer shows or returns
    // it.
    txtPassword->clear();
    Ok = true;
    accept();
}

std::optional<Accesso> ChiediAccesso(QWidget* parent, const mail::MailAccount& conto)
{
    frmAccessoPosta d(parent);
    d.Conto = conto;
    d.exec();
    // Covers every way of closing other than an accepted OK, including the close box.
    if (!d.Ok)
        return std::nullopt;
    return Accesso{d.Conto, d.PasswordData};
}

}  // namespace tavix::dispatch
