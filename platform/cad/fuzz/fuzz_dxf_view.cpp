// A DXF drawing that imports can be painted, measured and picked.
#include "platform/cad/DxfImport.h"
#include "platform/cad/fuzz/View.h"

// libFuzzer runs this once before the first input, so the GUI is started by the time a drawing is
// painted.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startGui();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray in(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    cad::Document doc;
    cad::DxfLimits limits;
    // Low limits keep one small input from costing a long import and paint.
    limits.maxEntities = 100'000;
    limits.maxVertices = 100'000;
    limits.maxArrayCount = 1'000;
    if (cad::importDxfData(doc, in, limits).ok()) fuzz::view(doc);
    return 0;
}
