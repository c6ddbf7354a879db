// The engine window in a drawing window made of real widgets: toolbars,
// status bar, resizing and caption.

#include "drawing/EngineWindows.h"
#include "drawing/Handlers.h"
#include "drawing/tests/Fixture.h"
#include "platform/cad/ui/Chrome.h"
#include "platform/cad/ui/EngineWindow.h"
#include "tests/support/TestApp.h"

#include <QApplication>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QWidget>

using namespace tavix;
using namespace tavix::Grafica;

namespace {

// A panel window as the program builds it: a form with its own toolbar at
// the top left.
class FormPannello : public QWidget, public FinestraPannello {
public:
    // No layout sizes the toolbar, so adjustSize() fits it to its three actions before
    // toolbar1Size() is asked; without it the toolbar would keep Qt's default child size.
    FormPannello()
    {
        Toolbar1 = new QToolBar(this);
        Toolbar1->addAction(QStringLiteral("Nuovo"));
        Toolbar1->addAction(QStringLiteral("Apri"));
        Toolbar1->addAction(QStringLiteral("Salva"));
        Toolbar1->adjustSize();
        setWindowTitle(QStringLiteral("Piastra di fondo"));
    }
    QWidget* form() override { return this; }
    void setCaption(const QString& c) override { setWindowTitle(c); }
    QSize toolbar1Size() const override { return Toolbar1->size(); }
    void fileNew() override {}
    void fileOpen() override {}

    // Qt holds back the resize event of a hidden widget until it is shown, so the test's first
    // resize() reaches ResizeVecWindow only through show(), after CreateVecWindow has filled
    // vista.
    void resizeEvent(QResizeEvent*) override { ResizeVecWindow(*this, vista); }

    QToolBar* Toolbar1;
    // Filled by CreateVecWindow and read again at each resize, so it must live as long as the
    // form.
    VistaMotore vista;
};

class FormBatteria : public QWidget, public FinestraBatteria {
public:
    FormBatteria()
    {
        cmdComponi = new QPushButton(QStringLiteral("Componi"), this);
        cmdComponi->setGeometry(8, 8, 120, 28);
    }
    QWidget* form() override { return this; }
    void setCaption(const QString& c) override { setWindowTitle(c); }
    // QRect::bottom() is the last row inside the button, so 1 is added for the first free row: top
    // 8 and height 28 give bottom() 35 and a result of 36.
    int cmdComponiBottom() const override { return cmdComponi->geometry().bottom() + 1; }
    void resizeEvent(QResizeEvent*) override { ResizeVecWindow(*this, vista); }

    QPushButton* cmdComponi;
    VistaMotore vista;
};

}  // namespace

class GraficaEngineWindowUiTest : public test::BridgeTest {
protected:
    void SetUp() override
    {
        // A QWidget needs an existing QApplication, so test::app() runs before any form is built.
        test::app();
        BridgeTest::SetUp();
        cad::ui::installFrontend();
    }
};

TEST_F(GraficaEngineWindowUiTest, PanelWindowWithToolbarsStatusBarAndCaption)
{
    FormPannello f;
    f.resize(1000, 700);
    // The handler below holds gestore and f by reference, so FinestraChiusa at the end must
    // unregister it before these locals go.
    StatoGestore gestore;
    ASSERT_TRUE(CreateVecWindow(
        f, f.vista, pannello,
        [&](int, int m, int p1, int p2, double p3, double p4, const QString* p5) {
            return DwgProc(pannello, gestore, f, m, p1, p2, p3, p4, p5);
        },
        1280));
    const VistaMotore& s = f.vista;
    ASSERT_NE(s.hVecWindow, nullptr);
    // Five are the toolbars CreateVecWindow adds; the form's own Toolbar1 is not counted.
    EXPECT_EQ(cad::ui::toolBarsOf(&f).size(), 5);
    ASSERT_NE(cad::ui::statusBarOf(&f), nullptr);
    EXPECT_GT(s.VecTop, f.Toolbar1->height());
    EXPECT_GT(s.StatBarHeight, 0);

    // A drawing in the window.
    vlFileNew(s.hVecWindow, QString());
    vlAddRect(300, 400, 600, 800, 0, 0);
    vlAddCircle(300, 400, 50);
    vlExecute(cmd::ZoomTotale);

    f.show();
    // The first size equals the current one, so its geometry comes from show(); the other two each
    // send a new resize event.
    for (QSize size : {QSize(1000, 700), QSize(1200, 800), QSize(640, 480)}) {
        f.resize(size);
        QApplication::processEvents();
        const QWidget* w = static_cast<QWidget*>(s.hVecWindow);
        // The engine window takes the full width and the height left between the toolbars above
        // and the status bar below.
        EXPECT_EQ(w->geometry(), QRect(0, s.VecTop, size.width(), size.height() - s.VecTop - s.StatBarHeight));
    }
    f.resize(1000, 700);
    QApplication::processEvents();

    pannello.NomeFile = QStringLiteral("/home/u/Progetti/Quadro_S1.tvx");
    // The message carries no name: the handler reads pannello.NomeFile, which is therefore set
    // first.
    cad::Engine::instance().notify(msg::DisegnoSalvato);
    EXPECT_EQ(f.windowTitle(), pannello.NomeFile);

    const QImage img = f.grab().toImage();
    img.save(QStringLiteral(TAVIX_PROGRAM_DIR "/../drawing-panel-window.png"));
    FinestraChiusa(&f);
}

TEST_F(GraficaEngineWindowUiTest, BatteryWindowBelowItsComposeButton)
{
    FormBatteria f;
    f.resize(900, 600);
    const Documento batteria;
    ASSERT_TRUE(CreateVecWindowBatteria(f, f.vista, batteria, {}));
    const VistaMotore& s = f.vista;
    const QList<QToolBar*> barre = cad::ui::toolBarsOf(&f);
    ASSERT_EQ(barre.size(), 1);
    EXPECT_EQ(barre[0]->actions().size(), 9);  // the buttons given before the toolbar
    EXPECT_GE(barre[0]->y(), f.cmdComponiBottom());
    vlFileNew(s.hVecWindow, QString());
    vlAddRect(300, 400, 600, 800, 0, 0);
    vlAddRect(900, 400, 600, 800, 0, 0);
    vlExecute(cmd::ZoomTotale);
    f.show();
    f.resize(800, 500);
    QApplication::processEvents();
    const QWidget* w = static_cast<QWidget*>(s.hVecWindow);
    EXPECT_EQ(w->geometry(), QRect(0, s.VecTop, 800, 500 - s.VecTop - s.StatBarHeight));
    f.grab().toImage().save(QStringLiteral(TAVIX_PROGRAM_DIR "/../drawing-battery-window.png"));
    FinestraChiusa(&f);
}
