#include "platform/cad/DxfImport.h"

#include "platform/cad/Codes.h"
#include "platform/cad/EngineTexts.h"
#include "platform/cad/fuzz/Readers.h"
#include "platform/cad/tests/DxfWriter.h"
#include "platform/cad/tests/EngineFixture.h"
#include "tests/support/Bounded.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace cad;

namespace {

QString fixture(const char* name)
{
    return QStringLiteral(CAD_TEST_DATA "/") + QString::fromLatin1(name);
}

QString layerName(int e)
{
    QString s;
    vlPropGet(prop::LayerName, vlPropGetInt(prop::EntLayer, e), s);
    return s;
}

struct DxfCase {
    const char* file;
    std::vector<int> kinds;  // entity kinds of the page in walk order; empty with an error
    int errorText = 0;       // engine text of the expected error, 0 for success
    std::function<void(const std::vector<int>&)> check = {};
};

class DxfImport : public EngineTest, public ::testing::WithParamInterface<DxfCase> {};

void PrintTo(const DxfCase& c, std::ostream* os)
{
    *os << c.file;
}

std::string caseName(const ::testing::TestParamInfo<DxfCase>& i)
{
    std::string n = i.param.file;
    return n.substr(0, n.find('.'));
}

const DxfCase kCases[] = {
    {"bulged_polyline.dxf",
     {25, 22, 22},
     0,
     [](const std::vector<int>& e) {
         // Bulge 1 from (0,0) to (10,0): a half circle below, stored counter-clockwise.
         EXPECT_NEAR(vlPropGetDbl(prop::ArcX, e[0]), 5, 1e-12);
         EXPECT_NEAR(vlPropGetDbl(prop::ArcRadius, e[0]), 5, 1e-12);
         EXPECT_NEAR(vlPropGetDbl(prop::ArcSweep, e[0]), kPi, 1e-12);
         EXPECT_NEAR(vlPropGetDbl(prop::EntBoxMinY, e[0]), -5, 1e-12);
         EXPECT_NEAR(vlPropGetDbl(prop::LineY2, e[2]), 0, 1e-12);  // closing segment back to the start
     }},
    {"nested_insert.dxf",
     {30},
     0,
     [](const std::vector<int>& e) {
         EXPECT_EQ(vlBlockCount(), 2);
         EXPECT_NEAR(vlPropGetDbl(prop::EntBoxMinX, e[0]), 105, 1e-9);
         EXPECT_NEAR(vlPropGetDbl(prop::EntBoxMaxY, e[0]), 120, 1e-9);
         // Exploding through the walk, as the model editor does, reaches the line.
         std::vector<int> lines;
         for (int x = vlGetEntity(6, 0, 0); x >= 0; x = vlGetEntity(7, 0, 0)) {
             if (vlPropGetInt(prop::EntKind, x) == 30)
                 vlExplode(x);
             else
                 lines.push_back(x);
         }
         ASSERT_EQ(lines.size(), 1u);
         EXPECT_NEAR(vlPropGetDbl(prop::LineX1, lines[0]), 105, 1e-9);
         EXPECT_NEAR(vlPropGetDbl(prop::LineY1, lines[0]), 100, 1e-9);
         EXPECT_NEAR(vlPropGetDbl(prop::LineX2, lines[0]), 105, 1e-9);
         EXPECT_NEAR(vlPropGetDbl(prop::LineY2, lines[0]), 120, 1e-9);
     }},
    {"insert_array.dxf",
     {30, 30, 30, 30, 30, 30},
     0,
     [](const std::vector<int>& e) {
         EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::InsertX, e[5]), 20.0);
         EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::InsertY, e[5]), 20.0);
     }},
    {"mtext.dxf",
     {28, 28, 28, 28},
     0,
     [](const std::vector<int>& e) {
         QString a, b, up, down;
         vlPropGet(prop::TextString, e[0], a);
         vlPropGet(prop::TextString, e[1], b);
         vlPropGet(prop::TextString, e[2], up);
         vlPropGet(prop::TextString, e[3], down);
         EXPECT_EQ(a, QStringLiteral("Hello"));
         EXPECT_EQ(b, QStringLiteral("World"));
         // The stacked 1 over 2 after it, smaller, one above the other.
         EXPECT_EQ(up, QStringLiteral("1"));
         EXPECT_EQ(down, QStringLiteral("2"));
         EXPECT_GT(vlPropGetDbl(prop::TextY, e[2]), vlPropGetDbl(prop::TextY, e[3]));
         EXPECT_LT(vlPropGetDbl(prop::TextHeight, e[2]), 2.5);
         EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::TextHeight, e[0]), 2.5);
         EXPECT_GT(vlPropGetDbl(prop::TextY, e[0]), vlPropGetDbl(prop::TextY, e[1]));
     }},
    {"dimensions.dxf",
     {35, 35, 35, 36, 38, 37, 36, 39},
     0,
     [](const std::vector<int>& e) {
         const int sub[] = {0, 1, 2, 3, 5, 4, 3, 6};
         for (std::size_t i = 0; i < 8; ++i)
             EXPECT_EQ(vlPropGetInt(prop::DimKind, e[i]), sub[i]) << i;
         EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::DimLinPos, e[0]), -20.0);  // y of the dimension line
         EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::DimLinPos, e[1]), -20.0);  // x of the dimension line
         EXPECT_NE(vlPropGetInt(prop::DimOwnText, e[2]), 0);
         QString own;
         vlPropGet(prop::DimText, e[2], own);
         EXPECT_EQ(own, QStringLiteral("<> mm"));
         EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::DimAngCx, e[3]), 0.0);  // lines meet at the origin
         EXPECT_NEAR(vlPropGetDbl(prop::DimAngPos, e[3]), std::hypot(15, 15), 1e-9);
         EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::DimDiaCx, e[4]), 0.0);  // centre between the two points
         EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::DimRadX, e[5]), 3.0);
         EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::DimAngPos, e[6]), 20.0);
         EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::DimOrdX, e[7]), 7.0);
     }},
    {"paper_space.dxf",
     {22},
     0,
     [](const std::vector<int>& e) { EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::LineX2, e[0]), 1.0); }},
    {"colours.dxf",
     {22, 22, 22, 22, 22, 22, 22},
     0,
     [](const std::vector<int>& e) {
         EXPECT_EQ(layerName(e[0]), QStringLiteral("RED"));
         EXPECT_EQ(vlPropGetInt(prop::EntOwnColour, e[0]), 0);  // by layer
         EXPECT_EQ(vlPropGetInt(prop::LayerColour, vlPropGetInt(prop::EntLayer, e[0])), static_cast<int>(0x800000FFu));
         EXPECT_EQ(vlPropGetInt(prop::EntOwnColour, e[1]), 1);
         EXPECT_EQ(vlPropGetInt(prop::EntColour, e[1]), static_cast<int>(0x8000FF00u));
         EXPECT_EQ(vlPropGetInt(prop::EntColour, e[2]), static_cast<int>(0x80563412u));  // true colour wins
         QString style;
         vlPropGet(prop::LineStyleName, vlPropGetInt(prop::EntLineStyle, e[0]), style);
         EXPECT_EQ(style, QStringLiteral("DASHED"));  // the layer's line type
         QString dashes;
         vlPropGet(prop::LineStyleDescription, vlPropGetInt(prop::EntLineStyle, e[0]), dashes);
         EXPECT_EQ(dashes, QStringLiteral("5, -2.5"));
         EXPECT_EQ(vlPropGetInt(prop::EntLineStyle, e[3]), 0);  // Continuous
         EXPECT_EQ(vlPropGetInt(prop::EntLineStyle, e[4]), vlPropGetInt(prop::EntLineStyle, e[0]));
         EXPECT_EQ(vlPropGetInt(prop::EntOwnColour, e[5]), 0);                                // by block
         EXPECT_EQ(vlPropGetInt(prop::LayerVisible, vlPropGetInt(prop::EntLayer, e[6])), 0);  // a layer switched off
     }},
    {"upper_block.dxf",
     {30, 22},
     0,
     [](const std::vector<int>& e) {
         const int b = vlBlockIndex(QStringLiteral("Mask_12"), 0);
         ASSERT_GE(b, 0);
         QString name;
         vlPropGet(prop::BlockName, b, name);
         EXPECT_EQ(name, QStringLiteral("MASK_12"));
         EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::BlockWidth, b), 30.0);
         EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::BlockHeight, b), 20.0);
         EXPECT_TRUE(layerName(e[1]).startsWith(QStringLiteral("PANEL")));
     }},
    {"curves.dxf",
     {23, 23, 21, 25},
     0,
     [](const std::vector<int>& e) {
         EXPECT_NE(vlPropGetInt(prop::PolyClosed, e[0]), 0);  // the full ellipse is closed
         EXPECT_NEAR(vlPropGetDbl(prop::EntBoxMaxX, e[0]), 10, 1e-9);
         EXPECT_NEAR(vlPropGetDbl(prop::EntBoxMaxY, e[0]), 5, 1e-2);
         EXPECT_EQ(vlPropGetInt(prop::PolyClosed, e[1]), 0);
         vlPropPutInt(prop::PolyCurrentVertex, e[1], vlPropGetInt(prop::PolyVertexCount, e[1]) - 1);
         EXPECT_NEAR(vlPropGetDbl(prop::VertexX, e[1]), 30, 1e-9);  // the spline ends at its last control point
         EXPECT_NEAR(vlPropGetDbl(prop::ArcSweep, e[3]), kPi / 2, 1e-12);
     }},
    {"hatch.dxf",
     {31, 31},
     0,
     [](const std::vector<int>& e) {
         EXPECT_NEAR(vlPropGetDbl(prop::EntBoxMaxX, e[0]), 30, 1e-9);
         EXPECT_NEAR(vlPropGetDbl(prop::EntBoxMaxY, e[0]), 200, 1e-9);
         EXPECT_NEAR(vlPropGetDbl(prop::EntBoxMaxY, e[1]), 5, 1e-9);  // the arc edge bulges upwards
         EXPECT_GE(vlStHatchIndex(QStringLiteral("ANSI31"), 0), 0);
     }},
    {"text.dxf",
     {28},
     0,
     [](const std::vector<int>& e) {
         QString t;
         vlPropGet(prop::TextString, e[0], t);
         EXPECT_EQ(t, QStringLiteral("Café Ø10"));
         EXPECT_NEAR(vlPropGetDbl(prop::TextAngle, e[0]), 90, 1e-9);
         EXPECT_EQ(vlPropGetInt(prop::TextAlign, e[0]), 1);
         EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::TextX, e[0]), 5.0 * 25.4);  // placed at its alignment point, in mm
         EXPECT_EQ(vlFileStatus().textId, text::DxfUnitsConverted);      // inches converted, and said
     }},
    {"mixed_order.dxf",
     {22, 23, 22, 28, 24, 21},
     0,
     [](const std::vector<int>& e) {
         EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::LineX1, e[2]), 1.0);  // file order kept across entity kinds
         EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::LineY1, e[5]), 2.0);
     }},
    {"subclass_markers.dxf",
     {23, 28, 28, 35, 30, 24},
     0,
     [](const std::vector<int>& e) {
         EXPECT_EQ(vlPropGetInt(prop::PolyVertexCount, e[0]), 3);
         EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::DimLinPos, e[3]), -10.0);
         EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::EntBoxMaxX, e[4]),
                          4.0);  // the block's line from (0,0) to (1,1), placed at (3,4)
         EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::CircleRadius, e[5]), 2.0);
     }},
    {"long_text.dxf",
     {28, 22},
     0,
     [](const std::vector<int>& e) {
         // A value longer than the reader's line buffer is cut, and reading goes on past it.
         QString t;
         vlPropGet(prop::TextString, e[0], t);
         EXPECT_TRUE(t.startsWith(QStringLiteral("Quadro Quadro")));
         EXPECT_LT(t.size(), 1024);
         EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::LineY2, e[1]), 4.0);
     }},
    {"tiny_bulges.dxf",
     {23, 31},
     0,
     [](const std::vector<int>&) {
         // Near-zero bulges (down to a subnormal one) are straight edges:
         // the outline and the hatch stay on the 200 x 100 rectangle.
         const Box b = Engine::instance().active()->extents();
         EXPECT_EQ(b.x1, 0);
         EXPECT_EQ(b.y1, 0);
         EXPECT_EQ(b.x2, 200);
         EXPECT_EQ(b.y2, 100);
     }},
    {"truncated.dxf", {}, text::DxfDamaged},
    // Names followed by NUL bytes are the names dxflib reads: their counts are checked.
    {"nul_after_name.dxf", {}, text::DxfTooLarge},
    {"nul_after_hatch.dxf", {}, text::DxfTooLarge},
    // Coordinates beyond the range of a double, or not numbers at all: the
    // entity is left out, and the load says so.
    {"nonfinite_line.dxf", {}, 0, [](const std::vector<int>&) { EXPECT_EQ(vlFileStatus().textId, text::DxfSkipped); }},
    {"nonfinite_polyline.dxf",
     {},
     0,
     [](const std::vector<int>&) { EXPECT_EQ(vlFileStatus().textId, text::DxfSkipped); }},
    {"missing_endsec.dxf", {}, text::DxfDamaged},
    {"garbage.dxf", {}, text::DxfDamaged},
    {"huge_count.dxf", {}, text::DxfTooLarge},
    // Six levels of inserts, 30 each, the page holding the first: 180 inserts
    // in the file stand for 30^6 lines once expanded.
    {"nested_blocks.dxf", {}, text::TooComplex},
};

}  // namespace

TEST_P(DxfImport, GivesTheExpectedEntitiesOrAClearError)
{
    const DxfCase& c = GetParam();
    vlAddLine(0, 0, 1, 1);  // something to replace, or to keep on failure
    const int loaded = vlFileLoad(2, fixture(c.file));
    if (c.errorText) {
        EXPECT_EQ(loaded, 0);
        EXPECT_EQ(vlFileStatus().status, FileStatus::Damaged);
        EXPECT_EQ(vlFileStatus().textId, c.errorText);
        EXPECT_FALSE(builtinText(vlFileStatus().textId).isEmpty());
        EXPECT_EQ(walk().size(), 1u);
        return;
    }
    ASSERT_EQ(loaded, 1) << vlFileStatus().detail.toStdString();
    EXPECT_EQ(vlPageCount(), 1);
    EXPECT_EQ(vlStLineIndex(QString(), 0), 0);
    EXPECT_GE(vlLayerIndex(QStringLiteral("0"), 0), 0);
    const std::vector<int> e = walk();
    std::vector<int> kinds;
    for (int h : e)
        kinds.push_back(vlPropGetInt(prop::EntKind, h));
    EXPECT_EQ(kinds, c.kinds);
    if (c.check && kinds == c.kinds)
        c.check(e);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DxfImport, ::testing::ValuesIn(kCases), caseName);

TEST(DxfHostile, RefusedWithinATimeAndMemoryBound)
{
    // Each ran for tens of seconds through gigabytes before it was refused.
    for (const char* name : {"nul_after_name.dxf", "nul_after_hatch.dxf", "huge_count.dxf"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(tavix::test::runBounded(
            [name] {
                QFile f(fixture(name));
                if (!f.open(QIODevice::ReadOnly))
                    return false;
                Document doc;
                const FileResult r = importDxfData(doc, f.readAll());
                return r.textId == text::DxfTooLarge;
            },
            5, 512));
    }
}

TEST(DxfText, MTextCodesAreStripped)
{
    EXPECT_EQ(plainMText(QStringLiteral("{\\H2.5;\\LBig\\l} a\\Pb\\~c \\\\ \\{x\\}")),
              QStringLiteral("Big a\nb c \\ {x}"));
    EXPECT_EQ(aciColour(1), 0x800000FFu);
    EXPECT_EQ(aciColour(5), 0x80FF0000u);
    EXPECT_EQ(aciColour(7), 0x80000000u);
    EXPECT_EQ(aciColour(11), 0x807F7FFFu);
}

TEST_F(EngineTest, DxfFileThatIsMissingIsReportedAsSuch)
{
    EXPECT_EQ(vlFileLoad(2, fixture("no-such-file.dxf")), 0);
    EXPECT_EQ(vlFileStatus().status, FileStatus::Missing);
}

namespace {

QByteArray fixtureData(const char* name)
{
    QFile f(fixture(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct DamagedCase {
    const char* name;
    QByteArray data;
    int textId;
    FileReason reason;  // none for {}
};

}  // namespace

TEST(DxfDamaged, EachFileGivesItsReason)
{
    const QByteArray cut = "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n0\nENDSEC\n0\nEOF\n";
    const DamagedCase cases[] = {
        {"truncated", fixtureData("truncated.dxf"), text::DxfDamaged, {text::DxfEndsInSection, {}}},
        {"missing_endsec", fixtureData("missing_endsec.dxf"), text::DxfDamaged, {text::DxfNoEndsecBeforeEof, {}}},
        {"garbage", fixtureData("garbage.dxf"), text::DxfDamaged, {text::DxfBadGroupCode, {"1"}}},
        {"huge_count",
         fixtureData("huge_count.dxf"),
         text::DxfTooLarge,
         {text::DxfCountOutOfRange, {"2000000000", "LWPOLYLINE"}}},
        {"nested_blocks", fixtureData("nested_blocks.dxf"), text::TooComplex, {}},
        {"no EOF", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n", text::DxfDamaged, {text::DxfNoEof, {}}},
        {"section in section",
         "0\nSECTION\n2\nENTITIES\n0\nSECTION\n",
         text::DxfDamaged,
         {text::DxfSectionNotClosed, {"3"}}},
        {"code without value", "0\nSECTION\n2", text::DxfDamaged, {text::DxfGroupWithoutValue, {"2"}}},
        {"value too long",
         "0\nSECTION\n2\nENTITIES\n0\nTEXT\n1\n" + QByteArray(5000, 'x') + "\n0\nENDSEC\n0\nEOF\n",
         text::DxfDamaged,
         {text::DxfValueTooLong, {"4"}}},
        {"count beyond the data",
         "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n90\n500\n0\nENDSEC\n0\nEOF\n",
         text::DxfDamaged,
         {text::DxfCountBeyondData, {"500", "LWPOLYLINE"}}},
        {"binary cut short", cad::test::binaryDxf(cut, true).chopped(3), text::DxfDamaged, {text::DxfBinaryCut, {"7"}}},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.data.isEmpty());
        Document doc;
        const FileResult r = importDxfData(doc, c.data);
        EXPECT_EQ(r.status, FileStatus::Damaged);
        EXPECT_EQ(r.textId, c.textId);
        const std::vector<FileReason> expected =
            c.reason.textId ? std::vector<FileReason>{c.reason} : std::vector<FileReason>{};
        EXPECT_EQ(r.reasons, expected) << reasonsText(r, builtinText).toStdString();
        // Each reason is a text of the engine, its numbers filled in.
        for (const FileReason& reason : r.reasons)
            EXPECT_FALSE(builtinText(reason.textId).isEmpty());
        EXPECT_TRUE(r.detail.isEmpty()) << r.detail.toStdString();
    }
    Document doc;
    EXPECT_EQ(reasonsText(importDxfData(doc, "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n90\n500\n0\nENDSEC\n0\nEOF\n"),
                          builtinText),
              QStringLiteral("Count 500 larger than the data in LWPOLYLINE."));
}

TEST_F(EngineTest, DxfWithUnreadableNumbersLoadsTheRestAndCountsWhatItSkipped)
{
    // A line of a block ("1x"), a circle ("NaNx" radius) and a polyline
    // ("abc" vertex) cannot be read; a comma for a decimal point can.
    ASSERT_EQ(vlFileLoad(2, fixture("unreadable_numbers.dxf")), 1) << vlFileStatus().detail.toStdString();
    EXPECT_EQ(vlFileStatus().textId, text::DxfSkipped);
    EXPECT_EQ(vlFileStatus().reasons,
              (std::vector<FileReason>{{text::SkippedFromLine, {"3", "24"}}, {text::SkippedUnreadable, {"3"}}}));
    EXPECT_EQ(reasonsText(vlFileStatus(), builtinText),
              QStringLiteral("Entities skipped: 3, the first at line 24.\nWith numbers that cannot be read, or more "
                             "than 1000 km from the origin: 3."));
    EXPECT_FALSE(builtinText(text::DxfSkipped).isEmpty());
    const std::vector<int> e = walk();
    std::vector<int> kinds;
    for (int h : e)
        kinds.push_back(vlPropGetInt(prop::EntKind, h));
    ASSERT_EQ(kinds, (std::vector<int>{22, 28, 30, 22}));
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::EntBoxMaxX, e[2]), 5.0);  // the block's readable line, (0,0)-(2,2) at (3,4)
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::LineY1, e[3]), 1.5);

    // A file that skipped nothing reports nothing; one with an arc in paper
    // space says it is not drawn.
    ASSERT_EQ(vlFileLoad(2, fixture("curves.dxf")), 1);
    EXPECT_EQ(vlFileStatus().textId, 0) << reasonsText(vlFileStatus(), builtinText).toStdString();
    ASSERT_EQ(vlFileLoad(2, fixture("mixed_order.dxf")), 1);
    EXPECT_EQ(vlFileStatus().textId, text::DxfSkipped);
    EXPECT_EQ(vlFileStatus().reasons,
              (std::vector<FileReason>{{text::Skipped, {"1"}}, {text::SkippedInPaperSpace, {"1"}}}));
}

// Whatever a DXF file holds, what it loads stays within kMaxCoordinate
// (millimetres, once scaled and placed): an entity reaching beyond it, or
// holding a number no double holds ("inf", "nan", "1e999"), is left out and
// counted like one whose number cannot be read, and the rest loads. The
// import's quick reading and the general reader agree on every case.
TEST(DxfRange, EntitiesBeyondTheRangeOrNotNumbersAreLeftOutAndCounted)
{
    const std::string block = "0|BLOCK|8|0|2|B|70|0|10|0|20|0|0|LINE|8|0|10|0|20|0|11|1|21|1|0|ENDBLK|8|0|";
    struct Case {
        const char* name;
        std::string header, blocks, entities;
        std::size_t skipped;
        std::vector<Kind> kept;  // after the line every case starts with
        std::size_t line = 0;    // the first one's line, when checked
    };
    const Case cases[] = {
        {"line to 1e308", "", "", "0|LINE|8|0|10|0|20|0|11|1e308|21|0|", 1, {}, 17},
        {"point at the largest double", "", "", "0|POINT|8|0|10|-1.7976931348623157e308|20|0|", 1, {}},
        {"circle whose radius reaches out", "", "", "0|CIRCLE|8|0|10|6e8|20|0|40|6e8|", 1, {}},
        {"circle just within", "", "", "0|CIRCLE|8|0|10|5e8|20|0|40|5e8|", 0, {Kind::Circle}},
        {"radius nan", "", "", "0|CIRCLE|8|0|10|0|20|0|40|nan|", 1, {}, 26},
        {"centre inf", "", "", "0|ARC|8|0|10|inf|20|0|40|1|50|0|51|90|", 1, {}},
        {"end -inf", "", "", "0|LINE|8|0|10|0|20|0|11|1|21|-inf|", 1, {}},
        {"end beyond a double", "", "", "0|LINE|8|0|10|0|20|0|11|1e999|21|0|", 1, {}},
        {"polyline vertex NaN", "", "", "0|LWPOLYLINE|8|0|90|2|10|0|20|NaN|10|1|20|1|", 1, {}},
        {"polyline vertex 1e300", "", "", "0|LWPOLYLINE|8|0|90|2|10|0|20|0|10|1e300|20|1|", 1, {}},
        {"text at infinity", "", "", "0|TEXT|8|0|10|infinity|20|0|40|2|1|A|", 1, {}},
        {"text too high", "", "", "0|TEXT|8|0|10|0|20|0|40|1e300|1|Quadro|", 1, {}},
        {"text too wide", "", "", "0|TEXT|8|0|10|0|20|0|40|2|41|1e300|1|Q|", 1, {}},
        {"old-style polyline, vertex +inf",
         "",
         "",
         "0|POLYLINE|8|0|66|1|70|0|0|VERTEX|8|0|10|0|20|0|0|VERTEX|8|0|10|+inf|20|0|0|SEQEND|8|0|",
         1,
         {}},
        {"dimension point nan", "", "", "0|DIMENSION|8|0|10|0|20|0|13|nan|23|0|14|10|24|0|70|0|", 1, {}},
        {"hatch vertex 1e300",
         "",
         "",
         "0|HATCH|8|0|2|SOLID|70|1|91|1|92|2|72|0|73|1|93|3|10|0|20|0|10|1e300|20|0|10|1|20|1|97|0|75|0|76|1|98|0|",
         1,
         {}},
        {"insert scaled beyond", "", block, "0|INSERT|8|0|2|B|10|0|20|0|41|1e300|", 1, {}, 51},
        {"insert placed beyond", "", block, "0|INSERT|8|0|2|B|10|1e308|20|0|", 1, {}},
        {"insert within", "", block, "0|INSERT|8|0|2|B|10|1e8|20|0|41|9|", 0, {Kind::Insert}},
        // A block's own entity beyond the range goes; its insert stays.
        {"block line beyond",
         "",
         "0|BLOCK|8|0|2|B|70|0|10|0|20|0|0|LINE|8|0|10|0|20|0|11|1e308|21|1|0|ENDBLK|8|0|",
         "0|INSERT|8|0|2|B|10|0|20|0|",
         1,
         {Kind::Insert}},
        // A block placed beyond the range by the block placing it: that
        // insert goes, the outer block keeps its line and its insert stays.
        {"nested insert beyond",
         "",
         block
             + "0|BLOCK|8|0|2|C|70|0|10|0|20|0|0|INSERT|8|0|2|B|10|0|20|0|41|1e10|42|1e10|0|LINE|8|0|10|0|20|0|11|2|21|"
               "2|0|ENDBLK|8|0|",
         "0|INSERT|8|0|2|C|10|0|20|0|",
         1,
         {Kind::Insert}},
        // Beyond only once in millimetres: 5e8 inches are 12,700 km.
        {"inches beyond", "9|$INSUNITS|70|1|", "", "0|LINE|8|0|10|0|20|0|11|5e8|21|0|", 1, {}},
        {"inches within", "9|$INSUNITS|70|1|", "", "0|LINE|8|0|10|0|20|0|11|1e7|21|0|", 0, {Kind::Line}},
    };
    const std::string line = "0|LINE|8|0|10|0|20|0|11|10|21|5|";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray data = cad::test::dxf(c.header, c.blocks, line + c.entities);
        Document fast, slow;
        const FileResult r = importDxfData(fast, data);
        const FileResult viaReader = importDxfDataThroughReader(slow, data);
        EXPECT_EQ(r.status, viaReader.status);
        EXPECT_EQ(r.textId, viaReader.textId);
        EXPECT_EQ(r.reasons, viaReader.reasons);
        EXPECT_TRUE(writeNative(fast) == writeNative(slow));
        ASSERT_TRUE(r.ok()) << reasonsText(r, builtinText).toStdString();
        std::vector<Kind> kinds;
        fast.forEachOnPage([&](int, const Entity& e) { kinds.push_back(e.kind()); });
        std::vector<Kind> expected{Kind::Line};
        expected.insert(expected.end(), c.kept.begin(), c.kept.end());
        EXPECT_EQ(kinds, expected);
        EXPECT_TRUE(fuzz::withinRange(fast));
        if (c.skipped == 0) {
            EXPECT_NE(r.textId, text::DxfSkipped);
            continue;
        }
        EXPECT_EQ(r.textId, text::DxfSkipped);
        ASSERT_FALSE(r.reasons.empty());
        EXPECT_EQ(r.reasons[0].args.value(0), QString::number(c.skipped));
        if (c.line) {
            EXPECT_EQ(r.reasons[0],
                      (FileReason{text::SkippedFromLine, {QString::number(c.skipped), QString::number(c.line)}}));
        }
    }
}

TEST(DxfRange, TheFirstLineLeftOutAndTheUnitAreBothSaid)
{
    // A line beyond the range (from line 15) before a circle whose radius
    // is no number (line 36): the first is the line's; the inches follow.
    const QByteArray data = cad::test::dxf(
        "9|$INSUNITS|70|1|", "",
        "0|LINE|8|0|10|0|20|0|11|1e300|21|0|0|CIRCLE|8|0|10|0|20|0|40|nan|0|LINE|8|0|10|0|20|0|11|1|21|1|");
    Document doc;
    const FileResult r = importDxfData(doc, data);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.textId, text::DxfSkipped);
    EXPECT_EQ(r.reasons,
              (std::vector<FileReason>{
                  {text::SkippedFromLine, {"2", "15"}}, {text::SkippedUnreadable, {"2"}}, {text::UnitInches, {}}}));
    EXPECT_EQ(reasonsText(r, builtinText),
              QStringLiteral("Entities skipped: 2, the first at line 15.\nWith numbers that cannot be read, or more "
                             "than 1000 km from the origin: 2.\nThe file's unit: inches."));
}

TEST(DxfSkipped, HeldRecordsAreLeftOutWhole)
{
    // An old-style polyline with a vertex that cannot be read, a face and a
    // dimension the same: each left out once, the line after them kept.
    struct Case {
        const char* name;
        std::string record;
    };
    const Case cases[] = {
        {"polyline", "0|POLYLINE|8|0|66|1|70|1|0|VERTEX|8|0|10|0|20|0|0|VERTEX|8|0|10|abc|20|0|"
                     "0|VERTEX|8|0|10|x|20|10|0|SEQEND|8|0|"},
        {"face", "0|3DFACE|8|0|10|0|20|0|11|10|21|?|12|10|22|10|13|0|23|10|"},
        {"dimension", "0|DIMENSION|8|0|2|*D1|10|0|20|0|13|1x|23|0|14|10|24|0|70|0|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        const FileResult r =
            importDxfData(doc, cad::test::dxf({}, {}, c.record + "0|LINE|8|0|10|20|20|20|11|30|21|20|"));
        ASSERT_TRUE(r.ok()) << r.detail.toStdString();
        EXPECT_EQ(r.textId, text::DxfSkipped);
        ASSERT_EQ(r.reasons.size(), 2u);
        EXPECT_EQ(r.reasons[0].textId, text::SkippedFromLine);
        EXPECT_EQ(r.reasons[0].args.value(0), QStringLiteral("1"));
        EXPECT_EQ(r.reasons[1].textId, text::SkippedUnreadable);
        std::vector<Kind> kinds;
        doc.forEachOnPage([&](int, const Entity& e) { kinds.push_back(e.kind()); });
        EXPECT_EQ(kinds, std::vector<Kind>{Kind::Line});
    }
}

TEST_F(EngineTest, LargeDxfFileReadInPlaceLoadsEveryEntity)
{
    // Over 8 MB: the pages the scan has passed are given back while it reads.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.dxf"));
    QByteArray data = "0\nSECTION\n2\nENTITIES\n";
    const int n = 200'000;
    for (int i = 0; i < n; ++i)
        data += QByteArray("0\nLINE\n8\nPANEL\n10\n") + QByteArray::number(i) + "\n20\n0\n11\n" + QByteArray::number(i)
                + "\n21\n7.5\n";
    data += "0\nENDSEC\n0\nEOF\n";
    ASSERT_GT(data.size(), 8 << 20);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
    f.close();
    ASSERT_EQ(vlFileLoad(2, path), 1) << vlFileStatus().detail.toStdString();
    const std::vector<int> e = walk();
    ASSERT_EQ(e.size(), static_cast<std::size_t>(n));
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::LineX2, e.back()), n - 1.0);
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::LineY2, e.back()), 7.5);
    EXPECT_EQ(layerName(e.back()), QStringLiteral("PANEL"));
}
