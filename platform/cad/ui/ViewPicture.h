#pragma once
// The picture of a page that a window shows, kept between paints. Each
// refresh brings it up to date with the document: when nothing but entities
// or the selection changed, only where they were and are is painted again
// (the old and new boxes of the entities an edit, undo or redo touched, and
// the boxes of the entities that joined or left the selection); a change of
// the view, the page, the tables (layers, styles, blocks, the grid) or a
// drop() repaints the whole view, and so does every refresh while a frame's
// budget of block parts may be spent. A partial repaint gives the same
// pixels as a whole one.
//
// The drawing is kept without the selection highlight beside the picture
// shown: a change of the selection alone puts the highlight back over the
// kept drawing where it changed, without drawing the entities under it.

#include "platform/cad/Document.h"
#include "platform/cad/ui/Renderer.h"
#include "platform/cad/ui/ViewTransform.h"

#include <QImage>
#include <QRect>

#include <vector>

namespace cad::ui {

class SpatialIndex;

class ViewPicture {
public:
    enum class Repaint { None, Partial, Whole };

    // Bring the picture up to date with the active page of a document, seen
    // through a view, at a device pixel ratio. The index is the window's for
    // that page: it is brought up to date here and its damage taken.
    // Answers what was painted.
    Repaint refresh(const Document& doc, const ViewTransform& view, qreal dpr, SpatialIndex& index);
    // The next refresh repaints the whole view.
    void drop() { valid_ = false; }
    // Block parts a frame of the picture draws before further inserts are
    // drawn as boxes (kFrameBudget unless set).
    void setFrameBudget(std::size_t parts)
    {
        frameBudget_ = parts;
        drop();
    }
    const QImage& image() const { return image_; }

    // How many refreshes repainted the whole view, part of it or nothing.
    struct Counts {
        quint64 whole = 0, partial = 0, none = 0;
    };
    const Counts& counts() const { return counts_; }
    // The device rectangle (device-independent pixels) the last partial
    // repaint covered.
    QRect lastArea() const { return lastArea_; }

private:
    // Whether the selected entities of the page are drawn with a halo.
    static bool haloed(const Document& doc);
    // Adds to damage the boxes of the entities whose selection changed
    // since the picture was painted.
    void selectionDamage(const Document& doc, const SpatialIndex& index, Box& damage) const;
    void paintWhole(const Document& doc, const SpatialIndex& index);
    // The device rectangle (device-independent pixels, on whole pixels of
    // the image) that what changed within damage may paint into.
    QRectF damageClip(const Document& doc, const Box& damage) const;
    // The drawing without the highlight, within clip.
    void paintDrawing(const Document& doc, const SpatialIndex& index, const QRectF& clip);
    // The picture shown: the kept drawing and the highlight over it, within
    // clip (the whole view when empty).
    void paintHighlight(const Document& doc, const SpatialIndex& index, const QRectF& clip, bool whole);
    // What a paint spent of the frame's budget, over the whole view or a part.
    void account(const RenderStats& s, bool whole);
    void remember(const Document& doc, const ViewTransform& view, qreal dpr);
    // Whether a whole repaint now might spend the frame's budget (and draw
    // some inserts as boxes). A whole repaint spends at most what the last
    // one spent and what the partial ones since spent on all they drew, the
    // new entities among them.
    bool budgetMayBeSpent(const SpatialIndex& index) const;

    QImage image_;
    QImage drawing_;  // the picture without the selection highlight
    bool valid_ = false;
    // What the picture shows.
    const Document* doc_ = nullptr;
    ViewTransform view_;
    qreal dpr_ = 0;
    int page_ = -1;
    quint64 revision_ = 0, entityChanges_ = 0, selectionChanges_ = 0;
    std::vector<char> selected_;  // the selection painted, by handle - 1
    bool halo_ = true;
    Counts counts_;
    QRect lastArea_;
    std::size_t frameBudget_ = kFrameBudget;
    // Of the frame budget: spent by the last whole repaint and the partial
    // ones since, and whether any drew an insert as its box.
    std::size_t spent_ = 0;      // each entity once
    std::size_t mostSpent_ = 0;  // by one band
    int bands_ = 1;
    bool boxed_ = false;
};

}  // namespace cad::ui
