// Any byte string given to the DXF importer loads or fails cleanly. Built
// with TAVIX_FUZZ_VIEW, a drawing that loads is also painted, measured and
// picked (View.h).
#include "platform/cad/DxfImport.h"

#ifdef TAVIX_FUZZ_VIEW
#include "platform/cad/fuzz/View.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startGui();
    return 0;
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray in(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    cad::Document doc;
    cad::DxfLimits limits;
    limits.maxEntities = 100'000;
    limits.maxVertices = 100'000;
    limits.maxArrayCount = 1'000;
    if (cad::importDxfData(doc, in, limits).ok()) {
        doc.extents();
        cad::writeNative(doc);
#ifdef TAVIX_FUZZ_VIEW
        fuzz::view(doc);
#endif
    }
    return 0;
}
