#pragma once
// Elementary plane geometry: points, lines and segments.
//
// Points are two reals passed separately. A line is the pair (m, q) of
// y = m*x + q; a vertical line carries the slope +-1e12 (the sign of its rise).
// Two parallel lines meet at x = 1e12, far from any drawing, so a segment test
// on that point fails. Angles are radians, except at ToPolar and ToCartesian,
// which take and give degrees.
//
// Every conversion uses pi written to 15 digits (Pi below), not the
// full-precision value: the drawings and stored models were made with it and
// comparisons downstream are exact. Acos and ToPolar deliberately mix it with
// the full-precision arc functions, so ToPolar(0, 1) is 90.00000000000009.
//
// The routines keep no state and allocate nothing.

namespace tavix::Georut {

inline constexpr double Pi = 3.14159265358979;
inline constexpr double TwoPi = 6.28318530717958;           // == 2 * Pi exactly
inline constexpr double ThreeHalvesPi = 4.712388980384685;  // == 1.5 * Pi exactly
static_assert(TwoPi == 2 * Pi && ThreeHalvesPi == 1.5 * Pi);

// Slope given to a vertical line; abscissa of the meeting point of two parallels.
inline constexpr double VerticalSlope = 1e12;
inline constexpr double ParallelX = 1e12;

// Distance of two points.
double Dist(double X1, double Y1, double X2, double Y2);

// Slope of the line through two points: +-1e12 when |dx| < 1e-12 (0 for
// coincident points).
double Tg2P(double X1, double Y1, double X2, double Y2);

// Slope and intercept of the line through two points.
void ret2p(double X1, double Y1, double X2, double Y2, double& m, double& q);

// Meeting point of two lines; X = 1e12 for parallel lines.
void intersez(double m1, double q1, double m2, double q2, double& X, double& Y);

// Meeting point of the lines of segments A and B; true when it lies on both.
// The point is written also when the result is false. Two vertical segments
// give false at once with Xi = Xa1 and Yi = Ya1.
bool IntersezSeg(double Xa1, double Ya1, double Xa2, double Ya2, double Xb1, double Yb1, double Xb2, double Yb2,
                 double& Xi, double& Yi);

// Where a point lies on a segment: 1 within 1e-9 of an end, 3 inside the
// segment (within 1e-9 of length), 0 elsewhere. 2 is never returned.
int PsuSegmento(double X1, double Y1, double X2, double Y2, double Xp, double Yp);

// Foot of the perpendicular from P on the line through points 1 and 2 (not
// limited to the segment).
void PProjSeg(double Xp, double Yp, double X1, double Y1, double X2, double Y2, double& Xr, double& Yr);

// 2 when point 1 is strictly farther from the reference than point 2, else 1.
int IndPiuVic(double X1, double Y1, double X2, double Y2, double Xp, double Yp);

// Grows a box (already started by the caller) to take in a point; strict
// comparisons, so a point on the border changes nothing.
void MaxMin(double X, double Y, double& Xmax, double& Ymax, double& Xmin, double& Ymin);

// Angle of (X, Y) in [-pi/2, 3pi/2); ordinate first. |X| < 1e-5 counts as 0.
double Atan2(double Y, double X);

// Arc cosine; 0 within 1e-6 of 1, Pi within 1e-6 of -1. Beyond +-1 by more
// than that it reports a fault and gives 0.
double Acos(double x);

// Length and angle in degrees, [-180, 180], of (X, Y): the exact arc cosine
// of X / L, 0 when the length is below 1e-9.
void ToPolar(double X, double Y, double& L, double& Alfa);

// Point at length L and angle Alfa (degrees). Alfa = 90 gives X about
// 1.6e-15 * L, not 0: callers rely on exactly this conversion.
void ToCartesian(double L, double Alfa, double& X, double& Y);

}  // namespace tavix::Georut
