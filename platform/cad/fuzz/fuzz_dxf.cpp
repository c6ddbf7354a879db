// Any byte string given to the DXF importer loads or fails cleanly, and a
// drawing that loads keeps within the drawing's range.
#include "platform/cad/fuzz/Readers.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cad::Document doc;
    if (fuzz::loadDxf(data, size, doc)) {
        if (!fuzz::withinRange(doc))
            std::abort();
        cad::writeNative(doc);
    }
    return 0;
}
