// Any byte string given to the DXF importer loads or fails cleanly.
#include "platform/cad/fuzz/Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cad::Document doc;
    if (fuzz::loadDxf(data, size, doc)) {
        doc.extents();
        cad::writeNative(doc);
    }
    return 0;
}
