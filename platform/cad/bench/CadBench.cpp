// Speed of the drawing engine on generated drawings of 1,000 to 100,000
// entities: DXF import (all lines, and a mix of lines, polylines and texts),
// native save and load, extents and a page walk.
// Run a Release build: cad_bench --benchmark_counters_tabular=true

#include "platform/cad/Codes.h"
#include "platform/cad/DxfImport.h"
#include "platform/cad/NativeFile.h"
#include "platform/cad/bench/DxfSamples.h"
#include "platform/cad/vl.h"

#include <QByteArray>
#include <QString>

#include <malloc.h>

#include <benchmark/benchmark.h>

using namespace cad;
using cad::bench::dxfMixed;
using cad::bench::dxfOfLines;

namespace {

// A mixed drawing: lines, circles, rounded polylines, texts and inserts.
void buildDrawing(int n)
{
    // Google Benchmark may call a benchmark function several times while it settles the iteration
    // count, so each build starts from a reset engine rather than adding to the last drawing.
    Engine::instance().reset();
    vlFileNew(nullptr, QString());
    vlBlockBegin();
    vlAddRect(0, 0, 20, 10, 0, 1);
    vlAddCircle(0, 0, 3);
    const int blk = vlBlockAdd(QStringLiteral("Cutout"), 0, 0);
    vlLayerAdd(QStringLiteral("Panel"), 0.5, static_cast<int>(0x80FF0000u), 0);
    for (int i = 0; i < n; ++i) {
        // A grid of 300 to a row, 10 apart: entity 301 lands at x 10, y 10.
        const double x = (i % 300) * 10.0, y = (i / 300) * 10.0;
        switch (i % 5) {
        case 0: vlAddLine(x, y, x + 8, y + 3); break;
        case 1: vlAddCircle(x, y, 4); break;
        case 2:
            vlPolylineBegin();
            vlVertex(x, y);
            vlVertex(x + 5, y);
            vlVertex(x + 5, y + 5);
            vlAddPolyline(7, -1);
            break;
        case 3: vlAddText(x, y, QStringLiteral("T%1").arg(i)); break;
        // Inserts come at i = 4, 9, 14, 19, where i % 4 is 0, 1, 2, 3, so the angles run through
        // 0, 90, 180 and 270.
        default: vlAddBlockIns(blk, x, y, (i % 4) * 90.0, 1, 1); break;
        }
    }
}

size_t heapInUse()
{
    // glibc's count of bytes in use in the malloc arenas; mallinfo2 has size_t fields, where the
    // int fields of mallinfo would wrap on a large heap.
    return mallinfo2().uordblks;
}

void BM_DxfImport(benchmark::State& state)
{
    const QByteArray data = dxfOfLines(static_cast<int>(state.range(0)));
    // One document takes every import, so from the second round on it has been imported into
    // before.
    Document doc;
    for (auto _ : state) {
        if (!importDxfData(doc, data).ok())
            state.SkipWithError("import failed");
        benchmark::DoNotOptimize(doc.slotCount());
    }
    state.counters["MB"] = data.size() / 1e6;
    // Counted in entities, so the rate compares across drawing sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DxfImportMixed(benchmark::State& state)
{
    // Generated before the loop, so only the import is timed.
    const QByteArray data = dxfMixed(static_cast<int>(state.range(0)));
    Document doc;
    for (auto _ : state) {
        if (!importDxfData(doc, data).ok())
            state.SkipWithError("import failed");
        benchmark::DoNotOptimize(doc.slotCount());
    }
    state.counters["MB"] = data.size() / 1e6;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_NativeSave(benchmark::State& state)
{
    buildDrawing(static_cast<int>(state.range(0)));
    const Document& doc = *Engine::instance().active();
    // Carries the size out of the loop; the counter reports the last round's.
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray out = writeNative(doc);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["MB"] = bytes / 1e6;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_NativeLoad(benchmark::State& state)
{
    buildDrawing(static_cast<int>(state.range(0)));
    // The loop reads from this array alone, which is why the engine can be reset before timing
    // starts.
    const QByteArray data = writeNative(*Engine::instance().active());
    Engine::instance().reset();
    double heapMB = 0;
    for (auto _ : state) {
        // Read before the document exists and again while it is still alive, so the difference is
        // what the loaded drawing holds. The document is freed at the end of the round, within the
        // timed part.
        const size_t before = heapInUse();
        auto doc = std::make_unique<Document>();
        DocState s;
        if (!readNative(data, s).ok())
            state.SkipWithError("load failed");
        doc->replaceState(std::move(s));
        heapMB = (heapInUse() - before) / 1e6;
        benchmark::DoNotOptimize(doc->slotCount());
    }
    state.counters["heapMB"] = heapMB;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Extents(benchmark::State& state)
{
    buildDrawing(static_cast<int>(state.range(0)));
    Document& doc = *Engine::instance().active();
    for (auto _ : state) {
        doc.touch();  // no cached block boxes from the last round
        const Box b = doc.pageExtents();
        benchmark::DoNotOptimize(b.x2);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PageWalk(benchmark::State& state)
{
    buildDrawing(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        long kinds = 0;
        // The entity reached is not passed back, so the walk's position is kept behind these
        // calls; a negative result ends it. Summing a property makes each step include a lookup.
        for (int e = vlGetEntity(6, 0, 0); e >= 0; e = vlGetEntity(7, 0, 0))
            kinds += vlPropGetInt(prop::EntKind, e);
        benchmark::DoNotOptimize(kinds);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_UndoStep(benchmark::State& state)
{
    buildDrawing(static_cast<int>(state.range(0)));
    // vlMove names no document, so the step has to be opened on the active one.
    Document& doc = *Engine::instance().active();
    for (auto _ : state) {
        doc.beginUndoStep();
        vlMove(1, 1, 0);
        doc.endUndoStep();
    }
    // One item is one undo step, not one entity: the time against n shows how far a step's cost
    // depends on the drawing's size.
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

// Runs with n = 1000, 10000 and 100000, which the function reads as state.range(0).
BENCHMARK(BM_DxfImport)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfImportMixed)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NativeSave)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NativeLoad)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Extents)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageWalk)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
// In microseconds, unlike the others, as a round is a single step.
BENCHMARK(BM_UndoStep)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
