// Drawings that cost a painter much for their size look as they would
// drawn the plain way. Wide lines and polylines reaching far beyond the
// view are cut to it and drawn as flat-ended segments with discs at their
// ends and corners: the picture is the one Qt strokes with round caps and
// joins, within anti-aliasing.

#include "platform/cad/DxfImport.h"
#include "platform/cad/bench/HeavyDrawings.h"
#include "platform/cad/ui/Colours.h"
#include "platform/cad/ui/SpatialIndex.h"
#include "platform/cad/ui/tests/DocFixture.h"

#include <QPainterPath>

#include <set>

namespace cad::ui::test {
namespace {

class HeavyDrawingTest : public DocFixture {};

// How two pictures of one size differ: the largest difference of a colour
// channel, and how many pixels differ by more than `little` in one.
struct Difference {
    int worst = 0;
    long beyond = 0;
};

Difference differenceOf(const QImage& a, const QImage& b, int little)
{
    Difference d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int w =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            d.worst = std::max(d.worst, w);
            d.beyond += w > little ? 1 : 0;
        }
    return d;
}

// The page's entities stroked by Qt itself in one path, as the renderer
// strokes a wide pen's runs, round caps and joins.
QImage strokedByQt(const Document& doc, const ViewTransform& v, double widthPx)
{
    QImage img(v.size, QImage::Format_ARGB32);
    img.fill(toQColor(doc.page(0).colour));
    QPainterPath path;
    QColor colour;
    doc.forEachOnPage([&](int, const Entity& e) {
        colour = toQColor(doc.drawColour(e));
        std::vector<Vec2> pts;
        if (const auto* l = std::get_if<LineEnt>(&e.g))
            pts = {l->a, l->b};
        else if (const auto* pl = std::get_if<PolylineEnt>(&e.g))
            for (const Vertex& q : pl->v)
                pts.push_back(q.p);
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const QPointF d = v.map(pts[i]);
            if (i == 0)
                path.moveTo(d);
            else
                path.lineTo(d);
        }
    });
    if (colour == img.pixelColor(0, 0))
        colour = Qt::black;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.strokePath(path, QPen(colour, widthPx, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    return img;
}

// Wide slanted lines and bent polylines, the view on their middle at a zoom
// where their ends lie a view or two beyond it (and Qt's own stroking is
// still quick enough to compare with): each pixel as Qt strokes it within
// what anti-aliasing alone makes differ.
TEST_F(HeavyDrawingTest, WideLinesCutToTheViewLookAsStrokedWhole)
{
    struct Case {
        const char* name;
        QByteArray dxf;
        Vec2 centre;
    };
    const Case cases[] = {
        {"lines", bench::dxfOfWideLines(12, 50), {30 + 43.3, 25}},
        {"polylines, a corner in view", bench::dxfOfWidePolylines(12, 50), {30 + 86.603, 50}},
        {"polylines, corners beyond", bench::dxfOfWidePolylines(12, 50), {30 + 43.3, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(importDxfData(doc(), c.dxf).ok());
        SpatialIndex index;
        index.update(doc());
        ViewTransform v;
        v.size = QSize(480, 320);
        v.scale = 16;  // half a millimetre is 8 pixels; the view 30 mm across
        v.centre = c.centre;
        const QImage ours = paint(v.size, v.scale, v.centre, &index);
        const QImage qt = strokedByQt(doc(), v, 8.0);
        const Difference d = differenceOf(ours, qt, 24);
        // Where a disc's edge meets a segment's side a pixel blends both
        // edges (a stroke covers it once): a quarter of full ink at most,
        // at a few pixels of each corner.
        EXPECT_LE(d.worst, 64);
        EXPECT_LE(d.beyond, 40);
        // Lines are drawn at all: a good part of the view is ink.
        QImage paper(v.size, QImage::Format_ARGB32);
        paper.fill(qt.pixel(0, 0));
        EXPECT_GT(differenceOf(ours, paper, 128).beyond, 480 * 320 / 20);
    }
}

// The colours of the pixels of a rectangle of a picture.
std::set<QRgb> coloursIn(const QImage& img, const QRect& r)
{
    std::set<QRgb> out;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            out.insert(img.pixel(x, y));
    return out;
}

// A hatch of a square side mm across at x in a style of its own of n
// families 1 mm apart.
void addHatch(Document& doc, double x, double side, int families)
{
    doc.addHatchStyle(QStringLiteral("F%1x%2").arg(families).arg(x), bench::definitionOfFamilies(families));
    HatchEnt h;
    h.styleId = doc.hatchStyles().back().id;
    h.loops.push_back({{{x, 0}, 0, 0}, {{x + side, 0}, 0, 0}, {{x + side, side}, 0, 0}, {{x, side}, 0, 0}});
    doc.add(h);
}

// A hatch is drawn in lines as long as they are few enough for it and for
// the frame; past either budget it is the tint of a fine pattern (one
// colour over it), whatever its pattern.
TEST_F(HeavyDrawingTest, PatternLinesPastTheBudgetsAreATint)
{
    // At 4 pixels a millimetre, hatches 60 mm across, 1 mm between the
    // lines of a family: one family costs some 40 of a hatch's 800, 15 of
    // them most of it, 256 far more. Drawn in the order they were added.
    const QSize size(1200, 300);
    const double scale = 4;
    struct Case {
        double x;
        int families;
        bool lines;
    };
    const Case cases[] = {
        {0, 1, true},      // a family alone
        {70, 256, false},  // past a hatch's budget
        {140, 15, true},   // within both budgets
        {210, 15, false},  // within its own, past the frame's with the one before
    };
    for (const Case& c : cases)
        addHatch(doc(), c.x, 60, c.families);
    const QImage img = paint(size, scale, {150, 30});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const int cx = static_cast<int>((c.x + 30 - 150) * scale + size.width() / 2.0);
        const std::size_t colours = coloursIn(img, QRect(cx - 40, 150 - 40, 80, 80)).size();
        if (c.lines)
            EXPECT_GT(colours, 1u);
        else
            EXPECT_EQ(colours, 1u);
    }
}

}  // namespace
}  // namespace cad::ui::test
