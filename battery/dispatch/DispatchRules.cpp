/*
 * Turns the sender and job data into the text of a mail, checks the address and date the user
 * typed, and translates a failed send into what the error box shows. For a failure, the session's
 * phase gives the step, the kind of failure gives the message, and the reply code, library code or
 * module fault gives the number. The functions keep no state between calls beyond compiled
 * patterns; the texts come from the message table.
 */
#include "battery/dispatch/DispatchRules.h"

#include "core/Errors.h"
#include "core/Messages.h"

#include <QRegularExpression>
#include <QStringList>

namespace tavix::dispatch {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString conDueCifre(int n)
{
    // Pads with a zero on the left: 5 gives "05", 12 stays "12".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString ComponiIntestazione(const DatiMittente& m, const DatiLavoro& l, QDate oggi)
{
    // Built by hand so that no locale can reorder it: 5 March 2024 gives "05-03-2024".
    const QString data = conDueCifre(oggi.day()) + u'-' + conDueCifre(oggi.month()) + u'-'
                         + QStringLiteral("%1").arg(oggi.year(), 4, 10, QLatin1Char('0'));
    const QString sep = QStringLiteral(": ");
    // Empty fields keep their line, so the count and order of the lines never vary. With no
    // postcode, town or province, that line is still two blanks and "()".
    const QStringList righe = {
        Mess(142) + sep + data,
        QString(),
        m.Nome + u' ' + m.Cognome,
        m.Societa,
        m.Indirizzo,
        m.CAP + u' ' + m.Citta + QStringLiteral(" (") + m.Prov + u')',
        m.Stato,
        Mess(10010) + sep + m.Tel + QStringLiteral(" - ") + Mess(10011) + sep + m.Fax,
        Mess(10012) + sep + m.Mail,
        QString(),
        Mess(199) + sep + l.Data,
        Mess(200) + sep + l.Rif,
        Mess(201) + sep + l.Commessa,
        Mess(202) + sep + l.RifZebo,
    };
    return righe.join(kCrLf);
}

QString ComponiCorpo(const QString& intestazione, const QString& note)
{
    QString corpo = intestazione + kCrLf + Mess(73) + kCrLf + note + kCrLf;
    // The boxes give "\n"; a lone CR or LF becomes CR LF, CR LF stays.
    static const QRegularExpression fineRiga(QStringLiteral("\r\n|\r|\n"));
    // The pattern tries the CR LF pair first, so a pair is one match. With the single characters
    // first, each pair would turn into two line ends.
    corpo.replace(fineRiga, kCrLf);
    return corpo;
}

QString IndirizzoDaInviare(const QString& mailDitta)
{
    return mailDitta.trimmed();
}

bool IndirizzoAccettabile(const QString& mailDitta)
{
    const QString a = IndirizzoDaInviare(mailDitta);
    // indexOf gives 0 for "@ditta" and -1 for "ditta", both refused; "a@ditta" gives 1 and passes.
    return !a.isEmpty() && a.indexOf(u'@') >= 1;
}

bool DataValida(const QString& testo, const QLocale& locale)
{
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return false;
    // The \2 demands the same separator twice: "5/3/24" matches, "5/3-24" does not.
    static const QRegularExpression gma(QStringLiteral("^(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{2}|\\d{4})$"));
    if (const auto m = gma.match(t); m.hasMatch()) {
        int anno = m.captured(4).toInt();
        // Two digits count from 2000, so "5/3/24" is checked as 5 March 2024.
        if (m.captured(4).size() == 2)
            anno += 2000;
        // Once the shape matches, the calendar alone decides and the locale is not tried:
        // "31/2/2024" is refused here.
        return QDate(anno, m.captured(3).toInt(), m.captured(1).toInt()).isValid();
    }
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    if (const auto m = iso.match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()).isValid();
    // Reached only by text in neither fixed shape, such as a date with the month's name; the first
    // format that reads it is enough.
    for (const QLocale::FormatType f : {QLocale::ShortFormat, QLocale::LongFormat})
        if (locale.toDate(t, f).isValid())
            return true;
    return false;
}

int MessaggioDelFallimento(mail::SmtpFailure tipo)
{
    using mail::SmtpFailure;
    switch (tipo) {
    case SmtpFailure::AccountUnusable: return 21621;
    case SmtpFailure::ClearTextPassword: return 20712;
    case SmtpFailure::RecipientUnusable: return 20711;
    case SmtpFailure::ServerNotFound: return 21611;
    case SmtpFailure::CannotConnect: return 21610;
    case SmtpFailure::TimedOut: return 21612;
    case SmtpFailure::CertificateRefused: return 21613;
    case SmtpFailure::TlsNotOffered: return 21635;
    case SmtpFailure::TlsFailed: return 21614;
    case SmtpFailure::LogOnRefused: return 21615;
    case SmtpFailure::LogOnUnsupported: return 21636;
    case SmtpFailure::LogOnRequired: return 21616;
    case SmtpFailure::SenderRefused: return 21617;
    case SmtpFailure::RecipientRefused: return 21618;
    case SmtpFailure::MessageRefused: return 21619;
    case SmtpFailure::ConnectionLost: return 21620;
    case SmtpFailure::TransportMissing: return 21630;
    case SmtpFailure::TransportNotAFile: return 21631;
    case SmtpFailure::TransportNotLoadable: return 21632;
    case SmtpFailure::TransportForeign: return 21633;
    case SmtpFailure::TransportOtherVersion: return 21634;
    case SmtpFailure::None:
    case SmtpFailure::Other: break;
    }
    // None and Other end here, so the caller gets a message number for these too.
    return 21622;
}

namespace {

// The number in the error box: the server's, else the library's, else ours
// for a fault of the mail module.
int NumeroDelFallimento(const mail::SendResult& r)
{
    using mail::SmtpFailure;
    switch (r.failure) {
    case SmtpFailure::TransportMissing: return kModuloMancante;
    case SmtpFailure::TransportNotAFile: return kModuloNonFile;
    case SmtpFailure::TransportNotLoadable: return kModuloNonCaricabile;
    case SmtpFailure::TransportForeign: return kModuloEstraneo;
    case SmtpFailure::TransportOtherVersion: return kModuloAltraVersione;
    // A server reply of 550 is shown as 550; with no reply (0) and a library code of 28, the
    // number is 28.
    default: return r.replyCode != 0 ? r.replyCode : r.curlCode;
    }
}

// Refusals before connecting whose message says everything.
bool DettoPerIntero(mail::SmtpFailure tipo)
{
    using mail::SmtpFailure;
    return tipo == SmtpFailure::AccountUnusable || tipo == SmtpFailure::ClearTextPassword
           || tipo == SmtpFailure::RecipientUnusable;
}

}  // namespace

InvioFallito FallimentoDelTrasporto(const mail::SendResult& r)
{
    InvioFallito f;
    // The recipient phase gives step 16, data and done give 17, and the other phases count as the
    // log-on's step, 4.
    switch (r.phase) {
    case mail::SmtpPhase::Recipient: f.passo = kPassoRisoluzione; break;
    case mail::SmtpPhase::Data:
    case mail::SmtpPhase::Done: f.passo = kPassoInvio; break;
    default: f.passo = kPassoAccesso; break;
    }
    f.numero = NumeroDelFallimento(r);
    f.descrizione = Mess(MessaggioDelFallimento(r.failure));
    if (!DettoPerIntero(r.failure) && !r.description.isEmpty())
        f.descrizione += kCrLf + r.description;
    // Needs the step set above. A recipient refused in its own phase has step 16, so the log-on is
    // not asked again.
    f.accessoDaRifare = f.passo == kPassoAccesso && !mail::IsTransportFault(r.failure);
    return f;
}

QString TestoInvioFallito(const InvioFallito& f)
{
    // Step 17 is named "frmMail.SendEmail Line:17" in the box.
    return ErrorTextA(QStringLiteral("frmMail.SendEmail Line:%1").arg(f.passo), f.numero, f.descrizione);
}

}  // namespace tavix::dispatch
