#pragma once
// Printing a page of a drawing: fitted to the paper, or at true size (1 mm of
// drawing = 1 mm of paper) spread over as many sheets as it needs.

#include "platform/cad/Document.h"

#include <functional>

class QPagedPaintDevice;
class QPaintDevice;
class QWidget;

namespace cad::ui {

// Paint the active page onto a printer or PDF writer; answers the number of
// sheets printed (0 when there is nothing to print or painting failed).
int printDrawing(const Document& doc, QPagedPaintDevice& device, bool trueScale);
// The same onto any paint device, newPage starting each further sheet (its
// resolution gives the true size).
int printPages(const Document& doc, QPaintDevice& device, bool trueScale, const std::function<bool()>& newPage);
// The print command: options, the Qt print dialog, then printing. Answers
// false when the user cancelled.
bool printInteractive(const Document& doc, QWidget* parent);

}  // namespace cad::ui
