/*
 * Turns a panel's geometry into an ordered list of drawing steps, and reads a panel back from a
 * flat list of lines and inserts. buildPanelDrawing works in panel coordinates, subtracts the
 * origin offsets, and takes the zone from zonaPannello and the handle points from puntiManiglia.
 * Step order matters: layer, line style, text height and last block stay in force until a later
 * step changes them. rebuildZone goes the other way and relies on the layer and block names the
 * builder wrote. riassunto imitates a replay without an engine, so its result can be fed to
 * rebuildZone.
 */
#include "panel/PanelDrawing.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tavix::panel {

namespace {

using T = Passo::Tipo;

// Collects the steps in order. Only line and text subtract ox and oy; lineAbs, rectAbs, blockEnd,
// insert, dim and textE take values that are already shifted, so passing them panel coordinates
// would misplace the item.
struct Builder {
    std::vector<Passo> passi;
    double ox, oy;

    void add(Passo p) { passi.push_back(std::move(p)); }
    void simple(T t) { add(Passo{t, {}}); }
    void layer(const QString& nome, double factor, unsigned colore)
    {
        Passo p{T::LayerAdd, nome};
        p.widthFactor = factor;
        p.colore = colore;
        add(p);
    }
    // A line in panel coordinates, shifted.
    void line(double x1, double y1, double x2, double y2) { lineAbs(x1 - ox, y1 - oy, x2 - ox, y2 - oy); }
    void lineAbs(double x1, double y1, double x2, double y2)
    {
        Passo p{T::Line, {}};
        p.x1 = x1;
        p.y1 = y1;
        p.x2 = x2;
        p.y2 = y2;
        add(p);
    }
    void rectAbs(double X1, double Y1, double X2, double Y2)
    {
        // bottom, right side, top, left side
        lineAbs(X1, Y1, X2, Y1);
        lineAbs(X2, Y1, X2, Y2);
        lineAbs(X2, Y2, X1, Y2);
        lineAbs(X1, Y2, X1, Y1);
    }
    // The base point is the spot of the block that lands on the insert point, given in the same
    // shifted coordinates as the block's lines.
    void blockEnd(const QString& nome, double bx, double by)
    {
        Passo p{T::BlockEnd, nome};
        p.x1 = bx;
        p.y1 = by;
        add(p);
    }
    void insert(double x, double y)
    {
        Passo p{T::Insert, {}};
        p.x1 = x;
        p.y1 = y;
        add(p);
    }
    void dim(T t, double x1, double y1, double x2, double y2, double pos)
    {
        Passo p{t, {}};
        p.x1 = x1;
        p.y1 = y1;
        p.x2 = x2;
        p.y2 = y2;
        p.pos = pos;
        add(p);
    }
    // A text at panel coordinates (shifted).
    void text(int align, const QString& s, double x, double y, bool coloured)
    {
        Passo p{T::Text, s};
        p.align = align;
        p.x1 = x - ox;
        p.y1 = y - oy;
        p.hasColore = coloured;
        p.colore = kColoreMessaggi;
        add(p);
    }
    // For texts placed from the drawn extents: y counts only with posE 2, and must already be
    // shifted.
    void textE(int align, const QString& s, int posE, double y, bool coloured)
    {
        Passo p{T::Text, s};
        p.align = align;
        p.posE = posE;
        p.y1 = y;
        p.hasColore = coloured;
        p.colore = kColoreMessaggi;
        add(p);
    }
};

}  // namespace

// Starts from a copy of prima, so a one-zone panel keeps its X3 and X4. The zone's own Doppia flag
// is also carried over, not taken from g.
Zona zonaPannello(const PanelGeometry& g, double ox, double oy, const Zona& prima)
{
    Zona z = prima;
    const double W = g.Lpann, H = g.Hpann;
    if (g.Doppia && g.IDpann == 1) {
        // A double panel of kind 1 has its zones centred on the width. With W 1000, Lut1 and Lut2
        // 400, spazioint 100 and ox 0: X1 = (1000 - 900) / 2 = 50, X2 = 950, X3 = 450, X4 = 550.
        z.X1 = (W - g.Lut1 - g.Lut2 - g.spazioint) / 2 - ox;
        z.X2 = z.X1 + g.Lut1 + g.Lut2 + g.spazioint;
        z.X3 = z.X1 + g.Lut1;
        z.X4 = z.X2 - g.Lut2;
    } else {
        z.X1 = g.Spaziosx - ox;
        z.X2 = W - g.Spaziodx - ox;
        if (g.Doppia) {
            // Both zones are lut wide and measured inwards from the side margins; the gap between
            // them is whatever remains.
            z.X3 = z.X1 + g.lut;
            z.X4 = z.X2 - g.lut;
        }
    }
    z.Y1 = g.SpazioSotto - oy;
    z.Y2 = H - g.SpazioSopra - oy;
    return z;
}

// Kinds other than 1, 17, 18 and 19 give an empty list. The handle type tm matters only for kinds
// 18 and 19.
std::vector<PuntoManiglia> puntiManiglia(int id, double W, double H, int lato, bool doppia, int tm, double ox,
                                         double oy)
{
    std::vector<PuntoManiglia> out;
    if (id == 1 || id == 17) {
        // On a panel 1000 wide the handle sits at 25 for side 0, at 975 for another side, and at
        // 525 when the panel is double, where the side is ignored.
        const double x = doppia ? W / 2 + 25 : (lato == 0 ? 25 : W - 25);
        out.push_back({x - ox, H / 2 - oy});
    } else if (id == 18 || id == 19) {
        const double x = doppia ? W / 2 + 45 : (lato == 0 ? 45 : W - 45);
        if (tm == 1 || tm == 4) {
            out.push_back({x - ox, H / 2 - oy});
        } else if (tm == 2) {
            out.push_back({x - ox, 97.5 - oy});
            out.push_back({x - ox, H - 97.5 - oy});
        } else {
            // Any type other than 1, 2 and 4 gets all three points: the middle and 97.5 from each
            // end.
            out.push_back({x - ox, H / 2 - oy});
            out.push_back({x - ox, 97.5 - oy});
            out.push_back({x - ox, H - 97.5 - oy});
        }
    }
    return out;
}

PanelDrawingPlan buildPanelDrawing(const PanelGeometry& g, double ox, double oy, const Zona& zonaPrima,
                                   TestoMessaggio mess)
{
    Builder b{{}, ox, oy};
    const double W = g.Lpann, H = g.Hpann;
    const int id = g.IDpann;

    // Outline block, on the layer current now.
    b.simple(T::BlockBegin);
    // The outline is drawn shifted, and the block's base point and insert point are both the
    // panel's shifted corner, so the insert leaves it where it was drawn. rebuildZone negates that
    // insert point to recover the offsets.
    b.line(0, 0, W, 0);
    b.line(W, 0, W, H);
    b.line(W, H, 0, H);
    b.line(0, H, 0, 0);
    // The middle line belongs to the outline block, so rebuildZone never takes it for a zone line.
    if (g.Doppia)
        b.line(W / 2, 0, W / 2, H);
    b.blockEnd(nomi::BloccoPannello(id), -ox, -oy);
    b.insert(-ox, -oy);

    // Zone lines on "Panel", in the zone style.
    b.layer(nomi::LayerPanel, 2, kColorePanel);
    b.simple(T::ZoneStyle);
    const Zona z = zonaPannello(g, ox, oy, zonaPrima);
    if (g.Doppia) {
        // Two rectangles give four vertical lines, one rectangle gives two; rebuildZone tells
        // double from single panels by that count.
        b.rectAbs(z.X1, z.Y1, z.X3, z.Y2);
        b.rectAbs(z.X4, z.Y1, z.X2, z.Y2);
    } else {
        b.rectAbs(z.X1, z.Y1, z.X2, z.Y2);
    }
    b.simple(T::StyleRestore);

    // Handle.
    if (id == 1 || id == 17 || id == 18 || id == 19) {
        const bool casse = id >= 18;
        // Handle sizes are 30 x 200 for kinds 1 and 17, 30 x 70 for type 4 of kinds 18 and 19, and
        // 32 x 55 for their other types.
        const double rw = casse ? (g.TipoManiglia == 4 ? 30 : 32) : 30;
        const double rh = casse ? (g.TipoManiglia == 4 ? 70 : 55) : 200;
        // The place where the block is defined does not affect the result: its base point is its
        // own centre, so each insert centres the handle on its point.
        const double cx = rw / 2 + 10 - ox, cy = H / 2 - oy;
        b.simple(T::BlockBegin);
        Passo r{T::HatchedRect, {}};
        r.x1 = cx;
        r.y1 = cy;
        r.w = rw;
        r.h = rh;
        b.add(r);
        b.blockEnd(casse ? nomi::ManigliaCasse : nomi::Maniglia, cx, cy);
        // An insert step places the block ended last, so no other block may be defined between
        // blockEnd and this loop.
        for (const PuntoManiglia& p : puntiManiglia(id, W, H, g.LatoApertura, g.Doppia, g.TipoManiglia, ox, oy))
            b.insert(p.x, p.y);
    }

    // Layers of texts and dimensions.
    b.layer(nomi::LayerText, 1, 0);
    Passo th{T::TextHeight, {}};
    th.pos = 40;
    b.add(th);
    b.layer(nomi::LayerDimensions, 1, 0);

    // The dimension lines are staggered so they do not overlap: in panel coordinates the full
    // width is at y -200 and the zone widths at -100, the full height at x -400 and the zone
    // height at -150.
    b.dim(T::DimHor, 0 - ox, 0 - oy, W - ox, 0 - oy, -200 - oy);
    if (g.Doppia) {
        b.dim(T::DimHor, z.X1, z.Y1, z.X3, z.Y1, -100 - oy);
        b.dim(T::DimHor, z.X3, z.Y1, z.X4, z.Y1, -100 - oy);
        b.dim(T::DimHor, z.X4, z.Y1, z.X2, z.Y1, -100 - oy);
    } else {
        b.dim(T::DimHor, z.X1, z.Y1, z.X2, z.Y1, -100 - oy);
    }
    b.dim(T::DimVer, 0 - ox, 0 - oy, 0 - ox, H - oy, -400 - ox);
    b.dim(T::DimVer, z.X1, z.Y1, z.X1, z.Y2, -150 - ox);
    // This step also updates the drawing, before the texts that are placed from its extents.
    b.simple(T::ZoomAll);

    // Texts by kind, on "Text".
    b.add(Passo{T::LayerActive, nomi::LayerText});
    const QString descr = g.DescrPannello;
    // The arguments are message numbers, for the texts below, right and left of the panel; the
    // description goes above.
    auto lati = [&](int sotto, int destra, int sinistra) {
        b.text(7, descr, W / 2, H + 200, false);
        b.text(1, mess(sotto), W / 2, -300, true);
        b.text(0, mess(destra), W + 200, H / 2, true);
        b.text(2, mess(sinistra), -400, H / 2, true);
    };
    switch (id) {
    case 1:
    case 6:
    case 7:
    case 8:
    case 18:
    case 19:
        b.text(7, descr, W / 2, H + 200, false);
        b.text(1, mess(84), W / 2, -300, true);
        break;
    case 2: lati(88, 90, 89); break;
    case 3: lati(85, 92, 91); break;
    case 4: lati(86, 91, 92); break;
    case 17: lati(85, 92, 91); break;
    case 5:
        b.text(7, descr, W / 2, H + 200, false);
        // Kind 5 has two texts on each side: message 87 goes at -400 to leave -300 for message 91,
        // and message 92 fits between the panel and the description.
        b.text(1, mess(87), W / 2, -400, true);
        b.simple(T::ZoomAll);
        b.text(1, mess(92), W / 2, H + 100, true);
        b.text(1, mess(91), W / 2, -300, true);
        break;
    case 9:
    case 10:
    case 12:
    case 13:
    case 14:
    case 15:
    // The 0 is not used: with posE 1 both coordinates come from the extents.
    case 16: b.textE(1, descr, 1, 0, false); break;
    case 11:
        b.textE(1, descr, 1, 0, false);
        b.textE(1, mess(88), 2, -300 - oy, true);
        b.text(0, mess(90), W + 200, H / 2, true);
        b.text(2, mess(89), -400, H / 2, true);
        break;
    default: break;
    }
    b.simple(T::ZoomAll);

    // Property text.
    b.layer(nomi::LayerProprieta, 1, 0);
    Passo prop{T::PropertyText, mess(263)};
    prop.align = 1;
    prop.x1 = W / 2 - ox;
    prop.y1 = -400 - oy;
    prop.colore = kColoreProprieta;
    prop.hasColore = true;
    // This height belongs to the property text alone; the 40 set above stays in force for other
    // texts.
    prop.h = 20;
    b.add(prop);
    b.simple(T::LayerRestore);

    return PanelDrawingPlan{std::move(b.passi), z};
}

// Choices 0 to 2 are the left, middle and right of the bottom edge, 3 to 5 the same points of the
// top edge.
std::optional<Offset> originOffsets(int origine, double W, double H)
{
    switch (origine) {
    case 0: return Offset{0, 0};
    case 1: return Offset{W / 2, 0};
    case 2: return Offset{W, 0};
    case 3: return Offset{0, H};
    case 4: return Offset{W / 2, H};
    case 5: return Offset{W, H};
    default: return std::nullopt;
    }
}

// The comparison is exact, so offsets that differ even slightly give none. The lowest choice wins
// when several coincide: with W = 0, choices 0, 1 and 2 are the same point and 0 is returned.
std::optional<int> origineDaOffset(double ox, double oy, double W, double H)
{
    for (int o = 0; o <= 5; ++o) {
        const Offset off = *originOffsets(o, W, H);
        if (off.x == ox && off.y == oy)
            return o;
    }
    return std::nullopt;
}

Ricostruzione rebuildZone(const std::vector<EntitaRiassunto>& entita, double hpann)
{
    Ricostruzione r;
    // These extreme values remain in the X members that no vertical line fills: all four without
    // vertical lines, X3 and X4 with one or two.
    r.zona = Zona{1e6, -1e6, 1e6, 1e6, 1e6, -1e6};
    std::vector<double> V, G;
    for (const EntitaRiassunto& e : entita) {
        if (e.tipo == EntitaRiassunto::Tipo::Line) {
            const QString up = e.layer.toUpper();
            if (!up.startsWith(QLatin1String("PANEL")) && !up.startsWith(QLatin1String("PANNEL")))
                continue;
            // Lines count as level or upright within 0.001; slanting ones are dropped.
            if (std::abs(e.y1 - e.y2) < 0.001)
                G.push_back(e.y1);
            else if (std::abs(e.x1 - e.x2) < 0.001)
                V.push_back(e.x1);
        } else if (e.tipo == EntitaRiassunto::Tipo::Insert) {
            if (!e.blocco.toUpper().startsWith(QLatin1String("PANNELLO_")))
                continue;
            // Later outline inserts overwrite earlier ones, so the last one in the list decides
            // size, kind and origin.
            r.Lpann = e.larghezza;
            r.Hpann = e.altezza;
            // The digits after the prefix; anything else reads as 0.
            const QString resto = e.blocco.mid(9).trimmed();
            int n = 0;
            for (QChar c : resto) {
                if (!c.isDigit())
                    break;
                n = n * 10 + c.digitValue();
                // Stopping here keeps n from overflowing: it can reach 327679 at most.
                // "Pannello_17" gives 17 and "Pannello_5b" gives 5.
                if (n > 32767)
                    break;
            }
            r.IDpann = n;
            // An insert at -500 gives the offset 500. Zero is handled apart so that the result is
            // not negative zero.
            r.origine = Offset{e.x1 == 0 ? 0.0 : -e.x1, e.y1 == 0 ? 0.0 : -e.y1};
        }
    }
    std::sort(V.begin(), V.end());
    std::sort(G.begin(), G.end());
    if (V.size() == 1) {
        r.doppia = false;
        r.zona.X1 = r.zona.X2 = V[0];
    } else if (V.size() == 2) {
        r.doppia = false;
        r.zona.X1 = V[0];
        r.zona.X2 = V[1];
    } else if (V.size() >= 3) {
        // Sorting makes the drawing order irrelevant: 950, 50, 550, 450 become X1 50, X3 450, X4
        // 550, X2 950. With just three lines, X3 and X4 share the middle one.
        r.doppia = true;
        r.zona.X1 = V.front();
        r.zona.X3 = V[1];
        r.zona.X4 = V[V.size() - 2];
        r.zona.X2 = V.back();
    }
    if (G.size() == 1) {
        r.zona.Y1 = r.zona.Y2 = G[0];
    } else if (G.empty()) {
        r.zona.Y1 = 0;
        // Without level lines the zone spans the full height, taken from the outline insert first
        // and from hpann otherwise.
        r.zona.Y2 = r.Hpann.value_or(hpann);
    } else {
        r.zona.Y1 = G.front();
        r.zona.Y2 = G.back();
    }
    return r;
}

// Lines inside a block only widen that block's box; loose lines and inserts become entities of
// their own. Layer "0" stands in for the layer noted at the start of a replay.
std::vector<EntitaRiassunto> riassunto(const PanelDrawingPlan& piano)
{
    std::vector<EntitaRiassunto> out;
    QString layer = QStringLiteral("0");
    bool inBlock = false;
    double bx1 = 0, by1 = 0, bx2 = 0, by2 = 0;
    QString ultimo;
    std::map<QString, std::pair<double, double>> blocchi;
    auto grow = [&](double x, double y) {
        bx1 = std::min(bx1, x);
        by1 = std::min(by1, y);
        bx2 = std::max(bx2, x);
        by2 = std::max(by2, y);
    };
    for (const Passo& p : piano.passi) {
        switch (p.tipo) {
        case T::LayerAdd:
        case T::LayerActive: layer = p.nome; break;
        case T::LayerRestore: layer = QStringLiteral("0"); break;
        case T::BlockBegin:
            inBlock = true;
            // The box starts inside out, so the first point given to grow sets all four sides.
            bx1 = by1 = 1e300;
            bx2 = by2 = -1e300;
            break;
        case T::Line:
            if (inBlock) {
                grow(p.x1, p.y1);
                grow(p.x2, p.y2);
            } else {
                EntitaRiassunto e;
                e.tipo = EntitaRiassunto::Tipo::Line;
                e.layer = layer;
                e.x1 = p.x1;
                e.y1 = p.y1;
                e.x2 = p.x2;
                e.y2 = p.y2;
                out.push_back(e);
            }
            break;
        case T::HatchedRect:
            grow(p.x1 - p.w / 2, p.y1 - p.h / 2);
            grow(p.x1 + p.w / 2, p.y1 + p.h / 2);
            break;
        case T::BlockEnd:
            inBlock = false;
            ultimo = p.nome;
            blocchi[p.nome] = {bx2 - bx1, by2 - by1};
            break;
        case T::Insert: {
            EntitaRiassunto e;
            e.tipo = EntitaRiassunto::Tipo::Insert;
            e.layer = layer;
            e.x1 = p.x1;
            e.y1 = p.y1;
            // Mirrors the engine's rule that an insert uses the block just defined; its size is
            // looked up by that name.
            e.blocco = ultimo;
            e.larghezza = blocchi[ultimo].first;
            e.altezza = blocchi[ultimo].second;
            out.push_back(e);
            break;
        }
        case T::DimHor:
        case T::DimVer:
        case T::Text:
        case T::PropertyText: {
            // Dimensions and texts stay of type Other, which rebuildZone skips.
            EntitaRiassunto e;
            e.layer = layer;
            out.push_back(e);
            break;
        }
        default: break;
        }
    }
    return out;
}

}  // namespace tavix::panel
