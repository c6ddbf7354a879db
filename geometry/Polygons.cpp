/*
 * Turns a base figure into a closed polygon of numbered sides and edits such polygons in place.
 * GeneraPoligono picks a builder by Tipo; the builder has startPolygon size the arrays, then fills
 * them from side 1 up, going counterclockwise (y upwards) so that the interior lies to the left of
 * a side. Curves become short chords, marked apart from straight sides. InsSegInP and CancellaLato
 * change a finished polygon: the first renumbers sides, the second does not.
 */
#include "geometry/Polygons.h"

#include "geometry/Faults.h"
#include "geometry/Georut.h"

#include <cmath>
#include <utility>

namespace tavix::Georut {

namespace {

// Below this half base a trapezoid's base is a point.
constexpr double MinHalfBase = 0.001;

// Discards what p held and sets NLati to the full count at once, so a builder must know its number
// of sides beforehand. Sides not written yet are zeros of kind 0.
void startPolygon(Poligono& p, int i, int nSides)
{
    p = Poligono{};
    p.IPrimitiva = i;
    p.NLati = nSides;
    const auto n = static_cast<size_t>(nSides) + 1;
    p.X1.assign(n, 0.0);
    p.Y1.assign(n, 0.0);
    p.X2.assign(n, 0.0);
    p.Y2.assign(n, 0.0);
    p.TipoLato.assign(n, 0);
}

void setSide(Poligono& p, int k, double x1, double y1, double x2, double y2, int tipo)
{
    const auto i = static_cast<size_t>(k);
    p.X1[i] = x1;
    p.Y1[i] = y1;
    p.X2[i] = x2;
    p.Y2[i] = y2;
    p.TipoLato[i] = tipo;
}

struct Vertex {
    double x = 0, y = 0;
};

// Sides from each vertex to the next and from the last back to the first.
void closedPolygon(Poligono& p, int i, const Vertex* v, int n)
{
    startPolygon(p, i, n);
    for (int k = 0; k < n; ++k) {
        const Vertex& a = v[k];
        const Vertex& b = v[(k + 1) % n];
        setSide(p, k + 1, a.x, a.y, b.x, b.y, SideStraight);
    }
}

// 64 chords of the arc of radius R about (cx, cy) from angle `a`, the angle
// growing by pi/128 through repeated addition; writes sides k..k+63, returns
// the next side number.
int cornerArc(Poligono& p, int k, double cx, double cy, double R, double a)
{
    // 64 steps of pi/128 make pi/2, the quarter turn of one corner.
    const double s = Pi / 128;
    for (int m = 0; m < 64; ++m) {
        const double x1 = cx + R * std::cos(a);
        const double y1 = cy + R * std::sin(a);
        a = a + s;
        setSide(p, k++, x1, y1, cx + R * std::cos(a), cy + R * std::sin(a), SideChord);
    }
    return k;
}

void circle(const Primitiva& f, int i, Poligono& p)
{
    const double R = f.Diam / 2;
    const double s = TwoPi / 256;
    double a = 0;
    startPolygon(p, i, 256);
    for (int k = 1; k <= 256; ++k) {
        const double x1 = f.Xc + R * std::cos(a);
        const double y1 = f.Yc + R * std::sin(a);
        // Stepping between the two ends makes a side's end use the same angle value as the next
        // side's start, so the two match exactly.
        a = a + s;
        setSide(p, k, x1, y1, f.Xc + R * std::cos(a), f.Yc + R * std::sin(a), SideChord);
    }
}

void rectangle(const Primitiva& f, int i, Poligono& p)
{
    const double b = f.B / 2, h = f.H / 2, xc = f.Xc, yc = f.Yc;
    const Vertex v[4] = {{xc - b, yc - h}, {xc + b, yc - h}, {xc + b, yc + h}, {xc - b, yc + h}};
    closedPolygon(p, i, v, 4);
}

void roundedRectangle(const Primitiva& f, int i, Poligono& p)
{
    const double b = f.B / 2, h = f.H / 2, xc = f.Xc, yc = f.Yc, R = f.Rsm;
    const Vertex c1{xc - b + R, yc - h + R};
    const Vertex c2{xc + b - R, yc - h + R};
    const Vertex c3{xc + b - R, yc + h - R};
    const Vertex c4{xc - b + R, yc + h - R};
    // 4 straight sides and 4 corners of 64 chords: 4 + 4 * 64 = 260.
    startPolygon(p, i, 260);
    int k = 1;
    setSide(p, k++, c1.x, c1.y - R, c2.x, c2.y - R, SideStraight);
    k = cornerArc(p, k, c2.x, c2.y, R, ThreeHalvesPi);
    setSide(p, k++, c2.x + R, c2.y, c3.x + R, c3.y, SideStraight);
    k = cornerArc(p, k, c3.x, c3.y, R, 0);
    setSide(p, k++, c3.x, c3.y + R, c4.x, c4.y + R, SideStraight);
    k = cornerArc(p, k, c4.x, c4.y, R, Pi / 2);
    setSide(p, k++, c4.x - R, c4.y, c1.x - R, c1.y, SideStraight);
    cornerArc(p, k, c1.x, c1.y, R, Pi);
}

void chamferedRectangle(const Primitiva& f, int i, Poligono& p)
{
    // Here Rsm is the length cut off both edges at a corner: with B = 10, H = 6, s = 1 about the
    // origin, the bottom runs from (-4, -3) to (4, -3) and the chamfer goes on to (5, -2).
    const double b = f.B / 2, h = f.H / 2, xc = f.Xc, yc = f.Yc, s = f.Rsm;
    const Vertex v[8] = {{xc - b + s, yc - h}, {xc + b - s, yc - h}, {xc + b, yc - h + s}, {xc + b, yc + h - s},
                         {xc + b - s, yc + h}, {xc - b + s, yc + h}, {xc - b, yc + h - s}, {xc - b, yc - h + s}};
    closedPolygon(p, i, v, 8);
}

void trapezoid(const Primitiva& f, int i, Poligono& p)
{
    const double b = f.B / 2, b1 = f.B1 / 2, h = f.H / 2, xc = f.Xc, yc = f.Yc;
    Vertex v[4];
    int n = 3;
    if (b > MinHalfBase) {
        v[0] = {xc - b, yc - h};
        v[1] = {xc + b, yc - h};
        if (b1 > MinHalfBase) {
            v[2] = {xc + b1, yc + h};
            v[3] = {xc - b1, yc + h};
            n = 4;
        } else {
            v[2] = {xc, yc + h};
        }
    } else {
        v[0] = {xc, yc - h};
        if (b1 > MinHalfBase) {
            v[1] = {xc + b1, yc + h};
            v[2] = {xc - b1, yc + h};
        } else {
            v[1] = {xc, yc + h};
            // Both bases are points: the outline goes up the height, back down, and ends with a
            // side of zero length.
            v[2] = v[0];
        }
    }
    closedPolygon(p, i, v, n);
}

}  // namespace

bool PoligonoTrapezioRaccordato(const Primitiva& f, int i, double Xc, double Yc, int NP, Poligono& p)
{
    const char* const proc = "Georut.PoligonoTrapezioRaccordato";
    const double R = f.Rsm, b = f.B / 2, b1 = f.B1 / 2, h = f.H / 2;
    const int nc = NP / 4;

    Vertex v[4];
    int nv = 0;
    if (b > MinHalfBase && b1 <= MinHalfBase) {
        v[0] = {Xc - b, Yc - h};
        v[1] = {Xc + b, Yc - h};
        v[2] = {Xc, Yc + h};
        nv = 3;
    } else if (b > MinHalfBase && b1 > MinHalfBase) {
        v[0] = {Xc - b, Yc - h};
        v[1] = {Xc + b, Yc - h};
        v[2] = {Xc + b1, Yc + h};
        v[3] = {Xc - b1, Yc + h};
        nv = 4;
    } else if (b1 > MinHalfBase) {
        v[0] = {Xc, Yc - h};
        v[1] = {Xc + b1, Yc + h};
        v[2] = {Xc - b1, Yc + h};
        nv = 3;
    } else {
        return false;
    }
    if (nc <= 0) {
        ReportFault(proc, FaultDivisionByZero);
        return false;
    }

    // Each corner adds nc chords and one straight side: with nc = 64, four corners make 260 sides
    // and three make 195.
    startPolygon(p, i, nv * (nc + 1));
    int side = 1;
    for (int k = 0; k < nv; ++k) {
        const Vertex& vk = v[k];
        const Vertex& vj = v[(k + 1) % nv];
        const Vertex& vl = v[(k + 2) % nv];
        const double lu = Dist(vk.x, vk.y, vj.x, vj.y);
        const double lw = Dist(vj.x, vj.y, vl.x, vl.y);
        if (lu == 0 || lw == 0) {
            // Two corners in one point: no direction to offset the side along.
            ReportFault(proc, FaultDivisionByZero);
            return true;  // the polygon stays as far as it was built
        }
        // With the corners listed counterclockwise, (-uy, ux) points into the figure: along the
        // bottom u = (1, 0) and the normal is (0, 1).
        const double ux = (vj.x - vk.x) / lu, uy = (vj.y - vk.y) / lu;
        const double wx = (vl.x - vj.x) / lw, wy = (vl.y - vj.y) / lw;
        // Both sides moved inwards (to their left) by R meet at the arc centre.
        const double p1x = vk.x + R * -uy, p1y = vk.y + R * ux;
        const double p2x = vj.x + R * -uy, p2y = vj.y + R * ux;
        const double q1x = vj.x + R * -wy, q1y = vj.y + R * wx;
        const double q2x = vl.x + R * -wy, q2y = vl.y + R * wx;
        double cx = 0, cy = 0;
        IntersezSeg(p1x, p1y, p2x, p2y, q1x, q1y, q2x, q2y, cx, cy);
        double t1x = 0, t1y = 0, t2x = 0, t2y = 0;
        PProjSeg(cx, cy, vk.x, vk.y, vj.x, vj.y, t1x, t1y);
        PProjSeg(cx, cy, vj.x, vj.y, vl.x, vl.y, t2x, t2y);
        // Pass k rounds corner (k + 1) % nv, so side 1 is the first chord at v[1]. The straight
        // side leading to that arc waits until after the loop, because it starts at the end of the
        // last arc.
        if (k > 0) {
            const auto prev = static_cast<size_t>(side - 1);
            setSide(p, side, p.X2[prev], p.Y2[prev], t1x, t1y, SideStraight);
            ++side;
        }
        const double a1 = Atan2(t1y - cy, t1x - cx);
        double a2 = Atan2(t2y - cy, t2x - cx);
        // Keeps the sweep counterclockwise where the angle wraps: a1 = 3 and a2 = -1.5 give a2 =
        // 4.78 and, with nc = 64, steps of about 0.028.
        if (a2 < a1)
            a2 = a2 + TwoPi;
        const double st = (a2 - a1) / nc;
        for (int m = 1; m <= nc; ++m) {
            const double a = (m - 1) * st + a1;
            setSide(p, side++, cx + R * std::cos(a), cy + R * std::sin(a), cx + R * std::cos(a + st),
                    cy + R * std::sin(a + st), SideChord);
        }
    }
    const auto last = static_cast<size_t>(side - 1);
    setSide(p, side, p.X2[last], p.Y2[last], p.X1[1], p.Y1[1], SideStraight);
    return true;
}

// On false, out is left as it was: Tipo is unknown, or both bases of a rounded trapezoid are too
// short.
bool GeneraPoligono(const Primitiva& f, int i, Poligono& out)
{
    switch (f.Tipo) {
    case 1: circle(f, i, out); return true;
    case 2: rectangle(f, i, out); return true;
    case 3: roundedRectangle(f, i, out); return true;
    case 4: chamferedRectangle(f, i, out); return true;
    case 5: trapezoid(f, i, out); return true;
    case 6: return PoligonoTrapezioRaccordato(f, i, f.Xc, f.Yc, 256, out);
    default: return false;
    }
}

// Sides from pos on move up by one, so numbers held for them go stale; pos = NLati + 1 appends.
// subdivideCore relies on that when it cuts side 4 of 4: it inserts at 5, which raises NLati to 5,
// then at 6.
void InsSegInP(Poligono& p, int pos, double X1, double Y1, double X2, double Y2, int Tipo)
{
    if (!IsWellFormed(p) || pos < 1 || pos > p.NLati + 1) {
        ReportFault("Georut.InsSegInP", FaultOutOfRange);
        return;
    }
    const auto n = static_cast<size_t>(p.NLati) + 1;
    const auto at = static_cast<std::ptrdiff_t>(pos);
    auto insert = [&](auto& v, auto value) {
        // Drops spare elements past side NLati, so an append lands exactly at the end.
        v.resize(n);
        v.insert(v.begin() + at, value);
    };
    insert(p.X1, X1);
    insert(p.Y1, Y1);
    insert(p.X2, X2);
    insert(p.Y2, Y2);
    insert(p.TipoLato, Tipo);
    ++p.NLati;
}

// Only the kind changes: the side keeps its slot and coordinates, so later side numbers still hold
// and Pinterno still counts its crossings.
void CancellaLato(Poligono& p, int k)
{
    if (!HasSide(p, k)) {
        ReportFault("Georut.CancellaLato", FaultOutOfRange);
        return;
    }
    p.TipoLato[static_cast<size_t>(k)] = SideDeleted;
}

}  // namespace tavix::Georut
