#pragma once
// Drawing colours are COLORREF values: 0x00BBGGRR in the low bytes, flags
// in the high byte (ignored for drawing).

#include "platform/cad/Entity.h"

#include <QColor>

namespace cad::ui {

inline QColor toQColor(Colour c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
inline Colour fromQColor(const QColor& q, Colour flags = 0x80000000u)
{
    return flags | Colour(q.red()) | (Colour(q.green()) << 8) | (Colour(q.blue()) << 16);
}

}  // namespace cad::ui
