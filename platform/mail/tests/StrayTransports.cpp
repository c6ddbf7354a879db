/*
 * Pairs each bad occupant of the transport module's name with the failure expected for it, and
 * sets that occupant up on disk. `what` ties the parts together: it is the folder's name and
 * selects what StrayTransportDir() creates, so renaming an entry means changing both places.
 * EndsWithoutAWriter() then runs code against such a folder and frees it if it blocks on the FIFO.
 */
#include "StrayTransports.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavix::mail::testing {

namespace {

const QString kName = QStringLiteral("tavix-smtp.so");

}  // namespace

const std::vector<StrayTransport>& StrayTransports()
{
    static const std::vector<StrayTransport> all{
        {"missing", SmtpFailure::TransportMissing},
        {"folder", SmtpFailure::TransportNotAFile},
        {"fifo", SmtpFailure::TransportNotAFile},
        {"not-a-library", SmtpFailure::TransportNotLoadable},
        {"data-entry-points", SmtpFailure::TransportForeign},
        {"no-stamp", SmtpFailure::TransportForeign},
        {"other-version", SmtpFailure::TransportOtherVersion},
        {"stamped-data", SmtpFailure::TransportForeign},
    };
    return all;
}

QString StrayTransportDir(int n, const QTemporaryDir& scratch)
{
    const QString what = QString::fromLatin1(StrayTransports().at(static_cast<size_t>(n)).what);
    const QString built = QStringLiteral(TAVIX_STRAY_TRANSPORTS "/") + what;
    // The compiled modules are found here by folder name; the rest are made in `scratch`, where
    // "missing" gets a folder with nothing in it.
    if (QFile::exists(built + u'/' + kName))
        return built;
    const QString dir = scratch.filePath(what);
    QDir().mkpath(dir);
    const QString path = dir + u'/' + kName;
    if (what == QLatin1String("folder")) {
        QDir().mkpath(path);
    } else if (what == QLatin1String("fifo")) {
        ::mkfifo(QFile::encodeName(path).constData(), 0600);
    } else if (what == QLatin1String("not-a-library")) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray(4096, 'x'));
    }
    return dir;
}

bool EndsWithoutAWriter(const std::function<void()>& f, const QString& folder)
{
    std::future<void> done = std::async(std::launch::async, f);
    if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready)
        return true;
    // A reader blocked in open() on the FIFO goes on once a writer has come
    // and gone; the loop covers a reader that arrives a little late.
    const QByteArray fifo = QFile::encodeName(folder + u'/' + kName);
    while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        // Without a reader, a non-blocking open for writing fails at once instead of waiting, and
        // the loop tries again. The worker has to be released because the future from std::async
        // waits for it on destruction.
        const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    }
    return false;
}

}  // namespace tavix::mail::testing
