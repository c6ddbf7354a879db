#pragma once
// Sending to the firm (frmMail): the heading composed from the general data,
// the notes, and Send, which mails the heading, the notes and the saved file
// to the firm's address. The SMTP session runs on a worker thread; until it
// ends the dialog's buttons are disabled and it cannot be closed.

#include "battery/dispatch/frmAccessoPosta.h"
#include "core/VarGlob.h"
#include "platform/mail/SmtpSend.h"
#include "platform/settings/SettingsStore.h"

#include <QDate>
#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

namespace tavix::dispatch {

class frmMail : public QDialog {
    Q_OBJECT
public:
    // lavoro and modificato: the job data of the document sent and its flag
    // of unsaved changes (for the general data dialog); both outlive the
    // dialog.
    frmMail(DatiLavoro& lavoro, bool& modificato, const settings::SettingsStore& store = settings::SettingsStore(),
            QWidget* parent = nullptr);

    // The full path of the file to attach.
    QString Allegato;

    QPlainTextEdit* txtIntestazione = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QPushButton* cmdDatGen = nullptr;
    QPushButton* cmdIndirizzo = nullptr;
    QPushButton* cmdInvia = nullptr;
    QPushButton* cmdChiudi = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    // The status bar's first panel.
    QLabel* pannello1() const { return pannello1_; }

    // What the buttons open, and the day of the heading; tests replace them.
    std::function<bool(QWidget*)> datiGenerali;
    std::function<void(QWidget*)> indirizzo;
    std::function<std::optional<Accesso>(QWidget*, const mail::MailAccount&)> accesso;
    std::function<QDate()> oggi = [] { return QDate::currentDate(); };
    mail::SendLimits limiti;

    void Form_Load();
    int exec() override;
    void ComponiIntestazione();
    void Text1_Validate();
    void cmdDatGen_Click();
    void cmdIndirizzo_Click();
    // Runs the send up to the session, which then goes on on a worker.
    void cmdInvia_Click();
    bool inviando() const { return inviando_; }

signals:
    // The send that cmdInvia_Click started has ended (accepted or not).
    void invioTerminato(bool accettato);

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void impostaInvio(bool inCorso);
    void fineInvio(const mail::SendResult& r);

    DatiLavoro& lavoro_;
    settings::SettingsStore store_;
    QLabel* pannello1_ = nullptr;
    bool inviando_ = false;
};

}  // namespace tavix::dispatch
