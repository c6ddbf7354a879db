#pragma once
// The two drawing readers as the fuzz targets call them: true when the
// bytes loaded into doc.

#include "platform/cad/DxfImport.h"
#include "platform/cad/NativeFile.h"

#include <cmath>

namespace fuzz {

inline bool loadNative(const uint8_t* data, size_t size, cad::Document& doc)
{
    const QByteArray in = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    cad::DocState s;
    if (!cad::readNative(in, s).ok())
        return false;
    doc.replaceState(std::move(s));
    return true;
}

inline bool loadDxf(const uint8_t* data, size_t size, cad::Document& doc)
{
    const QByteArray in(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    cad::DxfLimits limits;
    limits.maxEntities = 100'000;
    limits.maxVertices = 100'000;
    limits.maxArrayCount = 1'000;
    return cad::importDxfData(doc, in, limits).ok();
}

// Whether what a reader loaded keeps within the drawing's range: the
// extents of its pages and the box of every block.
inline bool withinRange(const cad::Document& doc)
{
    auto in = [](const cad::Box& b) {
        return b.empty()
               || (std::fabs(b.x1) <= cad::kMaxCoordinate && std::fabs(b.y1) <= cad::kMaxCoordinate
                   && std::fabs(b.x2) <= cad::kMaxCoordinate && std::fabs(b.y2) <= cad::kMaxCoordinate);
    };
    if (!in(doc.extents()))
        return false;
    for (int i = 0; i < doc.blockCount(); ++i)
        if (!in(doc.blockBox(doc.block(i).id, false)))
            return false;
    return true;
}

}  // namespace fuzz
