// Speed of the drawing engine on generated drawings of 1,000 to 100,000
// entities: DXF import, native save and load, extents and a page walk.
// Run a Release build: cad_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include <malloc.h>

#include "platform/cad/Codes.h"
#include "platform/cad/DxfImport.h"
#include "platform/cad/NativeFile.h"
#include "platform/cad/vl.h"

using namespace cad;

namespace {

// A DXF file of n LINE entities written the way CAD programs write them
// (handles, subclass markers, layer, colour): about 150 bytes a line.
QByteArray dxfOfLines(int n) {
    QByteArray out;
    out.reserve(static_cast<qsizetype>(n) * 160 + 1000);
    out += "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n";
    out += "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n2\nPANEL\n70\n0\n62\n5\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n";
    out += "0\nSECTION\n2\nENTITIES\n";
    char buf[256];
    for (int i = 0; i < n; ++i) {
        const double x = (i % 1000) * 1.25, y = (i / 1000) * 2.5;
        const int len = std::snprintf(buf, sizeof buf,
                                      "0\nLINE\n5\n%X\n330\n1F\n100\nAcDbEntity\n8\nPANEL\n62\n256\n100\nAcDbLine\n"
                                      " 10\n%.6f\n 20\n%.6f\n 30\n0.0\n 11\n%.6f\n 21\n%.6f\n 31\n0.0\n",
                                      i + 0x100, x, y, x + 1.0, y + 2.0);
        out.append(buf, len);
    }
    out += "0\nENDSEC\n0\nEOF\n";
    return out;
}

// A DXF of n entities in equal parts lines, 4-vertex polylines and texts
// (the polylines and texts go through dxflib, the lines do not).
QByteArray dxfMixed(int n) {
    QByteArray out = "0\nSECTION\n2\nENTITIES\n";
    char buf[512];
    for (int i = 0; i < n; ++i) {
        const double x = (i % 1000) * 1.25, y = (i / 1000) * 2.5;
        int len = 0;
        switch (i % 3) {
        case 0:
            len = std::snprintf(buf, sizeof buf, "0\nLINE\n5\n%X\n100\nAcDbEntity\n8\nPANEL\n100\nAcDbLine\n10\n%.6f\n20\n%.6f\n30\n0.0\n11\n%.6f\n21\n%.6f\n31\n0.0\n",
                                i + 0x100, x, y, x + 1.0, y + 2.0);
            break;
        case 1:
            len = std::snprintf(buf, sizeof buf,
                                "0\nLWPOLYLINE\n5\n%X\n100\nAcDbEntity\n8\n0\n100\nAcDbPolyline\n90\n4\n70\n1\n10\n%.6f\n20\n%.6f\n10\n%.6f\n20\n%.6f\n"
                                "10\n%.6f\n20\n%.6f\n10\n%.6f\n20\n%.6f\n",
                                i + 0x100, x, y, x + 1, y, x + 1, y + 1, x, y + 1);
            break;
        default:
            len = std::snprintf(buf, sizeof buf, "0\nTEXT\n5\n%X\n100\nAcDbEntity\n8\nTEXT\n100\nAcDbText\n10\n%.6f\n20\n%.6f\n30\n0.0\n40\n2.5\n1\nM%d\n",
                                i + 0x100, x, y, i);
            break;
        }
        out.append(buf, len);
    }
    out += "0\nENDSEC\n0\nEOF\n";
    return out;
}

// A mixed drawing: lines, circles, rounded polylines, texts and inserts.
void buildDrawing(int n) {
    Engine::instance().reset();
    vlFileNew(nullptr, QString());
    vlBlockBegin();
    vlAddRect(0, 0, 20, 10, 0, 1);
    vlAddCircle(0, 0, 3);
    const int blk = vlBlockAdd(QStringLiteral("Cutout"), 0, 0);
    vlLayerAdd(QStringLiteral("Panel"), 0.5, static_cast<int>(0x80FF0000u), 0);
    for (int i = 0; i < n; ++i) {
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
        default: vlAddBlockIns(blk, x, y, (i % 4) * 90.0, 1, 1); break;
        }
    }
}

size_t heapInUse() { return mallinfo2().uordblks; }

void BM_DxfImport(benchmark::State& state) {
    const QByteArray data = dxfOfLines(static_cast<int>(state.range(0)));
    Document doc;
    for (auto _ : state) {
        if (!importDxfData(doc, data).ok()) state.SkipWithError("import failed");
        benchmark::DoNotOptimize(doc.slotCount());
    }
    state.counters["MB"] = data.size() / 1e6;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DxfImportMixed(benchmark::State& state) {
    const QByteArray data = dxfMixed(static_cast<int>(state.range(0)));
    Document doc;
    for (auto _ : state) {
        if (!importDxfData(doc, data).ok()) state.SkipWithError("import failed");
        benchmark::DoNotOptimize(doc.slotCount());
    }
    state.counters["MB"] = data.size() / 1e6;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_NativeSave(benchmark::State& state) {
    buildDrawing(static_cast<int>(state.range(0)));
    const Document& doc = *Engine::instance().active();
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray out = writeNative(doc);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["MB"] = bytes / 1e6;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_NativeLoad(benchmark::State& state) {
    buildDrawing(static_cast<int>(state.range(0)));
    const QByteArray data = writeNative(*Engine::instance().active());
    Engine::instance().reset();
    double heapMB = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        auto doc = std::make_unique<Document>();
        DocState s;
        if (!readNative(data, s).ok()) state.SkipWithError("load failed");
        doc->replaceState(std::move(s));
        heapMB = (heapInUse() - before) / 1e6;
        benchmark::DoNotOptimize(doc->slotCount());
    }
    state.counters["heapMB"] = heapMB;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Extents(benchmark::State& state) {
    buildDrawing(static_cast<int>(state.range(0)));
    Document& doc = *Engine::instance().active();
    for (auto _ : state) {
        doc.touch();  // no cached block boxes from the last round
        const Box b = doc.pageExtents();
        benchmark::DoNotOptimize(b.x2);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PageWalk(benchmark::State& state) {
    buildDrawing(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        long kinds = 0;
        for (int e = vlGetEntity(6, 0, 0); e >= 0; e = vlGetEntity(7, 0, 0)) kinds += vlPropGetInt(prop::EntKind, e);
        benchmark::DoNotOptimize(kinds);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_UndoStep(benchmark::State& state) {
    buildDrawing(static_cast<int>(state.range(0)));
    Document& doc = *Engine::instance().active();
    for (auto _ : state) {
        doc.beginUndoStep();
        vlMove(1, 1, 0);
        doc.endUndoStep();
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_DxfImport)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfImportMixed)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NativeSave)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NativeLoad)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Extents)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageWalk)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoStep)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
