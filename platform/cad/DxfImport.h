#pragma once
// Import of DXF drawings, text or binary, into a document. Model space
// only (also where a file keeps it in the model space's own block); layers,
// line types, blocks and inserts are kept; ellipses, splines and bulged
// polylines become polylines, lines and arcs; old-style polylines, meshes
// and 3D faces their outlines; filled quadrilaterals and leaders' arrows
// solid hatches; shown attributes texts; a dimension with a stored drawing
// is that drawing, one without is laid out from its dimension style.
// Malformed, truncated or oversized input gives an error and leaves the
// document as it was.

#include "platform/cad/NativeFile.h"

#include <QByteArray>
#include <QString>

namespace cad {

struct DxfLimits {
    qint64 maxFileBytes = 512LL * 1024 * 1024;
    std::size_t maxEntities = 5'000'000;
    std::size_t maxVertices = 1'000'000;  // per polyline, hatch loop or spline
    int maxArrayCount = 10'000;           // inserts of one array insert
};

// On success the document's content is replaced (one page). A drawing in
// another unit ($INSUNITS) is scaled to millimetres, with FileResult::textId
// saying so and the unit's name as a reason; one in a unit that cannot be
// converted is loaded as it stands, with the units warning. Entities with a
// coordinate, distance or angle that is not a number (nor one a double
// holds: "inf", "nan"), or that reach beyond kMaxCoordinate once in
// millimetres and placed, are left out and the rest is loaded, with textId
// DxfSkipped and their count and first line as the first reason. Entities
// in paper space, of kinds not drawn and on layers off or frozen count
// among those skipped too; when any is, each cause follows with its own
// count (the kinds by name). A refusal
// says why in its reasons, with any technical detail in the detail.
FileResult importDxfFile(Document& doc, const QString& path, const DxfLimits& limits = {});
FileResult importDxfData(Document& doc, const QByteArray& data, const DxfLimits& limits = {});
// The same import with every entity read by the general reader, none by the
// import's own quicker reading: what that reading is checked against.
FileResult importDxfDataThroughReader(Document& doc, const QByteArray& data, const DxfLimits& limits = {});

// ACI colour number (1..255) as a COLORREF with the 0x80 flag byte.
Colour aciColour(int aci);
// Plain text of an MTEXT string: formatting codes removed, paragraphs as '\n'.
QString plainMText(const QString& s);

}  // namespace cad
