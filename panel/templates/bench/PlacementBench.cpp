// Time of placing a row of 99 template copies: every copy checked against
// the usable zone, then all inserted.

#include "core/VarGlob.h"
#include "drawing/DocumentoPannello.h"
#include "panel/templates/ComandoMaschera.h"
#include "panel/templates/Posizionamento.h"
#include "platform/cad/vl.h"

#include <benchmark/benchmark.h>

using namespace tavix;

namespace {

// The values are chosen so that the copies fit: turned by 30 degrees the box reaches about 15.4 to
// each side, and the centres run from 20 to 20 + 98 * 30 = 2960, so X stays between about 4.6 and
// 2975.4 in a zone of 0..3000.
void BM_PlaceRowOf99(benchmark::State& state)
{
    cad::Engine::instance().reset();
    Glob() = VarGlob{};
    Grafica::DocumentoPannello g;
    g.Zona.X1 = 0;
    g.Zona.X2 = 3000;
    g.Zona.Y1 = 0;
    g.Zona.Y2 = 800;
    const Maschera box{QStringLiteral("Mask_1"), 0, 1, -11.25, -11.25, 11.25, 11.25};
    panel::ValoriPosizionamento v;
    v.X = 20;
    v.Y = 100;
    v.dx = 30;
    v.Angolo = 30;
    v.Ncopie = QStringLiteral("99");
    for (auto _ : state) {
        // The drawing is rebuilt outside the timing, so each pass starts with the block alone and
        // not with the copies of earlier passes.
        state.PauseTiming();
        cad::Engine::instance().reset();
        vlFileNew(nullptr, QString());
        vlBlockBegin();
        vlAddCircle(0, 0, 11.25);
        const int blocco = vlBlockAdd(QStringLiteral("Mask_1"), 0, 0);
        state.ResumeTiming();
        const panel::EsitoPosizionamento e = panel::ValidaPosizionamento(v, box, g.Zona);
        panel::PosizioneMaschere p{v.X, v.Y, v.Angolo, v.dx, v.dy, e.Ncopie};
        benchmark::DoNotOptimize(panel::InserisciCopie(blocco, p));
    }
    cad::Engine::instance().reset();
}
BENCHMARK(BM_PlaceRowOf99)->Unit(benchmark::kMillisecond);

}  // namespace
