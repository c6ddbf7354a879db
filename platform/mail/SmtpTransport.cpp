// The SMTP session itself, built as a module of its own: libcurl and the
// two dozen libraries it brings (TLS, Kerberos, LDAP, SSH...) are loaded at
// the first send instead of at every start of the program. The program
// reaches it through SmtpSend.cpp's loader only.

#include "platform/mail/SmtpTransport.h"

#include "platform/mail/HeaderValues.h"

#include <QUrl>

#include <memory>
#include <mutex>
#include <optional>

#include <curl/curl.h>

namespace tavix::mail {

namespace {

void InitCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the session did, gathered from libcurl's debug stream: the last SMTP
// command by its verb only (an AUTH line and its continuations carry the
// log-on, so nothing else of an outgoing line is kept) and the last reply
// that refused something.
struct SessionTrace {
    QByteArray lastCommand;
    bool authSent = false;
    bool quitSent = false;
    QByteArray lastRefusal;
};

int ReplyCodeOf(const QByteArray& line)
{
    if (line.size() < 3)
        return 0;
    bool ok = false;
    const int code = line.left(3).toInt(&ok);
    return ok && code >= 100 && code < 600 ? code : 0;
}

int TraceSession(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    auto* trace = static_cast<SessionTrace*>(user);
    const QByteArray chunk(data, static_cast<qsizetype>(size));
    if (type == CURLINFO_HEADER_OUT) {
        static const QByteArrayList verbs{"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL", "RCPT", "DATA", "QUIT"};
        qsizetype end = 0;
        while (end < chunk.size() && end < 9 && chunk[end] != ' ' && chunk[end] != '\r' && chunk[end] != '\n')
            ++end;
        const QByteArray verb = chunk.left(end).toUpper();
        if (verbs.contains(verb)) {
            trace->lastCommand = verb;
            if (verb == "AUTH")
                trace->authSent = true;
            if (verb == "QUIT")
                trace->quitSent = true;
        }
    } else if (type == CURLINFO_HEADER_IN) {
        // The last refusal: libcurl still says QUIT after one, and the
        // server's "221" to that tells nothing.
        for (const QByteArray& line : chunk.split('\n')) {
            const QByteArray reply = line.trimmed();
            if (ReplyCodeOf(reply) >= 400)
                trace->lastRefusal = reply;
        }
    }
    return 0;
}

// The QUIT that closes a session is sent when the session is over, whether
// the message went or not: its reply tells nothing, so it is not awaited (a
// server that went silent would otherwise hold the send for a second full
// reply wait).
int StopAtQuit(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const SessionTrace*>(user)->quitSent ? 1 : 0;
}

SmtpPhase PhaseOfCommand(const QByteArray& verb)
{
    if (verb == "STARTTLS")
        return SmtpPhase::Tls;
    if (verb == "AUTH")
        return SmtpPhase::Login;
    if (verb == "MAIL")
        return SmtpPhase::MailFrom;
    if (verb == "RCPT")
        return SmtpPhase::Recipient;
    if (verb == "DATA" || verb == "QUIT")
        return SmtpPhase::Data;
    return SmtpPhase::Connect;
}

bool IsTlsFailure(CURLcode code)
{
    switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED: return true;
    default: return false;
    }
}

// Where the failure `code` happened, from libcurl's error text ("MAIL
// failed: 553", "RCPT failed: 550") and the commands the session sent.
SmtpPhase PhaseOfFailure(CURLcode code, const QString& error, const SessionTrace& trace)
{
    if (error.startsWith(QLatin1String("MAIL failed")))
        return SmtpPhase::MailFrom;
    if (error.startsWith(QLatin1String("RCPT failed")))
        return SmtpPhase::Recipient;
    if (code == CURLE_USE_SSL_FAILED || IsTlsFailure(code))
        return SmtpPhase::Tls;
    if (code == CURLE_LOGIN_DENIED)
        return SmtpPhase::Login;
    if (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_NOT_BUILT_IN || code == CURLE_COULDNT_RESOLVE_HOST
        || code == CURLE_COULDNT_CONNECT)
        return SmtpPhase::Connect;
    return PhaseOfCommand(trace.lastCommand);
}

// Every line end of the body becomes CR LF: libcurl's quoted-printable
// encoder keeps CR LF as a line break but would write a lone LF as "=0A".
QByteArray CrLfLines(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t.toUtf8();
}

// The server as the URL's host: an IPv6 address in brackets, a name with
// letters outside ASCII in its ASCII form.
QByteArray UrlHost(const QString& server)
{
    const QString s = server.trimmed();
    if (s.startsWith(QLatin1Char('[')))
        return s.toLatin1();
    if (s.contains(QLatin1Char(':')))
        return '[' + s.toLatin1() + ']';
    return QUrl::toAce(s);
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct MimeDeleter {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};
using SlistPtr = std::unique_ptr<curl_slist, SlistDeleter>;
using MimePtr = std::unique_ptr<curl_mime, MimeDeleter>;

void Append(SlistPtr& list, const QByteArray& line)
{
    curl_slist* grown = curl_slist_append(list.get(), line.constData());
    if (grown) {
        (void)list.release();
        list.reset(grown);
    }
}

SendResult Refused(SmtpFailure failure, int curlCode, const QString& why)
{
    SendResult r;
    r.phase = SmtpPhase::Prepare;
    r.curlCode = curlCode;
    r.description = why;
    r.failure = failure;
    return r;
}

// The kind of a failure of the session, from where it stopped, libcurl's
// code and the server's refusing reply.
SmtpFailure KindOfFailure(CURLcode code, SmtpPhase phase, int replyCode, bool authSent)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST: return SmtpFailure::ServerNotFound;
    case CURLE_COULDNT_CONNECT:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_NOT_BUILT_IN: return SmtpFailure::CannotConnect;
    case CURLE_OPERATION_TIMEDOUT: return SmtpFailure::TimedOut;
    case CURLE_USE_SSL_FAILED: return SmtpFailure::TlsNotOffered;
    case CURLE_PEER_FAILED_VERIFICATION: return SmtpFailure::CertificateRefused;
    case CURLE_LOGIN_DENIED: return authSent ? SmtpFailure::LogOnRefused : SmtpFailure::LogOnUnsupported;
    default: break;
    }
    if (IsTlsFailure(code))
        return SmtpFailure::TlsFailed;
    if (replyCode >= 400) {
        switch (phase) {
        case SmtpPhase::Connect: return SmtpFailure::CannotConnect;
        case SmtpPhase::Tls: return SmtpFailure::TlsNotOffered;
        case SmtpPhase::Login: return SmtpFailure::LogOnRefused;
        // 530: authentication required.
        case SmtpPhase::MailFrom: return replyCode == 530 ? SmtpFailure::LogOnRequired : SmtpFailure::SenderRefused;
        case SmtpPhase::Recipient: return replyCode == 530 ? SmtpFailure::LogOnRequired : SmtpFailure::RecipientRefused;
        case SmtpPhase::Data: return SmtpFailure::MessageRefused;
        default: return SmtpFailure::Other;
        }
    }
    if (code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR || code == CURLE_GOT_NOTHING)
        return SmtpFailure::ConnectionLost;
    return SmtpFailure::Other;
}

// Why a send is refused before any connection, if it is: typed and stored
// texts enter SMTP commands and headers only when safe.
std::optional<SendResult> RefusedBeforeSending(const MailAccount& account, const QString& recipient)
{
    switch (CheckAccount(account)) {
    case AccountIssue::None: break;
    case AccountIssue::ClearTextPassword:
        return Refused(SmtpFailure::ClearTextPassword, CURLE_LOGIN_DENIED,
                       QStringLiteral("A password is not sent without encryption to another computer."));
    default:
        return Refused(SmtpFailure::AccountUnusable, CURLE_BAD_FUNCTION_ARGUMENT,
                       QStringLiteral("The mail account is incomplete or holds characters that are not allowed."));
    }
    if (recipient.isEmpty() || !IsSafeMailText(recipient))
        return Refused(SmtpFailure::RecipientUnusable, CURLE_BAD_FUNCTION_ARGUMENT,
                       QStringLiteral("The recipient's address is empty or holds characters that are not allowed."));
    return std::nullopt;
}

// The server, its security and the log-on (libcurl copies the texts).
void SetServer(CURL* c, const MailAccount& account, const Password& password, const SendLimits& limits)
{
    const QByteArray url = (account.security == MailSecurity::Tls ? QByteArray("smtps://") : QByteArray("smtp://"))
                           + UrlHost(account.server) + ':' + QByteArray::number(account.port);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    if (account.security == MailSecurity::StartTls)
        curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    const QByteArray caFile = limits.caFile.toLocal8Bit();
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());

    // The log-on only when there is a user name; libcurl sends without one
    // to a server that offers none.
    const QByteArray user = account.user.toUtf8();
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.utf8());
    }
}

// The lists libcurl reads from until the transfer ends.
struct Envelope {
    SlistPtr recipients;
    SlistPtr headers;
};

// Sender, recipient and the message's headers.
void SetEnvelope(CURL* c, const QString& sender, const QString& recipient, const OutgoingMail& mail, Envelope& lists)
{
    const QByteArray mailFrom = '<' + sender.toUtf8() + '>';
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.constData());
    Append(lists.recipients, '<' + recipient.toUtf8() + '>');
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, lists.recipients.get());

    const QDateTime date = mail.date.isValid() ? mail.date : QDateTime::currentDateTime();
    Append(lists.headers, "Date: " + MailDate(date));
    Append(lists.headers, "From: " + sender.toUtf8());
    Append(lists.headers, "To: " + recipient.toUtf8());
    Append(lists.headers, "Subject: " + EncodeSubject(mail.subject));
    Append(lists.headers, "Message-ID: " + MessageId(sender));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, lists.headers.get());
}

// The MIME tree: the body, then the attachment; libcurl writes the
// multipart Content-Type, Mime-Version, the encodings and the dot-stuffing
// (and copies the data).
MimePtr MessageParts(CURL* c, const OutgoingMail& mail)
{
    MimePtr mime(curl_mime_init(c));
    const QByteArray body = CrLfLines(mail.body);
    curl_mimepart* text = curl_mime_addpart(mime.get());
    curl_mime_data(text, body.constData(), static_cast<size_t>(body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");

    curl_mimepart* file = curl_mime_addpart(mime.get());
    curl_mime_data(file, mail.attachment.constData(), static_cast<size_t>(mail.attachment.size()));
    curl_mime_type(file, "application/octet-stream");
    curl_mime_encoder(file, "base64");
    SlistPtr fileHeaders;
    Append(fileHeaders, "Content-Disposition: " + Disposizione(mail.attachmentName));
    // The part takes the list over (take_ownership = 1).
    curl_mime_headers(file, fileHeaders.release(), 1);
    return mime;
}

// Every wait is bounded; no signals on a worker thread.
void SetLimits(CURL* c, const SendLimits& limits)
{
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(limits.connectSeconds));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.stallSeconds));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(limits.stallSeconds));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // The connection is closed (with its QUIT) before curl_easy_perform
    // returns, under the callbacks of FollowSession, not kept for a later
    // transfer.
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
}

// The session is followed through the debug stream, which is never written
// anywhere (it holds the log-on); libcurl's error text goes to errorText.
void FollowSession(CURL* c, SessionTrace& trace, char* errorText)
{
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &TraceSession);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &trace);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &StopAtQuit);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &trace);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
}

// The result of a session that failed with `code`.
SendResult FailedSession(CURLcode code, long response, const char* errorText, const SessionTrace& trace,
                         const Password& password)
{
    SendResult result;
    result.curlCode = code;
    const QString error = errorText[0] ? QString::fromUtf8(errorText) : QString::fromUtf8(curl_easy_strerror(code));
    result.phase = PhaseOfFailure(code, error, trace);
    const int refusalCode = ReplyCodeOf(trace.lastRefusal);
    if (refusalCode >= 400) {
        result.replyCode = refusalCode;
        result.replyLine = QString::fromUtf8(trace.lastRefusal);
    } else if (response >= 400) {
        result.replyCode = static_cast<int>(response);
    }
    result.unsupported = code == CURLE_USE_SSL_FAILED || code == CURLE_UNSUPPORTED_PROTOCOL
                         || code == CURLE_NOT_BUILT_IN || (code == CURLE_LOGIN_DENIED && !trace.authSent);
    result.failure = KindOfFailure(code, result.phase, result.replyCode, trace.authSent);
    result.description = result.replyLine.isEmpty() ? error : result.replyLine;
    // A server could echo what it was sent: the password never leaves here.
    if (password.occursIn(result.description))
        result.description = curl_easy_strerror(code);
    if (password.occursIn(result.replyLine))
        result.replyLine.clear();
    return result;
}

SendResult Send(const MailAccount& account, const Password& password, const OutgoingMail& mail,
                const SendLimits& limits)
{
    InitCurl();

    const QString recipient = mail.recipient.trimmed();
    const QString sender = account.sender.trimmed();
    if (std::optional<SendResult> refused = RefusedBeforeSending(account, recipient))
        return *refused;

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return Refused(SmtpFailure::Other, CURLE_FAILED_INIT, QString::fromUtf8(curl_easy_strerror(CURLE_FAILED_INIT)));
    CURL* c = curl.get();

    SetServer(c, account, password, limits);
    Envelope lists;
    SetEnvelope(c, sender, recipient, mail, lists);
    const MimePtr mime = MessageParts(c, mail);
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    SetLimits(c, limits);
    char errorText[CURL_ERROR_SIZE] = {};
    SessionTrace trace;
    FollowSession(c, trace, errorText);

    const CURLcode code = curl_easy_perform(c);

    long response = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response);
    if (code != CURLE_OK)
        return FailedSession(code, response, errorText, trace, password);
    SendResult result;
    result.curlCode = code;
    result.accepted = true;
    result.failure = SmtpFailure::None;
    result.phase = SmtpPhase::Done;
    result.replyCode = static_cast<int>(response);
    return result;
}

}  // namespace

}  // namespace tavix::mail

extern "C" {

// Read by the loader before it calls anything of this module.
extern const tavix::mail::TransportStamp tavix_smtp_version;
const tavix::mail::TransportStamp tavix_smtp_version = tavix::mail::kTransportStamp;

void tavix_smtp_init()
{
    tavix::mail::InitCurl();
}

void tavix_smtp_send(const tavix::mail::MailAccount* account, const tavix::mail::Password* password,
                     const tavix::mail::OutgoingMail* mail, const tavix::mail::SendLimits* limits,
                     tavix::mail::SendResult* result)
{
    *result = tavix::mail::Send(*account, *password, *mail, *limits);
}

}  // extern "C"
