/*
 * Exercises the engine through its plain vl calls, the way a host program would, and checks the
 * outcome by reading properties back. Most calls act on shared engine state, not on an object
 * passed in: the active document, the current layer and styles, the text parameters, the
 * selection, the block or polyline being collected and the walk's position. The order of calls
 * within a test therefore matters. The fixture resets the engine around each test and opens one
 * document. Tests of messages install a handler, which the engine calls back while a vl call or a
 * text lookup is still running.
 */
#include "platform/cad/Codes.h"
#include "platform/cad/EngineTexts.h"
#include "platform/cad/Properties.h"
#include "platform/cad/UndoStep.h"
#include "platform/cad/tests/EngineFixture.h"
#include "platform/cad/tests/PanelDrawing.h"

#include <QTemporaryDir>

using namespace cad;

namespace {

// Only the message number and its first two integers are kept; the document, the two reals and the
// string are dropped.
struct Recorded {
    int msg, p1, p2;
};

// Records every message; answers message 1 from a small table.
struct Recorder {
    std::vector<Recorded> seen;
    // Keyed by the last four digits of a text's number: 19002 is looked up as 9002.
    std::map<int, QString> texts;
    void install()
    {
        // The handler captures this, so the recorder must stay alive and in place for as long as
        // the engine may call it.
        vlSetMsgHandler([this](int, int msg, int p1, int p2, double, double, const QString*) {
            seen.push_back({msg, p1, p2});
            if (msg == msg::GetString) {
                auto it = texts.find(p1 % 10000);
                // The handler can return only an int, so the text itself goes back through a
                // property. A number not in the table is answered with its own digits, which the
                // engine takes as "no such text".
                vlPropPut(prop::EngineTextReply, 0, it == texts.end() ? QString::number(p1 % 10000) : it->second);
                return 1;
            }
            return 0;
        });
    }
};

}  // namespace

TEST_F(EngineTest, NewDocumentHasOnePageLayerZeroAndDefaultStyles)
{
    EXPECT_EQ(vlDocGetActive(), doc);
    EXPECT_EQ(vlPageCount(), 1);
    // With an empty name the index calls for pages, layers and styles answer the current one.
    // Blocks differ: there the second argument picks by position.
    EXPECT_EQ(vlPageIndex(QString(), 0), 0);
    QString name;
    vlPropGet(prop::LayerName, vlLayerIndex(QString(), 0), name);
    EXPECT_EQ(name, QStringLiteral("0"));
    EXPECT_EQ(vlStLineIndex(QString(), 0), 0);
    EXPECT_EQ(vlStTextIndex(QString(), 0), 0);
    EXPECT_EQ(vlStDimIndex(QString(), 0), 0);
    EXPECT_LT(vlStHatchIndex(QStringLiteral("TratteggioFitto"), 0), 0);
}

TEST_F(EngineTest, AddingMakesCurrentAndExistingNamesAreReused)
{
    // The colour has its top bit set and does not fit a positive int, so it is cast here and
    // compared as the same negative int below.
    const int panel = vlLayerAdd(QStringLiteral("Panel"), 1.0, static_cast<int>(0x80FF0000u), 0);
    EXPECT_EQ(vlLayerIndex(QString(), 0), panel);
    const int line = vlAddLine(0, 0, 1, 1);
    EXPECT_EQ(vlPropGetInt(prop::EntLayer, line), panel);
    vlLayerAdd(QStringLiteral("Text"), 1.0, 0, 0);
    EXPECT_EQ(vlLayerAdd(QStringLiteral("PANEL"), 9.0, 0, 0), panel);  // no duplicate, made current
    EXPECT_EQ(vlLayerIndex(QString(), 0), panel);
    EXPECT_EQ(vlLayerIndex(QStringLiteral("panel"), 0), panel);
    EXPECT_EQ(vlPropGetInt(prop::LayerColour, panel), static_cast<int>(0x80FF0000u));  // colour bits kept
    // Adding "PANEL" again asked for width 9 and colour 0. Both are ignored for an existing name:
    // the first width and colour stand.
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::LayerWidth, panel), 1.0);
    EXPECT_EQ(vlLayerActive(-1), 0);  // does nothing
    EXPECT_EQ(vlLayerIndex(QString(), 0), panel);

    const int medium = vlStDimAdd(QStringLiteral("Medium"));
    vlStDimAdd(QStringLiteral("Big"));
    EXPECT_EQ(vlStDimAdd(QStringLiteral("medium")), medium);
    // "Big" was current until "medium" was added again; finding the existing style, whatever its
    // case, also makes it current.
    EXPECT_EQ(vlStDimIndex(QString(), 0), medium);
    const int style = vlStLineAdd(QStringLiteral("Dashed"), QStringLiteral("5, -2"));
    EXPECT_EQ(vlStLineIndex(QString(), 0), style);
    EXPECT_EQ(vlStLineAdd(QStringLiteral("DASHED"), QString()), style);
    // Two styles: the default one at index 0 and "Dashed". The second add found the first by name
    // and did not clear or duplicate it.
    EXPECT_EQ(vlStLineCount(), 2);
}

TEST_F(EngineTest, DeletingLineStylesClosesUpIndexesAndFallsBackToStyleZero)
{
    const int a = vlStLineAdd(QStringLiteral("A"), QString());
    const int onA = vlAddLine(0, 0, 1, 0);
    const int b = vlStLineAdd(QStringLiteral("B"), QString());
    const int onB = vlAddLine(0, 0, 1, 0);
    const int c = vlStLineAdd(QStringLiteral("C"), QString());
    const int onC = vlAddLine(0, 0, 1, 0);
    ASSERT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(vlStLineDelete(0), 0);  // the default style stays
    // Removing index 1 moves B from 2 to 1 and C from 3 to 2. Entities store the index, so theirs
    // have to move along with it, while the line that used A drops to style 0.
    ASSERT_EQ(vlStLineDelete(a), 1);
    EXPECT_EQ(vlStLineCount(), 3);
    EXPECT_EQ(vlPropGetInt(prop::EntLineStyle, onA), 0);
    EXPECT_EQ(vlPropGetInt(prop::EntLineStyle, onB), 1);
    EXPECT_EQ(vlPropGetInt(prop::EntLineStyle, onC), 2);
    QString name;
    vlPropGet(prop::LineStyleName, 1, name);
    EXPECT_EQ(name, QStringLiteral("B"));
    // Deleting from the front while counting, as the program does.
    while (vlStLineCount() > 1)
        ASSERT_EQ(vlStLineDelete(1), 1);
    // The loop deleted index 1 twice: first B, which moved C down to 1, then C itself, so its line
    // ends on the default style.
    EXPECT_EQ(vlPropGetInt(prop::EntLineStyle, onC), 0);
}

TEST_F(EngineTest, BlocksCollectEntitiesAndAreReplacedByName)
{
    // From here to vlBlockAdd new entities go to the pending block instead of the page, though
    // they already have handles and properties.
    vlBlockBegin();
    const int l = vlAddLine(0, 0, 10, 0);
    EXPECT_EQ(vlPropGetInt(prop::EntKind, l), 22);  // usable before the block is closed
    vlPropPutInt(prop::EntColour, l, static_cast<int>(0x800000FFu));
    vlAddLine(10, 0, 10, 5);
    EXPECT_EQ(walk().size(), 0u);  // pending entities are not on the page
    const int blk = vlBlockAdd(QStringLiteral("Mask_12"), 0, 0);
    ASSERT_EQ(blk, 0);
    // The two lines span (0,0) to (10,5), which gives the block's width and height.
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::BlockWidth, blk), 10.0);
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::BlockHeight, blk), 5.0);
    // Block -1 means the block just defined.
    const int ins = vlAddBlockIns(-1, 100, 100, 0, 1, 1);
    EXPECT_EQ(vlPropGetInt(prop::InsertBlock, ins), blk);

    // The same name again (other case) replaces the definition.
    vlBlockBegin();
    vlAddLine(0, 0, 20, 0);
    vlAddLine(0, 0, 0, 8);
    EXPECT_EQ(vlBlockAdd(QStringLiteral("MASK_12"), 0, 0), blk);
    EXPECT_EQ(vlBlockCount(), 1);
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::BlockWidth, blk), 20.0);
    // The insert refers to its block by index, so it shows the new definition at once: placed at x
    // 100 with lines reaching 20, its box now ends at 120.
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::EntBoxMaxX, ins), 120.0);
    EXPECT_EQ(vlBlockIndex(QStringLiteral("mask_12"), 0), blk);

    // A failed definition discards its entities and leaves no "just defined" block.
    vlBlockBegin();
    vlAddLine(0, 0, 1, 1);
    EXPECT_LT(vlBlockAdd(QString(), 0, 0), 0);
    // The failed definition also clears what -1 refers to. Without that, this insert would
    // silently use the older Mask_12.
    EXPECT_LT(vlAddBlockIns(-1, 0, 0, 0, 1, 1), 0);
    EXPECT_EQ(walk(), std::vector<int>{ins});
}

TEST_F(EngineTest, DeletingEveryBlockLeavesNone)
{
    for (int i = 0; i < 4; ++i) {
        vlBlockBegin();
        vlAddCircle(0, 0, i + 1);
        const int b = vlBlockAdd(QStringLiteral("B%1").arg(i), 0, 0);
        vlAddBlockIns(b, i * 10, 0, 0, 1, 1);
    }
    // For blocks an empty name with a number selects by position from 0, and a position past the
    // end gives a negative answer.
    EXPECT_EQ(vlBlockIndex(QString(), 3), 3);
    EXPECT_LT(vlBlockIndex(QString(), 4), 0);
    while (vlBlockCount() > 0)
        ASSERT_EQ(vlBlockDelete(vlBlockIndex(QString(), 0)), 1);
    EXPECT_EQ(vlBlockCount(), 0);
    EXPECT_TRUE(walk().empty());  // their inserts went with them
}

TEST_F(EngineTest, ExplodeDuringAWalkVisitsTheParts)
{
    vlBlockBegin();
    vlAddLine(0, 0, 1, 0);
    vlAddCircle(5, 5, 1);
    const int inner = vlBlockAdd(QStringLiteral("Inner"), 0, 0);
    vlBlockBegin();
    vlAddLine(0, 0, 0, 3);
    vlAddBlockIns(inner, 10, 0, 90, 2, 2);
    const int outer = vlBlockAdd(QStringLiteral("Outer"), 0, 0);
    const int ins = vlAddBlockIns(outer, 100, 0, 0, 1, 1);

    std::vector<int> kinds;
    // Code 6 starts a walk and 7 goes on from the last entity returned, until a negative answer.
    // The position is kept in the engine, so it must survive the current entity being exploded
    // away.
    for (int e = vlGetEntity(6, 0, 0); e >= 0; e = vlGetEntity(7, 0, 0)) {
        const int k = vlPropGetInt(prop::EntKind, e);
        kinds.push_back(k);
        if (k == 30) {
            // The insert is replaced by its parts, which take a place after the walk's position.
            // That is why the loop meets them, and a nested insert is exploded in its turn.
            EXPECT_GT(vlExplode(e), 0);
        }
    }
    // outer insert, its line, the inner insert, then the inner parts
    EXPECT_EQ(kinds, (std::vector<int>{30, 22, 30, 22, 24}));
    EXPECT_FALSE(D().isValid(ins));
    const std::vector<int> left = walk();
    ASSERT_EQ(left.size(), 3u);
    // The inner line from (0,0)-(1,0), turned 90 degrees, scaled 2, placed at (110, 0).
    EXPECT_NEAR(vlPropGetDbl(prop::LineX1, left[1]), 110, 1e-12);
    EXPECT_NEAR(vlPropGetDbl(prop::LineY2, left[1]), 2, 1e-12);
    // The circle at (5,5) is scaled by 2 to (10,10), turned 90 degrees to (-10,10) and placed at
    // (110,0), so it ends at (100,10) with radius 2.
    EXPECT_NEAR(vlPropGetDbl(prop::CircleX, left[2]), 100, 1e-12);
    EXPECT_NEAR(vlPropGetDbl(prop::CircleRadius, left[2]), 2, 1e-12);
}

TEST_F(EngineTest, InsertExtentsLeaveOutTextsAndDimensions)
{
    vlBlockBegin();
    vlAddLine(0, 0, 100, 0);
    vlAddLine(100, 0, 100, 50);
    // Parameter 2 is the text height. The label at y 60 and the dimension at y -30 would stretch
    // the block well past 50 if they were counted.
    vlSetTextParam(2, 20);
    vlAddText(0, 60, QStringLiteral("LABEL"));
    vlAddDimHor(0, 0, 100, 0, -30);
    const int b = vlBlockAdd(QStringLiteral("Pannello_3"), 0, 0);
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::BlockWidth, b), 100.0);
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::BlockHeight, b), 50.0);
    const int ins = vlAddBlockIns(b, 10, 20, 90, 1, 1);
    // Turned 90 degrees, the 100 by 50 box covers x -50 to 0 and y 0 to 100. Moved by (10,20) it
    // covers x -40 to 10 and y 20 to 120.
    EXPECT_NEAR(vlPropGetDbl(prop::EntBoxMinX, ins), -40, 1e-12);
    EXPECT_NEAR(vlPropGetDbl(prop::EntBoxMaxY, ins), 120, 1e-12);

    vlBlockBegin();
    vlAddText(0, 0, QStringLiteral("ONLY TEXT"));
    const int t = vlBlockAdd(QStringLiteral("T"), 0, 0);
    const int ti = vlAddBlockIns(t, 7, 8, 0, 1, 1);
    // A block with nothing to measure has an empty box, which falls on the insertion point.
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::EntBoxMinX, ti), 7.0);
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::EntBoxMaxY, ti), 8.0);

    // Document extents include what is drawn: the text above the block.
    const double top = vlPropGetDbl(prop::DocExtentMaxY, -1);
    EXPECT_GE(top, 120.0);
}

TEST_F(EngineTest, ZeroSweepArcIsNoArcAndGeometryIsValidated)
{
    EXPECT_LT(vlAddArc(0, 0, 5, 30, 30), 0);
    // A full turn ends where it starts and counts as a zero sweep, so it is refused as an arc too.
    EXPECT_LT(vlAddArc(0, 0, 5, 0, 360), 0);
    EXPECT_LT(vlAddCircle(0, 0, 0), 0);
    EXPECT_LT(vlAddLine(0, std::nan(""), 1, 1), 0);
    const int a = vlAddArc(0, 0, 5, 350, 10);
    // The sweep runs from 350 through 0 to 10 degrees. Angles go in as degrees, but this property
    // answers in radians.
    EXPECT_NEAR(vlPropGetDbl(prop::ArcSweep, a), degToRad(20), 1e-12);
    const int a3 = vlAddArc3P(5, 0, 0, 5, -5, 0);
    EXPECT_NEAR(vlPropGetDbl(prop::ArcRadius, a3), 5, 1e-12);
    // Three points on one line define no circle.
    EXPECT_LT(vlAddArc3P(0, 0, 1, 1, 2, 2), 0);
    const int r = vlAddRect(10, 20, 4, 2, 90, 0.5);
    EXPECT_NEAR(vlPropGetDbl(prop::RectAngle, r), kPi / 2, 1e-15);  // radians as a property
    EXPECT_NEAR(vlPropGetDbl(prop::EntBoxMinX, r), 9, 1e-12);       // centred, turned
}

TEST_F(EngineTest, PolylineKindsAndVertexProperties)
{
    vlPolylineBegin();
    vlVertexR(0, 0, 0);
    vlVertexR(10, 0, 2);
    vlVertexR(10, 10, 3);
    vlVertexR(0, 10, 0);
    // The first argument comes back as PolySmooth; a second argument of -1 closes the polyline.
    const int p = vlAddPolyline(8, -1);
    EXPECT_EQ(vlPropGetInt(prop::EntKind, p), 23);
    EXPECT_EQ(vlPropGetInt(prop::PolySmooth, p), 8);
    EXPECT_NE(vlPropGetInt(prop::PolyClosed, p), 0);
    EXPECT_EQ(vlPropGetInt(prop::PolyVertexCount, p), 4);
    // Vertex properties act on the vertex chosen here, counted from 0: 2 is (10,10) with radius 3.
    // Counting from 1 would give (10,0), whose x is the same but whose radius is 2.
    vlPropPutInt(prop::PolyCurrentVertex, p, 2);
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::VertexX, p), 10.0);
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::VertexRadius, p), 3.0);
    vlPolylineBegin();
    EXPECT_LT(vlAddPolyline(0, 0), 0);  // a header with no vertices adds nothing
    vlPolylineBegin();
    vlVertex(0, 0);
    vlVertex(5, 5);
    const int q = vlAddPolyline(7, 0);
    vlPropPutDbl(prop::PolyRadius, q, 1.5);
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::PolyRadius, q), 1.5);
}

TEST_F(EngineTest, TextParametersPersistAndEachTextKeepsItsOwn)
{
    // Parameter 1 is the alignment, 2 the height, 3 the angle in degrees and 4 the width scale.
    // Each holds for the texts added after it, until it is set again.
    vlSetTextParam(2, 12.5);
    vlSetTextParam(1, 7);
    vlSetTextParam(3, 90);
    vlSetTextParam(4, 0.8);
    const int a = vlAddText(1, 2, QStringLiteral("A"));
    const int b = vlAddText(3, 4, QStringLiteral("B"));
    vlSetTextParam(2, 5);
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::TextHeight, a), 12.5);
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::TextHeight, b), 12.5);
    EXPECT_EQ(vlPropGetInt(prop::TextAlign, b), 7);
    // Read back in degrees, unlike a rectangle's angle, which is in radians.
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::TextAngle, b), 90.0);
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::TextWidthScale, b), 0.8);
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::TextHeight, vlAddText(0, 0, QStringLiteral("C"))), 5.0);
    QString s;
    vlPropGet(prop::TextString, a, s);
    EXPECT_EQ(s, QStringLiteral("A"));
}

TEST_F(EngineTest, UnknownPropertiesAnswerAnErrorValue)
{
    const int l = vlAddLine(0, 0, 1, 1);
    struct Case {
        int id, object;
    } cases[] = {{prop::CircleX, l}, {prop::LineX1, 999},   {prop::LineX1, -5}, {301, 17}, {99, -1},
                 {1234, 0},          {prop::EntityLast, l}, {902, 3},           {603, -1}, {25000, l}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Each kind of read has its own error value: -1 for an integer, 0.0 for a real, an empty
        // string with a return of 0 for a text. A real of 0.0 alone therefore does not tell a
        // caller that the read failed.
        EXPECT_EQ(vlPropGetInt(c.id, c.object), -1);
        EXPECT_EQ(vlPropGetDbl(c.id, c.object), 0.0);
        // Filled beforehand, to show that a failed read clears the string and does not leave the
        // old content.
        QString s = QStringLiteral("x");
        EXPECT_EQ(vlPropGet(c.id, c.object, s), 0);
        EXPECT_TRUE(s.isEmpty());
        EXPECT_EQ(vlPropPutDbl(c.id, c.object, 1.0), 0);
    }
    EXPECT_EQ(vlPropPutInt(prop::EntKind, l, 24), 0);   // read only
    EXPECT_EQ(vlPropPutInt(prop::EntLayer, l, 42), 0);  // no such layer
    EXPECT_EQ(vlPropGetInt(prop::EntKind, l), 22);
}

TEST_F(EngineTest, SelectionAndEdits)
{
    const int a = vlAddLine(0, 0, 10, 0);
    const int b = vlAddCircle(5, 5, 2);
    // The first argument is -1 to select and 0 to deselect; the second is a handle, or -1 for all
    // entities.
    vlSelect(-1, -1);
    // A 1 as second argument limits the walk to selected entities.
    EXPECT_EQ(vlGetEntity(6, 1, 0), a);
    EXPECT_EQ(vlGetEntity(7, 0, 0), b);
    EXPECT_LT(vlGetEntity(7, 0, 0), 0);
    vlSelect(0, a);
    EXPECT_EQ(vlGetEntity(6, 1, 0), b);
    vlSelect(0, -1);
    EXPECT_LT(vlGetEntity(6, 1, 0), 0);

    vlMove(a, 1, 2);
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::LineY1, a), 2.0);
    const int c = vlCopy(b, 0, 0);
    EXPECT_NE(c, b);
    // The mirror line runs from (0,0) to (0,1), the y axis, so the copy's centre goes from x 5 to
    // -5 and the circle it was copied from stays put.
    vlMirror(c, 0, 0, 0, 1);
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::CircleX, c), -5.0);
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::CircleX, b), 5.0);
    vlSelect(-1, a);
    vlSelect(-1, c);
    // In place of a handle, -1 means the selection. It holds a and c only, because everything was
    // deselected above, so b stays.
    vlErase(-1);
    EXPECT_EQ(walk(), std::vector<int>{b});
    // Handles are never reused.
    EXPECT_GT(vlAddLine(0, 0, 1, 1), c);
}

TEST_F(EngineTest, MovingAnEntityToAnotherPageDuringAWalk)
{
    vlPageAdd(QString(), 0, 1, 0, 0);
    vlPageActive(0, 0);
    for (int i = 0; i < 3; ++i)
        vlAddLine(i, 0, i, 1);
    int seen = 0;
    for (int e = vlGetEntity(6, 0, 0); e >= 0; e = vlGetEntity(7, 0, 0)) {
        ++seen;
        // This takes the entity off the page being walked while the walk stands on it. The walk
        // must still find the next one, or the count below falls short of 3.
        vlPropPutInt(prop::EntPage, e, 1);
    }
    EXPECT_EQ(seen, 3);
    EXPECT_TRUE(walk().empty());
    EXPECT_EQ(vlPageActive(0, 1), 1);
    EXPECT_EQ(walk().size(), 3u);
    EXPECT_LT(vlPageActive(0, 2), 0);
}

TEST_F(EngineTest, CopyAndPasteIntoAnotherDocumentMapsByName)
{
    // Source: a panel with its own layers and a hatch style.
    vlLayerAdd(QStringLiteral("Panel"), 2.0, static_cast<int>(0x80FF0000u), 0);
    vlStHatchAdd(QStringLiteral("TratteggioFitto"), QStringLiteral("45, 0, 0, 0, 2.0"));
    vlStLineAdd(QStringLiteral("Dash"), QStringLiteral("4, -2"));
    // Centred on (300,900), the rectangle has its lower left corner at (0,0), which makes the
    // paste positions easy to check.
    const int outline = vlAddRect(300, 900, 600, 1800, 0, 0);
    vlAddHatch(outline, 1, 0);
    vlStDimAdd(QStringLiteral("Big"));
    vlAddDimHor(0, 0, 600, 0, -200);  // below the outline: not part of the reference box
    vlSelect(-1, -1);
    EXPECT_EQ(vlCbCopy(), 3);

    const int target = vlFileNew(nullptr, QString());
    vlLayerAdd(QStringLiteral("Other"), 1, 0, 0);
    // The lower left corner of the copied outline's box lands on the given point. Had the
    // dimension at y -200 counted, the rectangle would end up 200 too high.
    EXPECT_EQ(vlCbPaste(1000, 0), 3);
    const std::vector<int> pasted = walk();
    ASSERT_EQ(pasted.size(), 3u);
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::EntBoxMinX, pasted[0]), 1000.0);
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::EntBoxMinY, pasted[0]), 0.0);
    QString name;
    // Layers are compared by name because their index differs between the documents: here index 1
    // is already taken by "Other".
    vlPropGet(prop::LayerName, vlPropGetInt(prop::EntLayer, pasted[0]), name);
    EXPECT_EQ(name, QStringLiteral("Panel"));
    EXPECT_EQ(vlPropGetInt(prop::LayerColour, vlPropGetInt(prop::EntLayer, pasted[0])), static_cast<int>(0x80FF0000u));
    vlPropGet(prop::LineStyleName, vlPropGetInt(prop::EntLineStyle, pasted[0]), name);
    EXPECT_EQ(name, QStringLiteral("Dash"));
    EXPECT_EQ(vlPropGetInt(prop::EntKind, pasted[1]), 31);
    EXPECT_GE(vlStHatchIndex(QStringLiteral("TratteggioFitto"), 0), 0);
    EXPECT_GE(vlStDimIndex(QStringLiteral("big"), 0), 0);
    EXPECT_EQ(vlLayerIndex(QStringLiteral("Other"), 0), 1);  // existing layers keep their place

    // Pasting again reuses what the first paste created.
    const int layers = static_cast<int>(D().layers().size());
    vlCbPaste(2000, 0);
    EXPECT_EQ(static_cast<int>(D().layers().size()), layers);
    EXPECT_EQ(target, vlDocGetActive());
}

TEST_F(EngineTest, PastingInsertsBringsTheirBlocks)
{
    vlBlockBegin();
    vlAddLine(0, 0, 5, 5);
    vlBlockAdd(QStringLiteral("Maniglia"), 0, 0);
    vlSelect(-1, vlAddBlockIns(-1, 10, 10, 0, 1, 1));
    vlCbCopy();
    const int other = vlFileNew(nullptr, QString());
    ASSERT_GT(other, doc);
    vlCbPaste(0, 0);
    ASSERT_EQ(vlBlockCount(), 1);
    const int ins = walk().at(0);
    EXPECT_EQ(vlPropGetInt(prop::InsertBlock, ins), 0);
    // The insert's box ran from 10 to 15. Pasting at 0 moves its lower left corner there, so it
    // now ends at 5.
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::EntBoxMaxX, ins), 5.0);
}

TEST_F(EngineTest, ApiCallsSendNoMessagesButEngineTexts)
{
    Recorder rec;
    rec.install();
    drawPanel();
    vlSelect(-1, -1);
    vlCbCopy();
    vlMove(-1, 1, 1);
    vlErase(vlGetEntity(6, 0, 0));
    vlPageAdd(QString(), 0, 1, 0, 0);
    vlPageActive(0, 1);
    QTemporaryDir dir;
    vlFileSave(1, dir.filePath(QStringLiteral("a.tvx")));
    vlFileLoad(1, dir.filePath(QStringLiteral("a.tvx")));
    vlExecute(cmd::Undo);
    // A program that edits from its own code gets no callbacks for it, not even for saving,
    // loading or undo.
    EXPECT_TRUE(rec.seen.empty());

    rec.texts[9001] = QStringLiteral("Seleziona");
    EXPECT_EQ(Engine::instance().text(text::SelectObjects), QStringLiteral("Seleziona"));
    ASSERT_EQ(rec.seen.size(), 1u);
    EXPECT_EQ(rec.seen[0].msg, msg::GetString);
    EXPECT_EQ(rec.seen[0].p1, text::SelectObjects);
    // A message file without the text answers its number: the built-in text is used.
    EXPECT_EQ(Engine::instance().text(text::FirstPoint), QStringLiteral("First point"));
}

TEST_F(EngineTest, HandlerMayCallTheEngineAndReplaceItselfInsideACallback)
{
    int calls = 0;
    vlSetMsgHandler([&](int, int msg, int p1, int, double, double, const QString*) {
        ++calls;
        // Re-entrant: ask another text and edit the drawing from inside.
        if (p1 == text::FirstPoint) {
            // The nested request leaves its own answer in the reply property. The outer one has to
            // write its reply after this, as it does below, or the caller would get the second
            // text.
            EXPECT_EQ(Engine::instance().text(text::SecondPoint), QStringLiteral("T19006"));
            vlAddLine(0, 0, 1, 1);
            // The replaced handler is still running and must finish; its reply still counts for
            // the request in progress.
            vlSetMsgHandler([](int, int, int, int, double, double, const QString*) { return 0; });
        }
        if (msg == msg::GetString)
            vlPropPut(prop::EngineTextReply, 0, QStringLiteral("T%1").arg(p1));
        return 1;
    });
    EXPECT_EQ(Engine::instance().text(text::FirstPoint), QStringLiteral("T19002"));
    // One call for the outer request and one for the nested one; the new handler does not count.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(walk().size(), 1u);
    // Nested notifications have to unwind fully, even when the handler is replaced midway.
    EXPECT_EQ(Engine::instance().notifyDepth(), 0);
    // The new handler returns 0 without a reply, so the built-in text is used.
    EXPECT_EQ(Engine::instance().text(text::FirstPoint), QStringLiteral("First point"));  // last handler wins
}

TEST_F(EngineTest, UndoRedoRestoresWithoutReusingHandles)
{
    Document& d = D();
    const int a = vlAddLine(0, 0, 10, 0);
    vlUndoClear();  // what the program built is not undoable
    EXPECT_FALSE(d.canUndo());

    d.beginUndoStep();  // a command...
    vlMove(a, 5, 0);
    const int b = vlAddCircle(0, 0, 3);
    // A step begun inside another joins it: only the outermost end closes it, so a single undo
    // takes back the move, the circle and its colour.
    d.beginUndoStep();  // ...and the program's edits in its callbacks
    vlPropPutInt(prop::EntColour, b, 255);
    d.endUndoStep();
    d.endUndoStep();
    ASSERT_TRUE(d.canUndo());

    ASSERT_TRUE(d.undo());
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::LineX1, a), 0.0);
    EXPECT_FALSE(d.isValid(b));

    ASSERT_TRUE(d.redo());
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::LineX1, a), 5.0);
    EXPECT_TRUE(d.isValid(b));
    EXPECT_EQ(vlPropGetInt(prop::EntColour, b), 255);

    ASSERT_TRUE(d.undo());
    const int c = vlAddLine(1, 1, 2, 2);
    // Undo removed b, yet its handle stays spent, because redo could bring b back or the program
    // could still hold the number.
    EXPECT_GT(c, b);        // b's handle is not handed out again
    ASSERT_TRUE(d.undo());  // takes back the new line alone
    ASSERT_TRUE(d.redo());
    EXPECT_GT(vlAddLine(0, 0, 1, 0), c);

    // Steps share unchanged entities instead of copying them.
    const Entity* unchanged = d.entity(c);
    d.beginUndoStep();
    vlMove(a, 1, 0);
    d.endUndoStep();
    EXPECT_EQ(d.entity(c), unchanged);
    ASSERT_TRUE(d.undo());
    EXPECT_EQ(d.entity(c), unchanged);
    vlUndoClear();
    EXPECT_FALSE(d.canUndo());
}

// An undo step held by a scope: whatever way the scope is left, the step is
// closed, and a document deleted inside it is left alone.
TEST_F(EngineTest, UndoStepClosesOnEveryExitAndSurvivesItsDocument)
{
    Document& d = D();
    vlUndoClear();
    const auto addInStep = [&](bool leaveEarly) {
        const UndoStep step(doc);
        EXPECT_TRUE(step);
        EXPECT_TRUE(d.inUndoStep());
        vlAddLine(0, 0, 1, 1);
        if (leaveEarly)
            return;
        vlAddLine(1, 1, 2, 2);
    };
    addInStep(true);
    EXPECT_FALSE(d.inUndoStep());
    addInStep(false);
    EXPECT_FALSE(d.inUndoStep());
    // One line from the step left early and two from the full one. The early return must not drop
    // the line already drawn.
    EXPECT_EQ(walk().size(), 3u);
    ASSERT_TRUE(d.undo());  // the second step took both of its lines
    EXPECT_EQ(walk().size(), 1u);

    // A step for an unknown document handle tests false, and its destructor then has nothing to
    // close.
    EXPECT_FALSE(UndoStep(doc + 1000));  // no document: nothing opened
    {
        const UndoStep step(doc);
        // The step's destructor runs after this and must find out that its document is gone. From
        // here d refers to a deleted document, so the check below goes by handle.
        vlDocDelete(doc);  // the handler may delete the document mid-command
    }
    EXPECT_EQ(Engine::instance().document(doc), nullptr);
}

TEST_F(EngineTest, ChangesOutsideACommandAreNeverLostByUndoOrRedo)
{
    Document& d = D();
    vlUndoClear();
    d.beginUndoStep();  // the user draws a line...
    const int line = vlAddLine(0, 0, 10, 0);
    d.endUndoStep();
    // Added with no step open, so it has to become an undo entry of its own and not merge with the
    // user's line.
    const int hole = vlAddCircle(5, 5, 1);  // ...then the program places a cut-out from a dialog

    // The first undo takes back the program's change alone.
    ASSERT_TRUE(d.undo());
    EXPECT_TRUE(d.isValid(line));
    EXPECT_FALSE(d.isValid(hole));
    ASSERT_TRUE(d.undo());
    EXPECT_FALSE(d.isValid(line));
    ASSERT_TRUE(d.redo());
    ASSERT_TRUE(d.redo());
    EXPECT_TRUE(d.isValid(line));
    EXPECT_TRUE(d.isValid(hole));

    // A change made after an undo ends the redo chain instead of being overwritten by it.
    ASSERT_TRUE(d.undo());
    // The undo above removed the cut-out and left it to redo. This new circle discards that redo,
    // since restoring the older state would lose the circle.
    const int other = vlAddCircle(20, 20, 1);
    EXPECT_FALSE(d.canRedo());
    EXPECT_FALSE(d.redo());
    EXPECT_TRUE(d.isValid(other));
    EXPECT_TRUE(d.isValid(line));
}

TEST_F(EngineTest, PanelDrawingAndHatchInsideABlock)
{
    drawPanel(600, 1800);
    const int maniglia = vlBlockIndex(QStringLiteral("Maniglia"), 0);
    ASSERT_GE(maniglia, 0);
    const Block& b = D().block(maniglia);
    ASSERT_EQ(b.entities.size(), 2u);
    // Kind 31 is a hatch: it belongs to the block's definition, not to the page.
    EXPECT_EQ(static_cast<int>(b.entities[1]->kind()), 31);
    const int pann = vlBlockIndex(QStringLiteral("Pannello_1"), 0);
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::BlockWidth, pann), 600.0);
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::BlockHeight, pann), 1800.0);
    // Zone lines sit on the Panel layer without an explicit activation.
    int onPanel = 0;
    for (int e : walk()) {
        QString layer;
        vlPropGet(prop::LayerName, vlPropGetInt(prop::EntLayer, e), layer);
        if (vlPropGetInt(prop::EntKind, e) == 22 && layer.startsWith(QStringLiteral("PANEL"), Qt::CaseInsensitive))
            ++onPanel;
    }
    EXPECT_EQ(onPanel, 4);
}

TEST_F(EngineTest, DeletingTheActiveDocumentLeavesNoneUntilTheNextNew)
{
    const int second = vlFileNew(nullptr, QString());
    EXPECT_EQ(vlDocDelete(second), 1);
    // The first document is still open but does not become active by itself; until one is chosen,
    // drawing calls and property reads fail.
    EXPECT_LT(vlDocGetActive(), 0);
    EXPECT_LT(vlAddLine(0, 0, 1, 1), 0);
    EXPECT_EQ(vlPropGetInt(prop::GridShow, -1), -1);
    EXPECT_EQ(vlDocSetActive(second), 0);
    EXPECT_EQ(vlDocSetActive(doc), 1);
    EXPECT_GT(vlFileNew(nullptr, QString()), second);  // document handles are not reused
}

TEST_F(EngineTest, DocumentPropertiesKeepTheirValues)
{
    EXPECT_EQ(vlPropPutInt(prop::GridShow, -1, 1), 1);
    // Written through -1, the active document, and read through its handle: both reach the same
    // value.
    EXPECT_NE(vlPropGetInt(prop::GridShow, doc), 0);
    vlPropPutInt(prop::DocPageColour, -1, static_cast<int>(0x80D3D3D3u));
    EXPECT_EQ(vlPropGetInt(prop::DocPageColour, -1), static_cast<int>(0x80D3D3D3u));
    vlPropPutDbl(prop::GridStepX, -1, 100.0);
    vlPropPutDbl(prop::GridOriginX, -1, 0.0);
    EXPECT_DOUBLE_EQ(vlPropGetDbl(prop::GridStepX, -1), 100.0);
    // As a real this is 2158602665, beyond the largest int, so the engine must carry the bits over
    // and not clamp: it reads back as the negative int with the same pattern.
    vlPropPutDbl(prop::GridColour, -1, static_cast<double>(0x80A9A9A9u));  // a colour given as a real
    EXPECT_EQ(vlPropGetInt(prop::GridColour, -1), static_cast<int>(0x80A9A9A9u));
}

TEST_F(EngineTest, ProgressIndicatorWorksHeadless)
{
    // Without an indicator a step does nothing and answers 0.
    EXPECT_EQ(vlIndicStep(), 0);
    EXPECT_EQ(vlIndicCreate(nullptr, QStringLiteral("Loading")), 1);
    EXPECT_EQ(vlIndicSetRange(0, 100), 1);
    EXPECT_EQ(vlIndicStep(), 1);
    EXPECT_EQ(vlIndicDestroy(), 1);
    int w = 5, h = 5;
    vlGetWinSize(nullptr, w, h);
    // With no window the size comes back as zero, overwriting the values set beforehand.
    EXPECT_EQ(w + h, 0);
    EXPECT_EQ(vlWndCreate(nullptr, 0, 0, 0, 400, 300), nullptr);
}

TEST_F(EngineTest, ADocumentDeletedInsideACallbackOutlivesTheCallback)
{
    // A bare pointer, which does not keep the document alive; the engine has to do so until the
    // notification returns.
    Document* held = &D();  // what a running command holds
    vlSetMsgHandler([&](int, int, int, int, double, double, const QString*) {
        vlDocDelete(doc);
        // Still usable by the code that called the handler (ASan checks).
        EXPECT_EQ(held->pageCount(), 1);
        return 0;
    });
    // The handler deletes the document during this call. Once it returns, held must not be used,
    // and the checks below ask the engine instead.
    Engine::instance().notify(msg::DwgUpdate);
    EXPECT_EQ(vlDocGetActive(), -1);
    EXPECT_EQ(Engine::instance().document(doc), nullptr);
}
