// Any message file parses into a table of texts.
#include "core/Messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray in = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const tavix::MessageFile m = tavix::ParseMessages(in);
    if (m.texts.size() > tavix::kMaxMessageNumber + 1)
        std::abort();
    return 0;
}
