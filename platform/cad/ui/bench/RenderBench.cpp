// Redraw of generated drawings at zoom-all into a 1920x1080 image (and at a
// zoom where texts can be read), an edit with the repaint after it, and
// picking under the cursor.
//   platform_cad_ui_bench [--benchmark_filter=...]

#include "platform/cad/Engine.h"
#include "platform/cad/ui/Printing.h"
#include "platform/cad/ui/Renderer.h"
#include "platform/cad/ui/SpatialIndex.h"
#include "platform/cad/vl.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <random>

#include <benchmark/benchmark.h>

namespace {

using namespace cad;

// A panel-like drawing: lines, circles, polylines, texts and block inserts
// (a cut-out block of a few entities) spread over a 3 m x 2 m sheet.
Document& makeDrawing(int n)
{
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

void BM_Redraw(benchmark::State& state)
{
    Document& doc = makeDrawing(static_cast<int>(state.range(0)));
    QImage img(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const ui::ViewTransform v = ui::ViewTransform::fit(doc.pageExtents(), img.size());
    ui::SpatialIndex index;
    for (auto _ : state) {
        index.update(doc);  // as the window does before each paint
        QPainter p(&img);
        ui::Renderer(doc).paint(p, v, ui::RenderOptions{}, &index);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Redraw)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// A view of the part of the sheet between two corners.
ui::ViewTransform viewOver(Vec2 a, Vec2 c, QSize size)
{
    Box b;
    b.add(a);
    b.add(c);
    return ui::ViewTransform::fit(b, size);
}

// One entity moved in an undo step, by dx (turned back and forth).
void moveOne(Document& doc, int handle, double& dx)
{
    doc.beginUndoStep();
    doc.transform(handle, Affine::translate(dx, 0));
    doc.endUndoStep();
    dx = -dx;
}

// A zoom where the 5 mm texts are some 10 pixels high, as a user reads them.
void BM_RedrawLegible(benchmark::State& state)
{
    Document& doc = makeDrawing(static_cast<int>(state.range(0)));
    QImage img(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const ui::ViewTransform v = viewOver({500, 500}, {1460, 1040}, img.size());
    ui::SpatialIndex index;
    for (auto _ : state) {
        index.update(doc);
        QPainter p(&img);
        ui::Renderer(doc).paint(p, v, ui::RenderOptions{}, &index);
    }
    state.counters["pxPerMm"] = v.scale;
}
BENCHMARK(BM_RedrawLegible)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One entity moved in an undo step, then the index brought up to date and
// the view repainted at zoom-all where the entity was and is, as the window
// does after an edit.
void BM_EditRepaint(benchmark::State& state)
{
    Document& doc = makeDrawing(static_cast<int>(state.range(0)));
    QImage img(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const ui::ViewTransform v = ui::ViewTransform::fit(doc.pageExtents(), img.size());
    ui::SpatialIndex index;
    index.update(doc);
    {
        QPainter p(&img);
        ui::Renderer(doc).paint(p, v, ui::RenderOptions{}, &index);
    }
    const int target = doc.slotCount() / 2;
    double dx = 1;
    Box changed;
    index.takeDamage(changed);
    for (auto _ : state) {
        moveOne(doc, target, dx);
        index.update(doc);
        ui::RenderOptions opt;
        if (!index.takeDamage(opt.area))
            state.SkipWithError("index rebuilt");
        opt.area.add(Vec2{opt.area.x1 - 8 / v.scale, opt.area.y1 - 8 / v.scale});
        opt.area.add(Vec2{opt.area.x2 + 8 / v.scale, opt.area.y2 + 8 / v.scale});
        QPainter p(&img);
        ui::Renderer(doc).paint(p, v, opt, &index);
    }
}
BENCHMARK(BM_EditRepaint)->Arg(160000)->Unit(benchmark::kMillisecond);

// The index alone brought up to date after a one-entity edit (BM_IndexBuild
// builds it whole).
void BM_IndexAfterEdit(benchmark::State& state)
{
    Document& doc = makeDrawing(static_cast<int>(state.range(0)));
    ui::SpatialIndex index;
    index.update(doc);
    const int target = doc.slotCount() / 2;
    double dx = 1;
    for (auto _ : state) {
        moveOne(doc, target, dx);
        index.update(doc);
        benchmark::DoNotOptimize(index.extents());
    }
}
BENCHMARK(BM_IndexAfterEdit)->Arg(160000)->Unit(benchmark::kMillisecond);

void BM_RedrawZoomedIn(benchmark::State& state)
{
    Document& doc = makeDrawing(static_cast<int>(state.range(0)));
    QImage img(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const ui::ViewTransform v = viewOver({1000, 800}, {1300, 1000}, img.size());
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

void BM_RedrawAllSelected(benchmark::State& state)
{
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

// The drawing printed fitted to an A4 PDF: the time and the file's size.
void BM_Pdf(benchmark::State& state)
{
    const Document& doc = makeDrawing(static_cast<int>(state.range(0)));
    double mb = 0;
    for (auto _ : state) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        {
            QPdfWriter pdf(&out);
            pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                          QPageLayout::Millimeter));
            if (ui::printDrawing(doc, pdf, false) != 1)
                state.SkipWithError("nothing printed");
        }
        mb = out.size() / 1e6;
    }
    state.counters["MB"] = mb;
}
BENCHMARK(BM_Pdf)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Pick(benchmark::State& state)
{
    Document& doc = makeDrawing(static_cast<int>(state.range(0)));
    ui::SpatialIndex index;
    index.update(doc);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> X(0, 3000), Y(0, 2000);
    // Five pixels at zoom-all on a 1920-pixel-wide view.
    const double tol = 5 * 3000.0 / 1920.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ui::pickEntity(doc, index, {X(rng), Y(rng)}, tol));
}
BENCHMARK(BM_Pick)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_IndexBuild(benchmark::State& state)
{
    Document& doc = makeDrawing(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ui::SpatialIndex index;
        index.update(doc);
        benchmark::DoNotOptimize(index.extents());
    }
}
BENCHMARK(BM_IndexBuild)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
