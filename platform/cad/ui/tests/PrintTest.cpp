// Printing: sheets, fit to the paper, and true size.

#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/cad/Engine.h"
#include "platform/cad/ui/Printing.h"
#include "platform/cad/ui/tests/DocFixture.h"
#include "platform/cad/vl.h"

namespace cad::ui {
namespace {

class PrintTest : public test::DocFixture {
protected:
    static int pdfPages(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return -1;
        const QByteArray data = f.readAll();
        int n = 0;
        for (qsizetype i = data.indexOf("/Type /Page"); i >= 0; i = data.indexOf("/Type /Page", i + 1))
            n += data.mid(i, 12) != "/Type /Pages";
        return n;
    }
    int printPdf(bool trueScale, const QString& path) {
        QPdfWriter pdf(path);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(300);
        return printDrawing(doc(), pdf, trueScale);
    }
};

TEST_F(PrintTest, FitToPageIsOneSheet) {
    QTemporaryDir dir;
    vlAddRect(0, 0, 800, 400, 0, 0);
    const QString path = dir.filePath(QStringLiteral("fit.pdf"));
    EXPECT_EQ(printPdf(false, path), 1);
    EXPECT_EQ(pdfPages(path), 1);
}

TEST_F(PrintTest, TrueSizeSpreadsOverSheets) {
    QTemporaryDir dir;
    vlAddLine(0, 0, 400, 0);  // wider than two A4 sheets are tall? no: 400 mm over 210 mm sheets
    vlAddLine(0, 0, 0, 100);
    const QString path = dir.filePath(QStringLiteral("one.pdf"));
    EXPECT_EQ(printPdf(true, path), 2);
    EXPECT_EQ(pdfPages(path), 2);
}

TEST_F(PrintTest, TrueSizeKeepsMillimetres) {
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
            if (first < 0) first = x;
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
            if (first < 0) first = x;
            last = x;
        }
    EXPECT_GT(last - first, 1900);
}

TEST_F(PrintTest, EmptyDrawingPrintsNothing) {
    QImage img(100, 100, QImage::Format_ARGB32);
    EXPECT_EQ(printPages(doc(), img, false, [] { return true; }), 0);
}

}  // namespace
}  // namespace cad::ui
