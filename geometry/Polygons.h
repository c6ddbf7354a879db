#pragma once
// The outline polygon of each base figure, and the two edits of a polygon the
// removal of inner sides uses.
//
// As built, the sides of a polygon follow each other counter-clockwise, the
// end of each side being the start of the next. Side kinds: 1 straight side,
// 3 chord of an arc, -1 deleted. Circles have 256 chords; rounded corners 64.

#include "geometry/Lists.h"

namespace tavix::Georut {

inline constexpr int SideStraight = 1;
inline constexpr int SideChord = 3;
inline constexpr int SideDeleted = -1;

// Builds the polygon of figure `figura`, which is figure number i of its
// list (stored in IPrimitiva). False when the kind makes no polygon (an
// unknown kind, or a rounded trapezoid whose two bases are both 0.002 or less).
bool GeneraPoligono(const Primitiva& figura, int i, Poligono& out);

// Builds the polygon of the rounded trapezoid `figura` (figure number i) with
// centre (Xc, Yc) and NP chords for a full turn (NP / 4 per corner).
// False when no polygon is made.
bool PoligonoTrapezioRaccordato(const Primitiva& figura, int i, double Xc, double Yc, int NP, Poligono& out);

// Inserts the side (X1, Y1)-(X2, Y2) of kind Tipo at position pos (1 to
// NLati + 1); the sides from pos on move up by one.
void InsSegInP(Poligono& p, int pos, double X1, double Y1, double X2, double Y2, int Tipo);

// Marks side k deleted; its coordinates stay.
void CancellaLato(Poligono& p, int k);

}  // namespace tavix::Georut
