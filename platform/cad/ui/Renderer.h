#pragma once
// Paints a page of a document with QPainter: the page colour, the grid, every
// entity with its colour, width and dash pattern, hatches clipped to their
// boundary, inserts walked recursively, and the selection highlight. Paints
// on screen, into a QImage and onto a printer or PDF alike.

#include "platform/cad/Document.h"
#include "platform/cad/ui/ViewTransform.h"

#include <QColor>

#include <vector>

class QPainter;

namespace cad::ui {

class SpatialIndex;

// Block parts one paint draws before further inserts are drawn as their
// boxes: nested blocks cannot multiply the work of a frame. The page's own
// entities do not count against it (they are drawn whatever their number).
// A frame painted in bands gives each band the whole of it: whether an
// insert is drawn does not depend on how the frame was cut.
constexpr std::size_t kFrameBudget = 100'000;

struct RenderOptions {
    int page = -1;            // the active page when negative
    bool background = true;   // fill with the page colour
    bool grid = true;         // draw the grid when the document shows it
    bool selection = true;    // highlight the selected entities
    bool printing = false;    // white paper, no grid, no highlight
    double mmPerUnit = 1.0;   // line widths are in mm; drawing units are mm
    double minWidthPx = 1.0;  // the thinnest line drawn, in device pixels
    // When positive, line widths are a pen's on paper, this many device
    // pixels to a millimetre (printing); else they are drawn at the view's
    // scale, up to a few pixels.
    double paperPxPerMm = 0.0;
    // Only this part of the view (drawing units) is painted, the rest of
    // the device left as it is; the whole view when empty.
    Box area;
    // Block parts a frame draws before further inserts are drawn as boxes.
    std::size_t frameBudget = kFrameBudget;
};

// What a paint did: entities and block parts drawn, and inserts drawn as
// their box because the frame's budget was spent.
struct RenderStats {
    std::size_t parts = 0;
    std::size_t boxed = 0;
    // Of the frame's budget, by every painter together, each entity counted
    // once however many bands drew it.
    std::size_t spent = 0;
    // The most one painter (a band) spent, entities near two bands counted
    // by both.
    std::size_t mostSpent = 0;
    int bands = 1;  // the frame was painted in this many bands
};

// How many bands a whole frame of the view into an image is painted in, when
// this many entities come into it.
int bandsFor(const ViewTransform& view, std::size_t entities);

// Up to this many selected entities of a page are drawn with a halo; more
// are only recoloured.
constexpr std::size_t kHaloLimit = 2000;

class Renderer {
public:
    explicit Renderer(const Document& doc) : doc_(doc) {}

    // Paint the page into the device area the view describes. The index,
    // when given, must be up to date; it limits the work to the visible part.
    RenderStats paint(QPainter& p, const ViewTransform& view, const RenderOptions& opt,
                      const SpatialIndex* index = nullptr);
    // Paint single entities in one colour (previews, highlights).
    void paintEntities(QPainter& p, const ViewTransform& view, const std::vector<const Entity*>& entities,
                       const QColor& colour, double widthPx = 1.0, Qt::PenStyle style = Qt::SolidLine);
    void paintGrid(QPainter& p, const ViewTransform& view);
    // The selection highlight alone, over a picture of the page that paint
    // drew without it (opt.selection off): the two together are the picture
    // paint draws with it. Limited to the painter's clip, when it has one.
    RenderStats paintHighlight(QPainter& p, const ViewTransform& view, const RenderOptions& opt,
                               const SpatialIndex* index = nullptr);

private:
    // The selection over what paint drew: a halo and the entities again, or
    // just recoloured when there are too many for a halo.
    RenderStats paintSelection(QPainter& p, const ViewTransform& view, const RenderOptions& opt, const QColor& paper,
                               int page, const SpatialIndex* index);
    // A wide stroke round the entities, of one colour however they overlap.
    void paintHalo(QPainter& p, const ViewTransform& view, const std::vector<const Entity*>& entities,
                   const QColor& colour);

    const Document& doc_;
};

}  // namespace cad::ui
