/*
 * Checks the panel drawing model without an engine. A geometry and an origin offset go through
 * buildPanelDrawing, which gives a zone and an ordered list of steps (blocks, inserts, lines,
 * texts, dimensions), and the tests compare these with figures worked out by hand. The opposite
 * path, rebuildZone, takes summarised entities and recovers the zone, size, kind and origin, so
 * the two are also run back to back. The offset is subtracted from the panel's coordinates, so a
 * zone edge at 50 with offset 300 lands at -250.
 */
#include "panel/PanelDrawing.h"

#include <algorithm>

#include <gtest/gtest.h>

using namespace tavix::panel;
using T = Passo::Tipo;

namespace {

// Stands in for the message table: number 84 becomes "M84", so a test can tell which message was
// picked without depending on its wording.
QString messText(int n)
{
    return QStringLiteral("M%1").arg(n);
}

// The one-zone lut of 690 is what the side margins leave of the width, 800 - 70 - 40. With two
// zones, Lut1 + spazioint + Lut2 = 300 + 50 + 250 = 600, narrower than the panel, so a centred
// zone and one placed by margins give different numbers. Many expected values below rest on these
// figures; changing one here shifts them.
PanelGeometry geom(int kind, bool doppia)
{
    PanelGeometry g;
    g.IDpann = kind;
    g.DescrPannello = QStringLiteral("Descr");
    g.Lpann = 800;
    g.Hpann = 1200;
    g.Doppia = doppia;
    g.Spaziosx = 70;
    g.Spaziodx = 40;
    g.SpazioSotto = 30;
    g.SpazioSopra = 50;
    g.lut = doppia ? 300 : 690;
    g.Lut1 = 300;
    g.Lut2 = 250;
    g.spazioint = 50;
    g.TipoManiglia = 2;
    return g;
}

// Keeps the plan's order, so index 0 is the first step of that type drawn. The pointers refer into
// s.passi: the plan must be a named object that outlives the result, never a temporary.
std::vector<const Passo*> of(const PanelDrawingPlan& s, T t)
{
    std::vector<const Passo*> out;
    for (const Passo& p : s.passi)
        if (p.tipo == t)
            out.push_back(&p);
    return out;
}

// Passed as the previous zone. -7 is not a coordinate these geometries produce, so finding it in a
// result proves that the field was carried over and not computed.
const Zona kSentinel{-7, -7, -7, -7, -7, -7};

}  // namespace

TEST(PanelDrawingModel, OneZoneNumbers)
{
    PanelGeometry g;
    g.IDpann = 2;
    g.Lpann = 600;
    g.Hpann = 800;
    g.Spaziosx = 50;
    g.Spaziodx = 60;
    g.SpazioSotto = 40;
    g.SpazioSopra = 30;
    // X2 = 600 - 60 = 540 and Y2 = 800 - 30 = 770. X3 and X4 keep the previous values, since a
    // single zone has no inner edges.
    const Zona z0 = buildPanelDrawing(g, 0, 0, kSentinel, messText).zona;
    EXPECT_EQ(z0, (Zona{50, 540, -7, -7, 40, 770}));
    // Origin 1 is the middle of the bottom side, offset (300, 0): X becomes 50 - 300 = -250 and
    // 540 - 300 = 240, while Y stays put. The dereference needs an origin from 0 to 5, as others
    // give an empty result.
    const Offset o1 = *originOffsets(1, 600, 800);
    const Zona z1 = buildPanelDrawing(g, o1.x, o1.y, kSentinel, messText).zona;
    EXPECT_EQ(z1, (Zona{-250, 240, -7, -7, 40, 770}));
}

TEST(PanelDrawingModel, TwoZoneDoorIsCentredAndHasACentreLine)
{
    PanelGeometry g = geom(1, true);
    g.Spaziosx = 999;  // ignored by a two-zone door
    const PanelDrawingPlan s = buildPanelDrawing(g, 0, 0, kSentinel, messText);
    // The zones and their gap take 600 of 800, leaving 100 on each side. The first zone runs 100
    // to 400, the gap to 450 and the second zone to 700.
    EXPECT_EQ(s.zona, (Zona{100, 700, 400, 450, 30, 1150}));
    // Five outline lines, the last the centre line at x = 400.
    int inBlock = 0;
    std::vector<Passo> outline;
    // Only the first block is collected. The zone's own edges are Line steps too, and one of them
    // also lies at x = 400, so reading past the first BlockEnd could mistake it for the centre
    // line.
    for (const Passo& p : s.passi) {
        if (p.tipo == T::BlockBegin)
            ++inBlock;
        if (p.tipo == T::BlockEnd)
            break;
        if (p.tipo == T::Line && inBlock == 1)
            outline.push_back(p);
    }
    ASSERT_EQ(outline.size(), 5u);
    EXPECT_EQ(outline[4].x1, 400);
    EXPECT_EQ(outline[4].x2, 400);
}

TEST(PanelDrawingModel, OtherTwoZoneKindsTakeMarginsAndLut)
{
    // Here lut is measured inwards from both margins: X3 = 70 + 300 = 370 and X4 = 760 - 300 =
    // 460. The gap is therefore 90, and spazioint plays no part.
    const Zona z = buildPanelDrawing(geom(16, true), 0, 0, kSentinel, messText).zona;
    EXPECT_EQ(z, (Zona{70, 760, 370, 460, 30, 1150}));
}

// Every kind x one or two zones x six origins: the zone rebuilt from the
// drawn lines is the zone computed, and the outline gives back size, kind and origin.
TEST(PanelDrawingModel, RebuildRoundTrip)
{
    for (int kind = 1; kind <= 19; ++kind) {
        for (bool doppia : {false, true}) {
            for (int o = 0; o <= 5; ++o) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << " D " << doppia << " origin " << o);
                const PanelGeometry g = geom(kind, doppia);
                const Offset off = *originOffsets(o, g.Lpann, g.Hpann);
                const PanelDrawingPlan s = buildPanelDrawing(g, off.x, off.y, kSentinel, messText);
                // The fallback height is given as 0, so the right Y2 and Hpann can only come from
                // the drawn entities.
                const Ricostruzione r = rebuildZone(riassunto(s), 0);
                EXPECT_EQ(r.zona.X1, s.zona.X1);
                EXPECT_EQ(r.zona.X2, s.zona.X2);
                EXPECT_EQ(r.zona.Y1, s.zona.Y1);
                EXPECT_EQ(r.zona.Y2, s.zona.Y2);
                if (doppia) {
                    EXPECT_EQ(r.zona.X3, s.zona.X3);
                    EXPECT_EQ(r.zona.X4, s.zona.X4);
                } else {
                    EXPECT_EQ(s.zona.X3, -7);  // kept
                    // The rebuild gets no previous zone, so with no inner vertical line it leaves
                    // its own start value of 1e6 where the plan keeps the old X3.
                    EXPECT_EQ(r.zona.X3, 1e6);
                }
                EXPECT_EQ(r.doppia, doppia);
                EXPECT_EQ(r.Lpann, g.Lpann);
                EXPECT_EQ(r.Hpann, g.Hpann);
                EXPECT_EQ(r.IDpann, kind);
                ASSERT_TRUE(r.origine);
                EXPECT_EQ(origineDaOffset(r.origine->x, r.origine->y, g.Lpann, g.Hpann), o);
            }
        }
    }
}

TEST(PanelDrawingModel, OriginFourMovesEverything)
{
    const PanelGeometry g = geom(2, false);
    const Offset off = *originOffsets(4, g.Lpann, g.Hpann);
    EXPECT_EQ(off.x, 400);
    EXPECT_EQ(off.y, 1200);
    const PanelDrawingPlan s = buildPanelDrawing(g, off.x, off.y, kSentinel, messText);
    const auto ins = of(s, T::Insert);
    ASSERT_FALSE(ins.empty());
    // The first insert is the outline block, placed at minus the offset; the handle inserts come
    // after it.
    EXPECT_EQ(ins[0]->x1, -400);
    EXPECT_EQ(ins[0]->y1, -1200);
    // Outline block lines start at the shifted corner.
    const auto lines = of(s, T::Line);
    EXPECT_EQ(lines[0]->x1, -400);
    EXPECT_EQ(lines[0]->y1, -1200);
    // Descr above the panel, shifted.
    const auto texts = of(s, T::Text);
    ASSERT_EQ(texts.size(), 4u);
    // x is half the width less the offset, 400 - 400 = 0; y is 1400 - 1200 = 200, that is, 200
    // above the top edge.
    EXPECT_EQ(texts[0]->x1, 0);
    EXPECT_EQ(texts[0]->y1, 200);
    // Dimension lines follow the origin.
    const auto dh = of(s, T::DimHor);
    EXPECT_EQ(dh[0]->pos, -1400);
    EXPECT_EQ(dh[1]->pos, -1300);
    const auto dv = of(s, T::DimVer);
    EXPECT_EQ(dv[0]->pos, -800);
    EXPECT_EQ(dv[1]->pos, -550);
}

TEST(PanelDrawingModel, Handles)
{
    // Kind 18: TM 2 two handles, TM 3 and 0 three, TM 1 and 4 one.
    struct Case {
        int tm;
        std::vector<double> ys;
        double w, h;
    };
    // The order of ys matters, because inserts are compared by index: the middle handle at 1200 /
    // 2 = 600 comes first, then the lower and the upper one, each 97.5 from its end of the panel.
    const Case cases[] = {{2, {97.5, 1102.5}, 32, 55},
                          {3, {600, 97.5, 1102.5}, 32, 55},
                          {0, {600, 97.5, 1102.5}, 32, 55},
                          {1, {600}, 32, 55},
                          {4, {600}, 30, 70}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.tm);
        PanelGeometry g = geom(18, false);
        g.TipoManiglia = k.tm;
        const PanelDrawingPlan s = buildPanelDrawing(g, 0, 0, kSentinel, messText);
        const auto ins = of(s, T::Insert);
        ASSERT_EQ(ins.size(), 1 + k.ys.size());
        for (size_t i = 0; i < k.ys.size(); ++i) {
            EXPECT_EQ(ins[i + 1]->x1, 45);
            EXPECT_EQ(ins[i + 1]->y1, k.ys[i]);
        }
        // One rectangle even with three handles: the handle block is defined once and inserted at
        // each point.
        const auto r = of(s, T::HatchedRect);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0]->w, k.w);
        EXPECT_EQ(r[0]->h, k.h);
        EXPECT_EQ(r[0]->x1, k.w / 2 + 10);
        const auto ends = of(s, T::BlockEnd);
        EXPECT_EQ(ends[1]->nome, nomi::ManigliaCasse);
    }
    // Kind 1: side 0 at 25, side 1 at W-25, two zones at W/2+25 whatever the side.
    EXPECT_EQ(puntiManiglia(1, 800, 1200, 0, false, 0, 0, 0)[0].x, 25);
    EXPECT_EQ(puntiManiglia(1, 800, 1200, 1, false, 0, 0, 0)[0].x, 775);
    // Side 2 gives the same place as side 1.
    EXPECT_EQ(puntiManiglia(1, 800, 1200, 2, false, 0, 0, 0)[0].x, 775);
    EXPECT_EQ(puntiManiglia(1, 800, 1200, 0, true, 0, 0, 0)[0].x, 425);
    EXPECT_EQ(puntiManiglia(1, 800, 1200, 1, true, 0, 0, 0)[0].x, 425);
    EXPECT_EQ(puntiManiglia(17, 800, 1200, 0, false, 0, 100, 10)[0].y, 590);
    // The mirror of the 45 seen for kind 18 on the other side: 800 - 45 = 755.
    EXPECT_EQ(puntiManiglia(19, 800, 1200, 1, false, 1, 0, 0)[0].x, 755);
    EXPECT_TRUE(puntiManiglia(2, 800, 1200, 0, false, 0, 0, 0).empty());
    // Kind 1 draws "Maniglia" 30 x 200.
    const PanelDrawingPlan s = buildPanelDrawing(geom(1, false), 0, 0, kSentinel, messText);
    EXPECT_EQ(of(s, T::BlockEnd)[1]->nome, nomi::Maniglia);
    EXPECT_EQ(of(s, T::HatchedRect)[0]->h, 200);
}

TEST(PanelDrawingModel, TextsByKind)
{
    // Writes each text as alignment:name, with a star when the step carries its own colour, joined
    // in drawing order. A changed order, alignment or colour flag thus shows up in one string
    // comparison.
    auto texts = [](int kind) {
        const PanelDrawingPlan s = buildPanelDrawing(geom(kind, false), 0, 0, kSentinel, messText);
        const auto t = of(s, T::Text);
        QStringList out;
        for (const Passo* p : t)
            out << QStringLiteral("%1:%2%3").arg(p->align).arg(p->nome, p->hasColore ? "*" : "");
        return out.join(u' ');
    };
    EXPECT_EQ(texts(1), "7:Descr 1:M84*");
    EXPECT_EQ(texts(6), "7:Descr 1:M84*");
    EXPECT_EQ(texts(19), "7:Descr 1:M84*");
    EXPECT_EQ(texts(2), "7:Descr 1:M88* 0:M90* 2:M89*");
    EXPECT_EQ(texts(3), "7:Descr 1:M85* 0:M92* 2:M91*");
    // Kinds 3 and 4 swap M91 and M92 between alignments 0 and 2.
    EXPECT_EQ(texts(4), "7:Descr 1:M86* 0:M91* 2:M92*");
    EXPECT_EQ(texts(17), "7:Descr 1:M85* 0:M92* 2:M91*");
    EXPECT_EQ(texts(5), "7:Descr 1:M87* 1:M92* 1:M91*");
    for (int k : {9, 10, 12, 13, 14, 15, 16})
        EXPECT_EQ(texts(k), "1:Descr") << k;
    EXPECT_EQ(texts(11), "1:Descr 1:M88* 0:M90* 2:M89*");
    EXPECT_EQ(texts(20), "");

    // Texts of kinds 9..16 are placed from the extents: no shift.
    const PanelDrawingPlan s9 = buildPanelDrawing(geom(9, false), 400, 1200, kSentinel, messText);
    EXPECT_EQ(of(s9, T::Text)[0]->posE, 1);
    const PanelDrawingPlan s11 = buildPanelDrawing(geom(11, false), 0, 1200, kSentinel, messText);
    const auto t11 = of(s11, T::Text);
    EXPECT_EQ(t11[1]->posE, 2);
    EXPECT_EQ(t11[1]->y1, -1500);
}

TEST(PanelDrawingModel, KindOutsideRangeAndPropertyText)
{
    // A kind above 19 loses its handle and texts but still gets its dimensions and the property
    // text. LayerRestore has to be the last step, or the layer used for drawing would stay
    // current.
    const PanelDrawingPlan s = buildPanelDrawing(geom(20, false), 0, 0, kSentinel, messText);
    EXPECT_EQ(of(s, T::HatchedRect).size(), 0u);
    EXPECT_EQ(of(s, T::Text).size(), 0u);
    EXPECT_EQ(of(s, T::DimHor).size(), 2u);
    const auto prop = of(s, T::PropertyText);
    ASSERT_EQ(prop.size(), 1u);
    EXPECT_EQ(prop[0]->nome, "M263");
    EXPECT_EQ(prop[0]->x1, 400);
    EXPECT_EQ(prop[0]->y1, -400);
    EXPECT_EQ(prop[0]->colore, kColoreProprieta);
    EXPECT_EQ(prop[0]->h, 20);
    EXPECT_EQ(s.passi.back().tipo, T::LayerRestore);
}

TEST(PanelZoneRebuild, Examples)
{
    auto line = [](const char* layer, double x1, double y1, double x2, double y2) {
        EntitaRiassunto e;
        e.tipo = EntitaRiassunto::Tipo::Line;
        e.layer = QString::fromLatin1(layer);
        e.x1 = x1;
        e.y1 = y1;
        e.x2 = x2;
        e.y2 = y2;
        return e;
    };
    // Vertical 400, 100, 700, 450 and horizontal 40, 770, 40, 770; layers in any case.
    std::vector<EntitaRiassunto> v{line("panel", 400, 40, 400, 770), line("PANNELLO", 100, 40, 100, 770),
                                   line("Panel", 700, 40, 700, 770), line("Panel", 450, 40, 450, 770),
                                   line("Panel", 0, 40, 500, 40),    line("Panel", 0, 770, 500, 770),
                                   line("Panel", 0, 40, 500, 40),    line("Panel", 0, 770, 500, 770),
                                   line("0", -5, 0, -5, 100),        line("Text", 9, 9, 9, 99)};
    Ricostruzione r = rebuildZone(v, 800);
    EXPECT_EQ(r.doppia, true);
    EXPECT_EQ(r.zona, (Zona{100, 700, 400, 450, 40, 770}));
    // No outline insert was given, so there is no panel width to report.
    EXPECT_FALSE(r.Lpann);

    // Three vertical lines: a band of no width.
    r = rebuildZone({line("Panel", 10, 0, 10, 5), line("Panel", 30, 0, 30, 5), line("Panel", 20, 0, 20, 5)}, 800);
    EXPECT_EQ(r.doppia, true);
    EXPECT_EQ(r.zona.X3, 20);
    EXPECT_EQ(r.zona.X4, 20);

    // A point-like line counts as horizontal.
    r = rebuildZone({line("Panel", 5, 7, 5.0005, 7.0005)}, 800);
    EXPECT_EQ(r.zona.Y1, 7);
    EXPECT_EQ(r.zona.Y2, 7);
    EXPECT_FALSE(r.doppia);

    // Nothing: inverted X, Y 0..Hpann.
    r = rebuildZone({}, 800);
    // The X values are the untouched starting points of a minimum and maximum search, hence X1 >
    // X2; a caller must not take them for a real zone.
    EXPECT_EQ(r.zona, (Zona{1e6, -1e6, 1e6, 1e6, 0, 800}));
    EXPECT_FALSE(r.doppia);
    EXPECT_FALSE(r.IDpann);

    // Outline names: any case; non-digits give 0; the last one wins.
    EntitaRiassunto ins;
    ins.tipo = EntitaRiassunto::Tipo::Insert;
    ins.blocco = QStringLiteral("pannello_abc");
    ins.larghezza = 600;
    ins.altezza = 900;
    ins.x1 = -600;
    ins.y1 = 0;
    EntitaRiassunto ins2 = ins;
    ins2.blocco = QStringLiteral("PANNELLO_12");
    ins2.altezza = 950;
    r = rebuildZone({ins}, 800);
    EXPECT_EQ(r.IDpann, 0);
    // With no zone lines, the outline's height of 900 takes the place of the 800 passed in.
    EXPECT_EQ(r.zona.Y2, 900);
    // An outline inserted at (-600, 0) means an offset of (600, 0), the full width, which is
    // origin 2.
    EXPECT_EQ(origineDaOffset(r.origine->x, r.origine->y, 600, 900), 2);
    r = rebuildZone({ins, ins2}, 800);
    EXPECT_EQ(r.IDpann, 12);
    EXPECT_EQ(r.Hpann, 950);
}

TEST(PanelOrigins, TableAndShift)
{
    struct Case {
        int o;
        double x, y;
    };
    // Origins 0 to 2 run left to right along the bottom, 3 to 5 along the top: origin 4 is half of
    // 600 across and the full 800 up.
    for (const Case& k :
         {Case{0, 0, 0}, Case{1, 300, 0}, Case{2, 600, 0}, Case{3, 0, 800}, Case{4, 300, 800}, Case{5, 600, 800}}) {
        const auto off = originOffsets(k.o, 600, 800);
        ASSERT_TRUE(off);
        EXPECT_EQ(off->x, k.x);
        EXPECT_EQ(off->y, k.y);
    }
    // Numbers just outside the table give an empty result, not the nearest corner, so callers have
    // to test before dereferencing.
    EXPECT_FALSE(originOffsets(6, 600, 800));
    EXPECT_FALSE(originOffsets(-1, 600, 800));
    // 0 -> 5 moves by (old - new) = (-600, -800).
    const Offset a = *originOffsets(0, 600, 800), b = *originOffsets(5, 600, 800);
    EXPECT_EQ(a.x - b.x, -600);
    EXPECT_EQ(a.y - b.y, -800);
}
