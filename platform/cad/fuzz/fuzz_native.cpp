// Any byte string given to the native reader loads or fails cleanly, a
// drawing that loads keeps within the drawing's range and saves back to the
// same bytes.
#include "platform/cad/fuzz/Readers.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cad::Document doc;
    if (!fuzz::loadNative(data, size, doc))
        return 0;
    if (!fuzz::withinRange(doc))
        std::abort();
    for (int i = 0; i < doc.blockCount(); ++i)
        doc.blockBox(doc.block(i).id, true);
    const QByteArray out = cad::writeNative(doc);
    cad::DocState again;
    if (!cad::readNative(out, again).ok())
        std::abort();
    cad::Document doc2;
    doc2.replaceState(std::move(again));
    if (cad::writeNative(doc2) != out)
        std::abort();
    return 0;
}
