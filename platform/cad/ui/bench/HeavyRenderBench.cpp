// Repaints and prints of small drawings that cost a painter much for their
// size (platform/cad/bench/HeavyDrawings.h): wide slanted lines and
// polylines at zoom-all and zoomed in 10x and 1000x about the middle,
// hatches with many pattern lines on screen and printed to PDF.

#include "platform/cad/DxfImport.h"
#include "platform/cad/bench/HeavyDrawings.h"
#include "platform/cad/ui/Renderer.h"
#include "platform/cad/ui/SpatialIndex.h"
#include "platform/cad/ui/bench/SharedCases.h"

#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

using namespace cad;

enum Heavy : int { WideLines, WidePolylines, DenseHatch, DenseHatches20, DenseHatches50, Families2k, Families20k };

// The drawing of a kind, made once and kept.
Document& heavy(int kind)
{
    static std::map<int, std::unique_ptr<Document>> docs;
    auto& doc = docs[kind];
    if (doc)
        return *doc;
    doc = std::make_unique<Document>();
    FileResult r;
    switch (kind) {
    case WideLines: r = importDxfData(*doc, bench::dxfOfWideLines(200)); break;
    case WidePolylines: r = importDxfData(*doc, bench::dxfOfWidePolylines(200)); break;
    case DenseHatch: r = importDxfData(*doc, bench::dxfOfDenseHatches(1, 256)); break;
    case DenseHatches20: r = importDxfData(*doc, bench::dxfOfDenseHatches(20, 256)); break;
    // Fifty hatches over a screen: each some 35 pixels across at zoom-all.
    case DenseHatches50: r = importDxfData(*doc, bench::dxfOfDenseHatches(50, 256, 10)); break;
    default: {
        DocState s;
        r = readNative(bench::nativeOfHatchFamilies(kind == Families2k ? 2000 : 20000), s);
        if (r.ok())
            doc->replaceState(std::move(s));
    }
    }
    if (!r.ok())
        std::fprintf(stderr, "heavy drawing %d not made: %s\n", kind, qPrintable(r.detail));
    return *doc;
}

// A whole repaint of the drawing of a kind into a 1920x1080 view at zoom-all
// times the zoom, about the middle of the drawing (of the hundredth line or
// polyline of the wide ones: one still crosses the view at 1000x).
void BM_RedrawHeavy(benchmark::State& state)
{
    const Document& doc = heavy(static_cast<int>(state.range(0)));
    QImage img(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    ui::ViewTransform v = ui::ViewTransform::fit(doc.pageExtents(), img.size());
    v.scale *= static_cast<double>(state.range(1));
    // Zoomed in on the middle of a line, or on the corner of a polyline.
    if (state.range(0) == WideLines)
        v.centre = {500 + 43.3015, 25};
    else if (state.range(0) == WidePolylines)
        v.centre = {500 + 86.603, 50};
    ui::SpatialIndex index;
    index.update(doc);
    for (auto _ : state) {
        QPainter p(&img);
        ui::Renderer(doc).paint(p, v, ui::RenderOptions{}, &index);
    }
}
BENCHMARK(BM_RedrawHeavy)
    ->ArgNames({"drawing", "zoom"})
    ->ArgsProduct({{WideLines, WidePolylines}, {1, 10, 1000}})
    ->ArgsProduct({{DenseHatch, DenseHatches50, Families2k, Families20k}, {1, 10}})
    ->Unit(benchmark::kMillisecond);

// The wide lines selected (each with its halo), zoomed in.
void BM_RedrawHeavySelected(benchmark::State& state)
{
    Document& doc = heavy(WideLines);
    QImage img(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    ui::ViewTransform v = ui::ViewTransform::fit(doc.pageExtents(), img.size());
    v.scale *= static_cast<double>(state.range(0));
    v.centre = {500 + 43.3015, 25};
    bench::RedrawAllSelected(state, doc, img, v);
}
BENCHMARK(BM_RedrawHeavySelected)->ArgName("zoom")->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

// The drawing of a kind printed fitted to an A4 PDF: the time and the
// file's size.
void BM_PdfHeavy(benchmark::State& state)
{
    const Document& doc = heavy(static_cast<int>(state.range(0)));
    bench::PrintToA4Pdf(state, doc);
}
BENCHMARK(BM_PdfHeavy)
    ->ArgName("drawing")
    ->Arg(WideLines)
    ->Arg(DenseHatch)
    ->Arg(DenseHatches20)
    ->Arg(Families2k)
    ->Unit(benchmark::kMillisecond);

// The same printed onto an A4 image at 150 dpi.
void BM_PrintImageHeavy(benchmark::State& state)
{
    const Document& doc = heavy(static_cast<int>(state.range(0)));
    QImage img(1754, 1240, QImage::Format_RGB32);
    img.setDotsPerMeterX(5906);
    img.setDotsPerMeterY(5906);
    for (auto _ : state) {
        img.fill(Qt::white);
        if (ui::printPages(doc, img, false, [] { return false; }) != 1)
            state.SkipWithError("nothing printed");
    }
}
BENCHMARK(BM_PrintImageHeavy)
    ->ArgName("drawing")
    ->Arg(WideLines)
    ->Arg(DenseHatches20)
    ->Arg(Families2k)
    ->Unit(benchmark::kMillisecond);

}  // namespace
