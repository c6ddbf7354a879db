#pragma once
// The mail account the program sends with: server, port, security, sender
// address and user name. The password is not part of it: it lives only in
// memory for the run (Password.h), never in the settings store.

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace tavix::mail {

enum class MailSecurity {
    None,      // plain SMTP
    StartTls,  // SMTP upgraded with STARTTLS, required (the default)
    Tls,       // SMTP inside TLS from the first byte (smtps)
};

struct MailAccount {
    QString server;
    int port = 587;
    MailSecurity security = MailSecurity::StartTls;
    QString sender;  // envelope sender and From
    QString user;    // empty: no log-on
};

// Why an account cannot be used as it is; the log-on dialog refuses its OK
// for every one of them.
enum class AccountIssue {
    None,
    Incomplete,         // server, port (1..65535) or sender missing
    InvalidServer,      // the server name holds a blank, a control character or one of "/?#@\[]" out of place
    UnsafeSender,       // the sender holds a control character, "<" or ">"
    UnsafeUser,         // the user name holds a control character, "<" or ">"
    ClearTextPassword,  // a log-on without encryption to another computer
};

// True when the text may enter an SMTP command or a header: no control
// character (CR, LF, TAB, DEL…), no "<" and no ">".
bool IsSafeMailText(const QString& text);

// True for "localhost" and loopback addresses (127.x.x.x, ::1), the only
// servers a password may be sent to without encryption.
bool IsLocalServer(const QString& server);

AccountIssue CheckAccount(const MailAccount& account);

// Stored form, per-user settings, one section: the keys and their texts.
// The security is stored as "none", "starttls" or "tls".
namespace account_keys {
inline constexpr const char* kSection = "Posta";
inline constexpr const char* kServer = "Server";
inline constexpr const char* kPort = "Porta";
inline constexpr const char* kSecurity = "Sicurezza";
inline constexpr const char* kSender = "Mittente";
inline constexpr const char* kUser = "Utente";
}  // namespace account_keys

QString SecurityName(MailSecurity security);
// The security stored as `name`; STARTTLS for anything unknown.
MailSecurity SecurityFromName(const QString& name);

// Reads an account through `value` (key → stored text, empty when missing).
// An unset or empty sender takes `defaultSender` (the general data's e-mail).
MailAccount ReadAccount(const std::function<QString(const QString& key)>& value, const QString& defaultSender);

// The (key, text) pairs to store, in key order.
std::vector<std::pair<QString, QString>> AccountEntries(const MailAccount& account);

}  // namespace tavix::mail
