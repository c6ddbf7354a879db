#pragma once
// The model editor window over the model fixture: the line styles of the
// catalogue in the main database, scripted figure dialogs, and the windows
// a test opens, closed or deleted afterwards.

#include "drawing/EntityHelpers.h"
#include "host/ShellWindows.h"
#include "models/core/Figure.h"
#include "models/core/tests/ModelFixture.h"
#include "models/editor/frmModello.h"
#include "platform/cad/Engine.h"
#include "tests/support/TestApp.h"

#include <QPointer>
#include <QRadioButton>

#include <deque>
#include <optional>

namespace tavix::test {

// Answers the figure dialogs from queues (cancelled when a queue is empty)
// and records the presets each one was given.
struct FigureScriptate : modelli::DialoghiFigure {
    std::deque<modelli::DatiCerchio> cerchi;
    std::deque<modelli::DatiRettangolo> rettangoli;
    std::deque<modelli::DatiTrapezio> trapezi;
    std::vector<modelli::DatiCerchio> cerchiVisti;
    std::vector<modelli::DatiRettangolo> rettangoliVisti;
    std::vector<modelli::DatiTrapezio> trapeziVisti;

    template <typename T, typename V>
    static bool rispondi(std::deque<T>& coda, T& d, V& visti)
    {
        visti.push_back(d);
        if (coda.empty())
            return false;
        const int smuss = d.Smuss;
        d = coda.front();
        d.Smuss = smuss;
        coda.pop_front();
        return true;
    }
    bool cerchio(modelli::DatiCerchio& d) override
    {
        cerchiVisti.push_back(d);
        if (cerchi.empty())
            return false;
        d = cerchi.front();
        cerchi.pop_front();
        return true;
    }
    bool rettangolo(modelli::DatiRettangolo& d) override { return rispondi(rettangoli, d, rettangoliVisti); }
    bool trapezio(modelli::DatiTrapezio& d) override { return rispondi(trapezi, d, trapeziVisti); }
};

class EditorTest : public ModelTest {
protected:
    void SetUp() override
    {
        tavix::test::app();
        ModelTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* f : {"/data/db/catalogue_schema.sql", "/data/db/lines_data.sql"})
            dbp().executeScript(QString::fromUtf8(leggi(QStringLiteral(TAVIX_SOURCE_DIR) + QLatin1String(f))));
        modelli::SetDialoghiFigure(&figure_);
    }
    void TearDown() override
    {
        for (QPointer<modelli::frmModello>& w : finestre_)
            delete w.data();
        finestre_.clear();
        modelli::SetDialoghiFigure(nullptr);
        ResetShellWindows();
        ModelTest::TearDown();
    }

    modelli::frmModello* apri()
    {
        auto* w = new modelli::frmModello(ultimo_);
        finestre_.emplace_back(w);
        w->resize(1000, 700);
        w->show();
        return w;
    }

    // The layer that an entity added now would take.
    static QString layerAttivo()
    {
        const int e = vlAddLine(0, 0, 1, 1);
        const QString l = Grafica::LayerOfEnt(e);
        vlErase(e);
        return l;
    }
    static int pagina() { return vlPageIndex(QString(), 0); }
    // The document of the window opened last.
    modelli::DocumentoModello& documento()
    {
        EXPECT_FALSE(finestre_.empty() || !finestre_.back());
        return finestre_.back()->documento();
    }
    int figure() { return documento().Primitive.size(); }
    static int righe(int id)
    {
        return conta(QStringLiteral("SELECT count(*) FROM Modelli_eng WHERE ID = %1").arg(id))
               + conta(QStringLiteral("SELECT count(*) FROM GraficaModelli WHERE IDmodello = %1").arg(id));
    }
    static bool abilitato(modelli::frmModello* w, const char* key)
    {
        return w->bottone(QString::fromLatin1(key))->isEnabled();
    }
    // Copia and Cancella, menu and button in step.
    static std::pair<bool, bool> comandi(modelli::frmModello* w)
    {
        EXPECT_EQ(w->mnuModCopy->isEnabled(), abilitato(w, "Copia"));
        EXPECT_EQ(w->mnuModCancella->isEnabled(), abilitato(w, "Cancella"));
        return {w->mnuModCopy->isEnabled(), w->mnuModCancella->isEnabled()};
    }

    // A rounded rectangle from the toolbar, as the user draws one.
    void rettangoloRaccordato(modelli::frmModello* w, double l, double h, double r)
    {
        modelli::DatiRettangolo d;
        d.Largh = l;
        d.Alt = h;
        d.Raggio = r;
        figure_.rettangoli.push_back(d);
        w->Toolbar1_ButtonClick(QStringLiteral("RettangoloRaccordato"));
    }
    // Saves through the scripted description dialog.
    void salva(modelli::frmModello* w, const char* descr, const char* marca, int id = 0)
    {
        descrizioni.push_back({QString::fromUtf8(descr), QString::fromUtf8(marca), 0, id});
        w->mnuFiSave_Click();
    }

    FigureScriptate figure_;
    modelli::UltimoModello ultimo_;  // the run's memory of the last model, shared by the windows a test opens
    std::vector<QPointer<modelli::frmModello>> finestre_;
};

}  // namespace tavix::test
