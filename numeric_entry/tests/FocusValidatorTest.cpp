/*
 * Checks when leaving a field raises Validate and what a refusal holds back: the focus move, the
 * click of a button, or the dialog's default button. The fixture's handlers append to one log, so
 * comparing it checks both the number of events and their order. Tests steer the outcome through
 * refuse, and two of them attach a FocusValidator to plain Qt widgets instead of a MyText.
 */
#include "DialogFixture.h"
#include "tests/support/Events.h"

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTimer>

#include <string>
#include <vector>

namespace {

using kelvo::FocusValidator;
using kelvo::MyText;

// Only box a gets a Validate handler here, so leaving b or c adds nothing to the log.
class KelvoValidation : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        QObject::connect(a, &MyText::Validate, a, [this](bool& cancel) {
            log.push_back("validate");
            // Gets one entry per "validate" in the log, taken while the leave is still undecided.
            changed.push_back(a->changedSinceFocus());
            cancel = refuse;
        });
        QObject::connect(ok, &QPushButton::clicked, ok, [this] { log.push_back("ok"); });
        QObject::connect(cancel, &QPushButton::clicked, cancel, [this] { log.push_back("cancel"); });
    }

    // Starts as a refusal; a test that needs the focus to leave a has to clear it first.
    bool refuse = true;
    std::vector<std::string> log;
    std::vector<bool> changed;
};

TEST_F(KelvoValidation, RefusedLeaveKeepsTheFocus)
{
    // Tab, Enter and a mouse click on another box are three ways to leave. Each must validate
    // exactly once and end with the focus back in a, hence the three entries below.
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(focused(), a->text1());
    QTest::keyClick(a->text1(), Qt::Key_Return);
    settle();
    EXPECT_EQ(focused(), a->text1());
    QTest::mouseClick(c->text1(), Qt::LeftButton);
    EXPECT_EQ(focused(), a->text1());
    EXPECT_EQ(log, (std::vector<std::string>{"validate", "validate", "validate"}));

    refuse = false;
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(focused(), b->text1());
    EXPECT_EQ(log.size(), 4u);
    // Leaving b, which has no handler, passes; coming back is no leave of a.
    QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), a->text1());
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(KelvoValidation, RefusalBlocksTheOkClickShortcutAndDefaultButton)
{
    // The refused click logs "validate" but no "ok": the button never sees its click.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(focused(), a->text1());
    // A shortcut clicks after a short animation: its click is the next validation.
    QTest::keyClick(dialog, Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return log.size() == 2; }, tavix::test::kWaitLimitMs));
    EXPECT_EQ(focused(), a->text1());

    // Enter from a plain line edit reaches the dialog's default button.
    auto* plain = new QLineEdit(dialog);
    plain->show();
    FocusValidator validator(plain);
    QObject::connect(&validator, &FocusValidator::Validate, plain, [this](bool& cancel) {
        log.push_back("plain");
        cancel = true;
    });
    // Lets the focus go from a to the plain edit. That leave is the third "validate"; the refusal
    // by the plain edit then keeps Enter from clicking OK, so no "ok" follows.
    refuse = false;
    plain->setFocus();
    QTest::keyClick(plain, Qt::Key_Return);
    EXPECT_EQ(focused(), plain);
    EXPECT_EQ(log, (std::vector<std::string>{"validate", "validate", "validate", "plain"}));
}

TEST_F(KelvoValidation, OkActsOnlyAfterTheValueWasTakenOver)
{
    refuse = false;
    QTest::keyClicks(a->text1(), QStringLiteral("5"));
    // One click both moves the focus and presses the button, yet it validates once, and before the
    // button's own handler runs.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(log, (std::vector<std::string>{"validate", "ok"}));
    EXPECT_EQ(changed, std::vector<bool>{true});

    // A shortcut that does not move the focus validates again each time.
    a->setFocus();
    log.clear();
    QTest::keyClick(dialog, Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return log.size() >= 2; }, tavix::test::kWaitLimitMs));
    EXPECT_EQ(log, (std::vector<std::string>{"validate", "ok"}));
}

TEST_F(KelvoValidation, CancelDoesNotValidateButTheNextValidatingControlDoes)
{
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(log, std::vector<std::string>{"cancel"});
    EXPECT_EQ(focused(), cancel);
    // Cancel took the focus without a validation, so the check of a is still owed. Clicking OK
    // makes up for it, and the refusal brings the focus back to a, although it was on Cancel.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(log, (std::vector<std::string>{"cancel", "validate"}));
    EXPECT_EQ(focused(), a->text1());
}

TEST_F(KelvoValidation, AMessageBoxInTheHandlerDoesNotValidateAgain)
{
    // Drops the fixture's handler, so that only the counting one below decides.
    QObject::disconnect(a, &MyText::Validate, nullptr, nullptr);
    int runs = 0;
    QObject::connect(a, &MyText::Validate, a, [&](bool& cancel) {
        ++runs;
        QMessageBox box(QMessageBox::Information, QStringLiteral("Tavix"), QStringLiteral("Radius too large"),
                        QMessageBox::Ok, dialog);
        // exec() blocks until the box closes, so the timer has to be started first. With the box
        // as its context, it cannot fire on a destroyed one.
        QTimer::singleShot(50, &box, [&box] { box.accept(); });
        // The box takes the activation, and so the focus, away while the handler is still running.
        // This must not start a second validation.
        box.exec();
        cancel = true;
    });
    QTest::keyClick(focused(), Qt::Key_Tab);
    settle();
    EXPECT_EQ(runs, 1);
    // The window manager gives the dialog back its activation; the focus
    // then returns to the box.
    QApplication::setActiveWindow(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    EXPECT_EQ(focused(), a->text1());
    EXPECT_EQ(runs, 1);
}

TEST_F(KelvoValidation, TellsWhetherTheTextChangedSinceTheFocusCame)
{
    refuse = false;
    QTest::keyClick(focused(), Qt::Key_Tab);
    // Set while the focus is elsewhere, so it does not count as a change. The first leave records
    // false; typing "2" after coming back makes the second record true.
    a->setText(QStringLiteral("1"));
    QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(a->text1(), Qt::Key_2);
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(changed, (std::vector<bool>{false, true}));
}

TEST_F(KelvoValidation, WorksOnAMultiLineBox)
{
    auto* notes = new QPlainTextEdit(dialog);
    notes->show();
    // Declared after the widget it watches, which the dialog owns, so it is gone before the dialog
    // deletes that widget.
    FocusValidator validator(notes);
    int runs = 0;
    // Leaves the flag alone, which lets the focus go.
    QObject::connect(&validator, &FocusValidator::Validate, notes, [&](bool&) { ++runs; });
    refuse = false;
    notes->setFocus();
    QTest::keyClicks(notes, QStringLiteral("note"));
    b->setFocus();
    EXPECT_EQ(runs, 1);
}

}  // namespace
