#include "geometry/UsableZone.h"

#include "geometry/Faults.h"
#include "geometry/Rotation.h"

namespace tavix::Georut {

bool ControllaSeInZonaUtile(double X, double Y, const Maschera& box, double Angolo, const Zona& z)
{
    const auto corners = TurnedCorners(Rotation::degrees(Angolo), box.Xmin, box.Ymin, box.Xmax, box.Ymax);
    double previousX = 0;
    for (size_t n = 0; n < corners.size(); ++n) {
        const double x = corners[n].x + X;
        const double y = corners[n].y + Y;
        if (!(z.X1 <= x && x <= z.X2))
            return false;
        if (!(z.Y1 <= y && y <= z.Y2))
            return false;
        if (z.Doppia) {
            if (z.X3 < x && x < z.X4)
                return false;
            // A side from one corner to the next may jump the band. The
            // closing side needs no test: a box with corners on both sides of
            // the band always has another side across it.
            if (n >= 1 && ((x <= z.X3 && previousX >= z.X4) || (previousX <= z.X3 && x >= z.X4)))
                return false;
        }
        previousX = x;
    }
    return true;
}

}  // namespace tavix::Georut
