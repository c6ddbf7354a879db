// A module that stands where the mail transport is looked for but is not
// this build's transport. Built once per kind (STRAY_KIND), each into a
// folder of its own under the real module's name. Whatever of it the
// program called would end the test: its entry points, where they are
// code, abort.

#include "platform/mail/SmtpTransport.h"

#include <cstdlib>

#define STRAY_DATA_ENTRY_POINTS 1  // no stamp, the entry points' names are data
#define STRAY_NO_STAMP 2           // the entry points are code, there is no stamp
#define STRAY_OTHER_VERSION 3      // the entry points are code, the stamp is another version's
#define STRAY_STAMPED_DATA 4       // this build's stamp, the entry points' names are data

namespace {

constexpr tavix::mail::TransportStamp OtherVersion()
{
    tavix::mail::TransportStamp stamp = tavix::mail::kTransportStamp;
    stamp.version += 1;
    return stamp;
}

}  // namespace

extern "C" {

#if STRAY_KIND == STRAY_OTHER_VERSION || STRAY_KIND == STRAY_STAMPED_DATA
extern const tavix::mail::TransportStamp tavix_smtp_version;
#if STRAY_KIND == STRAY_OTHER_VERSION
const tavix::mail::TransportStamp tavix_smtp_version = OtherVersion();
#else
const tavix::mail::TransportStamp tavix_smtp_version = tavix::mail::kTransportStamp;
#endif
#endif

#if STRAY_KIND == STRAY_DATA_ENTRY_POINTS || STRAY_KIND == STRAY_STAMPED_DATA
extern const char tavix_smtp_init[];
extern const char tavix_smtp_send[];
const char tavix_smtp_init[] = "not code";
const char tavix_smtp_send[] = "not code either";
#else
void tavix_smtp_init()
{
    std::abort();
}
void tavix_smtp_send(const void*, const void*, const void*, const void*, void*)
{
    std::abort();
}
#endif

}  // extern "C"
