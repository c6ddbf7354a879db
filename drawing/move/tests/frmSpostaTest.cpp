/*
 * Drives the move and copy dialog without a user: each test sets Copia and Ncopie as a caller
 * would, runs Form_Load, fills the boxes, then clicks OK or Cancel. The results are read from the
 * dialog's public fields: Ok, TipoSpost, dx, dy and Ncopie. Form_Load has to come after the
 * caller's fields are set, because it builds the caption, the visible frames and the starting
 * copies from them. Messages shown by the dialog are collected in the fixture's prompts.
 */
#include "drawing/move/frmSposta.h"

#include "drawing/UserPrompts.h"
#include "drawing/move/UpDown.h"
#include "drawing/move/tests/MoveFixture.h"
#include "numeric_entry/MyText.h"
#include "tests/support/TestApp.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tavix::test {
namespace {

using Grafica::frmSposta;

class frmSpostaTest : public MoveTest {
protected:
    void SetUp() override
    {
        app();
        MoveTest::SetUp();
    }
    // Most tests never show the dialog, so isVisible() would be false for its frames whatever
    // their state. isHidden() tells only whether the frame itself was hidden.
    static bool mostrato(QWidget* w) { return !w->isHidden(); }
};

TEST_F(frmSpostaTest, LoadShowsTheCaptionAndTheFramesOfTheType)
{
    frmSposta move;
    move.Form_Load();
    EXPECT_EQ(move.windowTitle(), Mess(74));
    EXPECT_TRUE(move.optSpost[1]->isChecked());
    EXPECT_TRUE(mostrato(move.fraDxDy));
    EXPECT_FALSE(mostrato(move.fraNcopie));
    EXPECT_FALSE(mostrato(move.fraXY));
    EXPECT_EQ(move.optSpost[2]->text(), Mess(82));

    frmSposta copy;
    copy.Copia = true;
    copy.Ncopie = 4;
    copy.Form_Load();
    EXPECT_EQ(copy.windowTitle(), Mess(96));
    EXPECT_EQ(copy.txtNcopie->text(), QStringLiteral("4"));
    EXPECT_TRUE(mostrato(copy.fraNcopie));
    EXPECT_TRUE(copy.txtDx->text().isEmpty());

    // Frames by option: [dx/dy, x/y, copies] for Copy.
    const bool attesi[5][3] = {
        {false, false, false}, {true, false, true}, {false, true, false}, {false, false, false}, {false, false, false}};
    // The clicks follow one another on the same dialog, so each row also checks that the frames of
    // the previous option went away: option 1 shows dx/dy and copies, and option 2 must hide both
    // and show x/y.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        QTest::mouseClick(copy.optSpost[static_cast<size_t>(i)], Qt::LeftButton);
        EXPECT_EQ(mostrato(copy.fraDxDy), attesi[i][0]);
        EXPECT_EQ(mostrato(copy.fraXY), attesi[i][1]);
        EXPECT_EQ(mostrato(copy.fraNcopie), attesi[i][2]);
    }
}

TEST_F(frmSpostaTest, OkReadsTheValuesOfTheCheckedType)
{
    frmSposta f;
    f.Copia = true;
    f.Form_Load();
    // A decimal comma is accepted here, and the point in "200.5" below.
    f.txtDx->setText(QStringLiteral("12,5"));
    f.txtDy->setText(QStringLiteral("-3"));
    f.txtNcopie->setText(QStringLiteral("3"));
    QTest::mouseClick(f.cmdOk, Qt::LeftButton);
    EXPECT_TRUE(f.Ok);
    EXPECT_EQ(f.TipoSpost, 1);
    EXPECT_DOUBLE_EQ(f.dx, 12.5);
    EXPECT_DOUBLE_EQ(f.dy, -3);
    EXPECT_EQ(f.Ncopie, 3);

    frmSposta p;
    p.Copia = true;
    p.Form_Load();
    // The 7 is typed while the copies box is shown. Option 2 hides that box, so OK must ignore it
    // and give 1 copy.
    p.txtNcopie->setText(QStringLiteral("7"));
    QTest::mouseClick(p.optSpost[2], Qt::LeftButton);
    p.txtX->setText(QStringLiteral("100"));
    p.txtY->setText(QStringLiteral("200.5"));
    QTest::mouseClick(p.cmdOk, Qt::LeftButton);
    EXPECT_TRUE(p.Ok);
    EXPECT_EQ(p.TipoSpost, 2);
    EXPECT_DOUBLE_EQ(p.dx, 100);
    EXPECT_DOUBLE_EQ(p.dy, 200.5);
    EXPECT_EQ(p.Ncopie, 1);

    // A move keeps the copies the caller gave.
    frmSposta m;
    m.Ncopie = 1;
    m.Form_Load();
    m.txtDx->setText(QStringLiteral("5"));
    QTest::mouseClick(m.cmdOk, Qt::LeftButton);
    EXPECT_TRUE(m.Ok);
    EXPECT_EQ(m.Ncopie, 1);
}

TEST_F(frmSpostaTest, TheCopiesBoxReadsItsLeadingWholeNumber)
{
    struct Caso {
        const char* testo;
        int copie;  // 0: refused, the dialog stays open
    };
    // Reading stops at the first character that is not part of a whole number, so "2.7" gives 2
    // and " 5x" gives 5. The 16-bit range is checked before the lower limit of 1 is applied: "-3"
    // is raised to 1, but "-40000" is refused.
    const Caso casi[] = {{"3", 3},   {"0", 1},         {"-3", 1},    {"2.7", 2},         {" 5x", 5},   {"", 1},
                         {"abc", 1}, {"32767", 32767}, {"32768", 0}, {"99999999999", 0}, {"-40000", 0}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        prompts.messaggi.clear();
        frmSposta f;
        f.Copia = true;
        f.Form_Load();
        f.txtNcopie->setText(QString::fromLatin1(c.testo));
        f.cmdOk_Click();
        if (c.copie > 0) {
            EXPECT_TRUE(f.Ok);
            EXPECT_EQ(f.Ncopie, c.copie);
            EXPECT_TRUE(prompts.messaggi.isEmpty());
        } else {
            EXPECT_FALSE(f.Ok);
            EXPECT_EQ(prompts.messaggi, QStringList{Mess(20401)});
            EXPECT_EQ(f.result(), 0);
        }
    }
}

TEST_F(frmSpostaTest, CancelAndTheFrameCloseLeaveOkFalse)
{
    frmSposta f;
    f.Form_Load();
    f.txtDx->setText(QStringLiteral("5"));
    QTest::mouseClick(f.cmdAnnulla, Qt::LeftButton);
    EXPECT_FALSE(f.Ok);

    frmSposta g;
    // exec() blocks until the dialog ends, so the close is queued first and runs inside its event
    // loop.
    QTimer::singleShot(0, &g, [&g] { g.close(); });
    g.exec();
    EXPECT_FALSE(g.Ok);
}

TEST_F(frmSpostaTest, TheUpDownStepsWithinItsRange)
{
    frmSposta f;
    f.Copia = true;
    f.Ncopie = 98;
    f.Form_Load();
    f.UpDown1->passo(1);
    EXPECT_EQ(f.txtNcopie->text(), QStringLiteral("99"));
    f.UpDown1->passo(1);
    EXPECT_EQ(f.txtNcopie->text(), QStringLiteral("99"));
    // A typed 500 is brought to the top of the range, 99, before the step, so one step down gives
    // 98.
    f.txtNcopie->setText(QStringLiteral("500"));  // typing is not limited
    f.UpDown1->passo(-1);
    EXPECT_EQ(f.txtNcopie->text(), QStringLiteral("98"));
    f.txtNcopie->setText(QStringLiteral("x"));
    f.UpDown1->passo(-1);
    EXPECT_EQ(f.txtNcopie->text(), QStringLiteral("1"));
}

TEST_F(frmSpostaTest, RendersForReview)
{
    for (bool copia : {false, true}) {
        frmSposta f;
        f.Copia = copia;
        f.Ncopie = 1;
        f.Form_Load();
        f.show();
        // Lets the pending layout and paint events run before the picture is taken.
        QApplication::processEvents();
        const QString file = QDir(QStringLiteral(TAVIX_PROGRAM_DIR "/.."))
                                 .absoluteFilePath(copia ? QStringLiteral("review/frmSposta_copy.png")
                                                         : QStringLiteral("review/frmSposta_move.png"));
        QDir().mkpath(QFileInfo(file).absolutePath());
        EXPECT_TRUE(f.grab().save(file));
    }
}

}  // namespace
}  // namespace tavix::test
