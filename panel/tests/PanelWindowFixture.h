#pragma once
// The panel window offscreen, with the engine headless and every dialog
// scripted, over the catalogue's database and the drawing fixture; shared
// by the panel window's tests and the main window's.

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

class PanelWindow : public CatalogueFixture {
protected:
    void SetUp() override
    {
        tavix::test::app();
        CatalogueFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(projects_.isValid());
        ASSERT_TRUE(settingsRoot_.isValid());
        Glob().PathProgetti = projects_.path();
        prompts.siPredefinito = true;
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
        ShellWindows().sceltaArmadio = [this](QWidget*, const GeometriaPannello&) -> std::optional<GeometriaPannello> {
            ++catalogueShown_;
            if (!catalogueAnswer_)
                return std::nullopt;
            return catalogueAnswer_->geometry;
        };
    }
    void TearDown() override
    {
        // Windows close themselves (deleted on close); the others go here.
        for (QPointer<frmMain>& w : windows_)
            delete w.data();
        windows_.clear();
        ResetShellWindows();
        ui::SetBoxPresenter({});
        ui::SetOpenFilePresenter({});
        SetErrorPresenter({});
        CatalogueFixture::TearDown();
    }

    settings::SettingsStore store() const { return settings::SettingsStore(settingsRoot_.path()); }

    // The window opened last that is still there, or nullptr.
    frmMain* ultima() const
    {
        for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
            if (*it)
                return it->data();
        return nullptr;
    }

    // A catalogue choice as the dialog would make it, from the panel of the
    // window opened last (an empty one without a window).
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
        const frmMain* w = ultima();
        auto r = confirm(db(), c, w ? Grafica::GeometriaDi(w->documento()) : GeometriaPannello{}, a);
        EXPECT_TRUE(r);
        return *r;
    }

    // A window for a new panel (the one chosen in nuovo_), or for the
    // drawing saved as daAprire_.
    frmMain* apri(bool nuovo)
    {
        auto* w = nuovo ? new frmMain(nuovo_, store()) : new frmMain(daAprire_, store());
        windows_.emplace_back(w);
        w->resize(900, 700);
        w->show();
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->attivato(); }));
        return w;
    }

    // The usable zone of the window (by default the one opened last).
    Zona zona(const frmMain* w = nullptr) const
    {
        if (!w)
            w = ultima();
        if (!w)
            return Zona{};
        const Zona& z = w->documento().Zona;
        return Zona{z.X1, z.X2, z.X3, z.X4, z.Y1, z.Y2};
    }
    static int entita() { return static_cast<int>(Grafica::EntitaPagina().size()); }

    QTemporaryDir projects_, settingsRoot_;
    GeometriaPannello nuovo_;
    QString daAprire_;
    QStringList boxes_, errors_;
    QMessageBox::StandardButton keepCabinet_ = QMessageBox::No, saveAnswer_ = QMessageBox::No;
    QString openName_;
    std::optional<CatalogueResult> catalogueAnswer_;
    int catalogueShown_ = 0;
    std::vector<QPointer<frmMain>> windows_;
};

}  // namespace tavix::panel::test
