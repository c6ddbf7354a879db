#pragma once
// Shapes derived from entity geometry: polylines with rounded corners turned
// into bulge form, outlines of closed entities, exact bounds of bulge paths.

#include "platform/cad/Entity.h"

#include <vector>

namespace cad {

// Vertices in bulge form: corners of smooth kinds 7 and 8 become an arc
// between two tangent points; kind 9 passes through; kind 0 has no bulges.
std::vector<Vertex> bulgePath(const PolylineEnt& p);
// Bounds of a bulge path (closed: the last vertex joins the first).
Box bulgePathBox(const std::vector<Vertex>& v, bool closed);
// Straight-segment approximation of a bulge path.
std::vector<Vec2> flattenPath(const std::vector<Vertex>& v, bool closed, double tolerance = 0.01);
// The four corners of a rectangle (with its corner radius as bulges).
std::vector<Vertex> rectPath(const RectEnt& r);

}  // namespace cad
