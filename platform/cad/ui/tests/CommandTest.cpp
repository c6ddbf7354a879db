// Interactive commands driven by mouse and key events, checked against the
// messages the handler receives and what ends up in the drawing.

#include "platform/cad/ui/Command.h"

#include "platform/cad/Codes.h"
#include "platform/cad/ui/tests/TestHandler.h"

#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>

namespace cad::ui::test {
namespace {

using Codes = std::vector<int>;

// Drives the engine window with synthetic clicks, keys and vl* calls, and compares the exact
// sequence of messages the handler logs with the state of the drawing. The handler's script sees
// each message as it is sent, and its answer steers the command: 0 lets the step go on, while 1
// refuses it or takes it over. Clicks are given in world units and dialogs are replaced by a
// runner function, so the tests need no user. The later fixtures use the same scheme for views,
// dragged grips, calls made from inside the handler, printing and snapping.
class CommandTest : public EngineFixture {
protected:
    const Entity* ent(int h) { return document().entity(h); }
    // The handle must name an existing line: a missing entity would be a null dereference, and
    // std::get throws for another kind.
    const LineEnt& line(int h) { return std::get<LineEnt>(ent(h)->g); }
    // Gives the handle visited last on the page, or 0 when the page is empty. The tests use it as
    // the newest entity, which relies on forEachOnPage visiting in order of creation.
    int lastHandle()
    {
        int last = 0;
        document().forEachOnPage([&](int h, const Entity&) { last = h; });
        return last;
    }
    int entityCount()
    {
        int n = 0;
        document().forEachOnPage([&](int, const Entity&) { ++n; });
        return n;
    }
};

// Every command of the window has its object, a fresh one for each run; the
// program's own commands and the view commands have none.
TEST(CommandRegistry, EveryWindowCommandHasAFreshObject)
{
    using cad::ui::Command;
    // Groups the codes by how their command begins: by asking for points, by needing a selection,
    // or by doing its work at once.
    const std::vector<std::pair<std::vector<int>, Command::Start>> table{
        {{cmd::Line, cmd::Polyline, cmd::CircleCentreRadius, cmd::Circle2Points, cmd::Circle3Points,
          cmd::ArcCentreStartEnd, cmd::ArcStartEndMid, cmd::ArcStartMidEnd, cmd::Rectangle, cmd::DimHorizontal,
          cmd::DimVertical, cmd::DimParallel, cmd::DimAngular, cmd::DimRadial, cmd::DimDiameter, cmd::DimOrdinate,
          cmd::Text, cmd::InsertBlock},
         Command::Start::Points},
        {{cmd::Properties, cmd::Copy, cmd::Move, cmd::Rotate, cmd::Erase, cmd::Explode, cmd::MakeBlock},
         Command::Start::Selection},
        {{cmd::Undo, cmd::Redo, cmd::Grid, cmd::Print}, Command::Start::Immediate},
    };
    for (const auto& [codes, start] : table)
        for (int code : codes) {
            const cad::ui::CommandPtr c = cad::ui::makeCommand(code);
            ASSERT_TRUE(c) << code;
            EXPECT_EQ(c->start(), start) << code;
            // c is still held while the second object is made, so the two cannot share an address
            // by reuse and a different pointer means a new object.
            EXPECT_NE(c, cad::ui::makeCommand(code)) << code;
        }
    for (int code : {cmd::New, cmd::Open, cmd::Save, cmd::ZoomAll, cmd::Pan, cmd::SnapGrid})
        EXPECT_FALSE(cad::ui::makeCommand(code)) << code;
}

TEST_F(CommandTest, LineByTwoClicksAndEnter)
{
    vlExecute(cmd::Line);
    click(10, 10);
    click(100, 50);
    key(Qt::Key_Return);
    // The segment is added and the drawing updated right at the second click. Enter then merely
    // closes the command, so no further entity comes from it.
    EXPECT_EQ(handler.codes(), (Codes{msg::Execute, msg::CmdOpen, msg::LButtonDown, msg::LButtonDown, msg::EntAdd,
                                      msg::DwgUpdate, msg::CmdClose, msg::Executed}));
    EXPECT_EQ(handler.log[0].p1, cmd::Line);
    EXPECT_EQ(handler.log[2].p3, 10.0);
    EXPECT_EQ(handler.log[2].p4, 10.0);
    // For EntAdd, p1 is the kind of the entity, 22 for a line, and p2 is its handle. For
    // LButtonDown, p3 and p4 are the point in world units.
    EXPECT_EQ(handler.log[4].p1, 22);
    const int h = handler.log[4].p2;
    ASSERT_NE(ent(h), nullptr);
    EXPECT_EQ(line(h).a, (Vec2{10, 10}));
    EXPECT_EQ(line(h).b, (Vec2{100, 50}));
    EXPECT_FALSE(win->commands().running());
}

TEST_F(CommandTest, PointAnswered1IsRefusedAndTheCommandWaits)
{
    handler.script = [](const Msg& m) { return m.msg == msg::LButtonDown && m.p3 > 500 ? 1 : 0; };
    vlExecute(cmd::Line);
    click(10, 10);
    click(600, 10);  // refused
    EXPECT_EQ(entityCount(), 0);
    click(100, 10);
    key(Qt::Key_Escape);
    ASSERT_EQ(entityCount(), 1);
    EXPECT_EQ(line(lastHandle()).b, (Vec2{100, 10}));
    // The refused click shows up as a third LButtonDown, but it neither becomes a vertex nor ends
    // the command. The line runs from the first point to the next accepted one.
    EXPECT_EQ(handler.codes(), (Codes{msg::Execute, msg::CmdOpen, msg::LButtonDown, msg::LButtonDown, msg::LButtonDown,
                                      msg::EntAdd, msg::DwgUpdate, msg::CmdClose, msg::Executed}));
}

TEST_F(CommandTest, CommandAnswered1In100DoesNotRun)
{
    handler.script = [](const Msg& m) { return m.msg == msg::Execute ? 1 : 0; };
    vlExecute(cmd::Line);
    EXPECT_FALSE(win->commands().running());
    click(10, 10);
    // Refusing Execute suppresses the closing messages too: no CmdClose and no Executed follow.
    // The later click finds no command and sends nothing.
    EXPECT_EQ(handler.codes(), (Codes{msg::Execute}));
}

TEST_F(CommandTest, LayerChangedIn14IsKeptAndUndoneWithTheEntity)
{
    const int text = vlLayerAdd(QStringLiteral("Text"), 0, 0, 0);
    // Layer 0 is made active again so that the new line starts there, and the layer found
    // afterwards can come only from the handler's change.
    vlLayerActive(0);
    handler.script = [&](const Msg& m) {
        if (m.msg == msg::EntAdd)
            vlPropPutInt(prop::EntLayer, m.p2, text);
        return 0;
    };
    vlExecute(cmd::Line);
    click(10, 10);
    click(50, 10);
    key(Qt::Key_Escape);
    const int h = lastHandle();
    EXPECT_EQ(vlPropGetInt(prop::EntLayer, h), text);
    handler.log.clear();
    // One undo must take back both the line and the layer change made while EntAdd was being
    // handled. If the change were a step of its own, the entity would still be there after this
    // call.
    vlExecute(cmd::Undo);
    EXPECT_EQ(entityCount(), 0);
    EXPECT_EQ(handler.codes(), (Codes{msg::Execute, msg::DwgUpdate, msg::Executed}));
}

// Move with nothing selected: select by clicks, end the selection with Enter,
// then only the target is asked; the base is the first entity's reference point.
TEST_F(CommandTest, MoveWithEmptySelection)
{
    const int l = vlAddLine(10, 10, 50, 10);
    const int c = vlAddCircle(200, 200, 20);
    vlExecute(cmd::Move);
    click(30, 10);
    click(220, 200);
    key(Qt::Key_Return);
    EXPECT_TRUE(win->commands().running());
    // The base is the line's first point (10,10), so the target (110,60) means a shift of
    // (100,50). The circle's centre goes from (200,200) to (300,250) by the same shift.
    click(110, 60);
    // The two EntMove messages, one for each selected entity, are sent when the selection ends and
    // before the target is clicked. Commands that work on a selection send no CmdOpen.
    EXPECT_EQ(handler.codes(),
              (Codes{msg::Execute, msg::LButtonDown, msg::EntSelect, msg::LButtonDown, msg::EntSelect, msg::RButtonDown,
                     msg::EntMove, msg::EntMove, msg::LButtonDown, msg::DwgUpdate, msg::CmdClose, msg::Executed}));
    EXPECT_EQ(handler.log[6].p2, l);
    EXPECT_EQ(handler.log[7].p2, c);
    EXPECT_EQ(line(l).a, (Vec2{110, 60}));
    EXPECT_EQ(line(l).b, (Vec2{150, 60}));
    EXPECT_EQ(std::get<CircleEnt>(ent(c)->g).c, (Vec2{300, 250}));
    EXPECT_EQ(document().selectionCount(), 0);

    // Undo puts both back in one step and says so.
    handler.log.clear();
    vlExecute(cmd::Undo);
    EXPECT_EQ(line(l).a, (Vec2{10, 10}));
    EXPECT_EQ(std::get<CircleEnt>(ent(c)->g).c, (Vec2{200, 200}));
    EXPECT_EQ(handler.count(msg::DwgUpdate), 1);
}

TEST_F(CommandTest, MoveTargetAnswered1LeavesEverythingAndWaits)
{
    const int l = vlAddLine(10, 10, 50, 10);
    // Selection clicks and the target click arrive as the same LButtonDown message. EntMove is
    // sent between the two phases, so once it has been seen a click must be a target.
    bool moving = false;
    handler.script = [&](const Msg& m) {
        if (m.msg == msg::EntMove)
            moving = true;
        return m.msg == msg::LButtonDown && moving && m.p3 > 400 ? 1 : 0;
    };
    vlExecute(cmd::Move);
    click(30, 10);
    key(Qt::Key_Return);
    click(450, 10);
    EXPECT_EQ(line(l).a, (Vec2{10, 10}));
    EXPECT_TRUE(win->commands().running());
    // The refused target produced no update, and the command is still waiting for another point.
    EXPECT_EQ(handler.count(msg::DwgUpdate), 0);
    click(20, 100);
    EXPECT_EQ(line(l).a, (Vec2{20, 100}));
    EXPECT_FALSE(win->commands().running());
}

TEST_F(CommandTest, EntityRefusedIn16NeverJoinsTheSelection)
{
    const int l = vlAddLine(10, 10, 50, 10);
    handler.script = [&](const Msg& m) { return m.msg == msg::EntSelect && m.p2 == l ? 1 : 0; };
    vlExecute(cmd::Erase);
    click(30, 10);
    EXPECT_EQ(document().selectionCount(), 0);
    // Ending an empty selection closes the command: no EntDelete and no DwgUpdate are sent.
    key(Qt::Key_Return);
    EXPECT_NE(ent(l), nullptr);
    EXPECT_EQ(handler.codes(),
              (Codes{msg::Execute, msg::LButtonDown, msg::EntSelect, msg::RButtonDown, msg::CmdClose, msg::Executed}));
    // Nor by a selection window around it.
    handler.log.clear();
    vlExecute(cmd::Erase);
    // Two clicks on empty ground span a selection window. From (0,0) to (60,20) it encloses the
    // whole line, yet the handler is asked once and its refusal holds.
    click(0, 0);
    click(60, 20);
    EXPECT_EQ(document().selectionCount(), 0);
    EXPECT_EQ(handler.count(msg::EntSelect), 1);
}

TEST_F(CommandTest, EnterEndsSelectionWith45EscWith53Only)
{
    const int l = vlAddLine(10, 10, 50, 10);
    vlExecute(cmd::Erase);
    click(30, 10);
    key(Qt::Key_Escape);
    // Escape drops the selection and closes the command without RButtonDown, so a handler can tell
    // cancelling from finishing.
    EXPECT_EQ(handler.codes(), (Codes{msg::Execute, msg::LButtonDown, msg::EntSelect, msg::CmdClose, msg::Executed}));
    EXPECT_NE(ent(l), nullptr);
    EXPECT_EQ(document().selectionCount(), 0);

    handler.log.clear();
    vlExecute(cmd::Erase);
    click(30, 10);
    // A right click ends the selection just as Enter does, and here it leads on to the deletion.
    click(30, 10, Qt::RightButton);
    EXPECT_EQ(handler.codes(), (Codes{msg::Execute, msg::LButtonDown, msg::EntSelect, msg::RButtonDown, msg::EntDelete,
                                      msg::DwgUpdate, msg::CmdClose, msg::Executed}));
    EXPECT_EQ(ent(l), nullptr);
}

TEST_F(CommandTest, EraseAnswered1KeepsTheEntity)
{
    const int a = vlAddLine(10, 10, 50, 10);
    const int b = vlAddLine(10, 100, 50, 100);
    handler.script = [&](const Msg& m) { return m.msg == msg::EntDelete && m.p2 == a ? 1 : 0; };
    // A first argument of -1 selects and 0 deselects; -1 as the handle stands for all entities, as
    // the two EntDelete messages below show.
    vlSelect(-1, -1);
    vlExecute(cmd::Erase);  // with a selection made beforehand: no selection phase
    // Each entity is asked about separately, so refusing one does not stop the other. A single
    // DwgUpdate covers the whole run.
    EXPECT_EQ(handler.codes(),
              (Codes{msg::Execute, msg::EntDelete, msg::EntDelete, msg::DwgUpdate, msg::CmdClose, msg::Executed}));
    EXPECT_NE(ent(a), nullptr);
    EXPECT_EQ(ent(b), nullptr);
}

TEST_F(CommandTest, Answer1To45EndsTheCommand)
{
    const int l = vlAddLine(10, 10, 50, 10);
    // Refusing the end of the selection stops the command before EntMove, yet CmdClose and
    // Executed are still sent, unlike a refusal of Execute.
    handler.script = [](const Msg& m) { return m.msg == msg::RButtonDown ? 1 : 0; };
    vlExecute(cmd::Move);
    click(30, 10);
    key(Qt::Key_Return);
    EXPECT_EQ(handler.codes(),
              (Codes{msg::Execute, msg::LButtonDown, msg::EntSelect, msg::RButtonDown, msg::CmdClose, msg::Executed}));
    EXPECT_EQ(line(l).a, (Vec2{10, 10}));
}

TEST_F(CommandTest, HandlerMayDeselectIn45)
{
    const int a = vlAddLine(10, 10, 50, 10);
    const int b = vlAddLine(10, 100, 50, 100);
    // The command must read the selection after RButtonDown has returned. A copy taken before the
    // message would still contain a and erase it.
    handler.script = [&](const Msg& m) {
        if (m.msg == msg::RButtonDown)
            vlSelect(0, a);
        return 0;
    };
    vlExecute(cmd::Erase);
    click(30, 10);
    click(30, 100);
    key(Qt::Key_Space);
    EXPECT_NE(ent(a), nullptr);
    EXPECT_EQ(ent(b), nullptr);
}

TEST_F(CommandTest, PropertyDialogOnlyWhen27Answers0)
{
    const int l = vlAddLine(10, 10, 50, 10);
    int dialogs = 0;
    // The runner stands in for showing the dialog: it fills in the value and reports acceptance,
    // so nothing blocks waiting for a user.
    setDialogRunner([&](QDialog& d) {
        ++dialogs;
        if (auto* p = qobject_cast<PropertiesDialog*>(&d))
            p->setValue(prop::LineX1, 5.0);
        return int(QDialog::Accepted);
    });
    handler.script = [](const Msg& m) { return m.msg == msg::EntPropDlg ? 1 : 0; };
    vlExecute(cmd::Properties);
    click(30, 10);
    EXPECT_EQ(dialogs, 0);
    // A single click is enough for Properties: picking an entity ends the selection by itself, but
    // RButtonDown is still sent as if the user had ended it.
    EXPECT_EQ(handler.codes(), (Codes{msg::Execute, msg::LButtonDown, msg::EntSelect, msg::RButtonDown, msg::EntPropDlg,
                                      msg::CmdClose, msg::Executed}));
    EXPECT_EQ(line(l).a.x, 10.0);

    handler.log.clear();
    // Without a script the handler lets every step go on, so this time the built-in dialog opens.
    handler.script = nullptr;
    vlExecute(cmd::Properties);
    click(30, 10);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(line(l).a.x, 5.0);
    // The start point's x alone was edited, so the other end must keep its place.
    EXPECT_EQ(line(l).b, (Vec2{50, 10}));
    EXPECT_EQ(handler.codes(), (Codes{msg::Execute, msg::LButtonDown, msg::EntSelect, msg::RButtonDown, msg::EntPropDlg,
                                      msg::DwgUpdate, msg::CmdClose, msg::Executed}));
}

// Zoom, pan and the wheel are transparent: no message, the command goes on
// and the handler's point check still applies afterwards.
TEST_F(CommandTest, ViewChangesDuringALineCommandAreSilent)
{
    handler.script = [](const Msg& m) { return m.msg == msg::LButtonDown && m.p3 > 500 ? 1 : 0; };
    vlExecute(cmd::Line);
    click(10, 10);
    handler.log.clear();
    for (int code : {cmd::ZoomAll, cmd::ZoomIn, cmd::ZoomOut, cmd::ZoomPrevious, cmd::ZoomAll})
        vlExecute(code);
    // A wheel notch is 120 units, so 240 stands for two notches in one event.
    QWheelEvent wheel(QPointF(200, 200), win->mapToGlobal(QPointF(200, 200)), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(win, &wheel);
    QTest::mousePress(win, Qt::MiddleButton, {}, QPoint(300, 300));
    QTest::mouseRelease(win, Qt::MiddleButton, {}, QPoint(340, 320));
    // While the zoom window is being picked, the left clicks belong to it. They must not reach the
    // waiting Line command as points, which would show up as LButtonDown in the log.
    vlExecute(cmd::ZoomWindow);  // zoom window by two corners
    QTest::mouseClick(win, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseClick(win, Qt::LeftButton, {}, QPoint(500, 400));
    vlExecute(cmd::Pan);  // pan by a drag
    QTest::mousePress(win, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseRelease(win, Qt::LeftButton, {}, QPoint(150, 120));
    EXPECT_TRUE(handler.log.empty());
    EXPECT_TRUE(win->commands().running());
    EXPECT_EQ(win->commands().code(), cmd::Line);

    // The view has been zoomed and panned, so it is put back before clicking by world coordinates
    // again. The first point of the line is kept in world units and is still (10,10).
    resetView();
    click(600, 10);  // outside the handler's zone: refused
    EXPECT_EQ(entityCount(), 0);
    click(100, 10);
    ASSERT_EQ(entityCount(), 1);
    EXPECT_EQ(line(lastHandle()).a, (Vec2{10, 10}));
    EXPECT_EQ(handler.codes(), (Codes{msg::LButtonDown, msg::LButtonDown, msg::EntAdd, msg::DwgUpdate}));
}

TEST_F(CommandTest, ModalDialogInside100LeavesTheCommandWorking)
{
    // The stray click fires after 10 ms, while the dialog's own event loop runs until 30 ms. Were
    // it taken, an extra LButtonDown would appear in the log or the line would start at (300,300).
    handler.script = [&](const Msg& m) {
        if (m.msg == msg::Execute) {
            QDialog dlg(form.get());
            QTimer::singleShot(30, &dlg, &QDialog::accept);
            // The user's clicks while the handler runs are not taken.
            QTimer::singleShot(10, [&] { click(300, 300); });
            dlg.exec();
        }
        return 0;
    };
    vlExecute(cmd::Line);
    click(10, 10);
    click(40, 40);
    key(Qt::Key_Return);
    EXPECT_EQ(handler.codes(), (Codes{msg::Execute, msg::CmdOpen, msg::LButtonDown, msg::LButtonDown, msg::EntAdd,
                                      msg::DwgUpdate, msg::CmdClose, msg::Executed}));
    EXPECT_EQ(line(lastHandle()).a, (Vec2{10, 10}));
}

TEST_F(CommandTest, TypedCoordinates)
{
    // "10,20" is an absolute point, "@30,0" is relative to the last one and gives (40,20), and
    // "@10<90" means 10 units at 90 degrees and gives (40,30). The polar end is compared with a
    // tolerance because it comes from trigonometry.
    vlExecute(cmd::Line);
    type("10,20");
    key(Qt::Key_Return);
    type("@30,0");
    key(Qt::Key_Return);
    type("@10<90");
    key(Qt::Key_Return);
    key(Qt::Key_Escape);
    ASSERT_EQ(entityCount(), 2);
    const int second = lastHandle();
    EXPECT_EQ(line(second).a, (Vec2{40, 20}));
    EXPECT_NEAR(line(second).b.x, 40, 1e-9);
    EXPECT_NEAR(line(second).b.y, 30, 1e-9);
}

// One drawing command, the points clicked for it in world units, and the kind of entity that must
// result.
struct DrawCase {
    int code;
    std::vector<Vec2> clicks;
    Kind kind;
};

TEST_F(CommandTest, EveryDrawingCommandMakesItsKind)
{
    // The cases share one drawing, so earlier shapes stay in place. The radial dimension starts at
    // (300,300), away from the circles drawn before it; a first click on a circle would pick that
    // circle and change the number of clicks needed.
    const std::vector<DrawCase> cases = {
        {cmd::CircleCentreRadius, {{100, 100}, {130, 100}}, Kind::Circle},
        {cmd::Circle2Points, {{100, 100}, {160, 100}}, Kind::Circle},
        {cmd::Circle3Points, {{100, 100}, {150, 150}, {200, 100}}, Kind::Circle},
        {cmd::ArcCentreStartEnd, {{100, 100}, {150, 100}, {100, 150}}, Kind::Arc},
        {cmd::ArcStartEndMid, {{100, 100}, {200, 100}, {150, 140}}, Kind::Arc},
        {cmd::ArcStartMidEnd, {{100, 100}, {150, 140}, {200, 100}}, Kind::Arc},
        {cmd::Rectangle, {{100, 100}, {200, 160}}, Kind::Rect},
        {cmd::DimHorizontal, {{100, 100}, {200, 100}, {150, 80}}, Kind::DimLinear},
        {cmd::DimVertical, {{100, 100}, {100, 200}, {80, 150}}, Kind::DimLinear},
        {cmd::DimParallel, {{100, 100}, {200, 200}, {100, 200}}, Kind::DimLinear},
        {cmd::DimAngular, {{100, 100}, {200, 100}, {100, 200}, {150, 150}}, Kind::DimAngular},
        {cmd::DimRadial, {{300, 300}, {320, 300}, {350, 330}}, Kind::DimRadial},
        {cmd::DimDiameter, {{300, 300}, {320, 300}}, Kind::DimDiameter},
        {cmd::DimOrdinate, {{100, 100}, {100, 150}}, Kind::DimOrdinate},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.code);
        handler.log.clear();
        vlExecute(c.code);
        for (Vec2 p : c.clicks)
            click(p.x, p.y);
        // These commands finish with their last point. Those that need a closing key or a dialog
        // have tests of their own.
        EXPECT_FALSE(win->commands().running());
        // Stopping here unless there is exactly one EntAdd also guarantees that the search below
        // finds a message to dereference.
        ASSERT_EQ(handler.count(msg::EntAdd), 1);
        const Msg added =
            *std::find_if(handler.log.begin(), handler.log.end(), [](const Msg& m) { return m.msg == msg::EntAdd; });
        EXPECT_EQ(added.p1, static_cast<int>(c.kind));
        ASSERT_NE(ent(added.p2), nullptr);
        EXPECT_EQ(ent(added.p2)->kind(), c.kind);
        EXPECT_EQ(handler.codes().back(), 101);
    }
    const Entity* rect = nullptr;
    document().forEachOnPage([&](int, const Entity& e) {
        if (e.kind() == Kind::Rect)
            rect = &e;
    });
    ASSERT_NE(rect, nullptr);
    const auto& r = std::get<RectEnt>(rect->g);
    // A rectangle is stored as centre and size: the corners (100,100) and (200,160) give the
    // centre (150,130), a width of 100 and a height of 60.
    EXPECT_EQ(r.c, (Vec2{150, 130}));
    EXPECT_EQ(r.w, 100.0);
    EXPECT_EQ(r.h, 60.0);
}

TEST_F(CommandTest, RadialDimensionPicksACircle)
{
    const int c = vlAddCircle(300, 300, 40);
    (void)c;
    vlExecute(cmd::DimRadial);
    // The click hits the circle of radius 40, so the centre and the point on the circle are both
    // known at once. The second click at x = 400 sets pos to its distance from that point: 400 -
    // 340 = 60.
    click(340, 300);  // on the circle
    click(400, 300);
    const int d = lastHandle();
    ASSERT_EQ(ent(d)->kind(), Kind::DimRadial);
    const auto& dim = std::get<DimEnt>(ent(d)->g);
    EXPECT_EQ(dim.c, (Vec2{300, 300}));
    EXPECT_NEAR(dim.p1.x, 340, 1e-9);
    EXPECT_NEAR(dim.pos, 60, 1e-9);
}

TEST_F(CommandTest, PolylineEndsWithRightClick)
{
    vlExecute(cmd::Polyline);
    click(10, 10);
    click(60, 10);
    click(60, 60);
    // The closing click lies on the last vertex and adds none, so three vertices remain. The
    // polyline is added once as a whole at this moment, not segment by segment, and RButtonDown is
    // not sent.
    click(60, 60, Qt::RightButton);
    EXPECT_EQ(handler.codes(), (Codes{msg::Execute, msg::CmdOpen, msg::LButtonDown, msg::LButtonDown, msg::LButtonDown,
                                      msg::EntAdd, msg::DwgUpdate, msg::CmdClose, msg::Executed}));
    const auto& p = std::get<PolylineEnt>(ent(lastHandle())->g);
    EXPECT_EQ(p.v.size(), 3u);
}

TEST_F(CommandTest, TextUsesItsDialogAndKeepsTheTextParameters)
{
    // Parameter 2 is the text height. The check at the end makes sure that drawing a text through
    // the dialog leaves it at 7.
    vlSetTextParam(2, 7.0);
    setDialogRunner([](QDialog& d) {
        if (auto* t = qobject_cast<TextDialog*>(&d))
            t->textEdit()->setText(QStringLiteral("Foro 22"));
        return int(QDialog::Accepted);
    });
    vlExecute(cmd::Text);
    click(100, 100);
    EXPECT_EQ(handler.codes(), (Codes{msg::Execute, msg::CmdOpen, msg::LButtonDown, msg::EntAdd, msg::DwgUpdate,
                                      msg::CmdClose, msg::Executed}));
    EXPECT_EQ(handler.log[3].p1, 28);
    const auto& t = std::get<TextEnt>(ent(lastHandle())->g);
    EXPECT_EQ(t.text, QStringLiteral("Foro 22"));
    EXPECT_EQ(t.p, (Vec2{100, 100}));
    EXPECT_EQ(document().textParams().height, 7.0);
}

TEST_F(CommandTest, RotateSends22ForEachEntityThen110)
{
    const int l = vlAddLine(100, 100, 150, 100);
    vlSelect(-1, l);
    vlExecute(cmd::Rotate);
    click(100, 100);  // base
    // The second point lies straight above the base, which is a turn of 90 degrees: the end
    // (150,100) goes to (100,150).
    click(100, 200);  // 90 degrees
    EXPECT_EQ(handler.codes(), (Codes{msg::Execute, msg::LButtonDown, msg::LButtonDown, msg::EntRotate, msg::DwgUpdate,
                                      msg::CmdClose, msg::Executed}));
    EXPECT_NEAR(line(l).b.x, 100, 1e-9);
    EXPECT_NEAR(line(l).b.y, 150, 1e-9);

    // A typed angle works too, and 22 answered 1 keeps the entity as it is.
    handler.log.clear();
    handler.script = [](const Msg& m) { return m.msg == msg::EntRotate ? 1 : 0; };
    vlSelect(-1, l);
    vlExecute(cmd::Rotate);
    click(100, 100);
    type("45");
    key(Qt::Key_Return);
    EXPECT_EQ(handler.count(msg::EntRotate), 1);
    // Had the refused turn of 45 degrees been applied, y would have dropped to about 135.4.
    EXPECT_NEAR(line(l).b.y, 150, 1e-9);
}

TEST_F(CommandTest, CopySends20ThenAddsCopies)
{
    const int l = vlAddLine(10, 10, 50, 10);
    vlSelect(-1, l);
    vlExecute(cmd::Copy);
    click(10, 100);
    // EntCopy announces the original before the target is asked, and EntAdd then reports the copy
    // with its new handle in p2. The shift is (0,90), from the line's start (10,10) to the click.
    EXPECT_EQ(handler.codes(), (Codes{msg::Execute, msg::EntCopy, msg::LButtonDown, msg::EntAdd, msg::DwgUpdate,
                                      msg::CmdClose, msg::Executed}));
    const int copy = handler.log[3].p2;
    EXPECT_EQ(line(copy).a, (Vec2{10, 100}));
    EXPECT_EQ(line(l).a, (Vec2{10, 10}));
}

TEST_F(CommandTest, ExplodeAndCreateBlock)
{
    const int a = vlAddLine(10, 10, 50, 10);
    const int b = vlAddCircle(30, 30, 10);
    // Creating a block asks for its name in an input dialog, which the runner fills in; other
    // dialogs are accepted as they are.
    setDialogRunner([](QDialog& d) {
        if (auto* in = qobject_cast<QInputDialog*>(&d))
            in->setTextValue(QStringLiteral("Piece"));
        return int(QDialog::Accepted);
    });
    vlSelect(-1, a);
    vlSelect(-1, b);
    vlExecute(cmd::MakeBlock);
    click(10, 10);
    // The originals leave the page and an insert of the new block takes their place, so the last
    // handle is that insert.
    EXPECT_EQ(ent(a), nullptr);
    EXPECT_EQ(vlBlockIndex(QStringLiteral("Piece"), 0), 0);
    const int ins = lastHandle();
    EXPECT_EQ(ent(ins)->kind(), Kind::Insert);

    handler.log.clear();
    vlSelect(-1, ins);
    vlExecute(cmd::Explode);
    // One EntExplode is sent for the insert and one EntAdd for each of the two pieces that come
    // out of it.
    EXPECT_EQ(handler.codes(), (Codes{msg::Execute, msg::EntExplode, msg::EntAdd, msg::EntAdd, msg::DwgUpdate,
                                      msg::CmdClose, msg::Executed}));
    EXPECT_EQ(ent(ins), nullptr);
    EXPECT_EQ(entityCount(), 2);
}

TEST_F(CommandTest, UndoIsRefusedWhileACommandRuns)
{
    vlAddLine(10, 10, 50, 10);
    vlExecute(cmd::Line);
    click(100, 100);
    click(200, 100);
    // The segment just drawn could be undone, but not while its command is open: both entities
    // stay and the command keeps running. After Escape the same call removes the segment.
    vlExecute(cmd::Undo);
    EXPECT_EQ(entityCount(), 2);
    EXPECT_TRUE(win->commands().running());
    key(Qt::Key_Escape);
    vlExecute(cmd::Undo);
    EXPECT_EQ(entityCount(), 1);
    vlExecute(cmd::Redo);
    EXPECT_EQ(entityCount(), 2);
}

TEST_F(CommandTest, GridDialogSends101AfterApplying)
{
    bool shownAt101 = false;
    handler.script = [&](const Msg& m) {
        // The grid setting is read from inside the message, not after the command, which proves
        // that the dialog's values were applied before Executed went out.
        if (m.msg == msg::Executed && m.p1 == cmd::Grid)
            shownAt101 = document().grid().show;
        return 0;
    };
    setDialogRunner([](QDialog& d) {
        if (auto* g = qobject_cast<GridDialog*>(&d))
            g->showBox()->setChecked(true);
        return int(QDialog::Accepted);
    });
    vlExecute(cmd::Grid);
    EXPECT_TRUE(shownAt101);
    EXPECT_EQ(handler.codes(), (Codes{msg::Execute, msg::Executed}));
}

TEST_F(CommandTest, EndPointSnap)
{
    vlAddLine(100, 100, 200, 150);
    // The snap modes are reached through the class and not through one window, so setting them
    // here applies beyond this window.
    EngineWindow::snapModes() = SnapEnd;
    vlExecute(cmd::Line);
    // The click is about 4.2 units from the line's end. The handler must receive the snapped
    // point, not the place of the cursor.
    click(203, 147);
    EXPECT_EQ(handler.log.back().p3, 200.0);
    EXPECT_EQ(handler.log.back().p4, 150.0);
}

}  // namespace
}  // namespace cad::ui::test

namespace cad::ui::test {
namespace {

class ViewTest : public EngineFixture {};

TEST_F(ViewTest, ZoomKeepsThePointUnderTheCursorAndGoesBack)
{
    const ViewTransform start = win->view();
    const QPointF cursor(200, 150);
    // The world point under the cursor is noted before zooming. Keeping it fixed moves the view's
    // centre as well, so the step back must restore both scale and centre.
    const Vec2 before = win->toWorld(cursor);
    QWheelEvent wheel(cursor, win->mapToGlobal(cursor), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(win, &wheel);
    EXPECT_GT(win->view().scale, start.scale);
    const Vec2 after = win->toWorld(cursor);
    EXPECT_NEAR(after.x, before.x, 1e-9);
    EXPECT_NEAR(after.y, before.y, 1e-9);
    vlExecute(cmd::ZoomPrevious);
    EXPECT_EQ(win->view().scale, start.scale);
    EXPECT_EQ(win->view().centre, start.centre);
}

TEST_F(ViewTest, ZoomAllAndZoomWindowShowWhatTheyShould)
{
    vlAddLine(1000, 1000, 3000, 2000);
    vlExecute(cmd::ZoomAll);
    const Box vis = win->view().visible();
    EXPECT_LE(vis.x1, 1000);
    EXPECT_GE(vis.x2, 3000);
    EXPECT_LE(vis.y1, 1000);
    EXPECT_GE(vis.y2, 2000);
    EXPECT_LT(vis.width(), 2100 * 1.5);

    vlExecute(cmd::ZoomWindow);
    QTest::mouseClick(win, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseClick(win, Qt::LeftButton, {}, QPoint(300, 200));
    const double scale = win->view().scale;
    EXPECT_GT(scale, 2.0 * (800.0 / 2100.0));
    vlExecute(cmd::ZoomIn);
    // Zooming in multiplies the scale by 1.5 and zooming out divides it again, so a pair of them
    // returns to the same scale.
    EXPECT_NEAR(win->view().scale, scale * 1.5, 1e-9);
    vlExecute(cmd::ZoomOut);
    EXPECT_NEAR(win->view().scale, scale, 1e-9);
}

// Zoom all leaves a margin of a few percent of the window round the drawing:
// on the side that limits the scale exactly kZoomAllMargin, on the other at
// least that.
TEST_F(ViewTest, ZoomAllLeavesAMarginRoundTheDrawing)
{
    const double m = EngineWindow::kZoomAllMargin;
    EXPECT_GE(m, 0.02);
    EXPECT_LE(m, 0.06);
    struct Caso {
        double x1, y1, x2, y2;
        bool larghezzaLimita;  // the drawing is wider than the window's shape
    };
    // The first line spans 2000 by 1000, so the width limits the scale; the second spans 100 by
    // 800, so the height does.
    for (const Caso c : {Caso{1000, 1000, 3000, 2000, true}, Caso{-50, -400, 50, 400, false}}) {
        const int linea = vlAddLine(c.x1, c.y1, c.x2, c.y2);
        vlExecute(cmd::ZoomAll);
        // Device y runs downwards and world y upwards, so the top left corner on screen is (x1,
        // y2). The four values that follow are the gaps in pixels between the drawing and the
        // window's edges.
        const QPointF a = win->toDevice({c.x1, c.y2}), b = win->toDevice({c.x2, c.y1});
        const double sinistra = a.x(), destra = kW - b.x(), sopra = a.y(), sotto = kH - b.y();
        if (c.larghezzaLimita) {
            EXPECT_NEAR(sinistra, m * kW, 0.5);
            EXPECT_NEAR(destra, m * kW, 0.5);
            EXPECT_GE(sopra, m * kH - 0.5);
            EXPECT_NEAR(sopra, sotto, 0.5);
        } else {
            EXPECT_NEAR(sopra, m * kH, 0.5);
            EXPECT_NEAR(sotto, m * kH, 0.5);
            EXPECT_GE(sinistra, m * kW - 0.5);
            EXPECT_NEAR(sinistra, destra, 0.5);
        }
        // The line is removed so that the next zoom fits its own line and not both.
        vlErase(linea);
    }
}

// A box wholly in view leaves the view as it is; one partly or wholly out of
// it brings the whole drawing into view.
TEST_F(ViewTest, BringIntoViewOnlyWhenOutOfView)
{
    vlAddLine(100, 100, 200, 150);
    const ViewTransform start = win->view();
    EXPECT_EQ(vlBringIntoView(100, 100, 200, 150), 0);
    EXPECT_EQ(win->view(), start);

    vlAddLine(300, -200, 500, 50);  // below the window's bottom edge
    EXPECT_EQ(vlBringIntoView(300, -200, 500, 50), 1);
    const Box vis = win->view().visible();
    // The visible area must include the first line as well, from x = 100 up to y = 150, though the
    // call named just the second line's box.
    EXPECT_LE(vis.x1, 100);
    EXPECT_GE(vis.x2, 500);
    EXPECT_LE(vis.y1, -200);
    EXPECT_GE(vis.y2, 150);
    const ViewTransform fitted = win->view();
    EXPECT_EQ(vlBringIntoView(300, -200, 500, 50), 0);
    EXPECT_EQ(win->view(), fitted);
    // One step back reaches the starting view. The two calls that changed nothing therefore left
    // no entry in the view history.
    vlExecute(cmd::ZoomPrevious);
    EXPECT_EQ(win->view().scale, start.scale);
}

TEST_F(ViewTest, MiddleButtonPans)
{
    const Vec2 before = win->view().centre;
    QTest::mousePress(win, Qt::MiddleButton, {}, QPoint(300, 300));
    QTest::mouseRelease(win, Qt::MiddleButton, {}, QPoint(350, 280));
    // The drag goes 50 pixels right and 20 up. The drawing follows the pointer, so the centre
    // moves the opposite way: 50 units left and 20 down, at one unit per pixel.
    EXPECT_NEAR(win->view().centre.x, before.x - 50, 1e-9);
    EXPECT_NEAR(win->view().centre.y, before.y - 20, 1e-9);
}

}  // namespace
}  // namespace cad::ui::test

namespace cad::ui::test {
namespace {

// Selects a line beforehand and drags from one of its ends, to check the messages of a grip drag
// and who has the last word on the result.
class GripTest : public EngineFixture {
protected:
    const LineEnt& line(int h) { return std::get<LineEnt>(document().entity(h)->g); }
};

TEST_F(GripTest, DraggingAGripMovesTheEntity)
{
    const int l = vlAddLine(100, 100, 200, 100);
    vlSelect(-1, l);
    // Grabbing the grip at the start moves the whole line rather than stretching it: the shift
    // (50,60) takes the far end from (200,100) to (250,160).
    QTest::mousePress(win, Qt::LeftButton, {}, at(100, 100));
    QTest::mouseRelease(win, Qt::LeftButton, {}, at(150, 160));
    // The drop point is offered as LButtonDown before anything moves, and GripMove reports the
    // entity with its new place afterwards.
    EXPECT_EQ(handler.codes(),
              (Codes{msg::GripSelect, msg::GripDrag, msg::LButtonDown, msg::GripMove, msg::DwgUpdate}));
    EXPECT_EQ(handler.log[0].p1, l);
    EXPECT_EQ(handler.log[0].p2, l);
    EXPECT_EQ(handler.log[3].p1, l);
    EXPECT_EQ(handler.log[3].p2, l);
    EXPECT_EQ(handler.log[3].p3, 150.0);
    EXPECT_EQ(line(l).a, (Vec2{150, 160}));
    EXPECT_EQ(line(l).b, (Vec2{250, 160}));
    vlExecute(cmd::Undo);
    EXPECT_EQ(line(l).a, (Vec2{100, 100}));
}

TEST_F(GripTest, RefusedDropKeepsDraggingAndHandlerRevertStands)
{
    const int l = vlAddLine(100, 100, 200, 100);
    vlSelect(-1, l);
    handler.script = [&](const Msg& m) {
        if (m.msg == msg::LButtonDown)
            return m.p3 > 400 ? 1 : 0;
        if (m.msg == msg::GripMove) {  // the handler puts it back itself and says so
            // For the drop at (300,300) this moves the line back by (-200,-200). The answer 1 says
            // that the handler has dealt with it; a second revert by the engine would leave the
            // start at (-100,-100).
            vlMove(m.p1, 100 - m.p3, 100 - m.p4);
            return 1;
        }
        return 0;
    };
    QTest::mousePress(win, Qt::LeftButton, {}, at(100, 100));
    QTest::mouseRelease(win, Qt::LeftButton, {}, at(450, 100));  // refused
    // After a refused drop the drag goes on with the button already released, so the next click
    // serves as a new drop.
    EXPECT_TRUE(win->draggingGrip());
    EXPECT_EQ(line(l).a, (Vec2{100, 100}));
    click(300, 300);
    EXPECT_FALSE(win->draggingGrip());
    EXPECT_EQ(line(l).a, (Vec2{100, 100}));  // not reverted twice
}

TEST_F(GripTest, Answer1To162RefusesTheDrag)
{
    const int l = vlAddLine(100, 100, 200, 100);
    vlSelect(-1, l);
    handler.script = [](const Msg& m) { return m.msg == msg::GripDrag ? 1 : 0; };
    QTest::mousePress(win, Qt::LeftButton, {}, at(200, 100));
    QTest::mouseRelease(win, Qt::LeftButton, {}, at(250, 150));
    // The refusal comes before the drop, so neither LButtonDown nor GripMove follows.
    EXPECT_EQ(handler.codes(), (Codes{msg::GripSelect, msg::GripDrag}));
    EXPECT_EQ(line(l).b, (Vec2{200, 100}));
}

}  // namespace
}  // namespace cad::ui::test

namespace cad::ui::test {
namespace {

class ReentryTest : public EngineFixture {};

// A command started from inside a handler call begins once the call has
// returned, without breaking the command that sent the message.
TEST_F(ReentryTest, CommandStartedInsideACallbackWaitsForIt)
{
    bool started = false;
    handler.script = [&](const Msg& m) {
        // The flag limits the nested start to the first EntAdd.
        if (m.msg == msg::EntAdd && !started) {
            started = true;
            vlExecute(cmd::CircleCentreRadius);
        }
        return 0;
    };
    vlExecute(cmd::Line);
    click(10, 10);
    click(50, 10);
    // The nested call has returned, but Line is still the current command. Its successor starts
    // from the event loop, which the next line runs.
    EXPECT_EQ(win->commands().code(), cmd::Line);
    QCoreApplication::processEvents();
    EXPECT_EQ(win->commands().code(), cmd::CircleCentreRadius);
    const Codes all = handler.codes();
    // The last four messages show the hand-over: the old command closes completely before the new
    // one opens.
    const Codes tail(all.end() - 4, all.end());
    EXPECT_EQ(tail, (Codes{msg::CmdClose, msg::Executed, msg::Execute, msg::CmdOpen}));
}

TEST_F(ReentryTest, DocumentDeletedInsideACallbackEndsTheCommandQuietly)
{
    handler.script = [&](const Msg& m) {
        // The second click, at x = 200, deletes the document while the command is still waiting
        // for the handler's answer. The later click and Enter then reach a window that has no
        // document.
        if (m.msg == msg::LButtonDown && m.p3 > 100)
            vlDocDelete(doc);
        return 0;
    };
    vlExecute(cmd::Line);
    click(10, 10);
    click(200, 10);
    click(300, 10);
    key(Qt::Key_Return);
    EXPECT_EQ(win->document(), 0);
    EXPECT_EQ(Engine::instance().document(doc), nullptr);
}

}  // namespace
}  // namespace cad::ui::test

namespace cad::ui::test {
namespace {

class MoreCommandsTest : public EngineFixture {};

TEST_F(MoreCommandsTest, InsertBlockAtAPoint)
{
    // What is drawn after vlBlockBegin is gathered into the block that vlBlockAdd names, here with
    // its base point at (0,0).
    vlBlockBegin();
    vlAddCircle(0, 0, 5);
    vlBlockAdd(QStringLiteral("Foro"), 0, 0);
    setDialogRunner([](QDialog&) { return int(QDialog::Accepted); });
    vlExecute(cmd::InsertBlock);
    click(120, 80);
    EXPECT_EQ(handler.codes(), (Codes{msg::Execute, msg::CmdOpen, msg::LButtonDown, msg::EntAdd, msg::DwgUpdate,
                                      msg::CmdClose, msg::Executed}));
    EXPECT_EQ(handler.log[3].p1, 30);
    const auto& in = std::get<InsertEnt>(document().entity(handler.log[3].p2)->g);
    EXPECT_EQ(in.p, (Vec2{120, 80}));
}

TEST_F(MoreCommandsTest, PrintGoesThroughTheDialogsToPdf)
{
    vlAddRect(100, 100, 80, 40, 0, 0);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    int dialogs = 0;
    // Printing shows two dialogs. The runner accepts both and turns the printer of the print
    // dialog to a PDF in the temporary folder, so no real printer is used; the folder is deleted
    // with dir.
    setDialogRunner([&](QDialog& d) {
        ++dialogs;
        if (auto* p = qobject_cast<QPrintDialog*>(&d)) {
            p->printer()->setOutputFormat(QPrinter::PdfFormat);
            p->printer()->setOutputFileName(pdf);
        }
        return int(QDialog::Accepted);
    });
    vlExecute(cmd::Print);
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    EXPECT_EQ(handler.codes(), (Codes{msg::Execute, msg::Executed}));
}

// One snap mode with a cursor position and the point it must give, both in world units.
struct SnapCase {
    unsigned mode;
    Vec2 cursor, expected;
};

TEST_F(MoreCommandsTest, SnapModes)
{
    // The two lines cross at (50,0), which is also the midpoint of both, so the midpoint case has
    // one answer whichever line is found.
    vlAddLine(0, 0, 100, 0);
    vlAddLine(50, -50, 50, 50);
    vlAddCircle(200, 0, 20);
    vlPropPutDbl(prop::GridOriginX, -1, 0.0);
    vlPropPutDbl(prop::GridStepX, -1, 10.0);
    vlPropPutDbl(prop::GridStepY, -1, 10.0);
    vlPropPutDbl(prop::GridBoldX, -1, 10.0);
    vlPropPutDbl(prop::GridBoldY, -1, 10.0);
    const std::vector<SnapCase> cases = {
        {SnapEnd, {98, 2}, {100, 0}},     {SnapMid, {27, 3}, {50, 0}},
        {SnapCentre, {201, 2}, {200, 0}}, {SnapIntersection, {52, 2}, {50, 0}},
        {SnapNearest, {70, 3}, {70, 0}},  {SnapGrid, {33, 47}, {30, 50}},
        {0, {33, 47}, {33, 47}},
    };
    SpatialIndex& index = win->index();
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(c.mode);
        // The midpoint case needs the wider reach of 30 because its cursor is about 23 units from
        // (50,0). With mode 0 the cursor comes back unchanged.
        const SnapResult r = snapPoint(document(), index, c.cursor, c.mode == SnapMid ? 30 : 5, c.mode, std::nullopt);
        EXPECT_NEAR(r.p.x, c.expected.x, 1e-9);
        EXPECT_NEAR(r.p.y, c.expected.y, 1e-9);
    }
    // Polar: along 45 degrees from the previous point.
    const SnapResult polarSnap = snapPoint(document(), index, {300, 298}, 5, SnapPolar, Vec2{200, 200});
    EXPECT_NEAR(polarSnap.p.x - 200, polarSnap.p.y - 200, 1e-9);
}

}  // namespace
}  // namespace cad::ui::test

namespace cad::ui::test {
namespace {

TEST_F(ReentryTest, SwitchingDocumentsThroughCallsSendsNothing)
{
    vlExecute(cmd::Line);
    click(10, 10);
    handler.log.clear();
    // Opening a new document in the window ends the running Line command without CmdClose or
    // Executed. Messages report what the user does, not what the program's own calls bring about
    // here.
    const int other = vlFileNew(win, QString());
    EXPECT_EQ(win->document(), other);
    EXPECT_FALSE(win->commands().running());
    vlDocSetActive(doc);
    EXPECT_EQ(win->document(), doc);
    EXPECT_TRUE(handler.log.empty());
}

}  // namespace
}  // namespace cad::ui::test
