// Time of the removal of inner sides on models of 10 and 20 figures.

#include "geometry/InnerSides.h"
#include "geometry/Polygons.h"
#include "geometry/tests/Layouts.h"

#include <vector>

#include <benchmark/benchmark.h>

using namespace tavix;

namespace {

struct Built {
    // Element 0 is a filler in both lists, so that figures and polygons count from 1, as
    // IPrimitiva does.
    std::vector<Primitiva> figures{Primitiva{}};
    std::vector<Poligono> polygons{Poligono{}};
};

Built build(const std::vector<Primitiva>& figs)
{
    Built b;
    for (size_t i = 0; i < figs.size(); ++i) {
        b.figures.push_back(figs[i]);
        Poligono p;
        // The number passed is i + 1, the figure's place behind the filler. A figure without a
        // polygon leaves the polygon list shorter than the figure list, so a polygon's figure must
        // be looked up by IPrimitiva, not by position.
        if (Georut::GeneraPoligono(figs[i], static_cast<int>(i) + 1, p))
            b.polygons.push_back(std::move(p));
    }
    return b;
}

void run(benchmark::State& state, const std::vector<Primitiva>& figs, Georut::Pruning pruning)
{
    const Built model = build(figs);
    for (auto _ : state) {
        // The removal edits the polygons in place, so each round needs a fresh copy; otherwise
        // later rounds would time an outline already cut. The copy itself is part of the measured
        // time.
        auto polygons = model.polygons;
        Georut::EliminaLatiInterni(polygons, model.figures, nullptr, {}, pruning);
        benchmark::DoNotOptimize(polygons.data());
    }
}

void AllOverlapping(benchmark::State& state)
{
    run(state, test::AllOverlapping(static_cast<int>(state.range(0))), Georut::Pruning::On);
}
void Neighbours(benchmark::State& state)
{
    run(state, test::Neighbours(static_cast<int>(state.range(0))), Georut::Pruning::On);
}
// Without the box rejection, for comparison.
void AllOverlappingUnpruned(benchmark::State& state)
{
    run(state, test::AllOverlapping(static_cast<int>(state.range(0))), Georut::Pruning::Off);
}
void NeighboursUnpruned(benchmark::State& state)
{
    run(state, test::Neighbours(static_cast<int>(state.range(0))), Georut::Pruning::Off);
}

}  // namespace

BENCHMARK(AllOverlapping)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(Neighbours)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(AllOverlappingUnpruned)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(NeighboursUnpruned)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);
