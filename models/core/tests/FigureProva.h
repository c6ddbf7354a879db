#pragma once
// Base figures for the model tests.

#include "geometry/Records.h"

namespace tavix::test {

inline Primitiva cerchio(double x, double y, double d)
{
    Primitiva p;
    p.Tipo = 1;
    p.Xc = x;
    p.Yc = y;
    p.Diam = d;
    return p;
}

// A figure of kinds 2-6: width (major base) b, height h, radius or chamfer
// r, minor base b1.
inline Primitiva figura(int tipo, double x, double y, double b, double h, double r = 0, double b1 = 0)
{
    Primitiva p;
    p.Tipo = tipo;
    p.Xc = x;
    p.Yc = y;
    p.B = b;
    p.H = h;
    p.Rsm = r;
    p.B1 = b1;
    return p;
}

}  // namespace tavix::test
