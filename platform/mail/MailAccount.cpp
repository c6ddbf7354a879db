/*
 * Checks a mail account before use and converts it to and from stored key and text pairs.
 * ReadAccount fills an account leniently, falling back to defaults, and does not judge the result.
 * CheckAccount does that as a separate step and gives the first reason found, so an account with
 * several faults shows them one at a time.
 */
#include "platform/mail/MailAccount.h"

namespace tavix::mail {

bool IsSafeMailText(const QString& text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Besides the ASCII controls this refuses the range 0x80 to 0x9F and the Unicode line and
        // paragraph separators.
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || u == 0x2028 || u == 0x2029)
            return false;
        if (u == '<' || u == '>')
            return false;
    }
    return true;
}

bool IsLocalServer(const QString& server)
{
    QString s = server.trimmed().toLower();
    // "localhost." with the root dot names the same host.
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    if (s == QLatin1String("localhost") || s == QLatin1String("::1") || s == QLatin1String("[::1]"))
        return true;
    const QStringList parts = s.split(QLatin1Char('.'));
    if (parts.size() != 4 || parts[0] != QLatin1String("127"))
        return false;
    for (const QString& p : parts) {
        bool ok = false;
        const int n = p.toInt(&ok);
        // toInt accepts a sign, as in "+1", so the first character must be a digit too.
        if (!ok || p.isEmpty() || n < 0 || n > 255 || !p[0].isDigit())
            return false;
    }
    return true;
}

namespace {

// A host name, an IPv4 address or an IPv6 address (bare or in brackets):
// nothing that could change the meaning of the URL built from it.
bool IsPlainServer(const QString& server)
{
    // Only a matching pair is taken off; a lone bracket stays in and is refused below. The colon
    // is let through, since IPv6 addresses contain it.
    const bool bracketed = server.startsWith(QLatin1Char('[')) && server.endsWith(QLatin1Char(']'));
    const QString inner = bracketed ? server.mid(1, server.size() - 2) : server;
    if (inner.isEmpty())
        return false;
    for (QChar c : inner) {
        const char16_t u = c.unicode();
        if (u <= 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0))
            return false;
        if (QStringLiteral("/?#@\\[]%<>\"'`{}|^").contains(c))
            return false;
    }
    return true;
}

}  // namespace

AccountIssue CheckAccount(const MailAccount& a)
{
    if (a.server.trimmed().isEmpty() || a.port < 1 || a.port > 65535 || a.sender.trimmed().isEmpty())
        return AccountIssue::Incomplete;
    if (!IsPlainServer(a.server.trimmed()))
        return AccountIssue::InvalidServer;
    if (!IsSafeMailText(a.sender))
        return AccountIssue::UnsafeSender;
    if (!IsSafeMailText(a.user))
        return AccountIssue::UnsafeUser;
    // Without a user there is no log-on, and so no password that could travel unencrypted.
    if (a.security == MailSecurity::None && !a.user.isEmpty() && !IsLocalServer(a.server))
        return AccountIssue::ClearTextPassword;
    return AccountIssue::None;
}

QString SecurityName(MailSecurity security)
{
    switch (security) {
    case MailSecurity::None: return QStringLiteral("none");
    case MailSecurity::StartTls: return QStringLiteral("starttls");
    case MailSecurity::Tls: return QStringLiteral("tls");
    }
    return QStringLiteral("starttls");
}

MailSecurity SecurityFromName(const QString& name)
{
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("none"))
        return MailSecurity::None;
    if (n == QLatin1String("tls"))
        return MailSecurity::Tls;
    // Unknown or empty text never switches encryption off.
    return MailSecurity::StartTls;
}

MailAccount ReadAccount(const std::function<QString(const QString& key)>& value, const QString& defaultSender)
{
    using namespace account_keys;
    MailAccount a;
    a.server = value(QLatin1String(kServer)).trimmed();
    bool ok = false;
    const int port = value(QLatin1String(kPort)).trimmed().toInt(&ok);
    // Missing or non-numeric text keeps the default 587; a number such as 70000 is taken over and
    // left for CheckAccount to report.
    if (ok)
        a.port = port;
    a.security = SecurityFromName(value(QLatin1String(kSecurity)));
    a.sender = value(QLatin1String(kSender)).trimmed();
    if (a.sender.isEmpty())
        a.sender = defaultSender.trimmed();
    // Kept as stored, blanks included, unlike the server and the sender.
    a.user = value(QLatin1String(kUser));
    return a;
}

std::vector<std::pair<QString, QString>> AccountEntries(const MailAccount& a)
{
    using namespace account_keys;
    // An empty sender is stored as it is and comes back from ReadAccount as the default sender.
    return {
        {QLatin1String(kServer), a.server},
        {QLatin1String(kPort), QString::number(a.port)},
        {QLatin1String(kSecurity), SecurityName(a.security)},
        {QLatin1String(kSender), a.sender},
        {QLatin1String(kUser), a.user},
    };
}

}  // namespace tavix::mail
