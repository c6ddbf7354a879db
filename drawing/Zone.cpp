/*
 * Tests entity boxes against the usable zone, and shifts the drawing together with its zone. The
 * three entity checks first let through the kinds TipoControllato does not list and inserts
 * without a block name. They then work out the box where the entity is or would be and pass it to
 * BoxInZona. Entities are read from the active document, so the caller must have made the right
 * one active.
 */
#include "drawing/Zone.h"

#include "drawing/EntityHelpers.h"
#include "platform/cad/Codes.h"
#include "platform/cad/vl.h"

namespace tavix::Grafica {

namespace {

// PuntoDiRiferimento must know the same kinds: ControllaSeSaraInZonaAss ignores its answer, so a
// kind listed only here would be measured from (0, 0).
bool TipoControllato(int t)
{
    return t == tipo::Linea || t == tipo::Polilinea || t == tipo::Cerchio || t == tipo::Arco || t == tipo::Blocco
           || t == tipo::Rettangolo;
}

struct Box {
    double L = 0, B = 0, R = 0, T = 0;
};

Box BoxMotore(int ent)
{
    return {vlPropGetDbl(cad::prop::EntBoxMinX, ent), vlPropGetDbl(cad::prop::EntBoxMinY, ent),
            vlPropGetDbl(cad::prop::EntBoxMaxX, ent), vlPropGetDbl(cad::prop::EntBoxMaxY, ent)};
}

bool InZona(const Box& b, const Georut::Zona& zona)
{
    return BoxInZona(b.L, b.B, b.R, b.T, zona);
}

}  // namespace

bool BoxInZona(double L, double B, double R, double T, const Georut::Zona& zona)
{
    // A box is a template box at angle 0 placed at the origin: one rule for both.
    Maschera box;
    box.Xmin = L;
    box.Ymin = B;
    box.Xmax = R;
    box.Ymax = T;
    return Georut::ControllaSeInZonaUtile(0, 0, box, 0, zona);
}

bool PuntoInZona(double x, double y, const Georut::Zona& z)
{
    if (!(z.X1 <= x && x <= z.X2 && z.Y1 <= y && y <= z.Y2))
        return false;
    // With a band from 400 to 600, x = 400 and x = 600 pass and x = 500 fails. Without Doppia the
    // band limits are not looked at.
    return !(z.Doppia && z.X3 < x && x < z.X4);
}

bool ControllaSeEInZona(int ent, const Georut::Zona& zona, const Lista1<Maschera>& maschere)
{
    const int t = TipoEnt(ent);
    if (!TipoControllato(t))
        return true;
    if (t != tipo::Blocco)
        return InZona(BoxMotore(ent), zona);
    const CaratteristicheBlocco c = CarattBlocco(ent, maschere);
    if (c.nome.isEmpty())
        return true;
    // A template's box is relative to its insertion point, so that point is added; for other
    // inserts the box is already in drawing coordinates.
    if (c.maschera > 0)
        return InZona({c.Xmin + c.X, c.Ymin + c.Y, c.Xmax + c.X, c.Ymax + c.Y}, zona);
    return InZona({c.Xmin, c.Ymin, c.Xmax, c.Ymax}, zona);
}

bool ControllaSeSaraInZonaRel(int ent, double dx, double dy, const Georut::Zona& zona)
{
    const int t = TipoEnt(ent);
    if (!TipoControllato(t))
        return true;
    if (t == tipo::Blocco && NomeBloccoEnt(ent).isEmpty())
        return true;
    const Box b = BoxMotore(ent);
    return InZona({b.L + dx, b.B + dy, b.R + dx, b.T + dy}, zona);
}

bool PuntoDiRiferimento(int ent, double& x, double& y)
{
    int px = 0, py = 0;
    switch (TipoEnt(ent)) {
    case tipo::Linea:
        px = cad::prop::LineX1;
        py = cad::prop::LineY1;
        break;
    case tipo::Polilinea:
        // The vertex properties read the current vertex, so the first one is made current, and it
        // stays current after the call.
        vlPropPutInt(cad::prop::PolyCurrentVertex, ent, 0);
        px = cad::prop::VertexX;
        py = cad::prop::VertexY;
        break;
    case tipo::Cerchio:
        px = cad::prop::CircleX;
        py = cad::prop::CircleY;
        break;
    case tipo::Arco:
        px = cad::prop::ArcX;
        py = cad::prop::ArcY;
        break;
    case tipo::Blocco:
        px = cad::prop::InsertX;
        py = cad::prop::InsertY;
        break;
    case tipo::Rettangolo:
        px = cad::prop::RectX;
        py = cad::prop::RectY;
        break;
    default: return false;
    }
    x = vlPropGetDbl(px, ent);
    y = vlPropGetDbl(py, ent);
    return true;
}

bool ControllaSeSaraInZonaAss(int ent, double X, double Y, const Georut::Zona& zona, const Lista1<Maschera>& maschere)
{
    const int t = TipoEnt(ent);
    if (!TipoControllato(t))
        return true;
    Box rel;
    if (t == tipo::Blocco) {
        const CaratteristicheBlocco c = CarattBlocco(ent, maschere);
        if (c.nome.isEmpty())
            return true;
        // Both arms give a box relative to the insertion point. A plain insert at X 100 with a box
        // from 90 to 130 gives -10 to 30; a target X of 50 then tests 40 to 80.
        rel = c.maschera > 0 ? Box{c.Xmin, c.Ymin, c.Xmax, c.Ymax}
                             : Box{c.Xmin - c.X, c.Ymin - c.Y, c.Xmax - c.X, c.Ymax - c.Y};
    } else {
        double P = 0, Q = 0;
        PuntoDiRiferimento(ent, P, Q);
        const Box b = BoxMotore(ent);
        rel = {b.L - P, b.B - Q, b.R - P, b.T - Q};
    }
    return InZona({rel.L + X, rel.B + Y, rel.R + X, rel.T + Y}, zona);
}

void SistemaOrigine(double dx, double dy, Georut::Zona& zona)
{
    for (int e : EntitaPagina())
        vlMove(e, dx, dy);
    vlUndoClear();
    vlUpdate();
    vlRedraw();
    vlExecute(cad::cmd::ZoomAll);
    zona.X1 += dx;
    zona.X2 += dx;
    zona.X3 += dx;
    zona.X4 += dx;
    // The band has x limits only, so dy changes just the two outer limits.
    zona.Y1 += dy;
    zona.Y2 += dy;
}

}  // namespace tavix::Grafica
