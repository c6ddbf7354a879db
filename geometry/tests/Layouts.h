#pragma once
// The figure layouts the outline benchmark measures, shared with the test
// that proves the box rejection changes nothing.

#include "geometry/Records.h"

#include <cmath>
#include <vector>

namespace tavix::test {

// Circles, rounded rectangles and rounded trapezoids, by turns.
inline Primitiva LayoutFigure(int k, double xc, double yc)
{
    Primitiva p;
    p.Xc = xc;
    p.Yc = yc;
    switch (k % 3) {
    case 0:
        p.Tipo = 1;
        p.Diam = 20;
        break;
    case 1:
        p.Tipo = 3;
        p.B = 22;
        p.H = 14;
        p.Rsm = 3;
        break;
    default:
        p.Tipo = 6;
        p.B = 20;
        p.B1 = 10;
        p.H = 16;
        p.Rsm = 2;
        break;
    }
    return p;
}

// n figures around a small circle: every figure overlaps every other.
inline std::vector<Primitiva> AllOverlapping(int n)
{
    std::vector<Primitiva> figs;
    for (int k = 0; k < n; ++k) {
        const double a = 6.28318530717958 * k / n;
        figs.push_back(LayoutFigure(k, 4 * std::cos(a), 4 * std::sin(a)));
    }
    return figs;
}

// n figures in a row: each overlaps only its two neighbours.
inline std::vector<Primitiva> Neighbours(int n)
{
    std::vector<Primitiva> figs;
    for (int k = 0; k < n; ++k)
        figs.push_back(LayoutFigure(k, 16.0 * k, (k % 2) * 3.0));
    return figs;
}

}  // namespace tavix::test
