// The import reads lines, circles, arcs, points, light-weight polylines and
// texts of the model space itself, beside the general reader; whatever it
// reads must come out exactly as the general reader gives it, down to the
// bits of every coordinate: each file here is loaded both ways and the two
// documents compared as saved.

#include "platform/cad/DxfImport.h"
#include "platform/cad/EngineTexts.h"
#include "platform/cad/bench/DxfSamples.h"
#include "platform/cad/fuzz/Replay.h"
#include "platform/cad/tests/DxfWriter.h"
#include "platform/cad/tests/PageEntities.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sstream>
#include <string>

#include <gtest/gtest.h>

using namespace cad;
using cad::test::dxf;
using cad::test::entities;
using cad::test::kinds;

namespace {

// An entity as text, each number to its last bit: a difference shows where.
std::string describe(const Entity& e)
{
    std::ostringstream os;
    // Seventeen significant digits tell any two different doubles apart; the stream's default of
    // six would print coordinates that differ in their last bits as the same text.
    os.precision(17);
    // Layer and style go in as ids, not names, so two documents give the same text only if both
    // imports also numbered their layers and styles alike.
    os << static_cast<int>(e.kind()) << " layer " << e.layerId << " style " << e.lineStyleId << " colour " << e.colour
       << (e.ownColour ? "+" : "-");
    std::visit(
        [&os](const auto& g) {
            using T = std::decay_t<decltype(g)>;
            // A kind with no branch here, such as an insert or a hatch, gives just the common part
            // above; a difference in its geometry is left to the comparison of the saved
            // documents.
            if constexpr (std::is_same_v<T, LineEnt>)
                os << " " << g.a.x << "," << g.a.y << " " << g.b.x << "," << g.b.y;
            if constexpr (std::is_same_v<T, ArcEnt>)
                os << " " << g.c.x << "," << g.c.y << " r" << g.r << " " << g.start << "+" << g.sweep;
            if constexpr (std::is_same_v<T, PolylineEnt>) {
                os << (g.closed ? " closed" : " open");
                for (const Vertex& v : g.v)
                    os << " " << v.p.x << "," << v.p.y << "/" << v.bulge;
            }
            if constexpr (std::is_same_v<T, TextEnt>)
                os << " " << g.p.x << "," << g.p.y << " '" << g.text.toStdString() << "' h" << g.height << " w"
                   << g.widthScale << " a" << g.align << " " << g.angle << " s" << g.styleId;
        },
        e.g);
    return os.str();
}

// Lists what stands on the page, in the order it is visited, so a change of order shows as a
// difference too. An insert is one entry; the entities inside its block are not listed.
std::vector<std::string> described(const Document& doc)
{
    std::vector<std::string> out;
    doc.forEachOnPage([&](int, const Entity& e) { out.push_back(describe(e)); });
    return out;
}

// Holds for failed imports as well: both ways must refuse a file with the same status, text and
// reasons. The checks are EXPECTs, so one mismatch does not hide the others.
void expectSame(const FileResult& a, const FileResult& b)
{
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.textId, b.textId);
    EXPECT_EQ(a.reasons, b.reasons);
    EXPECT_EQ(a.detail, b.detail);
}

// The fast import of data against the reader's, with the result of the
// fast one for further checks.
FileResult expectSameAsReader(const QByteArray& data, Document& fast, const DxfLimits& limits = {})
{
    Document slow;
    const FileResult a = importDxfData(fast, data, limits);
    const FileResult b = importDxfDataThroughReader(slow, data, limits);
    expectSame(a, b);
    // Contents are compared when both imports succeeded. If just one did, expectSame has already
    // reported the differing status.
    if (a.ok() && b.ok()) {
        // The readable lists come first because a failure prints the entities that differ. The
        // saved bytes are compared inside EXPECT_TRUE, which keeps a mismatch from printing both
        // files whole.
        EXPECT_EQ(described(fast), described(slow));
        EXPECT_TRUE(writeNative(fast) == writeNative(slow));
    }
    return a;
}

// For callers that need the result and not the document. The type of the second argument, Document
// or DxfLimits, picks the overload.
FileResult expectSameAsReader(const QByteArray& data, const DxfLimits& limits = {})
{
    Document doc;
    return expectSameAsReader(data, doc, limits);
}

// One row of the tables below. The entities string must end with '|', since the test joins the
// next record straight onto it, and expected leaves out the line and the circle the test adds
// around the row.
struct RecordCase {
    const char* name;
    std::string entities;        // groups "code|value|..."
    std::vector<Kind> expected;  // what the page holds
};

// Must stay above the tables: objects of one source file are initialised in the order they are
// written, and rows of both tables build their strings from this one.
const std::string kLong(1100, 'L');

// Without a bulge a record stays one Polyline; with one it becomes an Arc or a Line for each
// segment. "Closed with bulges" has 0.25, none and -1 on its three vertices: Arc, Line, Arc. In
// "more vertices than counted" two vertices are kept, and the 0.5 on the last leads nowhere but
// still splits the record: one Line. In "no count after a polyline read by the scan" the later
// records go on with the first one's three vertices: Arc, Line, then again Arc, Line, and once
// closed Arc, Line, Line.
const RecordCase kPolylines[] = {
    {"closed square", "0|LWPOLYLINE|8|PANEL|90|4|70|1|10|0|20|0|10|10|20|0|10|10|20|5|10|0|20|5|", {Kind::Polyline}},
    {"open with bulges",
     "0|LWPOLYLINE|8|0|90|3|70|0|10|0|20|0|42|1|10|10|20|0|42|-0.5|10|20|20|0|",
     {Kind::Arc, Kind::Arc}},
    {"closed with bulges",
     "0|LWPOLYLINE|90|3|70|1|10|0|20|0|42|0.25|10|10|20|0|10|10|20|10|42|-1|",
     {Kind::Arc, Kind::Line, Kind::Arc}},
    {"bulge on a zero-length segment", "0|LWPOLYLINE|90|3|10|0|20|0|42|1|10|0|20|0|42|1|10|5|20|0|", {Kind::Arc}},
    {"tiny bulges stay straight", "0|LWPOLYLINE|90|2|10|0|20|0|42|1e-12|10|5|20|0|", {Kind::Polyline}},
    {"fewer vertices than counted", "0|LWPOLYLINE|90|5|70|1|10|1|20|1|10|2|20|1|10|2|20|3|", {Kind::Polyline}},
    {"more vertices than counted", "0|LWPOLYLINE|90|2|10|1|20|1|10|2|20|2|42|0.5|10|3|20|4|10|7|", {Kind::Line}},
    {"one vertex", "0|LWPOLYLINE|90|1|10|1|20|1|", {Kind::Polyline}},
    {"y before its x", "0|LWPOLYLINE|90|2|20|9|10|1|20|1|10|2|20|2|", {Kind::Polyline}},
    {"bulge before any vertex", "0|LWPOLYLINE|90|2|42|1|10|1|20|1|10|2|20|2|", {Kind::Polyline}},
    {"count of zero", "0|LWPOLYLINE|90|0|10|1|20|1|10|2|20|2|", {}},
    {"count after vertices", "0|LWPOLYLINE|10|1|20|1|90|2|10|5|20|5|10|6|20|7|", {Kind::Polyline}},
    {"second count", "0|LWPOLYLINE|90|3|10|1|20|1|10|2|20|2|90|2|10|5|20|5|10|6|20|7|", {Kind::Polyline}},
    {"count with junk", "0|LWPOLYLINE|90|2.9x|10|1|20|1|10|2|20|2|10|3|20|3|", {Kind::Polyline}},
    {"flags beyond closed", "0|LWPOLYLINE|90|3|70|129|10|0|20|0|10|1|20|0|10|1|20|1|", {Kind::Polyline}},
    {"flags as text", "0|LWPOLYLINE|90|3|70|x1|10|0|20|0|10|1|20|0|10|1|20|1|", {Kind::Polyline}},
    {"two flags, the last counts", "0|LWPOLYLINE|90|3|70|1|70|0|10|0|20|0|10|1|20|0|10|1|20|1|", {Kind::Polyline}},
    {"seen from below",
     "0|LWPOLYLINE|90|3|70|1|10|0|20|0|42|0.4|10|10|20|0|10|10|20|10|210|0|220|0|230|-1|",
     {Kind::Arc, Kind::Line, Kind::Line}},
    {"tilted extrusion is no mirror", "0|LWPOLYLINE|90|2|10|1|20|1|10|2|20|2|210|0.5|220|0|230|-1|", {Kind::Polyline}},
    {"paper space", "0|LWPOLYLINE|67|1|90|2|10|1|20|1|10|2|20|2|", {}},
    {"paper space by any non-zero", "0|LWPOLYLINE|67|2|90|2|10|1|20|1|10|2|20|2|", {}},
    {"model space said", "0|LWPOLYLINE|67|0|90|2|10|1|20|1|10|2|20|2|", {Kind::Polyline}},
    {"layer, line type and colours",
     "0|LWPOLYLINE|8|WALLS|6|DASHED|62|3|90|2|10|1|20|1|10|2|20|2|"
     "0|LWPOLYLINE|8|WALLS|62|0|420|16711680|90|2|10|1|20|1|10|2|20|2|"
     "0|LWPOLYLINE|8||6||62|-5|90|2|10|1|20|1|10|2|20|2|"
     "0|LWPOLYLINE|6|CONTINUOUS|62|1e3|90|2|10|1|20|1|10|2|20|2|"
     "0|LWPOLYLINE|6|BYBLOCK|62|99999999999|420|-1|90|2|10|1|20|1|10|2|20|2|",
     {Kind::Polyline, Kind::Polyline, Kind::Polyline, Kind::Polyline, Kind::Polyline}},
    {"comma for a decimal point", "0|LWPOLYLINE|90|2|10|1,5|20|1|10|2|20|2,25|", {Kind::Polyline}},
    {"number below a double's range", "0|LWPOLYLINE|90|2|10|1e-400|20|1|10|2|20|2|", {Kind::Polyline}},
    {"layer name longer than a line of the reader",
     "0|LWPOLYLINE|8|" + kLong + "|90|2|10|1|20|1|10|2|20|2|",
     {Kind::Polyline}},
    {"group 9 inside", "0|LWPOLYLINE|90|2|10|1|20|1|9|$X|10|2|20|2|", {Kind::Polyline}},
    {"no count after a polyline read by the scan",
     "0|LWPOLYLINE|90|3|10|1|20|1|42|0.5|10|2|20|2|10|3|20|5|0|LWPOLYLINE|8|0|10|7|20|7|0|LWPOLYLINE|70|1|",
     {Kind::Arc, Kind::Line, Kind::Arc, Kind::Line, Kind::Arc, Kind::Line, Kind::Line}},
    {"no count after a skipped one",
     "0|LWPOLYLINE|90|2|10|1|20|1|10|2|20|2|0|LWPOLYLINE|90|2|10|x|20|1|10|2|20|2|0|LWPOLYLINE|10|9|",
     {Kind::Polyline, Kind::Polyline}},
};

// The kinds here say just how many records become texts: in "paper space" 67 is 1, -1 and 0, and
// the last alone is kept. Position, alignment, height, width and angle are checked by the
// comparison with the reader. The final string of "codes and characters" is not valid UTF-8, so
// both ways must also agree on how such bytes are decoded.
const RecordCase kTexts[] = {
    {"plain", "0|TEXT|8|TEXT|10|1|20|2|40|2.5|1|M1|", {Kind::Text}},
    {"no height, no string", "0|TEXT|10|1|20|2|", {Kind::Text}},
    {"height zero and below", "0|TEXT|10|1|20|2|40|0|1|A|0|TEXT|10|1|20|2|40|-3|1|B|", {Kind::Text, Kind::Text}},
    {"width factor", "0|TEXT|1|W|41|0.8|0|TEXT|1|W|41|0|0|TEXT|1|W|41|-1|", {Kind::Text, Kind::Text, Kind::Text}},
    {"angles",
     "0|TEXT|1|A|50|30|0|TEXT|1|A|50|17.3|0|TEXT|1|A|50|-90|0|TEXT|1|A|50|720|",
     {Kind::Text, Kind::Text, Kind::Text, Kind::Text}},
    {"horizontal justifications",
     "0|TEXT|10|1|20|1|11|9|21|9|1|C|72|1|0|TEXT|10|1|20|1|11|9|21|9|1|R|72|2|"
     "0|TEXT|10|1|20|1|11|9|21|9|1|M|72|4|0|TEXT|10|1|20|1|11|9|21|9|1|X|72|6|",
     {Kind::Text, Kind::Text, Kind::Text, Kind::Text}},
    {"vertical justifications",
     "0|TEXT|10|1|20|1|11|9|21|9|1|B|73|1|0|TEXT|10|1|20|1|11|9|21|9|1|M|73|2|72|2|"
     "0|TEXT|10|1|20|1|11|9|21|9|1|T|73|3|72|1|0|TEXT|10|1|20|1|1|none|73|3|",
     {Kind::Text, Kind::Text, Kind::Text, Kind::Text}},
    {"aligned and fit",
     "0|TEXT|10|0|20|0|11|40|21|0|40|2|1|QUADRO|72|5|0|TEXT|10|0|20|10|11|40|21|10|40|2|1|QUADRO|72|3|"
     "0|TEXT|10|0|20|0|11|0|21|40|40|2|1|QUADRO|72|3|0|TEXT|10|3|20|3|11|3|21|3|1|SAME|72|5|"
     "0|TEXT|10|3|20|3|1|NONE|72|3|0|TEXT|10|0|20|0|11|5|21|5|1||72|5|",
     {Kind::Text, Kind::Text, Kind::Text, Kind::Text, Kind::Text, Kind::Text}},
    {"justification as odd text",
     "0|TEXT|1|A|72|+2|73|2x|11|4|21|4|0|TEXT|1|B|72|3.7|11|4|21|4|0|TEXT|1|C|72|x|",
     {Kind::Text, Kind::Text, Kind::Text}},
    {"seen from below",
     "0|TEXT|10|-80|20|0|40|2|1|AB|230|-1|0|TEXT|10|-80|20|0|11|-70|21|0|1|AB|72|2|230|-1|"
     "0|TEXT|10|-80|20|0|11|-40|21|0|1|FIT|72|5|230|-1|0|TEXT|10|-80|20|0|11|-70|21|0|1|C|72|1|73|2|50|30|230|-1|",
     {Kind::Text, Kind::Text, Kind::Text, Kind::Text}},
    {"paper space", "0|TEXT|67|1|1|P|0|TEXT|67|-1|1|P|0|TEXT|67|0|1|M|", {Kind::Text}},
    {"codes and characters",
     "0|TEXT|1|%%c10 %%d %%p %%% %%u\\U+00B0|0|TEXT|1|\xc3\xa4\xc3\xb6|0|TEXT|1|\xb0\x80|",
     {Kind::Text, Kind::Text, Kind::Text}},
    {"the last string counts", "0|TEXT|1|first|1|second|", {Kind::Text}},
    {"layer, line type and colours",
     "0|TEXT|8|NOTES|6|DOTS|62|5|420|255|1|A|0|TEXT|8|NOTES|62|256|1|B|0|TEXT|62|0|1|C|",
     {Kind::Text, Kind::Text, Kind::Text}},
    {"string longer than a line of the reader", "0|TEXT|1|" + kLong + "|", {Kind::Text}},
    {"comma for a decimal point", "0|TEXT|10|1,5|20|2|1|A|", {Kind::Text}},
    {"group 9 inside", "0|TEXT|1|A|9|$X|10|5|", {Kind::Text}},
};

// Holds no state; it lets both tables run through one test body.
class DxfFastRecord : public ::testing::TestWithParam<RecordCase> {};

// GoogleTest finds this by the namespace of its argument, so it has to stay beside RecordCase.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const RecordCase& c, std::ostream* os)
{
    *os << c.name;
}

}  // namespace

// The circle after the row shows that reading went on at the right place: a record that took in
// too many groups, or stopped the scan, would lose or change it.
TEST_P(DxfFastRecord, ReadAsTheReaderReadsIt)
{
    const RecordCase& c = GetParam();
    // Between a line before and a circle after, in file order.
    const std::string ents = "0|LINE|10|0|20|0|11|1|21|1|" + c.entities + "0|CIRCLE|10|0|20|0|40|3|";
    Document doc;
    expectSameAsReader(dxf({}, {}, ents), doc);
    std::vector<Kind> expected{Kind::Line};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    expected.push_back(Kind::Circle);
    // Agreement alone would also pass if both ways dropped the same record, so the kinds are
    // pinned here as well.
    EXPECT_EQ(kinds(doc), expected);
}

// Cases are numbered by their place in the table, so a row put in the middle renumbers those after
// it; add new rows at the end to keep test names steady.
INSTANTIATE_TEST_SUITE_P(Polylines, DxfFastRecord, ::testing::ValuesIn(kPolylines));
INSTANTIATE_TEST_SUITE_P(Texts, DxfFastRecord, ::testing::ValuesIn(kTexts));

TEST(DxfFastScan, BlocksUnitsBinaryAndSkippedAsTheReader)
{
    const std::string poly = "0|LWPOLYLINE|8|P|90|3|70|1|10|0|20|0|42|0.5|10|10|20|0|10|10|20|10|";
    const std::string text = "0|TEXT|8|T|10|1|20|2|11|5|21|2|40|3|1|AB|72|2|";
    // The last polyline has no count and follows a text, so it takes up the state left by the
    // polyline before that text.
    const std::string block = "0|BLOCK|8|0|2|B|70|0|10|0|20|0|" + poly + text + "0|LWPOLYLINE|10|4|20|4|0|ENDBLK|";
    const std::string ents = poly + "0|INSERT|8|0|2|B|10|100|20|0|" + text + "0|LINE|10|0|20|0|11|1|21|1|";
    const QByteArray inches = dxf("9|$INSUNITS|70|1|", block, ents);
    Document doc;
    const FileResult r = expectSameAsReader(inches, doc);
    EXPECT_EQ(r.textId, text::DxfUnitsConverted);
    // The closed polyline with one bulge gives Arc, Line, Line; the block's own entities do not
    // appear, only its insert.
    EXPECT_EQ(kinds(doc), (std::vector<Kind>{Kind::Arc, Kind::Line, Kind::Line, Kind::Insert, Kind::Text, Kind::Line}));
    // Both forms that binaryDxf writes of the same drawing, compared with the reader on that same
    // binary data.
    for (bool wide : {true, false})
        expectSameAsReader(cad::test::binaryDxf(inches, wide));

    // The blocks after the entities: a block's polyline without a count
    // reads on from the last polyline of the model space.
    const std::string s = "0|SECTION|2|ENTITIES|" + poly
                          + "0|ENDSEC|0|SECTION|2|BLOCKS|0|BLOCK|2|B|10|0|20|0|"
                            "0|LWPOLYLINE|10|4|20|4|0|ENDBLK|0|ENDSEC|0|EOF|";
    // This file is put together without dxf(), so the '|' shorthand has to be turned into line
    // ends here: in a text DXF each code and each value has a line of its own.
    QByteArray late = QByteArray::fromStdString(s);
    late.replace('|', '\n');
    expectSameAsReader(late);

    // Numbers that cannot be read: the record is left out and counted.
    const FileResult skipped =
        expectSameAsReader(dxf({}, {}, poly + "0|LWPOLYLINE|90|2|10|1|20|abc|10|2|20|2|" + text + "0|TEXT|40|x|1|A|"));
    EXPECT_EQ(skipped.textId, text::DxfSkipped);
    // An ASSERT, because the next line indexes the list. The first argument of the first reason is
    // the total left out, here the polyline with "abc" and the text with "x".
    ASSERT_FALSE(skipped.reasons.empty());
    EXPECT_EQ(skipped.reasons[0].args.value(0), QStringLiteral("2"));
}

TEST(DxfFastScan, LimitsAsTheReader)
{
    // A bulged polyline is three entities: one over the limit.
    DxfLimits limits;
    // The closed polyline becomes Arc, Line, Line, exactly three, which must still load; the text
    // added afterwards is the fourth.
    limits.maxEntities = 3;
    const std::string poly = "0|LWPOLYLINE|90|3|70|1|10|0|20|0|42|0.5|10|10|20|0|10|10|20|10|";
    EXPECT_EQ(expectSameAsReader(dxf({}, {}, poly), limits).status, FileStatus::Ok);
    const FileResult r = expectSameAsReader(dxf({}, {}, poly + "0|TEXT|1|A|"), limits);
    EXPECT_EQ(r.textId, text::DxfTooLarge);
    // The entity limit stays at 3, which this polyline alone respects, so the refusal comes from
    // its third vertex.
    limits.maxVertices = 2;
    EXPECT_EQ(expectSameAsReader(dxf({}, {}, poly), limits).textId, text::DxfTooLarge);
}

TEST(DxfFastScan, EveryFixtureAndFuzzInputAsTheReader)
{
    const QDir data(QStringLiteral(CAD_TEST_DATA));
    // The folder is listed at run time, so a new fixture is covered without being named here.
    // Fixtures that are refused count too: their results must match.
    for (const QString& name : data.entryList({QStringLiteral("*.dxf")}, QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        QFile f(data.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        expectSameAsReader(f.readAll());
    }
    // The lambda picks one of the two overloads and drops the returned result.
    fuzz::replay(QStringLiteral(CAD_FUZZ_DIR), "dxf", [](const QByteArray& d) { expectSameAsReader(d); });
}

TEST(DxfFastScan, LargeMixedFileReadInPlaceAsTheReader)
{
    // Over 8 MB: the pages the scan has passed are given back as it reads.
    const QByteArray data = cad::bench::dxfMixed(66'000);
    // Guards the premise of the test: if the generated records became shorter, 66,000 of them
    // might no longer pass 8 MB (8,388,608 bytes, some 127 a record).
    ASSERT_GT(data.size(), 8 << 20);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mixed.dxf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
    // Closed before the import so that the bytes QFile still buffers reach the disk.
    f.close();
    Document fast, slow;
    ASSERT_TRUE(importDxfFile(fast, path).ok());
    ASSERT_TRUE(importDxfDataThroughReader(slow, data).ok());
    // Shows that nothing was lost on the way, which two equal but incomplete documents would not.
    EXPECT_EQ(fast.slotCount(), 66'000);
    EXPECT_TRUE(writeNative(fast) == writeNative(slow));
}

// Compared with fixed values over three loads, since a leftover value could happen to be right
// once.
TEST(DxfEmptyNumbers, ReadAsZero)
{
    // dxflib would read an empty real as whatever its variable last held:
    // the block's base point came out different from one load to the next.
    for (int i = 0; i < 3; ++i) {
        Document doc;
        const QByteArray data =
            dxf({}, "0|BLOCK|2|B|10||20|5|0|LINE|10|0|20|0|11|1|21|1|0|ENDBLK|", "0|INSERT|2|B|10|0|20|0|");
        ASSERT_TRUE(importDxfData(doc, data).ok());
        ASSERT_EQ(doc.state().blocks.size(), 1u);
        EXPECT_EQ(doc.state().blocks[0]->base.x, 0.0);
        // The 5 also shows that the empty line was taken as a value: had it been passed over, "20"
        // would have become the x and the pairs after it would be out of step.
        EXPECT_EQ(doc.state().blocks[0]->base.y, 5.0);
    }
}
