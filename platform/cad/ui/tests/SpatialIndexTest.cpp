/*
 * Checks an index that is updated after edits against one built from scratch, and a picture
 * repainted only in the damaged area against one painted whole. The first test makes random edits
 * in undo steps, updates the kept index after each, and compares handles, boxes and query answers.
 * The second takes the damage the index gathered from three edits, widens it, and repaints that
 * part over the old picture. Both use fixed seeds, and the index must be updated after edits
 * before it is queried or painted with.
 */
#include "platform/cad/ui/SpatialIndex.h"

#include "platform/cad/Document.h"
#include "platform/cad/ui/Renderer.h"
#include "platform/cad/ui/tests/DocFixture.h"

#include <QImage>
#include <QPainter>

#include <random>

#include <gtest/gtest.h>

using namespace cad;
using namespace cad::ui;

namespace {

// Same handles, same boxes and same answers to queries as an index built afresh.
void expectSameAsFresh(const Document& doc, const SpatialIndex& kept, std::mt19937& rng)
{
    SpatialIndex fresh;
    fresh.update(doc);
    // The handle lists are compared first, so the loop below asks both indexes only for handles
    // they share.
    ASSERT_EQ(kept.handles(), fresh.handles());
    for (int h : fresh.handles()) {
        const Box &a = kept.box(h), &b = fresh.box(h);
        ASSERT_TRUE(a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2) << "handle " << h;
    }
    // Query corners start up to 200 outside the 0 to 1000 range the edits draw from, so some
    // queries cover the edge or miss everything. The draws advance the caller's generator, so
    // changing their number changes the edits that follow.
    std::uniform_real_distribution<double> X(-200, 1200), S(1, 400);
    std::vector<int> got, want;
    for (int i = 0; i < 20; ++i) {
        Box q;
        const Vec2 p{X(rng), X(rng)};
        q.add(p);
        q.add(p + Vec2{S(rng), S(rng)});
        kept.query(q, got);
        fresh.query(q, want);
        ASSERT_EQ(got, want) << "query " << i;
    }
}

}  // namespace

TEST(SpatialIndex, KeptUpToDateThroughEditsUndoAndRedoAsIfBuiltAfresh)
{
    Document doc;
    doc.addPage(Page{});
    doc.defineBlock(QStringLiteral("B"), {0, 0},
                    {std::make_shared<Entity>(Entity{0, 0, 0, false, 0, LineEnt{{0, 0}, {20, 10}}})});
    std::mt19937 rng(2024);
    std::uniform_real_distribution<double> X(0, 1000), A(0, 360);
    // Ten equally likely values: 0 to 8 have their own case and 9 falls to the default, a copy.
    std::uniform_int_distribution<int> op(0, 9);
    SpatialIndex index;
    auto live = [&] {
        std::vector<int> hs;
        for (int h = 1; h <= doc.slotCount(); ++h)
            if (doc.isValid(h))
                hs.push_back(h);
        return hs;
    };
    // The list must not be empty, since size() - 1 would wrap round to a huge upper bound; the
    // cases that pick an entity test for that first.
    auto any = [&](const std::vector<int>& hs) {
        return hs[std::uniform_int_distribution<std::size_t>(0, hs.size() - 1)(rng)];
    };
    for (int i = 0; i < 300; ++i)
        doc.add(LineEnt{{X(rng), X(rng)}, {X(rng), X(rng)}});
    index.update(doc);
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        const std::vector<int> hs = live();
        doc.beginUndoStep();
        switch (op(rng)) {
        case 0: doc.add(CircleEnt{{X(rng), X(rng)}, 5}); break;
        case 1: doc.add(InsertEnt{{X(rng), X(rng)}, doc.block(0).id, A(rng), 1, 1}); break;
        case 2:
            if (!hs.empty())
                doc.erase(any(hs));
            break;
        case 3:
            if (!hs.empty())
                doc.transform(any(hs), Affine::translate(X(rng) - 500, X(rng) - 500));
            break;
        case 4: {  // a block redefined: every insert of it changes its box
            // The new line spans s by s / 2, so a draw of 400 gives a block of 40 by 20. The
            // inserts themselves are not edited, yet their boxes have to follow.
            const double s = X(rng) / 10;
            doc.defineBlock(QStringLiteral("B"), {0, 0},
                            {std::make_shared<Entity>(Entity{0, 0, 0, false, 0, LineEnt{{0, 0}, {s, s / 2}}})});
            break;
        }
        case 5: {  // to the other page
            if (hs.empty())
                break;
            doc.edit(any(hs))->page = 1;
            break;
        }
        case 6: doc.undo(); break;
        case 7: doc.redo(); break;
        case 8: {  // many at once
            for (int k = 0; k < 50; ++k)
                doc.add(LineEnt{{X(rng), X(rng)}, {X(rng), X(rng)}});
            break;
        }
        default:
            if (!hs.empty())
                doc.copy(any(hs), Affine::translate(10, 10));
            break;
        }
        doc.endUndoStep();
        index.update(doc);
        // A fatal assertion in the helper only returns from the helper; this wrapper ends the test
        // at the first step that differs, and the trace gives its number.
        ASSERT_NO_FATAL_FAILURE(expectSameAsFresh(doc, index, rng));
    }
}

namespace {

class PartialRepaint : public cad::ui::test::DocFixture {};

// Counts the 4 x 4 blocks whose mean grey differs clearly. Differences are summed with their sign,
// so a shift within one block cancels out. The second image must be at least as large as the
// first.
int blocksApart(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int by = 0; by + 4 <= a.height(); by += 4)
        for (int bx = 0; bx + 4 <= a.width(); bx += 4) {
            int sa = 0, sb = 0;
            for (int y = by; y < by + 4; ++y)
                for (int x = bx; x < bx + 4; ++x) {
                    sa += qGray(a.pixel(x, y));
                    sb += qGray(b.pixel(x, y));
                }
            // Integer division makes a summed difference of 400 the smallest that counts (400 / 16
            // = 25). One black pixel on white gives 255 / 16 = 15 and passes; two give 510 / 16 =
            // 31 and count.
            n += std::abs(sa - sb) / 16 > 24;
        }
    return n;
}

}  // namespace

TEST_F(PartialRepaint, RepaintingWhereEntitiesChangedGivesTheWholePicture)
{
    Document& d = doc();
    d.layersRef().front().width = 0.5;  // wide lines reach past their boxes
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> X(0, 300);
    // Few enough entities to be painted in one piece, as the part is.
    for (int i = 0; i < 180; ++i)
        d.add(i % 2 ? Geometry{CircleEnt{{X(rng), X(rng)}, 6}} : Geometry{LineEnt{{X(rng), X(rng)}, {X(rng), X(rng)}}});
    QImage kept(640, 640, QImage::Format_ARGB32_Premultiplied);
    // Fitted once, before the edits, and used for all three paintings, so the pictures can be
    // compared pixel position by pixel position.
    const ViewTransform v = ViewTransform::fit(d.pageExtents(), kept.size());
    SpatialIndex index;
    index.update(d);
    {
        QPainter p(&kept);
        Renderer(d).paint(p, v, RenderOptions{}, &index);
    }
    const QImage before = kept.copy();
    Box changed;
    // Takes what the first update left, so that the area taken later comes from the three edits.
    index.takeDamage(changed);
    // A move, an erase and an addition, then the changed area repainted.
    d.transform(7, Affine::translate(40, -25));
    d.erase(8);
    d.add(LineEnt{{10, 10}, {290, 280}});
    index.update(d);
    RenderOptions opt;
    ASSERT_TRUE(index.takeDamage(opt.area));
    ASSERT_FALSE(opt.area.empty());
    // Half the line width plus 8 pixels, turned back into drawing units: at a scale of 2 it is
    // (0.5 + 8) / 2 = 4.25.
    const double margin = (0.5 * v.scale / 2 + 8) / v.scale;
    opt.area.add(Vec2{opt.area.x1 - margin, opt.area.y1 - margin});
    opt.area.add(Vec2{opt.area.x2 + margin, opt.area.y2 + margin});
    {
        QPainter p(&kept);
        Renderer(d).paint(p, v, opt, &index);
    }
    QImage whole(kept.size(), kept.format());
    {
        QPainter p(&whole);
        Renderer(d).paint(p, v, RenderOptions{}, &index);
    }
    // Lines clipped at another place may fall a fraction of a pixel apart:
    // compared in blocks of 4 x 4 pixels, what is missing or left over shows.
    EXPECT_EQ(blocksApart(kept, whole), 0);
    // Guards the check above: had the edits not shown in this view, the two pictures would agree
    // without any repaint.
    EXPECT_GT(blocksApart(before, whole), 0);  // as it was, the picture is stale
    // An index built afresh knows nothing of what changed.
    SpatialIndex fresh;
    fresh.update(d);
    EXPECT_FALSE(fresh.takeDamage(changed));
}
