#pragma once
// Whether entities of the panel drawing lie, or would lie, in the usable
// zone and clear of the forbidden band of a two-zone panel; and the shift of
// the whole drawing to another origin.
//
// Only lines, polylines, circles, arcs (kind 25), block inserts and
// rectangles are tested; every other kind, and a handle that names no
// entity, passes. Zone limits are inclusive, the band is open, and every
// comparison is exact.

#include "core/VarGlob.h"
#include "geometry/UsableZone.h"

namespace tavix::Grafica {

// The rules on a box (left, bottom, right, top) and on a point, in drawing
// coordinates. The box rule is the template placement test's own.
bool BoxInZona(double L, double B, double R, double T, const Georut::Zona& zona);
bool PuntoInZona(double x, double y, const Georut::Zona& zona);

// Over the active document's entities: whether one lies in the zone where
// it is, and whether it would after a shift by (dx, dy) or once its
// reference point lies on (X, Y). A template insert is known by its record
// in maschere (see CarattBlocco).
bool ControllaSeEInZona(int ent, const Georut::Zona& zona, const Lista1<Maschera>& maschere);
bool ControllaSeSaraInZonaRel(int ent, double dx, double dy, const Georut::Zona& zona);
bool ControllaSeSaraInZonaAss(int ent, double X, double Y, const Georut::Zona& zona, const Lista1<Maschera>& maschere);

// The point a move to a point brings to its target, for the tested kinds;
// false for any other kind.
bool PuntoDiRiferimento(int ent, double& x, double& y);

// Moves every entity of the active page by (dx, dy), shows the whole
// drawing, and moves the six limits of the zone by the same amount. The
// engine's undo history is emptied: an undo would move the drawing back
// without the zone.
void SistemaOrigine(double dx, double dy, Georut::Zona& zona);

}  // namespace tavix::Grafica
