// Printing: sheets, fit to the paper, and true size.

#include "platform/cad/Engine.h"
#include "platform/cad/ui/Printing.h"
#include "platform/cad/ui/tests/DocFixture.h"
#include "platform/cad/vl.h"

#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace cad::ui {
namespace {

class PrintTest : public test::DocFixture {
protected:
    static int pdfPages(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray data = f.readAll();
        int n = 0;
        for (qsizetype i = data.indexOf("/Type /Page"); i >= 0; i = data.indexOf("/Type /Page", i + 1))
            n += data.mid(i, 12) != "/Type /Pages";
        return n;
    }
    int printPdf(bool trueScale, const QString& path)
    {
        QPdfWriter pdf(path);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(300);
        return printDrawing(doc(), pdf, trueScale);
    }
};

TEST_F(PrintTest, FitToPageIsOneSheet)
{
    QTemporaryDir dir;
    vlAddRect(0, 0, 800, 400, 0, 0);
    const QString path = dir.filePath(QStringLiteral("fit.pdf"));
    EXPECT_EQ(printPdf(false, path), 1);
    EXPECT_EQ(pdfPages(path), 1);
}

TEST_F(PrintTest, TrueSizeSpreadsOverSheets)
{
    QTemporaryDir dir;
    vlAddLine(0, 0, 400, 0);  // wider than two A4 sheets are tall? no: 400 mm over 210 mm sheets
    vlAddLine(0, 0, 0, 100);
    const QString path = dir.filePath(QStringLiteral("one.pdf"));
    EXPECT_EQ(printPdf(true, path), 2);
    EXPECT_EQ(pdfPages(path), 2);
}

TEST_F(PrintTest, TrueSizeKeepsMillimetres)
{
    // 10 px per mm: a 100 mm line covers 1000 pixels.
    vlAddLine(0, 0, 100, 0);
    vlAddLine(0, -20, 0, 20);
    QImage img(2000, 1000, QImage::Format_ARGB32);
    img.setDotsPerMeterX(10000);
    img.setDotsPerMeterY(10000);
    img.fill(Qt::white);
    ASSERT_EQ(printPages(doc(), img, true, [] { return false; }), 1);
    int first = -1, last = -1;
    const int y = img.height() / 2;
    for (int x = 0; x < img.width(); ++x)
        if (qRed(img.pixel(x, y)) < 128) {
            if (first < 0)
                first = x;
            last = x;
        }
    ASSERT_GE(first, 0);
    EXPECT_NEAR(last - first, 1000, 3);
    // Fitted, the same drawing fills the width instead.
    img.fill(Qt::white);
    printPages(doc(), img, false, [] { return false; });
    first = -1;
    for (int x = 0; x < img.width(); ++x)
        if (qRed(img.pixel(x, y)) < 128) {
            if (first < 0)
                first = x;
            last = x;
        }
    EXPECT_GT(last - first, 1900);
}

// True size: only the sheets on which something is drawn are printed.
TEST_F(PrintTest, TrueSizeLeavesOutSheetsWithNothingOnThem)
{
    struct Case {
        const char* name;
        std::function<void()> draw;
        int sheets;  // of the tiles over the extents (A4 portrait: 210 x 297 mm)
    } cases[] = {
        // A 200 x 300 panel and a side view 300 mm to its right: 3 x 2
        // tiles, the two between the views blank.
        {"panel and side view",
         [] {
             vlAddRect(100, 150, 200, 300, 0, 0);
             vlAddRect(520, 150, 40, 300, 0, 0);
         },
         4},
        // A 700 x 900 outline: 4 x 4 tiles, the middle four blank.
        {"large outline", [] { vlAddRect(350, 450, 700, 900, 0, 0); }, 12},
        // The same outline hatched: the hatch covers the middle ones.
        {"hatched outline",
         [] {
             vlStHatchAdd(QStringLiteral("Fine"), QStringLiteral("45, 0, 0, 0, 2.0"));
             vlAddHatch(vlAddRect(350, 450, 700, 900, 0, 0), 1, 0);
         },
         16},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::instance().reset();
        vlFileNew(nullptr, QString());
        c.draw();
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        EXPECT_EQ(printPdf(true, path), c.sheets);
        EXPECT_EQ(pdfPages(path), c.sheets);
    }
}

// Lines of no width print 0.25 mm wide, as firmly as the zone lines; lines
// with a width keep it.
TEST_F(PrintTest, LinesOfNoWidthPrintAtAVisibleWidth)
{
    vlAddLine(0, 0, 100, 0);
    vlLayerAdd(QStringLiteral("Wide"), 0.5, 0, 0);
    vlAddLine(0, 20, 100, 20);
    // 10 px per mm.
    QImage img(2000, 1000, QImage::Format_ARGB32);
    img.setDotsPerMeterX(10000);
    img.setDotsPerMeterY(10000);
    img.fill(Qt::white);
    ASSERT_EQ(printPages(doc(), img, true, [] { return false; }), 1);
    // Dark runs down the column through the middle of both lines.
    const int x = img.width() / 2;
    int dark = 0;
    std::vector<int> widths;
    for (int y = 0; y < img.height(); ++y) {
        if (qRed(img.pixel(x, y)) < 128) {
            ++dark;
        } else if (dark) {
            widths.push_back(dark);
            dark = 0;
        }
    }
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_NEAR(widths[0], 5, 1);    // 0.5 mm
    EXPECT_NEAR(widths[1], 2.5, 1);  // no width: 0.25 mm, not a one-pixel hairline
}

TEST_F(PrintTest, EmptyDrawingPrintsNothing)
{
    QImage img(100, 100, QImage::Format_ARGB32);
    EXPECT_EQ(printPages(doc(), img, false, [] { return true; }), 0);
}

}  // namespace
}  // namespace cad::ui
