/*
 * Looks up named hatch patterns, turns the placed pattern lines of a hatch back into a definition
 * independent of its angle and scale, and drops boundary loops by island style. definitionOfLines
 * undoes the placement line by line, collects the results as families and hands them to
 * definitionText, which writes the same text form the table uses. keepLoopsOfStyle works apart
 * from these, on the loops alone, and changes them in place.
 */
#include "platform/cad/HatchPatterns.h"

#include "platform/cad/Shapes.h"

#include <QStringList>

#include <cmath>

namespace cad {

namespace {

struct NamedPattern {
    const char* name;
    const char* definition;
};

// In millimetres. The ANSI families are 45 degree lines 3.175 mm (1/8 inch)
// apart, paired, grouped or broken into dashes; the ISO ones are parallel
// lines 5 mm apart drawn in the ISO line types for a 1 mm pen.
constexpr NamedPattern kStandard[] = {
    {"SOLID", ""},
    {"ANSI31", "45, 0, 0, 0, 3.175"},
    {"ANSI32", "45, 0, 0, 0, 9.525; 45, 4.49012805, 0, 0, 9.525"},
    {"ANSI33", "45, 0, 0, 0, 6.35; 45, 4.49012805, 0, 0, 6.35, 3.175, -1.5875"},
    {"ANSI34",
     "45, 0, 0, 0, 19.05; 45, 4.49012805, 0, 0, 19.05; 45, 8.9802561, 0, 0, 19.05; 45, 13.47038415, 0, 0, 19.05"},
    {"ANSI35", "45, 0, 0, 0, 6.35; 45, 4.49012805, 0, 0, 6.35, 7.9375, -1.5875, 0, -1.5875"},
    {"ANSI36", "45, 0, 0, 5.55625, 3.175, 7.9375, -1.5875, 0, -1.5875"},
    {"ANSI37", "45, 0, 0, 0, 3.175; 135, 0, 0, 0, 3.175"},
    {"ANSI38", "45, 0, 0, 0, 3.175; 135, 0, 0, 6.35, 3.175, 7.9375, -4.7625"},
    {"ACAD_ISO02W100", "0, 0, 0, 0, 5, 12, -3"},
    {"ACAD_ISO03W100", "0, 0, 0, 0, 5, 12, -18"},
    {"ACAD_ISO04W100", "0, 0, 0, 0, 5, 24, -3, 0.5, -3"},
    {"ACAD_ISO05W100", "0, 0, 0, 0, 5, 24, -3, 0.5, -3, 0.5, -3"},
    {"ACAD_ISO06W100", "0, 0, 0, 0, 5, 24, -3, 0.5, -3, 0.5, -3, 0.5, -3"},
    {"ACAD_ISO07W100", "0, 0, 0, 0, 5, 0.5, -3"},
    {"ACAD_ISO08W100", "0, 0, 0, 0, 5, 24, -3, 6, -3"},
    {"ACAD_ISO09W100", "0, 0, 0, 0, 5, 24, -3, 6, -3, 6, -3"},
    {"ACAD_ISO10W100", "0, 0, 0, 0, 5, 12, -3, 0.5, -3"},
    {"ACAD_ISO11W100", "0, 0, 0, 0, 5, 12, -3, 12, -3, 0.5, -3"},
    {"ACAD_ISO12W100", "0, 0, 0, 0, 5, 12, -3, 0.5, -3, 0.5, -3"},
    {"ACAD_ISO13W100", "0, 0, 0, 0, 5, 12, -3, 12, -3, 0.5, -3, 0.5, -3"},
    {"ACAD_ISO14W100", "0, 0, 0, 0, 5, 12, -3, 0.5, -3, 0.5, -3, 0.5, -3"},
    {"ACAD_ISO15W100", "0, 0, 0, 0, 5, 12, -3, 12, -3, 0.5, -3, 0.5, -3, 0.5, -3"},
    {"LINE", "0, 0, 0, 0, 3.175"},
    {"NET", "0, 0, 0, 0, 3.175; 90, 0, 0, 0, 3.175"},
    {"NET3", "0, 0, 0, 0, 3.175; 60, 0, 0, 0, 3.175; 120, 0, 0, 0, 3.175"},
    {"STEEL", "45, 0, 0, 0, 3.175; 45, 0, 1.5875, 0, 3.175"},
    {"DASH", "0, 0, 0, 3.175, 3.175, 3.175, -3.175"},
    {"DOTS", "0, 0, 0, 0.79375, 1.5875, 0, -1.5875"},
    {"SQUARE", "0, 0, 0, 0, 3.175, 3.175, -3.175; 90, 0, 0, 0, 3.175, 3.175, -3.175"},
    {"BRICK", "0, 0, 0, 0, 6.35; 90, 0, 0, 0, 12.7, 6.35, -6.35; 90, 6.35, 0, 0, 12.7, -6.35, 6.35"},
};

QString number(double x)
{
    // No "-0": the same line written either way is the same definition.
    return QString::number(x == 0 ? 0.0 : x, 'g', 12);
}

// Whether p lies inside the closed run (even-odd).
bool inside(const std::vector<Vec2>& run, Vec2 p)
{
    bool in = false;
    // j trails i by one point and starts at the last, so the edge that closes the run is tested
    // too.
    for (std::size_t i = 0, j = run.size() - 1; i < run.size(); j = i++) {
        const Vec2 a = run[i], b = run[j];
        // Counts the edges crossed to the right of p. The two strict comparisons must differ, so a
        // level edge is passed over before the division by its height, and a corner exactly at p's
        // height is not counted twice where the run passes through it.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

}  // namespace

std::optional<QString> standardHatchDefinition(const QString& name)
{
    for (const NamedPattern& p : kStandard)
        if (name.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(p.definition);
    return std::nullopt;
}

void keepLoopsOfStyle(std::vector<std::vector<Vertex>>& loops, int style)
{
    if ((style != 1 && style != 2) || loops.size() < 2)
        return;
    std::vector<std::vector<Vec2>> runs;
    // Every loop is flattened before any is moved out below, and runs[i] must keep matching
    // loops[i]: later depth tests still need the shape of loops already taken.
    for (const auto& loop : loops)
        runs.push_back(flattenPath(loop, true));
    // With three squares nested in one another the depths are 0, 1 and 2: style 1 keeps the first
    // two, so the middle one still bounds the fill, and style 2 keeps only the outermost.
    const int deepest = style == 1 ? 1 : 0;
    std::vector<std::vector<Vertex>> kept;
    for (std::size_t i = 0; i < loops.size(); ++i) {
        int depth = 0;
        // The first vertex stands for the whole loop, which relies on loops not crossing each
        // other. An empty loop stays at depth 0 and is kept, and a run of fewer than three points
        // encloses nothing.
        for (std::size_t j = 0; j < loops.size() && !loops[i].empty(); ++j)
            if (j != i && runs[j].size() >= 3 && inside(runs[j], loops[i].front().p))
                ++depth;
        if (depth <= deepest)
            kept.push_back(std::move(loops[i]));
    }
    loops = std::move(kept);
}

QString definitionText(const std::vector<HatchFamily>& families)
{
    QStringList out;
    for (const HatchFamily& f : families) {
        QStringList n{number(f.angle), number(f.origin.x), number(f.origin.y), number(f.offset.x), number(f.offset.y)};
        for (double d : f.dashes)
            n << number(d);
        out << n.join(QStringLiteral(", "));
    }
    return out.join(QStringLiteral("; "));
}

QString definitionOfLines(const std::vector<PatternLine>& lines, double angleDeg, double scale)
{
    // Written as a negated comparison so that a NaN scale is turned away along with zero and
    // negative ones.
    if (!(scale > 0) || !std::isfinite(scale) || !std::isfinite(angleDeg))
        return {};
    const Affine unturn = Affine::rotate(-degToRad(angleDeg));
    std::vector<HatchFamily> out;
    for (const PatternLine& l : lines) {
        if (!std::isfinite(l.angle))
            continue;
        HatchFamily f;
        // A line at 90 degrees with offset (-5, 0), in a hatch turned by 90 at scale 2, becomes a
        // family at angle 0 with offset (0, 2.5).
        f.angle = l.angle - angleDeg;
        f.origin = unturn.map(l.base) * (1 / scale);
        // The offset in the line's own direction: along it, then across.
        f.offset = Affine::rotate(-degToRad(l.angle)).mapVector(l.offset) * (1 / scale);
        // The scale is positive here, so the signs that tell dashes from gaps survive the
        // division.
        for (double d : l.dashes)
            f.dashes.push_back(d / scale);
        // Dividing by a very small scale can overflow; only the family concerned is then left out,
        // and the others are still written.
        const bool finite = std::isfinite(f.origin.x) && std::isfinite(f.origin.y) && std::isfinite(f.offset.x)
                            && std::isfinite(f.offset.y);
        if (finite)
            out.push_back(std::move(f));
    }
    return definitionText(out);
}

}  // namespace cad
