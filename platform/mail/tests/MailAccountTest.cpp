// The account decides what may reach an SMTP command or header and when a
// password may travel. Invariants: a control character, "<" or ">" in the
// sender or user name makes the account unusable; a password goes without
// encryption only to this computer; the stored form reads back the same.

#include "platform/mail/MailAccount.h"

#include "platform/mail/Password.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace tavix::mail;

// The verdict hangs on single characters, and not only ASCII ones: U+0085 and U+2028 are refused
// while an accented letter passes. The empty text passes too, so a missing sender has to be caught
// elsewhere; CheckAccount reports it as Incomplete.
TEST(MailAccount, SafeMailText)
{
    const struct {
        QString text;
        bool safe;
    } cases[] = {
        {QStringLiteral("ordini@zebo.example"), true},
        {QStringLiteral(" ordini@zebo.example "), true},  // blanks are trimmed by the caller
        {QStringLiteral("m\u00E0rio@example.com"), true},
        {QString(), true},
        {QStringLiteral("a@x\r\nRCPT TO:<b@y>"), false},
        {QStringLiteral("a@x\n"), false},
        {QStringLiteral("a\t@x"), false},
        {QStringLiteral("a@x>"), false},
        {QStringLiteral("<a@x"), false},
        {QStringLiteral("a@x") + QChar(0x7F), false},
        {QStringLiteral("a@x") + QChar(0x85), false},    // NEL
        {QStringLiteral("a@x") + QChar(0x2028), false},  // line separator
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSafeMailText(c.text), c.safe) << c.text.toStdString();
}

TEST(MailAccount, LocalServers)
{
    // Loopback is the whole 127.x.x.x range, not just 127.0.0.1. The name is matched without
    // regard to case and may carry a final dot, the IPv6 form may stand in brackets, and blanks
    // around the text do not count.
    for (const char* s :
         {"localhost", "LocalHost", "localhost.", "127.0.0.1", "127.1.2.3", "::1", "[::1]", " 127.0.0.1 "})
        EXPECT_TRUE(IsLocalServer(QString::fromLatin1(s))) << s;
    for (const char* s : {"", "smtp.example.com", "localhost.example.com", "127.0.0", "127.0.0.256", "128.0.0.1",
                          "127.0.0.1.example.com", "10.0.0.1", "::2", "0.0.0.0"})
        EXPECT_FALSE(IsLocalServer(QString::fromLatin1(s))) << s;
}

// Each failing row spoils one thing in an otherwise usable account, so the table does not fix
// which issue wins when two apply.
TEST(MailAccount, CheckAccount)
{
    // The braces fill MailAccount in member order. Server, sender and user are all QString, so
    // swapping two of those members would still compile and quietly change what the rows mean.
    auto account = [](QString server, int port, MailSecurity security, QString sender, QString user) {
        return MailAccount{std::move(server), port, security, std::move(sender), std::move(user)};
    };
    const auto None = MailSecurity::None;
    const auto StartTls = MailSecurity::StartTls;
    const auto Tls = MailSecurity::Tls;
    // ClearTextPassword takes three things together: no encryption, a server that is not local and
    // a user name. The row with port 25 and an empty user is therefore fine. A server of blanks
    // only counts as missing, but a blank inside the name makes it invalid.
    const struct {
        MailAccount account;
        AccountIssue issue;
    } cases[] = {
        {account("smtp.example.com", 587, StartTls, "a@example.com", "a"), AccountIssue::None},
        {account("smtp.example.com", 465, Tls, "a@example.com", ""), AccountIssue::None},
        {account("smtp.example.com", 25, None, "a@example.com", ""), AccountIssue::None},
        {account("127.0.0.1", 2525, None, "a@example.com", "a"), AccountIssue::None},
        {account("localhost", 2525, None, "a@example.com", "a"), AccountIssue::None},
        {account("::1", 2525, None, "a@example.com", "a"), AccountIssue::None},
        {account("", 587, StartTls, "a@example.com", ""), AccountIssue::Incomplete},
        {account("  ", 587, StartTls, "a@example.com", ""), AccountIssue::Incomplete},
        {account("smtp.example.com", 0, StartTls, "a@example.com", ""), AccountIssue::Incomplete},
        {account("smtp.example.com", 65536, StartTls, "a@example.com", ""), AccountIssue::Incomplete},
        {account("smtp.example.com", 587, StartTls, "", ""), AccountIssue::Incomplete},
        {account("smtp.example.com/x", 587, StartTls, "a@example.com", ""), AccountIssue::InvalidServer},
        {account("user@smtp.example.com", 587, StartTls, "a@example.com", ""), AccountIssue::InvalidServer},
        {account("smtp.example.com?x", 587, StartTls, "a@example.com", ""), AccountIssue::InvalidServer},
        {account("smtp example.com", 587, StartTls, "a@example.com", ""), AccountIssue::InvalidServer},
        {account("smtp.example.com", 587, StartTls, "a@example.com\r\nRSET", ""), AccountIssue::UnsafeSender},
        {account("smtp.example.com", 587, StartTls, "<a@example.com>", ""), AccountIssue::UnsafeSender},
        {account("smtp.example.com", 587, StartTls, "a@example.com", "a\nb"), AccountIssue::UnsafeUser},
        {account("smtp.example.com", 587, StartTls, "a@example.com", "<a>"), AccountIssue::UnsafeUser},
        {account("smtp.example.com", 25, None, "a@example.com", "a"), AccountIssue::ClearTextPassword},
        {account("10.0.0.1", 25, None, "a@example.com", "a"), AccountIssue::ClearTextPassword},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckAccount(c.account), c.issue)
            << c.account.server.toStdString() << " " << c.account.sender.toStdString() << " "
            << c.account.user.toStdString();
}

TEST(MailAccount, StoredFormReadsBack)
{
    // Port 465 and Tls differ from the defaults 587 and StartTls, so an entry that got lost on the
    // way would show up as a default.
    const MailAccount a{QStringLiteral("smtp.example.com"), 465, MailSecurity::Tls,
                        QStringLiteral("mittente@example.com"), QStringLiteral("mario")};
    QMap<QString, QString> store;
    for (const auto& [key, text] : AccountEntries(a))
        store[key] = text;
    // QMap sorts its keys, so the order in which AccountEntries lists them does not matter. The
    // exact list also proves that no sixth entry, such as a password, is stored.
    EXPECT_EQ(store.keys(), (QStringList{"Mittente", "Porta", "Server", "Sicurezza", "Utente"}));
    EXPECT_EQ(store["Sicurezza"], "tls");
    // The second argument is only the fallback sender; the stored one must win over it.
    const MailAccount b = ReadAccount([&](const QString& key) { return store.value(key); }, "altro@example.com");
    EXPECT_EQ(b.server, a.server);
    EXPECT_EQ(b.port, a.port);
    EXPECT_EQ(b.security, a.security);
    EXPECT_EQ(b.sender, a.sender);
    EXPECT_EQ(b.user, a.user);
    // Unknown names read as StartTls, so a name that SecurityFromName did not recognise would fail
    // here for None and Tls.
    for (MailSecurity s : {MailSecurity::None, MailSecurity::StartTls, MailSecurity::Tls})
        EXPECT_EQ(SecurityFromName(SecurityName(s)), s);
}

TEST(MailAccount, NothingStoredGivesTheDefaults)
{
    const MailAccount a = ReadAccount([](const QString&) { return QString(); }, QStringLiteral(" dati@example.com "));
    EXPECT_EQ(a.server, "");
    EXPECT_EQ(a.port, 587);
    EXPECT_EQ(a.security, MailSecurity::StartTls);
    EXPECT_EQ(a.sender, "dati@example.com");  // the general data's e-mail
    EXPECT_EQ(a.user, "");
    EXPECT_EQ(CheckAccount(a), AccountIssue::Incomplete);
    // An unreadable setting falls back to encryption, not to None.
    EXPECT_EQ(SecurityFromName(QStringLiteral("boh")), MailSecurity::StartTls);
}

TEST(Password, CopiesAreIndependentAndClearForgets)
{
    // Clearing the original must leave the copy whole, which would fail if both shared one buffer
    // that is wiped in place.
    Password p(QStringLiteral("s3gr\u20ACto"));
    Password copy = p;
    p.clear();
    EXPECT_TRUE(p.isEmpty());
    EXPECT_FALSE(copy.isEmpty());
    EXPECT_STREQ(copy.utf8(), "s3gr\xE2\x82\xACto");
    EXPECT_TRUE(copy.occursIn(QStringLiteral("535 bad s3gr\u20ACto here")));
    EXPECT_FALSE(copy.occursIn(QStringLiteral("535 Authentication failed")));
    // QString finds an empty text in every text. Without an exception for the empty password, each
    // server reply would seem to contain it.
    EXPECT_FALSE(Password().occursIn(QStringLiteral("anything")));
}
