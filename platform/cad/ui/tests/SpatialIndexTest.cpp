#include <gtest/gtest.h>

#include <random>

#include "platform/cad/Document.h"
#include "platform/cad/ui/SpatialIndex.h"

using namespace cad;
using namespace cad::ui;

namespace {

// Same handles, same boxes and same answers to queries as an index built afresh.
void expectSameAsFresh(const Document& doc, const SpatialIndex& kept, std::mt19937& rng) {
    SpatialIndex fresh;
    fresh.update(doc);
    ASSERT_EQ(kept.handles(), fresh.handles());
    for (int h : fresh.handles()) {
        const Box &a = kept.box(h), &b = fresh.box(h);
        ASSERT_TRUE(a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2) << "handle " << h;
    }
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

TEST(SpatialIndex, KeptUpToDateThroughEditsUndoAndRedoAsIfBuiltAfresh) {
    Document doc;
    doc.addPage(Page{});
    doc.defineBlock(QStringLiteral("B"), {0, 0}, {std::make_shared<Entity>(Entity{0, 0, 0, false, 0, LineEnt{{0, 0}, {20, 10}}})});
    std::mt19937 rng(2024);
    std::uniform_real_distribution<double> X(0, 1000), A(0, 360);
    std::uniform_int_distribution<int> op(0, 9);
    SpatialIndex index;
    auto live = [&] {
        std::vector<int> hs;
        for (int h = 1; h <= doc.slotCount(); ++h)
            if (doc.isValid(h)) hs.push_back(h);
        return hs;
    };
    auto any = [&](const std::vector<int>& hs) { return hs[std::uniform_int_distribution<std::size_t>(0, hs.size() - 1)(rng)]; };
    for (int i = 0; i < 300; ++i) doc.add(LineEnt{{X(rng), X(rng)}, {X(rng), X(rng)}});
    index.update(doc);
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        const std::vector<int> hs = live();
        doc.beginUndoStep();
        switch (op(rng)) {
        case 0: doc.add(CircleEnt{{X(rng), X(rng)}, 5}); break;
        case 1: doc.add(InsertEnt{{X(rng), X(rng)}, doc.block(0).id, A(rng), 1, 1}); break;
        case 2:
            if (!hs.empty()) doc.erase(any(hs));
            break;
        case 3:
            if (!hs.empty()) doc.transform(any(hs), Affine::translate(X(rng) - 500, X(rng) - 500));
            break;
        case 4: {  // a block redefined: every insert of it changes its box
            const double s = X(rng) / 10;
            doc.defineBlock(QStringLiteral("B"), {0, 0}, {std::make_shared<Entity>(Entity{0, 0, 0, false, 0, LineEnt{{0, 0}, {s, s / 2}}})});
            break;
        }
        case 5: {  // to the other page
            if (hs.empty()) break;
            doc.edit(any(hs))->page = 1;
            break;
        }
        case 6: doc.undo(); break;
        case 7: doc.redo(); break;
        case 8: {  // many at once
            for (int k = 0; k < 50; ++k) doc.add(LineEnt{{X(rng), X(rng)}, {X(rng), X(rng)}});
            break;
        }
        default:
            if (!hs.empty()) doc.copy(any(hs), Affine::translate(10, 10));
            break;
        }
        doc.endUndoStep();
        index.update(doc);
        ASSERT_NO_FATAL_FAILURE(expectSameAsFresh(doc, index, rng));
    }
}
