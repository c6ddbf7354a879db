// What a DXF drawing shows once loaded: dimensions as their writer drew
// them (or laid out anew from the file's style when it stored no drawing),
// the model space wherever the file keeps it, and a count, by cause, of
// every entity that is read and not drawn. Each file is loaded both ways
// (with the import's quicker reading and through the general reader) and
// must come out the same.

#include "platform/cad/Codes.h"
#include "platform/cad/DimensionLayout.h"
#include "platform/cad/DxfImport.h"
#include "platform/cad/EngineTexts.h"
#include "platform/cad/tests/BothWays.h"
#include "platform/cad/tests/DxfWriter.h"
#include "platform/cad/tests/FixtureBytes.h"
#include "platform/cad/tests/PageEntities.h"

#include <string>

#include <gtest/gtest.h>

using namespace cad;
using cad::test::dxf;
using cad::test::entities;
using cad::test::fixtureBytes;
using cad::test::kinds;
using cad::test::loadBothWays;

namespace {

const Block& blockNamed(const Document& doc, const char* name)
{
    const int b = doc.blockIndex(QString::fromLatin1(name));
    EXPECT_GE(b, 0) << name;
    return doc.block(b < 0 ? 0 : b);
}

DimLayout layoutOf(const Document& doc, const Entity& e)
{
    const DimEnt& d = std::get<DimEnt>(e.g);
    const DimStyle* s = doc.dimStyleById(d.styleId);
    return layoutDimension(d, s ? *s : DimStyle{});
}

}  // namespace

TEST(DxfDimensionDrawing, StoredDrawingsKeepTheirArrowsWhateverTheirSpaceFlag)
{
    // *D1 drawn with filled arrows (SOLID), *D2 the same with every part
    // flagged as paper space, *D3 stored empty.
    Document doc;
    loadBothWays(doc, fixtureBytes("dimension_blocks.dxf"));
    ASSERT_EQ(kinds(doc), (std::vector<Kind>{Kind::Line, Kind::Line, Kind::Insert, Kind::Insert, Kind::DimLinear}));
    EXPECT_EQ(kinds(blockNamed(doc, "*D1").entities),
              (std::vector<Kind>{Kind::Line, Kind::Line, Kind::Line, Kind::Hatch, Kind::Hatch, Kind::Text}));
    EXPECT_EQ(kinds(blockNamed(doc, "*D2").entities), kinds(blockNamed(doc, "*D1").entities));
    // An arrow is the filled triangle the file gives, tip at the line's end.
    const auto& arrow = std::get<HatchEnt>(blockNamed(doc, "*D1").entities[3]->g);
    ASSERT_EQ(arrow.loops.size(), 1u);
    ASSERT_EQ(arrow.loops[0].size(), 3u);
    EXPECT_EQ(arrow.loops[0][0].p, (Vec2{0, 20}));
    EXPECT_EQ(doc.hatchStyleById(arrow.styleId)->definition, QString());  // solid
    const Box box = doc.entityBox(*entities(doc)[2]);
    EXPECT_NEAR(box.y1, 1, 1e-9);
    EXPECT_NEAR(box.x2, 100, 1e-9);

    // The empty one is laid out anew, its text where the file has it.
    const DimLayout L = layoutOf(doc, *entities(doc)[4]);
    EXPECT_EQ(L.text.text, QStringLiteral("50"));
    EXPECT_EQ(L.arrows.size(), 2u);
    EXPECT_NEAR(L.text.p.x, 25, 1e-9);
    EXPECT_NEAR(L.text.p.y, -18.125 - 1.25, 1e-9);  // the baseline, half the text below its middle
}

TEST(DxfDimensionDrawing, RebuiltInTheDrawingsUnitWithTheHeadersStyle)
{
    // A drawing in metres: a 10 m dimension in a block, shown "10" with
    // ticks, its text 0.025 m times the dimension scale of 10.
    Document doc;
    const FileResult r = loadBothWays(doc, fixtureBytes("dimension_units.dxf"));
    EXPECT_EQ(r.textId, text::DxfUnitsConverted);
    const Block& detail = blockNamed(doc, "DETAIL");
    ASSERT_EQ(kinds(detail.entities), (std::vector<Kind>{Kind::Line, Kind::Line, Kind::Line, Kind::DimLinear}));
    const DimLayout L = layoutOf(doc, *detail.entities[3]);
    EXPECT_EQ(L.text.text, QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(L.value, 10000.0);  // millimetres
    EXPECT_NEAR(L.text.height, 250.0, 1e-9);
    EXPECT_TRUE(L.arrows.empty());
    EXPECT_EQ(L.lines.size(), 5u);  // two extension lines, the dimension line, two ticks
    EXPECT_NEAR(length(L.lines[3].second - L.lines[3].first), 400.0, 1e-9);

    // The linear factor of a drawing without units.
    struct Case {
        const char* header;
        const char* shown;
    };
    const Case cases[] = {
        {"9|$DIMLFAC|40|2|9|$DIMDEC|70|0|", "25"},
        {"9|$DIMLFAC|40|0.5|9|$DIMDEC|70|1|", "6.3"},
        {"9|$INSUNITS|70|1|9|$DIMDEC|70|2|", "12.50"},  // inches, shown in inches
        {"9|$INSUNITS|70|4|9|$DIMDEC|70|1|", "12.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        Document d;
        loadBothWays(d, dxf(c.header, {}, "0|DIMENSION|8|0|10|12.5|20|-5|70|32|13|0|23|0|14|12.5|24|0|"));
        ASSERT_EQ(kinds(d), std::vector<Kind>{Kind::DimLinear});
        EXPECT_EQ(layoutOf(d, *entities(d)[0]).text.text, QString::fromLatin1(c.shown));
    }
}

TEST(DxfDimensionDrawing, RebuiltWithTheirOwnStyleOfTheFile)
{
    // Two styles in the tables; a dimension of each, and one of a style the
    // file does not have (the header's).
    const std::string tables = "0|TABLE|2|DIMSTYLE|70|2|"
                               "0|DIMSTYLE|2|ARCH|70|0|40|2|140|2|142|0.5|271|1|78|0|144|1|"
                               "0|DIMSTYLE|2|Standard|70|0|140|9|271|4|0|ENDTAB|";
    const std::string dim = "0|DIMENSION|8|0|10|12.5|20|-5|70|32|13|0|23|0|14|12.5|24|0|3|";
    Document doc;
    loadBothWays(doc, dxf("9|$DIMTXT|40|3|9|$DIMDEC|70|3|9|$DIMZIN|70|8|9|$DIMASZ|40|1.5|", {},
                          dim + "ARCH|" + dim + "arch|" + dim + "OTHER|", tables));
    const auto e = entities(doc);
    ASSERT_EQ(e.size(), 3u);
    for (std::size_t i : {0u, 1u}) {
        const DimLayout L = layoutOf(doc, *e[i]);
        EXPECT_EQ(L.text.text, QStringLiteral("12.5"));
        EXPECT_DOUBLE_EQ(L.text.height, 4.0);  // 2 times its scale of 2
        EXPECT_TRUE(L.arrows.empty());         // ticks
    }
    const DimLayout header = layoutOf(doc, *e[2]);
    EXPECT_EQ(header.text.text, QStringLiteral("12.5"));
    EXPECT_DOUBLE_EQ(header.text.height, 3.0);
    ASSERT_EQ(header.arrows.size(), 2u);
    EXPECT_DOUBLE_EQ(length(header.arrows[0][0] - (header.arrows[0][1] + header.arrows[0][2]) * 0.5), 1.5);
}

TEST(DxfDimensionDrawing, TheHeadersArrowBlockSetsTheKindOfEnds)
{
    struct Case {
        const char* block;
        double kind;
    };
    const Case cases[] = {{"_ArchTick", 1}, {"_OBLIQUE", 1}, {"_Open", 2},        {"_DotSmall", 3},
                          {"_None", 4},     {"", 0},         {"_ClosedFilled", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        Document doc;
        loadBothWays(doc, dxf(std::string("9|$DIMBLK|1|") + c.block + "|", {}, "0|LINE|8|0|10|0|20|0|11|1|21|0|"));
        EXPECT_EQ(doc.dimStyles().front().get(prop::DimArrowKind), c.kind);
    }
}

TEST(DxfDimensionDrawing, StylesDrawTheEndsOfTheArrowBlocksTheyName)
{
    // Styles naming their arrow blocks by a block record's handle (written
    // before the records), one by name as older files do; one dimension of
    // each, with no stored drawing. The header's current arrow is a tick.
    Document doc;
    loadBothWays(doc, fixtureBytes("dimension_arrow_blocks.dxf"));
    EXPECT_EQ(doc.dimStyles().front().get(prop::DimArrowKind), 1);
    struct Case {
        const char* style;
        int kind;
        std::size_t arrows, lines, arcs;
    };
    const Case cases[] = {
        {"TICKS", 1, 0, 5, 0},    // _ArchTick
        {"OPENS", 2, 0, 7, 0},    // _OPEN30
        {"DOTS", 3, 0, 3, 2},     // _DotSmall
        {"BARE", 4, 0, 3, 0},     // _NONE
        {"APART", 3, 0, 3, 2},    // ends drawn apart: the first one's, a dot
        {"LOST", 0, 2, 3, 0},     // a handle of no block record
        {"PLAIN", 0, 2, 3, 0},    // no block: the usual arrow, not the header's
        {"OLDNAME", 1, 0, 5, 0},  // _OBLIQUE, by name
        {"ORIGINS", 3, 0, 3, 2},  // _ORIGIN, a circle
    };
    const auto e = entities(doc);
    ASSERT_EQ(e.size(), std::size(cases));
    for (std::size_t i = 0; i < e.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.style);
        const DimStyle* style = doc.dimStyleById(std::get<DimEnt>(e[i]->g).styleId);
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->name, QString::fromLatin1(c.style));
        EXPECT_EQ(style->get(prop::DimArrowKind), c.kind);
        const DimLayout L = layoutOf(doc, *e[i]);
        EXPECT_EQ(L.arrows.size(), c.arrows);
        EXPECT_EQ(L.lines.size(), c.lines);
        EXPECT_EQ(L.arcs.size(), c.arcs);
    }
}

TEST(DxfDimensionDrawing, StoredDrawingsPlacedByTheirBlocksBasePoint)
{
    // Two drawings of one dimension from (0, 0) to (40, 0), written where it
    // stands, in blocks based at (40, 10): the first dimension gives that
    // point as its block's position and is drawn where it was written; the
    // second gives none and its block's base goes to the origin.
    Document doc;
    loadBothWays(doc, fixtureBytes("dimension_block_base.dxf"));
    ASSERT_EQ(kinds(doc), (std::vector<Kind>{Kind::Insert, Kind::Insert}));
    const auto e = entities(doc);
    const Box placed = doc.entityBox(*e[0]);
    EXPECT_NEAR(placed.x1, 0, 1e-9);
    EXPECT_NEAR(placed.x2, 40, 1e-9);
    EXPECT_NEAR(placed.y1, 1.25, 1e-9);
    EXPECT_GT(placed.y2, 11.875);  // the text above the line
    const Box origin = doc.entityBox(*e[1]);
    EXPECT_NEAR(origin.x1, -40, 1e-9);
    EXPECT_NEAR(origin.x2, 0, 1e-9);
    EXPECT_NEAR(origin.y1, -8.75, 1e-9);
}

TEST(DimensionLayout, EndsOfTheStylesKind)
{
    struct Case {
        int kind;
        std::size_t arrows, lines, arcs;
    };
    // Three lines of their own: two extension lines and the dimension line.
    const Case cases[] = {{0, 2, 3, 0}, {1, 0, 5, 0}, {2, 0, 7, 0}, {3, 0, 3, 2}, {4, 0, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        DimStyle s;
        s.set(prop::DimArrowKind, c.kind);
        DimEnt d;
        d.p1 = {0, 0};
        d.p2 = {40, 0};
        d.pos = 10;
        const DimLayout L = layoutDimension(d, s);
        EXPECT_EQ(L.arrows.size(), c.arrows);
        EXPECT_EQ(L.lines.size(), c.lines);
        EXPECT_EQ(L.arcs.size(), c.arcs);
        EXPECT_EQ(L.text.text, QStringLiteral("40.00"));
    }
}

TEST(DxfMainView, EveryEntityIsDrawnOrCountedWithItsCause)
{
    // The elevation is kept in the model space's own block; a detail block
    // made in paper space; a title with a shown and a hidden attribute; a
    // leader; a filled quadrilateral; lines on a frozen and an off layer
    // (kept, hidden as the file asks: not counted); a line and a viewport in
    // paper space; three kinds not drawn.
    Document doc;
    const FileResult r = loadBothWays(doc, fixtureBytes("main_view.dxf"));
    ASSERT_EQ(kinds(doc), (std::vector<Kind>{Kind::Line, Kind::Line, Kind::Line, Kind::Polyline, Kind::Text,
                                             Kind::Insert, Kind::Insert, Kind::Text, Kind::Polyline, Kind::Hatch,
                                             Kind::Hatch, Kind::Line, Kind::Line}));
    EXPECT_EQ(std::get<TextEnt>(entities(doc)[4]->g).text, QStringLiteral("ELEVATION A"));
    EXPECT_EQ(std::get<TextEnt>(entities(doc)[7]->g).text, QStringLiteral("A-101"));
    EXPECT_EQ(kinds(blockNamed(doc, "DETAIL").entities), (std::vector<Kind>{Kind::Line, Kind::Circle}));
    // The leader's arrow points at its first vertex, the size of $DIMASZ.
    const auto& leader = std::get<PolylineEnt>(entities(doc)[8]->g);
    ASSERT_EQ(leader.v.size(), 3u);
    const auto& arrow = std::get<HatchEnt>(entities(doc)[9]->g);
    ASSERT_EQ(arrow.loops.size(), 1u);
    ASSERT_EQ(arrow.loops[0].size(), 3u);
    EXPECT_EQ(arrow.loops[0][0].p, (Vec2{100, 100}));
    EXPECT_NEAR(length((arrow.loops[0][1].p + arrow.loops[0][2].p) * 0.5 - Vec2{100, 100}), 10.0, 1e-9);
    // The quadrilateral's corners in the file's order 1, 2, 4, 3.
    const auto& solid = std::get<HatchEnt>(entities(doc)[10]->g);
    ASSERT_EQ(solid.loops.size(), 1u);
    ASSERT_EQ(solid.loops[0].size(), 4u);
    EXPECT_EQ(solid.loops[0][2].p, (Vec2{350, 80}));

    EXPECT_EQ(r.textId, text::DxfSkipped);
    EXPECT_EQ(r.reasons,
              (std::vector<FileReason>{{text::Skipped, {"6"}},
                                       {text::SkippedInPaperSpace, {"3"}},
                                       {text::SkippedKinds, {"3", "ACAD_PROXY_ENTITY 1, IMAGE 1, WIPEOUT 1"}}}));
    EXPECT_EQ(reasonsText(r, builtinText),
              QStringLiteral("Entities skipped: 6.\nIn paper space, which is not drawn: 3.\n"
                             "Of kinds that are not drawn: 3 (ACAD_PROXY_ENTITY 1, IMAGE 1, WIPEOUT 1)."));
}

TEST(DxfMainView, CausesCountedAlongsideUnreadableNumbers)
{
    // A line that cannot be read, one in paper space and an image: three
    // skipped, each cause said; the entities after them drawn.
    Document doc;
    const FileResult r =
        loadBothWays(doc, dxf({}, {},
                              "0|LINE|8|0|10|x|20|0|11|1|21|1|0|LINE|8|0|67|1|10|0|20|0|11|1|21|1|"
                              "0|IMAGE|8|0|10|0|20|0|11|1|21|0|12|0|22|1|13|9|23|9|0|LINE|8|0|10|0|20|0|11|1|21|1|"
                              "0|TEXT|8|0|10|0|20|0|1|A|"));
    EXPECT_EQ(kinds(doc), (std::vector<Kind>{Kind::Line, Kind::Text}));
    EXPECT_EQ(r.reasons, (std::vector<FileReason>{{text::SkippedFromLine, {"3", "10"}},
                                                  {text::SkippedUnreadable, {"1"}},
                                                  {text::SkippedInPaperSpace, {"1"}},
                                                  {text::SkippedKinds, {"1", "IMAGE 1"}}}));
}

TEST(DxfSolid, ATriangleGivesNoFourthCorner)
{
    // Three corners only: the fourth is the third, not the origin.
    Document doc;
    loadBothWays(doc, dxf({}, {}, "0|SOLID|8|0|10|10|20|10|11|20|21|10|12|15|22|20|0|SOLID|8|0|10|1|20|1|11|x|21|1|"));
    ASSERT_EQ(kinds(doc), std::vector<Kind>{Kind::Hatch});
    const auto& loop = std::get<HatchEnt>(entities(doc)[0]->g).loops.at(0);
    ASSERT_EQ(loop.size(), 3u);
    EXPECT_EQ(loop[2].p, (Vec2{15, 20}));
    EXPECT_EQ(doc.entityBox(*entities(doc)[0]).x1, 10.0);
}

// Entities flagged invisible (group 60) stay in the drawing, by every way the
// import reads them, and are never drawn: what is drawn makes the extents.
TEST(DxfVisibility, InvisibleEntitiesAreKeptAndNotDrawn)
{
    Document doc;
    loadBothWays(doc, fixtureBytes("invisible.dxf"));
    std::vector<Kind> shown, kept;
    doc.forEachOnPage([&](int, const Entity& e) {
        kept.push_back(e.kind());
        if (doc.drawn(e, Medium::Screen, false))
            shown.push_back(e.kind());
    });
    // A line, a light polyline, a text, an insert, an old-style polyline and
    // a multi-line text kept hidden; a circle and an insert shown.
    EXPECT_EQ(kept.size(), 8u);
    EXPECT_EQ(shown, (std::vector<Kind>{Kind::Circle, Kind::Insert}));
    const Block& part = doc.block(doc.blockIndex(QStringLiteral("PART")));
    ASSERT_EQ(part.entities.size(), 2u);
    EXPECT_TRUE(part.entities[0]->visible);
    EXPECT_FALSE(part.entities[1]->visible);
    // The circle and the shown part of the visible insert.
    const Box b = doc.pageExtents();
    EXPECT_DOUBLE_EQ(b.x1, 0);
    EXPECT_DOUBLE_EQ(b.y1, 0);
    EXPECT_DOUBLE_EQ(b.x2, 25);
    EXPECT_DOUBLE_EQ(b.y2, 25);
    // Saved and read back, they are still hidden.
    Document again;
    DocState read;
    ASSERT_TRUE(readNative(writeNative(doc), read).ok());
    again.replaceState(std::move(read));
    EXPECT_TRUE(writeNative(again) == writeNative(doc));
}

// The layer of definition points is never drawn; a layer the file does not
// print (group 290) is shown and not printed. Neither counts where it is
// not drawn.
TEST(DxfVisibility, DefinitionPointsNeverAndUnprintedLayersNotOnPaper)
{
    Document doc;
    loadBothWays(doc, fixtureBytes("defpoints.dxf"));
    auto layerOf = [](const Document& d, const char* name) {
        const int i = indexByName(d.layers(), QString::fromLatin1(name));
        EXPECT_GE(i, 0) << name;
        return i < 0 ? Layer{} : d.layers()[static_cast<std::size_t>(i)];
    };
    auto layer = [&](const char* name) { return layerOf(doc, name); };
    EXPECT_FALSE(layerDrawn(layer("Defpoints"), Medium::Screen));
    EXPECT_FALSE(layerDrawn(layer("Defpoints"), Medium::Paper));
    EXPECT_TRUE(layerDrawn(layer("NOPLOT"), Medium::Screen));
    EXPECT_FALSE(layerDrawn(layer("NOPLOT"), Medium::Paper));
    EXPECT_TRUE(layerDrawn(layer("PLAIN"), Medium::Paper));
    const Box screen = doc.pageExtents(), paper = doc.pageExtents(-1, Medium::Paper);
    EXPECT_DOUBLE_EQ(screen.x1, 0);
    EXPECT_DOUBLE_EQ(screen.y1, -20);
    EXPECT_DOUBLE_EQ(screen.x2, 40);
    EXPECT_DOUBLE_EQ(screen.y2, 20);
    EXPECT_DOUBLE_EQ(paper.x2, 40);
    EXPECT_DOUBLE_EQ(paper.y2, 0);
    Document again;
    DocState read;
    ASSERT_TRUE(readNative(writeNative(doc), read).ok());
    again.replaceState(std::move(read));
    EXPECT_FALSE(layerDrawn(layerOf(again, "NOPLOT"), Medium::Paper));
}

// An insert of a block that holds nothing, far from the drawing, or of one
// that holds only such an insert, draws nothing and takes no part in the
// extents (what zoom all and a fitted print show).
TEST(DxfExtents, EmptyInsertsTakeNoPartInTheExtents)
{
    Document doc;
    loadBothWays(doc, fixtureBytes("empty_insert.dxf"));
    EXPECT_EQ(kinds(doc).size(), 6u);  // kept all the same
    for (Medium m : {Medium::Screen, Medium::Paper}) {
        const Box b = doc.pageExtents(-1, m);
        EXPECT_DOUBLE_EQ(b.x1, 0);
        EXPECT_DOUBLE_EQ(b.y1, 0);
        EXPECT_DOUBLE_EQ(b.x2, 100);
        EXPECT_DOUBLE_EQ(b.y2, 50);
    }
    // Each still has a place it can be found at.
    const auto e = entities(doc);
    EXPECT_FALSE(doc.entityBox(*e[4]).empty());
    EXPECT_FALSE(doc.entityBox(*e[5]).empty());
}
