#include "platform/cad/ui/Printing.h"

#include "platform/cad/ui/Dialogs.h"
#include "platform/cad/ui/Renderer.h"
#include "platform/cad/ui/SpatialIndex.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>

namespace cad::ui {

namespace {

// Lines of no width are drawn this wide on paper: a one-pixel line of a
// printer is a hairline next to lines that have a width.
constexpr double kMinPrintWidthMm = 0.25;
// Room around the drawing's extents, in mm of paper at true size.
constexpr double kEdgeMm = 1.0;
// A true-size print of more sheets than this is refused.
constexpr double kMaxSheets = 400;

// Whether anything is drawn on a part of the drawing: a segment of some
// entity crosses it, or a hatch covers it.
bool drawsOn(const Document& doc, const SpatialIndex& index, const Box& area)
{
    if (!entitiesInBox(doc, index, area, true).empty())
        return true;
    std::vector<int> near;
    index.query(area, near);
    for (int h : near)
        if (const Entity* e = doc.entity(h); e && std::holds_alternative<HatchEnt>(e->g))
            return true;
    return false;
}

}  // namespace

int printDrawing(const Document& doc, QPagedPaintDevice& device, bool trueScale)
{
    return printPages(doc, device, trueScale, [&device] { return device.newPage(); });
}

int printPages(const Document& doc, QPaintDevice& device, bool trueScale, const std::function<bool()>& newPage)
{
    Box ext = doc.pageExtents(-1, Medium::Paper);
    if (ext.empty())
        return 0;
    // Lines on the drawing's edge keep the outer half of their width.
    ext.add(Vec2{ext.x1 - kEdgeMm, ext.y1 - kEdgeMm});
    ext.add(Vec2{ext.x2 + kEdgeMm, ext.y2 + kEdgeMm});
    const QSize size(device.width(), device.height());
    if (size.isEmpty())
        return 0;
    const double dpi = device.logicalDpiX() > 0 ? device.logicalDpiX() : 300.0;
    RenderOptions opt;
    opt.printing = true;
    opt.selection = false;
    opt.grid = false;
    opt.minWidthPx = kMinPrintWidthMm * dpi / 25.4;
    opt.paperPxPerMm = dpi / 25.4;
    Renderer r(doc);
    QPainter p;
    if (!p.begin(&device))
        return 0;
    int sheets = 0;
    if (!trueScale) {
        ViewTransform v = ViewTransform::fit(ext, size, 0.0);
        r.paint(p, v, opt);
        sheets = 1;
    } else {
        // Tiles of one sheet each over the drawing's extents, from its top
        // left; tiles on which nothing is drawn are left out.
        const double pxPerMm = dpi / 25.4;
        const double sheetW = size.width() / pxPerMm, sheetH = size.height() / pxPerMm;
        // Counted as doubles: a huge drawing must not overflow an int.
        const double colsD = std::max(1.0, std::ceil(ext.width() / sheetW - 1e-9));
        const double rowsD = std::max(1.0, std::ceil(ext.height() / sheetH - 1e-9));
        if (!(colsD * rowsD <= kMaxSheets)) {
            p.end();
            return 0;
        }
        const int cols = static_cast<int>(colsD), rows = static_cast<int>(rowsD);
        // One sheet: centre the drawing on it.
        const double ox = cols == 1 ? (ext.x1 + ext.x2) / 2 - sheetW / 2 : ext.x1;
        const double oy = rows == 1 ? (ext.y1 + ext.y2) / 2 + sheetH / 2 : ext.y2;
        SpatialIndex index;
        index.update(doc);
        std::vector<ViewTransform> tiles;
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col) {
                ViewTransform v;
                v.size = size;
                v.scale = pxPerMm;
                v.centre = {ox + (col + 0.5) * sheetW, oy - (row + 0.5) * sheetH};
                if (drawsOn(doc, index, v.visible()))
                    tiles.push_back(v);
            }
        if (tiles.empty()) {  // only empty inserts and the like: the first sheet
            ViewTransform v;
            v.size = size;
            v.scale = pxPerMm;
            v.centre = {ox + 0.5 * sheetW, oy - 0.5 * sheetH};
            tiles.push_back(v);
        }
        for (const ViewTransform& v : tiles) {
            if (sheets > 0 && !newPage())
                return sheets;
            r.paint(p, v, opt, &index);
            ++sheets;
        }
    }
    p.end();
    return sheets;
}

bool printInteractive(const Document& doc, QWidget* parent)
{
    PrintOptionsDialog options(parent);
    if (runDialog(options) != QDialog::Accepted)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    const Box ext = doc.pageExtents(-1, Medium::Paper);
    if (!ext.empty())
        printer.setPageOrientation(ext.width() > ext.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, parent);
    if (runDialog(dialog) != QDialog::Accepted)
        return false;
    return printDrawing(doc, printer, options.trueScale()) > 0;
}

}  // namespace cad::ui
