// What the renderer hands a printer: one path per run, curves as curves.

#include "platform/cad/ui/Printing.h"
#include "platform/cad/ui/tests/DocFixture.h"
#include "platform/cad/vl.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace cad::ui {
namespace {

// A 300 dpi A4 sheet that records the calls a printer would get.
class Recorder : public QPaintDevice {
public:
    struct Engine : QPaintEngine {
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& s) override
        {
            if (s.state() & DirtyPen)
                stroking = s.pen().style() != Qt::NoPen;
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        Type type() const override { return User; }
        void drawPath(const QPainterPath& p) override
        {
            if (!stroking)
                return;  // the sheet's background
            ++paths;
            for (int i = 0; i < p.elementCount(); ++i) {
                const auto t = p.elementAt(i).type;
                moves += t == QPainterPath::MoveToElement;
                lineTos += t == QPainterPath::LineToElement;
                curves += t == QPainterPath::CurveToElement;
            }
        }
        void drawLines(const QLineF* l, int n) override
        {
            lines += n;
            received.insert(received.end(), l, l + n);
        }
        bool stroking = true;
        int paths = 0, moves = 0, lineTos = 0, curves = 0, lines = 0;
        std::vector<QLineF> received;
    };
    Engine engine;
    QPaintEngine* paintEngine() const override { return const_cast<Engine*>(&engine); }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 2480;
        case PdmHeight: return 3508;
        case PdmWidthMM: return 210;
        case PdmHeightMM: return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 300;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 0;
        }
    }
};

class RunPaths : public test::DocFixture {};

TEST_F(RunPaths, PolylinesCirclesArcsAndTextsPrintAsOnePathEach)
{
    vlPolylineBegin();
    for (int i = 0; i < 50; ++i)
        vlVertex(i * 2.0, (i % 2) * 3.0);
    vlAddPolyline(0, -1);
    vlAddCircle(200, 50, 40);
    vlAddArc(300, 50, 30, 0, 270);
    Recorder r;
    ASSERT_EQ(printPages(doc(), r, false, [] { return true; }), 1);
    // The polyline as one run of 50 points; the circle as four quarter-turn
    // curves and the arc as three, not hundreds of segments.
    EXPECT_EQ(r.engine.moves, 3);
    EXPECT_EQ(r.engine.lineTos, 49 + 1);  // and the circle closed
    EXPECT_EQ(r.engine.curves, 4 + 3);
    EXPECT_EQ(r.engine.lines, 0);
}

TEST_F(RunPaths, EachStrokeOfATextIsOneRun)
{
    Recorder t;
    vlSetTextParam(2, 20.0);
    vlAddText(0, 0, QStringLiteral("O"));
    ASSERT_EQ(printPages(doc(), t, false, [] { return true; }), 1);
    EXPECT_GE(t.engine.moves, 1);
    EXPECT_GT(t.engine.lineTos, 10);
}

// Lines go to paper on the device's grid, as runs do (shorter numbers in a
// PDF), unless the grid would shrink one to a point.
TEST_F(RunPaths, PrintedLinesLieOnTheDeviceGrid)
{
    vlAddLine(0.013, 0.027, 100.31, 50.77);
    vlAddLine(300, 300, 300.001, 300.001);  // far below a device pixel
    Recorder r;
    ASSERT_EQ(printPages(doc(), r, false, [] { return true; }), 1);
    ASSERT_EQ(r.engine.received.size(), 2u);
    const QLineF& line = r.engine.received[0].length() > 1 ? r.engine.received[0] : r.engine.received[1];
    const QLineF& tiny = r.engine.received[0].length() > 1 ? r.engine.received[1] : r.engine.received[0];
    for (double v : {line.x1(), line.y1(), line.x2(), line.y2()})
        EXPECT_EQ(v, std::round(v));
    EXPECT_GT(tiny.length(), 0.0);
}

}  // namespace
}  // namespace cad::ui
