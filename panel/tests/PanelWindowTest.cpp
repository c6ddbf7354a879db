// The panel window offscreen, with the engine headless and every dialog
// scripted: new panel, save, close, reopen; New cancelled; failed loads;
// origin and door side.

#include "panel/tests/PanelWindowFixture.h"
#include "platform/cad/Codes.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

using namespace tavix;
using namespace tavix::panel;

using tavix::panel::test::PanelWindow;

// Walks one panel through its whole life: drawn, saved, closed and read back in a second window.
// The values noted from the first window are compared with the second with exact equality, so a
// rounding loss in the saved file would fail here.
TEST_F(PanelWindow, NewSaveCloseReopenGivesTheSameZoneAndOrigin)
{
    // The stored origin has to be written before the window is built, because the new panel takes
    // its origin from the settings.
    store().set(QStringLiteral("Tavix"), QStringLiteral("Settings"), QStringLiteral("Origine"), QStringLiteral("1"));
    nuovo_ = scelta(1, "600", "2000", "400").geometry;
    frmMain* w = apri(true);
    Grafica::DocumentoPannello& g = w->documento();
    EXPECT_FALSE(w->Nuovo);
    EXPECT_TRUE(g.Modificato);
    EXPECT_FALSE(g.SospendiModifiche);
    EXPECT_EQ(g.Origine, 1);
    EXPECT_TRUE(w->mnuOri[1]->isChecked());
    // Origin 1 lies at half the width, 600 / 2 = 300. Zone coordinates are measured from the
    // origin, so a left margin of 50 becomes 50 - 300 = -250.
    EXPECT_EQ(g.OrigineX, 300);
    EXPECT_EQ(g.Zona.X1, 50 - 300);
    EXPECT_TRUE(w->mnuOrigine->isEnabled());
    EXPECT_TRUE(w->mnuApertura->isEnabled());
    EXPECT_EQ(w->windowTitle(), g.DescrPannello);
    // zona() returns a copy, which is needed because g belongs to a window that is about to close.
    const Zona drawn = zona();
    const int count = entita();
    // Guards the later comparison of counts: two empty drawings would also be equal.
    EXPECT_GT(count, 10);

    prompts.nomeSalva = projects_.filePath(QStringLiteral("porta"));
    w->mnuFileSave_Click();
    // The save dialog answers just "porta"; the window adds the panel's suffix and the extension
    // itself.
    const QString saved = projects_.filePath(QStringLiteral("porta_PO.tvx"));
    EXPECT_EQ(g.NomeFile, saved);
    EXPECT_TRUE(QFileInfo::exists(saved));
    EXPECT_TRUE(QFileInfo::exists(Grafica::FileAssociato(saved)));
    EXPECT_FALSE(g.Modificato);
    EXPECT_EQ(w->windowTitle(), saved);

    EXPECT_TRUE(w->close());
    // Closing resets the document. g can still be read here because Qt puts off deleting a
    // delete-on-close widget until events are processed; after the next apri() it must not be
    // touched.
    EXPECT_TRUE(g.NomeFile.isEmpty());
    EXPECT_TRUE(g.DescrPannello.isEmpty());
    EXPECT_TRUE(boxes_.isEmpty());  // nothing to ask: saved

    // The settings now name another origin; the drawing keeps its own.
    store().set(QStringLiteral("Tavix"), QStringLiteral("Settings"), QStringLiteral("Origine"), QStringLiteral("4"));
    daAprire_ = saved;
    frmMain* w2 = apri(false);
    const Grafica::DocumentoPannello& g2 = w2->documento();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
    // zona() and entita() now speak of the second window: zona() takes the window opened last that
    // still exists, and entita() counts the entities of the current page.
    EXPECT_EQ(zona().X1, drawn.X1);
    EXPECT_EQ(zona().X2, drawn.X2);
    EXPECT_EQ(zona().Y1, drawn.Y1);
    EXPECT_EQ(zona().Y2, drawn.Y2);
    EXPECT_EQ(g2.Origine, 1);
    EXPECT_EQ(g2.OrigineX, 300);
    EXPECT_TRUE(w2->mnuOri[1]->isChecked());
    EXPECT_TRUE(w2->mnuOrigine->isEnabled());
    EXPECT_EQ(entita(), count);
    EXPECT_EQ(w2->windowTitle(), saved);
    EXPECT_FALSE(g2.Modificato);
}

// Drawing the panel leaves no undo step, while what is added afterwards does. The circle is
// therefore the single step that can be undone, and a second undo has nothing to take.
TEST_F(PanelWindow, UndoNeverTakesBackThePanelItself)
{
    nuovo_ = scelta(3, "600", "2000", "400").geometry;
    apri(true);
    cad::Document* doc = cad::Engine::instance().active();
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->canUndo());
    const int panel = entita();
    // A cut-out placed by the program, outside any engine command.
    const int hole = vlAddCircle(0, 0, 10);
    // The first undo removes the circle and leaves exactly the entities counted before it was
    // added.
    ASSERT_TRUE(doc->undo());
    EXPECT_FALSE(doc->isValid(hole));
    EXPECT_EQ(entita(), panel);
    EXPECT_FALSE(doc->undo());
    EXPECT_EQ(entita(), panel);
}

// Runs New three times with different scripted answers and checks where each one stops.
// catalogueShown_ tells how far New got: it rises to 1 in the first run, which reaches the
// catalogue, and stays there in the other two.
TEST_F(PanelWindow, NewCancelledKeepsTheDrawingAndItsModifiedFlag)
{
    nuovo_ = scelta(2, "600", "1800", "400").geometry;
    frmMain* w = apri(true);
    Grafica::DocumentoPannello& g = w->documento();
    // An invented path, never opened; it gives the document a name, so that a New that wrongly
    // cleared it would be noticed.
    g.NomeFile = QStringLiteral("/x/pannello_RE.tvx");
    const QString descr = g.DescrPannello;
    const int count = entita();
    const Zona z = zona();
    const double L = g.Larmadio, H = g.Harmadio, P = g.Parmadio;
    // The flag must be set beforehand, or the check after the cancelled New would prove nothing.
    ASSERT_TRUE(g.Modificato);

    keepCabinet_ = QMessageBox::No;
    saveAnswer_ = QMessageBox::No;
    // An empty answer makes the fixture's catalogue return nullopt, which is how a cancelled
    // dialog looks to the window.
    catalogueAnswer_.reset();
    w->mnuFileNew_Click();
    EXPECT_EQ(catalogueShown_, 1);
    EXPECT_TRUE(g.Modificato);
    EXPECT_EQ(g.DescrPannello, descr);
    EXPECT_EQ(g.NomeFile, "/x/pannello_RE.tvx");
    EXPECT_EQ(g.Larmadio, L);
    EXPECT_EQ(g.Harmadio, H);
    EXPECT_EQ(g.Parmadio, P);
    EXPECT_EQ(g.iSerie, 7);
    EXPECT_EQ(entita(), count);
    EXPECT_EQ(zona(), z);

    // Yes to "save?" and the save dialog cancelled: New stops before the catalogue.
    saveAnswer_ = QMessageBox::Yes;
    // Without a file name the save has to ask for one, and the empty nomeSalva is the cancelled
    // answer.
    g.NomeFile.clear();
    prompts.nomeSalva.clear();
    w->mnuFileNew_Click();
    // The count covers both runs so far: the first answered No to saving and asked for no name,
    // the second asked once.
    EXPECT_EQ(static_cast<int>(prompts.richieste.size()), 1);
    EXPECT_EQ(catalogueShown_, 1);
    EXPECT_TRUE(g.Modificato);

    // Cancel on the first question: nothing at all.
    keepCabinet_ = QMessageBox::Cancel;
    w->mnuFileNew_Click();
    EXPECT_EQ(catalogueShown_, 1);
}

// Replaces a panel by one of another kind and series in the same window, and checks that document,
// title, menus and page all follow the new choice.
TEST_F(PanelWindow, NewInTheSameWindowDrawsTheChosenPanel)
{
    nuovo_ = scelta(2, "600", "1800", "400").geometry;
    frmMain* w = apri(true);
    Grafica::DocumentoPannello& g = w->documento();
    // Cleared so that the flag found set after New can only come from New itself.
    g.Modificato = false;
    keepCabinet_ = QMessageBox::Yes;
    // The choice is prepared after the window is open, since scelta() starts from the geometry of
    // the panel shown in the last window.
    catalogueAnswer_ = scelta(18, "600", "1200", "300", 1);
    w->mnuFileNew_Click();
    EXPECT_EQ(g.IDpann, 18);
    EXPECT_EQ(g.iSerie, 4);
    EXPECT_TRUE(g.Modificato);
    EXPECT_TRUE(g.NomeFile.isEmpty());
    EXPECT_EQ(w->windowTitle(), g.DescrPannello);
    EXPECT_FALSE(w->mnuApertura->isEnabled());
    EXPECT_EQ(g.Zona.X1, 40);  // right door: margins exchanged
    // Each drawn panel has one outline block whose name begins with this prefix, so a leftover of
    // the first panel would make the count 2.
    int outlines = 0;
    for (int e : Grafica::EntitaPagina())
        if (Grafica::NomeBloccoEnt(e).startsWith(QStringLiteral("Pannello_")))
            ++outlines;
    EXPECT_EQ(outlines, 1);  // the old document is gone
}

// Answering Yes to the save question is not enough to close: the save must also succeed. With no
// name given it is cancelled, close() returns false and the changes stay marked as unsaved.
TEST_F(PanelWindow, ClosingWithACancelledSaveKeepsTheWindow)
{
    nuovo_ = scelta(2, "600", "1800", "400").geometry;
    frmMain* w = apri(true);
    saveAnswer_ = QMessageBox::Yes;
    prompts.nomeSalva.clear();
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->documento().Modificato);
    // Answering No discards the changes, and the closed document is no longer marked as modified.
    saveAnswer_ = QMessageBox::No;
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(w->documento().Modificato);
}

// Opens a file whose content is no drawing. The window reports it, drops the file name and goes
// away by itself, and the file on disk must keep its bytes.
TEST_F(PanelWindow, AFailedLoadIsReportedAndForgetsTheFile)
{
    const QString broken = projects_.filePath(QStringLiteral("rotto_PO.tvx"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a drawing at all");
    f.close();
    daAprire_ = broken;
    frmMain* w = apri(false);
    // The window may be deleted while the test waits. The QPointer then turns null, which the
    // checks below accept as closed.
    QPointer<frmMain> closing(w);
    // Must stop the test when no box was shown, because last() on an empty list is not allowed.
    ASSERT_FALSE(boxes_.isEmpty());
    EXPECT_TRUE(boxes_.last().startsWith(Mess(20201)));
    EXPECT_TRUE(!closing || closing->documento().NomeFile.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([closing] { return !closing || !closing->isVisible(); }));
    // The file is untouched.
    QFile again(broken);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("not a drawing at all"));
}

// Uses Open inside a window that already holds another panel: first with a good file, which
// replaces everything, then with a missing one, which must change nothing.
TEST_F(PanelWindow, OwnOpenReadsTheCompanionAndKeepsTheDrawingOnFailure)
{
    // A saved two-zone panel at origin 2.
    store().set(QStringLiteral("Tavix"), QStringLiteral("Settings"), QStringLiteral("Origine"), QStringLiteral("2"));
    nuovo_ = scelta(1, "800", "2000", "500").geometry;  // first row: one zone
    frmMain* w = apri(true);
    prompts.nomeSalva = projects_.filePath(QStringLiteral("a"));
    w->mnuFileSave_Click();
    const QString a = w->documento().NomeFile;
    // Copied now, because the same window's document is overwritten by the New and Open that
    // follow.
    const Zona za = zona();
    ASSERT_FALSE(a.isEmpty());

    // Another panel in the same window, then Open of the first one.
    w->documento().Modificato = false;
    catalogueAnswer_ = scelta(2, "600", "1800", "400");
    w->mnuFileNew_Click();
    ASSERT_EQ(w->documento().IDpann, 2);
    // The panel just drawn by New is unsaved, so a save question is answered No and Open can go
    // on.
    saveAnswer_ = QMessageBox::No;
    openName_ = a;
    w->mnuFileOpen_Click();
    Grafica::DocumentoPannello& g = w->documento();
    EXPECT_EQ(g.NomeFile, a);
    EXPECT_EQ(g.IDpann, 1);
    EXPECT_EQ(g.Lpann, 800);
    EXPECT_EQ(g.Larmadio, 800);  // from the companion file
    EXPECT_EQ(g.Origine, 2);
    EXPECT_EQ(zona().X1, za.X1);
    EXPECT_EQ(zona().X2, za.X2);
    EXPECT_FALSE(g.Modificato);
    EXPECT_TRUE(w->mnuApertura->isEnabled());

    // A file that does not load: reported, and the open drawing stays.
    const int count = entita();
    // No file of this name is created in the temporary folder, so the load has to fail.
    openName_ = projects_.filePath(QStringLiteral("manca.tvx"));
    w->mnuFileOpen_Click();
    EXPECT_TRUE(boxes_.last().startsWith(Mess(20201)));
    EXPECT_EQ(g.NomeFile, a);
    EXPECT_EQ(entita(), count);
}

TEST_F(PanelWindow, OriginMenuMovesTheDrawingAndStoresTheChoice)
{
    nuovo_ = scelta(2, "600", "1800", "400").geometry;
    frmMain* w = apri(true);
    Grafica::DocumentoPannello& g = w->documento();
    // A copy is needed: the origin change shifts the document's own zone.
    const Zona z0 = zona();
    w->mnuOri_Click(5);
    EXPECT_EQ(g.Origine, 5);
    EXPECT_TRUE(w->mnuOri[5]->isChecked());
    EXPECT_FALSE(w->mnuOri[0]->isChecked());
    // Origin 5 is displaced by the full 600 in width and 1800 in height from origin 0, so each
    // zone coordinate drops by that amount.
    EXPECT_EQ(zona().X1, z0.X1 - 600);
    EXPECT_EQ(zona().Y2, z0.Y2 - 1800);
    EXPECT_EQ(store().get(QStringLiteral("Tavix"), QStringLiteral("Settings"), QStringLiteral("Origine")), "5");
    // The zone the drawing shows is the zone tested.
    const Ricostruzione r = rebuildZone(EntitaDelDisegno(), g.Hpann);
    EXPECT_EQ(r.zona.X1, g.Zona.X1);
    EXPECT_EQ(r.zona.Y1, g.Zona.Y1);
    // Going back to origin 0 must give the first zone exactly, with no shift left over from the
    // earlier move.
    w->mnuOri_Click(0);
    EXPECT_EQ(zona(), z0);
}

// An origin with no menu entry is replaced by 0 without an error message. The 0 is also written
// back, so the next window reads a valid setting.
TEST_F(PanelWindow, StoredOriginOutsideTheMenuFallsBackToZero)
{
    store().set(QStringLiteral("Tavix"), QStringLiteral("Settings"), QStringLiteral("Origine"), QStringLiteral("9"));
    nuovo_ = scelta(2, "600", "1800", "400").geometry;
    frmMain* w = apri(true);
    EXPECT_TRUE(errors_.isEmpty());
    EXPECT_EQ(w->documento().Origine, 0);
    EXPECT_EQ(store().get(QStringLiteral("Tavix"), QStringLiteral("Settings"), QStringLiteral("Origine")), "0");
}

// Changes the side of an open panel through the menu, with the side question scripted, and looks
// for the handle block at its new place.
TEST_F(PanelWindow, DoorSideMovesTheHandle)
{
    nuovo_ = scelta(1, "600", "2000", "400", 0).geometry;
    frmMain* w = apri(true);
    Grafica::DocumentoPannello& g = w->documento();
    g.Modificato = false;
    // Starts at a value that is no side, so finding 0 later proves that the question was asked and
    // offered the current side.
    int proposed = -1;
    w->scegliLato = [&proposed](int p) -> std::optional<int> {
        proposed = p;
        return 1;
    };
    w->mnuApertura_Click();
    EXPECT_EQ(proposed, 0);
    EXPECT_EQ(g.LatoApertura, 1);
    EXPECT_TRUE(g.Modificato);
    int handles = 0;
    for (int e : Grafica::EntitaPagina())
        if (Grafica::NomeBloccoEnt(e) == nomi::Maniglia) {
            ++handles;
            // With side 1 the handle is inserted at 575, which is the width of 600 less 25.
            EXPECT_EQ(vlPropGetDbl(cad::prop::InsertX, e), 575);
        }
    // The handle is moved or replaced, never doubled: one left on the old side would also be
    // counted.
    EXPECT_EQ(handles, 1);
    // The new side is in the panel's data too: no undo moves the handle back.
    EXPECT_FALSE(cad::Engine::instance().active()->canUndo());
}

// Send saves first and passes the resulting file on. A cancelled save must not reach the send
// hook, so sent stays empty until a name is given.
TEST_F(PanelWindow, SendNeedsASuccessfulSave)
{
    nuovo_ = scelta(2, "600", "1800", "400").geometry;
    frmMain* w = apri(true);
    QString sent;
    frmMain::Invia() = [&sent](QWidget*, DatiLavoro&, bool&, const QString& file) { sent = file; };
    prompts.nomeSalva.clear();
    w->mnuFileSend_Click();
    EXPECT_TRUE(sent.isEmpty());
    prompts.nomeSalva = projects_.filePath(QStringLiteral("retro"));
    w->mnuFileSend_Click();
    EXPECT_EQ(sent, projects_.filePath(QStringLiteral("retro_RE.tvx")));
    // The hook is shared by all panel windows and holds a reference to the local sent, so it must
    // be emptied before the test returns.
    frmMain::Invia() = {};
}

// Follows the job data round the full circle: from the global last job into a new panel, through
// the edit dialog, into the saved file, and from there into another window and back to the global.
TEST_F(PanelWindow, JobDataCarryFromOneDocumentToTheNext)
{
    // A new panel starts from the job data last read or entered.
    Glob().UltimoLavoro.Rif = QStringLiteral("Impianto 4");
    nuovo_ = scelta(2, "600", "1800", "400").geometry;
    frmMain* w = apri(true);
    DatiLavoro visti;
    // Stands in for the job data dialog: it notes what it was given before editing, changes one
    // field and reports the change through modificato.
    frmMain::DatiGenerali() = [&visti](QWidget*, DatiLavoro& l, bool& modificato, bool) {
        visti = l;
        l.Commessa = QStringLiteral("C-9");
        modificato = true;
    };
    w->mnuOptDatiGen->trigger();
    EXPECT_EQ(visti.Rif, QStringLiteral("Impianto 4"));
    EXPECT_EQ(Glob().UltimoLavoro.Commessa, QStringLiteral("C-9"));
    frmMain::DatiGenerali() = {};

    // Saved with the panel, and read back by the window that opens it.
    prompts.nomeSalva = projects_.filePath(QStringLiteral("lavoro"));
    w->mnuFileSave_Click();
    daAprire_ = w->documento().NomeFile;
    ASSERT_FALSE(daAprire_.isEmpty());
    w->close();
    // Emptied so that the values found after reopening can only have come from the file.
    Glob().UltimoLavoro = DatiLavoro{};
    frmMain* letto = apri(false);
    EXPECT_EQ(letto->documento().Lavoro.Rif, QStringLiteral("Impianto 4"));
    EXPECT_EQ(letto->documento().Lavoro.Commessa, QStringLiteral("C-9"));
    // Opening a panel makes its job data the last used, just as entering them does.
    EXPECT_EQ(Glob().UltimoLavoro.Commessa, QStringLiteral("C-9"));
}

TEST_F(PanelWindow, MenusCarryTheEngineCodes)
{
    nuovo_ = scelta(2, "600", "1800", "400").geometry;
    frmMain* w = apri(true);
    QList<int> codes;
    // A std::function rather than a plain lambda, since it calls itself for submenus. An entry
    // with a submenu is descended into and its own code is not looked at; entries without a code
    // are skipped.
    std::function<void(QMenu*)> walk = [&](QMenu* m) {
        for (QAction* a : m->actions()) {
            if (a->menu())
                walk(a->menu());
            else if (a->property("codice").isValid())
                codes << a->property("codice").toInt();
        }
    };
    for (QMenu* m : w->menus())
        walk(m);
    // The comparison includes the order, depth first through the menus, so adding, removing or
    // moving an engine command means changing this list too.
    EXPECT_EQ(codes, (QList<int>{cad::cmd::Undo,           cad::cmd::Redo,           cad::cmd::Erase,
                                 cad::cmd::Move,           cad::cmd::Copy,           cad::cmd::Rotate,
                                 cad::cmd::Properties,     cad::cmd::Explode,        cad::cmd::MakeBlock,
                                 cad::cmd::Line,           cad::cmd::Polyline,       cad::cmd::CircleCentreRadius,
                                 cad::cmd::Circle2Points,  cad::cmd::Circle3Points,  cad::cmd::ArcCentreStartEnd,
                                 cad::cmd::ArcStartEndMid, cad::cmd::ArcStartMidEnd, cad::cmd::Rectangle,
                                 cad::cmd::InsertBlock,    cad::cmd::Text,           cad::cmd::DimHorizontal,
                                 cad::cmd::DimVertical,    cad::cmd::DimParallel,    cad::cmd::DimDiameter,
                                 cad::cmd::DimRadial,      cad::cmd::DimAngular,     cad::cmd::DimOrdinate,
                                 cad::cmd::ZoomAll,        cad::cmd::ZoomWindow,     cad::cmd::ZoomIn,
                                 cad::cmd::ZoomOut,        cad::cmd::ZoomPrevious,   cad::cmd::Pan}));
    EXPECT_EQ(w->menus().size(), 6);
}

// Exit closes the panel first and the main window only if that worked, so a cancelled save leaves
// both open.
TEST_F(PanelWindow, ExitClosesThePanelAndThenTheMainWindow)
{
    QWidget principale;
    principale.show();
    // A plain widget plays the main window. The global pointer refers to a local object and is
    // therefore reset at the end.
    Glob().FormPrincipale = &principale;
    nuovo_ = scelta(2, "600", "1800", "400").geometry;
    frmMain* w = apri(true);
    // Cancelled save: neither closes.
    saveAnswer_ = QMessageBox::Yes;
    prompts.nomeSalva.clear();
    w->mnuFileExit_Click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(principale.isVisible());
    saveAnswer_ = QMessageBox::No;
    w->mnuFileExit_Click();
    EXPECT_FALSE(principale.isVisible());
    Glob().FormPrincipale = nullptr;
}

// With the engine window: a line whose points lie outside the usable zone is
// refused point by point; one inside is drawn on layer "0".
TEST_F(PanelWindow, LinesOutsideTheZoneAreRefused)
{
    // The fixture runs without engine windows; the frontend must be installed before the panel
    // window is made, or hVecWindow would have nothing to click on.
    cad::ui::installFrontend();
    nuovo_ = scelta(2, "600", "1800", "400").geometry;
    {
        frmMain* w = apri(true);
        auto* ew = w->vista().hVecWindow;
        ASSERT_NE(ew, nullptr);
        // No snapping: the points are the ones clicked.
        const unsigned snaps = cad::EngineWindow::snapModes();
        // The snap modes are shared by all engine windows, so the old value is kept and put back
        // afterwards.
        cad::EngineWindow::snapModes() = 0;
        const Grafica::DocumentoPannello& g = w->documento();
        // Turns drawing coordinates into pixels of the engine window and moves the mouse there
        // before pressing, as a user would.
        auto click = [ew](double x, double y) {
            const QPointF d = ew->toDevice(cad::Vec2{x, y});
            QTest::mouseMove(ew, d.toPoint());
            QTest::mouseClick(ew, Qt::LeftButton, Qt::NoModifier, d.toPoint());
        };
        auto linesOnZero = [] {
            int n = 0;
            for (int e : Grafica::EntitaPagina())
                if (Grafica::TipoEnt(e) == Grafica::tipo::Linea && Grafica::LayerOfEnt(e) == QStringLiteral("0"))
                    ++n;
            return n;
        };
        // Both points well inside the zone.
        const double cx = (g.Zona.X1 + g.Zona.X2) / 2, cy = (g.Zona.Y1 + g.Zona.Y2) / 2;
        w->esegui(cad::cmd::Line, "mnuInsLinea_Click");
        click(cx - 100, cy);
        click(cx + 100, cy);
        QTest::keyClick(ew, Qt::Key_Escape);
        QTest::keyClick(ew, Qt::Key_Escape);
        // Exactly one also shows that the panel itself has no lines on layer "0", so the counter
        // sees just what the user draws.
        EXPECT_EQ(linesOnZero(), 1);
        // A second point in the margin outside the zone.
        w->esegui(cad::cmd::Line, "mnuInsLinea_Click");
        click(cx, cy);
        click(g.Zona.X2 + 20, cy);
        QTest::keyClick(ew, Qt::Key_Escape);
        QTest::keyClick(ew, Qt::Key_Escape);
        // The refused second point leaves the line unfinished: the count is still the one from
        // before.
        EXPECT_EQ(linesOnZero(), 1);
        cad::EngineWindow::snapModes() = snaps;
        w->documento().Modificato = false;
        w->close();
    }
    // The engine is a single shared instance; with the frontend left in place the following tests
    // would no longer run headless.
    cad::Engine::instance().setFrontend(nullptr);
}

// Closing with unsaved changes asks Yes/No/Cancel; Cancel keeps the window
// and the work.
TEST_F(PanelWindow, ClosingCanBeCancelled)
{
    nuovo_ = scelta(2, "600", "1800", "400").geometry;
    frmMain* w = apri(true);
    QMessageBox::StandardButtons asked;
    ui::SetBoxPresenter([&asked](const ui::BoxRequest& r) {
        // Buttons are noted for the save question alone, so another box could not overwrite them.
        if (r.text == Mess(72))
            asked = r.buttons;
        return QMessageBox::Cancel;
    });
    EXPECT_FALSE(w->close());
    EXPECT_EQ(asked, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->documento().Modificato);
    // Replaces the presenter that refers to the local asked, and lets the window close this time.
    ui::SetBoxPresenter([](const ui::BoxRequest&) { return QMessageBox::No; });
    EXPECT_TRUE(w->close());
}

// Esc on the real question box answers Cancel, never No.
TEST_F(PanelWindow, EscOnTheSaveQuestionIsCancel)
{
    // Removes the scripted answers so that the real message box is shown.
    ui::SetBoxPresenter({});
    QTimer escape;
    // The box blocks the test inside its own event loop, so the key must come from a timer. It
    // repeats because the box may not be up yet at the first tick, when there is no active modal
    // widget.
    escape.setInterval(20);
    QObject::connect(&escape, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            QTest::keyClick(box, Qt::Key_Escape);
    });
    escape.start();
    EXPECT_EQ(ui::AskYesNoCancel(nullptr, Mess(72)), QMessageBox::Cancel);
}

// The panel window's own Open fits the new drawing in the view, whatever
// the zoom was.
TEST_F(PanelWindow, OwnOpenShowsTheWholeDrawing)
{
    cad::ui::installFrontend();
    nuovo_ = scelta(2, "600", "1800", "400").geometry;
    {
        frmMain* w = apri(true);
        prompts.nomeSalva = projects_.filePath(QStringLiteral("a"));
        w->mnuFileSave_Click();
        const QString a = w->documento().NomeFile;
        ASSERT_FALSE(a.isEmpty());
        cad::EngineWindow* ew = w->vista().hVecWindow;
        ASSERT_NE(ew, nullptr);
        // Tests two opposite corners of the usable zone, reading the document anew each time
        // because Open changes it.
        auto visibile = [ew, w] {
            const Grafica::DocumentoPannello& g = w->documento();
            return ew->rect().contains(ew->toDevice(cad::Vec2{g.Zona.X1, g.Zona.Y1}).toPoint())
                   && ew->rect().contains(ew->toDevice(cad::Vec2{g.Zona.X2, g.Zona.Y2}).toPoint());
        };
        EXPECT_TRUE(visibile());
        for (int i = 0; i < 6; ++i)
            ew->zoomIn();
        // If zooming in had not pushed a corner out of view, the final check would pass without
        // Open doing anything.
        ASSERT_FALSE(visibile());
        openName_ = a;
        w->mnuFileOpen_Click();
        EXPECT_EQ(w->documento().NomeFile, a);
        EXPECT_TRUE(visibile());
        w->documento().Modificato = false;
        w->close();
    }
    cad::Engine::instance().setFrontend(nullptr);
}

// New, open, save, print, undo, redo and delete carry the platform's keys,
// and the keys work in the window.
TEST_F(PanelWindow, MenusCarryTheStandardShortcuts)
{
    nuovo_ = scelta(2, "600", "1800", "400").geometry;
    frmMain* w = apri(true);
    // Finds an engine command's action by the code stored on it. A missing one gives nullptr,
    // which the loop below stops on.
    auto codice = [w](int c) -> QAction* {
        for (QAction* a : w->findChildren<QAction*>())
            if (a->property("codice").toInt() == c)
                return a;
        return nullptr;
    };
    const std::pair<QAction*, QKeySequence::StandardKey> voci[] = {{w->mnuFileNew, QKeySequence::New},
                                                                   {w->mnuFileOpen, QKeySequence::Open},
                                                                   {w->mnuFileSave, QKeySequence::Save},
                                                                   {w->mnuFilePrint, QKeySequence::Print},
                                                                   {codice(cad::cmd::Undo), QKeySequence::Undo},
                                                                   {codice(cad::cmd::Redo), QKeySequence::Redo},
                                                                   {codice(cad::cmd::Erase), QKeySequence::Delete}};
    for (const auto& [a, key] : voci) {
        ASSERT_NE(a, nullptr);
        // Checked separately because a platform with no binding for a key would make the inner
        // loop pass without testing anything.
        EXPECT_FALSE(a->shortcuts().isEmpty()) << a->text().toStdString();
        for (const QKeySequence& k : QKeySequence::keyBindings(key))
            EXPECT_TRUE(a->shortcuts().contains(k)) << a->text().toStdString() << " " << k.toString().toStdString();
    }
    // Ctrl+Y must work for Redo even where the platform's own list does not include it.
    EXPECT_TRUE(codice(cad::cmd::Redo)->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));

    // Ctrl+S in the window saves.
    w->activateWindow();
    // Window shortcuts act only in the active window, so the key presses must wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    prompts.nomeSalva = projects_.filePath(QStringLiteral("tasti"));
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(static_cast<int>(prompts.richieste.size()), 1);
    // Compared by its beginning, since the save adds a suffix and extension to the name given.
    EXPECT_TRUE(w->documento().NomeFile.startsWith(projects_.filePath(QStringLiteral("tasti"))));
    EXPECT_TRUE(QFileInfo::exists(w->documento().NomeFile));

    // Ctrl+N starts New: the catalogue opens (and is cancelled here).
    const int cataloghi = catalogueShown_;
    QTest::keyClick(w, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(catalogueShown_, cataloghi + 1);
    w->close();
}

// A drawing with no zone lines and no companion file gets an empty zone:
// the user is told once that nothing can be added to it.
TEST_F(PanelWindow, ADrawingWithoutAZoneSaysSoOnce)
{
    const QString path = projects_.filePath(QStringLiteral("senza_zona.tvx"));
    // The drawing is made directly through the engine, so no panel window is there to write a
    // companion file. The document is deleted after saving, leaving the file as the only source.
    vlFileNew(nullptr, QString());
    vlAddLine(0, 0, 100, 100);
    ASSERT_EQ(vlFileSave(1, path), 1);
    vlDocDelete(vlDocGetActive());
    daAprire_ = path;
    frmMain* w = apri(false);
    EXPECT_EQ(boxes_.count(Mess(20210)), 1) << boxes_.join(u'\n').toStdString();
    // The message is a notice and not a failure: the file stays open under its name.
    EXPECT_EQ(w->documento().NomeFile, path);
    w->close();
}
