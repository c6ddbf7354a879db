#pragma once
// The entry points of the SMTP transport module (tavix-smtp.so), which the
// loader in SmtpSend.cpp finds by name. Both sides are built from this one
// header in one build, so they pass the C++ values themselves.

#include "platform/mail/SmtpSend.h"

namespace tavix::mail {

// The module's file name, and where the program looks for it: beside its
// own executable, unless SetMailTransportDir says otherwise.
inline constexpr const char* kTransportModule = "tavix-smtp.so";

// Initialises libcurl once for the process (thread-safe).
using TransportInit = void (*)();
inline constexpr const char* kTransportInit = "tavix_smtp_init";

// One SMTP session, as SendSmtp describes it.
using TransportSend = void (*)(const MailAccount* account, const Password* password, const OutgoingMail* mail,
                               const SendLimits* limits, SendResult* result);
inline constexpr const char* kTransportSend = "tavix_smtp_send";

}  // namespace tavix::mail
