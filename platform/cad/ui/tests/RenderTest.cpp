// Painting a small drawing into an image and looking at chosen pixels.

#include "platform/cad/Codes.h"
#include "platform/cad/DxfImport.h"
#include "platform/cad/Engine.h"
#include "platform/cad/StrokeFont.h"
#include "platform/cad/tests/DxfWriter.h"
#include "platform/cad/ui/Renderer.h"
#include "platform/cad/ui/SpatialIndex.h"
#include "platform/cad/ui/tests/DocFixture.h"
#include "platform/cad/vl.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace cad::ui {
namespace {

class RenderTest : public test::DocFixture {
protected:
    // 2 px per mm, the drawing's (0,0) at the image's bottom left.
    QImage render(bool useIndex = false)
    {
        SpatialIndex index;
        index.update(doc());
        return paint(QSize(400, 300), 2.0, {100, 75}, useIndex ? &index : nullptr);
    }
    static QPoint px(double x, double y) { return QPoint(int(x * 2), 300 - int(y * 2)); }
    static bool white(QRgb c) { return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240; }
    // A one-pixel line between two pixel rows tints both: blue clearly over red and green.
    static bool blue(QRgb c) { return qBlue(c) > 200 && qBlue(c) - qRed(c) > 80 && qBlue(c) - qGreen(c) > 80; }
};

TEST_F(RenderTest, ZoneLineOnThePanelLayerIsBlue)
{
    vlLayerAdd(QStringLiteral("Panel"), 0.0, static_cast<int>(0x80FF0000u), 0);
    vlAddLine(10, 50, 190, 50);
    for (bool useIndex : {false, true}) {
        const QImage img = render(useIndex);
        EXPECT_TRUE(blue(img.pixel(px(100, 50)))) << useIndex;
        EXPECT_TRUE(white(img.pixel(px(100, 60))));
        EXPECT_TRUE(white(img.pixel(px(5, 50))));
    }
}

TEST_F(RenderTest, GridFollowsProperty48)
{
    vlPropPutDbl(prop::GridStepX, -1, 50.0);
    vlPropPutDbl(prop::GridStepY, -1, 50.0);
    vlPropPutDbl(prop::GridBoldX, -1, 10.0);
    vlPropPutDbl(prop::GridBoldY, -1, 10.0);
    vlPropPutInt(prop::GridShow, -1, 0);
    EXPECT_TRUE(white(render().pixel(px(50, 30))));
    vlPropPutInt(prop::GridShow, -1, 1);
    const QImage on = render();
    EXPECT_FALSE(white(on.pixel(QPoint(100, 150))));  // x = 50 mm, a main grid line
    EXPECT_FALSE(white(on.pixel(QPoint(20, 151))));   // x = 10 mm, a fine grid line
    EXPECT_TRUE(white(on.pixel(QPoint(30, 155))));    // between lines
}

TEST_F(RenderTest, PageColour)
{
    vlPropPutInt(prop::DocPageColour, -1, static_cast<int>(0x80D3D3D3u));
    const QRgb c = render().pixel(10, 10);
    EXPECT_EQ(qRed(c), 0xD3);
}

TEST_F(RenderTest, HatchStaysInsideItsBoundary)
{
    vlStHatchAdd(QStringLiteral("TratteggioFitto"), QStringLiteral("45, 0, 0, 0, 2.0"));
    vlBlockBegin();
    const int r = vlAddRect(100, 75, 60, 40, 0, 0);
    vlSelect(-1, r);
    vlAddHatch(-1, 1, 0);
    vlSelect(0, -1);
    vlBlockAdd(QStringLiteral("Handle"), 0, 0);
    vlAddBlockIns(-1, 0, 0, 0, 1, 1);
    const QImage img = render();
    int inside = 0, outside = 0;
    for (int x = 0; x < 400; ++x)
        for (int y = 0; y < 300; ++y) {
            const bool in = x > 142 && x < 258 && y > 112 && y < 188;   // strictly inside, off the border
            const bool out = x < 136 || x > 264 || y < 106 || y > 194;  // clear of the border
            if (white(img.pixel(x, y)))
                continue;
            inside += in;
            outside += out;
        }
    EXPECT_GT(inside, 500);
    EXPECT_EQ(outside, 0);
}

TEST_F(RenderTest, DashedHatchFamily)
{
    vlStHatchAdd(QStringLiteral("Dashed"), QStringLiteral("0, 0, 0, 0, 4, 3, -3"));
    const int r = vlAddRect(100, 75, 60, 40, 0, 0);
    vlSelect(-1, r);
    vlAddHatch(-1, 1, 0);
    vlSelect(0, -1);
    const QImage img = render();
    int ink = 0, gaps = 0;
    for (double x = 75; x < 125; x += 0.5)
        (white(img.pixel(px(x, 60))) ? gaps : ink)++;
    EXPECT_GT(gaps, 25);
    EXPECT_GT(ink, 25);
}

TEST_F(RenderTest, DashedLineHasGaps)
{
    vlStLineAdd(QStringLiteral("Tratteggio"), QStringLiteral("5, -3"));
    vlAddLine(10, 50, 190, 50);
    const QImage img = render();
    int ink = 0, gaps = 0;
    for (double x = 12; x < 188; x += 0.5)
        (white(img.pixel(px(x, 50))) ? gaps : ink)++;
    EXPECT_GT(gaps, 60);
    EXPECT_GT(ink, 150);
    vlStLineActive(0);
    vlAddLine(10, 100, 190, 100);
    const QImage solid = render();
    for (double x = 12; x < 188; x += 0.5)
        ASSERT_FALSE(white(solid.pixel(px(x, 100)))) << x;
}

TEST_F(RenderTest, NestedInsertsAreDrawn)
{
    vlBlockBegin();
    vlAddLine(0, 0, 20, 0);
    vlBlockAdd(QStringLiteral("Inner"), 0, 0);
    vlBlockBegin();
    vlAddBlockIns(0, 0, 0, 90, 1, 1);  // a vertical line of 20
    vlBlockAdd(QStringLiteral("Outer"), 0, 0);
    vlAddBlockIns(1, 100, 50, 0, 2, 2);  // scaled twice: 40 mm up from (100, 50)
    const QImage img = render();
    EXPECT_FALSE(white(img.pixel(px(100, 70))));
    EXPECT_FALSE(white(img.pixel(px(100, 88))));
    EXPECT_TRUE(white(img.pixel(px(100, 95))));
}

// Entities smaller than a pixel are drawn as a dot where they lie (a block
// far from its base point included), and not at all on a hidden layer.
TEST_F(RenderTest, SubPixelEntitiesAreDotsWhereTheyLie)
{
    vlBlockBegin();
    vlAddCircle(60, 40, 0.2);
    vlBlockAdd(QStringLiteral("Speck"), 0, 0);
    vlAddBlockIns(0, 20, 20, 0, 1, 1);  // the speck at (80, 60)
    vlAddCircle(120, 30, 0.2);
    const int off = vlLayerAdd(QStringLiteral("Off"), 0, 0xFF0000, 0);
    ASSERT_GE(off, 0);
    vlLayerActive(off);
    const int hidden = vlAddCircle(150, 100, 0.2);
    vlBlockBegin();
    vlAddCircle(0, 0, 0.2);
    vlBlockAdd(QStringLiteral("HiddenSpeck"), 0, 0);
    vlAddBlockIns(1, 40, 120, 0, 1, 1);
    vlLayerActive(0);
    ASSERT_EQ(vlPropPutInt(prop::LayerVisible, vlPropGetInt(prop::EntLayer, hidden), 0), 1);
    // At 2 px per mm the specks are under a pixel wide: drawn the cheap way.
    const QImage img = render(true);
    auto inkNear = [&](double x, double y) {
        const QPoint c = px(x, y);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (!white(img.pixel(c + QPoint(dx, dy))))
                    return true;
        return false;
    };
    EXPECT_TRUE(inkNear(80, 60));
    EXPECT_FALSE(inkNear(20, 20));  // the insertion point: nothing there
    EXPECT_TRUE(inkNear(120, 30));
    EXPECT_FALSE(inkNear(150, 100));
    EXPECT_FALSE(inkNear(40, 120));
}

TEST_F(RenderTest, TextCircleArcDimensionAndSelection)
{
    vlSetTextParam(2, 10.0);
    vlAddText(20, 20, QStringLiteral("HELLO"));
    vlAddCircle(150, 100, 20);
    const int dim = vlAddDimHor(20, 120, 80, 120, 130);
    const QImage img = render();
    int ink = 0;
    for (int x = int(20 * 2); x < int(60 * 2); ++x)
        for (int y = 300 - 60; y < 300 - 40; ++y)
            ink += !white(img.pixel(x, y));
    EXPECT_GT(ink, 50);
    EXPECT_FALSE(white(img.pixel(px(170, 100))));
    EXPECT_FALSE(white(img.pixel(px(50, 130))));  // the dimension line
    EXPECT_TRUE(white(img.pixel(px(150, 100))));
    // Selected: an orange halo.
    vlSelect(-1, dim);
    const QImage sel = render();
    bool orange = false;
    for (int dy = -3; dy <= 3; ++dy) {
        const QRgb h = sel.pixel(px(50, 130) + QPoint(0, dy));
        orange = orange || (qRed(h) > 200 && qBlue(h) < 150 && qGreen(h) > 120);
    }
    EXPECT_TRUE(orange);
}

TEST_F(RenderTest, PickingUsesTheDrawnShape)
{
    const int c = vlAddCircle(100, 100, 50);
    const int l = vlAddLine(0, 0, 10, 0);
    SpatialIndex index;
    index.update(doc());
    EXPECT_EQ(pickEntity(doc(), index, {150.5, 100}, 1.0), c);
    EXPECT_EQ(pickEntity(doc(), index, {100, 100}, 1.0), 0);  // the centre is empty
    EXPECT_EQ(pickEntity(doc(), index, {5, 0.5}, 1.0), l);
    Box win;
    win.add(Vec2{-1, -1});
    win.add(Vec2{20, 20});
    EXPECT_EQ(entitiesInBox(doc(), index, win, false), std::vector<int>{l});
    Box cross;
    cross.add(Vec2{140, 90});
    cross.add(Vec2{160, 110});
    EXPECT_EQ(entitiesInBox(doc(), index, cross, true), std::vector<int>{c});
    EXPECT_TRUE(entitiesInBox(doc(), index, cross, false).empty());
}

}  // namespace
}  // namespace cad::ui

namespace cad::ui {
namespace {

// The largest difference of one colour channel between two pictures of one
// size.
int WorstChannelDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max(
                {worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

// The document in 400 x 300 pixels (times dpr) at 2 pixels a unit around
// (100, 75), the band seams at rows 75, 150 and 225: painted in bands with
// the index, in one pass without.
QImage AtTwoPixelsAUnit(const Document& doc, const SpatialIndex* index, const RenderOptions& opt = {}, double dpr = 1.0,
                        const QColor& under = Qt::white)
{
    QImage img(QSize(400, 300) * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(under);
    ViewTransform v;
    v.size = QSize(400, 300);
    v.scale = 2.0;
    v.centre = {100, 75};
    QPainter p(&img);
    Renderer(doc).paint(p, v, opt, index);
    return img;
}

// Many entities are painted in bands by several threads: the picture must
// be the one a single pass paints.
TEST_F(RenderTest, BandedPaintingMatchesASinglePass)
{
    for (int i = 0; i < 400; ++i) {
        const double x = (i * 37) % 190, y = (i * 53) % 140;
        if (i % 3 == 0)
            vlAddCircle(x + 5, y + 5, 3 + i % 7);
        else
            vlAddLine(x, y, x + 12, y + (i % 11));
    }
    const QImage banded = render(true), single = render(false);
    int differ = 0;
    for (int y = 0; y < banded.height(); ++y)
        for (int x = 0; x < banded.width(); ++x) {
            const QRgb a = banded.pixel(x, y), b = single.pixel(x, y);
            differ += std::abs(qRed(a) - qRed(b)) > 40 || std::abs(qBlue(a) - qBlue(b)) > 40;
        }
    EXPECT_LT(differ, 10);
}

// Long lines and large circles cross the seams between the bands: each must
// be drawn there as a single pass draws it, also on a high-density image,
// over what the image held, and with lines so wide that they reach into a
// band from far beyond it.
TEST_F(RenderTest, LinesCrossingTheBandSeamsMatchASinglePass)
{
    for (int i = 0; i < 300; ++i) {
        const double x = (i * 37) % 190, y = (i * 53) % 140;
        if (i % 3 == 0)
            vlAddCircle(x, y, 10 + i % 40);
        else
            vlAddLine(x, y, 200 - x, 150 - y + (i % 7));
    }
    // Level lines 20 pixels above the seams (rows 75, 150 and 225), on a
    // layer of their own.
    ASSERT_EQ(vlLayerActive(vlLayerAdd(QStringLiteral("Level"), 0, 0xFF, 0)), 1);
    int level = 0;
    for (double seamY : {112.5, 75.0, 37.5})
        level = vlAddLine(10, seamY + 10, 190, seamY + 10);
    const int layer = vlPropGetInt(prop::EntLayer, level);
    SpatialIndex index;
    index.update(doc());
    struct Case {
        double dpr;
        bool background;
        double widthMm;
    };
    for (const Case c :
         {Case{1.0, true, 0}, Case{1.5, true, 0}, Case{2.0, true, 0}, Case{1.0, false, 0}, Case{1.0, true, 25}}) {
        SCOPED_TRACE(testing::Message() << "dpr " << c.dpr << (c.background ? "" : ", no background") << ", width "
                                        << c.widthMm);
        ASSERT_EQ(vlPropPutDbl(prop::LayerWidth, layer, c.widthMm), 1);
        RenderOptions opt;
        opt.background = c.background;
        // With the index the picture is painted in bands; without, in one pass.
        const QImage banded = AtTwoPixelsAUnit(doc(), &index, opt, c.dpr, QColor(250, 240, 200));
        EXPECT_LE(WorstChannelDifference(banded, AtTwoPixelsAUnit(doc(), nullptr, opt, c.dpr, QColor(250, 240, 200))),
                  3);
    }
}

// A line of a width of its own, not its layer's, is drawn across the
// seams between the bands as a single pass draws it: the bands reach as
// far as the widest pen of the entities.
TEST_F(RenderTest, OwnWidthsReachAcrossTheBandSeams)
{
    for (int i = 0; i < 300; ++i) {
        const double x = (i * 37) % 190, y = (i * 53) % 140;
        vlAddLine(x, y, x + 12, y + (i % 11));
    }
    // 4 pixels above the seams at rows 75, 150 and 225, as wide as a line
    // is drawn on screen (12 pixels).
    for (double seamY : {112.5, 75.0, 37.5}) {
        const int h = vlAddLine(10, seamY + 2, 190, seamY + 2);
        doc().edit(h)->width = 25;
    }
    SpatialIndex index;
    index.update(doc());
    EXPECT_LE(WorstChannelDifference(AtTwoPixelsAUnit(doc(), &index), AtTwoPixelsAUnit(doc(), nullptr)), 3);
}

// A point's figure reaches past the point itself: the bands draw it whole
// where it crosses their seams.
TEST_F(RenderTest, PointFiguresReachAcrossTheBandSeams)
{
    // Circles with a cross, 20 units across, 3 units above the seams at rows
    // 75, 150 and 225, among lines.
    std::string entities;
    for (double seamY : {112.5, 75.0, 37.5})
        entities += "0|POINT|8|0|10|" + std::to_string(60 + seamY) + "|20|" + std::to_string(seamY + 3) + "|";
    for (int i = 0; i < 300; ++i) {
        const double x = (i * 37) % 190, y = (i * 53) % 140;
        entities += "0|LINE|8|0|10|" + std::to_string(x) + "|20|" + std::to_string(y) + "|11|" + std::to_string(x + 12)
                    + "|21|" + std::to_string(y + (i % 11)) + "|";
    }
    Document d;
    ASSERT_TRUE(importDxfData(d, cad::test::dxf("9|$PDMODE|70|34|9|$PDSIZE|40|20|", {}, entities)).ok());
    SpatialIndex index;
    index.update(d);
    EXPECT_LE(WorstChannelDifference(AtTwoPixelsAUnit(d, &index), AtTwoPixelsAUnit(d, nullptr)), 3);
}

// An insert is drawn as its parts would be, exploded onto the page: its
// curves as finely whatever the view's scale, among the other entities
// wherever the paint's bands and tiles fall. Pixels may differ only where
// a stroke's anti-aliasing does.
TEST_F(RenderTest, InsertsAreDrawnAsTheirExplodedParts)
{
    vlBlockBegin();
    vlAddRect(0, 0, 22, 22, 0, 2);
    vlAddCircle(0, 0, 8);
    vlAddArc(0, 0, 5, 30, 250);
    vlAddLine(-11, 0, 11, 0);
    vlBlockAdd(QStringLiteral("Cut"), 0, 0);
    const int red = vlLayerAdd(QStringLiteral("Red"), 0, 0x0000FF, 0);
    std::vector<int> inserts;
    for (int i = 0; i < 240; ++i) {
        const double s = 0.4 + (i % 4) * 0.2;
        inserts.push_back(vlAddBlockIns(0, 15 + (i % 20) * 18.5, 15 + (i / 20) * 17.0, i * 13.0, s, s));
        if (i % 3 == 0) {  // page entities among them, of another colour
            vlLayerActive(red);
            vlAddCircle(20 + (i % 20) * 18.5, 10 + (i / 20) * 17.0, 3 + i % 4);
            vlLayerActive(0);
        }
    }
    struct View {
        double scale;
        QSize size;
    };
    // Scales between powers of two, up to where a circle of a block spans
    // a few hundred pixels.
    const std::vector<View> views{{0.61, {240, 140}}, {1.37, {520, 300}}, {2.9, {1100, 640}}, {11.3, {900, 700}}};
    auto paintAll = [&] {
        std::vector<QImage> out;
        SpatialIndex index;
        index.update(doc());
        for (const View& v : views)
            out.push_back(paint(v.size, v.scale, {190, 110}, &index));
        return out;
    };
    const std::vector<QImage> asInserts = paintAll();
    for (int h : inserts)
        ASSERT_GT(vlExplode(h), 0);
    const std::vector<QImage> asParts = paintAll();
    for (std::size_t i = 0; i < views.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "scale " << views[i].scale);
        const QImage &a = asInserts[i], &b = asParts[i];
        int ink = 0, differ = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                ink += !white(q);
                differ += std::abs(qRed(p) - qRed(q)) > 64 || std::abs(qGreen(p) - qGreen(q)) > 64
                          || std::abs(qBlue(p) - qBlue(q)) > 64;
            }
        ASSERT_GT(ink, 1000);
        EXPECT_LT(differ, ink / 50);
    }
}

}  // namespace
}  // namespace cad::ui

namespace cad::ui {
namespace {

// Columns [x1, x2) of an image: the height in pixels of what is drawn there.
int inkHeight(const QImage& img, int x1, int x2)
{
    int top = img.height(), bottom = -1;
    for (int x = std::max(x1, 0); x < std::min(x2, img.width()); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (qRed(img.pixel(x, y)) < 200) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return bottom < top ? 0 : bottom - top + 1;
}

// A text of the recovered models is drawn as written: its en dash a thin
// stroke at mid height, each sign its own glyph, none the '?' the font
// drew for characters it lacked.
TEST_F(RenderTest, TextWithADashAndSignsIsDrawnAsWritten)
{
    const QString sample = QStringLiteral("16A \u2013 \u00D8 20 \u00B0C \u20AC \u0141");
    auto drawn = [&](const QString& text) {
        Engine::instance().reset();
        vlFileNew(nullptr, QString());
        vlSetTextParam(2, 10);
        vlAddText(5, 60, text);
        return render();
    };
    const QImage img = drawn(sample);
    const QString dir = QStringLiteral(TAVIX_PROGRAM_DIR "/../cad-previews");
    QDir().mkpath(dir);
    EXPECT_TRUE(img.save(dir + QStringLiteral("/text-sample.png")));
    const std::vector<double> pen = StrokeFont::simplex().penPositions(sample);
    for (qsizetype i = 0; i < sample.size(); ++i) {
        if (sample[i] == u' ')
            continue;
        SCOPED_TRACE(i);
        // The character's columns, 2 px per mm at 10 mm a capital height.
        const auto k = static_cast<std::size_t>(i);
        const int x1 = int((5 + pen[k] * 10) * 2) + 1;
        const int x2 = k + 1 < pen.size() ? int((5 + pen[k + 1] * 10) * 2) - 1 : x1 + 16;
        QString other = sample;
        other[i] = u'?';
        const QImage replaced = drawn(other);
        EXPECT_NE(img.copy(x1, 0, x2 - x1, img.height()), replaced.copy(x1, 0, x2 - x1, img.height()));
        if (sample[i] == QChar(0x2013)) {
            EXPECT_LE(inkHeight(img, x1, x2), 3);
            EXPECT_GE(inkHeight(replaced, x1, x2), 18);
        }
    }
}

}  // namespace
}  // namespace cad::ui
