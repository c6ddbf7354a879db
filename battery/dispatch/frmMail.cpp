/*
 * Composes a mail from two editable boxes and one attached file and sends it to the firm's
 * address. Everything that can fail early (address, log-on, recipient, attachment) is checked on
 * the dialog's thread, in that order, and the first failure ends the attempt. The finished message
 * then goes to a worker thread with its own copies, so later edits in the boxes cannot reach it.
 * The worker's end returns control to the dialog's thread, which unlocks the buttons and reports
 * the result. The notes live in the document's job data and are copied back there before the
 * heading is rebuilt.
 */
#include "battery/dispatch/frmMail.h"

#include "battery/dispatch/ContoPosta.h"
#include "battery/dispatch/DispatchCommands.h"
#include "battery/dispatch/DispatchRules.h"
#include "battery/dispatch/frmOptInternet.h"
#include "core/Errors.h"
#include "core/Messages.h"
#include "core/VarGlob.h"
#include "host/MessageBoxes.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavix::dispatch {

namespace {

// Reads the whole regular file at path; on failure the errno, and a text
// naming the file with the system's reason as detail.
struct Lettura {
    QByteArray dati;
    int errore = 0;
    QString descrizione;
};

Lettura leggiAllegato(const QString& path)
{
    Lettura l;
    // Fills in the error and returns a copy of the result; the bytes read so far are dropped, so a
    // failed read never yields a partial attachment.
    auto fallito = [&](int e) {
        l.errore = e;
        l.descrizione = Mess(21623) + u' ' + path + QStringLiteral("\r\n") + QString::fromLocal8Bit(std::strerror(e));
        l.dati.clear();
        return l;
    };
    // An empty path is reported as a missing file without touching the file system.
    if (path.isEmpty())
        return fallito(ENOENT);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fallito(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // The reason is saved before close, which may overwrite errno. A directory opens read-only
        // without error, so it is turned away here as EISDIR.
        const int e = S_ISDIR(st.st_mode) ? EISDIR : (errno != 0 ? errno : EINVAL);
        ::close(fd);
        return fallito(e);
    }
    char buffer[65536];
    // Reads until a count of 0, since one read may return less than the buffer holds. A file of
    // 150000 bytes takes at least three reads with data (65536, 65536, 18928) and one more that
    // returns 0.
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            // A signal interrupted the read before any data came; the same read is simply tried
            // again.
            if (errno == EINTR)
                continue;
            const int e = errno;
            ::close(fd);
            return fallito(e);
        }
        l.dati.append(buffer, n);
    }
    ::close(fd);
    return l;
}

QPlainTextEdit* casella(QWidget* parent, const char* nome)
{
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(QString::fromUtf8(nome));
    // Tab moves on to the next control instead of entering a tab character in the text.
    t->setTabChangesFocus(true);
    return t;
}

QPushButton* pulsante(QWidget* parent, const char* nome)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromUtf8(nome));
    // Push buttons in a QDialog are auto-default unless told otherwise; without this, Enter could
    // press one of them, Send included.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

frmMail::frmMail(DatiLavoro& lavoro, bool& modificato, const settings::SettingsStore& store, QWidget* parent)
    : QDialog(parent), lavoro_(lavoro), store_(store)
{
    setObjectName(QStringLiteral("frmMail"));
    // Captures the caller's two objects by reference, so this callback is the reason the flag must
    // outlive the dialog although no member holds it.
    datiGenerali = [&lavoro, &modificato](QWidget* p) { return MostraDatiGenerali(p, lavoro, modificato, true); };
    indirizzo = [](QWidget* p) { MostraIndirizzoDitta(p); };
    accesso = [](QWidget* p, const mail::MailAccount& c) { return ChiediAccesso(p, c); };

    auto* label1 = new QLabel(this);
    label1->setObjectName(QStringLiteral("Label1"));
    txtIntestazione = casella(this, "txtIntestazione");
    auto* label2 = new QLabel(this);
    label2->setObjectName(QStringLiteral("Label2"));
    Text1 = casella(this, "Text1");
    // Lets eventFilter see the notes box lose the focus, which is when the notes are stored.
    Text1->installEventFilter(this);
    cmdDatGen = pulsante(this, "cmdDatGen");
    cmdIndirizzo = pulsante(this, "cmdIndirizzo");
    cmdInvia = pulsante(this, "cmdInvia");
    cmdChiudi = pulsante(this, "cmdChiudi");
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    pannello1_ = new QLabel(StatusBar1);
    StatusBar1->addWidget(pannello1_, 1);

    auto* pulsanti = new QVBoxLayout;
    pulsanti->addWidget(cmdDatGen);
    pulsanti->addWidget(cmdIndirizzo);
    pulsanti->addStretch();
    pulsanti->addWidget(cmdInvia);
    pulsanti->addWidget(cmdChiudi);
    auto* testi = new QVBoxLayout;
    testi->addWidget(label1);
    // The heading gets three parts of the spare height, the notes one.
    testi->addWidget(txtIntestazione, 3);
    testi->addWidget(label2);
    testi->addWidget(Text1, 1);
    auto* corpo = new QHBoxLayout;
    corpo->addLayout(testi, 1);
    corpo->addLayout(pulsanti);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(corpo);
    lay->addWidget(StatusBar1);
    // No bottom margin, so that the status bar sits on the window's lower edge.
    lay->setContentsMargins(9, 9, 9, 0);

    connect(cmdDatGen, &QPushButton::clicked, this, &frmMail::cmdDatGen_Click);
    connect(cmdIndirizzo, &QPushButton::clicked, this, &frmMail::cmdIndirizzo_Click);
    connect(cmdInvia, &QPushButton::clicked, this, &frmMail::cmdInvia_Click);
    // Goes through the overridden reject, so Close obeys the same lock as Esc.
    connect(cmdChiudi, &QPushButton::clicked, this, &frmMail::reject);
    setFixedSize(600, 480);
}

void frmMail::Form_Load()
{
    setWindowTitle(Mess(186));
    cmdDatGen->setText(Mess(138));
    cmdIndirizzo->setText(Mess(139));
    cmdChiudi->setText(Mess(25));
    cmdInvia->setText(Mess(114));
    // The labels have no member and are found by the object names given in the constructor;
    // renaming one there without changing it here would dereference a null pointer.
    findChild<QLabel*>(QStringLiteral("Label1"))->setText(Mess(140));
    findChild<QLabel*>(QStringLiteral("Label2"))->setText(Mess(141));
    ComponiIntestazione();
    txtIntestazione->setFocus();
}

// Reloads on every showing, so a heading edited in an earlier showing is replaced by a newly
// composed one.
int frmMail::exec()
{
    Form_Load();
    return QDialog::exec();
}

void frmMail::ComponiIntestazione()
{
    // The namespace is needed: unqualified, the name would find this method, which takes no
    // arguments.
    txtIntestazione->setPlainText(dispatch::ComponiIntestazione(Glob().Mittente, lavoro_, oggi()));
    Text1->setPlainText(lavoro_.Note);
}

void frmMail::Text1_Validate()
{
    lavoro_.Note = Text1->toPlainText();
}

bool frmMail::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1 && event->type() == QEvent::FocusOut)
        Text1_Validate();
    // The event is only observed; passing it on lets the box handle its loss of focus as usual.
    return QDialog::eventFilter(watched, event);
}

void frmMail::cmdDatGen_Click()
{
    // Stores the notes first, without relying on a focus change: the dialog opened next works on
    // the same job data, and ComponiIntestazione then rewrites the box from it, which would lose
    // notes not yet stored.
    Text1_Validate();
    datiGenerali(this);
    // Recomposed whatever the answer: an edited heading gives way to the data.
    ComponiIntestazione();
}

void frmMail::cmdIndirizzo_Click()
{
    indirizzo(this);
}

// QDialog's close event also calls reject and ignores the close while the dialog stays visible, so
// this one test covers both ways out.
void frmMail::reject()
{
    // Esc and the close box wait for the session to end.
    if (!inviando_)
        QDialog::reject();
}

// The two text boxes stay editable; the message has already been composed when this locks the
// buttons.
void frmMail::impostaInvio(bool inCorso)
{
    inviando_ = inCorso;
    for (QPushButton* b : {cmdInvia, cmdChiudi, cmdDatGen, cmdIndirizzo})
        b->setEnabled(!inCorso);
}

// Each early return happens before the lock, so the buttons stay usable and invioTerminato is not
// emitted; that signal comes only from fineInvio.
void frmMail::cmdInvia_Click()
{
    if (inviando_)
        return;
    auto fallito = [](int passo, int numero, const QString& descrizione) {
        ShowError(TestoInvioFallito({passo, numero, descrizione}));
    };

    // 1. The firm's address: a character before its first "@".
    const QString ditta = Glob().MailDitta;
    // After the address dialog the send stops, even if the address is now good; the user presses
    // Send again.
    if (!IndirizzoAccettabile(ditta)) {
        ui::MsgBox(this, QMessageBox::Critical, Mess(143));
        indirizzo(this);
        return;
    }
    const QString destinatario = IndirizzoDaInviare(ditta);

    // 4. The account, and the log-on when it is needed.
    mail::MailAccount conto = LeggiConto(store_, Glob().Mittente.Mail);
    if (AccessoNecessario(conto)) {
        std::optional<Accesso> a = accesso(this, conto);
        if (!a) {
            fallito(kPassoAccesso, kAccessoAnnullato, Mess(20710));
            return;
        }
        // From here on the account is the one returned by the log-on dialog. It is stored before
        // the session has proved it; if the transport then calls for a new log-on, fineInvio calls
        // AccessoFallito.
        conto = a->conto;
        ScriviConto(store_, conto);
        AccessoConfermato(a->password);
    }

    // 8. The recipient enters SMTP commands and headers only when safe.
    if (!mail::IsSafeMailText(destinatario)) {
        fallito(kPassoDestinatario, kDestinatarioRifiutato, Mess(20711) + u' ' + destinatario);
        return;
    }

    // 9, 10. Subject and body, from the boxes as they are now.
    mail::OutgoingMail m;
    m.recipient = destinatario;
    m.subject = Mess(73);
    m.body = ComponiCorpo(txtIntestazione->toPlainText(), Text1->toPlainText());

    // 15. The one attachment, read whole now: what was checked is what is sent.
    Lettura l = leggiAllegato(Allegato);
    if (l.errore != 0) {
        fallito(kPassoAllegato, l.errore, l.descrizione);
        return;
    }
    m.attachment = std::move(l.dati);
    // Only the last part of the path goes into the mail: "/tmp/a/quadro.dat" is sent as
    // "quadro.dat".
    m.attachmentName = QFileInfo(Allegato).fileName();

    // 16, 17. The session, on a worker with its own copies.
    impostaInvio(true);
    pannello1_->clear();
    // Shared by the worker, which writes it, and the finished handler, which reads it after the
    // work has ended, so no lock is needed and it lives as long as either holds it.
    auto risultato = std::make_shared<mail::SendResult>();
    QThread* worker = QThread::create([risultato, conto, password = PasswordDellaSessione(), m = std::move(m),
                                       limiti = limiti] { *risultato = mail::SendSmtp(conto, password, m, limiti); });
    // With the dialog as context the handler runs on the dialog's thread, where widgets may be
    // touched, and is disconnected if the dialog is destroyed first.
    connect(worker, &QThread::finished, this, [this, risultato] { fineInvio(*risultato); });
    // The thread object has no parent, so it must delete itself once finished.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

// Unlocks before showing a box, and emits the signal only after that box has been answered.
void frmMail::fineInvio(const mail::SendResult& r)
{
    impostaInvio(false);
    if (!r.accepted) {
        const InvioFallito f = FallimentoDelTrasporto(r);
        if (f.accessoDaRifare)
            AccessoFallito();
        ShowError(TestoInvioFallito(f));
        emit invioTerminato(false);
        return;
    }
    // 18. Only a message the server accepted is reported sent.
    pannello1_->setText(Mess(144));
    ui::MsgBox(this, QMessageBox::Information, Mess(144));
    emit invioTerminato(true);
}

}  // namespace tavix::dispatch
