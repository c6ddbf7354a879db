#include "platform/mail/SmtpSend.h"

#include "platform/mail/SmtpTransport.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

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
    SmtpFailure fault = SmtpFailure::None;  // when send is null
    QString detail;                         // the path, and the reason where the system gives one
};

Transport Refused(SmtpFailure fault, QString detail)
{
    Transport t;
    t.fault = fault;
    t.detail = std::move(detail);
    return t;
}

// The symbol `name` of `module` as its symbol table describes it (kind and
// size), with its address; null when there is no such symbol, or what is
// found there goes by another name.
const ElfW(Sym) * SymbolEntry(void* module, const char* name, void** address)
{
    void* at = dlsym(module, name);
    if (!at)
        return nullptr;
    Dl_info info{};
    void* entry = nullptr;
    if (dladdr1(at, &info, &entry, RTLD_DL_SYMENT) == 0 || !entry || info.dli_saddr != at || !info.dli_sname
        || std::strcmp(info.dli_sname, name) != 0)
        return nullptr;
    *address = at;
    return static_cast<const ElfW(Sym)*>(entry);
}

// Code or data (the same field in 32- and 64-bit tables).
unsigned KindOf(const ElfW(Sym) * entry)
{
    return ELF64_ST_TYPE(entry->st_info);
}

// The entry point `name` when it is code.
void* Function(void* module, const char* name)
{
    void* at = nullptr;
    const ElfW(Sym)* entry = SymbolEntry(module, name, &at);
    return entry && KindOf(entry) == STT_FUNC ? at : nullptr;
}

// Checks the module's stamp, then finds its entry points; calls nothing.
Transport Bind(void* module, const QString& path)
{
    void* at = nullptr;
    const ElfW(Sym)* entry = SymbolEntry(module, kTransportVersion, &at);
    if (!entry || KindOf(entry) != STT_OBJECT || entry->st_size < sizeof(TransportStamp))
        return Refused(SmtpFailure::TransportForeign, path);
    TransportStamp stamp{};
    std::memcpy(&stamp, at, sizeof stamp);
    if (stamp.magic != kTransportMagic)
        return Refused(SmtpFailure::TransportForeign, path);
    if (std::memcmp(&stamp, &kTransportStamp, sizeof stamp) != 0)
        return Refused(SmtpFailure::TransportOtherVersion, path);
    Transport t;
    t.init = reinterpret_cast<TransportInit>(Function(module, kTransportInit));
    t.send = reinterpret_cast<TransportSend>(Function(module, kTransportSend));
    if (!t.init || !t.send)
        return Refused(SmtpFailure::TransportForeign, path);
    return t;
}

// Loads the module at `path` when it is a regular file (the loader would
// wait for ever on a FIFO) that the system's loader accepts, and binds it.
// A module refused after loading is unloaded again.
Transport Load(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    struct stat st {};
    if (::stat(file.constData(), &st) != 0) {
        const int e = errno;
        const QString why = path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(e));
        return Refused(e == ENOENT || e == ENOTDIR ? SmtpFailure::TransportMissing : SmtpFailure::TransportNotLoadable,
                       why);
    }
    if (!S_ISREG(st.st_mode))
        return Refused(SmtpFailure::TransportNotAFile, path);
    void* module = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        return Refused(SmtpFailure::TransportNotLoadable, why ? QString::fromLocal8Bit(why) : path);
    }
    Transport t = Bind(module, path);
    if (!t.send)
        dlclose(module);
    return t;
}

// Loads the module on the first call; a module that was refused is tried
// again at the next send (it may have been installed meanwhile).
Transport LoadTransport()
{
    std::lock_guard lock(TransportMutex());
    static Transport loaded;
    if (loaded.send)
        return loaded;
    QString dir = TransportDir();
    if (dir.isEmpty())
        dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
    Transport t = Load(dir + u'/' + QString::fromLatin1(kTransportModule));
    if (!t.send)
        return t;
    t.init();
    loaded = t;
    return loaded;
}

}  // namespace

bool IsTransportFault(SmtpFailure failure)
{
    switch (failure) {
    case SmtpFailure::TransportMissing:
    case SmtpFailure::TransportNotAFile:
    case SmtpFailure::TransportNotLoadable:
    case SmtpFailure::TransportForeign:
    case SmtpFailure::TransportOtherVersion: return true;
    default: return false;
    }
}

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
        result.failure = t.fault;
        result.description = t.detail;
        return result;
    }
    t.send(&account, &password, &mail, &limits, &result);
    return result;
}

}  // namespace tavix::mail
