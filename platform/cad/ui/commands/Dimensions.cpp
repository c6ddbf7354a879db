// The dimension commands: linear (horizontal, vertical, parallel), angular,
// radial, diameter and ordinate.

#include "platform/cad/Codes.h"
#include "platform/cad/Document.h"
#include "platform/cad/EngineTexts.h"
#include "platform/cad/ui/Command.h"
#include "platform/cad/ui/CommandRunner.h"
#include "platform/cad/ui/EngineWindow.h"
#include "platform/cad/ui/SpatialIndex.h"
#include "platform/cad/ui/UiTexts.h"

#include <cmath>

namespace cad::ui {

namespace {

using namespace cad::text;

// Two measured points and the position of the dimension line.
class LinearDimCommand : public DrawCommand {
public:
    explicit LinearDimCommand(DimType type) : type_(type) {}

protected:
    std::size_t pointsNeeded() const override { return 3; }
    int promptFor(std::size_t n) const override { return n == 0 ? FirstPoint : n == 1 ? SecondPoint : DimLinePosition; }
    // Shared by the three linear types, which differ only in how the third point becomes pos. With
    // fewer than three points it hands over to rubberLine.
    std::optional<Geometry> geometry(const std::vector<Vec2>& pts, bool preview) const override
    {
        if (pts.size() < 3)
            return rubberLine(pts, preview);
        DimEnt d;
        d.type = type_;
        d.p1 = pts[0];
        d.p2 = pts[1];
        if (type_ == DimType::Horizontal) {
            // Only the y of the third point counts: measured points (0,0) and (100,20) with a
            // click at (40,50) give pos 50. A vertical dimension keeps the x, here 40, in the same
            // way.
            d.pos = pts[2].y;
        } else if (type_ == DimType::Vertical) {
            d.pos = pts[2].x;
        } else {
            const double l = length(pts[1] - pts[0]);
            // Two equal points have no direction, and the 1.0 / l below would divide by zero, so
            // no dimension is made.
            if (l == 0)
                return std::nullopt;
            // u runs along the measured line and nrm is u turned a quarter to the left, so pos is
            // a signed distance from that line. From (0,0) to (10,0), a click at (3,4) gives 4 and
            // one at (3,-4) gives -4; swapping the two measured points flips the sign.
            const Vec2 u = (pts[1] - pts[0]) * (1.0 / l), nrm{-u.y, u.x};
            d.pos = dot(pts[2] - pts[0], nrm);
        }
        return d;
    }

private:
    DimType type_;
};

class AngularDimCommand : public DrawCommand {
protected:
    std::size_t pointsNeeded() const override { return 4; }
    int promptFor(std::size_t n) const override
    {
        return n == 0 ? Centre : n == 1 ? FirstPoint : n == 2 ? SecondPoint : DimLinePosition;
    }
    std::optional<Geometry> geometry(const std::vector<Vec2>& pts, bool preview) const override
    {
        if (pts.size() < 4)
            return rubberLine(pts, preview);
        DimEnt d;
        d.type = DimType::Angular;
        d.c = pts[0];
        d.p1 = pts[1];
        d.p2 = pts[2];
        // Here pos is a distance from the centre, not a coordinate: centre (0,0) and a click at
        // (3,4) give 5. A click on the centre itself gives 0 and makes nothing.
        d.pos = length(pts[3] - pts[0]);
        if (d.pos <= 0)
            return std::nullopt;
        return d;
    }
};

// Radial and diameter dimensions begin with a click on a circle or an arc,
// which gives the centre and a point on it; a click elsewhere is the centre.
class CircleDimCommand : public DrawCommand {
public:
    // Handles the first point itself, because it may stand for a whole circle; once pts_ holds
    // something, clicks go through the runner's enterPoint.
    void click(CommandRunner& r, Vec2 p) override
    {
        if (!pts_.empty()) {
            r.enterPoint(p);
            return;
        }
        // Taken before notify, since what runs there may end this command. When alive says so, the
        // method leaves without touching the runner or pts_ again.
        const quint64 gen = r.generation();
        const int answer = r.notify(msg::LButtonDown, 0, 0, p.x, p.y);
        if (!r.alive(gen))
            return;
        // An answer of 1 refuses the point. pts_ stays empty, so the next click is again treated
        // as a first one.
        if (answer == 1) {
            r.window().pointRefused();
            return;
        }
        Document& d = *r.doc();
        const int h = pickEntity(d, r.window().index(), p, r.window().pickTolerance());
        const Entity* e = h ? d.entity(h) : nullptr;
        Vec2 c;
        // Stays 0 when nothing was picked or the entity is neither a circle nor an arc; both cases
        // then take the branch that uses the click as the centre.
        double rad = 0;
        if (e) {
            if (const auto* ci = std::get_if<CircleEnt>(&e->g))
                c = ci->c, rad = ci->r;
            if (const auto* ar = std::get_if<ArcEnt>(&e->g))
                c = ar->c, rad = ar->r;
        }
        if (rad > 0) {
            // The pick has a tolerance, so the click may lie beside the curve; it is projected
            // onto it. Centre (0,0), radius 10 and a click at (10.3,0) store (0,0) and (10,0).
            pts_ = {c, polar(c, rad, angleOf(p - c))};
            // Two points are all a diameter dimension needs, so it is made and ended by this one
            // click. A radial one needs three and goes on to ask for the text position.
            if (pts_.size() >= pointsNeeded()) {
                make(r);
                if (r.alive(gen))
                    r.end();
                return;
            }
        } else {
            pts_.push_back(p);  // no circle there: the point is the centre
        }
        r.refreshPrompt();
        r.window().update();
    }

protected:
    int promptFor(std::size_t n) const override
    {
        // A hit on a circle takes n from 0 straight to 2, which skips the CirclePoint prompt.
        return n == 0 ? ui::text::PickCircle : n == 1 ? CirclePoint : ui::text::TextPosition;
    }
};

class RadialDimCommand : public CircleDimCommand {
protected:
    std::size_t pointsNeeded() const override { return 3; }
    std::optional<Geometry> geometry(const std::vector<Vec2>& pts, bool preview) const override
    {
        if (pts.size() < 3)
            return rubberLine(pts, preview);
        const double r = length(pts[1] - pts[0]);
        if (r <= 0)
            return std::nullopt;
        DimEnt d;
        d.type = DimType::Radial;
        d.c = pts[0];
        // Text placed exactly on the centre gives no direction, so the direction of the circle
        // point is used instead.
        const Vec2 dir = length(pts[2] - pts[0]) > 0 ? pts[2] - pts[0] : pts[1] - pts[0];
        d.p1 = polar(pts[0], r, angleOf(dir));
        // Signed distance of the text from the circle: with radius 10, text 15 from the centre
        // gives 5, and text 6 from it gives -4.
        d.pos = length(pts[2] - pts[0]) - r;
        return d;
    }
};

class DiameterDimCommand : public CircleDimCommand {
protected:
    std::size_t pointsNeeded() const override { return 2; }
    // There is no rubber line here: below two distinct points it returns nothing, in a preview
    // too.
    std::optional<Geometry> geometry(const std::vector<Vec2>& pts, bool) const override
    {
        if (pts.size() < 2 || length(pts[1] - pts[0]) <= 0)
            return std::nullopt;
        DimEnt d;
        d.type = DimType::Diameter;
        d.c = pts[0];
        d.p1 = pts[1];
        return d;
    }
};

// The point and where its text goes; the text's direction picks the axis.
class OrdinateDimCommand : public DrawCommand {
protected:
    std::size_t pointsNeeded() const override { return 2; }
    int promptFor(std::size_t n) const override { return n == 0 ? FirstPoint : ui::text::TextPosition; }
    std::optional<Geometry> geometry(const std::vector<Vec2>& pts, bool) const override
    {
        if (pts.size() < 2)
            return std::nullopt;
        DimEnt d;
        const Vec2 v = pts[1] - pts[0];
        // The larger component of the offset decides, and a tie goes to OrdinateX: (2,10) and
        // (5,5) give OrdinateX, (10,2) gives OrdinateY.
        d.type = std::fabs(v.y) >= std::fabs(v.x) ? DimType::OrdinateX : DimType::OrdinateY;
        d.p1 = pts[0];
        d.p2 = pts[1];
        return d;
    }
};

}  // namespace

// Each call makes a new command object, so points collected in one run do not carry over into the
// next.
CommandPtr makeDimHorizontalCommand()
{
    return std::make_shared<LinearDimCommand>(DimType::Horizontal);
}
CommandPtr makeDimVerticalCommand()
{
    return std::make_shared<LinearDimCommand>(DimType::Vertical);
}
CommandPtr makeDimParallelCommand()
{
    return std::make_shared<LinearDimCommand>(DimType::Parallel);
}
CommandPtr makeDimAngularCommand()
{
    return std::make_shared<AngularDimCommand>();
}
CommandPtr makeDimRadialCommand()
{
    return std::make_shared<RadialDimCommand>();
}
CommandPtr makeDimDiameterCommand()
{
    return std::make_shared<DiameterDimCommand>();
}
CommandPtr makeDimOrdinateCommand()
{
    return std::make_shared<OrdinateDimCommand>();
}

}  // namespace cad::ui
