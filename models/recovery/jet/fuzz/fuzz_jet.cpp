// Any data page with any table layout (PageInput.h): its rows are read or
// refused, and no field of a row read lies outside that row.
#include "models/recovery/jet/fuzz/PageInput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tavix::jet::fuzz::PageInput in;
    if (tavix::jet::fuzz::readPageInput(data, size, in) && !tavix::jet::fuzz::rowsStayInside(in))
        std::abort();
    return 0;
}
