#pragma once
// Whether one copy of a cut-out template, its insertion point at (X, Y) and
// turned by an angle in degrees, lies in the panel's usable zone and clear of
// the forbidden band of a two-zone panel. Only the template's box is tested.
//
// Zone limits are inclusive, band limits exclusive, and every comparison is
// exact: a corner on a zone border or on a band edge passes.

#include "geometry/Records.h"

namespace tavix::Georut {

// The usable zone in drawing coordinates: X1..X2 by Y1..Y2, and when Doppia
// the band X3..X4 that nothing may enter or span.
struct Zona {
    double X1 = 0, X2 = 0, X3 = 0, X4 = 0, Y1 = 0, Y2 = 0;
    bool Doppia = false;
    bool operator==(const Zona&) const = default;
};

// Pure form: `box` gives Xmin, Ymin, Xmax, Ymax relative to the insertion point.
bool ControllaSeInZonaUtile(double X, double Y, const Maschera& box, double Angolo, const Zona& zona);

}  // namespace tavix::Georut
