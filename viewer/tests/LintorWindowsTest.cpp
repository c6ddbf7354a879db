// The viewer's start-up and windows on the fixture install folder, offscreen:
// the checks before any window, the document grid, hovering, the clicks that
// start the reader (recorded by a fake reader), frmAcro and its download
// button, and the previews of both windows.

#include "tests/support/Events.h"
#include "tests/support/TestApp.h"
#include "viewer/FrmAcro.h"
#include "viewer/FrmVoltaris.h"
#include "viewer/LintorMain.h"
#include "viewer/PdfReader.h"
#include "viewer/Startup.h"
#include "viewer/tests/LintorFixture.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

using namespace lintor;
using lintor::test::LintorFixture;

namespace {

const QString kPreviews = QStringLiteral(LINTOR_PREVIEW_DIR);

// Catches the addresses handed to the desktop's browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Qt then calls the slot "open" for https addresses passed to QDesktopServices::openUrl, so no
    // browser starts. The slot is found by name and has to keep its name and its QUrl argument.
    UrlCatcher() { QDesktopServices::setUrlHandler("https", this, "open"); }
    // Qt would otherwise keep a pointer to a destroyed object.
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler("https"); }
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// GoogleTest makes a new object for each test, so install folder, messages and state start fresh.
// A window held by the test body is gone before TearDown runs and before state and fx are
// destroyed.
class LintorWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        tavix::test::app();
        QFile::remove(fx.readerOutput());
    }
    // A desktop opener a test started ends before the next test.
    void TearDown() override
    {
        // qWaitFor runs the event loop while it waits, and the test fails if an opener is still
        // counted at the limit.
        EXPECT_TRUE(QTest::qWaitFor([] { return OpenersRunning() == 0; }, tavix::test::kWaitLimitMs));
    }

    // Gives null when Main refuses, which callers check with ASSERT_TRUE. Keys and files have to
    // be changed before this call, because Main reads them.
    std::unique_ptr<FrmVoltaris> start(const QStringList& arguments = {"DaCX", "/2"})
    {
        auto w = Main(state, fx.root(), arguments);
        if (w) {
            // EXPECT and not ASSERT, which does not compile in a function that returns a value.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        }
        return w;
    }

    // Goes through the model index, not the item, so it also works for cells that were never given
    // one, such as row 2 in UnknownProfileStopsTheFilling. The point is in viewport coordinates,
    // which clickCell and moveTo need.
    QPoint cellCenter(FrmVoltaris& w, int row, int column)
    {
        return w.grid()->visualRect(w.grid()->model()->index(row, column)).center();
    }

    void clickCell(FrmVoltaris& w, int row, int column)
    {
        QTest::mouseClick(w.grid()->viewport(), Qt::LeftButton, {}, cellCenter(w, row, column));
    }

    // The event is sent directly and is handled on return, so highlightedRow() can be checked on
    // the next line. The real pointer does not move.
    void moveTo(QWidget* widget, QPoint pos)
    {
        QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, {}, {});
        QApplication::sendEvent(widget, &move);
    }

    // Runs check on the first modal dialog that opens during action (or,
    // later, after it, until it opens), then closes it.
    bool withModal(const std::function<void()>& action, const std::function<void(FrmAcro&)>& check, bool later = false)
    {
        // A modal dialog can keep action() from returning until it is closed, so the check cannot
        // simply follow the call. The timer ticks inside the dialog's own event loop, finds the
        // dialog, checks it and clicks its close button, which lets action() return.
        bool seen = false;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<FrmAcro*>(QApplication::activeModalWidget())) {
                // Stopped before the check, so that events handled during it cannot start a second
                // one.
                timer.stop();
                seen = true;
                check(*dialog);
                dialog->closeButton()->click();
            }
        });
        timer.start();
        action();
        if (later) {
            // For a dialog that opens only after action() is back: the event loop has to run for
            // the timer to find it.
            EXPECT_TRUE(QTest::qWaitFor([&seen] { return seen; }, tavix::test::kWaitLimitMs));
        }
        timer.stop();
        return seen;
    }

    QString text(FrmVoltaris& w, const char* name) { return w.findChild<QLabel*>(name)->text(); }

    LintorFixture fx;
    Lintor state;
};

}  // namespace

TEST_F(LintorWindows, ItalianWindow)
{
    // With Lingua=1 the texts come from LintorIta.msg: 1 is the title, 5 and 10 are the labels, 6
    // is the button.
    auto w = start();
    ASSERT_TRUE(w);
    EXPECT_TRUE(fx.messages.isEmpty()) << fx.messages.join('|').toStdString();
    EXPECT_EQ(w->windowTitle(), "Sistema Voltaris");
    EXPECT_EQ(text(*w, "Label1_0"), "Selezionare il documento da visualizzare");
    EXPECT_TRUE(text(*w, "Label1_1").startsWith("Per ordinare il codice ZEBO"));
    EXPECT_EQ(w->findChild<QLabel*>("Label1_1")->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_EQ(w->closeButton()->text(), "&Chiudi");
    EXPECT_EQ(w->size(), QSize(563, 541));
    QDir().mkpath(kPreviews);
    EXPECT_TRUE(w->grab().save(kPreviews + "/frmVoltaris-ita.png"));
}

TEST_F(LintorWindows, EnglishWindowWhateverTheOption)
{
    // Set before start(), which reads the file. The English messages are UTF-8 but the table is
    // Windows-1252, so the dash in the first row shows that the table was decoded in its own
    // encoding.
    fx.setKey("Lingua", "2");
    auto w = start({"DaCX"});
    ASSERT_TRUE(w);
    EXPECT_TRUE(fx.messages.isEmpty());
    EXPECT_EQ(w->windowTitle(), "Voltaris system");
    EXPECT_EQ(w->closeButton()->text(), "&Close");
    EXPECT_EQ(w->grid()->horizontalHeaderItem(0)->text(), "Busbar trunking");
    EXPECT_EQ(w->grid()->item(0, 0)->text(), QStringLiteral("Aluminium busbar trunking \u2013 630 A"));
    QDir().mkpath(kPreviews);
    EXPECT_TRUE(w->grab().save(kPreviews + "/frmVoltaris-eng.png"));
}

TEST_F(LintorWindows, RefusalsBeforeAnyWindow)
{
    // The first argument has to be exactly DaCX: none at all, another case, a trailing blank or a
    // leading slash is refused with one box.
    for (const QStringList& args : {QStringList{}, QStringList{"dacx"}, QStringList{"DaCX "}, QStringList{"/DaCX"}}) {
        fx.messages.clear();
        EXPECT_FALSE(Main(state, fx.root(), args)) << args.join('|').toStdString();
        EXPECT_EQ(fx.messages, QStringList{kRefusal});
    }
    fx.messages.clear();
    fx.remove("zebo.INI");
    EXPECT_FALSE(Main(state, fx.root(), {"DaCX"}));
    EXPECT_EQ(fx.messages, QStringList{"ReadFileInit -  0\r\n"});
}

TEST_F(LintorWindows, NoMessageFileShowsNumbers)
{
    // Texts fall back to their own numbers: 1 for the title, 6 for the button, 3 for the first
    // heading. The failed load is reported once, not once per text.
    fx.remove("Msg/LintorIta.msg");
    auto w = start();
    ASSERT_TRUE(w);
    ASSERT_EQ(fx.messages.size(), 1);
    EXPECT_TRUE(fx.messages[0].startsWith("Module1.Message_Refresh\r\nErrore: ")) << fx.messages[0].toStdString();
    EXPECT_EQ(w->windowTitle(), "1");
    EXPECT_EQ(w->closeButton()->text(), "6");
    EXPECT_EQ(w->grid()->horizontalHeaderItem(0)->text(), "3");
}

TEST_F(LintorWindows, EnglishTableMissingEndsEvenWithTheItalianOne)
{
    fx.setKey("Lingua", "2");
    // The Italian table stays in place, so the refusal shows that it is not used as a substitute.
    fx.remove("PDF/Eng/TabellaSbarre_Eng.csv");
    EXPECT_FALSE(Main(state, fx.root(), {"DaCX"}));
    EXPECT_EQ(fx.messages, QStringList{"Busbar table not found: " + fx.path("PDF/Eng/TabellaSbarre_Eng.csv")});
}

TEST_F(LintorWindows, Grid)
{
    auto w = start();
    ASSERT_TRUE(w);
    QTableWidget* g = w->grid();
    // Ten lines less the heading; the blank line keeps its row.
    ASSERT_EQ(g->rowCount(), 9);
    ASSERT_EQ(g->columnCount(), 3);
    EXPECT_EQ(g->horizontalHeaderItem(0)->text(), "Condotto sbarre");
    EXPECT_EQ(g->horizontalHeaderItem(1)->text(), "Corrente");
    EXPECT_EQ(g->horizontalHeaderItem(2)->text(), "");
    EXPECT_EQ(g->item(0, 0)->text(), QStringLiteral("Condotto sbarre in alluminio \u2013 630 A"));
    EXPECT_EQ(g->item(8, 0)->text(), QStringLiteral("Citt\u00E0 \u2013 perch\u00E9"));
    EXPECT_EQ(g->item(8, 1)->text(), QStringLiteral("\u00E0 \u00E8 \u00E9"));
    EXPECT_EQ(g->item(5, 0)->text(), "");  // the blank line
    for (int r = 0; r < 9; ++r) {
        EXPECT_EQ(g->rowHeight(r), 30);
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(g->item(r, c)->foreground().color(), QColor(0, 128, 0)) << r << "," << c;
        EXPECT_FALSE(g->item(r, 0)->flags() & Qt::ItemIsEditable);
        EXPECT_FALSE(g->item(r, 0)->flags() & Qt::ItemIsSelectable);
    }
    // Picture size by row, {} for none. Rows 0 and 6 share RETT and so 9 x 24; row 2 names t2_1600
    // in lower case and still gets its picture; rows 4, 5, 7 and 8 have no profile.
    const QSize sizes[] = {{9, 24}, {35, 25}, {34, 25}, {58, 24}, {}, {}, {9, 24}, {}, {}};
    for (int r = 0; r < 9; ++r) {
        const QTableWidgetItem* item = g->item(r, 2);
        if (sizes[r].isEmpty()) {
            EXPECT_TRUE(!item || item->data(Qt::DecorationRole).isNull()) << r;
            continue;
        }
        ASSERT_TRUE(item) << r;
        EXPECT_EQ(item->data(Qt::DecorationRole).value<QPixmap>().size(), sizes[r]) << r;
    }
    // Shares of 50, 20 and 30 percent: a viewport 500 wide gives 250, 100 and 150. The tolerance
    // of one pixel covers rounding.
    const auto ratio = [g] {
        const int width = g->viewport()->width();
        EXPECT_NEAR(g->columnWidth(0), width * 0.5, 1);
        EXPECT_NEAR(g->columnWidth(1), width * 0.2, 1);
        EXPECT_NEAR(g->columnWidth(2), width * 0.3, 1);
    };
    ratio();
    w->resize(900, 600);
    QApplication::processEvents();
    ratio();
    EXPECT_EQ(g->selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_FALSE(g->isSortingEnabled());
}

TEST_F(LintorWindows, UnknownProfileStopsTheFilling)
{
    // The profile XYZ is unknown. The grid still has a row for each of the three entries, but row
    // 1 gets its two texts without a picture and row 2 stays empty.
    fx.write("PDF/Ita/TabellaSbarre_Ita.csv", "Descrizione;Corrente;Documento;Profilo\r\n"
                                              "Prima;1;Scheda630.pdf;RETT\r\n"
                                              "Profilo ignoto;2;Scheda630.pdf;XYZ\r\n"
                                              "Dopo;3;Scheda630.pdf;RETT\r\n");
    auto w = start();
    ASSERT_TRUE(w);
    ASSERT_EQ(fx.messages.size(), 1);
    EXPECT_TRUE(fx.messages[0].startsWith("Error 326 ("));
    EXPECT_TRUE(fx.messages[0].endsWith(") in procedure RiempiLista of Form frmVoltaris"));
    QTableWidget* g = w->grid();
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->item(0, 0)->text(), "Prima");
    EXPECT_TRUE(g->item(0, 2));
    EXPECT_EQ(g->item(1, 0)->text(), "Profilo ignoto");
    EXPECT_EQ(g->item(1, 1)->text(), "2");
    EXPECT_FALSE(g->item(1, 2));
    EXPECT_FALSE(g->item(2, 0));
    EXPECT_FALSE(g->item(2, 2));
    EXPECT_TRUE(w->isVisible());
    clickCell(*w, 2, 0);  // the entry is read, not the grid
    EXPECT_EQ(fx.readerArguments(), QStringList{fx.path("PDF/Ita/Scheda630.pdf")});
}

TEST_F(LintorWindows, HoverHighlightsTheRowUnderThePointer)
{
    auto w = start();
    ASSERT_TRUE(w);
    QWidget* viewport = w->grid()->viewport();
    EXPECT_EQ(w->highlightedRow(), -1);
    moveTo(viewport, cellCenter(*w, 3, 0));
    EXPECT_EQ(w->highlightedRow(), 3);
    EXPECT_EQ(viewport->cursor().shape(), Qt::PointingHandCursor);
    moveTo(viewport, cellCenter(*w, 4, 1));
    EXPECT_EQ(w->highlightedRow(), 4);
    EXPECT_EQ(viewport->cursor().shape(), Qt::PointingHandCursor);
    ASSERT_TRUE(tavix::test::handlePostedWork());
    QDir().mkpath(kPreviews);
    EXPECT_TRUE(w->grab().save(kPreviews + "/frmVoltaris-hover.png"));
    // The header has its own viewport, so this move has to clear the highlight although the grid's
    // viewport gets no Leave event.
    moveTo(w->grid()->horizontalHeader()->viewport(), QPoint(10, 5));  // onto the header
    EXPECT_EQ(w->highlightedRow(), -1);
    EXPECT_EQ(viewport->cursor().shape(), Qt::ArrowCursor);
    moveTo(viewport, cellCenter(*w, 2, 2));
    EXPECT_EQ(w->highlightedRow(), 2);
    // Sent by hand, because moveTo() leaves the real pointer where it is and Qt has no leaving to
    // report.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(viewport, &leave);
    EXPECT_EQ(w->highlightedRow(), -1);
    EXPECT_EQ(viewport->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(LintorWindows, ClicksStartTheReaderWithTheDocument)
{
    auto w = start();
    ASSERT_TRUE(w);
    // Rows follow kItalianTable. Row 3 holds sub\Scheda2500.pdf there and must reach the reader as
    // PDF/Ita/sub/Scheda2500.pdf.
    const struct {
        const char* name;
        int row, column;
        const char* document;  // nullptr: message 11 and nothing started
    } cases[] = {
        {"first column", 0, 0, "PDF/Ita/Scheda630.pdf"},
        {"third column", 1, 2, "PDF/Ita/Scheda1250.pdf"},
        {"blanks and quotes in the name", 2, 1, "PDF/Ita/Scheda 1600 \"B\".pdf"},
        {"backslash folder", 3, 0, "PDF/Ita/sub/Scheda2500.pdf"},
        {"blank line", 5, 0, nullptr},
        {"missing document", 7, 0, nullptr},
    };
    for (const auto& c : cases) {
        fx.messages.clear();
        // Otherwise readerArguments() could return what the case before left behind.
        QFile::remove(fx.readerOutput());
        clickCell(*w, c.row, c.column);
        if (c.document) {
            EXPECT_EQ(fx.readerArguments(), QStringList{fx.path(c.document)}) << c.name;
            EXPECT_TRUE(fx.messages.isEmpty()) << c.name;
        } else {
            // Nothing signals that a reader did not start, so a pass takes the full 300 ms.
            EXPECT_FALSE(fx.readerRan(300)) << c.name;
            ASSERT_EQ(fx.messages.size(), 1) << c.name;
            EXPECT_TRUE(fx.messages[0].startsWith("Documento non trovato:\n" + fx.path("PDF/Ita/"))) << c.name;
        }
    }
    // messages still holds the box of the last case, so "missing document" has to stay last.
    EXPECT_EQ(fx.messages, QStringList{"Documento non trovato:\n" + fx.path("PDF/Ita/Assente.pdf")});
    // The header starts nothing.
    fx.messages.clear();
    QFile::remove(fx.readerOutput());
    QTest::mouseClick(w->grid()->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_FALSE(fx.readerRan(300));
    EXPECT_TRUE(fx.messages.isEmpty());
}

TEST_F(LintorWindows, ReaderFoundAsXdgOpenOnPath)
{
    fx.removeKey("PDF_READER");
    QDir().mkpath(fx.path("xdgbin"));
    // The copy keeps the execute permission. PATH then holds this folder alone, so the desktop's
    // own xdg-open cannot be picked instead.
    QFile::copy(fx.path("bin/fakereader"), fx.path("xdgbin/xdg-open"));
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", fx.path("xdgbin").toLocal8Bit());
    auto w = start();
    ASSERT_TRUE(w);
    clickCell(*w, 0, 0);
    // This relies on the click starting the reader before it returns; a later start would search
    // the restored PATH.
    qputenv("PATH", savedPath);
    EXPECT_EQ(fx.readerArguments(), QStringList{fx.path("PDF/Ita/Scheda630.pdf")});
}

TEST_F(LintorWindows, NoReaderShowsFrmAcroAndItsButtonOpensTheDownloadPage)
{
    fx.removeKey("PDF_READER");
    QDir().mkpath(fx.path("emptybin"));
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", fx.path("emptybin").toLocal8Bit());
    auto w = start();
    ASSERT_TRUE(w);
    UrlCatcher catcher;
    // 0 clicks a cell, -1 the header: without a reader even a header click shows the dialog,
    // whereas with one it does nothing.
    for (int row : {0, -1}) {
        const bool seen = withModal(
            [&] {
                if (row >= 0)
                    clickCell(*w, row, 0);
                else
                    QTest::mouseClick(w->grid()->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
            },
            [&](FrmAcro& dialog) {
                EXPECT_EQ(dialog.windowTitle(), "Acrobat Reader");
                EXPECT_EQ(dialog.size(), QSize(431, 212));
                EXPECT_TRUE(dialog.isModal());
                EXPECT_EQ(dialog.findChild<QLabel*>("Label1")->text(),
                          "Per la visualizzazione dei documenti occorre un lettore PDF (ad esempio Acrobat Reader).");
                EXPECT_TRUE(dialog.findChild<QLabel*>("Label1")->font().bold());
                EXPECT_TRUE(dialog.findChild<QLabel*>("Label3")->text().startsWith("Attenzione!"));
                EXPECT_EQ(dialog.closeButton()->text(), "&Chiudi");
                EXPECT_EQ(dialog.downloadButton()->iconSize(), QSize(86, 31));
                if (row == 0) {
                    QDir().mkpath(kPreviews);
                    EXPECT_TRUE(dialog.grab().save(kPreviews + "/frmAcro.png"));
                }
                dialog.downloadButton()->click();
                EXPECT_TRUE(dialog.isVisible());  // the dialog stays open
            });
        EXPECT_TRUE(seen) << row;
    }
    qputenv("PATH", savedPath);
    // One address per round, with the host from DOWNLOAD_ITA.
    EXPECT_EQ(catcher.urls, (QList<QUrl>{QUrl("https://lettore.example/products/acrobat/readstep2.html"),
                                         QUrl("https://lettore.example/products/acrobat/readstep2.html")}));
    EXPECT_TRUE(fx.messages.isEmpty());
    EXPECT_FALSE(fx.readerRan(100));
}

// With no PDF application on the desktop, xdg-open says "no method
// available" and ends with status 3: the window says what a missing reader says.
TEST_F(LintorWindows, AnOpenerThatFindsNoApplicationShowsFrmAcro)
{
    fx.removeKey("PDF_READER");
    // Records its argument like the fake reader, then fails with status 3. It is a new file, so it
    // needs the execute permission set below.
    fx.write("xdgbin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$LINTOR_TEST_OUT\"\n"
                                "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n");
    QFile::setPermissions(fx.path("xdgbin/xdg-open"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", fx.path("xdgbin").toLocal8Bit());
    auto w = start();
    ASSERT_TRUE(w);
    // The final true stands for later: the click returns once the opener is started, and the
    // dialog comes only when its failure is noticed.
    const bool seen = withModal([&] { clickCell(*w, 1, 0); },
                                [&](FrmAcro& dialog) {
                                    EXPECT_TRUE(dialog.isModal());
                                    EXPECT_EQ(dialog.findChild<QLabel*>("Label1")->text(),
                                              "Per la visualizzazione dei documenti occorre un lettore PDF (ad "
                                              "esempio Acrobat Reader).");
                                    QDir().mkpath(kPreviews);
                                    QImage picture = w->grab().toImage();
                                    // grab() renders one widget with its children, so the dialog
                                    // has to be painted into the window's picture separately.
                                    QPainter(&picture).drawImage(60, 150, dialog.grab().toImage());
                                    EXPECT_TRUE(picture.save(kPreviews + "/frmAcro-after-opener.png"));
                                },
                                true);
    qputenv("PATH", savedPath);
    EXPECT_TRUE(seen);
    EXPECT_EQ(fx.readerArguments(), QStringList{fx.path("PDF/Ita/Scheda1250.pdf")});
    EXPECT_TRUE(fx.messages.isEmpty()) << fx.messages.join('|').toStdString();
    EXPECT_TRUE(w->isVisible());
}

TEST_F(LintorWindows, EnglishDownloadPageAndAMissingHost)
{
    fx.setKey("Lingua", "2");
    fx.setKey("DOWNLOAD_ENG", "");
    // Fills state without opening the main window, so frmAcro can be tested alone.
    ASSERT_TRUE(StartupChecks(state, fx.root(), {"DaCX"}));
    UrlCatcher catcher;
    FrmAcro dialog(state);
    dialog.show();
    EXPECT_EQ(dialog.closeButton()->text(), "&Close");
    dialog.downloadButton()->click();
    EXPECT_TRUE(catcher.urls.isEmpty());
    ASSERT_EQ(fx.messages.size(), 1);
    EXPECT_TRUE(fx.messages[0].endsWith(") in procedure cmdAcroReader_Click of Form frmAcro"));
    // The same dialog now opens the page, so the host is read at each click and not kept from when
    // the dialog was built.
    state.config.downloadEng = "reader.example";
    dialog.downloadButton()->click();
    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl("https://reader.example/products/acrobat/readstep2.html")});
}

TEST_F(LintorWindows, ReaderThatCannotStart)
{
    // The script exists and is executable but its interpreter is missing, so the start fails
    // during the click and the box is there without waiting.
    fx.setKey("PDF_READER", fx.path("bin/brokenreader"));
    auto w = start();
    ASSERT_TRUE(w);
    clickCell(*w, 0, 0);
    ASSERT_EQ(fx.messages.size(), 1);
    EXPECT_TRUE(fx.messages[0].startsWith("Error ")) << fx.messages[0].toStdString();
    EXPECT_TRUE(fx.messages[0].endsWith(") in procedure Tabulo1_CellClick of Form frmVoltaris"));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(LintorWindows, CloseEndsTheWindow)
{
    auto w = start();
    ASSERT_TRUE(w);
    w->closeButton()->click();
    // w still owns the window, so closing must hide it and not delete it.
    EXPECT_FALSE(w->isVisible());
}

#include "LintorWindowsTest.moc"
