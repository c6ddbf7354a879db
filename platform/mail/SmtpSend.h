#pragma once
// Sends one message by SMTP through libcurl: one recipient, a plain-text
// body and one attachment, the MIME structure built by libcurl itself.
// Blocking, with every wait bounded; safe to run on a worker thread with
// its own copies of the inputs (it touches no shared state).

#include "platform/mail/MailAccount.h"
#include "platform/mail/Password.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace tavix::mail {

// Loads the transport module and initialises libcurl, once for the
// process; the first send does it, so the program's start does not pay for
// the TLS libraries it may never use (libcurl's initialisation is
// thread-safe since 7.84). True when the module is there and usable; a
// module refused is tried again at the next call.
bool InitMailTransport();

// The folder of the transport module; by default the running executable's
// own. Tests, which run from another folder than the programs, name it
// before their first send.
void SetMailTransportDir(const QString& dir);

struct OutgoingMail {
    QString recipient;  // one address, envelope and To
    QString subject;
    QString body;            // sent as UTF-8 quoted-printable, every line end made CR LF
    QByteArray attachment;   // the bytes to attach (read by the caller, sent as they are)
    QString attachmentName;  // the name the recipient sees (a base name)
    QDateTime date;          // the Date header; invalid = now
};

struct SendLimits {
    int connectSeconds = 20;  // connection, TLS handshake and the server's greeting
    int stallSeconds = 60;    // a transfer under 1 byte/s, or a reply awaited, for this long fails
                              // (the closing QUIT's reply is not awaited beyond a second)
    QString caFile;           // certificate authorities; empty = the system's roots
};

// Where a session stopped, in the order a session runs.
enum class SmtpPhase {
    Prepare,    // refused before any connection: unsafe account or recipient text
    Connect,    // name lookup, connection, greeting, EHLO
    Tls,        // STARTTLS or the TLS handshake, certificate checks
    Login,      // AUTH
    MailFrom,   // MAIL FROM
    Recipient,  // RCPT TO
    Data,       // DATA, the message, the server's verdict on it, connection lost meanwhile
    Done,       // the server accepted the message
};

// What kind of failure stopped a session, for the user's message.
enum class SmtpFailure {
    None,                // the server accepted the message
    AccountUnusable,     // refused before connecting: the account is incomplete or holds unsafe text
    ClearTextPassword,   // refused before connecting: a password without encryption to another computer
    RecipientUnusable,   // refused before connecting: the recipient is empty or holds unsafe text
    ServerNotFound,      // the server's name is not known
    CannotConnect,       // no connection, or the server refused the session at its greeting
    TimedOut,            // the server did not answer, or the transfer stalled, within the limits
    TlsNotOffered,       // encryption required and the server does not offer it
    CertificateRefused,  // the server's certificate is not valid or not trusted
    TlsFailed,           // any other failure of the encrypted connection
    LogOnRefused,        // the server refused the user name or the password
    LogOnUnsupported,    // no log-on method in common with the server
    LogOnRequired,       // the server wants a log-on the account does not give
    SenderRefused,       // MAIL FROM refused
    RecipientRefused,    // RCPT TO refused
    MessageRefused,      // the server refused the message after its data
    ConnectionLost,      // the connection broke without a refusal
    Other,               // anything else
    // The transport module itself, before any connection; nothing of it was called.
    TransportMissing,       // not where the program looks for it
    TransportNotAFile,      // its name is a folder, a FIFO or a device, not a regular file
    TransportNotLoadable,   // the system's loader refused it (damaged, a library it needs missing)
    TransportForeign,       // no stamp of this program, or its entry points are not code
    TransportOtherVersion,  // the module of another version or build of the program
};

// True for the faults of the transport module (the account and the log-on
// are not in question).
bool IsTransportFault(SmtpFailure failure);

struct SendResult {
    bool accepted = false;  // true only after the server's 250 for the message
    SmtpPhase phase = SmtpPhase::Prepare;
    int curlCode = 0;   // CURLcode of the transfer, 0 when accepted
    int replyCode = 0;  // 250 when accepted; else the server's refusing code (≥ 400), 0 when none
    QString replyLine;  // the server's last reply line when it refused (code ≥ 400)
    // The reply line, else libcurl's error text, else the module's path (and
    // the system's reason where there is one); never the password.
    QString description;
    bool unsupported = false;                  // TLS not offered, no common log-on method, protocol not built in
    SmtpFailure failure = SmtpFailure::Other;  // None when accepted
};

// libcurl's codes the result may carry, by name.
namespace curl_codes {
inline constexpr int kUnsupportedProtocol = 1;
inline constexpr int kCouldNotResolveHost = 6;
inline constexpr int kCouldNotConnect = 7;
inline constexpr int kWeirdServerReply = 8;
inline constexpr int kOperationTimedOut = 28;
inline constexpr int kBadFunctionArgument = 43;
inline constexpr int kSendError = 55;
inline constexpr int kRecvError = 56;
inline constexpr int kPeerFailedVerification = 60;
inline constexpr int kUseSslFailed = 64;
inline constexpr int kLoginDenied = 67;
}  // namespace curl_codes

// Sends `mail` from `account.sender` with `password` (used only when the
// account has a user name). The attachment goes as base64 with the
// Content-Disposition of Disposizione(attachmentName). Nothing is logged.
// Without a usable transport module nothing is sent: the result says so
// (phase Prepare, a Transport… failure, and as description the module's
// path, with the system's or the loader's reason where there is one).
// Only a regular file is loaded, and nothing of it is called unless its
// stamp is this build's and its entry points are code.
SendResult SendSmtp(const MailAccount& account, const Password& password, const OutgoingMail& mail,
                    const SendLimits& limits = {});

}  // namespace tavix::mail
