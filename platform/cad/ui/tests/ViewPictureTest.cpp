// The picture a window keeps: after every kind of edit, undo, redo and
// selection change it is repainted only where something changed, and the
// result is the picture a whole repaint gives, pixel for pixel. What a
// document's step tells a view (entities only, or more) and the damage the
// index finds for it are checked here too.

#include "platform/cad/ui/ViewPicture.h"

#include "platform/cad/DxfImport.h"
#include "platform/cad/tests/DxfWriter.h"
#include "platform/cad/ui/SpatialIndex.h"
#include "platform/cad/ui/tests/DocFixture.h"
#include "platform/cad/ui/tests/TestHandler.h"

#include <QPainter>

#include <functional>
#include <random>

namespace cad::ui::test {
namespace {

using Repaint = ViewPicture::Repaint;

// Pixels that differ between two pictures (all of them when the sizes do).
int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            n += ra[x] != rb[x];
    }
    return n;
}

bool sameBox(const Box& a, const Box& b)
{
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

class ViewPictureTest : public DocFixture {
protected:
    void SetUp() override
    {
        DocFixture::SetUp();
        // Every kind of entity, some on a wide layer, over 400 x 300 mm.
        vlBlockBegin();
        vlAddRect(0, 0, 12, 12, 0, 2);
        vlAddCircle(0, 0, 4);
        vlBlockAdd(QStringLiteral("Cut"), 0, 0);
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> X(10, 390), Y(10, 290), S(3, 30);
        for (int i = 0; i < 240; ++i) {
            const double x = X(rng), y = Y(rng), s = S(rng);
            if (i == 120)
                vlLayerAdd(QStringLiteral("Wide"), 1.2, 0x0000A0, 0);
            switch (i % 8) {
            case 0: vlAddLine(x, y, x + s, y + s / 3); break;
            case 1: vlAddCircle(x, y, s / 3); break;
            case 2: vlAddArc(x, y, s / 2, 10, 200); break;
            case 3:
                vlPolylineBegin();
                vlVertex(x, y);
                vlVertexR(x + s, y, s / 4);
                vlVertex(x + s, y + s);
                vlAddPolyline(0, 1);
                break;
            case 4: vlAddText(x, y, QStringLiteral("T%1").arg(i)); break;
            case 5: vlAddBlockIns(0, x, y, i * 7.0, 1, 1); break;
            case 6: vlAddDimHor(x, y, x + s, y, y + 8); break;
            default: vlAddHatch(vlAddRect(x, y, s, s / 2, 0, 0), 1, 45); break;
            }
        }
        doc().clearHistory();
        view.size = QSize(420, 320);
        view.scale = 1.0;
        view.centre = {200, 150};
        ASSERT_EQ(picture.refresh(doc(), view, 1.0, index), Repaint::Whole);
    }

    // The kept picture brought up to date, checked against one painted
    // whole afresh.
    Repaint refresh(const std::string& what)
    {
        const Repaint r = picture.refresh(doc(), view, dpr, index);
        ViewPicture fresh;
        SpatialIndex freshIndex;
        fresh.refresh(doc(), view, dpr, freshIndex);
        EXPECT_EQ(differingPixels(picture.image(), fresh.image()), 0) << what;
        return r;
    }

    std::vector<int> handles()
    {
        std::vector<int> out;
        doc().forEachOnPage([&](int h, const Entity&) { out.push_back(h); });
        return out;
    }

    // One step of the document, as a command makes it.
    void step(const std::function<void()>& f)
    {
        doc().beginUndoStep();
        f();
        doc().endUndoStep();
    }

    ViewTransform view;
    qreal dpr = 1.0;
    SpatialIndex index;
    ViewPicture picture;
};

TEST_F(ViewPictureTest, EveryEditUndoRedoAndSelectionRepaintsOnlyWhatChangedAsAWholeRepaintWould)
{
    const std::vector<int> hs = handles();
    ASSERT_GT(hs.size(), 200u);
    Document& d = doc();
    auto pick = [&](std::size_t i) { return hs[i % hs.size()]; };
    const std::vector<std::pair<std::string, std::function<void()>>> edits{
        {"move a line", [&] { step([&] { d.transform(pick(0), Affine::translate(17, -9)); }); }},
        {"move an insert", [&] { step([&] { d.transform(pick(5), Affine::translate(-30, 12)); }); }},
        {"move onto the wide layer's entities",
         [&] { step([&] { d.transform(pick(201), Affine::translate(3, 40)); }); }},
        {"rotate a text", [&] { step([&] {
                                    d.transform(pick(4), Affine::rotateAbout({200, 150}, 0.7));
                                }); }},
        {"erase one", [&] { step([&] { d.erase(pick(9)); }); }},
        {"undo the erase", [&] { d.undo(); }},
        {"redo the erase", [&] { d.redo(); }},
        {"undo the erase again", [&] { d.undo(); }},
        {"add a circle", [&] { step([&] {
                                   d.add(CircleEnt{{120, 80}, 25});
                               }); }},
        {"recolour an entity",
         [&] {
             step([&] {
                 Entity* e = d.edit(pick(14));
                 e->colour = 0x00C000;
                 e->ownColour = true;
             });
         }},
        {"select one", [&] { d.select(pick(30), true); }},
        {"select ten more",
         [&] {
             for (std::size_t i = 40; i < 50; ++i)
                 d.select(pick(i), true);
         }},
        {"deselect one", [&] { d.select(pick(44), false); }},
        {"move a selected entity", [&] { step([&] { d.transform(pick(45), Affine::translate(22, 0)); }); }},
        {"erase a selected entity", [&] { step([&] { d.erase(pick(46)); }); }},
        {"undo with a selection", [&] { d.undo(); }},
        {"select none", [&] { d.selectAllOnPage(false); }},
        {"erase many at once",
         [&] {
             step([&] {
                 for (std::size_t i = 60; i < 100; ++i)
                     d.erase(pick(i));
             });
         }},
        {"undo many", [&] { d.undo(); }},
        {"redo many", [&] { d.redo(); }},
        {"select all", [&] { d.selectAllOnPage(true); }},
        {"undo, which clears nothing of the selection", [&] { d.undo(); }},
        {"select none again", [&] { d.selectAllOnPage(false); }},
        {"an edit outside any step", [&] { d.transform(pick(120), Affine::translate(-8, -8)); }},
        {"undo of the loose edit", [&] { d.undo(); }},
    };
    const quint64 wholeBefore = picture.counts().whole;
    for (const auto& [what, edit] : edits) {
        edit();
        EXPECT_NE(refresh(what), Repaint::Whole) << what;
    }
    EXPECT_EQ(picture.counts().whole, wholeBefore);
    EXPECT_GE(picture.counts().partial, edits.size() - 2);
}

// Past the block parts a frame draws, further inserts are drawn as their
// boxes. Wherever that limit falls (below the scene's 60 parts, near them,
// far above), the kept picture is the one a whole repaint gives after every
// edit, also after edits that add inserts.
TEST_F(ViewPictureTest, EditsRepaintAsAWholeRepaintWouldWhereverTheFrameBudgetFalls)
{
    Document& d = doc();
    std::vector<int> inserts;
    for (int h : handles())
        if (std::holds_alternative<InsertEnt>(d.entity(h)->g))
            inserts.push_back(h);
    ASSERT_EQ(inserts.size(), 30u);  // of two parts each
    auto eraseBand = [&] {
        step([&] {
            for (int h : handles())
                if (const Box b = d.entityBox(*d.entity(h)); b.y1 > 90 && b.y2 < 170)
                    d.erase(h);
        });
    };
    auto copyInserts = [&] {
        step([&] {
            for (std::size_t i = 0; i < 12; ++i) {
                InsertEnt in = std::get<InsertEnt>(d.entity(inserts[i])->g);
                in.p = in.p + Vec2{9, 6};
                d.add(in);
            }
        });
    };
    const std::vector<std::pair<std::string, std::function<void()>>> edits{
        {"erase a band across the view", eraseBand},
        {"undo the erase", [&] { d.undo(); }},
        {"move an insert", [&] { step([&] { d.transform(inserts[3], Affine::translate(-25, 14)); }); }},
        {"copy twelve inserts", copyInserts},
        {"copy twelve more", copyInserts},
        {"undo a copy", [&] { d.undo(); }},
        {"redo it", [&] { d.redo(); }},
        {"select inserts",
         [&] {
             for (int h : inserts)
                 d.select(h, true);
         }},
        {"select none", [&] { d.selectAllOnPage(false); }},
    };
    for (const std::size_t budget : {std::size_t{8}, std::size_t{60}, std::size_t{70}, kFrameBudget}) {
        picture.setFrameBudget(budget);
        ViewPicture fresh;
        fresh.setFrameBudget(budget);
        for (const auto& [what, edit] : edits) {
            const std::string trace = what + " with a budget of " + std::to_string(budget);
            edit();
            picture.refresh(d, view, dpr, index);
            SpatialIndex freshIndex;
            fresh.drop();
            fresh.refresh(d, view, dpr, freshIndex);
            EXPECT_EQ(differingPixels(picture.image(), fresh.image()), 0) << trace;
        }
        while (d.canUndo())
            d.undo();
    }
}

TEST_F(ViewPictureTest, EntitiesOfTheirOwnWidthRepaintAsAWholeRepaintWould)
{
    // A line and a circle wider than any layer, drawn at the widest a pen
    // goes on screen, selected (with their halo), moved and erased.
    Document& d = doc();
    int line = 0, circle = 0;
    step([&] {
        line = d.add(LineEnt{{60, 60}, {180, 95}});
        circle = d.add(CircleEnt{{300, 200}, 30});
        for (int h : {line, circle}) {
            Entity* e = d.edit(h);
            e->width = 40;
        }
    });
    EXPECT_NE(refresh("add"), Repaint::Whole);
    d.select(line, true);
    d.select(circle, true);
    EXPECT_NE(refresh("select"), Repaint::Whole);
    step([&] {
        d.transform(line, Affine::translate(9, 13));
        d.transform(circle, Affine::translate(-15, 7));
    });
    EXPECT_NE(refresh("move"), Repaint::Whole);
    d.selectAllOnPage(false);
    EXPECT_NE(refresh("select none"), Repaint::Whole);
    step([&] {
        d.erase(line);
        d.erase(circle);
    });
    EXPECT_NE(refresh("erase"), Repaint::Whole);
}

TEST_F(ViewPictureTest, PointFiguresRepaintAsAWholeRepaintWould)
{
    // Points drawn as circles with a cross 20 units across: the figure
    // reaches well past the point, and moving or erasing it clears all of it.
    Document& d = doc();
    ASSERT_TRUE(importDxfData(d, cad::test::dxf("9|$PDMODE|70|34|9|$PDSIZE|40|20|", {},
                                                "0|POINT|8|0|10|100|20|100|0|POINT|8|0|10|250|20|60|"))
                    .ok());
    d.clearHistory();
    ASSERT_EQ(picture.refresh(doc(), view, dpr, index), Repaint::Whole);
    std::vector<int> points;
    d.forEachOnPage([&](int h, const Entity& e) {
        if (std::holds_alternative<PointEnt>(e.g))
            points.push_back(h);
    });
    ASSERT_EQ(points.size(), 2u);
    step([&] { d.transform(points[0], Affine::translate(30, 20)); });
    refresh("move a point");
    d.select(points[1], true);
    refresh("select a point");
    step([&] { d.erase(points[1]); });
    refresh("erase a point");
    d.undo();
    refresh("undo the erase");
}

TEST_F(ViewPictureTest, ViewPageAndTableChangesRepaintTheWholeView)
{
    Document& d = doc();
    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"layer colour",
         [&] {
             d.layersRef()[0].colour = 0xC00000;
             d.touch();
         }},
        {"a layer added in a step, then undone",
         [&] {
             step([&] { d.addLayer(QStringLiteral("New"), 0, 0, 0); });
             d.undo();
         }},
        {"view", [&] { view.centre.x += 7; }},
        {"zoom", [&] { view.scale *= 1.25; }},
        {"device pixel ratio", [&] { dpr = 2.0; }},
        {"grid shown",
         [&] {
             d.grid().show = true;
             d.touch();
         }},
        {"block redefined",
         [&] {
             d.defineBlock(QStringLiteral("Cut"), {0, 0}, {});
         }},
        {"another page",
         [&] {
             d.addPage(Page{});
             d.setActivePage(1);
         }},
    };
    for (const auto& [what, change] : changes) {
        change();
        EXPECT_EQ(refresh(what), Repaint::Whole) << what;
    }
}

TEST_F(ViewPictureTest, PartialRepaintAtAFractionalPixelRatioMatchesAWholeOne)
{
    dpr = 1.5;
    refresh("first paint");
    const std::vector<int> hs = handles();
    doc().select(hs[3], true);
    EXPECT_EQ(refresh("select"), Repaint::Partial);
    step([&] { doc().transform(hs[11], Affine::translate(5.3, 2.7)); });
    EXPECT_EQ(refresh("move"), Repaint::Partial);
    step([&] { doc().erase(hs[3]); });
    EXPECT_EQ(refresh("erase"), Repaint::Partial);
    doc().undo();
    EXPECT_EQ(refresh("undo"), Repaint::Partial);
}

TEST_F(ViewPictureTest, PartialRepaintCoversTheOldAndNewPlaceOnly)
{
    const int h = vlAddLine(50, 50, 60, 55);
    refresh("added");
    step([&] { doc().transform(h, Affine::translate(100, 0)); });
    ASSERT_EQ(refresh("moved"), Repaint::Partial);
    const QRect area = picture.lastArea();
    for (Vec2 p : {Vec2{50, 50}, Vec2{60, 55}, Vec2{150, 50}, Vec2{160, 55}})
        EXPECT_TRUE(area.contains(view.map(p).toPoint())) << p.x << "," << p.y;
    EXPECT_LT(area.width() * area.height(), view.size.width() * view.size.height() / 4);
    doc().select(h, true);
    ASSERT_EQ(refresh("selected"), Repaint::Partial);
    EXPECT_TRUE(picture.lastArea().contains(view.map({155, 52.5}).toPoint()));
    EXPECT_FALSE(picture.lastArea().contains(view.map({55, 52.5}).toPoint()));
}

// Past kHaloLimit selected entities the selection loses its halo: the
// selection crossing the limit changes every selected entity.
TEST_F(ViewPictureTest, SelectionCrossingTheHaloLimitRepaintsEverySelectedEntity)
{
    std::vector<int> many;
    for (std::size_t i = 0; i <= kHaloLimit; ++i)
        many.push_back(vlAddLine(5 + i % 60 * 6.5, 5 + static_cast<double>(i / 60) * 8, 8 + i % 60 * 6.5,
                                 7 + static_cast<double>(i / 60) * 8));
    refresh("added");
    for (std::size_t i = 0; i < kHaloLimit; ++i)
        doc().select(many[i], true);
    EXPECT_EQ(refresh("at the limit"), Repaint::Partial);
    doc().select(many.back(), true);
    EXPECT_EQ(refresh("past the limit"), Repaint::Whole);
    doc().select(many[7], false);
    EXPECT_EQ(refresh("back at the limit"), Repaint::Whole);
    // Selected entities of another page do not count.
    const int other = vlPageAdd(QStringLiteral("Other"), 0, 1, 297, 210);
    ASSERT_GE(other, 0);
    doc().setActivePage(other);
    const int far = vlAddLine(0, 0, 10, 10);
    doc().setActivePage(0);
    refresh("first page again");
    doc().select(far, true);
    EXPECT_EQ(refresh("selected on another page"), Repaint::None);
}

// The picture keeps the drawing apart from the selection highlight, and
// recolours a large selection in bands: after selection changes alone it
// still shows what one painter drawing the drawing with its highlight
// shows, halo or recoloured, pixel for pixel.
TEST_F(ViewPictureTest, KeptHighlightIsTheOnePaintOfTheDrawingWithItsSelection)
{
    std::vector<int> many;
    for (std::size_t i = 0; i <= kHaloLimit; ++i)
        many.push_back(vlAddLine(5 + i % 60 * 6.5, 5 + static_cast<double>(i / 60) * 8, 8 + i % 60 * 6.5,
                                 7 + static_cast<double>(i / 60) * 8));
    refresh("added");
    auto painted = [&](const std::string& what) {
        picture.refresh(doc(), view, dpr, index);
        QImage one(picture.image().size(), QImage::Format_ARGB32_Premultiplied);
        one.setDevicePixelRatio(dpr);
        {
            QPainter p(&one);
            p.setClipRect(one.rect());  // one painter: not cut in bands
            SpatialIndex own;
            own.update(doc());
            Renderer(doc()).paint(p, view, RenderOptions{}, &own);
        }
        EXPECT_EQ(differingPixels(picture.image(), one), 0) << what;
    };
    const std::vector<int> all = handles();
    for (std::size_t i = 0; i < all.size(); i += 3)
        doc().select(all[i], true);
    painted("a halo");
    for (int h : many)
        doc().select(h, true);
    painted("recoloured");
    doc().select(many[3], false);
    doc().select(many[4], false);
    painted("a halo again");
    doc().selectAllOnPage(true);
    painted("all");
    doc().selectAllOnPage(false);
    painted("none");
}

// What a step tells a view: an undo or redo of a step that changed entities
// only is an entity change like the edit itself; one that changed a table is
// not. The index finds the boxes the step restores.
TEST_F(ViewPictureTest, StepsCarryTheirDamage)
{
    Document& d = doc();
    const int h = vlAddLine(10, 10, 20, 30);
    const int gone = vlAddCircle(100, 100, 5);
    d.clearHistory();
    SpatialIndex idx;
    idx.update(d);
    Box damage;
    idx.takeDamage(damage);
    step([&] {
        d.transform(h, Affine::translate(50, 0));
        d.erase(gone);
    });
    idx.update(d);
    ASSERT_TRUE(idx.takeDamage(damage));
    auto entitiesOnly = [&](const std::function<bool()>& f) {
        const quint64 r = d.revision(), e = d.entityChanges();
        EXPECT_TRUE(f());
        return d.revision() != r && d.revision() - r == d.entityChanges() - e;
    };
    Box expected;
    expected.add(Box{10, 10, 20, 30});
    expected.add(Box{60, 10, 70, 30});
    expected.add(Box{95, 95, 105, 105});
    for (const char* what : {"undo", "redo"}) {
        EXPECT_TRUE(entitiesOnly([&] { return what[0] == 'u' ? d.undo() : d.redo(); })) << what;
        idx.update(d);
        ASSERT_TRUE(idx.takeDamage(damage)) << what;
        EXPECT_TRUE(sameBox(damage, expected))
            << what << " " << damage.x1 << " " << damage.y1 << " " << damage.x2 << " " << damage.y2;
    }
    // Loose edits, made outside any step, become a step of their own.
    d.transform(h, Affine::translate(0, 5));
    EXPECT_TRUE(entitiesOnly([&] { return d.undo(); }));
    EXPECT_TRUE(entitiesOnly([&] { return d.redo(); }));
    // A step that changed a table is more than its entities.
    step([&] {
        d.transform(h, Affine::translate(1, 0));
        d.layersRef()[0].colour = 0x00FF00;
        d.touch();
    });
    EXPECT_FALSE(entitiesOnly([&] { return d.undo(); }));
    EXPECT_FALSE(entitiesOnly([&] { return d.redo(); }));
    // Every selection change moves the selection's counter, and only those.
    const quint64 s = d.selectionChanges();
    d.select(h, true);
    d.select(h, true);
    EXPECT_EQ(d.selectionChanges(), s + 1);
    step([&] { d.erase(h); });
    EXPECT_EQ(d.selectionChanges(), s + 2);
    d.selectAllOnPage(false);
    EXPECT_EQ(d.selectionChanges(), s + 2);
}

// The window itself: Delete, undo, redo, a selection click and a selection
// window, each through its commands and paint, repaint part of the view.
class WindowPictureTest : public EngineFixture {
protected:
    void paint()
    {
        win->grab();
        ViewPicture fresh;
        SpatialIndex freshIndex;
        fresh.refresh(document(), win->view(), win->devicePixelRatioF(), freshIndex);
        EXPECT_EQ(differingPixels(win->picture().image(), fresh.image()), 0);
    }
};

TEST_F(WindowPictureTest, DeleteUndoRedoAndSelectionClicksRepaintPartOfTheView)
{
    for (int i = 0; i < 30; ++i) {
        vlAddLine(20 + i * 20, 100, 30 + i * 20, 140);
        vlAddCircle(30 + i * 20, 300, 6);
    }
    const int line = vlAddLine(300, 450, 380, 450);
    document().clearHistory();
    paint();
    const ViewPicture::Counts start = win->picture().counts();
    auto partialAfter = [&](const char* what, const std::function<void()>& act) {
        const ViewPicture::Counts before = win->picture().counts();
        act();
        paint();
        EXPECT_EQ(win->picture().counts().partial, before.partial + 1) << what;
    };
    partialAfter("selection click", [&] { click(340, 450); });
    ASSERT_TRUE(document().isSelected(line));
    partialAfter("delete", [&] { vlExecute(cmd::Erase); });
    ASSERT_FALSE(document().isValid(line));
    partialAfter("undo", [&] { vlExecute(cmd::Undo); });
    ASSERT_TRUE(document().isValid(line));
    partialAfter("redo", [&] { vlExecute(cmd::Redo); });
    ASSERT_FALSE(document().isValid(line));
    partialAfter("selection window", [&] {
        click(10, 90);
        paint();  // the rubber band only
        click(200, 150);
    });
    EXPECT_EQ(document().selectionCount(), 9);
    partialAfter("Esc", [&] { key(Qt::Key_Escape); });
    EXPECT_EQ(document().selectionCount(), 0);
    EXPECT_EQ(win->picture().counts().whole, start.whole);
}

}  // namespace
}  // namespace cad::ui::test
