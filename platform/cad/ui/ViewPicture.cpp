#include "platform/cad/ui/ViewPicture.h"

#include "platform/cad/ui/Renderer.h"
#include "platform/cad/ui/SpatialIndex.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace cad::ui {

namespace {

// How far beyond its box an entity may paint, in pixels of the view: half
// the widest layer's line, half a point's figure (a point's box is the
// point alone), the selection's halo and anti-aliasing. Lines of their own
// width are covered too: no pen is drawn wider than 12 pixels on screen,
// which the halo's allowance already takes in.
double reachPx(const Document& doc, const ViewTransform& view)
{
    double widest = 0;
    for (const Layer& l : doc.layers())
        widest = std::max(widest, std::isfinite(l.width) ? l.width : 0.0);
    // As the renderer sizes the figure of a point of the page.
    const PointStyle& points = doc.state().points;
    double figure = 0;
    if ((points.mode & 7) != 0 || (points.mode & 96) != 0) {
        const double viewPx = view.size.height();
        figure = points.size > 0 ? points.size * view.scale : viewPx * (points.size < 0 ? -points.size : 5.0) / 100;
        figure = std::isfinite(figure) ? std::min(figure, 4.0 * std::max(viewPx, 1.0)) : 0.0;
    }
    return std::min(widest * view.scale / 2, 1e4) + figure / 2 + 8;
}

}  // namespace

bool ViewPicture::haloed(const Document& doc)
{
    if (static_cast<std::size_t>(doc.selectionCount()) <= kHaloLimit)
        return true;
    // Only the selected entities of the page count.
    const std::vector<char>& flags = doc.selectionFlags();
    const int page = doc.activePage();
    std::size_t n = 0;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (!flags[i])
            continue;
        const Entity* e = doc.entity(static_cast<int>(i) + 1);
        if (e && e->page == page && ++n > kHaloLimit)
            return false;
    }
    return true;
}

void ViewPicture::selectionDamage(const Document& doc, const SpatialIndex& index, Box& damage) const
{
    const std::vector<char>& now = doc.selectionFlags();
    const std::size_t n = std::max(now.size(), selected_.size());
    const std::size_t slotTotal = static_cast<std::size_t>(doc.slotCount());
    for (std::size_t i = 0; i < n && i < slotTotal; ++i) {
        const char before = i < selected_.size() ? selected_[i] : 0;
        const char after = i < now.size() ? now[i] : 0;
        if (before != after)
            damage.add(index.box(static_cast<int>(i) + 1));  // empty off the page
    }
}

void ViewPicture::paintWhole(const Document& doc, const SpatialIndex& index)
{
    const QSize size(static_cast<int>(std::ceil(view_.size.width() * dpr_)),
                     static_cast<int>(std::ceil(view_.size.height() * dpr_)));
    if (drawing_.size() != size || drawing_.devicePixelRatio() != dpr_) {
        drawing_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
        drawing_.setDevicePixelRatio(dpr_);
        image_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(dpr_);
    }
    RenderStats s;
    {
        QPainter p(&drawing_);
        RenderOptions opt;
        opt.frameBudget = frameBudget_;
        opt.selection = false;
        s = Renderer(doc).paint(p, view_, opt, &index);
    }
    spent_ = 0;
    mostSpent_ = s.mostSpent;
    bands_ = s.bands;
    boxed_ = false;
    account(s, true);
    paintHighlight(doc, index, QRectF(), true);
}

void ViewPicture::account(const RenderStats& s, bool whole)
{
    spent_ += s.spent;
    // A part of the view counts as if all of it were in one band.
    mostSpent_ = whole ? std::max(mostSpent_, s.mostSpent) : mostSpent_ + s.spent;
    boxed_ = boxed_ || s.boxed > 0;
}

QRectF ViewPicture::damageClip(const Document& doc, const Box& damage) const
{
    // The damage with what its entities may paint beyond their boxes, in
    // whole pixels of the image so that no edge is blended.
    const double reach = reachPx(doc, view_);
    const QRectF within(0, 0, image_.width(), image_.height());
    QRectF dev = QRectF(view_.map({damage.x1, damage.y2}), view_.map({damage.x2, damage.y1})).normalized();
    dev.adjust(-reach, -reach, reach, reach);
    dev = QRectF(dev.topLeft() * dpr_, dev.bottomRight() * dpr_) & within;
    const QRect pixels = dev.toAlignedRect() & within.toRect();
    if (pixels.isEmpty())
        return {};
    return QRectF(QPointF(pixels.topLeft()) / dpr_, QSizeF(pixels.size()) / dpr_);
}

void ViewPicture::paintDrawing(const Document& doc, const SpatialIndex& index, const QRectF& clip)
{
    // Everything that may paint into the clip is drawn: the entities near
    // it too, not only those that changed.
    const double reach = reachPx(doc, view_);
    RenderOptions opt;
    opt.frameBudget = frameBudget_;
    opt.selection = false;
    opt.area.add(view_.unmap(clip.topLeft() - QPointF(reach, reach)));
    opt.area.add(view_.unmap(clip.bottomRight() + QPointF(reach, reach)));
    QPainter p(&drawing_);
    p.setClipRect(clip);
    account(Renderer(doc).paint(p, view_, opt, &index), false);
}

void ViewPicture::paintHighlight(const Document& doc, const SpatialIndex& index, const QRectF& clip, bool whole)
{
    // The kept drawing's pixels, then the highlight over them: the two in
    // one painter, as a whole paint draws them.
    const QRect pixels = clip.isEmpty()
                             ? image_.rect()
                             : QRectF(clip.topLeft() * dpr_, clip.size() * dpr_).toAlignedRect() & image_.rect();
    const qsizetype rowBytes = static_cast<qsizetype>(pixels.width()) * 4;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        std::memcpy(image_.scanLine(y) + static_cast<qsizetype>(pixels.left()) * 4,
                    drawing_.constScanLine(y) + static_cast<qsizetype>(pixels.left()) * 4,
                    static_cast<std::size_t>(rowBytes));
    if (doc.selectionCount() == 0)
        return;
    RenderOptions opt;
    opt.frameBudget = frameBudget_;
    QPainter p(&image_);
    if (!clip.isEmpty())
        p.setClipRect(clip);
    account(Renderer(doc).paintHighlight(p, view_, opt, &index), whole);
}

bool ViewPicture::budgetMayBeSpent(const SpatialIndex& index) const
{
    if (boxed_)
        return true;
    if (spent_ < frameBudget_)
        return false;
    // Each band of a frame has the whole budget: none may have spent it yet,
    // as long as the view still holds entities enough to be cut as it was.
    if (bands_ > 1 && mostSpent_ < frameBudget_) {
        std::vector<int> shown;
        index.query(view_.visible(), shown);
        return bandsFor(view_, shown.size()) != bands_;
    }
    return true;
}

void ViewPicture::remember(const Document& doc, const ViewTransform& view, qreal dpr)
{
    valid_ = true;
    doc_ = &doc;
    view_ = view;
    dpr_ = dpr;
    page_ = doc.activePage();
    revision_ = doc.revision();
    entityChanges_ = doc.entityChanges();
    if (selectionChanges_ != doc.selectionChanges() || selected_.size() != doc.selectionFlags().size()) {
        selected_ = doc.selectionFlags();
        selectionChanges_ = doc.selectionChanges();
    }
}

ViewPicture::Repaint ViewPicture::refresh(const Document& doc, const ViewTransform& view, qreal dpr,
                                          SpatialIndex& index)
{
    index.update(doc);
    Box damage;
    const bool damageKnown = index.takeDamage(damage);
    const bool sameView =
        valid_ && doc_ == &doc && page_ == doc.activePage() && view_ == view && dpr_ == dpr && !image_.isNull();
    // Nothing but entities changed: the index knows where.
    const bool entitiesOnly = doc.revision() - revision_ == doc.entityChanges() - entityChanges_;
    // Once a frame's budget is spent, which inserts a whole repaint draws as
    // boxes depends on everything in the view: only a whole repaint gives
    // its picture.
    const bool whole = !sameView || !damageKnown || !entitiesOnly || budgetMayBeSpent(index);
    const bool selectionChanged = doc.selectionChanges() != selectionChanges_;
    const bool halo = selectionChanged ? haloed(doc) : halo_;
    // Past a number of selected entities the selection is drawn without a
    // halo: crossing it changes the highlight of every selected entity,
    // though none of the drawing under it.
    const bool wholeHighlight = !whole && halo != halo_;
    const bool drawingChanged = !damage.empty();
    if (!whole && selectionChanged && !wholeHighlight)
        selectionDamage(doc, index, damage);
    remember(doc, view, dpr);
    halo_ = halo;
    if (whole) {
        paintWhole(doc, index);
        ++counts_.whole;
        return Repaint::Whole;
    }
    lastArea_ = QRect();
    const QRectF clip = damage.empty() ? QRectF() : damageClip(doc, damage);
    if (drawingChanged && !clip.isEmpty())
        paintDrawing(doc, index, clip);
    if (wholeHighlight)
        paintHighlight(doc, index, QRectF(), false);
    else if (!clip.isEmpty())
        paintHighlight(doc, index, clip, false);
    if (budgetMayBeSpent(index)) {
        paintWhole(doc, index);
        ++counts_.whole;
        return Repaint::Whole;
    }
    if (wholeHighlight) {
        ++counts_.whole;
        return Repaint::Whole;
    }
    if (clip.isEmpty()) {
        ++counts_.none;
        return Repaint::None;
    }
    lastArea_ = clip.toAlignedRect();
    ++counts_.partial;
    return Repaint::Partial;
}

}  // namespace cad::ui
