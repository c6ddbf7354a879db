// Time of a Move by an imposed displacement of 500 selected cut-outs, every
// one checked against the usable zone first.

#include "core/VarGlob.h"
#include "drawing/Handlers.h"
#include "drawing/move/GestSpost.h"
#include "platform/cad/vl.h"

#include <benchmark/benchmark.h>

using namespace tavix;

namespace {

// Answers Ok with an imposed displacement each time, so no window opens while the driver is timed.
struct Avanti : Grafica::DialogoSposta {
    double dx = 1;
    Grafica::RispostaSposta mostra(const Grafica::RichiestaSposta&) override
    {
        Grafica::RispostaSposta r;
        r.Ok = true;
        r.TipoSpost = 1;
        r.dx = dx;
        dx = -dx;  // back and forth: the cut-outs stay in the zone
        return r;
    }
};

void BM_Move500CutOuts(benchmark::State& state)
{
    cad::Engine::instance().reset();
    Glob() = VarGlob{};
    vlFileNew(nullptr, QString());
    vlBlockBegin();
    vlAddCircle(0, 0, 10);
    const int blocco = vlBlockAdd(QStringLiteral("Mask_1"), 0, 0);
    Grafica::DocumentoPannello g;
    Grafica::StatoGestore gestore;
    Grafica::StatoSpostamento spostamento;
    g.Lpann = 2000;
    g.Hpann = 2000;
    g.Zona.X1 = 0;
    g.Zona.X2 = 2000;
    g.Zona.Y1 = 0;
    g.Zona.Y2 = 2000;
    g.Maschere.resize(1);
    g.Maschere[1] = Maschera{QStringLiteral("Mask_1"), blocco, 1, -10, -10, 10, 10};
    // 25 columns by 20 rows at a step of 60: insertion points reach 50 + 24*60 = 1490 and 50 +
    // 19*60 = 1190, so with a box of 10 around them and a displacement of 1 they stay within
    // 0..2000.
    for (int i = 0; i < 500; ++i)
        vlAddBlockIns(blocco, 50 + (i % 25) * 60, 50 + (i / 25) * 60, 0, 1, 1);
    Avanti dialogo;
    Grafica::SetDialogoSposta(&dialogo);
    for (auto _ : state) {
        // The driver leaves the selection empty after a displacement, so the inserts are selected
        // again for each pass, outside the timed part.
        state.PauseTiming();
        vlSelect(1, -1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(Grafica::GestSpostMaschere(g, gestore, spostamento));
    }
    // dialogo is a local, so its pointer must be withdrawn before the function returns.
    Grafica::SetDialogoSposta(nullptr);
    cad::Engine::instance().reset();
}
BENCHMARK(BM_Move500CutOuts)->Unit(benchmark::kMillisecond);

}  // namespace
