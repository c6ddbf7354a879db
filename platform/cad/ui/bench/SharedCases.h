#pragma once
// What the render benchmarks measure alike for their different drawings:
// a redraw with everything selected, and the print to PDF.

#include "platform/cad/Document.h"
#include "platform/cad/ui/Printing.h"
#include "platform/cad/ui/Renderer.h"
#include "platform/cad/ui/SpatialIndex.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

namespace cad::bench {

// The page of doc drawn into img through view v with every entity selected
// (each with its halo), as the window draws it with its spatial index.
inline void RedrawAllSelected(benchmark::State& state, Document& doc, QImage& img, const ui::ViewTransform& v)
{
    ui::SpatialIndex index;
    index.update(doc);
    doc.selectAllOnPage(true);
    for (auto _ : state) {
        QPainter p(&img);
        ui::Renderer(doc).paint(p, v, ui::RenderOptions{}, &index);
    }
    doc.selectAllOnPage(false);
}

// The drawing printed fitted to an A4 PDF: the time, and the file's size
// as a counter.
inline void PrintToA4Pdf(benchmark::State& state, const Document& doc)
{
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

}  // namespace cad::bench
