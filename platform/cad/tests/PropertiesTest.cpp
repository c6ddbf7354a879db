// Every property id, read and written through the engine's facade.
//
// Invariants, for each id on the object that has it:
//  - a writable property reads back the value written (unlike its default);
//  - a read-only property refuses the write and keeps its value;
//  - an entity id of another kind reads as no value and refuses the write.

#include "platform/cad/Properties.h"

#include "platform/cad/Codes.h"
#include "platform/cad/tests/EngineFixture.h"

#include <map>

using namespace cad;

namespace {

// The objects of the drawing the table addresses.
enum class On {
    // The order carries meaning: the tests compare these values with >=, so document, tables and
    // block stay ahead of Point. Failure messages print the bare number, counted from 0 here, so 8
    // is Point and 9 is Line.
    Document,
    Page,
    Layer,
    TextStyle,
    LineStyle,
    DimStyle,
    HatchStyle,
    Block,
    Point,
    Line,
    Polyline,
    Circle,
    Arc,
    Text,
    Insert,
    Hatch,
    Rect,
    // The dimension kinds stay together at the end, because the last test takes everything from
    // here on as a dimension.
    DimLinear,
    DimAngular,
    DimRadial,
    DimDiameter,
    DimOrdinate
};

// One property id, the object it is tried on and the value to write. The value has to differ from
// what SetUp leaves there, and is best given in the property's own type, since variants holding
// different types compare unequal whatever their values.
struct Row {
    int id;
    On on;
    PropValue write;  // std::monostate: read only
};

// Rows run from top to bottom on one drawing, and a written value stays for the rows after it.
// Values are chosen against SetUp: LayerWidth writes 0.7 over the 0.5 given there, and PageName
// writes Front over Back. An index row writes 1, so the table it points into needs a second entry.
const Row kRows[] = {
    // document
    {prop::DocPath, On::Document, QStringLiteral("/tmp/a.tvx")},
    {prop::DocExtentMinX, On::Document, {}},
    {prop::DocExtentMaxX, On::Document, {}},
    {prop::DocExtentMaxY, On::Document, {}},
    {prop::DocPageColour, On::Document, 0x123456},
    {prop::GridShow, On::Document, -1},
    {prop::GridOriginX, On::Document, 3.5},
    {prop::GridOriginY, On::Document, 4.5},
    {prop::GridStepX, On::Document, 25.0},
    {prop::GridStepY, On::Document, 30.0},
    {prop::GridColour, On::Document, 0x111111},
    {prop::GridBoldX, On::Document, 4.0},
    {prop::GridBoldY, On::Document, 6.0},
    {prop::GridBoldColour, On::Document, 0x222222},
    // tables and blocks
    {prop::PageName, On::Page, QStringLiteral("Front")},
    {prop::PageColour, On::Page, 0x333333},
    {prop::LayerName, On::Layer, QStringLiteral("Cuts")},
    {prop::LayerColour, On::Layer, 0x444444},
    {prop::LayerFill, On::Layer, 0x555555},
    {prop::LayerWidth, On::Layer, 0.7},
    {prop::LayerVisible, On::Layer, 0},
    {prop::LayerLocked, On::Layer, -1},
    {prop::TextStyleName, On::TextStyle, QStringLiteral("Plain")},
    {prop::TextStyleFont, On::TextStyle, QStringLiteral("simplex")},
    {prop::TextStyleFilled, On::TextStyle, -1},
    {prop::TextStyleByLines, On::TextStyle, -1},
    {prop::LineStyleName, On::LineStyle, QStringLiteral("Dots")},
    {prop::LineStyleDescription, On::LineStyle, QStringLiteral(". . .")},
    {prop::DimStyleName, On::DimStyle, QStringLiteral("Fine")},
    {prop::DimArrowLength, On::DimStyle, 3.5},
    {prop::DimArrowHeight, On::DimStyle, 1.5},
    {prop::DimExtOffset, On::DimStyle, 0.5},
    {prop::DimExtExtension, On::DimStyle, 2.5},
    {prop::DimTextHeight, On::DimStyle, 3.0},
    {prop::DimDecimals, On::DimStyle, 3},
    {prop::DimTextGap, On::DimStyle, 0.75},
    {prop::DimRounding, On::DimStyle, 0.5},
    {prop::HatchStyleName, On::HatchStyle, QStringLiteral("Sparse")},
    {prop::HatchStyleDefinition, On::HatchStyle, QStringLiteral("0, 0, 0, 0, 5.0")},
    {prop::BlockName, On::Block, QStringLiteral("Renamed")},
    {prop::BlockWidth, On::Block, {}},
    {prop::BlockHeight, On::Block, {}},
    {prop::BlockBaseX, On::Block, {}},
    {prop::BlockBaseY, On::Block, {}},
    // every entity (shown on a line)
    {prop::EntKind, On::Line, {}},
    {prop::EntLayer, On::Line, 1},
    {prop::EntLineStyle, On::Line, 1},
    {prop::EntPage, On::Line, 1},
    {prop::EntColour, On::Line, 0x666666},
    {prop::EntBoxMinX, On::Line, {}},
    {prop::EntBoxMinY, On::Line, {}},
    {prop::EntBoxMaxX, On::Line, {}},
    {prop::EntBoxMaxY, On::Line, {}},
    {prop::EntOwnColour, On::Line, 1},
    // each kind
    {prop::PointX, On::Point, 11.0},
    {prop::PointY, On::Point, 12.0},
    {prop::LineX1, On::Line, 13.0},
    {prop::LineY1, On::Line, 14.0},
    {prop::LineX2, On::Line, 15.0},
    {prop::LineY2, On::Line, 16.0},
    {prop::PolyClosed, On::Polyline, -1},
    {prop::PolySmooth, On::Polyline, 8},
    {prop::PolyRadius, On::Polyline, 2.5},
    {prop::PolyVertexCount, On::Polyline, {}},
    {prop::PolyCurrentVertex, On::Polyline, 1},
    {prop::VertexX, On::Polyline, 17.0},
    {prop::VertexY, On::Polyline, 18.0},
    {prop::VertexRadius, On::Polyline, 1.5},
    {prop::VertexBulge, On::Polyline, 0.25},
    {prop::CircleX, On::Circle, 19.0},
    {prop::CircleY, On::Circle, 20.0},
    {prop::CircleRadius, On::Circle, 21.0},
    {prop::ArcX, On::Arc, 22.0},
    {prop::ArcY, On::Arc, 23.0},
    {prop::ArcRadius, On::Arc, 24.0},
    {prop::ArcStart, On::Arc, 30.0},
    {prop::ArcSweep, On::Arc, 60.0},
    {prop::TextX, On::Text, 25.0},
    {prop::TextY, On::Text, 26.0},
    {prop::TextString, On::Text, QStringLiteral("changed")},
    {prop::TextStyleIndex, On::Text, 1},
    {prop::TextHeight, On::Text, 7.0},
    {prop::TextWidthScale, On::Text, 0.8},
    {prop::TextAlign, On::Text, 2},
    {prop::TextAngle, On::Text, 45.0},
    {prop::InsertX, On::Insert, 27.0},
    {prop::InsertY, On::Insert, 28.0},
    {prop::InsertBlock, On::Insert, 1},
    {prop::InsertAngle, On::Insert, 90.0},
    {prop::InsertScaleX, On::Insert, 2.0},
    {prop::InsertScaleY, On::Insert, 3.0},
    {prop::HatchStyleIndex, On::Hatch, 1},
    {prop::HatchScale, On::Hatch, 4.0},
    {prop::HatchAngle, On::Hatch, 30.0},
    {prop::RectX, On::Rect, 29.0},
    {prop::RectY, On::Rect, 31.0},
    {prop::RectWidth, On::Rect, 32.0},
    {prop::RectHeight, On::Rect, 33.0},
    {prop::RectAngle, On::Rect, 0.5},
    {prop::RectRadius, On::Rect, 1.0},
    {prop::DimStyleIndex, On::DimLinear, 1},
    {prop::DimKind, On::DimLinear, {}},
    {prop::DimOwnText, On::DimLinear, -1},
    {prop::DimText, On::DimLinear, QStringLiteral("own")},
    {prop::DimTextX, On::DimLinear, 34.0},
    {prop::DimTextY, On::DimLinear, 35.0},
    {prop::DimLinX1, On::DimLinear, 36.0},
    {prop::DimLinY1, On::DimLinear, 37.0},
    {prop::DimLinX2, On::DimLinear, 38.0},
    {prop::DimLinY2, On::DimLinear, 39.0},
    {prop::DimLinPos, On::DimLinear, 40.0},
    {prop::DimAngCx, On::DimAngular, 41.0},
    {prop::DimAngCy, On::DimAngular, 42.0},
    {prop::DimAngX1, On::DimAngular, 43.0},
    {prop::DimAngY1, On::DimAngular, 44.0},
    {prop::DimAngX2, On::DimAngular, 45.0},
    {prop::DimAngY2, On::DimAngular, 46.0},
    {prop::DimAngPos, On::DimAngular, 47.0},
    {prop::DimRadCx, On::DimRadial, 48.0},
    {prop::DimRadCy, On::DimRadial, 49.0},
    {prop::DimRadX, On::DimRadial, 50.0},
    {prop::DimRadY, On::DimRadial, 51.0},
    {prop::DimRadPos, On::DimRadial, 52.0},
    {prop::DimDiaCx, On::DimDiameter, 53.0},
    {prop::DimDiaCy, On::DimDiameter, 54.0},
    {prop::DimDiaX, On::DimDiameter, 55.0},
    {prop::DimDiaY, On::DimDiameter, 56.0},
    {prop::DimOrdX, On::DimOrdinate, 57.0},
    {prop::DimOrdY, On::DimOrdinate, 58.0},
    {prop::DimOrdShowY, On::DimOrdinate, -1},
    {prop::DimOrdTextX, On::DimOrdinate, 59.0},
    {prop::DimOrdTextY, On::DimOrdinate, 60.0},
};

// Holds only while Point is the first entity in the enum and no table or document value is placed
// after it.
bool isEntity(On on)
{
    return on >= On::Point;
}

// Builds a drawing with one object for each value of On and remembers how to address it.
// GoogleTest makes a new fixture for each test, so writes made in one test are not seen by the
// next.
class PropertiesTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Page 1 is the target of the page rows and of the EntPage write. Page 0 is made active
        // again so that the entities below start on a page other than 1.
        vlPageAdd(QStringLiteral("Back"), 0, 1, 0, 0);
        vlPageActive(0, 0);
        // A second entry in every table, so that an index can change; the
        // first entry stays current.
        vlLayerAdd(QStringLiteral("Second"), 0.5, 0, 0);
        // Adding an entry also makes it current, so index 0 is chosen again here and for the
        // styles below. Otherwise the line would start on layer 1 and the EntLayer row would write
        // the value already there.
        vlLayerActive(0);
        vlStLineAdd(QStringLiteral("Second"), QStringLiteral("- -"));
        vlStLineActive(0);
        D().addTextStyle(QStringLiteral("Second"), QStringLiteral("romans"));
        D().setCurrentTextStyle(0);
        vlStDimAdd(QStringLiteral("Second"));
        vlStDimActive(0);
        vlStHatchAdd(QStringLiteral("First"), QStringLiteral("45, 0, 0, 0, 2.0"));
        vlStHatchAdd(QStringLiteral("Second"), QStringLiteral("0, 0, 0, 0, 3.0"));
        vlStHatchActive(0);
        // Two blocks are needed because the insert below uses block 0 and the InsertBlock row
        // changes it to 1.
        for (const char* name : {"A", "B"}) {
            vlBlockBegin();
            vlAddCircle(0, 0, 5);
            vlBlockAdd(QString::fromLatin1(name), 1, 2);
        }

        // The document has no index, so -1 stands in its place. The table entries that follow are
        // indexes, mostly 1, the entry added above, while the entities hold the ids returned when
        // they were added.
        object_[On::Document] = -1;
        object_[On::Page] = 1;
        object_[On::Layer] = 1;
        object_[On::TextStyle] = 1;
        object_[On::LineStyle] = 1;
        object_[On::DimStyle] = 1;
        object_[On::HatchStyle] = 1;
        object_[On::Block] = 0;
        object_[On::Point] = D().add(PointEnt{{1, 2}});
        object_[On::Line] = vlAddLine(0, 0, 10, 5);
        // Three vertices are collected before the polyline is added, so vertex 1 exists when the
        // PolyCurrentVertex row selects it.
        vlPolylineBegin();
        vlVertex(0, 0);
        vlVertex(10, 0);
        vlVertex(10, 10);
        object_[On::Polyline] = vlAddPolyline(0, 0);
        object_[On::Circle] = vlAddCircle(5, 5, 2);
        object_[On::Arc] = vlAddArc(5, 5, 3, 0, 90);
        object_[On::Text] = vlAddText(1, 1, QStringLiteral("text"));
        object_[On::Insert] = vlAddBlockIns(0, 100, 100, 0, 1, 1);
        // The hatch is made from the circle's id, so the circle has to be stored first: operator[]
        // on a missing key would quietly pass 0.
        object_[On::Hatch] = vlAddHatch(object_[On::Circle], 1, 0);
        object_[On::Rect] = vlAddRect(50, 50, 20, 10, 0, 0);
        object_[On::DimLinear] = vlAddDimHor(0, 0, 100, 0, -30);
        object_[On::DimAngular] = vlAddDimAng(0, 0, 10, 0, 0, 10, 5);
        object_[On::DimRadial] = vlAddDimRad(0, 0, 10, 0, 3);
        object_[On::DimDiameter] = vlAddDimDiam(0, 0, 10, 0);
        object_[On::DimOrdinate] = vlAddDimOrd(10, 20, 30, 40, 0);
        // Starts the current vertex at 0, so that the row writing 1 is a real change.
        vlPropPutInt(prop::PolyCurrentVertex, object_[On::Polyline], 0);
    }

    // Holds ids and indexes of different kinds side by side, so a number means something only
    // together with its key.
    std::map<On, int> object_;
};

// Catches an entity that could not be added, before its id confuses the other tests. Only entities
// are checked, since 0 is a valid index for the block and the document holds -1.
TEST_F(PropertiesTest, EveryObjectOfTheTableExists)
{
    for (const auto& [on, object] : object_) {
        if (isEntity(on)) {
            EXPECT_GT(object, 0) << static_cast<int>(on);
        }
    }
}

TEST_F(PropertiesTest, EveryIdReadsAndWritableOnesReadBackWhatWasWritten)
{
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.id);
        // at() throws on a key SetUp did not fill, where operator[] would add a 0 and test the
        // wrong object.
        const int object = object_.at(r.on);
        const PropValue before = getProperty(D(), r.id, object);
        // ASSERT leaves the whole test, so the rows after an id without a value are not tried.
        ASSERT_FALSE(std::holds_alternative<std::monostate>(before));
        // An empty write value marks a read-only property: the write must be refused, and the
        // value must still equal the one read before the attempt.
        if (std::holds_alternative<std::monostate>(r.write)) {
            EXPECT_FALSE(putProperty(D(), r.id, object, 1.0));
            EXPECT_EQ(getProperty(D(), r.id, object), before);
            continue;
        }
        EXPECT_NE(before, r.write) << "the value written must differ from the one there";
        EXPECT_TRUE(putProperty(D(), r.id, object, r.write));
        // Compared as text, so the value read back may be held in another type than the table's as
        // long as both print the same.
        EXPECT_EQ(propToString(getProperty(D(), r.id, object)), propToString(r.write));
    }
}

// Crosses each kind-specific row with the entities of the other kinds. CircleRadius, for instance,
// is tried on the line, the text and the rest, and must give no value and refuse the write on
// each.
TEST_F(PropertiesTest, AnEntityIdOfAnotherKindHasNoValueAndRefusesWrites)
{
    for (const Row& r : kRows) {
        // Leaves out document, table and block rows, and the common entity rows, which the table
        // lists under Line. This relies on the common ids being numbered below PointX.
        if (!isEntity(r.on) || (r.on == On::Line && r.id < prop::PointX))
            continue;  // every kind has those
        for (const auto& [on, object] : object_) {
            if (!isEntity(on) || on == r.on)
                continue;
            // Points and lines share their first two ids.
            const bool shared = (on == On::Point || on == On::Line) && (r.on == On::Point || r.on == On::Line)
                                && (r.id == prop::PointX || r.id == prop::PointY);
            // All dimensions share the common dimension ids.
            const bool dims = on >= On::DimLinear && r.on >= On::DimLinear && r.id <= prop::DimTextY;
            // The shared ids are skipped pair by pair, not row by row: LineX2 is still tried on
            // the point, and DimLinX1 on the radial dimension, where both must be refused. The
            // dimension test relies on DimTextY being the highest of the common dimension ids.
            if (shared || dims)
                continue;
            SCOPED_TRACE(testing::Message() << r.id << " on " << static_cast<int>(on));
            EXPECT_TRUE(std::holds_alternative<std::monostate>(getProperty(D(), r.id, object)));
            EXPECT_FALSE(putProperty(D(), r.id, object, 1.0));
        }
    }
}

}  // namespace
