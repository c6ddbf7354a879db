// Toolbars, tooltips through message 1, the status bar and the progress
// indicator.

#include "platform/cad/Codes.h"
#include "platform/cad/ui/tests/TestHandler.h"
#include "tests/support/Events.h"

#include <QAction>
#include <QApplication>
#include <QProgressBar>
#include <QToolBar>
#include <QToolButton>

namespace cad::ui::test {
namespace {

// Checks the window chrome that the vl* calls build around the engine window: tool bars, their
// buttons and icons, the status bar and its progress bar. A test calls the C-style functions, then
// looks up the resulting Qt widgets under the fixture's form and reads their state. Tool bar
// creation and button calls are tied by order alone, since a button call names no tool bar.
class ChromeTest : public EngineFixture {};

TEST_F(ChromeTest, ToolbarButtonsWithIconsAndTooltipsFromTheHandler)
{
    // The handler answers a text request by storing the string in EngineTextReply and returning 1.
    // Ids other than 19110 get their last four digits, so 19123 would yield "9123"; the Polyline
    // check below shows that such a reply does not end up as the tooltip.
    handler.texts = [](int id) {
        if (id == 19110) {
            vlPropPut(prop::EngineTextReply, 0, QStringLiteral("Linea"));
            return 1;
        }
        vlPropPut(prop::EngineTextReply, 0, QString::number(id % 10000));  // a message file without it
        return 1;
    };
    int w = 0, h = 0;
    vlToolBarCreate(form.get(), 4861, 0, 30, 300, 28, w, h);
    EXPECT_EQ(w, 300);
    EXPECT_GE(h, 28);
    // Code 0 adds a separator, which counts as an action of its own. That gives four actions, with
    // Line at index 2 and Polyline at index 3.
    for (int code : {cmd::Text, 0, cmd::Line, cmd::Polyline})
        vlToolBarButton(code);
    const QList<QToolBar*> bars = toolBarsOf(form.get());
    ASSERT_EQ(bars.size(), 1);
    const QList<QAction*> actions = bars[0]->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->toolTip(), QStringLiteral("Linea"));
    EXPECT_EQ(actions[3]->toolTip(), QStringLiteral("Polyline"));  // the built-in text
    EXPECT_FALSE(actions[2]->icon().isNull());
    // A button starts its command in the form's engine window.
    actions[2]->trigger();
    // No events are processed between the trigger and this check, so the command has to start
    // within the click itself.
    EXPECT_TRUE(win->commands().running());
    EXPECT_EQ(win->commands().code(), cmd::Line);
}

TEST_F(ChromeTest, EveryCommandHasAnIcon)
{
    // The list is kept by hand, so a new tool bar command has to be added here to be covered.
    for (int code : {cmd::Print,
                     cmd::ZoomAll,
                     cmd::ZoomWindow,
                     cmd::Pan,
                     cmd::ZoomIn,
                     cmd::ZoomOut,
                     cmd::ZoomPrevious,
                     cmd::Undo,
                     cmd::Redo,
                     cmd::Text,
                     cmd::Line,
                     cmd::Polyline,
                     cmd::CircleCentreRadius,
                     cmd::Circle2Points,
                     cmd::Circle3Points,
                     cmd::ArcCentreStartEnd,
                     cmd::ArcStartEndMid,
                     cmd::ArcStartMidEnd,
                     cmd::Rectangle,
                     cmd::DimHorizontal,
                     cmd::DimVertical,
                     cmd::DimParallel,
                     cmd::DimAngular,
                     cmd::DimRadial,
                     cmd::DimDiameter,
                     cmd::DimOrdinate,
                     cmd::InsertBlock,
                     cmd::Properties,
                     cmd::Copy,
                     cmd::Move,
                     cmd::Rotate,
                     cmd::Erase,
                     cmd::Explode,
                     cmd::MakeBlock,
                     cmd::Grid,
                     cmd::SnapOff,
                     cmd::SnapGrid,
                     cmd::SnapPolar,
                     cmd::SnapNearest,
                     cmd::SnapEnd,
                     cmd::SnapMid,
                     cmd::SnapIntersection,
                     cmd::SnapCentre}) {
        // A QIcon made from a file name is not null even when the file cannot be loaded. Asking it
        // for a 20 pixel pixmap forces the load and exposes a missing icon.
        const QIcon icon(iconPath(code));
        EXPECT_FALSE(icon.pixmap(20, 20).isNull()) << code;
    }
}

TEST_F(ChromeTest, ButtonsGivenBeforeTheToolbarGoToTheNextOne)
{
    // A toolbar of an earlier window, set up in an earlier turn of the loop.
    auto other = std::make_unique<QWidget>();
    int w = 0, h = 0;
    vlToolBarCreate(other.get(), 4872, 0, 0, 200, 28, w, h);
    // Running the posted work completes the first tool bar. Without this turn of the loop the next
    // buttons would still belong to it, as in the tests that add buttons right after creating a
    // bar.
    ASSERT_TRUE(tavix::test::handlePostedWork());
    vlToolBarButton(cmd::Print);
    vlToolBarButton(0);
    vlToolBarButton(cmd::ZoomAll);
    EXPECT_TRUE(toolBarsOf(other.get())[0]->actions().isEmpty());
    // The waiting buttons must outlive the earlier window, so it is destroyed before the next tool
    // bar exists.
    other.reset();
    // A width of -1 asks for the full width of the form, and the width really used comes back in
    // w.
    vlToolBarCreate(form.get(), 4861, 0, 0, -1, 28, w, h);
    EXPECT_EQ(w, kW);
    ASSERT_EQ(toolBarsOf(form.get()).size(), 1);
    // Two buttons and the separator, each delivered once.
    EXPECT_EQ(toolBarsOf(form.get())[0]->actions().size(), 3);
}

TEST_F(ChromeTest, ToolbarsOnOneRowDoNotOverlap)
{
    int w1 = 0, w2 = 0, h = 0;
    vlToolBarCreate(form.get(), 4861, 0, 30, 100, 28, w1, h);
    for (int c : {cmd::Line, cmd::Polyline, cmd::CircleCentreRadius, cmd::Circle3Points, cmd::ArcCentreStartEnd,
                  cmd::ArcStartMidEnd, cmd::Rectangle})
        vlToolBarButton(c);
    // w1 was returned before the seven buttons were added, so it can be less than the width the
    // first bar ends up needing. The second bar must still begin past the first one's real edge.
    vlToolBarCreate(form.get(), 4862, w1, 30, 100, 28, w2, h);
    vlToolBarButton(cmd::Erase);
    const QList<QToolBar*> bars = toolBarsOf(form.get());
    ASSERT_EQ(bars.size(), 2);
    // QRect::right() is x + width - 1: a bar at 0 that is 200 wide has right() 199, and a
    // neighbour starting at 200 passes.
    EXPECT_GE(bars[1]->x(), bars[0]->geometry().right());
    EXPECT_EQ(bars[1]->y(), 30);
}

// A narrow window (640 pixels): the last toolbar of a row keeps inside the
// form and offers the buttons that do not fit through its overflow button.
TEST_F(ChromeTest, ARowWiderThanTheFormOverflowsInsteadOfBeingCut)
{
    form->resize(640, 480);
    int w1 = 0, w2 = 0, h = 0;
    vlToolBarCreate(form.get(), 4861, 0, 30, 100, 28, w1, h);
    for (int c : {cmd::Line, cmd::Polyline, cmd::CircleCentreRadius, cmd::Circle3Points, cmd::ArcCentreStartEnd,
                  cmd::ArcStartMidEnd, cmd::Rectangle, cmd::Text, cmd::Erase, cmd::Move, cmd::Copy})
        vlToolBarButton(c);
    vlToolBarCreate(form.get(), 4862, w1, 30, 100, 28, w2, h);
    for (int c : {cmd::ZoomAll, cmd::Print, cmd::Line, cmd::Polyline, cmd::CircleCentreRadius, cmd::Circle3Points,
                  cmd::ArcCentreStartEnd, cmd::ArcStartMidEnd, cmd::Rectangle, cmd::Text, cmd::Erase, cmd::Move})
        vlToolBarButton(c);
    // The bars get their final geometry, and the overflow button its visibility, once the pending
    // layout and show events have run.
    QApplication::processEvents();
    const QList<QToolBar*> bars = toolBarsOf(form.get());
    ASSERT_EQ(bars.size(), 2);
    EXPECT_LE(bars[1]->geometry().right(), form->width() - 1);
    // This is the object name Qt itself gives to the extension button of a QToolBar, so the lookup
    // depends on Qt's internals.
    const auto* more = bars[1]->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_NE(more, nullptr);
    EXPECT_TRUE(more->isVisible());
}

TEST_F(ChromeTest, StatusBarShowsPromptAndMillimetres)
{
    StatusBar* s = statusBarOf(form.get());
    ASSERT_NE(s, nullptr);
    vlExecute(cmd::CircleCentreRadius);
    EXPECT_EQ(s->promptText(), QStringLiteral("Centre"));
    QTest::mouseMove(win, at(123.25, 45.5));
    // The move event is also built and sent by hand, so the window handles it before the next line
    // whatever the real pointer does. The check then looks for "123." alone, which leaves room for
    // the fraction lost to whole pixels.
    QMouseEvent move(QEvent::MouseMove, QPointF(at(123.25, 45.5)), win->mapToGlobal(QPointF(at(123.25, 45.5))),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(win, &move);
    EXPECT_TRUE(s->coordinatesText().contains(QStringLiteral("123.")));
    click(100, 100);
    EXPECT_EQ(s->promptText(), QStringLiteral("Point on the circle"));
    key(Qt::Key_Escape);
    EXPECT_TRUE(s->promptText().isEmpty());
}

TEST_F(ChromeTest, ProgressIndicatorAdvancesWithoutAnEventLoop)
{
    vlIndicCreate(win, QStringLiteral("Working"));
    vlIndicSetRange(0, 10);
    for (int i = 0; i < 3; ++i)
        vlIndicStep();
    StatusBar* s = statusBarOf(form.get());
    ASSERT_NE(s, nullptr);
    // isVisibleTo() asks whether the bar would show if the status bar did, so the answer does not
    // depend on the form being on screen.
    EXPECT_TRUE(s->progressBar()->isVisibleTo(s));
    EXPECT_EQ(s->progressBar()->value(), 3);
    vlIndicDestroy();
    EXPECT_FALSE(s->progressBar()->isVisibleTo(s));
}

// Many steps paint the bar only as often as it shows another percent, and
// it still ends full.
TEST_F(ChromeTest, ProgressPaintsOnlyWhenTheBarChanges)
{
    vlIndicCreate(win, QStringLiteral("Working"));
    StatusBar* s = statusBarOf(form.get());
    ASSERT_NE(s, nullptr);
    // The engine window above the status bar, as the program lays them out.
    win->setGeometry(0, 0, kW, s->y());
    // Qt paints widgets of an exposed window, so the count would stay at zero if the steps began
    // earlier.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    struct Paints : QObject {
        int n = 0;
        // Returning false passes the event on, so counting does not stop the bar from being
        // painted.
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++n;
            return false;
        }
    } paints;
    s->progressBar()->installEventFilter(&paints);
    // 5000 steps over 100 percent make 50 steps for each visible change. About 100 paints are
    // therefore expected, and the upper bound of 102 leaves room for one or two extra at the ends.
    constexpr int kSteps = 5000;
    vlIndicSetRange(0, kSteps);
    for (int i = 0; i < kSteps; ++i)
        vlIndicStep();
    EXPECT_EQ(s->progressBar()->value(), kSteps);
    EXPECT_GE(paints.n, 100);
    EXPECT_LE(paints.n, 102);
    s->progressBar()->removeEventFilter(&paints);
    vlIndicDestroy();
}

TEST_F(ChromeTest, WindowSizeAndResize)
{
    int w = 0, h = 0;
    vlGetWinSize(form.get(), w, h);
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    // The arguments are x, y, width and height, applied to the engine window as its geometry.
    vlWndResize(win, 0, 60, 500, 300);
    EXPECT_EQ(win->geometry(), QRect(0, 60, 500, 300));
    vlWndResize(win, 0, 60, 0, 300);  // a minimised form changes nothing
    EXPECT_EQ(win->geometry(), QRect(0, 60, 500, 300));
}

}  // namespace
}  // namespace cad::ui::test
