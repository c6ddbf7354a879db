// The templates in the real panel window, offscreen with the engine's own
// window and every dialog scripted: a new panel, a row of holes through the
// "Maschera foratura" button, a row refused at the zone's edge, Move and a
// mirrored Copy through the engine's commands, save, close, reopen.

#include "core/Errors.h"
#include "drawing/EngineWindows.h"
#include "drawing/EntityHelpers.h"
#include "drawing/FileNames.h"
#include "drawing/Handlers.h"
#include "drawing/UserPrompts.h"
#include "drawing/move/GestSpost.h"
#include "host/MessageBoxes.h"
#include "host/ShellWindows.h"
#include "numeric_entry/MyText.h"
#include "panel/Catalogue.h"
#include "panel/PanelWindow.h"
#include "panel/templates/ComandoMaschera.h"
#include "panel/templates/MaschereDisegno.h"
#include "panel/templates/frmInsMaschera.h"
#include "panel/tests/CatalogueFixture.h"
#include "platform/cad/Codes.h"
#include "platform/cad/ui/Chrome.h"
#include "platform/cad/ui/EngineWindow.h"
#include "platform/cad/vl.h"
#include "tests/support/TestApp.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <deque>

using namespace tavix;
using namespace tavix::panel;

namespace {

// The model chooser answers "(all brands)" and the round hole; the
// placement is the real dialog, filled in as a user would.
struct Utente : DialoghiMaschera {
    QString x, y, dx, copie;
    bool scegliModello(QWidget*, SceltaModello& s) override
    {
        s = {QStringLiteral("Generico"), 10001, QStringLiteral("Foro pulsante D22,5")};
        return true;
    }
    bool posiziona(QWidget* parent, const QString& descr, const Grafica::DocumentoPannello& d, int iMask,
                   PosizioneMaschere& p) override
    {
        frmInsMaschera f(parent);
        f.Ncopie = p.Ncopie;
        f.lblMask->setText(descr);
        f.box = MascheraDi(d.Maschere, iMask);
        f.zona = d.Zona;
        f.Form_Load();
        f.txtX->setText(x);
        f.txtY->setText(y);
        f.txtDx->setText(dx);
        f.txtNcopie->setText(copie);
        f.cmdOk_Click();
        if (!f.Ok)
            return false;
        p = {f.X, f.Y, f.Angolo, f.dx, f.dy, f.Ncopie};
        return true;
    }
};

struct Sposta : Grafica::DialogoSposta {
    std::deque<Grafica::RispostaSposta> risposte;
    Grafica::RispostaSposta mostra(const Grafica::RichiestaSposta&) override
    {
        Grafica::RispostaSposta r = risposte.front();
        risposte.pop_front();
        return r;
    }
};

class TemplatesInThePanelWindow : public panel::test::CatalogueFixture {
protected:
    void SetUp() override
    {
        tavix::test::app();
        cad::ui::installFrontend();  // the engine's windows and interactive commands
        CatalogueFixture::SetUp();
        if (HasFatalFailure())
            return;
        db().executeScript(panel::test::readSource("data/db/models_data.sql"));
        ASSERT_TRUE(projects_.isValid());
        ASSERT_TRUE(settingsRoot_.isValid());
        Glob().PathProgetti = projects_.path();
        Glob().CodiceLingua = 1;
        prompts.siPredefinito = true;
        ui::SetBoxPresenter([](const ui::BoxRequest&) { return QMessageBox::No; });
        SetErrorPresenter([this](const QString& t) { errors_ << t; });
        frmMain::ComandoMaschera() = ComandoMascheraDellaFinestra();
        SetDialoghiMaschera(&utente_);
        Grafica::SetDialogoSposta(&sposta_);
    }
    void TearDown() override
    {
        for (QPointer<frmMain>& w : windows_)
            delete w.data();
        frmMain::ComandoMaschera() = {};
        SetDialoghiMaschera(nullptr);
        Grafica::SetDialogoSposta(nullptr);
        ResetShellWindows();
        ui::SetBoxPresenter({});
        SetErrorPresenter({});
        CatalogueFixture::TearDown();
    }

    frmMain* apri(bool nuovo)
    {
        const settings::SettingsStore store(settingsRoot_.path());
        auto* w = nuovo ? new frmMain(nuovo_, store) : new frmMain(daAprire_, store);
        windows_.emplace_back(w);
        w->resize(1000, 750);
        w->show();
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->attivato(); }));
        return w;
    }
    void nuovoPannello()
    {
        CatalogueChoice c;
        c.iSerie = 7;
        c.seriesCaption = QStringLiteral("SE7");
        c.iTipo = 1;
        c.sizeSelected = true;
        c.size = SizeRow{QStringLiteral("600"), QStringLiteral("1800"), QStringLiteral("400")};
        c.idPann = 2;
        CatalogueAsks a;
        a.scegliRiga = [](const auto&) -> std::optional<int> { return 1; };
        a.scegliLato = [](int) -> std::optional<int> { return 0; };
        a.informa = [](int) {};
        auto r = confirm(db(), c, GeometriaPannello{}, a);
        ASSERT_TRUE(r);
        nuovo_ = r->geometry;
    }
    void riga(double x, double y, double dx, int copie)
    {
        utente_.x = QString::number(x);
        utente_.y = QString::number(y);
        utente_.dx = QString::number(dx);
        utente_.copie = QString::number(copie);
    }
    // The template inserts on the page, by insertion point.
    static std::vector<std::pair<double, double>> fori()
    {
        std::vector<std::pair<double, double>> out;
        for (int e : Grafica::EntitaPagina())
            if (Grafica::NomeBloccoEnt(e) == QLatin1String("Mask_10001"))
                out.emplace_back(vlPropGetDbl(cad::prop::InsertX, e), vlPropGetDbl(cad::prop::InsertY, e));
        return out;
    }
    static int foro(double x, double y)
    {
        for (int e : Grafica::EntitaPagina())
            if (Grafica::NomeBloccoEnt(e) == QLatin1String("Mask_10001") && vlPropGetDbl(cad::prop::InsertX, e) == x
                && vlPropGetDbl(cad::prop::InsertY, e) == y)
                return e;
        return -1;
    }
    void risposta(int tipo, double dx = 0)
    {
        Grafica::RispostaSposta r;
        r.Ok = true;
        r.TipoSpost = tipo;
        r.dx = dx;
        sposta_.risposte.push_back(r);
    }

    QTemporaryDir projects_, settingsRoot_;
    GeometriaPannello nuovo_;  // the panel of the next new window
    QString daAprire_;         // the drawing the next other window opens
    Utente utente_;
    Sposta sposta_;
    QStringList errors_;
    std::vector<QPointer<frmMain>> windows_;
};

TEST_F(TemplatesInThePanelWindow, PlaceMoveMirrorSaveAndReopen)
{
    nuovoPannello();
    frmMain* w = apri(true);
    const Grafica::DocumentoPannello& g = w->documento();
    ASSERT_EQ(g.OrigineX, 0);
    ASSERT_EQ(g.OrigineY, 0);
    ASSERT_GT(g.Zona.X2, g.Zona.X1 + 250);

    // A row of four holes inside the zone.
    const double x0 = g.Zona.X1 + 50, y0 = g.Zona.Y1 + 50;
    riga(x0, y0, 50, 4);
    QTest::mouseClick(w->cmdMaschera, Qt::LeftButton);
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
    EXPECT_TRUE(prompts.messaggi.isEmpty());
    const std::vector<std::pair<double, double>> quattro{{x0, y0}, {x0 + 50, y0}, {x0 + 100, y0}, {x0 + 150, y0}};
    EXPECT_EQ(fori(), quattro);
    for (int e : Grafica::EntitaPagina()) {
        if (Grafica::NomeBloccoEnt(e) == QLatin1String("Mask_10001")) {
            EXPECT_EQ(Grafica::LayerOfEnt(e), QStringLiteral("0"));
        }
    }
    EXPECT_TRUE(g.Modificato);

    // The same with the last copy beyond the zone: the message, nothing inserted.
    riga(g.Zona.X2 - 100, y0 + 100, 50, 4);
    QTest::mouseClick(w->cmdMaschera, Qt::LeftButton);
    EXPECT_EQ(prompts.messaggi, QStringList{Mess(69)});
    EXPECT_EQ(fori(), quattro);
    prompts.messaggi.clear();

    // Move two holes by (20, 0) with the engine's Move command.
    vlSelect(0, -1);
    vlSelect(1, foro(x0, y0));
    vlSelect(1, foro(x0 + 50, y0));
    risposta(1, 20);
    w->esegui(Grafica::cmd::Sposta, "mnuSposta_Click");
    EXPECT_TRUE(sposta_.risposte.empty());
    EXPECT_NE(foro(x0 + 20, y0), -1);
    EXPECT_NE(foro(x0 + 70, y0), -1);
    EXPECT_EQ(foro(x0, y0), -1);

    // Copy one with the mirror about the vertical centre line.
    vlSelect(1, foro(x0 + 150, y0));
    risposta(3);
    w->esegui(Grafica::cmd::Copia, "mnuCopia_Click");
    EXPECT_NE(foro(x0 + 150, y0), -1);
    EXPECT_NE(foro(g.Lpann - (x0 + 150), y0), -1);
    EXPECT_EQ(fori().size(), 5u);
    EXPECT_TRUE(prompts.messaggi.isEmpty());
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();

    const QString png = QDir(QStringLiteral(TAVIX_PROGRAM_DIR "/../review"))
                            .absoluteFilePath(QStringLiteral("panel_with_templates.png"));
    QDir().mkpath(QFileInfo(png).absolutePath());
    EXPECT_TRUE(w->grab().save(png));

    // Save, close, reopen: all there, and the zone edge still refuses the whole hole.
    const auto prima = fori();
    prompts.nomeSalva = projects_.filePath(QStringLiteral("fori"));
    w->mnuFileSave_Click();
    const QString salvato = g.NomeFile;
    ASSERT_TRUE(QFileInfo::exists(salvato));
    EXPECT_TRUE(w->close());
    daAprire_ = salvato;
    frmMain* w2 = apri(false);
    const Grafica::DocumentoPannello& g2 = w2->documento();
    EXPECT_EQ(fori(), prima);
    riga(g2.Zona.X1 + 5, y0 + 200, 0, 1);  // the insertion point is inside, the hole is not
    QTest::mouseClick(w2->cmdMaschera, Qt::LeftButton);
    EXPECT_EQ(prompts.messaggi, QStringList{Mess(69)});
    EXPECT_EQ(fori(), prima);
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
}

// A cut-out of a reopened panel moved with the mouse, twice: the second
// target lies far outside the panel and is refused like the first would be,
// and the prompt line says why. The same on a panel whose companion file is
// damaged, where the zone comes from the drawing.
TEST_F(TemplatesInThePanelWindow, InteractiveMovesOfAReopenedPanelAreCheckedEveryTime)
{
    for (const bool danneggiato : {false, true}) {
        SCOPED_TRACE(danneggiato ? "damaged companion file" : "valid companion file");
        nuovoPannello();
        frmMain* w = apri(true);
        const Grafica::DocumentoPannello& g = w->documento();
        const double x0 = g.Zona.X1 + 50, y0 = g.Zona.Y1 + 50;
        riga(x0, y0, 0, 1);
        QTest::mouseClick(w->cmdMaschera, Qt::LeftButton);
        ASSERT_NE(foro(x0, y0), -1);
        prompts.nomeSalva = projects_.filePath(danneggiato ? QStringLiteral("rotto") : QStringLiteral("buono"));
        w->mnuFileSave_Click();
        const QString salvato = g.NomeFile;
        ASSERT_TRUE(QFileInfo::exists(salvato));
        EXPECT_TRUE(w->close());
        if (danneggiato) {
            QFile f(Grafica::FileAssociato(salvato));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("Tavix-2.0.0\r\nnot a companion file\r\n");
        }
        daAprire_ = salvato;
        frmMain* w2 = apri(false);
        const Grafica::DocumentoPannello& g2 = w2->documento();
        ASSERT_EQ(fori().size(), 1u);
        ASSERT_LT(g2.Zona.X1, g2.Zona.X2);

        cad::EngineWindow* ew = w2->vista().hVecWindow;
        ASSERT_NE(ew, nullptr);
        const unsigned snaps = cad::EngineWindow::snapModes();
        cad::EngineWindow::snapModes() = 0;
        auto click = [ew](double x, double y) {
            const QPoint d = ew->toDevice(cad::Vec2{x, y}).toPoint();
            ASSERT_TRUE(ew->rect().contains(d));
            QTest::mouseMove(ew, d);
            QTest::mouseClick(ew, Qt::LeftButton, Qt::NoModifier, d);
        };
        auto sposta = [&](double x, double y) {
            const auto [px, py] = fori().front();
            vlSelect(0, -1);
            vlSelect(1, foro(px, py));
            risposta(0);
            w2->esegui(Grafica::cmd::Sposta, "mnuSposta_Click");
            click(x, y);
        };
        // Inside the zone: moved (to the pixel clicked).
        sposta(x0 + 100, y0 + 100);
        ASSERT_EQ(fori().size(), 1u);
        const auto dopo = fori();
        EXPECT_NEAR(dopo.front().first, x0 + 100, 3);
        EXPECT_NEAR(dopo.front().second, y0 + 100, 3);
        // Far outside the panel: refused, and the prompt line says why.
        sposta(g2.Lpann + 150, y0 + 100);
        EXPECT_EQ(fori(), dopo);
        EXPECT_TRUE(cad::ui::statusBarOf(w2)->promptText().startsWith(Mess(9051)))
            << cad::ui::statusBarOf(w2)->promptText().toStdString();
        QTest::keyClick(ew, Qt::Key_Escape);
        QTest::keyClick(ew, Qt::Key_Escape);
        EXPECT_FALSE(cad::ui::statusBarOf(w2)->promptText().contains(Mess(9051)));
        cad::EngineWindow::snapModes() = snaps;
        w2->documento().Modificato = false;
        EXPECT_TRUE(w2->close());
        EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
    }
}

}  // namespace
