// The base-figure dialogs offscreen, typed into as a user would: the centre
// in both forms, the radius check, OK's checks, captions by corner style,
// the circle's Lets, and boxes that keep their value when only passed.

#include "models/editor/DialoghiFigure.h"

#include "core/Messages.h"
#include "core/VarGlob.h"
#include "host/MessageBoxes.h"
#include "numeric_entry/MyText.h"
#include "tests/support/TestApp.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tavix;
using namespace tavix::modelli;
using kelvo::MyText;

namespace {

// Drives the figure dialogs through real key and mouse events, then compares their public fields,
// boxes and focus. A test sets fields as presets, calls mostra to load, show and activate the
// dialog, and types into whatever holds the focus, so the tab order decides which field a value
// reaches. The fixture replaces the message box presenter with a recorder that answers OK at once;
// a failed check therefore appears as a text in boxes and an icon in icone instead of blocking the
// run. The last test goes through DialoghiEditor, whose dialogs are modal, and lets a timer press
// the buttons.
class FigureDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        tavix::test::app();
        Glob() = VarGlob{};
        // Captions and box texts are compared through Mess(), so the messages are loaded before a
        // test builds its dialog.
        Message_Refresh(QStringLiteral(TAVIX_SOURCE_DIR "/data/messages/TavixEng.msg"));
        ui::SetBoxPresenter([this](const ui::BoxRequest& r) {
            boxes << r.text;
            icone.push_back(r.icon);
            return QMessageBox::Ok;
        });
    }
    // The recorder captures this, and each test has its own fixture object, so it must be gone
    // before that object is.
    void TearDown() override { ui::SetBoxPresenter({}); }

    // Presets must be set before this call, as Form_Load brings them into the boxes. The window
    // has to be active because focusWidget() is null otherwise. A failed ASSERT here leaves only
    // this helper, not the test.
    static void mostra(DialogoFigura& d)
    {
        d.Form_Load();
        d.show();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    }
    static QWidget* focused() { return QApplication::focusWidget(); }
    // Types over the focused box and leaves it with Tab.
    static void digita(const QString& testo)
    {
        auto* e = qobject_cast<QLineEdit*>(focused());
        ASSERT_NE(e, nullptr);
        // With the old value selected, the first key replaces it instead of adding to it.
        e->selectAll();
        QTest::keyClicks(e, testo);
        // Tab also moves on to the next box, so successive calls fill the dialog in tab order.
        QTest::keyClick(e, Qt::Key_Tab);
    }
    static void tab() { QTest::keyClick(focused(), Qt::Key_Tab); }

    QStringList boxes;
    std::vector<QMessageBox::Icon> icone;
};

TEST_F(FigureDialogs, TheCentreIsKeptInStepInBothForms)
{
    frmCircle d;
    mostra(d);
    EXPECT_EQ(focused(), d.txtDiam->text1());
    digita(QStringLiteral("30"));
    digita(QStringLiteral("10"));
    digita(QStringLiteral("10"));
    EXPECT_EQ(d.Diam, 30);
    EXPECT_EQ(d.Xc, 10);
    EXPECT_EQ(d.Yc, 10);
    // From 10, 10: the length is sqrt(200) = 14.142 and the angle 45 degrees. The field keeps full
    // precision while the box shows three decimals.
    EXPECT_NEAR(d.Lc, 14.1421356, 1e-6);
    EXPECT_NEAR(d.AlfaC, 45, 1e-9);
    EXPECT_EQ(d.txtL->text(), QStringLiteral("14.142"));
    EXPECT_NEAR(d.txtAlfa->value(), 45, 1e-9);
    EXPECT_EQ(focused(), d.txtL->text1());
    // Now the other way round: length 10 at 90 degrees gives x = 0 and y = 10. The cosine of 90
    // degrees is not exactly 0 in floating point, hence the tolerance.
    digita(QStringLiteral("10"));
    digita(QStringLiteral("90"));
    EXPECT_NEAR(d.Xc, 0, 1e-9);
    EXPECT_NEAR(d.Yc, 10, 1e-12);
    EXPECT_NEAR(d.txtXc->value(), 0, 1e-9);
    EXPECT_EQ(d.txtYc->value(), 10);
    QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    EXPECT_TRUE(d.Ok);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(FigureDialogs, PolarFormOfCentres)
{
    // The signs pick the quadrant: 10, -10 gives -45 and not 315, -5, 0 gives 180, and a centre on
    // the origin gives length and angle 0.
    const struct {
        const char *x, *y;
        double l, a;
    } casi[] = {{"0", "0", 0, 0}, {"10", "-10", 14.1421356, -45}, {"-5", "0", 5, 180}, {"0", "-3", 3, -90}};
    for (const auto& c : casi) {
        frmCircle d;
        mostra(d);
        // Passes the diameter, so that the next value typed goes to x.
        tab();
        digita(QString::fromLatin1(c.x));
        digita(QString::fromLatin1(c.y));
        EXPECT_NEAR(d.Lc, c.l, 1e-6) << c.x << ' ' << c.y;
        EXPECT_NEAR(d.AlfaC, c.a, 1e-9) << c.x << ' ' << c.y;
    }
}

TEST_F(FigureDialogs, TheRadiusMayReachTheShorterSideOver21)
{
    // The shorter side is 40, so the limit is 40 / 2.1 = 19.0476; 0.01 more is refused. The sign
    // of Smuss picks the message, 181 for positive and 182 for negative.
    const struct {
        int smuss;
        double r;
        int messaggio;
    } casi[] = {{1, 40 / 2.1, 0}, {1, 40 / 2.1 + 0.01, 181}, {-1, 40 / 2.1, 0}, {-1, 40 / 2.1 + 0.01, 182}};
    for (const auto& c : casi) {
        boxes.clear();
        frmRettangolo d;
        d.Smuss = c.smuss;
        d.Largh = 60;
        d.Alt = 40;
        mostra(d);
        d.txtR->setFocus();
        // Four decimals turn 19.047619 into 19.0476, which stays just under the limit.
        digita(QString::number(c.r, 'f', 4));
        if (c.messaggio) {
            EXPECT_EQ(boxes, QStringList{Mess(c.messaggio)}) << c.smuss;
            EXPECT_EQ(icone.back(), QMessageBox::Information);
            // A refused radius keeps the focus in its box.
            EXPECT_EQ(focused(), d.txtR->text1());
        } else {
            EXPECT_TRUE(boxes.isEmpty()) << c.smuss << ' ' << c.r;
            EXPECT_NE(focused(), d.txtR->text1());
        }
        EXPECT_NEAR(d.Raggio, c.r, 1e-4);  // taken over either way
    }
    // The trapezoid compares with the major base and the height.
    boxes.clear();
    frmTrapezio t;
    t.Smuss = 1;
    // 20 / 2.1 = 9.52, so 9.6 is too much. Had the minor base of 100 been used instead, the height
    // would set the limit at 19.05 and 9.6 would pass.
    t.BaseMag = 20;
    t.BaseMin = 100;
    t.Alt = 40;
    mostra(t);
    t.txtR->setFocus();
    digita(QStringLiteral("9.6"));
    EXPECT_EQ(boxes, QStringList{Mess(181)});
}

TEST_F(FigureDialogs, ASideLoweredAfterTheRadiusIsNotCheckedAgain)
{
    frmRettangolo d;
    d.Smuss = 1;
    d.Largh = 60;
    d.Alt = 40;
    mostra(d);
    d.txtR->setFocus();
    digita(QStringLiteral("15"));
    d.txtB->setFocus();
    // A side of 10 would allow only 4.76, yet the radius of 15 stays: neither leaving this box nor
    // OK repeats the check.
    digita(QStringLiteral("10"));
    QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(d.Ok);
    EXPECT_EQ(d.Largh, 10);
    EXPECT_EQ(d.Raggio, 15);
}

TEST_F(FigureDialogs, TheTrapezoidNeedsABaseAndAHeight)
{
    // One base is enough, whichever it is. 0.0009 counts as no size, and the bases are checked
    // before the height, so all zeros give 217 and not 218.
    const struct {
        double mag, min, alt;
        int messaggio;
    } casi[] = {{20, 0, 10, 0}, {0, 20, 10, 0}, {0.0009, 0.0009, 10, 217}, {20, 10, 0.0009, 218}, {0, 0, 0, 217}};
    for (const auto& c : casi) {
        boxes.clear();
        frmTrapezio d;
        d.BaseMag = c.mag;
        d.BaseMin = c.min;
        d.Alt = c.alt;
        mostra(d);
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
        EXPECT_EQ(d.Ok, c.messaggio == 0) << c.mag << ' ' << c.min << ' ' << c.alt;
        EXPECT_EQ(d.isVisible(), c.messaggio != 0);
        if (c.messaggio) {
            EXPECT_EQ(boxes, QStringList{Mess(c.messaggio)});
            EXPECT_EQ(icone.back(), QMessageBox::Critical);
        }
    }
    // Rectangle and circle take anything, 0 included.
    frmRettangolo r;
    mostra(r);
    QTest::mouseClick(r.cmdOk, Qt::LeftButton);
    EXPECT_TRUE(r.Ok);
    frmCircle c;
    mostra(c);
    QTest::mouseClick(c.cmdOk, Qt::LeftButton);
    EXPECT_TRUE(c.Ok);
}

TEST_F(FigureDialogs, CaptionAndRadiusRowFollowTheCornerStyle)
{
    // For the rectangle only the sign of Smuss matters: -3 behaves as -1. Where riga is false,
    // etichetta is not read.
    const struct {
        int smuss;
        int titolo;
        bool riga;
        int etichetta;
    } rettangoli[] = {{-1, 41, true, 180}, {0, 40, false, 0}, {1, 172, true, 179}, {-3, 41, true, 180}};
    for (const auto& c : rettangoli) {
        frmRettangolo d;
        d.Smuss = c.smuss;
        d.Raggio = 4;
        mostra(d);
        EXPECT_EQ(d.windowTitle(), Mess(c.titolo)) << c.smuss;
        EXPECT_EQ(d.txtR->isVisible(), c.riga);
        EXPECT_EQ(d.Label1[6]->isVisible(), c.riga);
        EXPECT_EQ(d.Label2[6]->isVisible(), c.riga);
        if (c.riga) {
            EXPECT_EQ(d.Label1[6]->text(), Mess(c.etichetta));
            EXPECT_EQ(d.txtR->value(), 4);
        }
        EXPECT_EQ(d.Label1[0]->text(), Mess(173));
        EXPECT_EQ(d.Label2[0]->text(), QStringLiteral("mm"));
        EXPECT_EQ(d.Label2[3]->text(), QStringLiteral("\u00B0"));
    }
    // The trapezoid has no negative style: -1 gets the plain caption and no radius row.
    const struct {
        int smuss;
        int titolo;
        bool riga;
    } trapezi[] = {{0, 212, false}, {1, 213, true}, {-1, 212, false}, {2, 213, true}};
    for (const auto& c : trapezi) {
        frmTrapezio d;
        d.Smuss = c.smuss;
        mostra(d);
        EXPECT_EQ(d.windowTitle(), Mess(c.titolo)) << c.smuss;
        EXPECT_EQ(d.txtR->isVisible(), c.riga);
        EXPECT_EQ(d.Label1[8]->text(), Mess(216));
    }
    frmCircle c;
    mostra(c);
    EXPECT_EQ(c.windowTitle(), Mess(42));
    EXPECT_EQ(c.Label1[0]->text(), Mess(183));
    EXPECT_EQ(c.cmdOk->text(), Mess(8));
    EXPECT_EQ(c.cmdAnnulla->text(), Mess(9));
}

// Passing through the boxes without typing keeps the values the caller gave.
TEST_F(FigureDialogs, TabbingThroughKeepsFullPrecision)
{
    frmRettangolo d;
    d.Smuss = 1;
    d.Largh = 1234.56;
    d.Alt = 40.123456;
    d.Raggio = 3.333333;
    d.Xc = 10;
    d.Yc = 10;
    mostra(d);
    // Seven Tabs lead from the opening focus to OK when the radius row is shown.
    for (int i = 0; i < 7; ++i)
        tab();
    EXPECT_EQ(focused(), d.cmdOk);
    QTest::keyClick(d.cmdOk, Qt::Key_Space);
    ASSERT_TRUE(d.Ok);
    EXPECT_EQ(d.Largh, 1234.56);
    EXPECT_EQ(d.Alt, 40.123456);
    EXPECT_EQ(d.Raggio, 3.333333);
    // The polar boxes were passed too. Recomputing the centre from a displayed 14.142 at 45
    // degrees would give 9.9999, so the exact comparison matters.
    EXPECT_EQ(d.Xc, 10);
    EXPECT_EQ(d.Yc, 10);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(FigureDialogs, TheCirclesLetsWriteTheirBoxes)
{
    frmCircle nuovo;
    mostra(nuovo);
    for (MyText* t : {nuovo.txtDiam, nuovo.txtXc, nuovo.txtYc, nuovo.txtL, nuovo.txtAlfa})
        EXPECT_TRUE(t->text().isEmpty());

    frmCircle d;
    d.SetDiam(25);
    // The polar boxes follow at once, even before the load: x = 3 with y still 0 gives length 3.
    d.SetXc(3);
    EXPECT_NEAR(d.txtL->value(), 3, 1e-9);
    d.SetYc(4);
    d.Lc = 99;  // stores only
    mostra(d);
    EXPECT_EQ(d.txtDiam->value(), 25);
    EXPECT_EQ(d.txtXc->value(), 3);
    EXPECT_EQ(d.txtYc->value(), 4);
    // sqrt(9 + 16) = 5, so the 99 put straight into Lc reached the box neither then nor at the
    // load.
    EXPECT_EQ(d.txtL->value(), 5);
    EXPECT_NEAR(d.txtAlfa->value(), 53.1301, 1e-4);
}

TEST_F(FigureDialogs, EscapeCancels)
{
    frmTrapezio d;
    d.BaseMag = 20;
    d.Alt = 10;
    mostra(d);
    // The focus opens on the major base, which takes the 30.
    digita(QStringLiteral("30"));
    QTest::keyClick(focused(), Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.Ok);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(d.BaseMag, 30);  // readable, ignored by the caller
}

// The figure list's dialogs: presets in, values out, a cancel answers false.
TEST_F(FigureDialogs, TheEditorsDialogsCarryTheValues)
{
    DialoghiEditor dialoghi;
    // OK on each dialog; Annulla when OK left it open.
    QTimer ok;
    ok.setInterval(20);
    // A QPointer clears itself when its dialog is destroyed, so a later dialog at the same address
    // is not taken for one already tried.
    QPointer<DialogoFigura> provato;
    QObject::connect(&ok, &QTimer::timeout, [&provato] {
        auto* d = qobject_cast<DialogoFigura*>(QApplication::activeModalWidget());
        if (!d)
            return;
        if (d == provato) {
            d->cmdAnnulla_Click();
            return;
        }
        // Noted before OK is pressed: if the next tick finds the same dialog still open, OK was
        // refused and the dialog is cancelled, which ends the modal call.
        provato = d;
        d->cmdOk_Click();
    });
    ok.start();
    DatiRettangolo r;
    r.Largh = 60;
    r.Alt = 40;
    r.Raggio = 5;
    // More digits than a box displays, to show that the value comes back unrounded.
    r.Xc = 1.23456789;
    r.Smuss = -1;
    ASSERT_TRUE(dialoghi.rettangolo(r));
    EXPECT_EQ(r.Largh, 60);
    EXPECT_EQ(r.Xc, 1.23456789);
    EXPECT_EQ(r.Smuss, -1);
    DatiCerchio c{20, 10, 10};
    ASSERT_TRUE(dialoghi.cerchio(c));
    EXPECT_EQ(c.Diam, 20);
    EXPECT_EQ(c.Yc, 10);
    DatiTrapezio t;
    EXPECT_FALSE(dialoghi.trapezio(t));  // 217: it stays open until cancelled
    ok.stop();
}

}  // namespace
