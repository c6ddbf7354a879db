// A native drawing that loads can be painted, measured and picked.
#include "platform/cad/NativeFile.h"
#include "platform/cad/fuzz/View.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startGui();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray in = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    cad::DocState s;
    if (!cad::readNative(in, s).ok()) return 0;
    cad::Document doc;
    doc.replaceState(std::move(s));
    fuzz::view(doc);
    return 0;
}
