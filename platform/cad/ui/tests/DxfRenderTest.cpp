// Drawings read from DXF, painted: where a misread file shows in the picture.

#include "platform/cad/DxfImport.h"
#include "platform/cad/Engine.h"
#include "platform/cad/tests/DxfWriter.h"
#include "platform/cad/ui/Renderer.h"
#include "platform/cad/ui/tests/DocFixture.h"

#include <QImage>
#include <QPainter>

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

}  // namespace
}  // namespace cad::ui
