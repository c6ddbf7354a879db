// DXF to PDF through the engine's import and printing, timed, so the whole
// path can be compared with another program's converter on the same files
// (see dxf2pdf-side-by-side.sh). Also writes the generated sample drawings
// and loads a drawing alone, for the peak memory of a load.
//   dxf2pdf in.dxf out.pdf         convert, fitted to an A4 landscape sheet
//   dxf2pdf --load file.dxf|.tvx   load only
//   dxf2pdf --native in.dxf out.tvx   save an imported drawing natively
//   dxf2pdf --sample lines|mixed N out.dxf
//   dxf2pdf --png in.dxf out.png   the printed sheet as an image, to look at
// Prints the milliseconds of each stage and the peak resident memory.

#include "platform/cad/DxfImport.h"
#include "platform/cad/NativeFile.h"
#include "platform/cad/bench/DxfSamples.h"
#include "platform/cad/ui/Printing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <cstdio>
#include <cstring>

#include <sys/resource.h>

namespace {

using namespace cad;

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

int usage()
{
    std::fprintf(stderr, "usage: dxf2pdf in.dxf out.pdf | --load file | --native in.dxf out.tvx | --png in.dxf out.png "
                         "| --sample lines|mixed N out.dxf\n");
    return 2;
}

bool load(Document& doc, const QString& path, QElapsedTimer& t)
{
    t.start();
    const FileResult r =
        path.endsWith(QStringLiteral(".tvx"), Qt::CaseInsensitive) ? loadNative(doc, path) : importDxfFile(doc, path);
    std::printf("load %lld ms, %d entities\n", static_cast<long long>(t.elapsed()), doc.slotCount());
    if (!r.ok())
        std::fprintf(stderr, "cannot load %s: %s\n", qPrintable(path), qPrintable(r.detail));
    return r.ok();
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments();
    QElapsedTimer t;
    int rc = 0;
    if (a.size() == 5 && a[1] == QLatin1String("--sample")) {
        const int n = a[3].toInt();
        const QByteArray data = a[2] == QLatin1String("lines") ? bench::dxfOfLines(n) : bench::dxfMixed(n);
        QFile f(a[4]);
        if (n <= 0 || !f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            return 1;
        return 0;
    }
    Document doc;
    if (a.size() == 3 && a[1] == QLatin1String("--load")) {
        rc = load(doc, a[2], t) ? 0 : 1;
    } else if (a.size() == 4 && a[1] == QLatin1String("--png")) {
        // An A4 landscape sheet at 150 dpi, printed as onto paper.
        QImage img(1754, 1240, QImage::Format_RGB32);
        img.setDotsPerMeterX(5906);
        img.setDotsPerMeterY(5906);
        img.fill(Qt::white);
        rc = load(doc, a[2], t) && ui::printPages(doc, img, false, [] { return false; }) == 1 && img.save(a[3]) ? 0 : 1;
    } else if (a.size() == 4 && a[1] == QLatin1String("--native")) {
        rc = load(doc, a[2], t) && saveNative(doc, a[3]).ok() ? 0 : 1;
    } else if (a.size() == 3) {
        QElapsedTimer total;
        total.start();
        if (!load(doc, a[1], t))
            return 1;
        t.start();
        QPdfWriter pdf(a[2]);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                      QPageLayout::Millimeter));
        const int sheets = ui::printDrawing(doc, pdf, false);
        std::printf("print %lld ms, %d sheet(s)\n", static_cast<long long>(t.elapsed()), sheets);
        std::printf("total %lld ms\n", static_cast<long long>(total.elapsed()));
        rc = sheets > 0 ? 0 : 1;
    } else {
        return usage();
    }
    std::printf("peak %ld kB\n", peakKb());
    return rc;
}
