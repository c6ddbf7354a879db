#include "core/FileCopy.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavix {

namespace {

// Closes a descriptor on every way out.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int reset()
    {
        const int rc = fd_ >= 0 ? ::close(fd_) : 0;
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

bool writeAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// Moves tmp to dst unless dst exists. EEXIST when it does.
int linkNoReplace(const QByteArray& tmp, const QByteArray& dst)
{
    if (::renameat2(AT_FDCWD, tmp.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: a hard link never replaces either.
    if (::link(tmp.constData(), dst.constData()) == 0) {
        ::unlink(tmp.constData());
        return 0;
    }
    if (errno != EPERM && errno != ENOTSUP)
        return errno;
    // Neither: the check and the move are two steps, the best such a
    // file system allows.
    struct stat st;
    if (::stat(dst.constData(), &st) == 0)
        return EEXIST;
    return ::rename(tmp.constData(), dst.constData()) == 0 ? 0 : errno;
}

}  // namespace

int CopyFileAtomically(const QString& src, const QString& dst, WhenTargetExists existing, QString* why)
{
    const QByteArray from = QFile::encodeName(src);
    const QByteArray to = QFile::encodeName(dst);
    const QFileInfo target(dst);
    QByteArray tmp =
        QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    bool tmpMade = false;

    auto fail = [&](int number) {
        if (tmpMade)
            ::unlink(tmp.constData());
        if (why)
            *why = QStringLiteral("%1 -> %2: %3").arg(src, dst, QString::fromLocal8Bit(std::strerror(number)));
        return number;
    };

    Fd in(::open(from.constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        return fail(errno);
    struct stat st;
    if (::fstat(in.get(), &st) != 0)
        return fail(errno);
    if (!S_ISREG(st.st_mode))
        return fail(EISDIR);

    Fd out(::mkostemp(tmp.data(), O_CLOEXEC));
    if (out.get() < 0)
        return fail(errno);
    tmpMade = true;

    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(errno);
        if (n == 0)
            break;
        if (!writeAll(out.get(), buffer, n))
            return fail(errno != 0 ? errno : EIO);
    }
    if (::fchmod(out.get(), (st.st_mode & 07777) | S_IRUSR | S_IWUSR) != 0)
        return fail(errno);
    // On disk before it has the target's name: a crash never leaves an
    // empty database where the user's models belong.
    if (::fsync(out.get()) != 0)
        return fail(errno);
    if (out.reset() != 0)
        return fail(errno);

    if (existing == WhenTargetExists::Replace) {
        if (::rename(tmp.constData(), to.constData()) != 0)
            return fail(errno);
        return 0;
    }
    const int moved = linkNoReplace(tmp, to);
    if (moved == EEXIST) {
        ::unlink(tmp.constData());
        return 0;
    }
    if (moved != 0)
        return fail(moved);
    return 0;
}

}  // namespace tavix
