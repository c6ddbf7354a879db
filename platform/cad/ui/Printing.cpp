#include "platform/cad/ui/Printing.h"

#include <QPainter>
#include <QPagedPaintDevice>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>

#include "platform/cad/ui/Dialogs.h"
#include "platform/cad/ui/Renderer.h"

namespace cad::ui {

int printDrawing(const Document& doc, QPagedPaintDevice& device, bool trueScale) {
    return printPages(doc, device, trueScale, [&device] { return device.newPage(); });
}

int printPages(const Document& doc, QPaintDevice& device, bool trueScale, const std::function<bool()>& newPage) {
    const Box ext = doc.pageExtents();
    if (ext.empty()) return 0;
    const QSize size(device.width(), device.height());
    if (size.isEmpty()) return 0;
    const double dpi = device.logicalDpiX() > 0 ? device.logicalDpiX() : 300.0;
    RenderOptions opt;
    opt.printing = true;
    opt.selection = false;
    opt.grid = false;
    Renderer r(doc);
    QPainter p;
    if (!p.begin(&device)) return 0;
    int sheets = 0;
    if (!trueScale) {
        ViewTransform v = ViewTransform::fit(ext, size, 0.0);
        r.paint(p, v, opt);
        sheets = 1;
    } else {
        // Tiles of one sheet each, from the top left of the drawing.
        const double pxPerMm = dpi / 25.4;
        const double sheetW = size.width() / pxPerMm, sheetH = size.height() / pxPerMm;
        const int cols = std::max(1, static_cast<int>(std::ceil(ext.width() / sheetW - 1e-9)));
        const int rows = std::max(1, static_cast<int>(std::ceil(ext.height() / sheetH - 1e-9)));
        // One sheet: centre the drawing on it.
        const double ox = cols == 1 ? (ext.x1 + ext.x2) / 2 - sheetW / 2 : ext.x1;
        const double oy = rows == 1 ? (ext.y1 + ext.y2) / 2 + sheetH / 2 : ext.y2;
        for (int row = 0; row < rows && rows * cols <= 400; ++row)
            for (int col = 0; col < cols; ++col) {
                if (sheets > 0 && !newPage()) return sheets;
                ViewTransform v;
                v.size = size;
                v.scale = pxPerMm;
                v.centre = {ox + (col + 0.5) * sheetW, oy - (row + 0.5) * sheetH};
                r.paint(p, v, opt);
                ++sheets;
            }
    }
    p.end();
    return sheets;
}

bool printInteractive(const Document& doc, QWidget* parent) {
    PrintOptionsDialog options(parent);
    if (runDialog(options) != QDialog::Accepted) return false;
    QPrinter printer(QPrinter::HighResolution);
    const Box ext = doc.pageExtents();
    if (!ext.empty()) printer.setPageOrientation(ext.width() > ext.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, parent);
    if (runDialog(dialog) != QDialog::Accepted) return false;
    return printDrawing(doc, printer, options.trueScale()) > 0;
}

}  // namespace cad::ui
