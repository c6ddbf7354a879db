#pragma once
// The stroke font every text is measured and drawn with: the Hershey Roman
// Simplex glyphs, compiled into the library so metrics are the same on every
// machine. Units: the capital height is 1.0, the baseline is y = 0, y grows up.

#include "platform/cad/Entity.h"

#include <QString>

#include <vector>

namespace cad {

class StrokeFont {
public:
    struct Glyph {
        double advance = 0;                      // pen advance
        double left = 0;                         // left bearing removed from the pen position
        std::vector<std::vector<Vec2>> strokes;  // pen-down runs, relative to the pen
        Box box;                                 // bounds of the strokes
    };

    static const StrokeFont& simplex();

    // Glyph for a character. The font has every character of Latin-1 and
    // Latin Extended-A, the dashes, quotes and signs of the Windows code
    // page (en and em dash, curly quotes, euro, ...); any other is drawn as
    // '?'.
    const Glyph& glyph(QChar c) const;
    // Width of a string in capital heights (before the width scale).
    double width(const QString& s) const;

    // Horizontal alignment = align % 3 (left, centre, right); vertical =
    // align / 3 (baseline, middle, top).
    // Transform from font units to drawing units for a text entity: the
    // strokes of glyph i are drawn at glyph-local points + (penX_i, 0) mapped
    // through this.
    Affine placement(const TextEnt& t) const;
    // Bounds of the drawn strokes of a text, in drawing units.
    Box textBox(const TextEnt& t) const;
    // Pen x of each character, in font units.
    std::vector<double> penPositions(const QString& s) const;

private:
    StrokeFont();
    std::vector<Glyph> glyphs_;                      // ASCII 32..126
    Glyph diameter_;                                 // the diameter sign, an O struck through
    std::vector<std::pair<char16_t, Glyph>> extra_;  // the characters beyond ASCII, sorted
    void buildExtras();
};

}  // namespace cad
