#pragma once
// Mapping between drawing units (mm, y up) and device pixels (y down).

#include "platform/cad/Geometry.h"

#include <QPointF>
#include <QRectF>
#include <QSize>

namespace cad::ui {

struct ViewTransform {
    Vec2 centre;         // drawing point shown at the middle of the device
    double scale = 1.0;  // pixels per drawing unit
    QSize size{1, 1};    // device size in pixels

    Affine toDevice() const
    {
        return {scale, 0, 0, -scale, size.width() / 2.0 - centre.x * scale, size.height() / 2.0 + centre.y * scale};
    }
    QPointF map(Vec2 p) const
    {
        return {(p.x - centre.x) * scale + size.width() / 2.0, size.height() / 2.0 - (p.y - centre.y) * scale};
    }
    Vec2 unmap(QPointF d) const
    {
        return {(d.x() - size.width() / 2.0) / scale + centre.x, (size.height() / 2.0 - d.y()) / scale + centre.y};
    }
    // The drawing area the device shows.
    Box visible() const
    {
        Box b;
        b.add(unmap(QPointF(0, 0)));
        b.add(unmap(QPointF(size.width(), size.height())));
        return b;
    }
    // Fit a box into the device with a margin of pixels on every side.
    static ViewTransform fit(const Box& b, QSize size, double margin = 12.0)
    {
        return fitInto(b, size, size.width() - 2 * margin, size.height() - 2 * margin);
    }
    // Fit a box into the device leaving `fraction` of its width and of its
    // height free on each side: the side that limits the scale keeps exactly
    // that margin.
    static ViewTransform fitWithMargin(const Box& b, QSize size, double fraction)
    {
        const double keep = 1 - 2 * std::clamp(fraction, 0.0, 0.45);
        return fitInto(b, size, size.width() * keep, size.height() * keep);
    }
    bool operator==(const ViewTransform& o) const { return centre == o.centre && scale == o.scale && size == o.size; }

private:
    // Centred on the box, scaled so that it fills availW x availH pixels.
    static ViewTransform fitInto(const Box& b, QSize size, double availW, double availH)
    {
        ViewTransform v;
        v.size = size;
        if (b.empty()) {
            v.centre = {0, 0};
            v.scale = 1.0;
            return v;
        }
        v.centre = {(b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2};
        const double w = std::max(1.0, availW), h = std::max(1.0, availH);
        const double bw = std::max(b.width(), 1e-6), bh = std::max(b.height(), 1e-6);
        v.scale = std::min(w / bw, h / bh);
        if (!std::isfinite(v.scale) || v.scale <= 0)
            v.scale = 1.0;
        v.scale = std::clamp(v.scale, 1e-6, 1e6);
        return v;
    }
};

}  // namespace cad::ui
