#include "platform/mail/SmtpSend.h"

#include "platform/mail/SmtpTransport.h"

#include <QFile>
#include <QFileInfo>

#include <mutex>

#include <dlfcn.h>

namespace tavix::mail {

namespace {

std::mutex& TransportMutex()
{
    static std::mutex m;
    return m;
}

QString& TransportDir()
{
    static QString dir;
    return dir;
}

// The module's entry points once loaded, or why it could not be.
struct Transport {
    TransportInit init = nullptr;
    TransportSend send = nullptr;
    QString error;
};

// Loads the module on the first call; a module that failed to load is
// tried again at the next send (it may have been installed meanwhile).
Transport LoadTransport()
{
    std::lock_guard lock(TransportMutex());
    static Transport loaded;
    if (loaded.send)
        return loaded;
    QString dir = TransportDir();
    if (dir.isEmpty())
        dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
    const QString path = dir + u'/' + QString::fromLatin1(kTransportModule);
    Transport t;
    void* module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        t.error = why ? QString::fromLocal8Bit(why) : path;
        return t;
    }
    t.init = reinterpret_cast<TransportInit>(dlsym(module, kTransportInit));
    t.send = reinterpret_cast<TransportSend>(dlsym(module, kTransportSend));
    if (!t.init || !t.send) {
        t.error = path + QStringLiteral(": not a mail transport");
        t.send = nullptr;
        return t;
    }
    t.init();
    loaded = t;
    return loaded;
}

}  // namespace

bool InitMailTransport()
{
    return LoadTransport().send != nullptr;
}

void SetMailTransportDir(const QString& dir)
{
    std::lock_guard lock(TransportMutex());
    TransportDir() = dir;
}

SendResult SendSmtp(const MailAccount& account, const Password& password, const OutgoingMail& mail,
                    const SendLimits& limits)
{
    const Transport t = LoadTransport();
    SendResult result;
    if (!t.send) {
        result.description = QStringLiteral("The mail transport could not be loaded: ") + t.error;
        return result;
    }
    t.send(&account, &password, &mail, &limits, &result);
    return result;
}

}  // namespace tavix::mail
