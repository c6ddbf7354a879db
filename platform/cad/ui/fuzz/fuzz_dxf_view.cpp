// A drawing the dxf reader loads can be painted, measured and picked.
#include "platform/cad/fuzz/Readers.h"
#include "platform/cad/ui/fuzz/View.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startGui();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cad::Document doc;
    if (fuzz::loadDxf(data, size, doc))
        fuzz::view(doc);
    return 0;
}
