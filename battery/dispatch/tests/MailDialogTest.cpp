// The mail dialog against the SMTP test server on 127.0.0.1: what the firm
// receives (read back with Python's email package), and every failure named
// by its step with no "sent" after it. Also the log-on dialog's checks.

#include "DispatchFixture.h"
#include "SmtpTestServer.h"
#include "StrayTransports.h"
#include "battery/dispatch/DispatchRules.h"
#include "battery/dispatch/frmAccessoPosta.h"
#include "battery/dispatch/frmDatigen.h"
#include "battery/dispatch/frmMail.h"
#include "numeric_entry/MyText.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <map>
#include <string>

using namespace tavix;
using namespace tavix::dispatch;
using namespace tavix::mail::testing;
using tavix::dispatch::test::DispatchFixture;

namespace {

// Presses the buttons of the mail and log-on dialogs as a user would, then looks at the widgets,
// the recorded boxes and the messages held by a local server. A test starts its server first,
// because conto needs the port, then builds the dialog with dialogo, sends with invia and checks a
// failure with expectErrore. Hooks on the dialog replace today's date, the address dialog and the
// log-on, and counters record their use. The log-on is remembered beyond one dialog, so tests that
// loop over failures call DimenticaAccesso between passes.
const QString kPassword = QStringLiteral("pa\u00DFwort-1");

class MailDialog : public DispatchFixture {
protected:
    void SetUp() override
    {
        // The base goes first; the sender, job and address below are then put over whatever it
        // prepared.
        DispatchFixture::SetUp();
        Glob().Mittente = {"Mario",  "Rossi",  "Rossi Impianti", "Via Roma 1",         "20100", "Milano", "MI",
                           "Italia", "02 123", "02 456",         "mario@rossi.example"};
        // A line with a single dot ends the message in SMTP unless the sender doubles it, and a
        // blank at the end of a line is easily lost in encoding. Both must arrive unchanged.
        lavoro = {"01/02/2024", "Quadro A", "C-17", "Z-9", "Nota 1\n.\nfine "};
        // The blanks at both ends are deliberate: the server must see the recipient without them.
        Glob().MailDitta = " ordini@zebo.example ";
        allegato = dir.filePath(QStringLiteral("Quadro 1.tvx"));
        static const char bytes[] = "TVX\0\1\2\r\n.\r\nfine";
        // The length is given explicitly because the bytes include a zero, at which a plain C
        // string would stop after "TVX". One is taken off for the literal's own terminator: 16
        // minus 1 leaves 15 bytes.
        contenuto = QByteArray(bytes, sizeof bytes - 1);
        scriviAllegato(allegato, contenuto);
    }

    // A failed ASSERT leaves only this function, not the test that called it. The file is closed
    // when f goes out of scope, so the bytes are on disk before a dialog reads them.
    static void scriviAllegato(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // The account for a server on this computer, without encryption.
    void conto(int porta, const QString& utente = {})
    {
        // An empty user means an account without log-on, so a send with it does not open the
        // log-on dialog unless an earlier failure has put the log-on in question.
        ScriviConto(ImpostazioniUtente(),
                    mail::MailAccount{QStringLiteral("127.0.0.1"), porta, mail::MailSecurity::None,
                                      QStringLiteral("mario@rossi.example"), utente});
    }

    // A dialog with a fixed day and short waits; the log-on answered by `accessi`.
    std::unique_ptr<frmMail> dialogo()
    {
        // The dialog works on the fixture's own lavoro and modificato, so tests can read its
        // changes there after a click.
        auto f = std::make_unique<frmMail>(lavoro, modificato, ImpostazioniUtente());
        f->Allegato = allegato;
        // This has to be set before Form_Load, which composes the heading and its date. The
        // shorter limits keep the case of a silent server to seconds.
        f->oggi = [] { return QDate(2024, 3, 5); };
        f->limiti.connectSeconds = 5;
        f->limiti.stallSeconds = 5;
        f->indirizzo = [this](QWidget*) { ++indirizzi; };
        f->accesso = [this](QWidget*, const mail::MailAccount& c) -> std::optional<Accesso> {
            ++richiesteAccesso;
            // An empty answer plays the user who presses Cancel.
            if (!rispostaAccesso)
                return std::nullopt;
            // A copy is changed so that the same answer can serve several requests. Tests write it
            // with port 0, and the port of the stored account, which is the running server's,
            // takes its place.
            Accesso a = *rispostaAccesso;
            a.conto.port = c.port;
            return a;
        };
        f->Form_Load();
        return f;
    }

    // Presses Send and waits for the session (false when none started).
    bool invia(frmMail& f)
    {
        // The spy must be listening before the click, or a session that ends quickly could emit
        // its signal unseen and the wait would run to its limit.
        QSignalSpy fine(&f, &frmMail::invioTerminato);
        f.show();
        f.cmdInvia_Click();
        // A send stopped beforehand, by a bad address, a missing attachment or a cancelled log-on,
        // starts no session and has no signal to wait for. The true result at the end means that a
        // session ran and finished, not that the mail was accepted.
        if (!f.inviando())
            return false;
        EXPECT_FALSE(f.cmdInvia->isEnabled());
        EXPECT_FALSE(f.cmdChiudi->isEnabled());
        EXPECT_FALSE(f.cmdDatGen->isEnabled());
        EXPECT_FALSE(f.cmdIndirizzo->isEnabled());
        f.reject();  // Esc and the close box wait for the session
        EXPECT_TRUE(f.isVisible());
        // The wait runs the event loop, which delivers the end of the session. Thirty seconds
        // leave ample room beyond the five-second limits set in dialogo.
        EXPECT_TRUE(fine.wait(30000));
        EXPECT_TRUE(f.cmdInvia->isEnabled());
        return true;
    }

    void expectErrore(const QString& inizio)
    {
        // Exactly one error is expected, so tests that send more than once clear errori in
        // between. The check also guards the access to the first entry below.
        ASSERT_EQ(errori.size(), 1) << errori.join(" | ").toStdString();
        EXPECT_TRUE(errori[0].startsWith(inizio)) << errori[0].toStdString();
        // The text is looked up in the current language, so the language must still be the one
        // used for the send.
        EXPECT_FALSE(testiBox().contains(Mess(144)));
    }

    QString allegato;
    QByteArray contenuto;
    int indirizzi = 0;
    int richiesteAccesso = 0;
    // Empty until a test fills it, which the log-on hook treats as a cancelled dialog.
    std::optional<Accesso> rispostaAccesso;
};

}  // namespace

TEST_F(MailDialog, TheFirmReceivesHeadingNotesAndTheOneAttachment)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    conto(server.port());
    auto f = dialogo();
    EXPECT_EQ(f->windowTitle(), Mess(186));
    // The edit box hands its text back with plain line feeds; the CR LF pairs appear only in the
    // message that is sent.
    EXPECT_TRUE(f->txtIntestazione->toPlainText().startsWith(QStringLiteral("Data di invio: 05-03-2024\n")));
    EXPECT_EQ(f->Text1->toPlainText(), lavoro.Note);
    ASSERT_TRUE(invia(*f));
    EXPECT_TRUE(errori.isEmpty()) << errori.join(" | ").toStdString();
    EXPECT_EQ(f->pannello1()->text(), Mess(144));
    EXPECT_EQ(testiBox(), QStringList{Mess(144)});
    EXPECT_EQ(boxes.back().icon, QMessageBox::Information);

    const auto messaggi = server.messages();
    ASSERT_EQ(messaggi.size(), 1u);
    const QJsonObject m = messaggi[0];
    EXPECT_EQ(m["mail_from"].toString(), "mario@rossi.example");
    EXPECT_EQ(m["rcpt_tos"].toArray().at(0).toString(), "ordini@zebo.example");
    EXPECT_TRUE(m["to"].toString().contains("ordini@zebo.example"));
    EXPECT_EQ(m["subject"].toString(), "Richiesta di foratura pannelli Tavix");
    // The tail is written out instead of calling ComponiCorpo, so a mistake there cannot hide by
    // appearing on both sides of the comparison.
    const QString attesa = dispatch::ComponiIntestazione(Glob().Mittente, lavoro, QDate(2024, 3, 5))
                           + "\r\nRichiesta di foratura pannelli Tavix\r\nNota 1\r\n.\r\nfine \r\n";
    EXPECT_EQ(m["body"].toString(), attesa);
    const QJsonArray allegati = m["attachments"].toArray();
    ASSERT_EQ(allegati.size(), 1);
    EXPECT_EQ(allegati[0].toObject()["name"].toString(), "Quadro 1.tvx");
    // Messages are counted from 1 here, whereas the list above starts at 0. The bytes are compared
    // whole, including the zero and the line with a single dot.
    EXPECT_EQ(server.attachment(1, "Quadro 1.tvx"), contenuto);

    // The status bar keeps the message; the dialog stays open for another send.
    EXPECT_EQ(f->pannello1()->text(), Mess(144));
    anteprima(*f, "frmMail-ita.png");
}

TEST_F(MailDialog, AnEditedHeadingIsSentAsEditedThenGeneralDataRecomposeIt)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    conto(server.port());
    // The language is set before the dialog is built, because the heading is composed while it
    // loads.
    lingua(2);
    lavoro.Note.clear();
    // The name has a letter outside ASCII and quotation marks, which must be encoded or escaped in
    // the attachment's header to come back the same.
    allegato = dir.filePath(QString::fromUtf8("Batteria \xC3\xA8 \"1\".tvz"));
    // At 70000 bytes the file is larger than 65536, so it cannot pass through a single 64 KiB
    // buffer.
    scriviAllegato(allegato, QByteArray(70000, 'z'));
    auto f = dialogo();
    f->txtIntestazione->setPlainText(QStringLiteral("Mia intestazione"));
    ASSERT_TRUE(invia(*f));
    const auto messaggi = server.messages();
    ASSERT_EQ(messaggi.size(), 1u);
    EXPECT_EQ(messaggi[0]["subject"].toString(), "Tavix panel cut-out request");
    // The edited heading replaces the composed one entirely. The empty notes add nothing but their
    // own line break after the subject.
    EXPECT_EQ(messaggi[0]["body"].toString(), "Mia intestazione\r\nTavix panel cut-out request\r\n\r\n");
    const QJsonArray allegati = messaggi[0]["attachments"].toArray();
    ASSERT_EQ(allegati.size(), 1);
    EXPECT_EQ(allegati[0].toObject()["name"].toString(), QString::fromUtf8("Batteria \xC3\xA8 \"1\".tvz"));
    EXPECT_EQ(allegati[0].toObject()["size"].toInt(), 70000);

    // General data, whatever the answer: the heading is composed again.
    bool chiamato = false;
    // The hook answers false, as when the general data are not confirmed, and the heading must be
    // composed again all the same.
    f->datiGenerali = [&](QWidget*) {
        chiamato = true;
        return false;
    };
    f->Text1->setPlainText(QStringLiteral("note nuove"));
    f->cmdDatGen_Click();
    EXPECT_TRUE(chiamato);
    // The notes typed in the dialog have to reach the job, or opening the general data would lose
    // them.
    EXPECT_EQ(lavoro.Note, "note nuove");
    // The heading edited by hand is gone and the composed one is back, still in English and with
    // the fixed date.
    EXPECT_TRUE(f->txtIntestazione->toPlainText().startsWith(QStringLiteral("Sent on: 05-03-2024\n")));
    anteprima(*f, "frmMail-eng.png");
}

TEST_F(MailDialog, AnUnusableFirmsAddressOpensTheAddressDialogAndSendsNothing)
{
    for (const char* indirizzo : {"", "x", "@x", "  "}) {
        SCOPED_TRACE(indirizzo);
        boxes.clear();
        Glob().MailDitta = QString::fromUtf8(indirizzo);
        // The counter runs on through the loop, so each pass compares it with its value just
        // before the send.
        const int prima = indirizzi;
        auto f = dialogo();
        EXPECT_FALSE(invia(*f));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, Mess(143));
        EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
        EXPECT_EQ(indirizzi, prima + 1);
        // No account is stored here, so a log-on would have been requested if the address were
        // checked after it. Zero requests prove the order.
        EXPECT_EQ(richiesteAccesso, 0);
    }
}

TEST_F(MailDialog, AnAddressWithALineBreakIsRefusedAtStepEight)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    conto(server.port());
    // This text passes the simple rule, since a character stands before the first at sign. In an
    // SMTP session, however, the line break would end the command and start a second one, so it
    // must be refused before a session starts.
    Glob().MailDitta = "ordini@zebo.example\r\nRCPT TO:<altro@x>";
    auto f = dialogo();
    EXPECT_FALSE(invia(*f));
    expectErrore("frmMail.SendEmail Line:8\r\nErrore: 32025\r\n" + Mess(20711));
    EXPECT_TRUE(server.messages().empty());
}

TEST_F(MailDialog, FailuresOfTheServerAreNamedByTheirStep)
{
    // The first three cases carry the server's reply as their number. In the last two no reply
    // comes, so the library's code is shown instead: 56 for a failed receive and 28 for a timeout.
    // The log-on case uses an account without a user against a server that demands one.
    const struct {
        const char* caso;
        QStringList args;
        const char* inizio;
        int messaggio;  // what the user reads first, then the server's reply or the library's text
    } casi[] = {
        {"recipient refused",
         {"--refuse-rcpt", "ordini@zebo.example"},
         "frmMail.SendEmail Line:16\r\nErrore: 550\r\n",
         21618},
        {"message refused", {"--refuse-data"}, "frmMail.SendEmail Line:17\r\nErrore: 554\r\n", 21619},
        {"log-on required", {"--user", "mario"}, "frmMail.SendEmail Line:4\r\nErrore: 530\r\n", 21616},
        {"connection lost after the data", {"--drop-data"}, "frmMail.SendEmail Line:17\r\nErrore: 56\r\n", 21620},
        {"silent after the data", {"--silent-after-data"}, "frmMail.SendEmail Line:17\r\nErrore: 28\r\n", 21612},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        errori.clear();
        boxes.clear();
        SmtpTestServer server(c.args, kPassword);
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        conto(server.port());
        auto f = dialogo();
        ASSERT_TRUE(invia(*f));
        // The line break at the end of the expected start requires some detail to follow the
        // message.
        expectErrore(QString::fromUtf8(c.inizio) + Mess(c.messaggio) + QStringLiteral("\r\n"));
        EXPECT_TRUE(f->pannello1()->text().isEmpty());
        EXPECT_TRUE(server.messages().empty());
        // A failure at step 4 puts the log-on in question. Without this call the next case would
        // ask for it, get the empty answer and stop as cancelled before reaching its server.
        DimenticaAccesso();
    }
}

// The error box keeps its shape (step, number), and what the user reads is
// in the program's language, with the library's own text only after it.
TEST_F(MailDialog, AServerThatIsDownFailsAtStepFour)
{
    for (int l : {1, 2}) {
        SCOPED_TRACE(l == 1 ? "Italian" : "English");
        lingua(l);
        errori.clear();
        DimenticaAccesso();
        // Nothing listens on this port, so the connection is refused and the library reports 7.
        conto(ClosedPort());
        auto f = dialogo();
        ASSERT_TRUE(invia(*f));
        expectErrore("frmMail.SendEmail Line:4\r\nErrore: 7\r\n" + Mess(21610) + "\r\n");
        // The library's text follows as detail, never in place of the message.
        const QStringList righe = errori.value(0).split(QStringLiteral("\r\n"));
        // The parts are step, number, message and detail. A message with a line break inside, or a
        // missing detail, would change the count.
        ASSERT_EQ(righe.size(), 4) << errori.value(0).toStdString();
        EXPECT_FALSE(righe[3].isEmpty());
    }
    lingua(1);
    const QString it = Mess(21610);
    lingua(2);
    // If both languages gave the same words, passing the loop twice would say nothing about the
    // choice of language.
    EXPECT_NE(Mess(21610), it);
}

// The dialog sends with the documented limits: 20 s to connect, 60 s for
// a stalled transfer or an awaited reply.
TEST_F(MailDialog, TheDialogSendsWithTheDocumentedLimits)
{
    // Built directly because dialogo replaces the limits with shorter ones.
    const frmMail f(lavoro, modificato, ImpostazioniUtente());
    EXPECT_EQ(f.limiti.connectSeconds, 20);
    EXPECT_EQ(f.limiti.stallSeconds, 60);
}

TEST_F(MailDialog, AWrongPasswordFailsAtStepFourAndIsAskedAgain)
{
    SmtpTestServer server({"--user", "mario"}, kPassword);
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    conto(server.port(), QStringLiteral("mario"));
    // Port 0 is only a placeholder, which the log-on hook replaces with the port of the stored
    // account.
    rispostaAccesso = Accesso{mail::MailAccount{QStringLiteral("127.0.0.1"), 0, mail::MailSecurity::None,
                                                QStringLiteral("mario@rossi.example"), QStringLiteral("mario")},
                              mail::Password(QStringLiteral("sbagliata"))};
    auto f = dialogo();
    ASSERT_TRUE(invia(*f));
    EXPECT_EQ(richiesteAccesso, 1);
    // The last line must begin with 535, since the detail is the server's own reply.
    expectErrore("frmMail.SendEmail Line:4\r\nErrore: 535\r\n" + Mess(21615) + "\r\n535");
    EXPECT_FALSE(errori[0].contains(QStringLiteral("sbagliata")));
    // A refused password must not be kept, or the next send would repeat it instead of asking.
    EXPECT_TRUE(PasswordDellaSessione().isEmpty());

    // Asked again; with the right password the message goes.
    errori.clear();
    // The right password contains a letter outside ASCII, so its acceptance also shows that it
    // reaches the server in the expected encoding.
    rispostaAccesso->password = mail::Password(kPassword);
    ASSERT_TRUE(invia(*f));
    EXPECT_EQ(richiesteAccesso, 2);
    EXPECT_TRUE(errori.isEmpty()) << errori.join(" | ").toStdString();
    EXPECT_EQ(server.messages().size(), 1u);

    // Held for the run: the next send asks nothing.
    ASSERT_TRUE(invia(*f));
    // The count stays at two: once a send has succeeded, the password is taken from the session.
    EXPECT_EQ(richiesteAccesso, 2);
    EXPECT_EQ(server.messages().size(), 2u);
    // The password never reaches the store.
    QFile store(ImpostazioniUtente().filePath(QStringLiteral("Tavix")));
    // The file must open, because a search in a store that could not be read would find nothing
    // and pass.
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    EXPECT_FALSE(store.readAll().contains(kPassword.toUtf8()));
}

TEST_F(MailDialog, ACancelledLogOnSendsNothing)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    auto f = dialogo();  // no account stored: the log-on dialog shows
    // The log-on hook is called and gives no answer, so the send ends at step 4 with the program's
    // own number 32001 and no connection is made.
    EXPECT_FALSE(invia(*f));
    EXPECT_EQ(richiesteAccesso, 1);
    expectErrore("frmMail.SendEmail Line:4\r\nErrore: 32001\r\n" + Mess(20710));
    EXPECT_TRUE(server.messages().empty());
}

// STARTTLS chosen and not offered: the box says so in the program's
// language, with the library's text after it, like every other failure.
TEST_F(MailDialog, StartTlsMissingOrNotTrustedFailsAtStepFour)
{
    for (int l : {1, 2}) {
        SCOPED_TRACE(l == 1 ? "Italian" : "English");
        lingua(l);
        errori.clear();
        DimenticaAccesso();
        // Started without a certificate, this server does not offer STARTTLS. The send must fail
        // with 64 instead of going on without encryption.
        SmtpTestServer server;
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        ScriviConto(ImpostazioniUtente(), {QStringLiteral("127.0.0.1"),
                                           server.port(),
                                           mail::MailSecurity::StartTls,
                                           QStringLiteral("mario@rossi.example"),
                                           {}});
        auto f = dialogo();
        ASSERT_TRUE(invia(*f));
        expectErrore("frmMail.SendEmail Line:4\r\nErrore: 64\r\n" + Mess(21635) + "\r\n");
        const QStringList righe = errori.value(0).split(QStringLiteral("\r\n"));
        ASSERT_EQ(righe.size(), 4) << errori.value(0).toStdString();
        EXPECT_FALSE(righe[3].isEmpty());
        EXPECT_TRUE(server.messages().empty());
    }
    // The last pass was in English, so an Italian word here would mean that the box mixes
    // languages.
    EXPECT_FALSE(errori.value(0).contains(QStringLiteral("Impossibile")));
    lingua(1);

    // The failure at step 4 brings the log-on dialog back: answer it.
    errori.clear();
    DimenticaAccesso();
    const TestCertificate& cert = SharedCertificate();
    ASSERT_TRUE(cert.made);
    // With a certificate STARTTLS is offered, but the library cannot verify that certificate and
    // stops with 60. The message must not leave after that.
    SmtpTestServer server({"--cert", cert.cert, "--key", cert.key});
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    ScriviConto(ImpostazioniUtente(), {QStringLiteral("127.0.0.1"),
                                       server.port(),
                                       mail::MailSecurity::StartTls,
                                       QStringLiteral("mario@rossi.example"),
                                       {}});
    auto f = dialogo();
    ASSERT_TRUE(invia(*f));
    expectErrore("frmMail.SendEmail Line:4\r\nErrore: 60\r\n" + Mess(21613) + "\r\n");
    EXPECT_TRUE(server.messages().empty());
}

// Whatever stands in the mail module's place is named by its own number
// and text, in the program's language, with the module's path; the log-on
// given before stays, and once the module is right the next send goes
// without asking for it again.
TEST_F(MailDialog, AFaultOfTheMailModuleIsNamedAndKeepsTheLogOn)
{
    SmtpTestServer server({"--user", "mario"}, kPassword);
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    conto(server.port(), QStringLiteral("mario"));
    rispostaAccesso = Accesso{mail::MailAccount{QStringLiteral("127.0.0.1"), 0, mail::MailSecurity::None,
                                                QStringLiteral("mario@rossi.example"), QStringLiteral("mario")},
                              mail::Password(kPassword)};
    // Looked up with at(), which throws for a kind that is not listed, so an unexpected kind of
    // stray module fails the test instead of passing unchecked.
    const std::map<mail::SmtpFailure, std::pair<int, int>> attesi{
        {mail::SmtpFailure::TransportMissing, {kModuloMancante, 21630}},
        {mail::SmtpFailure::TransportNotAFile, {kModuloNonFile, 21631}},
        {mail::SmtpFailure::TransportNotLoadable, {kModuloNonCaricabile, 21632}},
        {mail::SmtpFailure::TransportForeign, {kModuloEstraneo, 21633}},
        {mail::SmtpFailure::TransportOtherVersion, {kModuloAltraVersione, 21634}},
    };
    QTemporaryDir scratch;
    auto f = dialogo();
    for (int n = 0; n < static_cast<int>(StrayTransports().size()); ++n) {
        const StrayTransport& stray = StrayTransports()[static_cast<size_t>(n)];
        const QString cartella = StrayTransportDir(n, scratch);
        // This changes where later sends look for the module, also for the dialog already open, so
        // the program's own folder has to be set again before the final send.
        mail::SetMailTransportDir(cartella);
        for (int l : {1, 2}) {
            SCOPED_TRACE(std::string(stray.what) + (l == 1 ? " Italian" : " English"));
            lingua(l);
            errori.clear();
            ASSERT_TRUE(invia(*f));
            const auto [numero, messaggio] = attesi.at(stray.failure);
            expectErrore(QStringLiteral("frmMail.SendEmail Line:4\r\nErrore: %1\r\n").arg(numero) + Mess(messaggio)
                         + QStringLiteral("\r\n") + cartella + QStringLiteral("/tavix-smtp.so"));
            // The log-on is asked for at the first send and not again, however many faulty modules
            // follow. Both the password and the stored account must remain usable.
            EXPECT_EQ(richiesteAccesso, 1);
            EXPECT_FALSE(PasswordDellaSessione().isEmpty());
            EXPECT_FALSE(AccessoNecessario(LeggiConto(ImpostazioniUtente(), {})));
        }
    }
    EXPECT_TRUE(server.messages().empty());

    mail::SetMailTransportDir(QStringLiteral(TAVIX_PROGRAM_DIR));
    errori.clear();
    // The same dialog now succeeds, which shows that an earlier fault of the module is not
    // remembered against the next send.
    ASSERT_TRUE(invia(*f));
    EXPECT_TRUE(errori.isEmpty()) << errori.join(" | ").toStdString();
    EXPECT_EQ(richiesteAccesso, 1);
    EXPECT_EQ(server.messages().size(), 1u);
}

TEST_F(MailDialog, AMissingAttachmentFailsAtStepFifteenBeforeTheServer)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    conto(server.port());
    // The account and server are in order, so the missing file is the only reason to fail. It is
    // noticed before a session starts, which is why invia returns false.
    QFile::remove(allegato);
    auto f = dialogo();
    EXPECT_FALSE(invia(*f));
    expectErrore(QStringLiteral("frmMail.SendEmail Line:15\r\nErrore: %1\r\n").arg(ENOENT) + Mess(21623) + u' '
                 + allegato + QStringLiteral("\r\n"));
    // The path is changed on the open dialog, so it must be read again at each send. The number
    // changes with the cause, from ENOENT to EISDIR.
    f->Allegato = dir.path();  // a folder is not a file to send
    errori.clear();
    EXPECT_FALSE(invia(*f));
    expectErrore(QStringLiteral("frmMail.SendEmail Line:15\r\nErrore: %1\r\n").arg(EISDIR) + Mess(21623) + u' '
                 + dir.path() + QStringLiteral("\r\n"));
    EXPECT_TRUE(server.messages().empty());
}

TEST_F(MailDialog, TheLogOnDialogRefusesUnsafeAccounts)
{
    frmAccessoPosta d;
    d.Conto = {
        QStringLiteral("smtp.example.com"), 587, mail::MailSecurity::StartTls, QStringLiteral("a@b.example"), {}};
    d.Form_Load();
    EXPECT_EQ(d.txtPorta->text(), "587");
    EXPECT_EQ(d.cboSicurezza->currentText(), "STARTTLS");

    // The closing bracket and line break would end the address early inside an SMTP command, so OK
    // has to refuse them.
    d.txtMittente->setText(QStringLiteral("a@b.example>\r\nX"));
    d.cmdOk_Click();
    EXPECT_FALSE(d.Ok);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(Mess(20711)));

    d.txtMittente->setText(QStringLiteral("a@b.example"));
    d.txtUtente->setText(QStringLiteral("mario"));
    d.txtPassword->setText(QStringLiteral("segreto"));
    // With no encryption the password would cross the network readable, which is refused unless
    // the server is this computer.
    d.cboSicurezza->setCurrentIndex(0);  // none, to another computer
    d.cmdOk_Click();
    EXPECT_FALSE(d.Ok);
    EXPECT_EQ(boxes.back().text, Mess(20712));

    // Only the server and port change. The password typed before the refusal is still in its box
    // and is taken now.
    d.txtServer->setText(QStringLiteral("localhost"));
    d.txtPorta->setText(QStringLiteral("2525"));
    d.cmdOk_Click();
    EXPECT_TRUE(d.Ok);
    EXPECT_EQ(d.Conto.server, "localhost");
    EXPECT_EQ(d.Conto.port, 2525);
    EXPECT_EQ(d.Conto.security, mail::MailSecurity::None);
    EXPECT_EQ(d.Conto.user, "mario");
    EXPECT_FALSE(d.PasswordData.isEmpty());
    // After acceptance the password is held in PasswordData alone, and the box no longer shows or
    // keeps it.
    EXPECT_TRUE(d.txtPassword->text().isEmpty());
    EXPECT_EQ(boxes.size(), 2u);
}

// OK with a required box empty or wrong says which one, in the program's
// language, and puts the focus there; nothing is taken.
TEST_F(MailDialog, TheLogOnDialogNamesWhatIsMissing)
{
    // Ports 0 and 65536 lie just outside the valid range of 1 to 65535. When everything is empty
    // only the server is named, so the checks stop at the first fault, and the server comes first.
    // The server with a slash is repeated after the message so that the user sees what was
    // refused.
    const struct {
        const char* caso;
        const char* server;
        const char* porta;
        const char* mittente;
        int messaggio;
        const char* dopo;     // appended to the message, after a blank
        const char* casella;  // the box that takes the focus
    } casi[] = {
        {"empty sender", "smtp.example.com", "587", "", 21603, nullptr, "txtMittente"},
        {"blank sender", "smtp.example.com", "587", "   ", 21603, nullptr, "txtMittente"},
        {"empty server", "", "587", "a@b.example", 21601, nullptr, "txtServer"},
        {"empty port", "smtp.example.com", "", "a@b.example", 21602, nullptr, "txtPorta"},
        {"port 0", "smtp.example.com", "0", "a@b.example", 21602, nullptr, "txtPorta"},
        {"port too high", "smtp.example.com", "65536", "a@b.example", 21602, nullptr, "txtPorta"},
        {"everything empty", "", "", "", 21601, nullptr, "txtServer"},
        {"server with a slash", "smtp.example.com/x", "587", "a@b.example", 21604, "smtp.example.com/x", "txtServer"},
    };
    for (int l : {1, 2}) {
        lingua(l);
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string(c.caso) + (l == 1 ? " (it)" : " (en)"));
            boxes.clear();
            frmAccessoPosta d;
            // Each case starts from a complete account, so the boxes overwritten below are the
            // only reason for a refusal.
            d.Conto = {QStringLiteral("smtp.example.com"),
                       587,
                       mail::MailSecurity::StartTls,
                       QStringLiteral("a@b.example"),
                       {}};
            d.Form_Load();
            d.txtServer->setText(QString::fromUtf8(c.server));
            d.txtPorta->setText(QString::fromUtf8(c.porta));
            d.txtMittente->setText(QString::fromUtf8(c.mittente));
            d.txtPassword->setText(QStringLiteral("segreto"));
            d.cmdOk_Click();
            EXPECT_FALSE(d.Ok);
            ASSERT_EQ(boxes.size(), 1u);
            const QString atteso = c.dopo ? Mess(c.messaggio) + u' ' + QString::fromUtf8(c.dopo) : Mess(c.messaggio);
            EXPECT_EQ(boxes[0].text, atteso);
            // Two empty texts would be equal, so the comparison above is not enough by itself.
            EXPECT_FALSE(boxes[0].text.isEmpty());
            EXPECT_EQ(boxes[0].icon, QMessageBox::Information);
            const QWidget* casella = d.findChild<QWidget*>(QString::fromUtf8(c.casella));
            ASSERT_NE(casella, nullptr);
            // This gives the child that last took the focus within the dialog, even though the
            // dialog is never shown.
            QWidget* fuoco = d.focusWidget();
            // An entry box may pass the focus to a widget inside it, so a descendant counts as
            // well.
            EXPECT_TRUE(fuoco && (fuoco == casella || casella->isAncestorOf(fuoco)))
                << (fuoco ? fuoco->objectName().toStdString() : "none");
            EXPECT_EQ(d.txtPassword->text(), QStringLiteral("segreto"));  // nothing lost
        }
    }
    // In Italian and English the texts differ: each language has its own.
    lingua(1);
    const QString it = Mess(21603);
    lingua(2);
    EXPECT_NE(Mess(21603), it);
}

TEST_F(MailDialog, LogOnPreviewsInItalianAndEnglish)
{
    // Nothing is expected here; the loop only produces a picture of the filled dialog in each
    // language.
    for (int l : {1, 2}) {
        lingua(l);
        frmAccessoPosta d;
        d.Conto = {QStringLiteral("smtp.rossi.example"), 587, mail::MailSecurity::StartTls,
                   QStringLiteral("mario@rossi.example"), QStringLiteral("mario")};
        d.Form_Load();
        d.txtPassword->setText(QStringLiteral("segreto"));
        d.show();
        anteprima(d, l == 1 ? "frmAccessoPosta-ita.png" : "frmAccessoPosta-eng.png");
    }
}

// The door the drawing windows use: general data with the date required,
// then the mail dialog with the saved file.
TEST_F(MailDialog, SendingToTheFirmAsksTheDateThenSendsTheFile)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    conto(server.port());
    // Without a date the general data must refuse OK, which is the first thing this test provokes.
    lavoro.Data.clear();
    // Counts the progress: 0 waits for the general data, 1 for the mail dialog, and 2 means that
    // Send has been pressed.
    int fase = 0;
    bool accettato = false;
    QTimer passo;
    passo.setInterval(20);
    // InviaAllaDitta does not return while its dialogs are open, so the clicks have to come from a
    // timer that fires inside their event loops.
    QObject::connect(&passo, &QTimer::timeout, [&] {
        QWidget* modale = QApplication::activeModalWidget();
        if (fase == 0) {
            if (auto* d = qobject_cast<frmDatigen*>(modale)) {
                d->cmdOk_Click();  // empty date: refused
                d->txtData->setText(QStringLiteral("05/03/2024"));
                d->cmdOk_Click();
                fase = 1;
            }
        } else if (fase == 1) {
            if (auto* f = qobject_cast<frmMail*>(modale)) {
                // Moved on before the click, so that later ticks do not press Send a second time.
                fase = 2;
                QObject::connect(f, &frmMail::invioTerminato, f, [&accettato, f](bool ok) {
                    accettato = ok;
                    // Closing the mail dialog once the session has ended is what lets
                    // InviaAllaDitta return.
                    f->reject();
                });
                f->cmdInvia_Click();
            }
        }
    });
    passo.start();
    // If a step never happens, this closes the dialog in front after 30 seconds, so the test can
    // fail instead of hanging.
    QTimer::singleShot(30000, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    InviaAllaDitta(nullptr, lavoro, modificato, allegato);
    passo.stop();
    EXPECT_EQ(fase, 2);
    EXPECT_TRUE(accettato);
    // The order matters: first the refusal of the empty date, then the notice of the sent mail,
    // with no other box between or after them.
    EXPECT_EQ(testiBox(), (QStringList{Mess(204), Mess(144)}));
    EXPECT_EQ(lavoro.Data, "05/03/2024");
    // Entering the date changed the job, so it must be marked as modified and not merely sent.
    EXPECT_TRUE(modificato);
    ASSERT_EQ(server.messages().size(), 1u);
    EXPECT_EQ(server.attachment(1, "Quadro 1.tvx"), contenuto);
}
