/*
 * These tests drive the model chooser and the placement dialog as a user would, with real clicks
 * and keys on widgets backed by the fixture's database. Values go in through public members set
 * before Form_Load, and come back through the same members together with Ok. DialogsTest supplies
 * helpers to find a row, click it and save a picture, and PlacementDialogTest adds one template
 * record and a way to fill in the fields. Message boxes and error boxes are not shown but
 * collected in prompts and errori, so a test can check which one appeared.
 */
#include "drawing/move/UpDown.h"
#include "numeric_entry/MyText.h"
#include "panel/templates/frmCaricaModello.h"
#include "panel/templates/frmInsMaschera.h"
#include "panel/templates/tests/TemplateFixture.h"
#include "tests/support/TestApp.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace tavix::test {
namespace {

using namespace tavix::panel;

class DialogsTest : public TemplateTest {
protected:
    void SetUp() override
    {
        // app() goes before the base SetUp because Qt needs its application object before a widget
        // can be constructed.
        app();
        TemplateTest::SetUp();
    }
    // Finds a row by the key held in the first column's user data, the text "ID" followed by the
    // model number, so 10002 is looked up as "ID10002". The result is nullptr when the current
    // brand filter leaves the model out of the list.
    static QTreeWidgetItem* riga(frmCaricaModello& f, int id)
    {
        for (int i = 0; i < f.ListView1->topLevelItemCount(); ++i) {
            QTreeWidgetItem* r = f.ListView1->topLevelItem(i);
            if (r->data(0, Qt::UserRole).toString() == QStringLiteral("ID%1").arg(id))
                return r;
        }
        return nullptr;
    }
    // The dialog must be visible and its events processed first, or the list has no final layout
    // to take the row's rectangle from. That rectangle is in viewport coordinates, so the click
    // goes to the viewport and not to the list widget itself.
    static void clic(frmCaricaModello& f, QTreeWidgetItem* r)
    {
        f.show();
        QApplication::processEvents();
        const QRect rect = f.ListView1->visualItemRect(r);
        QTest::mouseClick(f.ListView1->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Returns the path of the saved picture, or an empty string when saving fails. The folder is
    // created beforehand because saving a pixmap does not create missing directories.
    static QString salva(QWidget& w, const QString& nome)
    {
        const QString file = QDir(QStringLiteral(TAVIX_PROGRAM_DIR "/../review")).absoluteFilePath(nome);
        QDir().mkpath(QFileInfo(file).absolutePath());
        w.show();
        QApplication::processEvents();
        return w.grab().save(file) ? file : QString();
    }
};

TEST_F(DialogsTest, FirstUseListsAllBrandsWithNothingChosen)
{
    frmCaricaModello f;
    f.Form_Load();
    EXPECT_EQ(f.windowTitle(), Mess(21));
    EXPECT_EQ(f.cmbMarca->currentIndex(), 0);
    EXPECT_EQ(f.cmbMarca->itemText(0), QStringLiteral("(") + Mess(226) + QStringLiteral(")"));
    // The entry for all brands plus three brands: the empty one, D'Arco and Generico.
    EXPECT_EQ(f.cmbMarca->count(), 4);
    // Four of the nine models are rows added by the fixture; the others come from the shipped
    // data.
    EXPECT_EQ(f.ListView1->topLevelItemCount(), 9);
    EXPECT_EQ(f.ListView1->headerItem()->text(0), Mess(184));
    EXPECT_EQ(f.ListView1->headerItem()->text(1), Mess(225));
    EXPECT_EQ(f.ListView1->currentItem(), nullptr);
    EXPECT_FALSE(f.cmdOk->isEnabled());

    // OK does nothing until a model is chosen.
    f.cmdOk_Click();
    EXPECT_FALSE(f.Ok);

    // The members are filled in by the selection itself: IndModello, Marca and Descr are checked
    // before OK is pressed.
    clic(f, riga(f, 10002));
    EXPECT_TRUE(f.cmdOk->isEnabled());
    EXPECT_EQ(f.IndModello, 10002);
    EXPECT_EQ(f.Marca, QStringLiteral("Generico"));
    EXPECT_EQ(f.Descr, QStringLiteral("Finestra modulare 4 moduli 72x46"));
    QTest::mouseClick(f.cmdOk, Qt::LeftButton);
    EXPECT_TRUE(f.Ok);
    EXPECT_TRUE(errori.isEmpty());
}

// The fixture has two models without a brand, so the empty brand is a real entry of the combo. An
// empty Marca with IndModello 0 must still mean that nothing was chosen before, and so land on
// entry 0, all brands.
TEST_F(DialogsTest, AnEmptyBrandDoesNotPreselectTheModelsWithoutBrand)
{
    frmCaricaModello f;
    f.Marca = QString();
    f.IndModello = 0;
    f.Form_Load();
    EXPECT_EQ(f.cmbMarca->currentIndex(), 0);
}

// The last model used comes preselected with OK ready; a double click confirms.
TEST_F(DialogsTest, TheLastChoiceIsPreselectedWithOkReady)
{
    frmCaricaModello f;
    // Written in lower case on purpose: the table holds both D'Arco and d'arco, which count as one
    // brand with two models, 20001 and 20004. The combo may show either spelling, hence the
    // toLower below.
    f.Marca = QStringLiteral("d'arco");
    f.IndModello = 20001;
    f.Form_Load();
    EXPECT_EQ(f.cmbMarca->currentText().toLower(), QStringLiteral("d'arco"));
    ASSERT_NE(f.ListView1->currentItem(), nullptr);
    EXPECT_EQ(f.ListView1->currentItem()->text(0), QStringLiteral("Selettore"));
    EXPECT_EQ(f.ListView1->topLevelItemCount(), 2);
    EXPECT_TRUE(f.cmdOk->isEnabled());

    // Another brand without the model: nothing highlighted; back to all brands: highlighted and OK enabled.
    f.cmbMarca->setCurrentIndex(3);
    EXPECT_EQ(f.ListView1->currentItem(), nullptr);
    EXPECT_FALSE(f.cmdOk->isEnabled());
    f.cmbMarca->setCurrentIndex(0);
    ASSERT_NE(f.ListView1->currentItem(), nullptr);
    EXPECT_TRUE(f.cmdOk->isEnabled());
    f.cmdOk_Click();
    EXPECT_TRUE(f.Ok);
    EXPECT_EQ(f.IndModello, 20001);
    EXPECT_EQ(f.Descr, QStringLiteral("Selettore"));
}

// OK places what is highlighted: a click on the list's empty space, or a
// Ctrl+click on the highlighted row, leaves no row highlighted and OK
// disabled, even with a model chosen before; the keys move the highlight
// and OK with it.
TEST_F(DialogsTest, OkFollowsTheHighlightedRow)
{
    frmCaricaModello f;
    f.Marca = QStringLiteral("Generico");
    f.IndModello = 10001;
    f.Form_Load();
    f.show();
    QApplication::processEvents();
    ASSERT_EQ(f.ListView1->selectedItems(), QList<QTreeWidgetItem*>{riga(f, 10001)});
    ASSERT_TRUE(f.cmdOk->isEnabled());

    const QTreeWidgetItem* ultima = f.ListView1->topLevelItem(f.ListView1->topLevelItemCount() - 1);
    // A point four pixels above the bottom of the viewport. The assertion after it proves that the
    // point lies below the last row; with a longer list or a smaller window the click would hit a
    // row and the test would mean nothing.
    const QPoint vuoto(f.ListView1->viewport()->width() / 2, f.ListView1->viewport()->height() - 4);
    ASSERT_GT(vuoto.y(), f.ListView1->visualItemRect(ultima).bottom());
    QTest::mouseClick(f.ListView1->viewport(), Qt::LeftButton, {}, vuoto);
    EXPECT_TRUE(f.ListView1->selectedItems().isEmpty());
    EXPECT_FALSE(f.cmdOk->isEnabled());
    // Calling the handler directly bypasses the disabled button, so this shows that the handler
    // itself refuses when no row is highlighted.
    f.cmdOk_Click();
    EXPECT_FALSE(f.Ok);

    clic(f, riga(f, 10002));
    EXPECT_TRUE(f.cmdOk->isEnabled());
    // Ctrl+click takes the highlight off the row.
    const QPoint centro = f.ListView1->visualItemRect(riga(f, 10002)).center();
    // The checks look at the selected items and not at the current item, because a row can stay
    // current in Qt after Ctrl+click has deselected it.
    QTest::mouseClick(f.ListView1->viewport(), Qt::LeftButton, Qt::ControlModifier, centro);
    EXPECT_TRUE(f.ListView1->selectedItems().isEmpty());
    EXPECT_FALSE(f.cmdOk->isEnabled());

    clic(f, riga(f, 10002));
    EXPECT_TRUE(f.cmdOk->isEnabled());
    QTest::keyClick(f.ListView1, Qt::Key_Home);
    ASSERT_EQ(f.ListView1->selectedItems().size(), 1);
    // The first row is not named by its number; it is compared with what the dialog returns, so
    // the test does not depend on which model sorts first.
    const QTreeWidgetItem* prima = f.ListView1->selectedItems().first();
    EXPECT_TRUE(f.cmdOk->isEnabled());
    QTest::mouseClick(f.cmdOk, Qt::LeftButton);
    EXPECT_TRUE(f.Ok);
    EXPECT_EQ(QStringLiteral("ID%1").arg(f.IndModello), prima->data(0, Qt::UserRole).toString());
    EXPECT_EQ(f.Descr, prima->text(0));
}

TEST_F(DialogsTest, ADoubleClickConfirmsTheModel)
{
    frmCaricaModello f;
    f.Form_Load();
    f.show();
    QApplication::processEvents();
    QTreeWidgetItem* r = riga(f, 10002);
    ASSERT_NE(r, nullptr);
    const QPoint p = f.ListView1->visualItemRect(r).center();
    // The plain click selects the row before the double click reaches the same point, as happens
    // with a real mouse.
    QTest::mouseClick(f.ListView1->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(f.ListView1->viewport(), Qt::LeftButton, {}, p);
    EXPECT_TRUE(f.Ok);
    EXPECT_EQ(f.IndModello, 10002);
}

TEST_F(DialogsTest, TheEnglishTableInEnglish)
{
    // The language must be set before Form_Load, which picks the table to read. The fixture adds
    // just one model to the English table, and none without a brand.
    Glob().CodiceLingua = 2;
    frmCaricaModello f;
    f.Form_Load();
    EXPECT_EQ(f.cmbMarca->count(), 3);  // all, D'Arco, Generic
    EXPECT_EQ(f.ListView1->topLevelItemCount(), 6);
}

TEST_F(DialogsTest, CancelAndTheFrameCloseReturnNoModel)
{
    frmCaricaModello f;
    f.Form_Load();
    // A model is chosen before cancelling, so Ok is what tells the caller to ignore the other
    // members.
    clic(f, riga(f, 10001));
    QTest::mouseClick(f.cmdAnnulla, Qt::LeftButton);
    EXPECT_FALSE(f.Ok);

    frmCaricaModello g;
    // exec() blocks until the dialog closes, so the close is queued beforehand and runs once the
    // dialog's event loop has started.
    QTimer::singleShot(0, &g, [&g] { g.close(); });
    g.exec();
    EXPECT_FALSE(g.Ok);
}

TEST_F(DialogsTest, PlacementDialogOpensWithItsMembers)
{
    frmInsMaschera f;
    // Members set before Form_Load appear in their fields, while the ones not set here, X and
    // Angolo, leave their fields empty.
    f.Ncopie = 3;
    f.dx = 50;
    f.lblMask->setText(QStringLiteral("Foro pulsante D22,5"));
    f.Form_Load();
    EXPECT_EQ(f.windowTitle(), Mess(67));
    EXPECT_EQ(f.txtNcopie->text(), QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(f.txtDx->value(), 50);
    EXPECT_TRUE(f.txtX->text().isEmpty());
    EXPECT_TRUE(f.txtAngolo->text().isEmpty());
    EXPECT_EQ(f.lblNcopie->text(), Mess(97));
    EXPECT_EQ(f.lblAngolo->text(), Mess(211));
}

// Adds a square template box of 22.5 per side, centred on its base point. Records are counted from
// 1: after resize(1) the first one is Maschere[1].
class PlacementDialogTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        pannello.Maschere.resize(1);
        pannello.Maschere[1] = Maschera{QStringLiteral("Mask_10001"), 0, 10001, -11.25, -11.25, 11.25, 11.25};
    }
    // Form_Load fills the fields from the members, so the texts are typed after it; in the
    // opposite order they would be overwritten. The angle is left to the caller.
    void compila(frmInsMaschera& f, const char* x, const char* y, const char* dx, const char* n)
    {
        f.box = pannello.Maschere[1];
        f.zona = pannello.Zona;
        f.Form_Load();
        f.txtX->setText(QString::fromLatin1(x));
        f.txtY->setText(QString::fromLatin1(y));
        f.txtDx->setText(QString::fromLatin1(dx));
        f.txtNcopie->setText(QString::fromLatin1(n));
    }
};

TEST_F(PlacementDialogTest, OkClosesWhenEveryCopyFits)
{
    frmInsMaschera f;
    compila(f, "100", "100", "50", "4");
    // The copies stand at x = 100, 150, 200 and 250, and the last one reaches 261.25, well inside
    // the right border at 550.
    f.txtAngolo->setText(QStringLiteral("90"));
    QTest::mouseClick(f.cmdOk, Qt::LeftButton);
    EXPECT_TRUE(f.Ok);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(f.X, 100);
    EXPECT_DOUBLE_EQ(f.dx, 50);
    EXPECT_DOUBLE_EQ(f.Angolo, 90);
    EXPECT_EQ(f.Ncopie, 4);
    EXPECT_TRUE(prompts.messaggi.isEmpty());
}

TEST_F(PlacementDialogTest, ACopyBeyondTheZoneKeepsTheDialogOpen)
{
    frmInsMaschera f;
    compila(f, "100", "100", "150", "4");  // the fourth copy at x = 550 reaches 561.25
    f.show();
    f.cmdOk_Click();
    EXPECT_FALSE(f.Ok);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(prompts.messaggi, QStringList{Mess(69)});
    EXPECT_EQ(f.txtDx->text(), QStringLiteral("150"));

    prompts.messaggi.clear();
    // Zero copies with a step of 150 is an invalid count and gives a different message from a copy
    // outside the zone. The list of messages is cleared before each attempt so that the comparison
    // sees just the new one.
    f.txtNcopie->setText(QStringLiteral("0"));
    f.cmdOk_Click();
    EXPECT_FALSE(f.Ok);
    EXPECT_EQ(prompts.messaggi, QStringList{Mess(20401)});

    prompts.messaggi.clear();
    // With three copies the last stands at x = 400 and reaches 411.25, so the same dialog can now
    // be accepted.
    f.txtNcopie->setText(QStringLiteral("3"));
    f.cmdOk_Click();
    EXPECT_TRUE(f.Ok);
    EXPECT_EQ(f.Ncopie, 3);
}

// Checks that the pictures can be written, not what they look like. The row is clicked first so
// that the chooser is drawn with a highlighted model.
TEST_F(PlacementDialogTest, RendersForReview)
{
    frmInsMaschera f;
    f.lblMask->setText(QStringLiteral("Finestra modulare 4 moduli 72x46"));
    compila(f, "100", "100", "50", "4");
    EXPECT_FALSE(salva(f, QStringLiteral("frmInsMaschera.png")).isEmpty());

    frmCaricaModello c;
    c.Form_Load();
    clic(c, riga(c, 10002));
    EXPECT_FALSE(salva(c, QStringLiteral("frmCaricaModello.png")).isEmpty());
}

}  // namespace
}  // namespace tavix::test
