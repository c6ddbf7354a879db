// Time of the outline generation into a headless document, and of saving
// and opening a 20-figure model with its stored drawing on a keyed database
// (neither of which generates).

#include "core/Messages.h"
#include "core/VarGlob.h"
#include "drawing/EntityHelpers.h"
#include "geometry/tests/Layouts.h"
#include "models/core/ApriModello.h"
#include "models/core/EditorModelli.h"
#include "models/core/Figure.h"
#include "models/core/Profilo.h"
#include "models/core/SalvaModello.h"
#include "panel/templates/ComandoMaschera.h"
#include "platform/cad/vl.h"
#include "platform/db/Database.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

using namespace tavix;

namespace {

struct Finestra : modelli::FinestraModelli {
    void selezionaPaginaProfilo() override {}
    void impostaTitolo(const QString&) override {}
    void abilitaComandi(bool, bool) override {}
    void mostraPaginaAttiva() override {}
};

QString leggi(const char* f)
{
    QFile file(QStringLiteral(TAVIX_SOURCE_DIR) + QLatin1String(f));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void documento(const std::vector<Primitiva>& figure)
{
    cad::Engine::instance().reset();
    Glob() = VarGlob{};
    vlFileNew(nullptr, QString());
    vlPageAdd(QStringLiteral("Profilo"), 0, 0, 297, 210);
    vlLayerAdd(QStringLiteral("ModelliGenerati"), 0, 0, 0);
    for (const Primitiva& p : figure)
        Glob().Primitive.push_back(p);
}

void genera(benchmark::State& state, const std::vector<Primitiva>& figure)
{
    Finestra f;
    for (auto _ : state) {
        state.PauseTiming();
        documento(figure);
        state.ResumeTiming();
        modelli::RigeneraProfilo(&f);
    }
}

void BM_GenModelloAllOverlapping20(benchmark::State& state)
{
    genera(state, test::AllOverlapping(20));
}
void BM_GenModelloNeighbours20(benchmark::State& state)
{
    genera(state, test::Neighbours(20));
}

// A keyed main database holding the 20-figure model 100000, saved once.
struct Banco {
    QTemporaryDir dir;
    Finestra f;
    Banco()
    {
        documento(test::Neighbours(20));
        auto d = db::Database::create(dir.filePath(QStringLiteral("main.db")), QStringLiteral("banco"));
        d->executeScript(leggi("/data/db/models_schema.sql"));
        d->executeScript(leggi("/data/db/models_data.sql"));
        Glob().DbPrincipale = std::move(d);
        modelli::Editor() = modelli::StatoEditor{};
        modelli::RigeneraProfilo(&f);
        modelli::SetDialogoDescrizione([](QWidget*, modelli::Descrizione& d) {
            d.Descr = QStringLiteral("Banco");
            d.Marca = QStringLiteral("ACME");
            d.ID = d.IDCorrente;
            return true;
        });
        modelli::SalvaModello(&f);
    }
    ~Banco() { modelli::SetDialogoDescrizione({}); }
};

void BM_SaveFromTheOutlinePage(benchmark::State& state)
{
    Banco b;
    for (auto _ : state)
        modelli::SalvaModello(&b.f);
}

void BM_OpenWithStoredDrawing(benchmark::State& state)
{
    Banco b;
    modelli::SetSceltaModello([](QWidget*, panel::SceltaModello& s) {
        s.IndModello = 100000;
        return true;
    });
    for (auto _ : state)
        modelli::mnuFileOpen_Click(&b.f);
    modelli::SetSceltaModello({});
}

} // namespace

BENCHMARK(BM_GenModelloAllOverlapping20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenModelloNeighbours20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFromTheOutlinePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWithStoredDrawing)->Unit(benchmark::kMillisecond);
