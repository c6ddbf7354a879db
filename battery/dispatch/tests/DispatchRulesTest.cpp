// The pure parts of a send: heading, body, address check, valid dates and
// the naming of a failed step.

#include "battery/dispatch/DispatchRules.h"

#include "DispatchFixture.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>

using namespace tavix;
using namespace tavix::dispatch;
using tavix::dispatch::test::DispatchFixture;

namespace {

// Compares composed text with literals and runs tables of inputs through the address, date and
// failure rules, with no server involved. The tests share the fixture's lavoro and Glob(), which
// Mittente fills when a test needs a full sender, and two settings that outlive a single call: the
// default locale and the program's language. The failure tests build a SendResult by hand, turn it
// into an InvioFallito with FallimentoDelTrasporto and then into the text of the error box with
// TestoInvioFallito.
class DispatchRules : public DispatchFixture {
protected:
    // The default locale belongs to the whole process, and the heading test leaves it Italian.
    // Without this reset the result of a later test could depend on the order of the run.
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        DispatchFixture::TearDown();
    }
};

// Both values are filled by position, so a field inserted or moved in either structure shifts the
// strings after it. The notes carry a bare line feed, yet the expected heading shows no trace of
// them.
void Mittente(VarGlob& g, DatiLavoro& lavoro)
{
    g.Mittente = {"Mario",  "Rossi",  "Rossi Impianti", "Via Roma 1",         "20100", "Milano", "MI",
                  "Italia", "02 123", "02 456",         "mario@rossi.example"};
    lavoro = {"01/02/2024", "Quadro A", "C-17", "Z-9", "Prima riga\nseconda"};
}

}  // namespace

TEST_F(DispatchRules, TheHeadingHasFourteenLinesAndTheDateInOneFormat)
{
    Mittente(Glob(), lavoro);
    // These locales write a short date in different ways, so a heading that followed the default
    // locale would differ between passes. The sending date must come out as day, month and year
    // with leading zeros, 5 March 2024 giving 05-03-2024, while the job's own date goes in exactly
    // as it was typed.
    for (const QLocale& locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German), QLocale(QLocale::Italian)}) {
        QLocale::setDefault(locale);
        const QString h = ComponiIntestazione(Glob().Mittente, lavoro, QDate(2024, 3, 5));
        EXPECT_EQ(h, "Data di invio: 05-03-2024\r\n"
                     "\r\n"
                     "Mario Rossi\r\n"
                     "Rossi Impianti\r\n"
                     "Via Roma 1\r\n"
                     "20100 Milano (MI)\r\n"
                     "Italia\r\n"
                     "Telefono: 02 123 - Fax: 02 456\r\n"
                     "E-mail: mario@rossi.example\r\n"
                     "\r\n"
                     "Data: 01/02/2024\r\n"
                     "Riferimento: Quadro A\r\n"
                     "Commessa: C-17\r\n"
                     "Riferimento Zebo: Z-9")
            << locale.name().toStdString();
    }
}

TEST_F(DispatchRules, EmptyDataStillGiveEveryLine)
{
    // Sender and job are used here as the fixture leaves them, with no call to Mittente. Empty
    // fields must not drop lines, because the lines are found by position.
    const QString h = ComponiIntestazione(Glob().Mittente, lavoro, QDate(2024, 12, 31));
    const QStringList righe = h.split(QStringLiteral("\r\n"));
    // Fourteen lines mean thirteen separators and none after the last line; the line break after
    // the heading is added when the body is composed.
    ASSERT_EQ(righe.size(), 14);
    EXPECT_EQ(righe[0], "Data di invio: 31-12-2024");
    // The fixed characters between fields stay when the fields are empty. First name, blank and
    // surname leave one blank; postcode, blank, city, blank and the bracketed province leave two
    // blanks and "()".
    EXPECT_EQ(righe[2], " ");
    EXPECT_EQ(righe[5], "  ()");
    EXPECT_FALSE(h.endsWith(QStringLiteral("\r\n")));
    // The pattern finds a line feed preceded by something other than a carriage return, so a
    // single bare one fails the test.
    EXPECT_FALSE(h.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));

    // With only the province empty its brackets still stand, which shows that they do not depend
    // on the field.
    Glob().Mittente.CAP = "20100";
    Glob().Mittente.Citta = "Milano";
    EXPECT_EQ(ComponiIntestazione(Glob().Mittente, lavoro, QDate(2024, 12, 31)).split(QStringLiteral("\r\n"))[5],
              "20100 Milano ()");
}

TEST_F(DispatchRules, TheBodyIsHeadingSubjectAndNotesWithCrLfThroughout)
{
    // The body is the heading, the subject and the notes, each followed by CR LF. Notes that
    // already end in a line feed therefore end in two breaks. The line with a single dot is left
    // alone at this stage, and the blank after "fine" is kept.
    EXPECT_EQ(ComponiCorpo(QStringLiteral("Riga 1\nRiga 2"), QStringLiteral("Nota\n.\nfine \n")).toUtf8(),
              QByteArray("Riga 1\r\nRiga 2\r\nRichiesta di foratura pannelli Tavix\r\nNota\r\n.\r\nfine \r\n\r\n"));
    // A CR LF already present must not become CR CR LF. Empty notes still get their line break, so
    // the body ends with two in a row after the subject.
    EXPECT_EQ(ComponiCorpo(QStringLiteral("A\r\nB"), QString()).toUtf8(),
              QByteArray("A\r\nB\r\nRichiesta di foratura pannelli Tavix\r\n\r\n"));
}

TEST_F(DispatchRules, TheFirmsAddressNeedsACharacterBeforeItsFirstAt)
{
    // Blanks at the ends are removed before the check, so " @x" is refused just like "@x": the
    // blank does not count as the character before the at sign. "a@b@c" passes because its first
    // at sign already has one.
    const struct {
        const char* indirizzo;
        bool accettato;
        const char* inviato;
    } casi[] = {
        {"", false, ""},      {"x", false, "x"},    {"@x", false, "@x"},    {"   ", false, ""},
        {" @x", false, "@x"}, {"a@x", true, "a@x"}, {" a@x ", true, "a@x"}, {"a@b@c", true, "a@b@c"},
    };
    // Both functions get the raw text, and trimming does not depend on acceptance: the refused "
    // @x" still comes back as "@x".
    for (const auto& c : casi) {
        EXPECT_EQ(IndirizzoAccettabile(QString::fromUtf8(c.indirizzo)), c.accettato) << c.indirizzo;
        EXPECT_EQ(IndirizzoDaInviare(QString::fromUtf8(c.indirizzo)), QString::fromUtf8(c.inviato)) << c.indirizzo;
    }
}

TEST_F(DispatchRules, ValidDatesAreRealCalendarDatesInTheAcceptedForms)
{
    const QLocale it(QLocale::Italian);
    // The case 29/02/00 holds only if the short year means 2000, a leap year, since 1900 was not
    // one. Mixed separators, a missing year and characters after the date are refused, while
    // blanks around it are accepted.
    const struct {
        const char* testo;
        bool valida;
    } casi[] = {
        {"01/02/2024", true}, {"1-2-24", true},      {"2024-02-01", true},  {" 1.2.2024 ", true}, {"29/02/2024", true},
        {"29/02/00", true},   {"31/02/2024", false}, {"29/02/2023", false}, {"", false},          {"   ", false},
        {"domani", false},    {"13/13/2024", false}, {"1/2", false},        {"1/2-2024", false},  {"2024-2-1x", false},
    };
    for (const auto& c : casi)
        EXPECT_EQ(DataValida(QString::fromUtf8(c.testo), it), c.valida) << c.testo;
    // The locale's own long form.
    EXPECT_TRUE(DataValida(it.toString(QDate(2024, 2, 1), QLocale::LongFormat), it));
    // In the United States form the month comes first, so this is 1 February 2024 written with a
    // short year.
    EXPECT_TRUE(DataValida(QStringLiteral("2/1/24"), QLocale(QLocale::English, QLocale::UnitedStates)));
}

// Every failure: its step, its own number (the server's, the library's, or
// ours for the mail module), the message of its kind in the program's
// language and the detail after it; only a failure of the connection or the
// log-on puts the log-on in question.
TEST_F(DispatchRules, TransportFailuresAreNamedByTheirStep)
{
    using mail::SmtpFailure;
    using mail::SmtpPhase;
    // The step follows the phase and the message follows the kind: TimedOut has text 21612 both
    // times, but step 4 while connecting and 17 during the data. The number is the server's reply
    // when there is one, so code 67 with reply 535 gives 535, and code 7 with reply 0 gives 7. The
    // module's faults have neither and take 32101 to 32105. They also share step 4 without putting
    // the log-on in question, so the step alone cannot decide that.
    const struct {
        SmtpPhase fase;
        int curl;
        int risposta;
        bool nonSupportato;
        SmtpFailure tipo;
        int passo;
        int numero;
        int messaggio;
        bool accessoDaRifare;
    } casi[] = {
        {SmtpPhase::Prepare, 43, 0, false, SmtpFailure::AccountUnusable, 4, 43, 21621, true},
        {SmtpPhase::Prepare, 67, 0, false, SmtpFailure::ClearTextPassword, 4, 67, 20712, true},
        {SmtpPhase::Prepare, 43, 0, false, SmtpFailure::RecipientUnusable, 4, 43, 20711, true},
        {SmtpPhase::Connect, 6, 0, false, SmtpFailure::ServerNotFound, 4, 6, 21611, true},
        {SmtpPhase::Connect, 7, 0, false, SmtpFailure::CannotConnect, 4, 7, 21610, true},
        {SmtpPhase::Connect, 1, 0, true, SmtpFailure::CannotConnect, 4, 1, 21610, true},
        {SmtpPhase::Connect, 28, 0, false, SmtpFailure::TimedOut, 4, 28, 21612, true},
        {SmtpPhase::Tls, 60, 0, false, SmtpFailure::CertificateRefused, 4, 60, 21613, true},
        {SmtpPhase::Tls, 35, 0, false, SmtpFailure::TlsFailed, 4, 35, 21614, true},
        {SmtpPhase::Tls, 64, 0, true, SmtpFailure::TlsNotOffered, 4, 64, 21635, true},
        {SmtpPhase::Login, 67, 535, false, SmtpFailure::LogOnRefused, 4, 535, 21615, true},
        {SmtpPhase::Login, 67, 0, true, SmtpFailure::LogOnUnsupported, 4, 67, 21636, true},
        {SmtpPhase::MailFrom, 55, 530, false, SmtpFailure::LogOnRequired, 4, 530, 21616, true},
        {SmtpPhase::MailFrom, 55, 553, false, SmtpFailure::SenderRefused, 4, 553, 21617, true},
        {SmtpPhase::Recipient, 55, 550, false, SmtpFailure::RecipientRefused, 16, 550, 21618, false},
        {SmtpPhase::Data, 8, 554, false, SmtpFailure::MessageRefused, 17, 554, 21619, false},
        {SmtpPhase::Data, 56, 0, false, SmtpFailure::ConnectionLost, 17, 56, 21620, false},
        {SmtpPhase::Data, 28, 0, false, SmtpFailure::TimedOut, 17, 28, 21612, false},
        {SmtpPhase::Data, 99, 0, false, SmtpFailure::Other, 17, 99, 21622, false},
        {SmtpPhase::Prepare, 2, 0, false, SmtpFailure::Other, 4, 2, 21622, true},
        {SmtpPhase::Prepare, 0, 0, false, SmtpFailure::TransportMissing, 4, 32101, 21630, false},
        {SmtpPhase::Prepare, 0, 0, false, SmtpFailure::TransportNotAFile, 4, 32102, 21631, false},
        {SmtpPhase::Prepare, 0, 0, false, SmtpFailure::TransportNotLoadable, 4, 32103, 21632, false},
        {SmtpPhase::Prepare, 0, 0, false, SmtpFailure::TransportForeign, 4, 32104, 21633, false},
        {SmtpPhase::Prepare, 0, 0, false, SmtpFailure::TransportOtherVersion, 4, 32105, 21634, false},
    };
    for (int l : {1, 2}) {
        lingua(l);
        for (const auto& c : casi) {
            SCOPED_TRACE(static_cast<int>(c.tipo));
            mail::SendResult r;
            r.phase = c.fase;
            r.curlCode = c.curl;
            r.replyCode = c.risposta;
            r.unsupported = c.nonSupportato;
            r.failure = c.tipo;
            r.description = QStringLiteral("motivo");
            const InvioFallito f = FallimentoDelTrasporto(r);
            EXPECT_EQ(f.passo, c.passo);
            EXPECT_EQ(f.numero, c.numero);
            EXPECT_EQ(f.accessoDaRifare, c.accessoDaRifare);
            EXPECT_EQ(MessaggioDelFallimento(c.tipo), c.messaggio);
            // A number without a text could show through as its own digits; this makes sure that
            // words stand behind it in both languages.
            EXPECT_NE(Mess(c.messaggio), QString::number(c.messaggio));
            // A refusal of the account or the recipient before connecting is
            // said whole by its message; every other failure has the
            // library's, the server's or the system's text as detail.
            const bool intero = c.tipo == SmtpFailure::AccountUnusable || c.tipo == SmtpFailure::ClearTextPassword
                                || c.tipo == SmtpFailure::RecipientUnusable;
            // The line break belongs to the detail, so a message that is complete in itself ends
            // without an empty line.
            const QString dettaglio = intero ? QString() : QStringLiteral("\r\nmotivo");
            EXPECT_EQ(TestoInvioFallito(f),
                      QStringLiteral("frmMail.SendEmail Line:%1\r\nErrore: %2\r\n").arg(c.passo).arg(c.numero)
                          + Mess(c.messaggio) + dettaglio);
        }
    }
}

// Each kind of failure has a text of its own (the general one only for
// what has no kind), and the mail module's faults numbers of their own.
TEST_F(DispatchRules, EveryFailureKindHasItsOwnMessageAndTheModulesItsOwnNumber)
{
    using mail::SmtpFailure;
    // The list is kept by hand. A new kind of failure must be added here, or neither its text nor
    // its number is compared with the others.
    const SmtpFailure conTesto[] = {
        SmtpFailure::AccountUnusable,
        SmtpFailure::ClearTextPassword,
        SmtpFailure::RecipientUnusable,
        SmtpFailure::ServerNotFound,
        SmtpFailure::CannotConnect,
        SmtpFailure::TimedOut,
        SmtpFailure::TlsNotOffered,
        SmtpFailure::CertificateRefused,
        SmtpFailure::TlsFailed,
        SmtpFailure::LogOnRefused,
        SmtpFailure::LogOnUnsupported,
        SmtpFailure::LogOnRequired,
        SmtpFailure::SenderRefused,
        SmtpFailure::RecipientRefused,
        SmtpFailure::MessageRefused,
        SmtpFailure::ConnectionLost,
        SmtpFailure::Other,
        SmtpFailure::TransportMissing,
        SmtpFailure::TransportNotAFile,
        SmtpFailure::TransportNotLoadable,
        SmtpFailure::TransportForeign,
        SmtpFailure::TransportOtherVersion,
    };
    QSet<int> messaggi;
    for (const SmtpFailure tipo : conTesto) {
        // Checked before the insertion, so the kind reported is the second one to use the same
        // text.
        EXPECT_FALSE(messaggi.contains(MessaggioDelFallimento(tipo))) << static_cast<int>(tipo);
        messaggi.insert(MessaggioDelFallimento(tipo));
    }
    QSet<int> numeri;
    for (const SmtpFailure tipo : conTesto) {
        if (!mail::IsTransportFault(tipo))
            continue;
        // Only the kind is set, so the number has to come from it and not from a library code or a
        // server reply.
        mail::SendResult r;
        r.failure = tipo;
        numeri.insert(FallimentoDelTrasporto(r).numero);
    }
    // A set drops duplicates, so five entries prove that the module's faults are five and that no
    // two share a number.
    EXPECT_EQ(numeri.size(), 5);
    EXPECT_FALSE(numeri.contains(0));
}
