// Redraw of generated drawings at zoom-all into a 1920x1080 image, and
// picking under the cursor.
//   platform_cad_ui_bench [--benchmark_filter=...]

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <random>

#include "platform/cad/Engine.h"
#include "platform/cad/ui/Renderer.h"
#include "platform/cad/ui/SpatialIndex.h"
#include "platform/cad/vl.h"

namespace {

using namespace cad;

// A panel-like drawing: lines, circles, polylines, texts and block inserts
// (a cut-out block of a few entities) spread over a 3 m x 2 m sheet.
Document& makeDrawing(int n) {
    static std::map<int, int> docs;
    auto it = docs.find(n);
    if (it != docs.end()) {
        vlDocSetActive(it->second);
        return *Engine::instance().active();
    }
    const int h = vlFileNew(nullptr, QString());
    docs[n] = h;
    vlBlockBegin();
    vlAddRect(0, 0, 22, 22, 0, 2);
    vlAddCircle(0, 0, 8);
    vlAddLine(-11, 0, 11, 0);
    vlBlockAdd(QStringLiteral("Cutout"), 0, 0);
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> X(0, 3000), Y(0, 2000), S(2, 40);
    vlSetTextParam(2, 5.0);
    for (int i = 0; i < n; ++i) {
        const double x = X(rng), y = Y(rng), s = S(rng);
        switch (i % 5) {
        case 0: vlAddLine(x, y, x + s, y + s / 2); break;
        case 1: vlAddCircle(x, y, s / 2); break;
        case 2:
            vlPolylineBegin();
            vlVertex(x, y);
            vlVertex(x + s, y);
            vlVertex(x + s, y + s);
            vlVertex(x, y + s / 3);
            vlAddPolyline(0, -1);
            break;
        case 3: vlAddText(x, y, QStringLiteral("F%1").arg(i)); break;
        default: vlAddBlockIns(0, x, y, (i % 4) * 30.0, 1, 1); break;
        }
    }
    return *Engine::instance().active();
}

void BM_Redraw(benchmark::State& state) {
    Document& doc = makeDrawing(static_cast<int>(state.range(0)));
    QImage img(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const ui::ViewTransform v = ui::ViewTransform::fit(doc.pageExtents(), img.size());
    ui::SpatialIndex index;
    index.update(doc);
    for (auto _ : state) {
        QPainter p(&img);
        ui::Renderer(doc).paint(p, v, ui::RenderOptions{}, &index);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Redraw)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RedrawZoomedIn(benchmark::State& state) {
    Document& doc = makeDrawing(static_cast<int>(state.range(0)));
    QImage img(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    Box b;
    b.add(Vec2{1000, 800});
    b.add(Vec2{1300, 1000});
    const ui::ViewTransform v = ui::ViewTransform::fit(b, img.size());
    ui::SpatialIndex index;
    index.update(doc);
    std::vector<int> shown;
    index.query(v.visible(), shown);
    for (auto _ : state) {
        QPainter p(&img);
        ui::Renderer(doc).paint(p, v, ui::RenderOptions{}, &index);
    }
    state.counters["entities"] = static_cast<double>(shown.size());
}
BENCHMARK(BM_RedrawZoomedIn)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RedrawAllSelected(benchmark::State& state) {
    Document& doc = makeDrawing(static_cast<int>(state.range(0)));
    QImage img(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const ui::ViewTransform v = ui::ViewTransform::fit(doc.pageExtents(), img.size());
    ui::SpatialIndex index;
    index.update(doc);
    doc.selectAllOnPage(true);
    for (auto _ : state) {
        QPainter p(&img);
        ui::Renderer(doc).paint(p, v, ui::RenderOptions{}, &index);
    }
    doc.selectAllOnPage(false);
}
BENCHMARK(BM_RedrawAllSelected)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Pick(benchmark::State& state) {
    Document& doc = makeDrawing(static_cast<int>(state.range(0)));
    ui::SpatialIndex index;
    index.update(doc);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> X(0, 3000), Y(0, 2000);
    // Five pixels at zoom-all on a 1920-pixel-wide view.
    const double tol = 5 * 3000.0 / 1920.0;
    for (auto _ : state) benchmark::DoNotOptimize(ui::pickEntity(doc, index, {X(rng), Y(rng)}, tol));
}
BENCHMARK(BM_Pick)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_IndexBuild(benchmark::State& state) {
    Document& doc = makeDrawing(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ui::SpatialIndex index;
        index.update(doc);
        benchmark::DoNotOptimize(index.extents());
    }
}
BENCHMARK(BM_IndexBuild)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
