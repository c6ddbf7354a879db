// The transport's cost per message: libcurl's session, its MIME encoders and
// our header values, against a minimal SMTP sink on 127.0.0.1 that answers
// every command and discards the data (so the figures are not the sink's).
// Targets: a 20 MB attachment under 0.3 s; a 20 KB one (a panel's size)
// under 5 ms, which shows any fixed stall per message. A 1 MB send to the
// Python test server is given for reference.

#include "platform/mail/SmtpSend.h"
#include "platform/mail/tests/SmtpTestServer.h"

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

using namespace tavix::mail;

namespace {

// One connection at a time; every wait bounded by kWaitMs.
class SmtpSink {
public:
    // The port is left at zero, so the kernel picks a free one and getsockname reads it back. The
    // socket is already listening before the thread starts, so a client may connect as soon as the
    // constructor returns; its connection waits in the backlog until run() accepts it.
    SmtpSink()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        ::listen(fd_, 8);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    // The socket is closed only after the join, since the thread polls it until it sees stop_;
    // that takes up to one kWaitMs.
    ~SmtpSink()
    {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }

private:
    static constexpr int kWaitMs = 200;
    static constexpr int kIdleRounds = 50;  // 10 s without a byte ends a connection

    // True also on a hang-up or a socket error, which the accept or recv that follows then
    // reports.
    bool readable(int fd) const
    {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, kWaitMs) > 0;
    }

    void run()
    {
        while (!stop_) {
            // accept would block without limit; polling first lets the loop look at stop_ every
            // 200 ms.
            if (!readable(fd_))
                continue;
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0)
                continue;
            serve(c);
            ::close(c);
        }
    }

    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the process. The error is dropped: the next recv notices the loss.
    static void say(int c, const char* text) { (void)!::send(c, text, std::strlen(text), MSG_NOSIGNAL); }

    // TCP keeps no line boundaries, so bytes gather in pending and the inner loop takes out every
    // complete command or end of data before the next recv.
    void serve(int c)
    {
        say(c, "220 sink\r\n");
        std::string pending;
        bool inData = false;
        char buf[1 << 16];
        int idle = 0;
        while (!stop_ && idle < kIdleRounds) {
            if (!readable(c)) {
                ++idle;
                continue;
            }
            idle = 0;
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0)
                return;
            pending.append(buf, static_cast<size_t>(n));
            for (;;) {
                if (inData) {
                    const size_t end = pending.find("\r\n.\r\n");
                    // The terminator has five bytes, so at most four of them can have arrived
                    // without a match. Keeping four finds one split between two reads and holds
                    // pending to about one buffer, whatever the attachment's size.
                    if (end == std::string::npos) {
                        // Discard all but a tail that may hold a split terminator.
                        if (pending.size() > 4)
                            pending.erase(0, pending.size() - 4);
                        break;
                    }
                    // Whatever follows the terminator stays in pending and is read as the next
                    // command.
                    pending.erase(0, end + 5);
                    inData = false;
                    say(c, "250 OK\r\n");
                    continue;
                }
                const size_t eol = pending.find("\r\n");
                if (eol == std::string::npos)
                    break;
                const std::string line = pending.substr(0, eol);
                pending.erase(0, eol + 2);
                if (line.rfind("EHLO", 0) == 0) {
                    say(c, "250-sink\r\n250 8BITMIME\r\n");
                } else if (line.rfind("DATA", 0) == 0) {
                    say(c, "354 go on\r\n");
                    inData = true;
                    // The line end of the DATA command was erased with it. Put back, it lets an
                    // empty message, which is just a dot and CR LF, match the five-byte
                    // terminator.
                    pending.insert(0, "\r\n");  // the data may end at once
                } else if (line.rfind("QUIT", 0) == 0) {
                    say(c, "221 bye\r\n");
                    return;
                } else {
                    say(c, "250 OK\r\n");
                }
            }
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

OutgoingMail Message(qsizetype attachmentBytes)
{
    // The date stays invalid, so each send stamps the current time.
    OutgoingMail m;
    m.recipient = QStringLiteral("ordini@zebo.example");
    m.subject = QStringLiteral("Invio disegno");
    m.body = QStringLiteral("Data: 01-10-2024\r\nRossi S.p.A.\r\n").repeated(8);
    m.attachment.resize(attachmentBytes);
    // The product alone would repeat every 256 bytes; the shifted index varies it. Byte 0 is 0,
    // while byte 256 is 0 ^ 2 = 2.
    for (qsizetype i = 0; i < attachmentBytes; ++i)
        m.attachment[i] = static_cast<char>((i * 131) ^ (i >> 7));
    m.attachmentName = QStringLiteral("Quadro 1.tvx");
    return m;
}

MailAccount Local(int port)
{
    return MailAccount{QStringLiteral("127.0.0.1"), port, MailSecurity::None, QStringLiteral("m@example.com"), {}};
}

void SendToSink(benchmark::State& state)
{
    // Loading the module happens here, outside the timed loop, so the first iteration does not
    // carry it.
    InitMailTransport();
    SmtpSink sink;
    const OutgoingMail m = Message(state.range(0));
    for (auto _ : state) {
        // Each iteration is a whole session with its own connection, from greeting to QUIT.
        const SendResult r = SendSmtp(Local(sink.port()), Password(), m);
        if (!r.accepted)
            state.SkipWithError(r.description.toUtf8().constData());
    }
    // Counts the attachment's own bytes, not the third that base64 adds on the wire.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
// Wall-clock time, because CPU time would leave out the waits for the server's replies, where a
// stall would show.
BENCHMARK(SendToSink)->Arg(20 * 1024)->Arg(20 * 1024 * 1024)->Unit(benchmark::kMillisecond)->UseRealTime();

void SendToPythonServer(benchmark::State& state)
{
    InitMailTransport();
    tavix::mail::testing::SmtpTestServer server;
    if (!server.start()) {
        state.SkipWithError("the Python test server did not start");
        return;
    }
    const OutgoingMail m = Message(state.range(0));
    for (auto _ : state) {
        const SendResult r = SendSmtp(Local(server.port()), Password(), m);
        if (!r.accepted)
            state.SkipWithError(r.description.toUtf8().constData());
    }
}
BENCHMARK(SendToPythonServer)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
