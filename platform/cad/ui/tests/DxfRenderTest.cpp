// Drawings read from DXF, painted: where a misread file shows in the picture.

#include "platform/cad/DxfImport.h"
#include "platform/cad/Engine.h"
#include "platform/cad/tests/DxfWriter.h"
#include "platform/cad/tests/FixtureBytes.h"
#include "platform/cad/ui/Printing.h"
#include "platform/cad/ui/Renderer.h"
#include "platform/cad/ui/tests/DocFixture.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace cad::ui {
namespace {

class DxfRenderTest : public test::DocFixture {
protected:
    void load(const QByteArray& data)
    {
        const FileResult r = importDxfData(doc(), data);
        ASSERT_TRUE(r.ok()) << r.detail.toStdString();
    }
    // 2 px per mm around (0, 0): x and y from -100 to 100 mm.
    QImage render() { return paint(QSize(400, 400), 2.0, {0, 0}); }
    static QPoint px(double x, double y)
    {
        return QPoint(200 + int(std::lround(x * 2)), 200 - int(std::lround(y * 2)));
    }
    static bool white(QRgb c) { return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240; }
    // Any ink within a pixel of the point.
    static bool inkNear(const QImage& img, double x, double y)
    {
        const QPoint c = px(x, y);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (!white(img.pixel(c.x() + dx, c.y() + dy)))
                    return true;
        return false;
    }
    // A picture of 400 x 400 px at `scale` px per mm round `centre`, kept
    // among the previews to be looked at; and whether it has ink in a box
    // of the drawing (mm).
    struct Picture {
        QImage img;
        double scale;
        Vec2 centre;
        bool inkIn(double x1, double y1, double x2, double y2) const
        {
            const auto col = [&](double x) { return int(std::lround(200 + (x - centre.x) * scale)); };
            const auto row = [&](double y) { return int(std::lround(200 - (y - centre.y) * scale)); };
            for (int x = col(x1); x <= col(x2); ++x)
                for (int y = row(y2); y <= row(y1); ++y)
                    if (img.valid(x, y) && !white(img.pixel(x, y)))
                        return true;
            return false;
        }
    };
    Picture picture(double scale, Vec2 centre, const char* previewName)
    {
        Picture p{paint(QSize(400, 400), scale, centre), scale, centre};
        const QString dir = QStringLiteral(TAVIX_PROGRAM_DIR "/../cad-previews");
        QDir().mkpath(dir);
        EXPECT_TRUE(p.img.save(dir + QLatin1Char('/') + QString::fromLatin1(previewName)));
        return p;
    }
};

TEST_F(DxfRenderTest, WhiteLayersAndEntitiesShowOnTheWhitePage)
{
    load(cad::test::dxf({}, {},
                        "0|LINE|8|WHITE|10|-50|20|10|11|50|21|10|"              // layer of ACI 255
                        "0|LINE|8|0|420|16777215|10|-50|20|-10|11|50|21|-10|",  // true colour white
                        "0|TABLE|2|LAYER|70|1|0|LAYER|2|WHITE|70|0|62|255|6|CONTINUOUS|0|ENDTAB|"));
    const QImage img = render();
    EXPECT_TRUE(inkNear(img, 0, 10));
    EXPECT_TRUE(inkNear(img, 0, -10));
    EXPECT_TRUE(white(img.pixel(px(0, 0))));
    // On a black page the same lines stay white.
    doc().pageRef(0).colour = 0x80000000u;
    const QImage dark = render();
    int light = 0;
    for (int dy = -1; dy <= 1; ++dy)
        light = std::max(light, qGreen(dark.pixel(px(0, 10) + QPoint(0, dy))));
    EXPECT_GT(light, 100);
}

TEST_F(DxfRenderTest, HatchSeedPointDrawsNoSpike)
{
    load(cad::test::dxf({}, {},
                        "0|HATCH|8|0|10|0|20|0|2|SOLID|70|1|71|0|91|1|92|2|72|0|73|1|93|4|"
                        "10|0|20|0|10|10|20|0|10|10|20|10|10|0|20|10|97|0|75|0|76|1|98|1|10|80|20|-80|"));
    const QImage img = render();
    EXPECT_FALSE(white(img.pixel(px(5, 5))));  // filled inside
    for (double t : {0.25, 0.5, 0.75})
        EXPECT_FALSE(inkNear(img, 10 + 70 * t, -80 * t)) << t;  // no spike out to (80, -80)
}

TEST_F(DxfRenderTest, MirroredArcIsDrawnAtPlusX)
{
    // Around (-40, 0) seen from below: around (40, 0), from 90 to 180 degrees.
    load(cad::test::dxf({}, {}, "0|ARC|8|0|10|-40|20|0|40|20|50|0|51|90|210|0|220|0|230|-1|"));
    const QImage img = render();
    const double s = 20 / std::sqrt(2.0);
    EXPECT_TRUE(inkNear(img, 40 - s, s));
    EXPECT_FALSE(inkNear(img, -40 - s, s));
    EXPECT_FALSE(inkNear(img, -40 + s, s));
    EXPECT_FALSE(inkNear(img, 40 + s, s));
}

TEST_F(DxfRenderTest, BlockOnFrozenLayerZeroShowsWithItsInsert)
{
    load(cad::test::dxf({}, "0|BLOCK|8|0|2|B|70|0|10|0|20|0|0|LINE|8|0|10|0|20|0|11|50|21|0|0|ENDBLK|",
                        "0|INSERT|8|PANEL|2|B|10|0|20|20|"
                        "0|LINE|8|0|10|0|20|-20|11|50|21|-20|",  // on layer 0 itself: hidden
                        "0|TABLE|2|LAYER|70|2|0|LAYER|2|0|70|1|62|7|6|CONTINUOUS|"
                        "0|LAYER|2|PANEL|70|0|62|1|6|CONTINUOUS|0|ENDTAB|"));
    const QImage img = render();
    EXPECT_TRUE(inkNear(img, 25, 20));
    const QRgb c = img.pixel(px(25, 20));
    EXPECT_GT(qRed(c), qBlue(c));  // in the insert's layer's red
    EXPECT_FALSE(inkNear(img, 25, -20));
}

TEST_F(DxfRenderTest, SmallRotatedTextBarFollowsTheText)
{
    // 2 mm high at 2 px per mm: too small to read, drawn as a bar.
    load(cad::test::dxf({}, {}, "0|TEXT|8|0|10|0|20|0|40|2|50|90|1|QUADRO ELETTRICO|"));
    const QImage img = render();
    int along = 0, across = 0;
    for (double d = 2; d < 20; d += 1) {
        along += inkNear(img, -1, d);  // up the text's direction, half a capital to its left
        across += inkNear(img, d, 1);  // where the flat bar would be
    }
    EXPECT_GT(along, 12);
    EXPECT_EQ(across, 0);
}

// A hatch over the square (x1, y1)-(x2, y2), its pattern groups after the
// boundary.
std::string squareHatch(double x1, double y1, double x2, double y2, const std::string& pattern)
{
    auto n = [](double v) { return std::to_string(v); };
    return "0|HATCH|8|0|2|P|70|0|71|0|91|1|92|3|72|0|73|1|93|4|10|" + n(x1) + "|20|" + n(y1) + "|10|" + n(x2) + "|20|"
           + n(y1) + "|10|" + n(x2) + "|20|" + n(y2) + "|10|" + n(x1) + "|20|" + n(y2) + "|97|0|" + pattern + "98|0|";
}

TEST_F(DxfRenderTest, CrossHatchDrawsBothFamilies)
{
    // Lines at 45 and 135 degrees through the origin, 20 mm apart across.
    const double d = 20 / std::sqrt(2.0);
    load(cad::test::dxf({}, {},
                        squareHatch(-60, -60, 60, 60,
                                    "75|0|76|1|52|0|41|1|78|2|53|45|43|0|44|0|45|" + std::to_string(-d) + "|46|"
                                        + std::to_string(d) + "|79|0|53|135|43|0|44|0|45|" + std::to_string(-d) + "|46|"
                                        + std::to_string(-d) + "|79|0|")));
    const QImage img = render();
    for (double t : {-40.0, -25.0, 15.0, 35.0}) {
        EXPECT_TRUE(inkNear(img, t, t)) << t;   // the 45 degree line through the origin
        EXPECT_TRUE(inkNear(img, t, -t)) << t;  // the 135 degree one
    }
    // Half way between the lines of both families.
    for (Vec2 q : {Vec2{0, 14.142}, Vec2{14.142, 0}, Vec2{0, -14.142}, Vec2{28.284, 14.142}})
        EXPECT_FALSE(inkNear(img, q.x, q.y)) << q.x << "," << q.y;
}

TEST_F(DxfRenderTest, HatchDashesKeepTheirPlaceOnTheLine)
{
    // Horizontal lines 30 mm apart through (0, 0): dash 10, gap 10, the
    // dash starting at x = 0.
    load(cad::test::dxf(
        {}, {},
        squareHatch(-80, -20, 80, 20, "75|0|76|1|52|0|41|1|78|1|53|0|43|0|44|0|45|0|46|30|79|2|49|10|49|-10|")));
    const QImage img = render();
    for (double x : {-75.0, -55.0, -35.0, -15.0, 5.0, 25.0, 45.0, 65.0}) {
        EXPECT_TRUE(inkNear(img, x, 0)) << x;
        EXPECT_FALSE(inkNear(img, x + 10, 0)) << x + 10;
    }
}

TEST_F(DxfRenderTest, PatternTurnsWithItsInsert)
{
    // Horizontal lines 10 mm apart in a block, inserted turned a quarter
    // and at twice the size: vertical lines 20 mm apart.
    load(cad::test::dxf({},
                        "0|BLOCK|8|0|2|B|70|0|10|0|20|0|"
                            + squareHatch(0, 0, 40, 40, "75|0|76|1|52|0|41|1|78|1|53|0|43|0|44|5|45|0|46|10|79|0|")
                            + "0|ENDBLK|",
                        "0|INSERT|8|0|2|B|10|0|20|0|41|2|42|2|50|90|"));
    const QImage img = render();
    // Block lines y = 5, 15, ... become x = -10, -30, ... from y = 0 to 80.
    for (double y : {10.0, 40.0, 70.0}) {
        EXPECT_TRUE(inkNear(img, -10, y)) << y;
        EXPECT_TRUE(inkNear(img, -50, y)) << y;
        EXPECT_FALSE(inkNear(img, -20, y)) << y;
        EXPECT_FALSE(inkNear(img, -40, y)) << y;
    }
}

TEST_F(DxfRenderTest, PointsInTheHeadersStyle)
{
    // 34: a circle round a "+", 20 mm across.
    load(cad::test::dxf("9|$PDMODE|70|34|9|$PDSIZE|40|20|", {}, "0|POINT|8|0|10|0|20|0|"));
    QImage img = render();
    for (Vec2 q : {Vec2{10, 0}, Vec2{0, -10}, Vec2{7.07, 7.07}, Vec2{0, 5}, Vec2{-5, 0}})
        EXPECT_TRUE(inkNear(img, q.x, q.y)) << q.x << "," << q.y;
    EXPECT_FALSE(inkNear(img, 4, 4));
    EXPECT_FALSE(inkNear(img, 12, 0));
    // 3 at -10: an "x" a tenth of the view's height (200 mm) across.
    load(cad::test::dxf("9|$PDMODE|70|3|9|$PDSIZE|40|-10|", {}, "0|POINT|8|0|10|0|20|0|"));
    img = render();
    EXPECT_TRUE(inkNear(img, 7, 7));
    EXPECT_TRUE(inkNear(img, -7, 7));
    EXPECT_FALSE(inkNear(img, 0, 7));
    EXPECT_FALSE(inkNear(img, 12, 12));
    // 1: nothing at all.
    load(cad::test::dxf("9|$PDMODE|70|1|", {}, "0|POINT|8|0|10|0|20|0|"));
    EXPECT_FALSE(inkNear(render(), 0, 0));
}

TEST_F(DxfRenderTest, PointIsADotWhateverItsLinesWidth)
{
    // On a layer of 5 mm lines a plain point is still a dot, not a disc.
    load(cad::test::dxf({}, {}, "0|POINT|8|WIDE|10|0|20|0|",
                        "0|TABLE|2|LAYER|70|1|0|LAYER|2|WIDE|70|0|62|7|6|CONTINUOUS|370|500|0|ENDTAB|"));
    const QImage img = render();
    EXPECT_TRUE(inkNear(img, 0, 0));
    for (Vec2 q : {Vec2{1.5, 0}, Vec2{-1.5, 0}, Vec2{0, 1.5}, Vec2{0, -1.5}})
        EXPECT_FALSE(inkNear(img, q.x, q.y)) << q.x << "," << q.y;
}

// Rows of column x that are drawn, counted.
int inkRows(const QImage& img, int x)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        n += qRed(img.pixel(x, y)) < 200 || qGreen(img.pixel(x, y)) < 200;
    return n;
}

TEST_F(DxfRenderTest, LineweightOnScreenFollowsTheViewUpToAFewPixels)
{
    // A red line 2.11 mm wide, of its own and by its layer.
    for (const char* line :
         {"0|LINE|8|0|62|1|370|211|10|-50|20|0|11|50|21|0|", "0|LINE|8|W|62|1|10|-50|20|0|11|50|21|0|"}) {
        SCOPED_TRACE(line);
        load(cad::test::dxf({}, {}, line, "0|TABLE|2|LAYER|70|1|0|LAYER|2|W|70|0|62|7|6|CONTINUOUS|370|211|0|ENDTAB|"));
        // 2 px per mm: 4 px wide; 40 px per mm: a dozen, not 84.
        EXPECT_NEAR(inkRows(render(), 200), 4, 1.5);
        const QImage near = paint(QSize(400, 400), 40.0, {0, 0});
        const int rows = inkRows(near, 200);
        EXPECT_GE(rows, 10);
        EXPECT_LE(rows, 14);
        // In its own colour right across, not a pale band.
        for (int dy = -4; dy <= 4; ++dy) {
            const QRgb c = near.pixel(200, 200 + dy);
            EXPECT_GT(qRed(c), 200) << dy;
            EXPECT_LT(qGreen(c), 40) << dy;
        }
    }
}

TEST_F(DxfRenderTest, APartDrawnByBlockIsAsWideAsItsInsert)
{
    // A block's red line, by block: shown by an insert 2.11 mm wide of its
    // own (left), one on a layer 1 mm wide (middle) and one by layer on a
    // layer of no width (right).
    load(cad::test::dxf({}, "0|BLOCK|8|0|2|B|70|0|10|0|20|0|0|LINE|8|0|62|1|370|-2|10|-30|20|0|11|30|21|0|0|ENDBLK|",
                        "0|INSERT|8|0|2|B|370|211|10|-65|20|0|"
                        "0|INSERT|8|W|2|B|10|0|20|0|"
                        "0|INSERT|8|0|2|B|10|65|20|0|",
                        "0|TABLE|2|LAYER|70|1|0|LAYER|2|W|70|0|62|7|6|CONTINUOUS|370|100|0|ENDTAB|"));
    const QImage img = render();
    EXPECT_NEAR(inkRows(img, px(-65, 0).x()), 4, 1.5);
    EXPECT_NEAR(inkRows(img, px(0, 0).x()), 2, 1);
    EXPECT_LE(inkRows(img, px(65, 0).x()), 2);
    picture(2.0, {0, 0}, "lineweight-by-block.png");
}

TEST_F(DxfRenderTest, DimensionEndsOfTheArrowBlocksTheirStylesName)
{
    // Dimensions from (0, y) to (40, y), their lines 10 above, of styles
    // naming a tick, an open arrow and a small dot.
    load(cad::test::fixtureBytes("dimension_arrow_blocks.dxf"));
    picture(1.6, {20, 125}, "dimension-arrow-blocks.png");
    // The tick at the first end crosses the line at 45 degrees, up to the
    // right; nothing on the other diagonal, nor a filled arrow along the line.
    const Picture tick = picture(16, {0, 10}, "dimension-arrow-tick.png");
    EXPECT_TRUE(tick.inkIn(0.55, 10.55, 0.65, 10.65));
    EXPECT_FALSE(tick.inkIn(0.5, 9.3, 0.7, 9.5));
    EXPECT_FALSE(tick.inkIn(1.5, 10.1, 1.7, 10.15));
    // The open arrow's two sides, clear between them.
    const Picture open = picture(16, {0, 40}, "dimension-arrow-open.png");
    EXPECT_TRUE(open.inkIn(2.0, 40.25, 2.2, 40.35));
    EXPECT_FALSE(open.inkIn(1.5, 40.1, 1.7, 40.15));
    // A small circle round the end.
    const Picture dot = picture(16, {0, 70}, "dimension-arrow-dot.png");
    EXPECT_TRUE(dot.inkIn(0.4, 70.4, 0.48, 70.48));
    EXPECT_FALSE(dot.inkIn(1.5, 70.1, 1.7, 70.15));
}

TEST_F(DxfRenderTest, StoredDimensionDrawnAtItsBlocksPosition)
{
    // The same drawing of a dimension from (0, 0) to (40, 0) twice: placed
    // by its block's position where it was written, and without one, its
    // block's base point (40, 10) at the origin.
    load(cad::test::fixtureBytes("dimension_block_base.dxf"));
    const Picture p = picture(4, {0, 5}, "dimension-block-base.png");
    EXPECT_TRUE(p.inkIn(19.8, 9.8, 20.2, 10.2));    // its dimension line
    EXPECT_TRUE(p.inkIn(39.8, 1.5, 40.2, 11));      // its second extension line
    EXPECT_TRUE(p.inkIn(-20.2, -0.2, -19.8, 0.2));  // the other one's line
    EXPECT_FALSE(p.inkIn(20, -30, 40, -10));
}

TEST_F(DxfRenderTest, TextWrittenTopToBottomStandsInColumns)
{
    // "AB" over "CDE" written top to bottom from (0, 50), 6 high, beside
    // the same written across at x 30 and "XY" of a style written top to
    // bottom at x 60.
    load(cad::test::fixtureBytes("mtext_vertical.dxf"));
    const Picture p = picture(4, {40, 35}, "mtext-vertical.png");
    EXPECT_TRUE(p.inkIn(1, 44.5, 5, 49.5));  // A
    EXPECT_TRUE(p.inkIn(1, 36.5, 5, 41.5));  // B below it
    EXPECT_FALSE(p.inkIn(5.8, 44.5, 8.8, 49.5));
    EXPECT_TRUE(p.inkIn(11, 28.5, 15, 33.5));  // E, at the foot of the second line
    EXPECT_TRUE(p.inkIn(35, 44.5, 39, 49.5));  // "AB" across: B beside A
    EXPECT_TRUE(p.inkIn(61, 36.5, 65, 41.5));  // Y below X
}

TEST_F(DxfRenderTest, LineweightOnPaperIsItsWidthInMillimetres)
{
    // A drawing 40 units wide fitted onto 200 mm of paper at 10 px per mm:
    // its 0.5 mm lines print 5 px wide, not five times that.
    load(cad::test::dxf({}, {},
                        "0|LINE|8|0|370|50|10|0|20|0|11|40|21|0|"
                        "0|LINE|8|0|370|50|10|0|20|10|11|40|21|10|"));
    QImage img(2000, 1000, QImage::Format_ARGB32);
    img.setDotsPerMeterX(10000);
    img.setDotsPerMeterY(10000);
    img.fill(Qt::white);
    ASSERT_EQ(printPages(doc(), img, false, [] { return false; }), 1);
    std::vector<int> runs;
    int dark = 0;
    for (int y = 0; y < img.height(); ++y) {
        if (qRed(img.pixel(1000, y)) < 128) {
            ++dark;
        } else if (dark) {
            runs.push_back(dark);
            dark = 0;
        }
    }
    ASSERT_EQ(runs.size(), 2u);
    for (int r : runs)
        EXPECT_NEAR(r, 5, 1);
}

// The sheet a fitted print of the document makes, at 10 px per mm, kept
// among the previews; and the rows with ink in its middle column.
struct Sheet {
    QImage img;
    std::vector<int> inkRows() const
    {
        std::vector<int> rows;
        for (int y = 0; y < img.height(); ++y)
            if (qRed(img.pixel(img.width() / 2, y)) < 128 && (rows.empty() || rows.back() < y - 1))
                rows.push_back(y);
        return rows;
    }
    // The first and last columns with ink.
    std::pair<int, int> inkColumns() const
    {
        int first = -1, last = -1;
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y)
                if (qRed(img.pixel(x, y)) < 128) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
        return {first, last};
    }
};
Sheet printed(const Document& doc, const char* previewName)
{
    Sheet s{QImage(2970, 2100, QImage::Format_ARGB32)};
    s.img.setDotsPerMeterX(10000);
    s.img.setDotsPerMeterY(10000);
    s.img.fill(Qt::white);
    EXPECT_EQ(printPages(doc, s.img, false, [] { return false; }), 1);
    const QString dir = QStringLiteral(TAVIX_PROGRAM_DIR "/../cad-previews");
    QDir().mkpath(dir);
    EXPECT_TRUE(s.img.scaled(594, 420).save(dir + QLatin1Char('/') + QString::fromLatin1(previewName)));
    return s;
}

TEST_F(DxfRenderTest, DefinitionPointsAreNeverDrawnAndUnprintedLayersNotPrinted)
{
    load(cad::test::fixtureBytes("defpoints.dxf"));
    // On screen: the dimension's line and both layers' lines, no "x" of a
    // definition point, in the block or on the page.
    const Picture p = picture(8, {30, 0}, "defpoints-screen.png");
    EXPECT_TRUE(p.inkIn(19, -0.2, 21, 0.2));
    EXPECT_TRUE(p.inkIn(19, 19.8, 21, 20.2));
    EXPECT_TRUE(p.inkIn(19, -20.2, 21, -19.8));
    for (Vec2 q : {Vec2{1.4, 1.4}, Vec2{41.4, 1.4}, Vec2{38.6, -1.4}, Vec2{61.4, 21.4}, Vec2{58.6, 18.6}})
        EXPECT_FALSE(p.inkIn(q.x - 0.3, q.y - 0.3, q.x + 0.3, q.y + 0.3)) << q.x << "," << q.y;
    // On paper: the drawing that is printed fills the sheet; the line of
    // the unprinted layer is not on it.
    const Sheet sheet = printed(doc(), "defpoints-print.png");
    EXPECT_EQ(sheet.inkRows().size(), 2u);
}

TEST_F(DxfRenderTest, InvisibleEntitiesAreNotDrawn)
{
    load(cad::test::fixtureBytes("invisible.dxf"));
    const Picture p = picture(4, {25, 5}, "invisible.png");
    EXPECT_TRUE(p.inkIn(24.5, 15, 25.5, 25));  // the circle
    EXPECT_TRUE(p.inkIn(4, -0.5, 6, 0.5));     // the shown part of the insert
    EXPECT_FALSE(p.inkIn(-10, 4.5, 60, 5.5));  // its hidden part
    EXPECT_FALSE(p.inkIn(-10, 26, 60, 60));    // line, polyline and text
    EXPECT_FALSE(p.inkIn(-10, -45, 60, -5));   // old-style polyline, multi-line text
}

TEST_F(DxfRenderTest, EmptyInsertsLeaveTheFittedPrintToTheDrawing)
{
    load(cad::test::fixtureBytes("empty_insert.dxf"));
    const Sheet sheet = printed(doc(), "empty-insert-print.png");
    const auto [first, last] = sheet.inkColumns();
    // 100 mm of drawing across 297 mm of paper: nearly the whole width.
    EXPECT_GT(last - first, sheet.img.width() * 9 / 10);
}

}  // namespace
}  // namespace cad::ui
