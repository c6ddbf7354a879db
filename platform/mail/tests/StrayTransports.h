#pragma once
// Folders in which the mail transport's name stands for something that is
// not this build's transport: nothing, a folder, a FIFO, a file that is not
// a library, and the stray modules built beside the tests.

#include "platform/mail/SmtpSend.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace tavix::mail::testing {

struct StrayTransport {
    const char* what;
    SmtpFailure failure;  // what the loader must answer
};

// Every stand-in, in a fixed order.
const std::vector<StrayTransport>& StrayTransports();

// A folder (inside `scratch`) in which the transport's name is the stand-in
// `n` of StrayTransports(); name it with SetMailTransportDir.
QString StrayTransportDir(int n, const QTemporaryDir& scratch);

// Runs `f` on a worker and waits for it (a generous limit). A worker still
// running then is taken to be blocked opening a FIFO in `folder`, which is
// opened for writing and closed so that the worker goes on; the answer is
// then false.
bool EndsWithoutAWriter(const std::function<void()>& f, const QString& folder);

}  // namespace tavix::mail::testing
