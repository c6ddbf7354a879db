#pragma once
// The one way a template box is turned by an angle in degrees, shared by the
// usable-zone test and by the box of a template insert in the drawing, so that
// a copy accepted where it is placed is judged the same when it is moved there.
//
// The angle is converted with the 15-digit pi (Georut::Pi). For whole
// multiples of 90 degrees the cosine and sine are the exact 0 and +-1: with
// the converted angle they would be off by about 1.6e-15, and a box turned to
// touch a zone border exactly would overshoot it by some 1e-14 and be refused
// by the exact border comparisons.

#include <array>

namespace tavix::Georut {

struct Rotation {
    double cos = 1;
    double sin = 0;

    // Cosine and sine of an angle in degrees, counter-clockwise.
    static Rotation degrees(double angle);

    // (u, v) turned about the origin: (cos*u - sin*v, sin*u + cos*v).
    void apply(double u, double v, double& x, double& y) const;
};

struct TurnedPoint {
    double x = 0, y = 0;
};

// The four corners of the box (Xmin, Ymin)-(Xmax, Ymax), turned about the
// origin, in this order: (Xmin, Ymin), (Xmax, Ymin), (Xmax, Ymax), (Xmin, Ymax).
std::array<TurnedPoint, 4> TurnedCorners(const Rotation& r, double Xmin, double Ymin, double Xmax, double Ymax);

}  // namespace tavix::Georut
