/*
 * Solves plane problems with slopes and intercepts, treating vertical, parallel and perpendicular
 * lines apart because the general formulas break down there. IntersezSeg finds where two lines
 * meet and then asks PsuSegmento whether the point lies on both segments; PProjSeg meets the line
 * with its perpendicular through intersez. The tolerances are absolute and differ between
 * routines, so they depend on the scale of the coordinates.
 */
#include "geometry/Georut.h"

#include "geometry/Faults.h"

#include <algorithm>
#include <cmath>

namespace tavix::Georut {

double Dist(double X1, double Y1, double X2, double Y2)
{
    return std::sqrt((X1 - X2) * (X1 - X2) + (Y1 - Y2) * (Y1 - Y2));
}

double Tg2P(double X1, double Y1, double X2, double Y2)
{
    const double dx = X2 - X1;
    const double dy = Y2 - Y1;
    if (std::fabs(dx) < 1e-12) {
        if (dy > 0)
            return VerticalSlope;
        if (dy < 0)
            return -VerticalSlope;
        return 0;
    }
    return dy / dx;
}

void ret2p(double X1, double Y1, double X2, double Y2, double& m, double& q)
{
    m = Tg2P(X1, Y1, X2, Y2);
    q = Y1 - m * X1;
}

void intersez(double m1, double q1, double m2, double q2, double& X, double& Y)
{
    const double p = std::fabs(m1 * m2 + 1);
    // A nearly horizontal line against one nearly perpendicular to it: the
    // general formula would lose the ordinate, take it from the horizontal.
    if (std::fabs(m1) < 1e-6 && p < 1e-5) {
        // With |m1| under 1e-6, p can only be this small if |m2| is about 1e6 or more, so the
        // division below can't be by zero.
        Y = q1;
        X = (q1 - q2) / m2;
        return;
    }
    if (std::fabs(m2) < 1e-6 && p < 1e-5) {
        Y = q2;
        X = (q2 - q1) / m1;
        return;
    }
    // The quotient is the tangent of the angle between the lines. Testing p first avoids dividing
    // by nearly zero when they are perpendicular.
    if (p >= 1e-5 && std::fabs((m1 - m2) / (m1 * m2 + 1)) < 1e-5)
        X = ParallelX;
    else
        X = (q1 - q2) / (m2 - m1);
    // The line of smaller slope gives the better ordinate.
    if (std::fabs(m2) < std::fabs(m1))
        Y = X * m2 + q2;
    else
        Y = X * m1 + q1;
}

bool IntersezSeg(double Xa1, double Ya1, double Xa2, double Ya2, double Xb1, double Yb1, double Xb2, double Yb2,
                 double& Xi, double& Yi)
{
    if (std::fabs(Xa1 - Xa2) >= 1e-9) {
        const double mA = (Ya2 - Ya1) / (Xa2 - Xa1);
        const double qA = Ya1 - mA * Xa1;
        if (std::fabs(Xb1 - Xb2) < 1e-9) {
            Xi = Xb1;
            Yi = Xi * mA + qA;
        } else {
            const double mB = (Yb2 - Yb1) / (Xb2 - Xb1);
            const double qB = Yb1 - mB * Xb1;
            intersez(mA, qA, mB, qB, Xi, Yi);
        }
    } else {
        Xi = Xa1;
        if (std::fabs(Xb1 - Xb2) < 1e-9) {
            // Two verticals never meet in one point; give a defined point anyway.
            Yi = Ya1;
            return false;
        }
        const double mB = (Yb2 - Yb1) / (Xb2 - Xb1);
        const double qB = Yb1 - mB * Xb1;
        Yi = mB * Xi + qB;
    }
    // For (0,0)-(2,2) and (0,2)-(2,0) the lines meet at (1, 1), PsuSegmento gives 3 twice and the
    // result is true.
    return PsuSegmento(Xa1, Ya1, Xa2, Ya2, Xi, Yi) >= 1 && PsuSegmento(Xb1, Yb1, Xb2, Yb2, Xi, Yi) >= 1;
}

int PsuSegmento(double X1, double Y1, double X2, double Y2, double Xp, double Yp)
{
    const double d1 = Dist(Xp, Yp, X1, Y1);
    const double d2 = Dist(Xp, Yp, X2, Y2);
    const double d = Dist(X1, Y1, X2, Y2);
    if (d1 < 1e-9)
        return 1;
    if (d2 < 1e-9)
        return 1;
    // Tested after the ends, so a segment of no length still gives 1 for its own point.
    if (d < 1e-9)
        return 0;
    // The distances to the two ends add up to the length only for a point between them.
    if (d + 1e-9 < d1 + d2)
        return 0;
    return 3;
}

void PProjSeg(double Xp, double Yp, double X1, double Y1, double X2, double Y2, double& Xr, double& Yr)
{
    // A horizontal line must be taken out first, since -1 / m below would divide by zero. Two
    // coincident points also end here.
    if (std::fabs(Y2 - Y1) < 1e-6) {
        Xr = Xp;
        Yr = Y1;
    } else if (std::fabs(X2 - X1) < 1e-6) {
        Xr = X1;
        Yr = Yp;
    } else {
        double m = 0, q = 0;
        ret2p(X1, Y1, X2, Y2, m, q);
        const double mp = -1 / m;
        const double qp = Yp - mp * Xp;
        intersez(m, q, mp, qp, Xr, Yr);
    }
}

int IndPiuVic(double X1, double Y1, double X2, double Y2, double Xp, double Yp)
{
    const double d1 = (X1 - Xp) * (X1 - Xp) + (Y1 - Yp) * (Y1 - Yp);
    const double d2 = (X2 - Xp) * (X2 - Xp) + (Y2 - Yp) * (Y2 - Yp);
    return d1 > d2 ? 2 : 1;
}

void MaxMin(double X, double Y, double& Xmax, double& Ymax, double& Xmin, double& Ymin)
{
    // The tests are independent, without else, so one point can set both the maximum and the
    // minimum of a box started with inverted extremes.
    if (X > Xmax)
        Xmax = X;
    if (X < Xmin)
        Xmin = X;
    if (Y > Ymax)
        Ymax = Y;
    if (Y < Ymin)
        Ymin = Y;
}

double Atan2(double Y, double X)
{
    if (std::fabs(X) < 1e-5) {
        if (Y > 0)
            return Pi / 2;
        if (Y < 0)
            return -Pi / 2;
        return 0;
    }
    double a = std::atan(Y / X);
    // The arctangent covers only the right half-plane: (-1, -1) gives pi/4, and adding Pi makes it
    // 5pi/4.
    if (X < 0)
        a = a + Pi;
    return a;
}

double Acos(double x)
{
    // Snapping comes before the range check, so a rounding excess such as 1.0000005 gives 0
    // without a fault. It also keeps the square root below from being zero.
    if (std::fabs(x - 1) < 1e-6)
        return 0;
    if (std::fabs(x + 1) < 1e-6)
        return Pi;
    if (std::fabs(x) > 1) {
        ReportFault("Georut.Acos", FaultInvalidArgument);
        return 0;
    }
    // Full-precision arctangents on purpose: see the header.
    return std::atan(-x / std::sqrt(1 - x * x)) + 2 * std::atan(1.0);
}

void ToPolar(double X, double Y, double& L, double& Alfa)
{
    L = std::sqrt(Y * Y + X * X);
    if (L < 1e-9) {
        Alfa = 0;
        return;
    }
    // The exact arc cosine, without Acos's snapping: a centre just off an
    // axis must come back where it was after a round trip through the table.
    const double c = std::clamp(X / L, -1.0, 1.0);
    // Pi is slightly short, so acos(-1) * 180 / Pi comes out just over 180 and needs the cap.
    const double a = std::min(std::acos(c) * 180 / Pi, 180.0);
    Alfa = Y < 0 ? -a : a;
}

void ToCartesian(double L, double Alfa, double& X, double& Y)
{
    // Uses the same short Pi as ToPolar, so its error cancels on the way back.
    const double a = Alfa * Pi / 180;
    X = std::cos(a) * L;
    Y = std::sin(a) * L;
}

}  // namespace tavix::Georut
