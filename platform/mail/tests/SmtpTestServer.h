#pragma once
// Test helpers for the mail transport: the Python SMTP test server run as a
// child process on 127.0.0.1, a port where nothing listens, a listener that
// never answers, and a self-made certificate. Every wait is bounded.

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace tavix::mail::testing {

class SmtpTestServer {
public:
    // args: options of smtp_test_server.py besides --port and --store;
    // password: the password it requires with --user (passed in its environment).
    explicit SmtpTestServer(QStringList args = {}, QString password = {});
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    // Starts the server; false (with the reason in error()) when it did not
    // report its port within a few seconds.
    bool start();
    int port() const { return port_; }
    const QString& error() const { return error_; }

    // What the server stored, oldest first: N.json as read, N.eml, attachments.
    std::vector<QJsonObject> messages() const;
    QByteArray rawMessage(int n) const;
    QByteArray attachment(int n, const QString& name) const;

private:
    QStringList args_;
    QString password_;
    QTemporaryDir store_;
    QProcess process_;
    int port_ = 0;
    QString error_;
};

// A port on 127.0.0.1 where nothing listens (bound, then released).
int ClosedPort();

// A socket on 127.0.0.1 that accepts connections into its backlog and never
// answers: a server that stalls.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A self-signed certificate for 127.0.0.1 and localhost, made with openssl.
struct TestCertificate {
    QTemporaryDir dir;
    QString cert;
    QString key;
    bool made = false;
};
const TestCertificate& SharedCertificate();

}  // namespace tavix::mail::testing
