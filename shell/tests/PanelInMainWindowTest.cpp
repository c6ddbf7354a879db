// The panel window opened, saved, closed and reopened from the main window,
// and a screenshot of it there with the engine's window layer.

#include "panel/Register.h"
#include "panel/tests/PanelWindowFixture.h"
#include "shell/MainWindow.h"
#include "tests/support/Events.h"

#include <QDialog>
#include <QTimer>

#include <functional>

using namespace tavix;
using namespace tavix::panel;
using tavix::panel::test::PanelWindow;

namespace {

// New from the main window's menu: the panel window, once it has drawn its panel.
QPointer<frmMain> nuovoPannello(MDIForm1& main)
{
    main.show();
    main.mnuFileNew_Click();
    QPointer<frmMain> w = qobject_cast<frmMain*>(main.drawingWindow());
    if (!w || !QTest::qWaitFor([w] { return w && w->attivato(); }))
        return nullptr;
    return w;
}

}  // namespace

TEST_F(PanelWindow, FromTheMainWindowNewSaveCloseAndOpenAgain)
{
    RegisterPanelWindows(store());
    ShellWindows().sceltaArmadio = [this](QWidget*, const GeometriaPannello&) {
        return std::optional<GeometriaPannello>(scelta(18, "800", "1400", "300", 1).geometry);
    };
    store().set(QStringLiteral("Tavix"), QStringLiteral("Settings"), QStringLiteral("Origine"), QStringLiteral("3"));
    MDIForm1 main(store());
    const QPointer<frmMain> w = nuovoPannello(main);
    ASSERT_TRUE(w);
    const Grafica::DocumentoPannello& g = w->documento();
    EXPECT_EQ(g.IDpann, 18);
    EXPECT_EQ(g.TipoManiglia, 4);
    EXPECT_EQ(g.Origine, 3);
    const Zona drawn = zona(w);
    EXPECT_TRUE(main.windowTitle().contains(g.DescrPannello));

    prompts.nomeSalva = projects_.filePath(QStringLiteral("cassetta"));
    w->mnuFileSave_Click();
    const QString saved = g.NomeFile;
    EXPECT_TRUE(saved.endsWith(QStringLiteral("cassetta_PC.tvx")));
    w->mnuFileClose_Click();
    ASSERT_TRUE(QTest::qWaitFor([&main] { return main.drawingWindow() == nullptr; }));

    openName_ = saved;
    main.mnuFileOpen_Click();
    QPointer<frmMain> w2 = qobject_cast<frmMain*>(main.drawingWindow());
    ASSERT_TRUE(w2);
    ASSERT_TRUE(QTest::qWaitFor([w2] { return w2 && w2->attivato(); }));
    EXPECT_EQ(zona(w2).X1, drawn.X1);
    EXPECT_EQ(zona(w2).X2, drawn.X2);
    EXPECT_EQ(zona(w2).Y1, drawn.Y1);
    EXPECT_EQ(zona(w2).Y2, drawn.Y2);
    EXPECT_EQ(w2->documento().Origine, 3);
    EXPECT_EQ(w2->documento().IDpann, 18);
    EXPECT_TRUE(main.windowTitle().contains(saved));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
    w2->mnuFileClose_Click();
    ASSERT_TRUE(QTest::qWaitFor([&main] { return main.drawingWindow() == nullptr; }));
}

// The panel window with the engine's window layer, as the user sees it.
TEST_F(PanelWindow, ScreenshotWithTheEngineWindow)
{
    cad::ui::installFrontend();
    RegisterPanelWindows(store());
    ShellWindows().sceltaArmadio = [this](QWidget*, const GeometriaPannello& attuale) {
        CatalogueChoice c;
        c.iSerie = 7;
        c.seriesCaption = QStringLiteral("SE7");
        c.iTipo = 1;
        c.sizeSelected = true;
        c.size = SizeRow{QStringLiteral("800"), QStringLiteral("2000"), QStringLiteral("500")};
        c.idPann = 1;
        CatalogueAsks a;
        a.scegliRiga = [](const auto&) -> std::optional<int> { return 2; };
        a.scegliLato = [](int) -> std::optional<int> { return 0; };
        a.informa = [](int) {};
        return std::optional<GeometriaPannello>(confirm(db(), c, attuale, a)->geometry);
    };
    {
        MDIForm1 main(store());
        main.resize(1200, 860);
        main.show();
        main.mnuFileNew_Click();
        QPointer<frmMain> w = qobject_cast<frmMain*>(main.drawingWindow());
        ASSERT_TRUE(w);
        ASSERT_TRUE(QTest::qWaitFor([w] { return w && w->attivato(); }));
        EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
        EXPECT_NE(w->vista().hVecWindow, nullptr);
        EXPECT_TRUE(w->documento().Zona.Doppia);
        ASSERT_TRUE(tavix::test::handlePostedWork());
        const QString dir = QStringLiteral(TAVIX_PROGRAM_DIR "/../panel-previews");
        QDir().mkpath(dir);
        EXPECT_TRUE(main.grab().save(dir + QStringLiteral("/panel-window.png")));
        w->documento().Modificato = false;
        w->close();
        EXPECT_TRUE(QTest::qWaitFor([&main] { return main.drawingWindow() == nullptr; }));
    }
    cad::Engine::instance().setFrontend(nullptr);
}

// A modal dialog over owner, with a second one over it (the catalogue and
// its door-side question), both answered with OK as a user would.
void dialogsAnswered(QWidget* owner)
{
    QDialog catalogue(owner);
    QTimer::singleShot(0, &catalogue, [&catalogue] {
        QDialog door(&catalogue);
        QTimer::singleShot(0, &door, &QDialog::accept);
        door.exec();
        catalogue.accept();
    });
    catalogue.exec();
}

// After New (the catalogue and the door side answered) and after Open (the
// open dialog answered), the main window is the active window and the
// panel's drawing has the keyboard: Ctrl+S saves without a click first.
TEST_F(PanelWindow, TheNewPanelHasTheKeyboardOnceTheDialogsClose)
{
    cad::ui::installFrontend();
    RegisterPanelWindows(store());
    ShellWindows().sceltaArmadio = [this](QWidget* owner, const GeometriaPannello&) {
        dialogsAnswered(owner);
        return std::optional<GeometriaPannello>(scelta(2, "600", "1800", "400").geometry);
    };
    // No start-up tip: it would keep the keyboard until it is closed.
    store().set(QStringLiteral("Tavix"), QStringLiteral("Tip"), QStringLiteral("GiaVisto"), QStringLiteral("1"));
    prompts.nomeSalva = projects_.filePath(QStringLiteral("tastiera"));
    QString saved;  // the file New's panel is saved to
    {
        MDIForm1 main(store());
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        const struct {
            const char* how;
            std::function<void()> open;
        } cases[] = {
            {"New", [&main] { main.mnuFileNew_Click(); }},
            {"Open",
             [&main, &saved] {
                 ui::SetOpenFilePresenter([&main, &saved](const ui::OpenFileRequest&) {
                     dialogsAnswered(&main);
                     return saved;
                 });
                 main.mnuFileOpen_Click();
             }},
        };
        for (const auto& c : cases) {
            c.open();
            QPointer<frmMain> w = qobject_cast<frmMain*>(main.drawingWindow());
            ASSERT_TRUE(w) << c.how;
            ASSERT_TRUE(QTest::qWaitFor([w] { return w && w->attivato(); })) << c.how;
            auto* drawing = w->vista().hVecWindow;
            ASSERT_NE(drawing, nullptr) << c.how;
            // Nothing queued after the activation takes the keyboard away again.
            EXPECT_TRUE(QTest::qWaitFor([drawing] { return QApplication::focusWidget() == drawing; },
                                        tavix::test::kWaitLimitMs))
                << c.how;
            ASSERT_TRUE(tavix::test::handlePostedWork()) << c.how;
            EXPECT_EQ(QApplication::activeWindow(), &main) << c.how;
            EXPECT_EQ(QApplication::focusWidget(), drawing) << c.how;

            // A new panel asks for its name first; an opened one saves at once.
            const int asked = static_cast<int>(prompts.richieste.size()) + (w->documento().NomeFile.isEmpty() ? 1 : 0);
            w->documento().Modificato = true;
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &main, Qt::Key_S,
                            Qt::ControlModifier);
            EXPECT_EQ(static_cast<int>(prompts.richieste.size()), asked) << c.how;
            EXPECT_FALSE(w->documento().Modificato) << c.how;
            saved = w->documento().NomeFile;
            w->documento().Modificato = false;
            w->mnuFileClose_Click();
            ASSERT_TRUE(QTest::qWaitFor([&main] { return main.drawingWindow() == nullptr; })) << c.how;
        }
        EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
    }
    cad::Engine::instance().setFrontend(nullptr);
}

// Closing the main window with an unsaved panel: Cancel on the panel's
// question keeps both windows and the drawing.
TEST_F(PanelWindow, CancelOnThePanelsQuestionStopsTheMainWindowClosing)
{
    RegisterPanelWindows(store());
    ShellWindows().sceltaArmadio = [this](QWidget*, const GeometriaPannello&) {
        return std::optional<GeometriaPannello>(scelta(2, "600", "1800", "400").geometry);
    };
    MDIForm1 main(store());
    const QPointer<frmMain> w = nuovoPannello(main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->documento().Modificato);
    saveAnswer_ = QMessageBox::Cancel;
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.drawingWindow(), w.data());
    EXPECT_TRUE(w->documento().Modificato);
    EXPECT_TRUE(boxes_.contains(Mess(72)));
    saveAnswer_ = QMessageBox::No;
    w->mnuFileClose_Click();
    ASSERT_TRUE(QTest::qWaitFor([&main] { return main.drawingWindow() == nullptr; }));
}
