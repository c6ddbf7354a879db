/*
 * Drives the catalogue dialog and the two small dialogs behind it as a user would, then checks the
 * widgets and the result. The catalogue tests run on the fixture's database: they fill attuale and
 * Glob() where needed, call Form_Load, then pick a tab, a kind and a size and confirm with
 * cmdOk_Click. Where the confirmation would ask a question, a function set in d.asks answers it. A
 * confirmed choice shows as annulla false with scelta filled; a cancel or an error leaves annulla
 * true and scelta empty. The small dialogs are tested alone, without a database.
 */
#include "panel/CatalogueDialog.h"

#include "CatalogueFixture.h"
#include "core/Errors.h"
#include "core/FixedDialog.h"
#include "core/Messages.h"
#include "host/MessageBoxes.h"
#include "panel/SmallDialogs.h"
#include "tests/support/TestApp.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace tavix;
using namespace tavix::panel;
using tavix::panel::test::CatalogueFixture;

namespace {

class CatalogueDialog : public CatalogueFixture {
protected:
    void SetUp() override
    {
        // Qt widgets need the application object, so it must be there before a test builds a
        // dialog.
        tavix::test::app();
        CatalogueFixture::SetUp();
    }

    // Finds a tab by the key in its data, such as K40 for series 40, so the tests do not depend on
    // the tab order. Gives -1 if no tab has the key.
    static int tabOf(frmSerieDim& d, int serie)
    {
        for (int i = 0; i < d.tbsSerie->count(); ++i)
            if (d.tbsSerie->tabData(i).toString() == QStringLiteral("K%1").arg(serie))
                return i;
        return -1;
    }
    static QStringList sizesShown(frmSerieDim& d)
    {
        QStringList out;
        for (int i = 0; i < d.lsvDim->topLevelItemCount(); ++i) {
            const auto* it = d.lsvDim->topLevelItem(i);
            out << it->text(0) + u'x' + it->text(1) + u'x' + it->text(2);
        }
        return out;
    }
    // Writes a picture of the widget to look at. The result of the save is dropped, so a folder
    // that cannot be written does not fail the test.
    static void save(QWidget& w, const char* name)
    {
        const QString dir = QStringLiteral(TAVIX_PROGRAM_DIR "/../panel-previews");
        QDir().mkpath(dir);
        w.grab().save(dir + u'/' + QLatin1String(name));
    }
};

}  // namespace

TEST_F(CatalogueDialog, LoadSelectsSeries7AndItsFirstType)
{
    frmSerieDim d;
    d.Form_Load();
    EXPECT_EQ(d.attuale.iSerie, 7);
    EXPECT_EQ(d.serieCorrente(), 7);
    EXPECT_TRUE(d.annulla);
    EXPECT_EQ(d.tbsSerie->count(), 4);
    // isVisible() is false for a child of a hidden window, so the visibility checks need the
    // dialog shown first.
    d.show();
    EXPECT_TRUE(d.fraTipi->isVisible());
    EXPECT_EQ(d.lstTipi->currentRow(), 0);
    EXPECT_EQ(d.iTipo(), 1);
    EXPECT_EQ(d.lstPannello->count(), 7);
    EXPECT_EQ(d.lstPannello->currentRow(), 0);
    EXPECT_EQ(sizesShown(d).size(), 6);
    EXPECT_FALSE(d.cmdOK->isEnabled());  // no size chosen yet
    d.lsvDim->setCurrentItem(d.lsvDim->topLevelItem(0));
    EXPECT_TRUE(d.cmdOK->isEnabled());
    save(d, "catalogue-dialog.png");
}

TEST_F(CatalogueDialog, LastTypeIsPreselectedAndSizesNarrowed)
{
    // Form_Load uses the remembered type and the cabinet in attuale, so both must be set before it
    // runs. Type 2 is row 1, and the cabinet of 800 x 2000 cuts the list to that width and height,
    // which leaves the depths 400 and 600.
    Glob().UltimoTipo = 2;
    frmSerieDim d;
    d.attuale.iSerie = 7;
    d.attuale.Larmadio = 800;
    d.attuale.Harmadio = 2000;
    d.Form_Load();
    EXPECT_EQ(d.lstTipi->currentRow(), 1);
    EXPECT_EQ(d.iTipo(), 2);
    EXPECT_EQ(sizesShown(d), (QStringList{"800x2000x400", "800x2000x600"}));
}

TEST_F(CatalogueDialog, SeriesWithoutTypesAndCustomTab)
{
    frmSerieDim d;
    d.Form_Load();
    d.show();
    d.tbsSerie->setCurrentIndex(tabOf(d, 4));
    EXPECT_FALSE(d.fraTipi->isVisible());
    EXPECT_EQ(d.iTipo(), 0);
    EXPECT_EQ(sizesShown(d).first(), "400x500x150");
    ASSERT_EQ(d.lstPannello->count(), 1);
    EXPECT_EQ(d.lstPannello->item(0)->data(Qt::UserRole).toInt(), 18);

    // The custom tab swaps the size list for separate lists of widths and heights. Nothing is
    // selected at first, and OK needs both: a width alone leaves it disabled.
    d.tbsSerie->setCurrentIndex(tabOf(d, 40));
    EXPECT_TRUE(d.pctLib->isVisible());
    EXPECT_FALSE(d.lsvDim->isVisible());
    EXPECT_EQ(d.lstLargh->count(), 21);
    EXPECT_EQ(d.lstAlt->count(), 23);
    EXPECT_TRUE(d.lstLargh->selectedItems().isEmpty());
    ASSERT_EQ(d.lstPannello->count(), 1);
    EXPECT_EQ(d.lstPannello->item(0)->data(Qt::UserRole).toInt(), 19);
    EXPECT_FALSE(d.cmdOK->isEnabled());
    d.lstLargh->setCurrentRow(8);  // 600
    EXPECT_FALSE(d.cmdOK->isEnabled());
    d.lstAlt->setCurrentRow(22);  // 1400
    EXPECT_TRUE(d.cmdOK->isEnabled());
    save(d, "catalogue-dialog-custom.png");

    // -1 is no valid side, so asked becomes 0 only if the question was really put, with the left
    // side proposed.
    int asked = -1;
    d.asks.scegliLato = [&asked](int p) -> std::optional<int> {
        asked = p;
        return 1;
    };
    d.cmdOk_Click();
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(d.annulla);
    ASSERT_TRUE(d.scelta);
    EXPECT_EQ(d.scelta->IDpann, 19);
    EXPECT_EQ(d.scelta->iSerie, 40);
    EXPECT_EQ(Glob().UltimaSerie, 40);  // a new battery is of this series
    EXPECT_EQ(d.scelta->Larmadio, 600);
    EXPECT_EQ(d.scelta->Harmadio, 1400);
    // Answer 1 is the right door, which swaps the margins of 68 and 57, so the left one becomes
    // 57.
    EXPECT_EQ(d.scelta->Spaziosx, 57);
}

// "Keep the same cabinet": the custom tab opens with its width and height
// chosen and OK ready; a double click on a list confirms.
TEST_F(CatalogueDialog, TheKeptCabinetIsPreselectedOnTheCustomTab)
{
    frmSerieDim d;
    d.attuale.iSerie = 40;
    d.attuale.Larmadio = 600;
    d.attuale.Harmadio = 1400;
    d.Form_Load();
    d.show();
    ASSERT_TRUE(d.pctLib->isVisible());
    ASSERT_EQ(d.lstLargh->selectedItems().size(), 1);
    EXPECT_EQ(d.lstLargh->selectedItems().first()->text(), QStringLiteral("600"));
    ASSERT_EQ(d.lstAlt->selectedItems().size(), 1);
    EXPECT_EQ(d.lstAlt->selectedItems().first()->text(), QStringLiteral("1400"));
    EXPECT_TRUE(d.cmdOK->isEnabled());
    // The double click confirms at once, so the door question needs its answer before the mouse
    // events are sent.
    d.asks.scegliLato = [](int) -> std::optional<int> { return 0; };
    QApplication::processEvents();
    QListWidgetItem* alt = d.lstAlt->selectedItems().first();
    // The chosen height may lie outside the visible part of the list. Scrolling and then running
    // the events lets visualItemRect() give a point inside the viewport, which is the widget that
    // takes the mouse events.
    d.lstAlt->scrollToItem(alt);
    QApplication::processEvents();
    const QPoint p = d.lstAlt->visualItemRect(alt).center();
    QTest::mouseClick(d.lstAlt->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(d.lstAlt->viewport(), Qt::LeftButton, {}, p);
    EXPECT_FALSE(d.annulla);
    ASSERT_TRUE(d.scelta);
    EXPECT_EQ(d.scelta->Larmadio, 600);
    EXPECT_EQ(d.scelta->Harmadio, 1400);
    EXPECT_EQ(d.scelta->IDpann, 19);
}

TEST_F(CatalogueDialog, CtrlTabWraps)
{
    frmSerieDim d;
    d.Form_Load();
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // Index 3 is the last of the four tabs, so one step forward must land on 0. The keys go to the
    // panel list and not to the tab bar, so the shortcut has to work from another widget of the
    // dialog.
    d.tbsSerie->setCurrentIndex(3);
    QTest::keyClick(d.lstPannello, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(d.tbsSerie->currentIndex(), 0);
    QTest::keyClick(d.lstPannello, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(d.tbsSerie->currentIndex(), 1);
    // The backward combination does not change the tab, which stays at 1.
    QTest::keyClick(d.lstPannello, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(d.tbsSerie->currentIndex(), 1);
}

TEST_F(CatalogueDialog, CancelAndFailedStepsLeaveTheStateAlone)
{
    Glob().UltimoTipo = 1;
    frmSerieDim d;
    // g refers to the dialog's own attuale, so the checks below see any write the confirmation
    // makes to it.
    GeometriaPannello& g = d.attuale;
    g.IDpann = 5;
    g.DescrPannello = QStringLiteral("open panel");
    g.Lpann = 123;
    g.SuffissoFile = QStringLiteral("_TE");
    d.Form_Load();
    d.show();
    // Kind 1 at 600 x 1800, chooser and then door dialog cancelled.
    d.lstPannello->setCurrentRow(0);
    d.lsvDim->setCurrentItem(d.lsvDim->topLevelItem(0));
    // Rows count from 1. Row 1 is the one-zone door, so the door side is asked next, and the empty
    // answer there is what stops the confirmation.
    d.asks.scegliRiga = [](const auto&) -> std::optional<int> { return 1; };
    d.asks.scegliLato = [](int) -> std::optional<int> { return std::nullopt; };
    d.cmdOk_Click();
    EXPECT_TRUE(d.annulla);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(g.IDpann, 5);
    EXPECT_EQ(g.DescrPannello, "open panel");
    EXPECT_EQ(g.Lpann, 123);
    EXPECT_EQ(g.SuffissoFile, "_TE");
    EXPECT_FALSE(d.scelta);
    // Closing afterwards still counts as a cancel. The width in attuale stays 0 although a size
    // 600 wide was selected, because a selection alone is not written there.
    d.reject();
    EXPECT_TRUE(d.annulla);
    EXPECT_FALSE(d.scelta);
    EXPECT_EQ(g.iSerie, 7);
    EXPECT_EQ(g.Larmadio, 0);
}

TEST_F(CatalogueDialog, UnknownSeriesFallsBackToTheFirstTab)
{
    frmSerieDim d;
    // No tab belongs to series 99, so the load settles on index 0 and fills the kind list without
    // raising an error.
    d.attuale.iSerie = 99;
    QString error;
    // The lambda refers to the local error string, so the former presenter is put back before the
    // string goes out of scope.
    const auto old = SetErrorPresenter([&error](const QString& t) { error = t; });
    d.Form_Load();
    SetErrorPresenter(old);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(d.tbsSerie->currentIndex(), 0);
    EXPECT_GT(d.lstPannello->count(), 0);
}

TEST_F(CatalogueDialog, ErrorInConfirmationIsReportedAndKeepsTheDialogOpen)
{
    // An empty imess makes the confirmation fail. The error must be caught inside cmdOk_Click and
    // shown with the procedure's name in front, and no choice may be left behind.
    db().execute(QStringLiteral("UPDATE MappaPannelli SET imess=NULL WHERE IDpann=1"));
    frmSerieDim d;
    d.Form_Load();
    d.show();
    d.lsvDim->setCurrentItem(d.lsvDim->topLevelItem(0));
    QString error;
    const auto old = SetErrorPresenter([&error](const QString& t) { error = t; });
    d.cmdOk_Click();
    SetErrorPresenter(old);
    EXPECT_TRUE(error.startsWith(QStringLiteral("frmSerieDim.cmdOk_Click\r\nErrore: 94"))) << error.toStdString();
    EXPECT_TRUE(d.annulla);
    EXPECT_FALSE(d.scelta);
}

TEST(PanelSmallDialogs, RowChooser)
{
    tavix::test::app();
    frmScelta f;
    f.Selezione = {
        {"600", "1800", "Una", "", ""}, {"600", "1800", "Due", "300", "300"}, {"600", "1800", "Una", "", ""}};
    // 9 is outside the three rows and so shows whether Scelta was written: OK on the third row
    // gives 3, counted from 1, while the cancel further down must leave 9.
    f.Scelta = 9;
    f.Form_Load();
    f.show();
    ASSERT_EQ(f.lvScelta->topLevelItemCount(), 3);
    EXPECT_EQ(f.lvScelta->topLevelItem(1)->text(3), "300");
    EXPECT_EQ(f.lvScelta->topLevelItem(0)->text(3), "");
    EXPECT_FALSE(f.cmdOk->isEnabled());
    f.lvScelta->setCurrentItem(f.lvScelta->topLevelItem(2));
    EXPECT_TRUE(f.cmdOk->isEnabled());
    f.cmdOk->click();
    EXPECT_TRUE(f.Ok);
    EXPECT_EQ(f.Scelta, 3);

    frmScelta g;
    g.Selezione = f.Selezione;
    g.Scelta = 9;
    g.Form_Load();
    g.cmdAnnulla->click();
    EXPECT_FALSE(g.Ok);
    EXPECT_EQ(g.Scelta, 9);
}

TEST(PanelSmallDialogs, DoorSide)
{
    tavix::test::app();
    frmAperturaPorta f;
    f.SxDx = 1;
    f.Form_Load();
    EXPECT_TRUE(f.optDxSx[1]->isChecked());
    f.cmdOk->click();
    EXPECT_TRUE(f.Ok);
    EXPECT_EQ(f.SxDx, 1);

    frmAperturaPorta g;
    g.SxDx = 0;
    g.Form_Load();
    // The option is changed before the cancel, so the 0 afterwards shows that the radio button
    // alone does not write SxDx.
    g.optDxSx[1]->setChecked(true);
    g.cmdAnnulla->click();
    EXPECT_FALSE(g.Ok);
    EXPECT_EQ(g.SxDx, 0);

    frmAperturaPorta h;
    h.SxDx = 5;  // a side read from an old file
    h.Form_Load();
    EXPECT_TRUE(h.optDxSx[1]->isChecked());
}

// The door-side dialog's frame is fixed, has no minimise or maximise
// button, and is wide enough for its whole title.
TEST(PanelSmallDialogs, DoorSideTitleFitsAFixedFrame)
{
    tavix::test::app();
    // The title is a message text, so the messages must be loaded before Form_Load; no catalogue
    // fixture does it here.
    Message_Refresh(QStringLiteral(TAVIX_SOURCE_DIR "/data/messages/TavixIta.msg"));
    frmAperturaPorta f;
    f.SxDx = 0;
    f.Form_Load();
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.windowTitle(), Mess(93));
    EXPECT_GE(f.width(), LarghezzaTitolo(&f));
    // The needed width must be more than that of the text alone, to leave room for the rest of the
    // title bar.
    EXPECT_GT(LarghezzaTitolo(&f), QFontMetrics(f.font()).horizontalAdvance(Mess(93)));
    // Equal minimum and maximum sizes are what keeps a Qt window from being resized.
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    EXPECT_FALSE(f.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(f.windowFlags() & Qt::WindowCloseButtonHint);
    const QString dir = QStringLiteral(TAVIX_PROGRAM_DIR "/../panel-previews");
    QDir().mkpath(dir);
    EXPECT_TRUE(f.grab().save(dir + QStringLiteral("/door-side-dialog.png")));
}
