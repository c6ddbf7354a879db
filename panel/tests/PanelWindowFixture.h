#pragma once
// The panel window offscreen, with the engine headless and every dialog
// scripted; shared by the panel window's tests and the main window's.

#include "core/Errors.h"
#include "drawing/EntityHelpers.h"
#include "drawing/FileNames.h"
#include "drawing/UserPrompts.h"
#include "host/MessageBoxes.h"
#include "host/ShellWindows.h"
#include "panel/Catalogue.h"
#include "panel/PanelDrawing.h"
#include "panel/PanelEngine.h"
#include "panel/PanelWindow.h"
#include "panel/Register.h"
#include "panel/tests/CatalogueFixture.h"
#include "platform/cad/Document.h"
#include "platform/cad/Engine.h"
#include "platform/cad/ui/Chrome.h"
#include "platform/cad/ui/EngineWindow.h"
#include "platform/cad/vl.h"
#include "tests/support/TestApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <memory>

namespace tavix::panel::test {

class ScriptedPrompts : public Grafica::UserPrompts {
public:
    QString nomeSalva;
    int salvaChiesto = 0;
    void messaggio(const QString&, Grafica::Icona) override {}
    bool domandaSiNo(const QString&) override { return true; }
    QString salvaConNome(const Grafica::RichiestaSalva&) override
    {
        ++salvaChiesto;
        return nomeSalva;
    }
};

class PanelWindow : public CatalogueFixture {
protected:
    void SetUp() override
    {
        tavix::test::app();
        CatalogueFixture::SetUp();
        cad::Engine::instance().reset();
        ASSERT_TRUE(projects_.isValid());
        ASSERT_TRUE(settingsRoot_.isValid());
        Glob().PathProgetti = projects_.path();
        Grafica::SetPrompts(&prompts_);
        ui::SetBoxPresenter([this](const ui::BoxRequest& r) {
            boxes_ << r.text;
            if (r.text == Mess(171))
                return keepCabinet_;
            if (r.text == Mess(72))
                return saveAnswer_;
            return QMessageBox::Ok;
        });
        ui::SetOpenFilePresenter([this](const ui::OpenFileRequest&) { return openName_; });
        SetErrorPresenter([this](const QString& t) { errors_ << t; });
        ShellWindows().sceltaArmadio = [this](QWidget*) {
            ++catalogueShown_;
            if (!catalogueAnswer_)
                return false;
            commit(*catalogueAnswer_, Glob());
            return true;
        };
    }
    void TearDown() override
    {
        // Windows close themselves (deleted on close); the others go here.
        for (QPointer<frmMain>& w : windows_)
            delete w.data();
        windows_.clear();
        ResetShellWindows();
        Grafica::SetPrompts(nullptr);
        ui::SetBoxPresenter({});
        ui::SetOpenFilePresenter({});
        SetErrorPresenter({});
        cad::Engine::instance().reset();
        CatalogueFixture::TearDown();
    }

    settings::SettingsStore store() const { return settings::SettingsStore(settingsRoot_.path()); }

    // A catalogue choice as the dialog would commit it.
    CatalogueResult scelta(int kind, const char* L, const char* H, const char* P, int side = 0)
    {
        CatalogueChoice c;
        c.iSerie = kind == 18 ? 4 : 7;
        c.seriesCaption = QStringLiteral("SE7");
        c.iTipo = kind == 18 ? 0 : 1;
        c.sizeSelected = true;
        c.size = SizeRow{QString::fromLatin1(L), QString::fromLatin1(H), QString::fromLatin1(P)};
        c.idPann = kind;
        CatalogueAsks a;
        a.scegliRiga = [](const auto&) -> std::optional<int> { return 1; };
        a.scegliLato = [side](int) -> std::optional<int> { return side; };
        a.informa = [](int) {};
        auto r = confirm(db(), c, Glob(), a);
        EXPECT_TRUE(r);
        return *r;
    }

    frmMain* apri(bool nuovo)
    {
        auto* w = new frmMain(nuovo, store());
        windows_.emplace_back(w);
        w->resize(900, 700);
        w->show();
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->attivato(); }));
        return w;
    }

    static Zona zona()
    {
        const VarGlob& g = Glob();
        return Zona{g.Zona.X1, g.Zona.X2, g.Zona.X3, g.Zona.X4, g.Zona.Y1, g.Zona.Y2};
    }
    static int entita() { return static_cast<int>(Grafica::EntitaPagina().size()); }

    QTemporaryDir projects_, settingsRoot_;
    ScriptedPrompts prompts_;
    QStringList boxes_, errors_;
    QMessageBox::StandardButton keepCabinet_ = QMessageBox::No, saveAnswer_ = QMessageBox::No;
    QString openName_;
    std::optional<CatalogueResult> catalogueAnswer_;
    int catalogueShown_ = 0;
    std::vector<QPointer<frmMain>> windows_;
};

}  // namespace tavix::panel::test
