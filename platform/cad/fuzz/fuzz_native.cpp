// Any byte string given to the native reader loads or fails cleanly, and a
// drawing that loads saves back to the same bytes. Built with
// TAVIX_FUZZ_VIEW, a drawing that loads is also painted, measured and
// picked (View.h).
#include <cstdlib>

#include "platform/cad/NativeFile.h"

#ifdef TAVIX_FUZZ_VIEW
#include "platform/cad/fuzz/View.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startGui();
    return 0;
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray in = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    cad::DocState s;
    if (!cad::readNative(in, s).ok()) return 0;
    cad::Document doc;
    doc.replaceState(std::move(s));
#ifdef TAVIX_FUZZ_VIEW
    fuzz::view(doc);
    return 0;
#endif
    doc.extents();
    for (int i = 0; i < doc.blockCount(); ++i) doc.blockBox(doc.block(i).id, true);
    const QByteArray out = cad::writeNative(doc);
    cad::DocState again;
    if (!cad::readNative(out, again).ok()) std::abort();
    cad::Document doc2;
    doc2.replaceState(std::move(again));
    if (cad::writeNative(doc2) != out) std::abort();
    return 0;
}
