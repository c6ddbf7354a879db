// Any byte string given to the DXF importer loads or fails cleanly.
#include "platform/cad/DxfImport.h"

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
    }
    return 0;
}
