// The transport against a real SMTP server on 127.0.0.1 (smtp_test_server.py,
// which decodes what it received with Python's email package), a port where
// nothing listens and a listener that never answers.
//
// Invariants: `accepted` only after the server's 250 for the message; every
// failure names the phase where it happened, the server's refusing code and
// a clear text; no error text ever holds the password; every wait is bounded.

#include "platform/mail/SmtpSend.h"

#include "SmtpTestServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTimeZone>

#include <thread>

#include <gtest/gtest.h>

using namespace tavix::mail;
using namespace tavix::mail::testing;

namespace {

// The euro sign makes the password differ between its UTF-16 and UTF-8 forms, while the start,
// "s3gr", stays plain ASCII for the second search in ExpectNoSecret.
const QString kPassword = QStringLiteral("s3gr\u20ACto-Pw");

// An account with a user name but no encryption is accepted only because the server is this
// computer. With the default empty user no log-on takes place.
MailAccount LocalAccount(int port, QString user = {})
{
    return MailAccount{QStringLiteral("127.0.0.1"), port, MailSecurity::None, QStringLiteral("mario.rossi@example.com"),
                       std::move(user)};
}

// 3 x 256 = 768 bytes, with NUL, CR, LF and all values above 127 among them. In base64 that makes
// 1024 characters, so the encoded attachment cannot fit on a single mail line.
QByteArray EveryByte()
{
    QByteArray bytes;
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b)
            bytes += static_cast<char>(b);
    return bytes;
}

OutgoingMail Message(QString attachmentName = QStringLiteral("Quadro 1.tvx"))
{
    OutgoingMail m;
    m.recipient = QStringLiteral("ordini@zebo.example");
    m.subject = QStringLiteral("Invio disegno");
    m.body = QStringLiteral("Intestazione\r\nInvio disegno\r\nNote\r\n");
    m.attachment = EveryByte();
    m.attachmentName = std::move(attachmentName);
    // A fixed moment with an offset of 7200 seconds makes the Date header predictable: "Tue, 01
    // Oct 2024 14:05:09 +0200".
    m.date = QDateTime(QDate(2024, 10, 1), QTime(14, 5, 9), QTimeZone(7200));
    return m;
}

// Failing sends wait until a limit runs out, so the tests use 3 seconds in place of the default 20
// and 60.
SendLimits ShortLimits()
{
    SendLimits l;
    l.connectSeconds = 3;
    l.stallSeconds = 3;
    return l;
}

// The password appears in no text of a result.
void ExpectNoSecret(const SendResult& r)
{
    EXPECT_FALSE(r.description.contains(kPassword)) << r.description.toStdString();
    EXPECT_FALSE(r.replyLine.contains(kPassword)) << r.replyLine.toStdString();
    // The ASCII start is searched on its own because a text decoded with the wrong character set
    // would spoil the euro sign, and the search for the whole password would then miss it.
    EXPECT_FALSE(r.description.contains(QStringLiteral("s3gr"))) << r.description.toStdString();
}

// A refusal: where, with which code, and no secret in its texts.
void ExpectFailure(const SendResult& r, SmtpPhase phase, int curlCode, bool unsupported, SmtpFailure kind)
{
    EXPECT_FALSE(r.accepted);
    EXPECT_EQ(r.failure, kind);
    EXPECT_EQ(r.phase, phase);
    EXPECT_EQ(r.curlCode, curlCode);
    EXPECT_EQ(r.unsupported, unsupported);
    EXPECT_FALSE(r.description.isEmpty());
    ExpectNoSecret(r);
}

}  // namespace

TEST(SmtpSend, MessageReadsBackWithItsPartsAndAttachment)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();

    // The first row needs no encoding. The second has quotes and non-ASCII letters in the name and
    // accents in the subject, so both headers must take their encoded forms and still read back
    // the same.
    const struct {
        QString name;
        QString subject;
    } cases[] = {
        {QStringLiteral("Quadro 1.tvx"), QStringLiteral("Invio disegno")},
        {QStringLiteral("Batteria citt\u00E0 \"n\u00B01\".tvz"),
         QStringLiteral("Invio del disegno perch\u00E9 \u00E8 pronto")},
    };
    // The server lives through both rows and keeps its messages, so n is the number expected in
    // store and also the number, counted from 1, by which the message is fetched below.
    int n = 0;
    for (const auto& c : cases) {
        OutgoingMail m = Message(c.name);
        m.subject = c.subject;
        // LF and CR LF mixed, a line ".", a line ending in a blank, non-ASCII.
        m.body = QStringLiteral("Data: 01-10-2024\nSociet\u00E0: Rossi\r\n.\r\nriga con blank \r\nfine\r\n");
        const SendResult r = SendSmtp(LocalAccount(server.port()), Password(), m, ShortLimits());
        ASSERT_TRUE(r.accepted) << r.description.toStdString();
        EXPECT_EQ(r.failure, SmtpFailure::None);
        EXPECT_EQ(r.phase, SmtpPhase::Done);
        EXPECT_EQ(r.replyCode, 250);
        ++n;

        const auto messages = server.messages();
        ASSERT_EQ(static_cast<int>(messages.size()), n);
        const QJsonObject got = messages.back();
        // The envelope (mail_from, rcpt_tos) and the headers (from, to) are sent separately, so
        // each is checked by itself.
        EXPECT_EQ(got["mail_from"].toString(), "mario.rossi@example.com");
        EXPECT_EQ(got["rcpt_tos"].toArray(), QJsonArray{"ordini@zebo.example"});
        EXPECT_EQ(got["to"].toString(), "ordini@zebo.example");
        EXPECT_EQ(got["from"].toString(), "mario.rossi@example.com");
        EXPECT_EQ(got["subject"].toString(), c.subject);
        EXPECT_EQ(got["date"].toString(), "Tue, 01 Oct 2024 14:05:09 +0200");
        EXPECT_TRUE(got["message_id"].toString().endsWith("@example.com>"));
        EXPECT_EQ(got["content_type"].toString(), "multipart/mixed");
        // Every line end CR LF, the "." line and the trailing blank intact.
        EXPECT_EQ(got["body"].toString(),
                  QStringLiteral("Data: 01-10-2024\r\nSociet\u00E0: Rossi\r\n.\r\nriga con blank \r\nfine\r\n"));
        const QJsonArray attachments = got["attachments"].toArray();
        // This must stop the test on failure, because the next line reads the first element.
        ASSERT_EQ(attachments.size(), 1);
        EXPECT_EQ(attachments[0].toObject()["name"].toString(), c.name);
        EXPECT_EQ(server.attachment(n, c.name), EveryByte());

        // The decoded values above would look the same under several encodings; the raw bytes show
        // which one was really used.
        const QByteArray raw = server.rawMessage(n);
        EXPECT_TRUE(raw.contains("Mime-Version: 1.0\r\n"));
        EXPECT_TRUE(raw.contains("Content-Type: text/plain; charset=UTF-8\r\n"));
        EXPECT_TRUE(raw.contains("Content-Transfer-Encoding: quoted-printable\r\n"));
        EXPECT_TRUE(raw.contains("Content-Transfer-Encoding: base64\r\n"));
        // In quoted-printable the accented letter becomes its two UTF-8 bytes, =C3=A0, and a blank
        // before a line end becomes =20 so that it is not lost on the way. The "." line arrives
        // single: SMTP doubles a leading dot in transit and the receiver removes it again, as a
        // bare one would end the message.
        EXPECT_TRUE(raw.contains("Data: 01-10-2024\r\nSociet=C3=A0: Rossi\r\n.\r\nriga con blank=20\r\nfine\r\n"));
        // A lone LF has to become a real CR LF line end before encoding. Encoded as data it would
        // appear as =0A.
        EXPECT_FALSE(raw.contains("=0A"));
        // Only the attachment carries a disposition, so the text part is not offered as a file.
        EXPECT_EQ(raw.count("Content-Disposition:"), 1);
        EXPECT_FALSE(raw.contains("filename=\"Batteria"));
    }
}

TEST(SmtpSend, LogOnWithThePasswordIsAccepted)
{
    SmtpTestServer server({QStringLiteral("--user"), QStringLiteral("mario")}, kPassword);
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    const SendResult r =
        SendSmtp(LocalAccount(server.port(), QStringLiteral("mario")), Password(kPassword), Message(), ShortLimits());
    EXPECT_TRUE(r.accepted) << r.description.toStdString();
    EXPECT_EQ(server.messages().size(), 1u);
}

// Each failure: where it happened, the code it carries, and nothing stored.
TEST(SmtpSend, FailuresNameTheirPhaseAndCode)
{
    // The curl code alone does not tell the cases apart. kSendError stands for both a refused
    // recipient and a missing log-on, and kLoginDenied for both a wrong password and the lack of a
    // common method; phase, reply code and the unsupported flag separate them. Reply code 0 means
    // that no refusing reply came.
    const struct {
        const char* what;
        QStringList serverArgs;
        QString user;
        SmtpPhase phase;
        int replyCode;
        int curlCode;
        bool unsupported;
        const char* text;
        SmtpFailure kind;
    } cases[] = {
        {"recipient refused",
         {"--refuse-rcpt", "ordini@zebo.example"},
         {},
         SmtpPhase::Recipient,
         550,
         curl_codes::kSendError,
         false,
         "550 5.1.1 Mailbox unavailable",
         SmtpFailure::RecipientRefused},
        {"message refused after the data",
         {"--refuse-data"},
         {},
         SmtpPhase::Data,
         554,
         curl_codes::kWeirdServerReply,
         false,
         "554 5.6.0 Message refused",
         SmtpFailure::MessageRefused},
        {"connection lost after the data",
         {"--drop-data"},
         {},
         SmtpPhase::Data,
         0,
         curl_codes::kRecvError,
         false,
         "",
         SmtpFailure::ConnectionLost},
        {"wrong password",
         {"--user", "mario"},
         "luigi",
         SmtpPhase::Login,
         535,
         curl_codes::kLoginDenied,
         false,
         "535",
         SmtpFailure::LogOnRefused},
        {"log-on required, none given",
         {"--user", "mario"},
         {},
         SmtpPhase::MailFrom,
         530,
         curl_codes::kSendError,
         false,
         "530",
         SmtpFailure::LogOnRequired},
        {"no common log-on method",
         {"--unknown-auth-only"},
         "mario",
         SmtpPhase::Login,
         0,
         curl_codes::kLoginDenied,
         true,
         "",
         SmtpFailure::LogOnUnsupported},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs its own server because the arguments set how it misbehaves. The password
        // goes along in every row, but without a user name it is not used, which is how the 530
        // row comes about.
        SmtpTestServer server(c.serverArgs, kPassword);
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        const SendResult r =
            SendSmtp(LocalAccount(server.port(), c.user), Password(kPassword), Message(), ShortLimits());
        ExpectFailure(r, c.phase, c.curlCode, c.unsupported, c.kind);
        EXPECT_EQ(r.replyCode, c.replyCode);
        // Every text starts with the empty one, so for rows without an expected text only the
        // check in ExpectFailure that the description is not empty counts.
        EXPECT_TRUE(r.description.startsWith(QLatin1String(c.text))) << r.description.toStdString();
        EXPECT_TRUE(server.messages().empty());
    }
}

// Linux lists the files mapped into the process here, so a library loaded at run time shows up by
// name. If the list cannot be opened the answer is false.
bool CurlLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libcurl");
}

TEST(SmtpSend, LibcurlIsLoadedAtTheFirstSendOnly)
{
    // This holds only while nothing in the process has loaded libcurl, so the test needs a process
    // of its own or must run before any test that sends.
    EXPECT_FALSE(CurlLoaded());
    ASSERT_TRUE(InitMailTransport());
    EXPECT_TRUE(CurlLoaded());
}

TEST(SmtpSend, AMissingTransportSendsNothingAndSaysWhy)
{
    // The directory exists but holds no library, so loading fails for that reason alone. It is
    // deleted when the test ends.
    QTemporaryDir empty;
    SetMailTransportDir(empty.path());
    EXPECT_FALSE(InitMailTransport());
    // A working server is up, so the failure below can only come from the missing transport, and
    // an empty store shows that nothing got through.
    SmtpTestServer server;
    ASSERT_TRUE(server.start());
    const SendResult r = SendSmtp(LocalAccount(server.port()), Password(), Message());
    EXPECT_FALSE(r.accepted);
    EXPECT_EQ(r.phase, SmtpPhase::Prepare);
    EXPECT_EQ(r.failure, SmtpFailure::TransportMissing);
    EXPECT_TRUE(r.description.contains(QLatin1String("tavix-smtp.so"))) << r.description.toStdString();
    EXPECT_TRUE(server.messages().empty());

    // Found later, it is used.
    SetMailTransportDir(QStringLiteral(TAVIX_PROGRAM_DIR));
    // The earlier failure must not be remembered: the same process sends as soon as the directory
    // is right. Setting it back also serves tests that run later in this process.
    EXPECT_TRUE(SendSmtp(LocalAccount(server.port()), Password(), Message()).accepted);
}

TEST(SmtpSend, ServerDownIsAConnectFailure)
{
    const SendResult r =
        SendSmtp(LocalAccount(ClosedPort(), QStringLiteral("mario")), Password(kPassword), Message(), ShortLimits());
    ExpectFailure(r, SmtpPhase::Connect, curl_codes::kCouldNotConnect, false, SmtpFailure::CannotConnect);
    // No connection came about, so there is no server reply to report.
    EXPECT_EQ(r.replyCode, 0);
}

TEST(SmtpSend, SilentServerTimesOutWithinTheLimit)
{
    SilentListener silent;
    ASSERT_GT(silent.port(), 0);
    QElapsedTimer clock;
    clock.start();
    const SendResult r = SendSmtp(LocalAccount(silent.port()), Password(), Message(), ShortLimits());
    // The 3 second limit plus 5 seconds of slack for a busy machine.
    EXPECT_LT(clock.elapsed(), 3000 + 5000);
    // The listener takes the connection but sends no greeting, and until the greeting arrives the
    // phase is still Connect.
    ExpectFailure(r, SmtpPhase::Connect, curl_codes::kOperationTimedOut, false, SmtpFailure::TimedOut);
}

// A server that takes the whole message and then never answers (nor answers
// the QUIT that follows) is given up once the reply wait has run out, not
// after a second wait for the QUIT.
TEST(SmtpSend, ServerSilentAfterTheMessageIsGivenUpAfterOneWait)
{
    SmtpTestServer server({QStringLiteral("--silent-after-data")});
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    SendLimits limits = ShortLimits();
    // One second more than the connect limit, so that the bounds below show which limit was at
    // work.
    limits.stallSeconds = 4;
    QElapsedTimer clock;
    clock.start();
    const SendResult r = SendSmtp(LocalAccount(server.port()), Password(), Message(), limits);
    const qint64 waited = clock.elapsed();
    ExpectFailure(r, SmtpPhase::Data, curl_codes::kOperationTimedOut, false, SmtpFailure::TimedOut);
    // With 4 seconds the wait must lie between 3500 and 6500 ms. Giving up at the connect limit,
    // 3000 ms, would fall below the range, and a second wait for the QUIT, about 8000 ms, above
    // it.
    EXPECT_GE(waited, limits.stallSeconds * 1000 - 500);
    EXPECT_LT(waited, limits.stallSeconds * 1000 + 2500);  // twice the wait before
    EXPECT_TRUE(server.messages().empty());
}

// The program's own limits are the ones documented: 20 s to connect, 60 s
// for a stalled transfer or an awaited reply.
TEST(SmtpSend, DefaultLimitsAreTheDocumentedOnes)
{
    const SendLimits limits;
    EXPECT_EQ(limits.connectSeconds, 20);
    EXPECT_EQ(limits.stallSeconds, 60);
    // With no file named, certificates are checked against the system's roots.
    EXPECT_TRUE(limits.caFile.isEmpty());
}

// A server started without a certificate does not offer STARTTLS. The send must then stop before
// log-on; going on unencrypted would put the password and the message on the wire in clear.
TEST(SmtpSend, StartTlsMissingIsUnsupported)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    MailAccount a = LocalAccount(server.port(), QStringLiteral("mario"));
    a.security = MailSecurity::StartTls;
    const SendResult r = SendSmtp(a, Password(kPassword), Message(), ShortLimits());
    ExpectFailure(r, SmtpPhase::Tls, curl_codes::kUseSslFailed, true, SmtpFailure::TlsNotOffered);
    EXPECT_TRUE(server.messages().empty());
}

TEST(SmtpSend, CertificatesAreCheckedAgainstTheTrustedRoots)
{
    const TestCertificate& cert = SharedCertificate();
    ASSERT_TRUE(cert.made);
    // STARTTLS begins in clear and then switches, while TLS encrypts from the first byte, for
    // which the server needs its extra argument. Certificate checks must work the same on both
    // paths.
    const struct {
        const char* what;
        MailSecurity security;
        QStringList extraArgs;
    } modes[] = {
        {"STARTTLS", MailSecurity::StartTls, {}},
        {"TLS", MailSecurity::Tls, {QStringLiteral("--tls")}},
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.what);
        SmtpTestServer server(QStringList{"--cert", cert.cert, "--key", cert.key, "--user", "mario"} + mode.extraArgs,
                              kPassword);
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        MailAccount a = LocalAccount(server.port(), QStringLiteral("mario"));
        a.security = mode.security;

        // The system's roots do not know the test's certificate.
        const SendResult refused = SendSmtp(a, Password(kPassword), Message(), ShortLimits());
        // The refusal comes in the Tls phase, ahead of Login, so the password has not been sent.
        ExpectFailure(refused, SmtpPhase::Tls, curl_codes::kPeerFailedVerification, false,
                      SmtpFailure::CertificateRefused);
        EXPECT_TRUE(server.messages().empty());

        // Trusted, the same session goes through.
        SendLimits trusted = ShortLimits();
        // The test's certificate is named as its own trusted root. Nothing else changes between
        // the two sends, so the first refusal was due to trust alone.
        trusted.caFile = cert.cert;
        const SendResult sent = SendSmtp(a, Password(kPassword), Message(), trusted);
        EXPECT_TRUE(sent.accepted) << sent.description.toStdString();
        // Exactly one message: the accepted send, with nothing left by the refused one.
        EXPECT_EQ(server.messages().size(), 1u);
    }
}

// Unsafe texts are refused before any connection is made.
TEST(SmtpSend, UnsafeTextsAreRefusedBeforeConnecting)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    const struct {
        const char* what;
        QString recipient;
        QString sender;
        QString user;
        MailSecurity security;
        QString serverName;
        SmtpFailure kind;
    } cases[] = {
        {"recipient with a line break", "a@x\r\nRCPT TO:<b@y>", "m@example.com", "", MailSecurity::None, "127.0.0.1",
         SmtpFailure::RecipientUnusable},
        {"recipient with <", "<a@x>", "m@example.com", "", MailSecurity::None, "127.0.0.1",
         SmtpFailure::RecipientUnusable},
        {"empty recipient", "  ", "m@example.com", "", MailSecurity::None, "127.0.0.1", SmtpFailure::RecipientUnusable},
        {"sender with a line break", "a@x", "m@example.com\nDATA", "", MailSecurity::None, "127.0.0.1",
         SmtpFailure::AccountUnusable},
        {"user with >", "a@x", "m@example.com", "mario>", MailSecurity::None, "127.0.0.1",
         SmtpFailure::AccountUnusable},
        {"clear password elsewhere", "a@x", "m@example.com", "mario", MailSecurity::None, "192.0.2.1",
         SmtpFailure::ClearTextPassword},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MailAccount a{c.serverName, server.port(), c.security, c.sender, c.user};
        OutgoingMail m = Message();
        // The recipient belongs to the mail and not to the account, so CheckAccount does not see
        // it and SendSmtp has to check it separately.
        m.recipient = c.recipient;
        const SendResult r = SendSmtp(a, Password(kPassword), m, ShortLimits());
        EXPECT_FALSE(r.accepted);
        EXPECT_EQ(r.failure, c.kind);
        EXPECT_EQ(r.phase, SmtpPhase::Prepare);
        EXPECT_FALSE(r.description.isEmpty());
        ExpectNoSecret(r);
    }
    EXPECT_TRUE(server.messages().empty());
}

TEST(SmtpSend, BlanksAroundTheRecipientAreIgnored)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    OutgoingMail m = Message();
    m.recipient = QStringLiteral("  ordini@zebo.example ");
    ASSERT_TRUE(SendSmtp(LocalAccount(server.port()), Password(), m, ShortLimits()).accepted);
    ASSERT_EQ(server.messages().size(), 1u);
    // The trimmed address must reach both the envelope and the To header.
    EXPECT_EQ(server.messages()[0]["rcpt_tos"].toArray(), QJsonArray{"ordini@zebo.example"});
    EXPECT_EQ(server.messages()[0]["to"].toString(), "ordini@zebo.example");
}

// Sends run on worker threads, each with its own copies, side by side.
TEST(SmtpSend, SendsFromWorkerThreads)
{
    // Loaded before the threads start, so that the two sends do not both meet the first loading of
    // the library.
    InitMailTransport();
    SmtpTestServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    // Each thread writes only its own element, so no lock is needed; the elements are read after
    // the join.
    SendResult results[2];
    std::thread workers[2];
    // The index is captured by value because the loop goes on changing it, and account and mail
    // are copies owned by the closure. The results are captured by reference and must outlive the
    // threads.
    for (int i = 0; i < 2; ++i)
        workers[i] = std::thread([&, i, account = LocalAccount(server.port()), mail = Message()] {
            results[i] = SendSmtp(account, Password(), mail, ShortLimits());
        });
    // A std::thread destroyed before it is joined ends the program, so no ASSERT, which would
    // leave the test early, may stand between the start and this loop.
    for (std::thread& w : workers)
        w.join();
    EXPECT_TRUE(results[0].accepted) << results[0].description.toStdString();
    EXPECT_TRUE(results[1].accepted) << results[1].description.toStdString();
    // Which message arrives first is open, so only their number is checked.
    EXPECT_EQ(server.messages().size(), 2u);
}
