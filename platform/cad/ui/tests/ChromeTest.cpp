// Toolbars, tooltips through message 1, the status bar and the progress
// indicator.

#include <QAction>
#include <QProgressBar>
#include <QToolBar>

#include "platform/cad/ui/tests/TestHandler.h"

namespace cad::ui::test {
namespace {

class ChromeTest : public EngineFixture {};

TEST_F(ChromeTest, ToolbarButtonsWithIconsAndTooltipsFromTheHandler) {
    handler.texts = [](int id) {
        if (id == 19110) {
            vlPropPut(30155, 0, QStringLiteral("Linea"));
            return 1;
        }
        vlPropPut(30155, 0, QString::number(id % 10000));  // a message file without it
        return 1;
    };
    int w = 0, h = 0;
    vlToolBarCreate(form.get(), 4861, 0, 30, 300, 28, w, h);
    EXPECT_EQ(w, 300);
    EXPECT_GE(h, 28);
    for (int code : {17250, 0, 17120, 17130}) vlToolBarButton(code);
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
    EXPECT_TRUE(win->commands().running());
    EXPECT_EQ(win->commands().code(), 17120);
}

TEST_F(ChromeTest, EveryCommandHasAnIcon) {
    for (int code : {17031, 17051, 17052, 17053, 17055, 17056, 17061, 17431, 17432, 17250, 17120, 17130, 17140, 17142, 17143, 17150, 17153,
                     17154, 17180, 17230, 17231, 17232, 17233, 17234, 17235, 17236, 17280, 17401, 17402, 17403, 17404, 17407, 17408, 17409,
                     17461, 17502, 17503, 17504, 17513, 17514, 17515, 17516, 17517}) {
        const QIcon icon(iconPath(code));
        EXPECT_FALSE(icon.pixmap(20, 20).isNull()) << code;
    }
}

TEST_F(ChromeTest, ButtonsGivenBeforeTheToolbarGoToTheNextOne) {
    // A toolbar of an earlier window, set up in an earlier turn of the loop.
    auto other = std::make_unique<QWidget>();
    int w = 0, h = 0;
    vlToolBarCreate(other.get(), 4872, 0, 0, 200, 28, w, h);
    QCoreApplication::processEvents();
    QTest::qWait(5);
    vlToolBarButton(17031);
    vlToolBarButton(0);
    vlToolBarButton(17051);
    EXPECT_TRUE(toolBarsOf(other.get())[0]->actions().isEmpty());
    other.reset();
    vlToolBarCreate(form.get(), 4861, 0, 0, -1, 28, w, h);
    EXPECT_EQ(w, kW);
    ASSERT_EQ(toolBarsOf(form.get()).size(), 1);
    EXPECT_EQ(toolBarsOf(form.get())[0]->actions().size(), 3);
}

TEST_F(ChromeTest, ToolbarsOnOneRowDoNotOverlap) {
    int w1 = 0, w2 = 0, h = 0;
    vlToolBarCreate(form.get(), 4861, 0, 30, 100, 28, w1, h);
    for (int c : {17120, 17130, 17140, 17143, 17150, 17154, 17180}) vlToolBarButton(c);
    vlToolBarCreate(form.get(), 4862, w1, 30, 100, 28, w2, h);
    vlToolBarButton(17407);
    const QList<QToolBar*> bars = toolBarsOf(form.get());
    ASSERT_EQ(bars.size(), 2);
    EXPECT_GE(bars[1]->x(), bars[0]->geometry().right());
    EXPECT_EQ(bars[1]->y(), 30);
}

TEST_F(ChromeTest, StatusBarShowsPromptAndMillimetres) {
    StatusBar* s = statusBarOf(form.get());
    ASSERT_NE(s, nullptr);
    vlExecute(17140);
    EXPECT_EQ(s->promptText(), QStringLiteral("Centre"));
    QTest::mouseMove(win, at(123.25, 45.5));
    QMouseEvent move(QEvent::MouseMove, QPointF(at(123.25, 45.5)), win->mapToGlobal(QPointF(at(123.25, 45.5))), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(win, &move);
    EXPECT_TRUE(s->coordinatesText().contains(QStringLiteral("123.")));
    click(100, 100);
    EXPECT_EQ(s->promptText(), QStringLiteral("Point on the circle"));
    key(Qt::Key_Escape);
    EXPECT_TRUE(s->promptText().isEmpty());
}

TEST_F(ChromeTest, ProgressIndicatorAdvancesWithoutAnEventLoop) {
    vlIndicCreate(win, QStringLiteral("Working"));
    vlIndicSetRange(0, 10);
    for (int i = 0; i < 3; ++i) vlIndicStep();
    StatusBar* s = statusBarOf(form.get());
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->progressBar()->isVisibleTo(s));
    EXPECT_EQ(s->progressBar()->value(), 3);
    vlIndicDestroy();
    EXPECT_FALSE(s->progressBar()->isVisibleTo(s));
}

TEST_F(ChromeTest, WindowSizeAndResize) {
    int w = 0, h = 0;
    vlGetWinSize(form.get(), w, h);
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    vlWndResize(win, 0, 60, 500, 300);
    EXPECT_EQ(win->geometry(), QRect(0, 60, 500, 300));
    vlWndResize(win, 0, 60, 0, 300);  // a minimised form changes nothing
    EXPECT_EQ(win->geometry(), QRect(0, 60, 500, 300));
}

}  // namespace
}  // namespace cad::ui::test
