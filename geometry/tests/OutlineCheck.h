#pragma once
// Test helpers for outlines: figures, polygons built from them, the sides
// left after the inner ones are removed, and an independent check of those
// sides against the figures' polygons.

#include "geometry/Records.h"

#include <string>
#include <vector>

namespace tavix::test {

Primitiva Circle(double xc, double yc, double diam);
Primitiva Rect(double xc, double yc, double b, double h);
Primitiva RoundedRect(double xc, double yc, double b, double h, double r);
Primitiva ChamferedRect(double xc, double yc, double b, double h, double s);
Primitiva Trapezoid(double xc, double yc, double b, double b1, double h);
Primitiva RoundedTrapezoid(double xc, double yc, double b, double b1, double h, double r);

// A model: figures 1..n (element 0 empty) and their polygons as built.
struct Model {
    std::vector<Primitiva> figures{Primitiva{}};
    std::vector<Poligono> polygons{Poligono{}};
    explicit Model(std::vector<Primitiva> figs);
    void removeInnerSides();
};

// True when the two lists hold the same polygons (element 0 not compared).
bool samePolygons(const std::vector<Poligono>& a, const std::vector<Poligono>& b);

struct Segment {
    double x1, y1, x2, y2;
};

// Sides not deleted and longer than 1e-9, of polygon j.
std::vector<Segment> LiveSides(const Poligono& p);

// Sorted text of a set of segments (coordinates rounded to 1e-6), to compare
// outlines of straight figures as a whole.
std::string Describe(std::vector<Segment> segs);

// Checks the sides left in `after` against the polygons as built in
// `before`, with an inside test of its own (winding angle): every point
// sampled along the built sides that lies outside every other figure by more
// than a small margin must lie on a live side of its polygon, and every
// sampled point inside another figure by more than that must not. Returns an
// empty string when the outline is right, else the first mismatch.
std::string CheckOutline(const Model& before, const std::vector<Poligono>& after);

}  // namespace tavix::test
