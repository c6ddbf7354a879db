#pragma once
// Object snaps: end points, midpoints, centres, intersections and the
// nearest point of what lies under the cursor, plus grid and polar snaps.

#include "platform/cad/Document.h"

#include <optional>

namespace cad::ui {

class SpatialIndex;

enum SnapMode : unsigned {
    SnapEnd = 1u << 0,
    SnapMid = 1u << 1,
    SnapCentre = 1u << 2,
    SnapIntersection = 1u << 3,
    SnapNearest = 1u << 4,
    SnapGrid = 1u << 5,
    SnapPolar = 1u << 6,
};

// The command codes of the snap buttons, and the mode each one toggles
// (cmd::SnapOff turns every snap off).
unsigned snapModeOfCode(int code);

struct SnapResult {
    Vec2 p;
    unsigned kind = 0;  // the SnapMode that gave the point; 0 = the cursor as it is
};

// Snap a cursor point. aperture is the reach in drawing units; from is the
// previous point of the command (for polar snap).
SnapResult snapPoint(const Document& doc, const SpatialIndex& index, Vec2 cursor, double aperture, unsigned modes,
                     std::optional<Vec2> from);

// Points a selected entity offers for dragging (grips): its end points,
// midpoints and centres; an insert offers its insertion point.
std::vector<Vec2> gripPoints(const Document& doc, const Entity& e);

}  // namespace cad::ui
