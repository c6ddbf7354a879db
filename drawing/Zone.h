#pragma once
// Whether entities of the panel drawing lie, or would lie, in the usable
// zone and clear of the forbidden band of a two-zone panel; and the shift of
// the whole drawing to another origin.
//
// Only lines, polylines, circles, arcs (kind 25), block inserts and
// rectangles are tested; every other kind, and a handle that names no
// entity, passes. Zone limits are inclusive, the band is open, and every
// comparison is exact.

#include "geometry/UsableZone.h"

namespace tavix::Grafica {

// The rules on a box (left, bottom, right, top) and on a point, in drawing
// coordinates. The box rule is the template placement test's own.
bool BoxInZona(double L, double B, double R, double T, const Georut::Zona& zona);
bool PuntoInZona(double x, double y, const Georut::Zona& zona);

// Over the shared zone (Glob().Zona) and the active document.
bool ControllaSePuntoInZona(double x, double y);
bool ControllaSeEInZona(int ent);
bool ControllaSeSaraInZonaRel(int ent, double dx, double dy);
bool ControllaSeSaraInZonaAss(int ent, double X, double Y);

// The point a move to a point brings to its target, for the tested kinds;
// false for any other kind.
bool PuntoDiRiferimento(int ent, double& x, double& y);

// Moves every entity of the active page by (dx, dy), shows the whole
// drawing, and moves the six zone values by the same amount. The engine's
// undo history is emptied: an undo would move the drawing back without the zone.
void SistemaOrigine(double dx, double dy);

}  // namespace tavix::Grafica
