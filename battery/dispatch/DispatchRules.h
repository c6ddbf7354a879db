#pragma once
// The pure parts of sending a drawing to the firm: the heading of the mail,
// its body, the check of the firm's address, the dates the general data
// accept, and how a failed send is named in the error box.

#include "core/VarGlob.h"
#include "platform/mail/SmtpSend.h"

#include <QDate>
#include <QLocale>
#include <QString>

namespace tavix::dispatch {

// The fourteen heading lines joined by CR LF (none after the last): the
// sending date as "dd-mm-yyyy" whatever the locale, the sender, the job.
QString ComponiIntestazione(const DatiMittente& m, const DatiLavoro& l, QDate oggi);

// The mail body: heading, CR LF, the subject line (message 73), CR LF, the
// notes, CR LF; every line end made CR LF.
QString ComponiCorpo(const QString& intestazione, const QString& note);

// The firm's address as it is sent: without the blanks around it.
QString IndirizzoDaInviare(const QString& mailDitta);
// Accepted for sending: not empty and its first "@" is not the first character.
bool IndirizzoAccettabile(const QString& mailDitta);

// A date the general data accept (trimmed): the short and long formats of
// the locale (by default the user's regional settings, whatever the
// program's language), d/M/yyyy, d-M-yyyy, d.M.yyyy (two- or four-digit year, a
// two-digit one in 2000–2099) and yyyy-MM-dd; real calendar dates only.
bool DataValida(const QString& testo, const QLocale& locale = QLocale::system());

// Numbers of our own in the send's error box.
inline constexpr int kAccessoAnnullato = 32001;       // the log-on dialog cancelled
inline constexpr int kDestinatarioRifiutato = 32025;  // the address holds a forbidden character
// The mail module's faults, for which neither the library nor a server has a number.
inline constexpr int kModuloMancante = 32101;       // not where the program looks for it
inline constexpr int kModuloNonFile = 32102;        // a folder, a FIFO or a device in its place
inline constexpr int kModuloNonCaricabile = 32103;  // the system's loader refused it
inline constexpr int kModuloEstraneo = 32104;       // not a mail module of this program
inline constexpr int kModuloAltraVersione = 32105;  // the module of another version

// The send's steps whose failures are reported.
inline constexpr int kPassoAccesso = 4;
inline constexpr int kPassoDestinatario = 8;
inline constexpr int kPassoAllegato = 15;
inline constexpr int kPassoRisoluzione = 16;
inline constexpr int kPassoInvio = 17;

struct InvioFallito {
    int passo = 0;
    int numero = 0;
    QString descrizione;
    bool accessoDaRifare = false;  // the log-on is in question: asked again before the next send
};

// The message that says what kind of failure stopped the session.
int MessaggioDelFallimento(mail::SmtpFailure tipo);

// Where a transport failure is named: the session's phase as a step (the
// mail module's faults at the log-on's step), as its number the server's
// reply code, else libcurl's code, else one of our own for the module; the
// description is the message of its kind, then, on the next line, the
// server's reply, the mail library's or the system's own text as detail
// (none for a refusal of the account or the recipient before connecting,
// which the message says whole). A fault of the module leaves the log-on
// alone.
InvioFallito FallimentoDelTrasporto(const mail::SendResult& r);

// The error box's text for a failed step.
QString TestoInvioFallito(const InvioFallito& f);

}  // namespace tavix::dispatch
