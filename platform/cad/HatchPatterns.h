#pragma once
// Hatch patterns: the standard definitions of the common named patterns, and
// the pattern lines a drawing file gives a hatch turned into a hatch style's
// definition.
//
// A definition holds families in the pattern-file form: "angle, ox, oy, dx,
// dy[, dash...]", the offset (dx along the line, dy across it) in the line's
// own direction, dashes positive, gaps negative, dots 0. A hatch draws its
// style turned by its angle and grown by its scale about the drawing's origin.

#include "platform/cad/Tables.h"

#include <QString>

#include <optional>
#include <vector>

namespace cad {

// The standard definition of a named pattern in millimetres (ANSI31..38, the
// ISO line patterns ACAD_ISO02W100..15W100 and a few plain ones), compared
// without case; an empty definition for SOLID; nothing for a name not known.
std::optional<QString> standardHatchDefinition(const QString& name);

// One pattern line as a drawing file stores it for a hatch: already turned
// by the hatch's angle and grown by its scale, the offset between lines in
// drawing coordinates.
struct PatternLine {
    double angle = 0;  // degrees
    Vec2 base, offset;
    std::vector<double> dashes;
};

// The definition that, drawn at angleDeg and scale, gives back exactly these
// lines; empty when there is none to draw (no lines, or a scale that is not
// a positive number).
QString definitionOfLines(const std::vector<PatternLine>& lines, double angleDeg, double scale);

// The families of a definition, as HatchStyle::families reads them, written
// back as text (numbers to 12 significant digits: rounding noise of a file's
// lines does not make two definitions differ).
QString definitionText(const std::vector<HatchFamily>& families);

// The boundary loops a hatch fills, by its island style: 0 all of them (an
// island in an island is filled again), 1 the outermost area only (what lies
// inside an island is left out), 2 the outer loops only (islands ignored).
// A loop's depth is the number of the other loops around it.
void keepLoopsOfStyle(std::vector<std::vector<Vertex>>& loops, int style);

}  // namespace cad
