// Times of the model editor as the user meets them, with the engine's window
// layer: from the command to the editor painted, and the switch to the
// outline page of a 20-figure model whose figures all overlap, its repaint
// included.

#include "core/Errors.h"
#include "core/Messages.h"
#include "core/VarGlob.h"
#include "geometry/tests/Layouts.h"
#include "models/core/Figure.h"
#include "models/editor/frmModello.h"
#include "platform/cad/Engine.h"
#include "platform/cad/ui/Chrome.h"
#include "platform/cad/ui/EngineWindow.h"
#include "platform/cad/vl.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tavix;

namespace {

QString leggi(const char* f)
{
    QFile file(QStringLiteral(TAVIX_SOURCE_DIR) + QLatin1String(f));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The shared state of a run: messages and a keyed main database with the
// line styles and the models.
struct Ambiente {
    QTemporaryDir dir;
    Ambiente()
    {
        Glob() = VarGlob{};
        Message_Refresh(QStringLiteral(TAVIX_SOURCE_DIR "/data/messages/TavixEng.msg"));
        Glob().CodiceLingua = 2;
        auto d = db::Database::create(dir.filePath(QStringLiteral("main.db")), QStringLiteral("banco"));
        for (const char* f : {"/data/db/catalogue_schema.sql", "/data/db/lines_data.sql", "/data/db/models_schema.sql",
                              "/data/db/models_data.sql"})
            d->executeScript(leggi(f));
        Glob().DbPrincipale = std::move(d);
        SetErrorPresenter([](const QString& t) { qFatal("%s", qPrintable(t)); });
    }
};

void dipingi(const modelli::frmModello* w)
{
    QCoreApplication::processEvents();
    if (cad::EngineWindow* ew = w->vista().hVecWindow)
        ew->repaint();
}

modelli::frmModello* apri()
{
    static modelli::UltimoModello ultimo;
    auto* w = new modelli::frmModello(ultimo);
    w->resize(1400, 900);
    w->show();
    dipingi(w);
    return w;
}

void chiudi(modelli::frmModello* w)
{
    w->documento().Modificato = false;
    w->close();
    delete w;
    QCoreApplication::processEvents();
}

void BM_ApreEditoreDipinto(benchmark::State& state)
{
    Ambiente a;
    for (auto _ : state) {
        modelli::frmModello* w = apri();
        state.PauseTiming();
        chiudi(w);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ApreEditoreDipinto)->Unit(benchmark::kMillisecond);

void BM_PaginaProfiloAllOverlapping20(benchmark::State& state)
{
    Ambiente a;
    modelli::frmModello* w = apri();
    w->optPagina[1]->setChecked(true);
    for (const Primitiva& p : test::AllOverlapping(20))
        modelli::DisegnaPrimitiva(w->documento(), w->documento().Primitive.push_back(p));
    for (auto _ : state) {
        state.PauseTiming();
        w->optPagina[1]->setChecked(true);
        dipingi(w);
        state.ResumeTiming();
        w->optPagina[0]->setChecked(true);
        dipingi(w);
    }
    chiudi(w);
}
BENCHMARK(BM_PaginaProfiloAllOverlapping20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    cad::ui::installFrontend();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
