/*
 * Checks the creation, placing, titles and message routing of engine windows without real widgets.
 * FakeFrontend answers for the window layer with fixed sizes and records toolbars and resizes, so
 * the expected positions can be worked out by hand from those numbers. The fixture installs it in
 * the shared cad::Engine before each test and takes it out afterwards. Messages reach the window
 * structs through Engine::notify or, in the title test, by direct calls to the handlers.
 */
#include "drawing/EngineWindows.h"

#include "drawing/Handlers.h"
#include "drawing/tests/Fixture.h"
#include "drawing/tests/support/FrontendMuto.h"
#include "platform/cad/Codes.h"

#include <QWidget>

using namespace tavix;
using namespace tavix::Grafica;

namespace {

// Records what the bridge asks of the window layer; every toolbar reports
// a width of 10 per button (given later) and a fixed height.
struct FakeFrontend : test::FrontendMuto {
    struct Barra {
        int id, x, y, a, b;
        std::vector<int> bottoni;
    };
    std::vector<Barra> barre;
    std::vector<int> inSospeso;                // buttons given before any toolbar
    // Fixed widths by creation order, whatever the buttons. With them the second-row bars of the
    // panel window start at 0, 170 and 170 + 80 = 250, and the last one at 250 + 90 = 340.
    int larghezze[5] = {130, 170, 80, 90, 0};  // what each toolbar reports, in creation order
    int altezza = 28;
    int stile = -1;
    QSize modulo{1000, 700};
    std::vector<QRect> ridimensionamenti;
    int barraStato = 0;
    // A non-null address used as an opaque handle; the fake never reads through it, and the tests
    // only compare it with hVecWindow.
    cad::EngineWindow* finestra = reinterpret_cast<cad::EngineWindow*>(&stile);
    bool creaFinestra = true;

    cad::EngineWindow* createWindow(QWidget*, int s, int, int, int, int) override
    {
        stile = s;
        return creaFinestra ? finestra : nullptr;
    }
    void resizeWindow(cad::EngineWindow*, int x, int y, int w, int h) override
    {
        ridimensionamenti.push_back({x, y, w, h});
    }
    // The widget is ignored, which lets form() return nullptr in the window structs below.
    void windowSize(QWidget*, int& w, int& h) override
    {
        w = modulo.width();
        h = modulo.height();
    }
    int createToolBar(QWidget*, int id, int x, int y, int a, int b, int& w, int& h) override
    {
        barre.push_back({id, x, y, a, b, std::move(inSospeso)});
        inSospeso.clear();
        // The index of the new bar picks its width, so clearing barre also starts the widths again
        // from 130.
        const size_t n = barre.size() - 1;
        w = n < 5 ? larghezze[n] : 0;
        h = id == barra::Vuota ? 1 : altezza;
        return 1;
    }
    // Buttons wait in inSospeso only while no bar exists; later ones join the bar created last, so
    // the order of calls decides where a button lands.
    int addToolBarButton(int code) override
    {
        (barre.empty() ? inSospeso : barre.back().bottoni).push_back(code);
        return 1;
    }
    int createStatusBar(QWidget*, int& h) override
    {
        h = 22;
        return 1;
    }
    void resizeStatusBar() override { ++barraStato; }
};

struct Pannello : FinestraPannello {
    QString caption = QStringLiteral("Piastra di fondo");
    int nuovi = 0;
    QWidget* form() override { return nullptr; }
    void setCaption(const QString& c) override { caption = c; }
    // Width 300 and height 30 put the first engine toolbar at x = 300 + 10 and the next row at y =
    // 30.
    QSize toolbar1Size() const override { return {300, 30}; }
    void fileNew() override { ++nuovi; }
    void fileOpen() override {}
};

struct Modello : FinestraModello {
    QString caption = QStringLiteral("Modello");
    std::vector<int> pagine;
    QWidget* form() override { return nullptr; }
    void setCaption(const QString& c) override { caption = c; }
    QSize toolbar1Size() const override { return {200, 26}; }
    void mostraPagina(int p) override { pagine.push_back(p); }
    void deletePrimitiva(int) override {}
    void modificaPrimitiva(int) override {}
    // The handler the editor gives: bound to this window and its document.
    cad::MsgHandler gestore()
    {
        // The lambda keeps this, so the Modello must stay in place and alive for as long as the
        // handler can be called.
        return [this](int, int m, int p1, int p2, double p3, double p4, const QString* p5) {
            return DwgProcModelli(documento, this, m, p1, p2, p3, p4, p5);
        };
    }
    Documento documento;
    VistaMotore vista;
};

struct Batteria : FinestraBatteria {
    QString caption = QStringLiteral("Batteria");
    QWidget* form() override { return nullptr; }
    void setCaption(const QString& c) override { caption = c; }
    int cmdComponiBottom() const override { return 40; }
};

}  // namespace

class GraficaEngineWindowsTest : public test::BridgeTest {
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        cad::Engine::instance().setFrontend(&fe);
    }
    void TearDown() override
    {
        // The engine outlives the test while fe is a member of the fixture, so the pointer is
        // withdrawn before fe is destroyed.
        cad::Engine::instance().setFrontend(nullptr);
        BridgeTest::TearDown();
    }

    // The panel window's engine window, its handler bound to the window and
    // the fixture's panel document.
    bool CreateVecWindow(Pannello& p, int larghezzaSchermo)
    {
        // The qualified name is needed: inside the class this method hides the namespace function
        // of the same name.
        return Grafica::CreateVecWindow(
            p, vista, pannello,
            [this, &p](int, int m, int p1, int p2, double p3, double p4, const QString* p5) {
                return DwgProc(pannello, gestore, p, m, p1, p2, p3, p4, p5);
            },
            larghezzaSchermo);
    }

    FakeFrontend fe;
    VistaMotore vista;
    StatoGestore gestore;
};

TEST_F(GraficaEngineWindowsTest, PanelWindowOnAWideScreen)
{
    Pannello p;
    ASSERT_TRUE(CreateVecWindow(p, 1280));
    ASSERT_EQ(fe.barre.size(), 5u);
    const auto& b = fe.barre;
    EXPECT_EQ(b[0].id, barra::Vista);
    EXPECT_EQ(QPoint(b[0].x, b[0].y), QPoint(310, -1));  // continues the form's own toolbar
    EXPECT_EQ(b[0].bottoni.size(), 13u);
    EXPECT_EQ(QPoint(b[1].x, b[1].y), QPoint(0, 30));
    EXPECT_EQ(QPoint(b[2].x, b[2].y), QPoint(170, 30));
    EXPECT_EQ(QPoint(b[3].x, b[3].y), QPoint(250, 30));
    EXPECT_EQ(b[4].id, barra::Vuota);
    EXPECT_EQ(QPoint(b[4].x, b[4].y), QPoint(340, 30));  // same row
    EXPECT_EQ(QSize(b[4].a, b[4].b), QSize(-1, 1));
    EXPECT_TRUE(b[4].bottoni.empty());
    EXPECT_EQ(b[2].bottoni, (std::vector<int>{0, cad::cmd::Erase, cad::cmd::Move, cad::cmd::Copy, cad::cmd::Rotate,
                                              cad::cmd::Properties, cad::cmd::Explode, cad::cmd::MakeBlock}));
    const VistaMotore& s = vista;
    EXPECT_EQ(s.VecLeft, 0);
    EXPECT_EQ(s.VecTop, 31);
    EXPECT_EQ(s.StatBarHeight, 22);
    EXPECT_EQ(s.hVecWindow, fe.finestra);
    EXPECT_EQ(fe.stile, 0);

    ResizeVecWindow(p, vista);
    ASSERT_EQ(fe.ridimensionamenti.size(), 1u);
    EXPECT_EQ(fe.ridimensionamenti[0], QRect(0, 31, 1000, 700 - 31 - 22));
    EXPECT_EQ(fe.barraStato, 1);
    // A zero width or height must leave the engine window as it is: both calls add nothing to the
    // one resize recorded.
    fe.modulo = QSize(0, 700);  // minimised
    ResizeVecWindow(p, vista);
    fe.modulo = QSize(1000, 0);
    ResizeVecWindow(p, vista);
    EXPECT_EQ(fe.ridimensionamenti.size(), 1u);
}

TEST_F(GraficaEngineWindowsTest, NarrowScreenPutsTheLastToolbarOnARowOfItsOwn)
{
    Pannello p;
    ASSERT_TRUE(CreateVecWindow(p, 801));
    const auto& b = fe.barre;
    // At 801 the last bar no longer shares the row: it starts at x = 0, one bar height lower, 30 +
    // 28 = 58, and its own height of 1 makes VecTop 59.
    EXPECT_EQ(QPoint(b[4].x, b[4].y), QPoint(0, 58));
    EXPECT_EQ(vista.VecTop, 59);
}

TEST_F(GraficaEngineWindowsTest, ModelEditorAndBattery)
{
    Modello m;
    ASSERT_TRUE(CreateVecWindowModelli(m, m.vista, m.documento, m.gestore(), 1280));
    EXPECT_EQ(fe.stile, 13);
    EXPECT_EQ(fe.barre[0].bottoni.size(), 11u);
    EXPECT_EQ(fe.barre[2].bottoni.size(), 7u);
    EXPECT_EQ(fe.barre[3].bottoni,
              (std::vector<int>{0, cad::cmd::SnapEnd, cad::cmd::SnapMid, cad::cmd::SnapIntersection,
                                cad::cmd::SnapCentre, cad::cmd::SnapNearest, cad::cmd::SnapOff}));
    EXPECT_EQ(QSize(fe.barre[4].a, fe.barre[4].b), QSize(250, 1));
    EXPECT_EQ(m.vista.VecTop, 27);
    EXPECT_EQ(m.vista.hVecWindow, fe.finestra);
    ResizeVecWindow(m, m.vista);
    ASSERT_EQ(fe.ridimensionamenti.size(), 1u);
    EXPECT_EQ(fe.ridimensionamenti[0], QRect(0, 27, 1000, 700 - 27 - 22));

    // Bars left from the editor would catch the battery's buttons, which are given before its
    // toolbar; with barre empty they go to inSospeso and then into the new bar.
    fe.barre.clear();
    Batteria b;
    VistaMotore vista;
    const Documento batteria;
    ASSERT_TRUE(CreateVecWindowBatteria(b, vista, batteria, {}));
    ASSERT_EQ(fe.barre.size(), 1u);
    EXPECT_EQ(fe.barre[0].id, barra::Disegno);
    EXPECT_EQ(fe.barre[0].bottoni,
              (std::vector<int>{cad::cmd::Print, 0, cad::cmd::ZoomAll, cad::cmd::ZoomWindow, cad::cmd::ZoomIn,
                                cad::cmd::ZoomOut, cad::cmd::Pan, cad::cmd::ZoomPrevious, 0}));
    // The bar sits 7 below the button's bottom edge at 40; its height of 28 then gives VecTop 75.
    EXPECT_EQ(fe.barre[0].y, 47);
    EXPECT_EQ(vista.VecTop, 47 + 28);
}

TEST_F(GraficaEngineWindowsTest, NoEngineWindowIsReported)
{
    fe.creaFinestra = false;
    Pannello p;
    EXPECT_FALSE(CreateVecWindow(p, 1280));
    ASSERT_EQ(errori.size(), 1);
    EXPECT_TRUE(errori[0].startsWith(QStringLiteral("Grafica.CreateVecWindow")));
}

TEST_F(GraficaEngineWindowsTest, TitlesFollowNomeFile)
{
    Pannello p;
    Modello m;
    CreateVecWindow(p, 1280);
    CreateVecWindowModelli(m, m.vista, m.documento, m.gestore(), 1280);
    UpdateMainTitle(p, pannello.NomeFile);
    UpdateModelliTitle(m, m.documento.NomeFile);
    EXPECT_EQ(p.caption, QString());  // the panel window shows even an empty name
    // An empty name leaves the editor's caption alone.
    EXPECT_EQ(m.caption, QStringLiteral("Modello"));
    pannello.NomeFile = QStringLiteral("/p/Q.tvx");
    m.documento.NomeFile = QStringLiteral("/p/Q.tvx");
    // Direct calls bypass the engine's choice of handler. Each handler takes the title from its
    // document's NomeFile, not from the message, whose parameters are all zero or null.
    DwgProc(pannello, gestore, p, msg::DisegnoSalvato, 0, 0, 0, 0, nullptr);
    DwgProcModelli(m.documento, &m, msg::DisegnoCaricato, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(p.caption, QStringLiteral("/p/Q.tvx"));
    EXPECT_EQ(m.caption, QStringLiteral("/p/Q.tvx"));
    FinestraChiusa(&p);
}

TEST_F(GraficaEngineWindowsTest, EachWindowReceivesTheMessagesOfItsOwnDocument)
{
    cad::Engine& e = cad::Engine::instance();
    Pannello p;
    Modello m;
    CreateVecWindow(p, 1280);
    int altra = 0;
    fe.finestra = reinterpret_cast<cad::EngineWindow*>(&altra);  // the editor's engine window is its own
    CreateVecWindowModelli(m, m.vista, m.documento, m.gestore(), 1280);
    m.documento.hDwg = vlFileNew(nullptr, QString());
    // The panel window was created first, the editor last: each still
    // answers for its own document only.
    vlDocSetActive(pannello.hDwg);
    EXPECT_EQ(e.notify(msg::Esegui, cmd::Nuovo, 1), 1);  // the panel window's own New
    EXPECT_EQ(p.nuovi, 1);
    // A result of 0 does not tell whether a handler ran: OggettoAttivo gives 0 in both cases, so
    // m.pagine has to be looked at too.
    EXPECT_EQ(e.notify(msg::OggettoAttivo, 1, 0), 0);
    EXPECT_TRUE(m.pagine.empty());
    vlDocSetActive(m.documento.hDwg);
    EXPECT_EQ(e.notify(msg::OggettoAttivo, 1, 0), 0);
    // The page passed to mostraPagina is the second parameter of the message, 0 here and 1 further
    // down.
    EXPECT_EQ(m.pagine, std::vector<int>{0});
    EXPECT_EQ(e.notify(msg::Esegui, cmd::Nuovo, 1), 0);
    EXPECT_EQ(p.nuovi, 1);

    // A temporary document of a window's engine window is that window's.
    const int temporaneo = vlFileNew(m.vista.hVecWindow, QString());
    // This document is not m.documento.hDwg; the engine window it was made for leads to the
    // editor, which is why the two windows need distinct handles.
    EXPECT_EQ(e.notify(msg::OggettoAttivo, 1, 1), 0);
    EXPECT_EQ(m.pagine, (std::vector<int>{0, 1}));
    vlDocDelete(temporaneo);

    // A document no window owns reaches no handler; the engine's texts
    // reach one whatever the document.
    vlFileNew(nullptr, QString());
    EXPECT_EQ(e.notify(msg::Esegui, cmd::Nuovo, 1), 0);
    EXPECT_EQ(p.nuovi, 1);
    EXPECT_EQ(e.notify(msg::Testo, 19001), 1);

    // A closed window's handler no longer answers.
    FinestraChiusa(&p);
    vlDocSetActive(pannello.hDwg);
    EXPECT_EQ(e.notify(msg::Esegui, cmd::Nuovo, 1), 0);
    EXPECT_EQ(p.nuovi, 1);
    // The editor's handler is still registered; the engine has none left only when that window
    // closes too.
    EXPECT_TRUE(e.hasMsgHandler());
    FinestraChiusa(&p);  // not registered any more: nothing changes
    FinestraChiusa(&m);
    EXPECT_FALSE(e.hasMsgHandler());
}
