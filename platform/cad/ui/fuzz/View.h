/*
 * Drives the drawing code over a loaded document and drops the results, so a failure shows only as
 * a crash, a hang or a sanitizer report. startGui has to run once before view, which paints with
 * Qt. For each page view builds one index and shares it between painting, picks and box queries.
 * Four pages and 64 outlines a page cap the work.
 */
#pragma once
// What the user sees of a drawing that loaded: every page painted offscreen
// at zoom-all and at extreme zooms, the extents, the spatial index, picks
// and window selections. Shared by the load-and-view fuzz targets.

#include "platform/cad/Document.h"
#include "platform/cad/ui/Outline.h"
#include "platform/cad/ui/Renderer.h"
#include "platform/cad/ui/SpatialIndex.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>

namespace fuzz {

inline void startGui()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // Set before the application is constructed, since Qt chooses its platform there. The
    // arguments are static because Qt keeps referring to them.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(argc, argv);
}

inline void view(cad::Document& doc)
{
    using namespace cad;
    using namespace cad::ui;
    const Box all = doc.extents();
    QImage image(96, 64, QImage::Format_ARGB32_Premultiplied);
    for (int page = 0; page < std::min(doc.pageCount(), 4); ++page) {
        SpatialIndex index;
        index.update(doc, page);
        // A page without extents is still painted, fitted to the whole drawing.
        const ViewTransform fit = ViewTransform::fit(index.extents().empty() ? all : index.extents(), image.size());
        for (const double zoom : {1.0, 10.0, 1e-6, 1e6}) {
            ViewTransform v = fit;
            v.scale *= zoom;
            RenderOptions opt;
            opt.page = page;
            QPainter p(&image);
            Renderer(doc).paint(p, v, opt, &index);
        }
        const Box& e = index.extents();
        if (e.empty())
            continue;
        for (const Vec2 at : {Vec2{(e.x1 + e.x2) / 2, (e.y1 + e.y2) / 2}, Vec2{e.x1, e.y1}, Vec2{e.x2, e.y2}}) {
            // One pixel in drawing units: at 4 pixels a unit the tolerance is 0.25.
            pickEntity(doc, index, at, 1.0 / fit.scale);
            pickEntity(doc, index, at, e.width() + e.height());
        }
        entitiesInBox(doc, index, e, true);
        entitiesInBox(doc, index, e, false);
        int n = 0;
        for (int h : index.handles()) {
            if (++n > 64)
                break;
            if (const Entity* ent = doc.entity(h)) {
                Outline out;
                fullOutline(doc, *ent, Affine{}, 0.1, out);
            }
        }
    }
}

}  // namespace fuzz
