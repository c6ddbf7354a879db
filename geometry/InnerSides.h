#pragma once
// Removal of the inner sides of a model's outline: after one polygon has been
// built per base figure, every side, or piece of a side, that lies inside
// another figure is marked deleted, trimmed or cut out, so that the sides left
// (kinds 1 and 3) are the outer boundary of the union of the figures.
//
// A figure is judged by its polygon as built and by its centre, the inside
// reference point: a point is inside when the segment from it to the centre
// crosses the figure's sides an even number of times (distinct crossings, 0
// included). A point on the boundary is outside.

#include "geometry/Lists.h"
#include "geometry/Progress.h"

namespace tavix::Georut {

// True when (X, Y) lies inside the figure of polygon P (figure P.IPrimitiva
// of figs). All sides count, deleted ones included.
bool Pinterno(double X, double Y, const Poligono& P, FigureList figs);

// How many ends of side k of P lie inside the figure of Q: 0, 1 or 2.
int PuntiInterni(const Poligono& P, int k, const Poligono& Q, FigureList figs);

// True when the two figures certainly do not overlap: two circles farther
// apart than their radii, or boxes strictly apart (touching boxes are not).
// A trapezoid's box is as wide as the wider of its two bases.
bool PoligoniEsterni(const Primitiva& a, const Primitiva& b);
bool PoligoniEsterni(std::span<const Poligono> polys, FigureList figs, int i, int j);

// Trims side k of Pj at its first crossing with Q (in Q's side order): the
// end inside Q's figure moves to the crossing.
void SpezzaLato(Poligono& Pj, int k, const Poligono& Q, FigureList figs);

// Cuts the piece between the first two distinct crossings of side k of Pj
// with Q out of that side: side k ends at the nearer crossing, a deleted side
// follows up to the farther one, then a side of the old kind to the old end.
void SuddividiLato(Poligono& Pj, int k, const Poligono& Q);

// Whether EliminaLatiInterni skips side pairs that cannot cross (boxes
// apart, or a side too far from the line of the other). The result is the
// same either way; Off, which tries every pair, exists to prove it.
enum class Pruning { On, Off };

// Removes the inner sides of every polygon of polys against every other
// figure. With two or more polygons it shows `progress` (if any) with the
// text of message 219 from `mess`, ranged 0 to N*N and stepped once per pair.
void EliminaLatiInterni(PolygonList polys, FigureList figs, ProgressIndicator* progress = nullptr,
                        const MessageLookup& mess = {}, Pruning pruning = Pruning::On);

}  // namespace tavix::Georut
