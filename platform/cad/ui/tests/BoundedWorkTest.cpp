// Hostile drawings: blocks nested so that they stand for millions of
// entities, and views zoomed to extremes. Painting, picking, snapping and
// extents must stay bounded (asserted through their work counters) and
// entities must stay visible and pickable.

#include "platform/cad/tests/NestedBlocks.h"
#include "platform/cad/ui/Outline.h"
#include "platform/cad/ui/Renderer.h"
#include "platform/cad/ui/Snap.h"
#include "platform/cad/ui/SpatialIndex.h"
#include "platform/cad/ui/tests/DocFixture.h"

#include <QImage>
#include <QPainter>

#include <limits>

#include <gtest/gtest.h>

namespace cad::ui {
namespace {

// The most parts a walk may take beyond its budget: the inserts still to be
// finished on the levels it is inside when the budget runs out.
constexpr std::size_t kSlack = 16 * 64;

class BoundedWork : public test::DocFixture {
protected:
    RenderStats paint(const ViewTransform& v, QImage* out = nullptr, bool selection = false)
    {
        QImage img(v.size, QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        SpatialIndex index;
        index.update(doc());
        RenderOptions opt;
        opt.selection = selection;
        const RenderStats s = Renderer(doc()).paint(p, v, opt, &index);
        p.end();
        if (out)
            *out = img;
        return s;
    }
    static int inked(const QImage& img)
    {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += qGray(img.pixel(x, y)) < 200;
        return n;
    }
};

TEST_F(BoundedWork, BlocksOnOneSpotPaintWithinTheFrameBudget)
{
    // 30^5 inserts all on the same spot: no block is small, so only the
    // budget keeps the frame from walking every one of them.
    drawNestedBlocks(5, 30, false);
    const Box ext = doc().pageExtents();
    EXPECT_DOUBLE_EQ(ext.x2, 10.0);
    EXPECT_DOUBLE_EQ(ext.y2, 10.0);
    // A small view: the counter, not Qt's line drawing, is what is measured.
    QImage img;
    const RenderStats s = paint(ViewTransform::fit(ext, QSize(120, 90)), &img);
    EXPECT_LE(s.parts, kFrameBudget + kSlack);
    EXPECT_GT(s.boxed, 0u);
    EXPECT_GT(inked(img), 100);  // the two lines (and the boxes over them) show

    // A whole selection is highlighted within the same bounds.
    doc().selectAllOnPage(true);
    const RenderStats sel = paint(ViewTransform::fit(ext, QSize(120, 90)), nullptr, true);
    EXPECT_LE(sel.parts, 2 * (kFrameBudget + kSlack));
}

TEST_F(BoundedWork, FinelyFlattenedCurvesSpendTheBudgetAsTheirPoints)
{
    // 150 x 150 inserts of one circle, all on one spot: fewer parts than the
    // budget, but zoomed deep each circle is hundreds of points.
    vlBlockBegin();
    vlAddCircle(0, 0, 1);
    const int circle = vlBlockAdd(QStringLiteral("Circle"), 0, 0);
    vlBlockBegin();
    for (int i = 0; i < 150; ++i)
        vlAddBlockIns(circle, 0, 0, 0, 1, 1);
    const int row = vlBlockAdd(QStringLiteral("Row"), 0, 0);
    for (int i = 0; i < 150; ++i)
        vlAddBlockIns(row, 0, 0, 0, 1, 1);
    ViewTransform v;
    v.size = QSize(96, 64);
    v.scale = 1e4;
    v.centre = {1, 0};  // on the circles' edge
    const RenderStats deep = paint(v);
    EXPECT_LT(deep.parts, 150u * 150u);
    EXPECT_GT(deep.boxed, 0u);
}

TEST_F(BoundedWork, AnArrayOfSmallCirclesIsDrawnWhole)
{
    // 100 x 100 circles 3 mm apart at zoom-all: a few points each, within
    // the budget however they are counted.
    vlBlockBegin();
    vlAddCircle(0, 0, 1);
    const int circle = vlBlockAdd(QStringLiteral("Circle"), 0, 0);
    vlBlockBegin();
    for (int i = 0; i < 100; ++i)
        vlAddBlockIns(circle, i * 3.0, 0, 0, 1, 1);
    const int row = vlBlockAdd(QStringLiteral("Row"), 0, 0);
    for (int i = 0; i < 100; ++i)
        vlAddBlockIns(row, 0, i * 3.0, 0, 1, 1);
    QImage img;
    const RenderStats all = paint(ViewTransform::fit(doc().pageExtents(), QSize(960, 640)), &img);
    EXPECT_GE(all.parts, 100u * 100u);
    EXPECT_EQ(all.boxed, 0u);
    EXPECT_GT(inked(img), 10000);
}

TEST_F(BoundedWork, TinyBlocksAreDotsAndBlocksOffTheViewAreSkipped)
{
    // Side by side, each level 30 times wider: at zoom-all all but the top
    // levels are smaller than a pixel.
    drawNestedBlocks(5, 30, true);
    const Box ext = doc().pageExtents();
    QImage img;
    const RenderStats all = paint(ViewTransform::fit(ext, QSize(800, 200)), &img);
    EXPECT_LT(all.parts, 2000u);
    EXPECT_EQ(all.boxed, 0u);
    EXPECT_GT(inked(img), 100);
    // Zoomed in on the first insert at 4 px per mm: the rest lies off the view.
    ViewTransform v;
    v.size = QSize(400, 300);
    v.scale = 4;
    v.centre = {40, 5};
    const RenderStats near = paint(v, &img);
    EXPECT_LT(near.parts, 2000u);
    EXPECT_EQ(near.boxed, 0u);
    EXPECT_GT(inked(img), 100);
}

TEST_F(BoundedWork, PickingSnappingAndTheIndexDoNotExpandEveryInsert)
{
    drawNestedBlocks(5, 30, false);
    SpatialIndex index;
    index.update(doc());
    EXPECT_EQ(index.handles().size(), 30u);
    EXPECT_DOUBLE_EQ(index.extents().x2, 10.0);
    const int top = index.handles().front();
    // The walk of one insert stops at its budget, and picking still finds it.
    Outline o;
    EXPECT_LE(fullOutline(doc(), *doc().entity(top), Affine{}, 0.01, o), kOutlineBudget + kSlack);
    EXPECT_NE(pickEntity(doc(), index, {5, 0.05}, 0.5), 0);
    EXPECT_EQ(pickEntity(doc(), index, {5, 5}, 0.5), 0);
    Box b;
    b.add(Vec2{4, -1});
    b.add(Vec2{6, 1});
    EXPECT_EQ(entitiesInBox(doc(), index, b, true).size(), 30u);
    const SnapResult s = snapPoint(doc(), index, {9.8, 0.1}, 0.5, SnapEnd, std::nullopt);
    EXPECT_EQ(s.kind, unsigned(SnapEnd));
    EXPECT_DOUBLE_EQ(s.p.x, 10.0);
    EXPECT_FALSE(gripPoints(doc(), *doc().entity(top)).empty());
}

TEST_F(BoundedWork, ExtremeZoomsKeepEveryEntityVisibleAndPickable)
{
    // Lines over a wide area so that the index has many columns.
    std::vector<int> lines;
    for (int i = 0; i < 200; ++i)
        lines.push_back(vlAddLine(i * 10.0, 0, i * 10.0, 5));
    SpatialIndex index;
    index.update(doc());
    for (double far : {1e9, 1e12, 1e30, 1e300}) {
        SCOPED_TRACE(far);
        Box huge;
        huge.add(Vec2{-far, -far});
        huge.add(Vec2{far, far});
        std::vector<int> got;
        index.query(huge, got);
        EXPECT_EQ(got, lines);
        // At that zoom-out the pick tolerance spans everything: the nearest
        // line is still the one under the cursor, wherever it lies.
        EXPECT_EQ(pickEntity(doc(), index, {1990, 2}, far), lines.back());
        EXPECT_EQ(pickEntity(doc(), index, {1000, 2}, far), lines[100]);
    }
    // Painting at the ends of the view's zoom range, with inserts of
    // non-finite or huge scale in the drawing, ends and draws what it can.
    vlBlockBegin();
    vlAddLine(0, 0, 1, 1);
    const int blk = vlBlockAdd(QStringLiteral("B"), 0, 0);
    vlAddBlockIns(blk, 0, 0, 0, std::numeric_limits<double>::quiet_NaN(), 1);
    vlAddBlockIns(blk, 0, 0, 0, 1e300, 1e300);
    vlAddBlockIns(blk, 0, 0, 0, 1e-300, 1e-300);
    for (double scale : {1e-6, 1e-3, 1.0, 1e3, 1e6}) {
        SCOPED_TRACE(scale);
        ViewTransform v;
        v.size = QSize(200, 100);
        v.scale = scale;
        v.centre = {1000, 2};
        QImage img;
        paint(v, &img);
        EXPECT_GT(inked(img), 0);
    }
}

}  // namespace
}  // namespace cad::ui
