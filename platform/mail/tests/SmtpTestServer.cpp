/*
 * Runs a Python SMTP server as a child process and reads back what it stored, beside helpers for
 * failing endpoints and a throwaway certificate. start() hands the child a temporary folder and
 * the password, then takes port_ from a line the child prints; the reading methods look only in
 * that folder. ClosedPort() and SilentListener share BindLoopback() and differ in whether the
 * socket is closed or set listening.
 */
#include "SmtpTestServer.h"

#include "platform/mail/SmtpSend.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcessEnvironment>

#include <algorithm>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavix::mail::testing {

namespace {

// Applies separately to the launch, to the wait for the port line and to openssl, so start() may
// take about twice this.
constexpr int kStartMs = 15000;
constexpr int kStopMs = 5000;

// A socket bound to 127.0.0.1 on an ephemeral port; its port through `port`.
int BindLoopback(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free one, known only after bind(); getsockname() then fills
    // addr with it. On failure `port` keeps the caller's value, so ClosedPort() and SilentListener
    // report 0.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}

}  // namespace

// Whatever links the test server runs from another folder than the
// programs: its sends find the transport module where the programs are built.
static const bool kTransportDirSet = [] {
    tavix::mail::SetMailTransportDir(QStringLiteral(TAVIX_PROGRAM_DIR));
    return true;
}();

SmtpTestServer::SmtpTestServer(QStringList args, QString password)
    : args_(std::move(args)), password_(std::move(password))
{}

// Gives the child five seconds to end by itself and five more after the kill. Members are
// destroyed in reverse order, process_ before store_, so the folder goes after the process.
SmtpTestServer::~SmtpTestServer()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.closeWriteChannel();  // the server ends when its input closes
    if (!process_.waitForFinished(kStopMs)) {
        process_.kill();
        process_.waitForFinished(kStopMs);
    }
}

bool SmtpTestServer::start()
{
    if (!store_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SMTP_TEST_PASSWORD"), password_);
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    QStringList all{QStringLiteral(TAVIX_MAIL_TEST_SERVER), QStringLiteral("--port"), QStringLiteral("0"),
                    QStringLiteral("--store"), store_.path()};
    all += args_;
    process_.start(QStringLiteral(TAVIX_SYSTEM_PYTHON3), all);
    if (!process_.waitForStarted(kStartMs)) {
        error_ = process_.errorString();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    QByteArray out;
    // A read may bring only part of a line, so the pieces gather in `out` until it ends in a line
    // break: "PORT 40" followed by "123\n" gives 40123. The 200 ms wait lets the loop notice early
    // that the child has exited.
    while (clock.elapsed() < kStartMs) {
        if (process_.canReadLine() || process_.waitForReadyRead(200))
            out += process_.readLine();
        const int at = out.indexOf("PORT ");
        if (at >= 0 && out.endsWith('\n')) {
            port_ = out.mid(at + 5).trimmed().toInt();
            return port_ > 0;
        }
        if (process_.state() == QProcess::NotRunning)
            break;
    }
    error_ = QString::fromUtf8(out + process_.readAllStandardError());
    return false;
}

// Counts up from 1.json and stops at the first number without a file. A file that does not parse
// still takes its place, as an empty object.
std::vector<QJsonObject> SmtpTestServer::messages() const
{
    std::vector<QJsonObject> out;
    for (int n = 1;; ++n) {
        QFile f(QDir(store_.path()).filePath(QStringLiteral("%1.json").arg(n)));
        if (!f.open(QIODevice::ReadOnly))
            break;
        out.push_back(QJsonDocument::fromJson(f.readAll()).object());
    }
    return out;
}

QByteArray SmtpTestServer::rawMessage(int n) const
{
    QFile f(QDir(store_.path()).filePath(QStringLiteral("%1.eml").arg(n)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray SmtpTestServer::attachment(int n, const QString& name) const
{
    QFile f(QDir(store_.path()).filePath(QStringLiteral("%1-%2").arg(n).arg(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int ClosedPort()
{
    int port = 0;
    const int fd = BindLoopback(port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

// The kernel completes connections for a listening socket by itself; as accept() is never called,
// a client connects and then waits. port() is 0 when the setup failed.
SilentListener::SilentListener()
{
    fd_ = BindLoopback(port_);
    if (fd_ >= 0 && ::listen(fd_, 4) != 0) {
        ::close(fd_);
        fd_ = -1;
        port_ = 0;
    }
}

SilentListener::~SilentListener()
{
    if (fd_ >= 0)
        ::close(fd_);
}

const TestCertificate& SharedCertificate()
{
    // Made on the first call and shared by later ones; the object is never deleted, so the
    // reference stays valid until the process ends.
    static TestCertificate* made = [] {
        auto* c = new TestCertificate;
        c->cert = c->dir.filePath(QStringLiteral("cert.pem"));
        c->key = c->dir.filePath(QStringLiteral("key.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral(TAVIX_OPENSSL),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                       QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"), QStringLiteral("-keyout"), c->key,
                       QStringLiteral("-out"), c->cert});
        c->made = openssl.waitForFinished(kStartMs) && openssl.exitCode() == 0 && QFile::exists(c->cert);
        return c;
    }();
    return *made;
}

}  // namespace tavix::mail::testing
