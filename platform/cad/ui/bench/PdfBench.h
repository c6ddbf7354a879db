#pragma once
// The render benchmarks' PDF case: a drawing printed fitted to an A4 PDF,
// timed, with the file's size as a counter.

#include "platform/cad/Document.h"
#include "platform/cad/ui/Printing.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

namespace cad::bench {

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
