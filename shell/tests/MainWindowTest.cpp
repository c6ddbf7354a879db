// The main window: closing order, tip, language switch, placement, the
// open commands and the drawing windows in its frame.

#include "core/FileDialogs.h"
#include "core/Messages.h"
#include "core/VarGlob.h"
#include "host/DrawingWindow.h"
#include "host/QtTranslations.h"
#include "host/ShellWindows.h"
#include "host/Version.h"
#include "host/placeholders/Placeholders.h"
#include "platform/db/Database.h"
#include "platform/settings/IniFile.h"
#include "shell/Placement.h"
#include "shell/Tip.h"
#include "shell/tests/ShellFixture.h"
#include "tests/support/TestApp.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

namespace tavix::test {

namespace {

using MainWindowTest = ShellFixture;

// Returned as the default for a key that is absent, so that a value not yet written can be told
// from an empty one or from "0".
const QString kUnset = QStringLiteral("<unset>");

QString stored(const settings::SettingsStore& s, const char* section, const char* key)
{
    return s.get(QStringLiteral("Tavix"), QLatin1String(section), QLatin1String(key), kUnset);
}

// Every action and menu of the window that carries a message number.
QList<QObject*> numbered(QWidget* w)
{
    // The search is recursive, so submenus and toolbar buttons are found as well. "msg" holds the
    // number of a caption and "msgTip" that of a tooltip; one object may have both. The pointers
    // hold only as long as the window lives.
    QList<QObject*> out;
    const auto objects = w->findChildren<QObject*>();
    for (QObject* o : objects)
        if ((qobject_cast<QAction*>(o) || qobject_cast<QMenu*>(o))
            && (o->property("msg").isValid() || o->property("msgTip").isValid()))
            out << o;
    return out;
}

// A menu keeps its text as a title, an action as text. Pass only one of these two kinds: whatever
// is not a menu is used as an action without a check.
QString menuText(QObject* o)
{
    if (auto* m = qobject_cast<QMenu*>(o))
        return m->title();
    return qobject_cast<QAction*>(o)->text();
}

// The titles are taken in their order on the bar, so comparing two lists also notices menus that
// are moved, added or left behind.
QStringList menuBarTitles(MDIForm1& w)
{
    QStringList out;
    const auto actions = w.menuBar()->actions();
    for (QAction* a : actions)
        out << a->text();
    return out;
}

}  // namespace

TEST_F(MainWindowTest, ClosingAsksTheDrawingWindowFirstAndCancelKeepsEverythingOpen)
{
    auto w = start(shippedOptions());
    ASSERT_TRUE(w);
    w->mnuModelli_Click();
    DrawingWindow* child = w->drawingWindow();
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(w->Toolbar1->isVisible());
    EXPECT_NE(menuBarTitles(*w),
              QStringList({w->mnuFile->title(), w->mnuArchivi->title(), w->mnuTools->title(), w->mnuHelp->title()}));

    // The question comes while the databases are still open.
    bool dbOpenAtQuestion = false;
    // Takes over from the presenter in place until now, so it has to record the request in boxes
    // itself. The pointer is tested before isOpen() because it is null once the databases are
    // gone.
    ui::SetBoxPresenter([&](const ui::BoxRequest& r) {
        boxes << r;
        dbOpenAtQuestion = Glob().DbPrincipale && Glob().DbPrincipale->isOpen();
        return QMessageBox::Cancel;
    });
    EXPECT_FALSE(w->close());
    Pump();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, Mess(49));
    EXPECT_EQ(boxes[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_TRUE(dbOpenAtQuestion);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->drawingWindow(), child);
    ASSERT_TRUE(Glob().DbPrincipale && Glob().DbPersonale);
    EXPECT_TRUE(Glob().DbPrincipale->isOpen());
    // A cancelled closing must not store the placement either, or the settings would change
    // although the window stays.
    EXPECT_EQ(stored(store(), "Settings", "MainWidth"), kUnset);

    // No: the drawing window goes, then the main window closes.
    ui::SetBoxPresenter([&](const ui::BoxRequest& r) {
        boxes << r;
        return QMessageBox::No;
    });
    EXPECT_TRUE(w->close());
    Pump();
    // Two in all, one from the cancelled attempt and one from this: a single closing asks a single
    // time, although it closes two windows.
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(Glob().DbPrincipale);
    EXPECT_FALSE(Glob().DbPersonale);
    // Together with the unset value after Cancel, this shows that the placement is written only by
    // a closing that goes through.
    EXPECT_NE(stored(store(), "Settings", "MainWidth"), kUnset);
}

TEST_F(MainWindowTest, ADrawingWindowReplacesMenusAndToolbarUntilItCloses)
{
    auto w = start(shippedOptions());
    ASSERT_TRUE(w);
    // Kept from before the drawing window opens, to be compared with the bar once that window is
    // gone.
    const QStringList own = menuBarTitles(*w);
    // The button is pressed under the mouse; the mouse then works in the drawing window.
    QWidget* bottone = w->Toolbar1->widgetForAction(w->button(QStringLiteral("Batteria")));
    ASSERT_NE(bottone, nullptr);
    bottone->setAttribute(Qt::WA_UnderMouse, true);  // what the mouse's entering sets
    w->mnuBatteria_Click();
    ASSERT_NE(w->drawingWindow(), nullptr);
    // Moves the pointer off the toolbar, so that the button has no reason to look hovered when the
    // toolbar comes back.
    QCursor::setPos(w->mapToGlobal(w->rect().center()));
    Pump();
    EXPECT_EQ(menuBarTitles(*w), QStringList({Mess(31)}));
    // The drawing window's title is added in brackets to the main caption and has to vanish again
    // when that window closes.
    EXPECT_EQ(w->windowTitle(), MainCaption() + QStringLiteral(" - [") + Mess(235) + u']');
    EXPECT_EQ(qobject_cast<placeholder::frmMain*>(w->drawingWindow()), nullptr);  // not a panel window

    answers = {QMessageBox::Yes};
    EXPECT_TRUE(w->drawingWindow()->close());
    Pump();
    EXPECT_EQ(w->drawingWindow(), nullptr);
    EXPECT_EQ(menuBarTitles(*w), own);
    EXPECT_TRUE(w->Toolbar1->isVisible());
    // The attribute was set by hand above, so this fails unless something cleared it while the
    // toolbar was hidden or when it came back.
    EXPECT_FALSE(bottone->underMouse());  // no hover look left over
    EXPECT_EQ(w->windowTitle(), MainCaption());
    EXPECT_TRUE(Glob().DbPrincipale && Glob().DbPrincipale->isOpen());
}

// Three starts share one settings store, and "GiaVisto" leads from one to the next: unset shows
// the tip and closing it unticked stores "0"; "0" shows it again and closing it ticked stores "1";
// "1" keeps it away at the start. The blocks destroy one window before the next is made.
TEST_F(MainWindowTest, TipAppearsOnceAndNotAfterDontShowIsTicked)
{
    {
        auto w = start(shippedOptions());
        ASSERT_TRUE(w);
        frmTip* tip = w->tipWindow();
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(tip->isVisible());
        EXPECT_EQ(tip->windowTitle(), Mess(311));
        EXPECT_EQ(tip->Label1->text(), Mess(312) + u'\n' + Mess(313) + u'/' + Mess(297));
        tip->cmdClose->click();
        Pump();
        EXPECT_EQ(w->tipWindow(), nullptr);
        EXPECT_EQ(stored(store(), "Tip", "GiaVisto"), QStringLiteral("0"));
        // Shown again, the window does not show the tip a second time.
        w->hide();
        w->show();
        Pump();
        EXPECT_EQ(w->tipWindow(), nullptr);
        w->close();
    }
    {
        // Fresh globals stand for a new run of the program, so that only what was stored can
        // influence the second start.
        Glob() = VarGlob{};
        auto w = start(shippedOptions());
        ASSERT_TRUE(w);
        ASSERT_NE(w->tipWindow(), nullptr);  // "0": it comes back
        w->tipWindow()->chkNoshow->setChecked(true);
        w->tipWindow()->cmdClose->click();
        Pump();
        EXPECT_EQ(stored(store(), "Tip", "GiaVisto"), QStringLiteral("1"));
        w->close();
    }
    {
        Glob() = VarGlob{};
        auto w = start(shippedOptions());
        ASSERT_TRUE(w);
        EXPECT_EQ(w->tipWindow(), nullptr);
        // The menu still shows it.
        w->mnuTip->trigger();
        Pump();
        ASSERT_NE(w->tipWindow(), nullptr);
        EXPECT_TRUE(w->tipWindow()->isVisible());
        w->close();
    }
}

TEST_F(MainWindowTest, LanguageSwitchStoresBothPlacesAndRetranslatesByNumber)
{
    auto w = start(shippedOptions());
    ASSERT_TRUE(w);
    if (w->tipWindow())
        w->tipWindow()->close();
    Pump();
    // Collected before the switch, so that the loop below looks at the same objects afterwards and
    // finds out whether they were given new texts in place.
    const QList<QObject*> objects = numbered(w.get());
    // Guards the loop below against passing because nothing was found.
    ASSERT_GE(objects.size(), 20);

    w->button(QStringLiteral("English"))->trigger();
    EXPECT_EQ(Glob().CodiceLingua, 2);
    // The language is kept in two places, the settings store and the ini file, and the two must
    // agree after a switch.
    EXPECT_EQ(stored(store(), "Corrente", "Lingua"), QStringLiteral("2"));
    EXPECT_EQ(settings::IniFile(Glob().FileIni).readInt(QStringLiteral("SETTINGS"), QStringLiteral("Lingua"), 0), 2);
    EXPECT_TRUE(w->button(QStringLiteral("English"))->isChecked());
    EXPECT_FALSE(w->button(QStringLiteral("Italiano"))->isChecked());
    EXPECT_TRUE(Glob().FileHelp.endsWith(QStringLiteral("TavixEng.hlp")));
    EXPECT_TRUE(w->Picture1->file().endsWith(QStringLiteral("ScTvIng.svg")));
    // No override cursor may be left behind once the switch is done, or the whole application
    // would keep showing it.
    EXPECT_FALSE(QApplication::overrideCursor());

    // Every numbered menu and tooltip now holds the English text, among
    // them the menus whose Italian text had no "&".
    for (QObject* o : objects) {
        // A missing property converts to 0, so an object that has only a tooltip number skips this
        // check, and one that has only a caption number skips the next. The expected caption goes
        // through MenuCaption because a menu's text is not always the bare message.
        if (const int n = o->property("msg").toInt(); n > 0) {
            EXPECT_EQ(menuText(o), MenuCaption(Mess(n))) << n;
        }
        if (const int n = o->property("msgTip").toInt(); n > 0) {
            EXPECT_EQ(qobject_cast<QAction*>(o)->toolTip(), Mess(n)) << n;
        }
    }
    EXPECT_EQ(w->mnuRecupera->text(), QStringLiteral("&Recover models from earlier versions"));
    EXPECT_EQ(w->mnuTip->text(), QStringLiteral("&Tip"));
    EXPECT_EQ(w->button(QStringLiteral("Nuovo"))->toolTip(), QStringLiteral("New panel"));
    EXPECT_EQ(w->button(QStringLiteral("Modelli"))->toolTip(), QStringLiteral("Cut-out models"));
    // The un-numbered ones stay.
    EXPECT_EQ(w->mnuLing[0]->text(), QStringLiteral("&Italiano"));
    EXPECT_EQ(w->mnuLing[1]->text(), QStringLiteral("&English"));
    EXPECT_EQ(w->mnuToolEmail->text(), QStringLiteral("&E-mail"));
    EXPECT_EQ(w->button(QStringLiteral("Italiano"))->toolTip(), QStringLiteral("Italiano"));
    EXPECT_EQ(w->button(QStringLiteral("English"))->toolTip(), QStringLiteral("English"));
    EXPECT_EQ(w->windowTitle(), MainCaption());

    // And back from the menu.
    w->mnuLing[0]->trigger();
    // The way back is checked from the menu, the way there from the toolbar button, so both
    // entries are covered.
    EXPECT_EQ(stored(store(), "Corrente", "Lingua"), QStringLiteral("1"));
    EXPECT_EQ(w->mnuFileNew->text(), QStringLiteral("Nu&ovo"));
    EXPECT_EQ(w->button(QStringLiteral("Nuovo"))->toolTip(), QStringLiteral("Nuovo pannello"));
}

// Qt's own texts follow the program's language: a message box's buttons
// read "Sì", "No", "Annulla" in Italian and "Yes", "No", "Cancel" in English.
TEST_F(MainWindowTest, StandardButtonsSpeakTheProgramsLanguage)
{
    auto w = start(shippedOptions());
    ASSERT_TRUE(w);
    ASSERT_EQ(Glob().CodiceLingua, 1);
    // Makes a new box for each call, so that the button texts are built in the language current at
    // that moment. The "&" of the keyboard mnemonic is removed because only the word matters here.
    auto texts = [] {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Tavix"), QStringLiteral("Salvare le modifiche?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QStringList out;
        for (auto b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            out << box.button(b)->text().remove(u'&');
        return out;
    };
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Sì"), QStringLiteral("No"), QStringLiteral("Annulla")}));
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Tavix"), Mess(72),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Shown without exec(), so the test is not blocked; the events are then processed so that
        // the box is laid out and painted before it is grabbed.
        box.show();
        QCoreApplication::processEvents();
        const QString dir = QStringLiteral(TAVIX_PROGRAM_DIR "/../screenshots");
        QDir().mkpath(dir);
        EXPECT_TRUE(box.grab().save(dir + QStringLiteral("/message-box-italian.png")));
    }

    // The argument is the index in the language menu, one less than CodiceLingua: 1 chooses
    // English (2) and 0 Italian (1).
    w->mnuLing_Click(1);
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel")}));
    w->mnuLing_Click(0);
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Sì"), QStringLiteral("No"), QStringLiteral("Annulla")}));
}

// Qt's dates and numbers take the program's language, and the system's
// country only when the system speaks that language too.
TEST(ProgramLocale, TheSystemsCountryOnlyInTheProgramsLanguage)
{
    // The first row keeps Switzerland because an it_CH system speaks Italian too; with en_US the
    // Italian program falls back to it_IT. English falls back to en_GB in the same way. Code 0, no
    // language chosen, gives Italian, and a "C" system counts as speaking neither language.
    const struct {
        int lingua;
        const char *system, *expected;
    } cases[] = {
        {1, "it_CH", "it_CH"}, {1, "en_US", "it_IT"}, {0, "C", "it_IT"},
        {2, "en_US", "en_US"}, {2, "it_IT", "en_GB"}, {2, "C", "en_GB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramLocale(c.lingua, QLocale(QLatin1String(c.system))).name(), QLatin1String(c.expected))
            << c.lingua << " " << c.system;
}

TEST_F(MainWindowTest, ChoosingTheCurrentLanguageDoesNothing)
{
    auto w = start(shippedOptions());
    ASSERT_TRUE(w);
    const QByteArray ini = ReadFile(Glob().FileIni);
    const QStringList messages = Glob().Messaggi;
    Glob().Messaggi[1] = QStringLiteral("marker");  // a reload would replace it
    w->mnuLing[0]->trigger();
    w->button(QStringLiteral("Italiano"))->trigger();
    EXPECT_EQ(Glob().Messaggi[1], QStringLiteral("marker"));
    // Not even the current language is written: the key was absent before and must still be
    // absent, just as the ini file must keep its exact bytes.
    EXPECT_EQ(stored(store(), "Corrente", "Lingua"), kUnset);
    EXPECT_EQ(ReadFile(Glob().FileIni), ini);
    // Triggering a checkable action can switch it off, so the button of the current language must
    // still be checked after being pressed again.
    EXPECT_TRUE(w->button(QStringLiteral("Italiano"))->isChecked());
    EXPECT_FALSE(QApplication::overrideCursor());
}

// Three starts on one store: a normal window stores its position and size, a maximised one the
// size it then has, and a minimised one leaves the stored values as they were.
TEST_F(MainWindowTest, ClosingStoresThePlacementUnlessMinimised)
{
    {
        auto w = start(shippedOptions());
        ASSERT_TRUE(w);
        w->move(40, 30);
        w->resize(700, 500);
        Pump();
        EXPECT_TRUE(w->close());
        const Placement p = ReadPlacement(store());
        // Compared with the position the window reports, not with 40 and 30, since the window
        // system may place it elsewhere.
        EXPECT_EQ(p.left, w->pos().x());
        EXPECT_EQ(p.top, w->pos().y());
        EXPECT_EQ(p.width, 700);
        EXPECT_EQ(p.height, 500);
    }
    {
        Glob() = VarGlob{};
        auto w = start(shippedOptions());
        ASSERT_TRUE(w);
        EXPECT_EQ(w->width(), 700);  // the stored placement comes back
        w->showMaximized();
        Pump();
        const QSize maximised = w->size();
        EXPECT_TRUE(w->close());
        EXPECT_EQ(ReadPlacement(store()).width, maximised.width());
        EXPECT_EQ(ReadPlacement(store()).height, maximised.height());
    }
    {
        Glob() = VarGlob{};
        auto s = store();
        // Plants a width that differs from the maximised one stored before, so that any write by
        // the minimised window would be noticed.
        s.set(QStringLiteral("Tavix"), QStringLiteral("Settings"), QStringLiteral("MainWidth"), QStringLiteral("640"));
        auto w = start(shippedOptions());
        ASSERT_TRUE(w);
        w->showMinimized();
        Pump();
        ASSERT_TRUE(w->isMinimized());
        EXPECT_TRUE(w->close());
        EXPECT_EQ(stored(store(), "Settings", "MainWidth"), QStringLiteral("640"));
        EXPECT_FALSE(Glob().DbPrincipale);  // the rest of the closing still ran
    }
}

TEST_F(MainWindowTest, OpenMapsATypedDxfNameToTvxAndCancelClearsTheName)
{
    auto w = start(shippedOptions());
    ASSERT_TRUE(w);
    // An empty answer stands for a cancelled dialog.
    openAnswer.clear();
    w->mnuFileOpen_Click();
    EXPECT_EQ(w->drawingWindow(), nullptr);
    ASSERT_EQ(openRequests.size(), 1);
    EXPECT_EQ(openRequests[0].title, Mess(71));
    EXPECT_EQ(openRequests[0].folder, Glob().PathProgetti);
    EXPECT_EQ(openRequests[0].defaultSuffix, QStringLiteral("tvx"));
    EXPECT_EQ(openRequests[0].filter, QStringLiteral("Files Tavix (*.tvx *.TVX)"));

    // The upper-case suffix shows that the mapping ignores case: x.DXF becomes x.tvx in the same
    // folder.
    openAnswer = tmp.filePath("Progetti/x.DXF");
    w->button(QStringLiteral("Apri"))->trigger();
    auto* panel = qobject_cast<placeholder::frmMain*>(w->drawingWindow());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->NomeFile(), tmp.filePath("Progetti/x.tvx"));
    // A panel opened under a name does not count as new, unlike one made with File > New.
    EXPECT_FALSE(panel->Nuovo());

    answers = {QMessageBox::No};
    EXPECT_TRUE(panel->close());
    Pump();
    EXPECT_EQ(w->drawingWindow(), nullptr);
}

// File > New and File > Open carry the platform's keys, which work in the
// window, as they do in the drawing windows.
TEST_F(MainWindowTest, NewAndOpenAnswerTheirKeys)
{
    auto w = start(shippedOptions());
    ASSERT_TRUE(w);
    const std::pair<QAction*, QKeySequence::StandardKey> voci[] = {{w->mnuFileNew, QKeySequence::New},
                                                                   {w->mnuFileOpen, QKeySequence::Open}};
    // A standard key may have several bindings on a platform, and the action must carry them all,
    // not just the first.
    for (const auto& [a, key] : voci)
        for (const QKeySequence& k : QKeySequence::keyBindings(key))
            EXPECT_TRUE(a->shortcuts().contains(k)) << a->text().toStdString() << " " << k.toString().toStdString();

    int asked = 0;
    // Counts the request and declines it, so that Ctrl+N can be seen to arrive without a panel
    // opening, which would replace the menus before Ctrl+O is tried.
    ShellWindows().sceltaArmadio = [&](QWidget*, const GeometriaPannello&) -> std::optional<GeometriaPannello> {
        ++asked;
        return std::nullopt;
    };
    // The tip is closed first, as it could otherwise be the active window in place of the main
    // one.
    if (frmTip* tip = w->tipWindow()) {
        tip->cmdClose->click();
        Pump();
    }
    openAnswer.clear();
    w->activateWindow();
    // Qt matches window shortcuts only in the active window, so key presses sent earlier would
    // trigger nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(w.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(asked, 1);
    QTest::keyClick(w.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(openRequests.size(), 1);
    EXPECT_EQ(w->drawingWindow(), nullptr);
}

namespace {

// What File > Open shows, read while it is open and then cancelled.
struct OpenDialogSeen {
    QString lookIn, fileType, folderType, date, size;
    QSize dialogSize;
    int viewportWidth = 0;
    QList<int> widths, needed;  // each column's width and the width its texts need
};

// The row named name in the list's folder once its kind is known (the list
// is read by another thread), else an invalid index.
QModelIndex shownRow(const QTreeView* list, const QString& name)
{
    // Columns as used here and below: 0 name, 1 size, 2 kind, 3 date. An empty kind means that the
    // row is not filled in yet, so the caller has to ask again later.
    const QAbstractItemModel* m = list->model();
    for (int r = 0; r < m->rowCount(list->rootIndex()); ++r) {
        const QModelIndex i = m->index(r, 0, list->rootIndex());
        if (i.data().toString() == name)
            return i.siblingAtColumn(2).data().toString().isEmpty() ? QModelIndex() : i;
    }
    return {};
}

// The dialog opens on folder, which holds the folder "Armadi"; the file
// quadro.tvx arrives while it is open, as one saved by another program.
OpenDialogSeen seeOpenDialog(MDIForm1& w, const QString& folder)
{
    OpenDialogSeen seen;
    // 0 waits for the folder "Armadi" to be listed, 1 waits for the new file with its date, 2
    // means that everything was read and the dialog dismissed.
    int step = 0;
    // The open command blocks in the dialog's own event loop, so the dialog can only be watched
    // from a timer that fires inside that loop.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* list = dialog ? dialog->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
        // Ticks before the dialog is up, or after it was dismissed, have nothing to do.
        if (!list || step == 2)
            return;
        const QModelIndex sub = shownRow(list, QStringLiteral("Armadi"));
        const QModelIndex file = shownRow(list, QStringLiteral("quadro.tvx"));
        // The file is written only after the folder has been listed, so the dialog must notice it
        // as a change and cannot have read it at the start.
        if (step == 0 && sub.isValid()) {
            QFile f(folder + QStringLiteral("/quadro.tvx"));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            // 3000 bytes are 3000 / 1024 = 2.93 KiB, the size the caller expects in the notation
            // of the language.
            f.write(QByteArray(3000, 'x'));
            // Without the flush the bytes would be written when the file closes, after the date is
            // set, and would replace that date by the current time.
            f.flush();
            EXPECT_TRUE(f.setFileTime(QDateTime(QDate(2025, 12, 17), QTime(9, 30)), QFileDevice::FileModificationTime));
            step = 1;
        } else if (step == 1 && file.isValid() && file.siblingAtColumn(3).data().toString().contains(u"2025")) {
            // The row may first show the moment the file was created, so this step waits until the
            // year of the set date is displayed. Events still pending are then handled, so that
            // the columns have their final widths when measured.
            QCoreApplication::processEvents();
            const QAbstractItemModel* m = list->model();
            const QModelIndex root = list->rootIndex();
            seen.lookIn = dialog->labelText(QFileDialog::LookIn);
            seen.fileType = dialog->labelText(QFileDialog::FileType);
            seen.folderType = sub.siblingAtColumn(2).data().toString();
            seen.size = file.siblingAtColumn(1).data().toString();
            seen.date = file.siblingAtColumn(3).data().toString();
            seen.dialogSize = dialog->size();
            seen.viewportWidth = list->viewport()->width();
            for (int c = 0; c < m->columnCount(root); ++c) {
                seen.widths << list->header()->sectionSize(c);
                // Starts from the width of the column's heading and grows to that of the widest
                // cell, so a heading longer than its cells counts too.
                int needed = list->header()->sectionSizeHint(c);
                for (int r = 0; r < m->rowCount(root); ++r)
                    needed = std::max(needed, list->sizeHintForIndex(m->index(r, c, root)).width());
                seen.needed << needed;
            }
            const QString dir = QStringLiteral(TAVIX_PROGRAM_DIR "/../screenshots");
            QDir().mkpath(dir);
            // The locale in the name keeps the pictures of the two languages apart.
            dialog->grab().save(dir + QStringLiteral("/open-dialog-") + QLocale().name() + QStringLiteral(".png"));
            step = 2;
            // Ends the dialog's event loop, so that the blocked open command returns. The step is
            // set before, so later ticks are ignored.
            dialog->reject();
        }
    });
    poll.start(20);
    // A cancelled dialog opens nothing.
    Glob().PathProgetti = folder;
    w.mnuFileOpen_Click();
    // Tells a dialog that was read from one that closed early or was not shown, which would leave
    // the fields empty.
    EXPECT_EQ(step, 2);
    // Removed so that the next call on the same folder again starts without the file.
    QFile::remove(folder + QStringLiteral("/quadro.tvx"));
    EXPECT_EQ(w.drawingWindow(), nullptr);
    return seen;
}

}  // namespace

// Qt's file dialog in the program's language: its own labels, the kind of a
// folder, a file's date and size; and wide enough for all its columns.
TEST_F(MainWindowTest, OpenDialogSpeaksTheProgramsLanguageAndShowsEveryColumn)
{
    auto w = start(shippedOptions());
    ASSERT_TRUE(w);
    ASSERT_EQ(Glob().CodiceLingua, 1);
    if (w->tipWindow())
        w->tipWindow()->close();
    const QString folder = tmp.filePath("Cartella dei progetti");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Armadi")));
    // An empty presenter takes away the prepared answers of the fixture, so that the real dialog
    // opens for seeOpenDialog to read.
    ui::SetOpenFilePresenter({});

    const struct {
        int lingua;
        const char *lookIn, *fileType, *folderType, *date, *size;
    } cases[] = {
        {1, "Cerca in:", "File di tipo:", "Cartella", "17 dic 2025 09:30", "2,93 KiB"},
        {2, "Look in:", "Files of type:", "Folder", "17 Dec 2025 09:30", "2.93 KiB"},
    };
    for (const auto& c : cases) {
        // The menu index is one less than the language code. The first row chooses the language
        // already in use, which changes nothing; the second switches to English.
        w->mnuLing_Click(c.lingua - 1);
        const OpenDialogSeen seen = seeOpenDialog(*w, folder);
        EXPECT_EQ(seen.lookIn, QLatin1String(c.lookIn)) << c.lingua;
        EXPECT_EQ(seen.fileType, QLatin1String(c.fileType)) << c.lingua;
        EXPECT_EQ(seen.folderType, QLatin1String(c.folderType)) << c.lingua;
        EXPECT_EQ(seen.date, QLatin1String(c.date)) << c.lingua;
        EXPECT_EQ(seen.size, QLatin1String(c.size)) << c.lingua;
        // Its size, within the (small) screen of the tests.
        const QSize room = w->screen()->availableSize() * 9 / 10;
        EXPECT_GE(seen.dialogSize.width(), std::min(kFileDialogWidth, room.width())) << c.lingua;
        EXPECT_GE(seen.dialogSize.height(), std::min(kFileDialogHeight, room.height())) << c.lingua;
        // Every column as wide as its texts, and all of them within the list.
        ASSERT_EQ(seen.widths.size(), 4) << c.lingua;
        int total = 0;
        for (int col = 0; col < 4; ++col) {
            EXPECT_GE(seen.widths[col], seen.needed[col]) << c.lingua << " column " << col;
            total += seen.widths[col];
        }
        EXPECT_LE(total, seen.viewportWidth) << c.lingua;
    }
}

TEST_F(MainWindowTest, OpenDxfAsksFirstAndUsesTheDxfFilter)
{
    auto w = start(shippedOptions());
    ASSERT_TRUE(w);
    // Forgets boxes recorded during the start, so that the count below covers this command alone.
    boxes.clear();
    answers = {QMessageBox::No};
    w->mnuFileOpenDXF->trigger();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, Mess(294) + u'\n' + Mess(295) + u'\n' + Mess(296));
    EXPECT_EQ(boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    // After No the file dialog must not come up at all, so the question has to be asked before it.
    EXPECT_TRUE(openRequests.isEmpty());

    answers = {QMessageBox::Yes};
    openAnswer = tmp.filePath("Progetti/quadro.dxf");
    w->mnuFileOpenDXF->trigger();
    ASSERT_EQ(openRequests.size(), 1);
    EXPECT_EQ(openRequests[0].filter, QStringLiteral("Files DXF (*.dxf *.DXF)"));
    EXPECT_EQ(openRequests[0].defaultSuffix, QStringLiteral("dxf"));
    auto* panel = qobject_cast<placeholder::frmMain*>(w->drawingWindow());
    ASSERT_NE(panel, nullptr);
    // As with File > Open, the panel takes the drawing's name with the program's own suffix:
    // quadro.dxf gives quadro.tvx, so a save does not aim at the DXF file.
    EXPECT_EQ(panel->NomeFile(), tmp.filePath("Progetti/quadro.tvx"));
}

TEST_F(MainWindowTest, NewPanelOnlyAfterTheCatalogueIsConfirmed)
{
    auto w = start(shippedOptions());
    ASSERT_TRUE(w);
    int asked = 0;
    bool confirm = false;
    // Reads confirm by reference, so the same hook declines the first request and accepts the
    // second. The zeros checked inside show that a new panel starts from an empty geometry and not
    // from an earlier choice.
    ShellWindows().sceltaArmadio = [&](QWidget* owner,
                                       const GeometriaPannello& attuale) -> std::optional<GeometriaPannello> {
        ++asked;
        EXPECT_EQ(owner, w.get());
        EXPECT_EQ(attuale.iSerie, 0);
        EXPECT_EQ(attuale.Larmadio, 0.0);
        if (!confirm)
            return std::nullopt;
        return attuale;
    };
    w->mnuFileNew->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(w->drawingWindow(), nullptr);

    confirm = true;
    w->button(QStringLiteral("Nuovo"))->trigger();
    EXPECT_EQ(asked, 2);
    auto* panel = qobject_cast<placeholder::frmMain*>(w->drawingWindow());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->Nuovo());
    // A new panel has no file name yet.
    EXPECT_EQ(panel->NomeFile(), QString());
    // While it is open, no second drawing window opens.
    w->mnuModelli_Click();
    // The same pointer shows that the open panel was neither replaced nor closed by the refused
    // command.
    EXPECT_EQ(w->drawingWindow(), panel);
}

TEST_F(MainWindowTest, PanelExitClosesThePanelThenTheMainWindow)
{
    auto w = start(shippedOptions());
    ASSERT_TRUE(w);
    // Returns the geometry it was given, which counts as confirming the choice, so the panel
    // opens.
    ShellWindows().sceltaArmadio = [](QWidget*, const GeometriaPannello& attuale) {
        return std::optional<GeometriaPannello>(attuale);
    };
    w->mnuFileNew_Click();
    ASSERT_NE(w->drawingWindow(), nullptr);
    // value(0) gives null for an empty list, so a window without menus fails at the next check
    // instead of crashing.
    QMenu* file = w->drawingWindow()->menus().value(0);
    ASSERT_NE(file, nullptr);
    // Taken by position, so the exit entry must stay the last one in the panel's first menu; the
    // text check below catches a changed order.
    QAction* exit = file->actions().last();
    EXPECT_EQ(exit->text(), MenuCaption(Mess(33)));
    answers = {QMessageBox::No};
    // The exit entry belongs to the panel but goes on to close the main window, and with it the
    // databases.
    exit->trigger();
    Pump();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(Glob().DbPrincipale);
}

// An empty store gives 0, 0, 800, 560. Then "abc" is no number and falls back to 0, "25" is taken,
// "1024.4" becomes 1024 and the empty height falls back to 560: one bad value does not spoil the
// others.
TEST(Placement, ReadsEachValueWithItsOwnDefault)
{
    QTemporaryDir dir;
    settings::SettingsStore s(dir.path());
    const Placement d = ReadPlacement(s);
    EXPECT_EQ(d.rect(), QRect(0, 0, 800, 560));
    s.set(QStringLiteral("Tavix"), QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("abc"));
    s.set(QStringLiteral("Tavix"), QStringLiteral("Settings"), QStringLiteral("MainTop"), QStringLiteral("25"));
    s.set(QStringLiteral("Tavix"), QStringLiteral("Settings"), QStringLiteral("MainWidth"), QStringLiteral("1024.4"));
    s.set(QStringLiteral("Tavix"), QStringLiteral("Settings"), QStringLiteral("MainHeight"), QStringLiteral(""));
    EXPECT_EQ(ReadPlacement(s).rect(), QRect(0, 25, 1024, 560));
}

TEST(Placement, OffEveryScreenIsPulledBack)
{
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    // From 1900 with a width of 800 it covers the last 20 columns of the first screen and 780 of
    // the second.
    const Placement on{1900, 100, 800, 560};
    EXPECT_EQ(OnScreen(on, screens).rect(), on.rect());  // spans two screens: stays
    // Wholly outside, it moves to the corner of the first screen and keeps its size. The next one,
    // 4000 by 2000, is also cut down to that screen's 1920 by 1080. With no screens known the
    // placement is returned as it is.
    EXPECT_EQ(OnScreen({5000, 3000, 800, 560}, screens).rect(), QRect(0, 0, 800, 560));
    EXPECT_EQ(OnScreen({-5000, -3000, 4000, 2000}, screens).rect(), QRect(0, 0, 1920, 1080));
    EXPECT_EQ(OnScreen({10, 10, 800, 560}, {}).rect(), QRect(10, 10, 800, 560));
}

TEST(HomePictureTest, DrawnAheadItLooksAsDrawnAtThePaint)
{
    // This test has no fixture to create the application object, which Qt needs before any widget
    // is made.
    app();
    const QString file = QStringLiteral(TAVIX_SOURCE_DIR "/data/pictures/ScTvIta.svg");
    struct Caso {
        QSize preparata, mostrata;
    };
    // In the first case the picture is shown at the size it was prepared for. In the second it was
    // prepared for 640 by 400 but is shown at 500 by 500, so reusing the prepared drawing by
    // stretching or cropping it would show up as a difference.
    for (const Caso& c : {Caso{{640, 400}, {640, 400}}, Caso{{640, 400}, {500, 500}}}) {
        SCOPED_TRACE(c.mostrata.width());
        HomePicture ahead, atPaint;
        ASSERT_TRUE(ahead.load(file));
        ASSERT_TRUE(atPaint.load(file));
        ahead.resize(c.preparata);
        ahead.prepare();
        ahead.resize(c.mostrata);
        atPaint.resize(c.mostrata);
        // Compares whole images, so a single differing pixel fails the test.
        EXPECT_EQ(ahead.grab().toImage(), atPaint.grab().toImage());
    }
}

}  // namespace tavix::test
