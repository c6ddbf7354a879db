// The model editor with the engine's window layer: the engine's own
// commands on the two pages, and pictures for review rendered into the
// build folder's models-previews/ (the editor on both pages, the three
// figure dialogs, the description dialog, the chooser over the editor).

#include "models/core/TabelleModelli.h"
#include "models/core/frmDescModello.h"
#include "models/core/tests/DxfProva.h"
#include "models/editor/DialoghiFigure.h"
#include "models/editor/tests/EditorFixture.h"
#include "panel/templates/frmCaricaModello.h"
#include "platform/cad/ui/Chrome.h"
#include "platform/cad/ui/EngineWindow.h"
#include "tests/support/Events.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace tavix;
using namespace tavix::modelli;
using test::EditorTest;

namespace {

QString cartella()
{
    const QString dir = QStringLiteral(TAVIX_PROGRAM_DIR "/../models-previews");
    QDir().mkpath(dir);
    return dir;
}

void salvaImmagine(const QImage& img, const char* nome)
{
    EXPECT_TRUE(img.save(cartella() + u'/' + QLatin1String(nome))) << nome;
}

// A dialog as it opens, after its load.
template <class Dialogo>
void ritratto(Dialogo& d, const char* nome)
{
    d.Form_Load();
    d.show();
    ASSERT_TRUE(tavix::test::handlePostedWork());
    salvaImmagine(d.grab().toImage(), nome);
}

class EditorUi : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        cad::ui::installFrontend();
    }
    void TearDown() override
    {
        EditorTest::TearDown();
        cad::Engine::instance().setFrontend(nullptr);
    }

    // A line drawn with the engine's Line command by two clicks in the view.
    static void tracciaLinea(frmModello* w, QWidget* ew)
    {
        w->esegui(cad::cmd::Line, "mnuInsLinea_Click");
        for (const QPoint p : {QPoint(300, 300), QPoint(500, 350)}) {
            QTest::mouseMove(ew, p);
            QTest::mouseClick(ew, Qt::LeftButton, Qt::NoModifier, p);
        }
        QTest::keyClick(ew, Qt::Key_Escape);
        QTest::keyClick(ew, Qt::Key_Escape);
    }

    frmModello* apriConFinestra()
    {
        frmModello* w = apri();
        w->resize(1200, 800);
        EXPECT_TRUE(tavix::test::handlePostedWork());
        EXPECT_NE(w->vista().hVecWindow, nullptr);
        return w;
    }
    // The example model of the review: a rounded rectangle 60 x 40 r5 and a
    // circle D20 at distance 30, angle 0.
    void esempio(frmModello* w)
    {
        w->optPagina[1]->setChecked(true);
        rettangoloRaccordato(w, 60, 40, 5);
        figure_.cerchi.push_back({20, 30, 0});
        w->Toolbar1_ButtonClick(QStringLiteral("Cerchio"));
        vlExecute(cad::cmd::ZoomAll);
        ASSERT_TRUE(tavix::test::handlePostedWork());
    }
};

}  // namespace

// On the figures page the engine's drawing commands are refused; on the
// outline page they draw on layer "0" and mark the model changed.
TEST_F(EditorUi, DrawingCommandsOnlyOnTheOutlinePage)
{
    frmModello* w = apriConFinestra();
    auto* ew = w->vista().hVecWindow;
    ASSERT_NE(ew, nullptr);
    const unsigned snaps = cad::EngineWindow::snapModes();
    cad::EngineWindow::snapModes() = 0;
    auto linea = [w, ew] { tracciaLinea(w, ew); };
    w->optPagina[1]->setChecked(true);
    documento().Modificato = false;
    linea();
    EXPECT_TRUE(Grafica::EntitaPagina().empty());
    EXPECT_FALSE(documento().Modificato);
    // Undo is refused there too.
    vlExecute(cad::cmd::Undo);
    EXPECT_FALSE(documento().Modificato);

    w->optPagina[0]->setChecked(true);
    linea();
    ASSERT_EQ(Grafica::EntitaPagina().size(), 1u);
    EXPECT_EQ(Grafica::LayerOfEnt(Grafica::EntitaPagina()[0]), QStringLiteral("0"));
    EXPECT_TRUE(documento().Modificato);
    cad::EngineWindow::snapModes() = snaps;
    documento().Modificato = false;
}

// The engine window is the editor's own: its document names it, and once
// the editor is closed neither holds it and no handler answers the engine.
TEST_F(EditorUi, TheEngineWindowGoesWithTheEditor)
{
    frmModello* w = apriConFinestra();
    ASSERT_NE(w->vista().hVecWindow, nullptr);
    EXPECT_EQ(documento().FinestraMotore, w->vista().hVecWindow);
    EXPECT_TRUE(cad::Engine::instance().hasMsgHandler());
    documento().Modificato = false;
    ASSERT_TRUE(w->close());
    EXPECT_EQ(w->vista().hVecWindow, nullptr);
    EXPECT_EQ(w->documento().FinestraMotore, nullptr);
    EXPECT_FALSE(cad::Engine::instance().hasMsgHandler());
}

// An outline of many figures shows its progress in the editor's status bar:
// message 219, a bar that advances to its end, both gone afterwards.
TEST_F(EditorUi, AnOutlineShowsItsProgress)
{
    frmModello* w = apriConFinestra();
    cad::ui::StatusBar* barra = cad::ui::statusBarOf(w);
    ASSERT_NE(barra, nullptr);
    QProgressBar* progresso = barra->progressBar();
    w->optPagina[1]->setChecked(true);
    constexpr int n = 12;
    for (int i = 0; i < n; ++i) {
        figure_.cerchi.push_back({20, 15.0 * i, 0});
        w->Toolbar1_ButtonClick(QStringLiteral("Cerchio"));
    }
    ASSERT_EQ(figure(), n);

    auto testoMostrato = [barra] {
        for (QLabel* l : barra->findChildren<QLabel*>())
            if (l->isVisibleTo(barra) && l->text() == Mess(219))
                return true;
        return false;
    };
    // Each step, as the bar advances.
    std::vector<int> valori;
    int conTesto = 0, visibile = 0;
    QObject::connect(progresso, &QProgressBar::valueChanged, progresso, [&](int v) {
        if (v <= 0)
            return;
        valori.push_back(v);
        conTesto += testoMostrato() ? 1 : 0;
        visibile += progresso->isVisibleTo(barra) ? 1 : 0;
    });
    w->optPagina[0]->setChecked(true);
    QObject::disconnect(progresso, nullptr, progresso, nullptr);

    ASSERT_FALSE(valori.empty());
    EXPECT_EQ(conTesto, static_cast<int>(valori.size()));
    EXPECT_EQ(visibile, static_cast<int>(valori.size()));
    EXPECT_EQ(progresso->maximum(), n * n);
    EXPECT_EQ(valori.size(), static_cast<size_t>(n * n));
    EXPECT_EQ(valori.back(), n * n);
    EXPECT_TRUE(std::is_sorted(valori.begin(), valori.end()));
    EXPECT_FALSE(progresso->isVisibleTo(barra));
    EXPECT_FALSE(testoMostrato());
    EXPECT_FALSE(Grafica::EntitaPagina().empty());
    documento().Modificato = false;
}

// New, Open, Save, Undo, Redo and Delete carry the platform's keys in the
// editor's menus, and the keys work in the window: Undo and Redo on the
// outline page only, Delete erasing the selection by the engine's rules on
// either page.
TEST_F(EditorUi, KeysOfTheEditor)
{
    frmModello* w = apriConFinestra();
    cad::EngineWindow* ew = w->vista().hVecWindow;
    ASSERT_NE(ew, nullptr);
    auto codice = [w](int c) -> QAction* {
        for (QAction* a : w->findChildren<QAction*>())
            if (a->property("codice").toInt() == c)
                return a;
        return nullptr;
    };
    auto inMenu = [w](QAction* a) {
        for (QMenu* m : w->menus())
            if (m->actions().contains(a))
                return true;
        return false;
    };
    const std::pair<QAction*, QKeySequence::StandardKey> voci[] = {
        {w->mnuFileNew, QKeySequence::New},           {w->mnuFileOpen, QKeySequence::Open},
        {w->mnuFiSave, QKeySequence::Save},           {codice(cad::cmd::Undo), QKeySequence::Undo},
        {codice(cad::cmd::Redo), QKeySequence::Redo}, {codice(cad::cmd::Erase), QKeySequence::Delete}};
    for (const auto& [a, key] : voci) {
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(inMenu(a)) << a->text().toStdString();
        EXPECT_FALSE(a->shortcuts().isEmpty()) << a->text().toStdString();
        for (const QKeySequence& k : QKeySequence::keyBindings(key))
            EXPECT_TRUE(a->shortcuts().contains(k)) << a->text().toStdString() << " " << k.toString().toStdString();
    }
    EXPECT_TRUE(codice(cad::cmd::Redo)->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
    // Delete the selection, never the stored model.
    EXPECT_TRUE(w->mnuModCancella->shortcuts().isEmpty());

    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ew->setFocus();
    auto tasto = [ew](Qt::Key k, Qt::KeyboardModifiers m = Qt::ControlModifier) {
        QTest::keyClick(ew, k, m);
        QCoreApplication::processEvents();
    };
    const unsigned snaps = cad::EngineWindow::snapModes();
    cad::EngineWindow::snapModes() = 0;

    // Outline page: a line of the user's, taken back and put back again.
    tracciaLinea(w, ew);
    cad::EngineWindow::snapModes() = snaps;
    ASSERT_EQ(Grafica::EntitaPagina().size(), 1u);
    tasto(Qt::Key_Z);
    EXPECT_TRUE(Grafica::EntitaPagina().empty());
    tasto(Qt::Key_Y);
    ASSERT_EQ(Grafica::EntitaPagina().size(), 1u);
    // Delete erases the selected line.
    vlSelect(1, Grafica::EntitaPagina()[0]);
    tasto(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_TRUE(Grafica::EntitaPagina().empty());

    // Figures page: undo is refused, Delete removes the selected figure.
    w->optPagina[1]->setChecked(true);
    rettangoloRaccordato(w, 60, 40, 5);
    ASSERT_EQ(figure(), 1);
    const std::vector<int> pagina0 = Grafica::EntitaPagina();
    ASSERT_EQ(pagina0.size(), 1u);
    tasto(Qt::Key_Z);
    EXPECT_EQ(figure(), 1);
    EXPECT_EQ(Grafica::EntitaPagina(), pagina0);
    documento().Modificato = false;
    vlSelect(1, pagina0[0]);
    tasto(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(figure(), 0);
    EXPECT_TRUE(Grafica::EntitaPagina().empty());
    EXPECT_TRUE(documento().Modificato);

    // Ctrl+S saves, Ctrl+N starts a new model, Ctrl+O opens one.
    rettangoloRaccordato(w, 60, 40, 5);
    descrizioni.push_back({QStringLiteral("Tasti"), QStringLiteral("ACME"), 0, 0});
    tasto(Qt::Key_S);
    EXPECT_EQ(descrizioniViste.size(), 1u);
    const int salvato = documento().IDCorrente;
    EXPECT_GE(salvato, PrimoIDPersonale);
    EXPECT_FALSE(documento().Modificato);
    tasto(Qt::Key_N);
    EXPECT_EQ(documento().IDCorrente, 0);
    EXPECT_EQ(figure(), 0);
    EXPECT_EQ(w->windowTitle(), Mess(221));
    scelte.push_back(salvato);
    tasto(Qt::Key_O);
    EXPECT_TRUE(scelte.empty());
    EXPECT_EQ(documento().IDCorrente, salvato);
    EXPECT_EQ(figure(), 1);
    EXPECT_TRUE(errori.isEmpty()) << errori.join(u'\n').toStdString();
    documento().Modificato = false;
}

// Undo and redo, in the menu and on the engine's toolbar, are disabled on
// the figures page, where the engine refuses them (the figure list lives
// outside the drawing): a figure deleted there is not promised back by a
// command that would do nothing. The outline page has them again.
TEST_F(EditorUi, UndoAndRedoAreOffOnTheFiguresPage)
{
    frmModello* w = apriConFinestra();
    auto comandi = [w](int c) {
        QList<QAction*> out;
        for (QAction* a : w->findChildren<QAction*>())
            if (a->property("codice").toInt() == c || a->data().toInt() == c)
                out << a;
        return out;
    };
    auto attivi = [&](bool atteso) {
        for (int c : {cad::cmd::Undo, cad::cmd::Redo}) {
            const QList<QAction*> voci = comandi(c);
            EXPECT_EQ(voci.size(), 2) << c << ": the menu item and the toolbar button";
            for (QAction* a : voci)
                EXPECT_EQ(a->isEnabled(), atteso) << c << " " << a->text().toStdString();
        }
    };
    attivi(true);
    w->optPagina[1]->setChecked(true);
    attivi(false);
    w->optPagina[0]->setChecked(true);
    attivi(true);
    // A figure from the menu switches to the figures page; New back to the outline.
    figure_.cerchi.push_back({20, 0, 0});
    w->mnuInsFB_Click(0);
    ASSERT_EQ(figure(), 1);
    attivi(false);
    documento().Modificato = false;
    w->mnuFileNew_Click();
    attivi(true);
    // The engine's own page change (a page tab) reaches the items too.
    vlPageActive(0, 0);
    w->mostraPagina(0);
    attivi(false);
}

// A new figure the view does not show is brought into view; one already in
// view leaves the view as it was.
TEST_F(EditorUi, ANewFigureComesIntoView)
{
    frmModello* w = apriConFinestra();
    cad::EngineWindow* ew = w->vista().hVecWindow;
    ASSERT_NE(ew, nullptr);
    w->optPagina[1]->setChecked(true);
    ASSERT_TRUE(tavix::test::handlePostedWork());
    auto inVista = [ew](double x1, double y1, double x2, double y2) {
        const cad::Box v = ew->view().visible();
        return x1 >= v.x1 && x2 <= v.x2 && y1 >= v.y1 && y2 <= v.y2;
    };
    // Centred on the origin: half of it lies below the empty page's view.
    ASSERT_FALSE(inVista(-30, -20, 30, 20));
    rettangoloRaccordato(w, 60, 40, 5);
    EXPECT_TRUE(inVista(-30, -20, 30, 20));

    const cad::ui::ViewTransform prima = ew->view();
    figure_.cerchi.push_back({10, 0, 0});
    w->Toolbar1_ButtonClick(QStringLiteral("Cerchio"));
    EXPECT_EQ(figure(), 2);
    EXPECT_EQ(ew->view(), prima);

    // Far away, from the menu: the view shows it and the first one.
    figure_.cerchi.push_back({20, 500, 300});
    w->mnuInsFB_Click(0);
    EXPECT_TRUE(inVista(490, 290, 510, 310));
    EXPECT_TRUE(inVista(-30, -20, 30, 20));
    documento().Modificato = false;
}

TEST_F(EditorUi, PicturesOfTheEditorAndItsDialogs)
{
    frmModello* w = apriConFinestra();
    esempio(w);
    // The editor's toolbar ends just after its last figure button.
    EXPECT_EQ(w->toolbar1Size().width(), w->Toolbar1->sizeHint().width() + 7);
    salvaImmagine(w->grab().toImage(), "editor-base-figures.png");
    w->optPagina[0]->setChecked(true);
    vlAddText(-25, -35, QStringLiteral("Prova foro"));
    vlExecute(cad::cmd::ZoomAll);
    ASSERT_TRUE(tavix::test::handlePostedWork());
    const QImage profilo = w->grab().toImage();
    salvaImmagine(profilo, "editor-outline.png");

    {
        frmCircle c;
        c.SetDiam(20);
        c.SetXc(30);
        c.SetYc(0);
        ritratto(c, "dialog-circle.png");
        frmRettangolo r;
        r.Smuss = 1;
        r.Largh = 60;
        r.Alt = 40;
        r.Raggio = 5;
        ritratto(r, "dialog-rounded-rectangle.png");
        frmTrapezio t;
        t.Smuss = 1;
        t.BaseMag = 40;
        t.BaseMin = 20;
        t.Alt = 15;
        t.Raggio = 2;
        t.Xc = 10;
        t.Yc = -5;
        ritratto(t, "dialog-rounded-trapezoid.png");
        frmDescModello d(w);
        d.Descr = QStringLiteral("Prova foro");
        d.Marca = QStringLiteral("ACME");
        ritratto(d, "dialog-description.png");
    }

    // The chooser over the editor, as Apri shows it.
    panel::frmCaricaModello scelta(w);
    scelta.Form_Load();
    scelta.show();
    ASSERT_TRUE(tavix::test::handlePostedWork());
    QImage sopra = profilo.copy();
    {
        QPainter p(&sopra);
        const QImage c = scelta.grab().toImage();
        p.drawImage((sopra.width() - c.width()) / 2, (sopra.height() - c.height()) / 2, c);
    }
    salvaImmagine(sopra, "chooser-over-editor.png");
    documento().Modificato = false;
    EXPECT_TRUE(errori.isEmpty()) << errori.join(u'\n').toStdString();
}

TEST_F(EditorUi, PictureOfTheEditorAfterADxfImport)
{
    frmModello* w = apriConFinestra();
    const QString file = dir.filePath(QStringLiteral("annidato.dxf"));
    scrivi(file, test::dxfprova::dxfAnnidato());
    ui::SetOpenFilePresenter([&file](const ui::OpenFileRequest&) { return file; });
    w->mnuFiImport_Click();
    ui::SetOpenFilePresenter({});
    ASSERT_TRUE(tavix::test::handlePostedWork());
    EXPECT_TRUE(w->optPagina[0]->isChecked());
    salvaImmagine(w->grab().toImage(), "editor-after-dxf-import.png");
    documento().Modificato = false;
}
