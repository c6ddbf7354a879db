// The commands that draw plain geometry from points: line, polyline, the
// circles and arcs, the rectangle.

#include "platform/cad/EngineTexts.h"
#include "platform/cad/ui/Command.h"
#include "platform/cad/ui/CommandRunner.h"

#include <cmath>

namespace cad::ui {

namespace {

using namespace cad::text;

// Filters the result of arcFrom3Points for the arc commands: no arc, a radius not above zero or a
// zero sweep all become an empty result. Writing the test as !(r > 0) also rejects a NaN radius,
// which r <= 0 would let through.
std::optional<Geometry> arcOf(std::optional<ArcGeom> a)
{
    if (!a || !(a->r > 0) || a->sweep == 0.0)
        return std::nullopt;
    return ArcEnt{a->c, a->r, a->start, a->sweep};
}

// Lines from point to point, each a line of its own, until the user ends.
class LineCommand : public DrawCommand {
public:
    // Does not end the command when enough points are there, so from the second point on each new
    // one makes another line.
    void point(CommandRunner& r, Vec2 p) override
    {
        // Read before make, which may end the command; the prompt is refreshed only if this
        // command is still the running one.
        const quint64 gen = r.generation();
        pts_.push_back(p);
        if (pts_.size() >= 2)
            make(r);
        if (r.alive(gen))
            r.refreshPrompt();
    }

protected:
    std::size_t pointsNeeded() const override { return 2; }
    int promptFor(std::size_t n) const override { return n == 0 ? FirstPoint : NextPoint; }
    std::optional<Geometry> geometry(const std::vector<Vec2>& pts, bool) const override
    {
        const std::size_t n = pts.size();
        // Takes the last two points, as pts_ keeps growing: after A, B and C the lines made are
        // A-B and then B-C.
        if (n >= 2)
            return LineEnt{pts[n - 2], pts[n - 1]};
        return std::nullopt;
    }
};

// One polyline through every point, made when the user ends.
class PolylineCommand : public DrawCommand {
public:
    // Only collects the point. Nothing is made here even with two or more points, because the
    // whole polyline is made once, in finish.
    void point(CommandRunner& r, Vec2 p) override
    {
        pts_.push_back(p);
        r.refreshPrompt();
    }
    void finish(CommandRunner& r) override
    {
        // A single point makes no polyline; ending then leaves the drawing as it was.
        if (pts_.size() >= 2)
            make(r);
    }

protected:
    std::size_t pointsNeeded() const override { return 2; }
    int promptFor(std::size_t n) const override { return n == 0 ? FirstPoint : NextPoint; }
    std::optional<Geometry> geometry(const std::vector<Vec2>& pts, bool) const override
    {
        if (pts.size() < 2)
            return std::nullopt;
        PolylineEnt p;
        for (Vec2 v : pts)
            p.v.push_back(Vertex{v, 0, 0});
        return p;
    }
};

class CircleCentreRadiusCommand : public DrawCommand {
protected:
    std::size_t pointsNeeded() const override { return 2; }
    int promptFor(std::size_t n) const override { return n == 0 ? Centre : CirclePoint; }
    // The second point serves only to give the radius: centre (0,0) and (3,4) make a radius of 5.
    // Equal points would make a circle of radius 0 and give nothing.
    std::optional<Geometry> geometry(const std::vector<Vec2>& pts, bool) const override
    {
        if (pts.size() >= 2 && length(pts[1] - pts[0]) > 0)
            return CircleEnt{pts[0], length(pts[1] - pts[0])};
        return std::nullopt;
    }
};

class Circle2PointsCommand : public DrawCommand {
protected:
    std::size_t pointsNeeded() const override { return 2; }
    int promptFor(std::size_t n) const override { return n == 0 ? FirstPoint : SecondPoint; }
    // The two points are the ends of a diameter: (0,0) and (10,0) give centre (5,0) and radius 5.
    std::optional<Geometry> geometry(const std::vector<Vec2>& pts, bool) const override
    {
        if (pts.size() >= 2 && length(pts[1] - pts[0]) > 0)
            return CircleEnt{(pts[0] + pts[1]) * 0.5, length(pts[1] - pts[0]) / 2};
        return std::nullopt;
    }
};

class Circle3PointsCommand : public DrawCommand {
protected:
    std::size_t pointsNeeded() const override { return 3; }
    int promptFor(std::size_t n) const override { return n == 0 ? FirstPoint : n == 1 ? SecondPoint : ThirdPoint; }
    std::optional<Geometry> geometry(const std::vector<Vec2>& pts, bool preview) const override
    {
        // Three points need not define a circle, for instance when they lie on one line; the empty
        // result then falls through to rubberLine. Only centre and radius are used, so the start
        // and sweep of the arc found do not matter.
        if (pts.size() >= 3)
            if (auto a = arcFrom3Points(pts[0], pts[1], pts[2]))
                return CircleEnt{a->c, a->r};
        return rubberLine(pts, preview);
    }
};

class ArcCentreStartEndCommand : public DrawCommand {
protected:
    std::size_t pointsNeeded() const override { return 3; }
    int promptFor(std::size_t n) const override { return n == 0 ? Centre : n == 1 ? StartPoint : EndPoint; }
    std::optional<Geometry> geometry(const std::vector<Vec2>& pts, bool preview) const override
    {
        // A start point on the centre gives neither a radius nor an angle, so that case goes to
        // rubberLine even with three points.
        if (pts.size() >= 3 && length(pts[1] - pts[0]) > 0) {
            const double s = angleOf(pts[1] - pts[0]);
            // Only the direction of the third point counts, not its distance from the centre: a
            // start at 30 degrees and an end at 120 give a sweep of 90, on the radius set by the
            // start point. A sweep that is not above zero makes no arc.
            const double sweep = normAngle(angleOf(pts[2] - pts[0]) - s);
            if (sweep > 0)
                return ArcEnt{pts[0], length(pts[1] - pts[0]), s, sweep};
            return std::nullopt;
        }
        return rubberLine(pts, preview);
    }
};

class ArcStartEndMidCommand : public DrawCommand {
protected:
    std::size_t pointsNeeded() const override { return 3; }
    int promptFor(std::size_t n) const override { return n == 0 ? StartPoint : n == 1 ? EndPoint : ArcPoint; }
    std::optional<Geometry> geometry(const std::vector<Vec2>& pts, bool preview) const override
    {
        if (pts.size() >= 3)
            if (auto a = arcOf(arcFrom3Points(pts[0], pts[2], pts[1])))
                return a;
        return rubberLine(pts, preview);
    }
};

class ArcStartMidEndCommand : public DrawCommand {
protected:
    std::size_t pointsNeeded() const override { return 3; }
    int promptFor(std::size_t n) const override { return n == 0 ? FirstPoint : n == 1 ? SecondPoint : ThirdPoint; }
    std::optional<Geometry> geometry(const std::vector<Vec2>& pts, bool preview) const override
    {
        if (pts.size() >= 3)
            if (auto a = arcOf(arcFrom3Points(pts[0], pts[1], pts[2])))
                return a;
        return rubberLine(pts, preview);
    }
};

class RectangleCommand : public DrawCommand {
protected:
    std::size_t pointsNeeded() const override { return 2; }
    int promptFor(std::size_t n) const override { return n == 0 ? FirstCorner : OppositeCorner; }
    std::optional<Geometry> geometry(const std::vector<Vec2>& pts, bool) const override
    {
        // The corners must differ in both x and y, otherwise the rectangle would have no width or
        // no height. They may come in either order, thanks to the absolute values: (10,8) and
        // (2,2) give centre (6,5), width 8 and height 6.
        if (pts.size() >= 2 && pts[1].x != pts[0].x && pts[1].y != pts[0].y)
            return RectEnt{(pts[0] + pts[1]) * 0.5, std::fabs(pts[1].x - pts[0].x), std::fabs(pts[1].y - pts[0].y), 0,
                           0};
        return std::nullopt;
    }
};

}  // namespace

// The classes above are local to this source, so other code gets these commands only as a
// CommandPtr from the functions here. Each call makes a new object with its own points.
CommandPtr makeLineCommand()
{
    return std::make_shared<LineCommand>();
}
CommandPtr makePolylineCommand()
{
    return std::make_shared<PolylineCommand>();
}
CommandPtr makeCircleCentreRadiusCommand()
{
    return std::make_shared<CircleCentreRadiusCommand>();
}
CommandPtr makeCircle2PointsCommand()
{
    return std::make_shared<Circle2PointsCommand>();
}
CommandPtr makeCircle3PointsCommand()
{
    return std::make_shared<Circle3PointsCommand>();
}
CommandPtr makeArcCentreStartEndCommand()
{
    return std::make_shared<ArcCentreStartEndCommand>();
}
CommandPtr makeArcStartEndMidCommand()
{
    return std::make_shared<ArcStartEndMidCommand>();
}
CommandPtr makeArcStartMidEndCommand()
{
    return std::make_shared<ArcStartMidEndCommand>();
}
CommandPtr makeRectangleCommand()
{
    return std::make_shared<RectangleCommand>();
}

}  // namespace cad::ui
