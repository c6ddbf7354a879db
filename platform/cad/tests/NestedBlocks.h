#pragma once
// A hostile drawing built through the facade: `levels` levels of inserts,
// each holding `count` inserts of the next (the page is the first level),
// the deepest block two short lines. A handful of entities that stand for
// count^levels inserts of the deepest block once expanded.

#include "platform/cad/vl.h"

#include <cmath>

// Spread: the inserts of each level side by side, so the drawing is wide
// and the deep blocks tiny at zoom-all. Not spread: every insert on the same
// spot, so no block is ever small and only a budget of work can help.
inline void drawNestedBlocks(int levels, int count, bool spread)
{
    vlBlockBegin();
    vlAddLine(0, 0, 10, 0);
    vlAddLine(0, 0, 0, 10);
    int inner = vlBlockAdd(QStringLiteral("Level_%1").arg(levels), 0, 0);
    double step = 12;  // the width of the inner block plus a gap
    for (int level = levels - 1; level >= 1; --level) {
        vlBlockBegin();
        for (int i = 0; i < count; ++i)
            vlAddBlockIns(inner, spread ? i * step : 0, 0, 0, 1, 1);
        inner = vlBlockAdd(QStringLiteral("Level_%1").arg(level), 0, 0);
        if (spread)
            step *= count;
    }
    for (int i = 0; i < count; ++i)
        vlAddBlockIns(inner, spread ? i * step : 0, 0, 0, 1, 1);
}
