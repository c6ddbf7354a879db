#pragma once
// The layout of a multi-line text (MTEXT): its formatting codes read, its
// lines broken at paragraph ends and at the width of its frame or column,
// its columns side by side, each run of one format a text of its own and
// each stacked fraction its two parts (and its bar).

#include "platform/cad/Entity.h"

#include <QString>

#include <vector>

namespace cad {

struct MTextColumns {
    // 0 none; 1 static, 2 dynamic: the text flows on into the next column
    // at a column's height, and a static one also where the text says \N.
    int type = 0;
    int count = 0;
    double width = 0, gutter = 0;
    bool autoHeight = false, flowReversed = false;
    std::vector<double> heights;  // of each column, dynamic columns of their own heights
    double frameHeight = 0;       // of every column otherwise (the defined height)
    // A column of another text's (older files keep each column a text of
    // its own, linked from the first): the width its lines break at, that
    // text's column width, in place of its own frame's width.
    double linkedWidth = 0;
};

struct MTextFrame {
    Vec2 p;                  // the attachment point
    double angle = 0;        // of the text's x axis, in radians
    double height = 2.5;     // of the capitals, before any \H
    double width = 0;        // of the frame: longer lines are broken; 0 for none
    int attachment = 1;      // 1..9: top, middle, bottom row of left, centre, right
    double lineSpacing = 1;  // factor of the usual distance between lines, 5/3 of the height
    MTextColumns columns;
    // Written top to bottom: each line's characters stacked downwards, the
    // lines side by side from left to right (not broken at a width).
    bool vertical = false;
};

// Control characters of a DXF string, written with a caret: "^J" a line
// feed, "^I" a tab, "^ " a caret. Any other caret stays as it stands (old
// files stack tolerances with a bare one).
QString decodeCaretCodes(const QString& s);

// What the contents draw in the frame, in drawing coordinates: texts (left
// aligned on their baselines, of the style given) and the bars of stacked
// fractions, lines.
std::vector<Geometry> layoutMText(const QString& contents, const MTextFrame& frame, int styleId);

}  // namespace cad
