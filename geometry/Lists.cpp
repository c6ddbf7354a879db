/*
 * Bounds checks that let the outline routines report a fault instead of reading past a polygon's
 * 1-based side arrays.
 */
#include "geometry/Lists.h"

#include "geometry/Faults.h"

#include <algorithm>

namespace tavix::Georut {

bool IsWellFormed(const Poligono& p)
{
    // Slot 0 is a placeholder, so 4 sides need arrays of 5 elements.
    const auto room = static_cast<size_t>(p.NLati < 0 ? 0 : p.NLati) + 1;
    return p.NLati >= 0 && p.X1.size() >= room && p.Y1.size() >= room && p.X2.size() >= room && p.Y2.size() >= room
           && p.TipoLato.size() >= room;
}

bool HasSide(const Poligono& p, int k)
{
    if (k < 1 || k > p.NLati)
        return false;
    const auto i = static_cast<size_t>(k);
    return i < p.X1.size() && i < p.Y1.size() && i < p.X2.size() && i < p.Y2.size() && i < p.TipoLato.size();
}

}  // namespace tavix::Georut
