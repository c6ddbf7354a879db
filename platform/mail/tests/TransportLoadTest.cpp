// The loader of the transport module against what may stand under its
// name: nothing, a folder, a FIFO, a file that is not a library, and
// modules of another build (entry points that are data, no stamp, another
// version's stamp). Invariants: nothing of a refused module is called (the
// stray modules' entry points abort); no send waits on the file; each
// refusal names its kind and the module's path; nothing is sent; the right
// module, found later, is used.

#include "SmtpTestServer.h"
#include "StrayTransports.h"
#include "platform/mail/SmtpSend.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavix::mail;
using namespace tavix::mail::testing;

namespace {

MailAccount Local(int port)
{
    return MailAccount{
        QStringLiteral("127.0.0.1"), port, MailSecurity::None, QStringLiteral("mario.rossi@example.com"), {}};
}

OutgoingMail Message()
{
    OutgoingMail m;
    m.recipient = QStringLiteral("ordini@zebo.example");
    m.subject = QStringLiteral("Invio disegno");
    m.body = QStringLiteral("Intestazione\r\n");
    m.attachment = QByteArray("TVX");
    m.attachmentName = QStringLiteral("Quadro 1.tvx");
    return m;
}

// The transport module is mapped into this process.
bool TransportLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("tavix-smtp.so");
}

}  // namespace

TEST(TransportLoad, WhatIsNotThisBuildsModuleIsRefusedBeforeAnythingOfItRuns)
{
    // A module once loaded stays for the process: this test runs alone (as ctest runs every test).
    ASSERT_FALSE(TransportLoaded());
    SmtpTestServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    QTemporaryDir scratch;
    for (int n = 0; n < static_cast<int>(StrayTransports().size()); ++n) {
        const StrayTransport& stray = StrayTransports()[static_cast<size_t>(n)];
        SCOPED_TRACE(stray.what);
        const QString dir = StrayTransportDir(n, scratch);
        SetMailTransportDir(dir);
        SendResult r;
        bool usable = true;
        EXPECT_TRUE(EndsWithoutAWriter(
            [&] {
                r = SendSmtp(Local(server.port()), Password(), Message());
                usable = InitMailTransport();
            },
            dir))
            << "the send waited on the file";
        EXPECT_FALSE(usable);
        EXPECT_FALSE(r.accepted);
        EXPECT_EQ(r.failure, stray.failure);
        EXPECT_TRUE(IsTransportFault(r.failure));
        EXPECT_EQ(r.phase, SmtpPhase::Prepare);
        EXPECT_EQ(r.curlCode, 0);
        EXPECT_TRUE(r.description.contains(dir + QStringLiteral("/tavix-smtp.so"))) << r.description.toStdString();
    }
    EXPECT_TRUE(server.messages().empty());

    // The module of this build, found later, is used.
    SetMailTransportDir(QStringLiteral(TAVIX_PROGRAM_DIR));
    EXPECT_TRUE(InitMailTransport());
    EXPECT_TRUE(SendSmtp(Local(server.port()), Password(), Message()).accepted);
    EXPECT_EQ(server.messages().size(), 1u);
}

// The faults of the module are told apart from those of the session.
TEST(TransportLoad, OnlyTheModulesFaultsAreTransportFaults)
{
    for (const SmtpFailure f : {SmtpFailure::None, SmtpFailure::AccountUnusable, SmtpFailure::CannotConnect,
                                SmtpFailure::TlsNotOffered, SmtpFailure::LogOnRefused, SmtpFailure::Other})
        EXPECT_FALSE(IsTransportFault(f)) << static_cast<int>(f);
}
