/*
 * Turns points and boxes by an angle in degrees: the angle becomes a cosine and sine once, and
 * that one pair then turns each corner of a box.
 */
#include "geometry/Rotation.h"

#include "geometry/Georut.h"

#include <cmath>

namespace tavix::Georut {

Rotation Rotation::degrees(double angle)
{
    // fmod is exact, so any whole multiple of 90 lands on one of these values.
    const double r = std::fmod(angle, 360.0);
    if (r == 0)
        return {1, 0};
    // fmod keeps the sign of the angle, so a quarter turn has two remainders: 450 leaves 90 and
    // -630 leaves -270, both the same turn.
    if (r == 90 || r == -270)
        return {0, 1};
    if (r == 180 || r == -180)
        return {-1, 0};
    if (r == 270 || r == -90)
        return {0, -1};
    const double a = angle * Pi / 180;
    return {std::cos(a), std::sin(a)};
}

void Rotation::apply(double u, double v, double& x, double& y) const
{
    x = cos * u - sin * v;
    y = sin * u + cos * v;
}

std::array<TurnedPoint, 4> TurnedCorners(const Rotation& r, double Xmin, double Ymin, double Xmax, double Ymax)
{
    std::array<TurnedPoint, 4> c;
    r.apply(Xmin, Ymin, c[0].x, c[0].y);
    r.apply(Xmax, Ymin, c[1].x, c[1].y);
    r.apply(Xmax, Ymax, c[2].x, c[2].y);
    r.apply(Xmin, Ymax, c[3].x, c[3].y);
    return c;
}

}  // namespace tavix::Georut
