#pragma once
// The entry points of the SMTP transport module (tavix-smtp.so), which the
// loader in SmtpSend.cpp finds by name. Both sides are built from this one
// header in one build, so they pass the C++ values themselves; the module's
// stamp says which build it belongs to, and the loader reads it before it
// calls anything.

#include "platform/mail/SmtpSend.h"

#include <QtGlobal>

#include <cstdint>

#if !defined(TAVIX_VERSION_MAJOR) || !defined(TAVIX_VERSION_MINOR) || !defined(TAVIX_VERSION_PATCH)
#error "The transport's stamp needs the program's version (TAVIX_VERSION_MAJOR, _MINOR, _PATCH)."
#endif

namespace tavix::mail {

// The module's file name, and where the program looks for it: beside its
// own executable, unless SetMailTransportDir says otherwise.
inline constexpr const char* kTransportModule = "tavix-smtp.so";

// What a module and the program must share before one may call the other:
// the program's version, the revision of the entry points, the Qt they were
// built with and the sizes of the values passed. Exported by the module as
// data, so reading it runs nothing of the module's.
struct TransportStamp {
    std::uint32_t magic;
    std::uint32_t revision;
    std::uint32_t version;  // major << 16 | minor << 8 | patch
    std::uint32_t qtVersion;
    std::uint32_t sizes[5];
};
inline constexpr std::uint32_t kTransportMagic = 0x54565853;  // "TVXS"
// Raised whenever the entry points or what they pass change.
inline constexpr std::uint32_t kTransportRevision = 1;
inline constexpr TransportStamp kTransportStamp{
    kTransportMagic,
    kTransportRevision,
    (TAVIX_VERSION_MAJOR << 16) | (TAVIX_VERSION_MINOR << 8) | TAVIX_VERSION_PATCH,
    QT_VERSION,
    {sizeof(MailAccount), sizeof(Password), sizeof(OutgoingMail), sizeof(SendLimits), sizeof(SendResult)},
};
inline constexpr const char* kTransportVersion = "tavix_smtp_version";

// Initialises libcurl once for the process (thread-safe).
using TransportInit = void (*)();
inline constexpr const char* kTransportInit = "tavix_smtp_init";

// One SMTP session, as SendSmtp describes it.
using TransportSend = void (*)(const MailAccount* account, const Password* password, const OutgoingMail* mail,
                               const SendLimits* limits, SendResult* result);
inline constexpr const char* kTransportSend = "tavix_smtp_send";

}  // namespace tavix::mail
