// The panel drawing replayed into the (headless) engine: what lands where,
// the zone rebuilt from the engine's entities, the handle moved by the door
// side, and three panels rendered to PNG files: the zone in blue along its
// lines, the outline where the drawing puts it.

#include "panel/PanelEngine.h"

#include "core/Errors.h"
#include "core/VarGlob.h"
#include "drawing/EntityHelpers.h"
#include "platform/cad/Codes.h"
#include "platform/cad/DimensionLayout.h"
#include "platform/cad/Engine.h"
#include "platform/cad/StrokeFont.h"
#include "platform/cad/ui/Printing.h"
#include "platform/cad/ui/Renderer.h"
#include "platform/cad/vl.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

using namespace tavix;
using namespace tavix::panel;

namespace {

class PanelEngine : public testing::Test {
protected:
    void SetUp() override
    {
        cad::Engine::instance().reset();
        Glob() = VarGlob{};
        pannello = Grafica::DocumentoPannello{};
        nuovoDocumento(pannello);
    }
    // A new panel document, active, with the styles the document set-up gives.
    static void nuovoDocumento(Grafica::DocumentoPannello& g)
    {
        g.hDwg = DocumentoNuovo(nullptr);
        ASSERT_GT(g.hDwg, 0);
        SetStileQuote();
        vlStHatchAdd(nomi::Tratteggio, nomi::TratteggioDef);
        // The zone line style as the document set-up leaves it.
        const int solid = vlStLineIndex(QString(), 0);
        const int zoneStyle = vlStLineAdd(QStringLiteral("Zona"), QStringLiteral("5,-3"));
        vlStLineActive(solid);
        g.StiliLinee.resize(2);
        g.StiliLinee[1] = StileLinea{0, 0, QStringLiteral("Continua")};
        g.StiliLinee[2] = StileLinea{zoneStyle, 4, QStringLiteral("Zona")};
        g.StiliLinee.resize(2);
        g.SospendiModifiche = true;
    }
    void TearDown() override { cad::Engine::instance().reset(); }

    void panel(int kind, double W, double H, bool doppia) { panel(pannello, kind, W, H, doppia); }
    static void panel(Grafica::DocumentoPannello& g, int kind, double W, double H, bool doppia)
    {
        g.IDpann = kind;
        g.DescrPannello = QStringLiteral("Pannello %1").arg(kind);
        g.Lpann = W;
        g.Hpann = H;
        g.Zona.Doppia = doppia;
        g.Spaziosx = 68;
        g.Spaziodx = 57;
        g.SpazioSotto = 30;
        g.SpazioSopra = 40;
        g.lut = doppia ? 300 : W - 125;
        g.Lut1 = 300;
        g.Lut2 = 250;
        g.spazioint = 50;
        g.TipoManiglia = 2;
    }

    void origine(int o)
    {
        Grafica::DocumentoPannello& g = pannello;
        g.Origine = o;
        ASSERT_TRUE(SetVarOrigine(pannello));
    }

    static QString layerOf(int ent) { return Grafica::LayerOfEnt(ent); }

    // The panel window's document the tests draw.
    Grafica::DocumentoPannello pannello;
};

// A panel rendered as the engine window draws it, kept in
// build-test/panel-previews/ for review, with what the picture must show.
struct Preview {
    QImage img;
    cad::ui::ViewTransform view;
};

Preview renderPng(const QString& name)
{
    const cad::Document* d = cad::Engine::instance().active();
    Preview out{QImage(1000, 1000, QImage::Format_ARGB32), {}};
    if (!d) {
        ADD_FAILURE() << "no document";
        return out;
    }
    out.img.fill(Qt::white);
    QPainter p(&out.img);
    p.setRenderHint(QPainter::Antialiasing);
    out.view = cad::ui::ViewTransform::fit(d->pageExtents(), out.img.size(), 24);
    cad::ui::RenderOptions opt;
    opt.grid = false;
    cad::ui::Renderer(*d).paint(p, out.view, opt);
    p.end();
    const QString dir = QStringLiteral(TAVIX_PROGRAM_DIR "/../panel-previews");
    QDir().mkpath(dir);
    EXPECT_TRUE(out.img.save(dir + u'/' + name));
    return out;
}

// The zone lines are drawn in the panel layer's blue; the outline in black.
bool ZoneBlue(QRgb c)
{
    return qBlue(c) > 180 && qRed(c) < qBlue(c) - 60 && qGreen(c) < qBlue(c) - 60;
}
bool Dark(QRgb c)
{
    return qRed(c) < 140 && qGreen(c) < 140 && qBlue(c) < 140;
}

// Whether a pixel within 2 pixels of device point q satisfies `want`.
template <typename F>
bool Near(const QImage& img, QPointF q, F want)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int x = static_cast<int>(std::lround(q.x())) + dx, y = static_cast<int>(std::lround(q.y())) + dy;
            if (img.valid(x, y) && want(img.pixel(x, y)))
                return true;
        }
    return false;
}

// The share of the points along the segment a→b (drawing units) that the
// picture draws in zone blue; a dashed line is blue along most of it.
double BlueAlong(const Preview& pv, cad::Vec2 a, cad::Vec2 b)
{
    const QPointF pa = pv.view.map(a), pb = pv.view.map(b);
    const int n = std::max(2, static_cast<int>(QLineF(pa, pb).length()));
    int blue = 0;
    for (int i = 0; i <= n; ++i)
        blue += Near(pv.img, pa + (pb - pa) * (static_cast<double>(i) / n), ZoneBlue) ? 1 : 0;
    return static_cast<double>(blue) / (n + 1);
}

// What every panel picture must show: each zone line of the drawing in zone
// blue along its length, the zone inside the outline, and the outline's
// four sides in black where the drawing puts them.
void ExpectPictureOfPanel(const Grafica::DocumentoPannello& pannello, const Preview& pv, const QString& outlineBlock,
                          int zoneLinesWanted)
{
    const cad::Document* d = cad::Engine::instance().active();
    ASSERT_NE(d, nullptr);
    cad::Box outline;
    int zoneLines = 0;
    for (int e : Grafica::EntitaPagina()) {
        const cad::Box box = d->entityGeometryBox(*d->entity(e));
        if (Grafica::TipoEnt(e) == Grafica::tipo::Linea && Grafica::LayerOfEnt(e) == nomi::LayerPanel) {
            ++zoneLines;
            SCOPED_TRACE(testing::Message()
                         << "zone line " << box.x1 << "," << box.y1 << " " << box.x2 << "," << box.y2);
            EXPECT_GT(BlueAlong(pv, {box.x1, box.y1}, {box.x2, box.y2}), 0.5);
        } else if (Grafica::NomeBloccoEnt(e) == outlineBlock) {
            outline = box;
        }
    }
    EXPECT_EQ(zoneLines, zoneLinesWanted);
    ASSERT_FALSE(outline.empty());
    EXPECT_NEAR(outline.width(), pannello.Lpann, 1e-6);
    EXPECT_NEAR(outline.height(), pannello.Hpann, 1e-6);
    // The outline's extent: black on each side, at the middle of the side.
    const double mx = (outline.x1 + outline.x2) / 2, my = (outline.y1 + outline.y2) / 2;
    for (const cad::Vec2 side :
         {cad::Vec2{outline.x1, my}, cad::Vec2{outline.x2, my}, cad::Vec2{mx, outline.y1}, cad::Vec2{mx, outline.y2}}) {
        SCOPED_TRACE(testing::Message() << "outline side at " << side.x << "," << side.y);
        EXPECT_TRUE(Near(pv.img, pv.view.map(side), Dark));
    }
    // Nothing blue outside the outline: the zone lies on the panel.
    const QRectF inside =
        QRectF(pv.view.map({outline.x1, outline.y2}), pv.view.map({outline.x2, outline.y1})).adjusted(-3, -3, 3, 3);
    int outside = 0;
    for (int y = 0; y < pv.img.height(); ++y)
        for (int x = 0; x < pv.img.width(); ++x)
            if (ZoneBlue(pv.img.pixel(x, y)) && !inside.contains(x, y))
                ++outside;
    EXPECT_EQ(outside, 0);
}

}  // namespace

TEST_F(PanelEngine, EntitiesLandOnTheirLayers)
{
    panel(1, 600, 1800, false);
    origine(0);
    DisegnaPannello(pannello);
    const Grafica::DocumentoPannello& g = pannello;
    EXPECT_FALSE(g.SospendiModifiche);
    EXPECT_TRUE(g.Modificato);
    EXPECT_EQ(g.Zona.X1, 68);
    EXPECT_EQ(g.Zona.X2, 543);
    EXPECT_EQ(vlStDimIndex(QString(), 0), vlStDimIndex(QStringLiteral("Medium"), 0));
    int zoneLines = 0, outline = 0, handles = 0, props = 0, texts = 0, dims = 0;
    for (int e : Grafica::EntitaPagina()) {
        const int t = Grafica::TipoEnt(e);
        const QString lay = layerOf(e);
        if (t == Grafica::tipo::Linea) {
            EXPECT_EQ(lay, nomi::LayerPanel);
            ++zoneLines;
        } else if (t == Grafica::tipo::Blocco) {
            const QString b = Grafica::NomeBloccoEnt(e);
            if (b == QStringLiteral("Pannello_1")) {
                EXPECT_EQ(lay, QStringLiteral("0"));
                ++outline;
            } else {
                EXPECT_EQ(b, nomi::Maniglia);
                EXPECT_EQ(lay, nomi::LayerPanel);
                EXPECT_EQ(vlPropGetDbl(cad::prop::InsertX, e), 25);
                ++handles;
            }
        } else if (t == Grafica::tipo::Testo) {
            if (lay == nomi::LayerProprieta) {
                EXPECT_EQ(static_cast<unsigned>(vlPropGetInt(cad::prop::EntColour, e)), kColoreProprieta);
                EXPECT_EQ(vlPropGetDbl(cad::prop::TextHeight, e), 20);
                ++props;
            } else {
                EXPECT_EQ(lay, nomi::LayerText);
                ++texts;
            }
        } else if (Grafica::tipo::EQuota(t)) {
            EXPECT_EQ(lay, nomi::LayerDimensions);
            ++dims;
        }
    }
    EXPECT_EQ(zoneLines, 4);
    EXPECT_EQ(outline, 1);
    EXPECT_EQ(handles, 1);
    EXPECT_EQ(props, 1);
    EXPECT_EQ(texts, 2);
    EXPECT_EQ(dims, 4);
    // The layer current before the drawing is current again.
    EXPECT_EQ(vlLayerIndex(QString(), 0), vlLayerIndex(QStringLiteral("0"), 0));
}

TEST_F(PanelEngine, GetLimitiGivesBackTheDrawnZoneAndOrigin)
{
    for (int kind : {1, 2, 9, 14, 18, 19}) {
        for (bool doppia : {false, true}) {
            for (int o = 0; o <= 5; ++o) {
                SCOPED_TRACE(testing::Message() << kind << " " << doppia << " " << o);
                cad::Engine::instance().reset();
                SetUp();
                panel(kind, 800, 1200, doppia);
                origine(o);
                DisegnaPannello(pannello);
                Grafica::DocumentoPannello& g = pannello;
                const Zona drawn{g.Zona.X1, g.Zona.X2, g.Zona.X3, g.Zona.X4, g.Zona.Y1, g.Zona.Y2};
                const double ox = g.OrigineX, oy = g.OrigineY;
                g.Zona.X1 = g.Zona.X2 = g.Zona.Y1 = g.Zona.Y2 = 12345;
                g.Lpann = g.Hpann = 1;
                g.IDpann = 0;
                g.Origine = 0;
                g.OrigineX = g.OrigineY = -1;
                g.Zona.Doppia = !doppia;
                EXPECT_TRUE(GetLimiti(pannello));
                EXPECT_EQ(g.Zona.X1, drawn.X1);
                EXPECT_EQ(g.Zona.X2, drawn.X2);
                EXPECT_EQ(g.Zona.Y1, drawn.Y1);
                EXPECT_EQ(g.Zona.Y2, drawn.Y2);
                if (doppia) {
                    EXPECT_EQ(g.Zona.X3, drawn.X3);
                    EXPECT_EQ(g.Zona.X4, drawn.X4);
                }
                EXPECT_EQ(g.Zona.Doppia, doppia);
                EXPECT_EQ(g.Lpann, 800);
                EXPECT_EQ(g.Hpann, 1200);
                EXPECT_EQ(g.IDpann, kind);
                EXPECT_EQ(g.OrigineX, ox);
                EXPECT_EQ(g.OrigineY, oy);
                EXPECT_EQ(g.Origine, o);
            }
        }
    }
}

TEST_F(PanelEngine, DoorSideMovesTheHandleAndMarksTheChange)
{
    panel(1, 600, 1800, false);
    origine(1);
    DisegnaPannello(pannello);
    Grafica::DocumentoPannello& g = pannello;
    g.Modificato = false;
    g.LatoApertura = 1;
    RiposizionaManiglia(pannello);
    EXPECT_TRUE(g.Modificato);
    EXPECT_FALSE(g.SospendiModifiche);
    int handles = 0;
    for (int e : Grafica::EntitaPagina()) {
        if (Grafica::NomeBloccoEnt(e) == nomi::Maniglia) {
            ++handles;
            EXPECT_EQ(vlPropGetDbl(cad::prop::InsertX, e), 575 - 300);
            EXPECT_EQ(vlPropGetDbl(cad::prop::InsertY, e), 900);
            EXPECT_EQ(layerOf(e), nomi::LayerPanel);
        }
    }
    EXPECT_EQ(handles, 1);
}

// What a document holds: each entity of its page with its kind, layer and
// box, read with the document made active for the reading alone.
std::vector<QString> Contenuto(const Grafica::Documento& d)
{
    const Grafica::SulDocumento attivo(d);
    std::vector<QString> out;
    for (int e : Grafica::EntitaPagina())
        out.push_back(QStringLiteral("%1 %2 %3 %4 %5 %6")
                          .arg(Grafica::TipoEnt(e))
                          .arg(Grafica::LayerOfEnt(e))
                          .arg(vlPropGetDbl(cad::prop::EntBoxMinX, e))
                          .arg(vlPropGetDbl(cad::prop::EntBoxMinY, e))
                          .arg(vlPropGetDbl(cad::prop::EntBoxMaxX, e))
                          .arg(vlPropGetDbl(cad::prop::EntBoxMaxY, e)));
    return out;
}

TEST_F(PanelEngine, WorkOnOneDocumentNeverTouchesAnother)
{
    // Two panel windows' documents in one process; the second one made
    // last is the active one, as after the user worked in its window.
    panel(1, 600, 1800, false);
    origine(1);
    Grafica::DocumentoPannello altro;
    nuovoDocumento(altro);
    panel(altro, 2, 800, 1200, true);
    ASSERT_EQ(vlDocGetActive(), altro.hDwg);

    DisegnaPannello(pannello);
    EXPECT_EQ(vlDocGetActive(), altro.hDwg);  // still the one the user works in
    EXPECT_TRUE(Contenuto(altro).empty());
    const std::vector<QString> primo = Contenuto(pannello);
    EXPECT_FALSE(primo.empty());

    DisegnaPannello(altro);
    const std::vector<QString> secondo = Contenuto(altro);
    EXPECT_EQ(Contenuto(pannello), primo);

    // The door side of one panel moves its handle and nothing of the other.
    vlDocSetActive(altro.hDwg);
    pannello.LatoApertura = 1;
    RiposizionaManiglia(pannello);
    EXPECT_NE(Contenuto(pannello), primo);
    EXPECT_EQ(Contenuto(altro), secondo);
    EXPECT_EQ(vlDocGetActive(), altro.hDwg);

    // Each reads its own zone back, whichever is active.
    vlDocSetActive(pannello.hDwg);
    const double x2 = altro.Zona.X2, x4 = altro.Zona.X4;
    altro.Zona.X2 = altro.Zona.X4 = 0;
    altro.Zona.Doppia = false;
    EXPECT_TRUE(GetLimiti(altro));
    EXPECT_EQ(altro.Zona.X2, x2);
    EXPECT_EQ(altro.Zona.X4, x4);
    EXPECT_TRUE(altro.Zona.Doppia);
    EXPECT_EQ(vlDocGetActive(), pannello.hDwg);
}

TEST_F(PanelEngine, OriginOutsideTheTableIsRefused)
{
    Grafica::DocumentoPannello& g = pannello;
    g.Lpann = 600;
    g.Hpann = 800;
    g.OrigineX = 7;
    g.Origine = 6;
    QString shown;
    const auto old = SetErrorPresenter([&shown](const QString& t) { shown = t; });
    EXPECT_FALSE(SetVarOrigine(pannello));
    SetErrorPresenter(old);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("frmMain.SetVarOrigine")));
    EXPECT_EQ(g.OrigineX, 7);
}

TEST_F(PanelEngine, ThreePanelsRenderTheirZoneAndOutline)
{
    panel(2, 600, 800, false);
    pannello.Spaziosx = 50;
    pannello.Spaziodx = 50;
    origine(0);
    DisegnaPannello(pannello);
    ExpectPictureOfPanel(pannello, renderPng(QStringLiteral("panel-single-zone.png")), QStringLiteral("Pannello_2"), 4);

    cad::Engine::instance().reset();
    SetUp();
    panel(1, 800, 2000, true);
    origine(1);
    DisegnaPannello(pannello);
    ExpectPictureOfPanel(pannello, renderPng(QStringLiteral("panel-two-zones-door.png")), QStringLiteral("Pannello_1"),
                         8);

    cad::Engine::instance().reset();
    SetUp();
    panel(19, 600, 1800, false);
    pannello.TipoManiglia = 4;
    pannello.LatoApertura = 1;
    pannello.Spaziosx = 57;
    pannello.Spaziodx = 68;
    origine(0);
    DisegnaPannello(pannello);
    ExpectPictureOfPanel(pannello, renderPng(QStringLiteral("panel-kind19-custom.png")), QStringLiteral("Pannello_19"),
                         4);
}

TEST_F(PanelEngine, TwoZoneDoorDimensionTextsDoNotRunTogether)
{
    // A 700 mm two-zone door: zones of 300 and 250 with 50 between them.
    panel(1, 700, 2000, true);
    origine(1);
    DisegnaPannello(pannello);
    renderPng(QStringLiteral("panel-two-zones-door-700.png"));
    const cad::Document* d = cad::Engine::instance().active();
    struct Testo {
        QString text;
        cad::Box box;
    };
    std::vector<Testo> testi;
    for (int e : Grafica::EntitaPagina()) {
        const auto* dim = std::get_if<cad::DimEnt>(&d->entity(e)->g);
        if (!dim)
            continue;
        const cad::DimStyle* st = d->dimStyleById(dim->styleId);
        const cad::DimLayout L = cad::layoutDimension(*dim, st ? *st : cad::DimStyle{});
        testi.push_back({L.text.text, cad::StrokeFont::simplex().textBox(L.text)});
    }
    QStringList valori;
    for (const Testo& t : testi)
        valori << t.text;
    ASSERT_EQ(valori.filter(QRegularExpression(QStringLiteral("^(300|250)"))).size(), 2)
        << valori.join(u' ').toStdString();
    ASSERT_EQ(valori.filter(QRegularExpression(QStringLiteral("^50"))).size(), 1) << valori.join(u' ').toStdString();
    for (std::size_t i = 0; i < testi.size(); ++i)
        for (std::size_t j = i + 1; j < testi.size(); ++j) {
            const cad::Box& a = testi[i].box;
            const cad::Box& b = testi[j].box;
            const bool meet = a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
            EXPECT_FALSE(meet) << testi[i].text.toStdString() << " and " << testi[j].text.toStdString();
        }
}

TEST_F(PanelEngine, DoorSideFindsTheHandleBlockInAnyCase)
{
    // A panel from elsewhere: block "MANIGLIA" on layer "PANEL".
    Grafica::DocumentoPannello& g = pannello;
    g.Lpann = 600;
    g.Hpann = 1800;
    vlLayerAdd(QStringLiteral("PANEL"), 0, 0, 0);
    vlBlockBegin();
    vlAddRect(0, 0, 30, 200, 0, 0);
    vlBlockAdd(QStringLiteral("MANIGLIA"), 0, 0);
    vlAddBlockIns(-1, 25, 900, 0, 1, 1);
    g.LatoApertura = 1;
    RiposizionaManiglia(pannello);
    int handles = 0;
    for (int e : Grafica::EntitaPagina()) {
        if (Grafica::NomeBloccoEnt(e) == QStringLiteral("MANIGLIA")) {
            ++handles;
            EXPECT_EQ(vlPropGetDbl(cad::prop::InsertX, e), 575);
        }
    }
    EXPECT_EQ(handles, 1);
}

// A small panel printed at true size on A4: only sheets with something on
// them, and the outline and cut-outs as firm as the zone lines. The sheets
// are written as PNG files for review.
TEST_F(PanelEngine, TrueSizePrintOfASmallPanel)
{
    panel(1, 200, 300, false);
    origine(0);
    DisegnaPannello(pannello);
    const cad::Document& d = *cad::Engine::instance().active();

    // The sheets into images at 100 dpi, each checked for ink.
    QImage sheet(827, 1169, QImage::Format_ARGB32);
    sheet.setDotsPerMeterX(3937);
    sheet.setDotsPerMeterY(3937);
    sheet.fill(Qt::white);
    std::vector<QImage> sheets;
    const int n = cad::ui::printPages(d, sheet, true, [&] {
        sheets.push_back(sheet.copy());
        sheet.fill(Qt::white);
        return true;
    });
    sheets.push_back(sheet.copy());
    ASSERT_GE(n, 1);
    ASSERT_EQ(sheets.size(), static_cast<std::size_t>(n));
    const QString dir = QStringLiteral(TAVIX_PROGRAM_DIR "/../panel-previews");
    QDir().mkpath(dir);
    for (int i = 0; i < n; ++i) {
        int ink = 0;
        const QImage& img = sheets[static_cast<std::size_t>(i)];
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2)
                ink += qGray(img.pixel(x, y)) < 160;
        EXPECT_GT(ink, 50) << "sheet " << i << " is blank";
        EXPECT_TRUE(img.save(dir + QStringLiteral("/panel-200x300-true-size-%1.png").arg(i + 1)));
    }
    // The extents tiled on A4 portrait, blank tiles left out.
    const cad::Box ext = d.pageExtents();
    const int tiles = static_cast<int>(std::ceil((ext.width() + 2) / 210.0) * std::ceil((ext.height() + 2) / 297.0));
    EXPECT_LT(n, tiles);  // the drawing's corners hold nothing
    // The whole drawing fitted on one sheet, for comparison.
    sheet.fill(Qt::white);
    EXPECT_EQ(cad::ui::printPages(d, sheet, false, [] { return false; }), 1);
    EXPECT_TRUE(sheet.save(dir + QStringLiteral("/panel-200x300-fitted.png")));

    // The same to PDF: as many pages.
    QTemporaryDir tmp;
    const QString pdfPath = tmp.filePath(QStringLiteral("panel.pdf"));
    {
        QPdfWriter pdf(pdfPath);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(300);
        EXPECT_EQ(cad::ui::printDrawing(d, pdf, true), n);
    }
    QFile f(pdfPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    EXPECT_EQ(data.count("/Type /Page") - data.count("/Type /Pages"), n);
}
