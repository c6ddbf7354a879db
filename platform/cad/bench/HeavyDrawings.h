#pragma once
// Small generated drawings that cost a painter much for their size: wide
// slanted lines and polylines (round caps and joins far beyond the view once
// zoomed in) and hatches with many pattern lines. The repaint benchmarks,
// the render tests and the fuzz seeds all make them here.

#include "platform/cad/Document.h"
#include "platform/cad/NativeFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace cad::bench {

// n LINEs 100 mm long at 30 degrees, 5 mm apart along x, each with its own
// lineweight (hundredths of a millimetre, DXF group 370).
inline QByteArray dxfOfWideLines(int n, int lineweight = 50)
{
    QByteArray out = "0\nSECTION\n2\nENTITIES\n";
    char buf[256];
    for (int i = 0; i < n; ++i) {
        const double x = i * 5.0;
        const int len = std::snprintf(buf, sizeof buf, "0\nLINE\n8\n0\n370\n%d\n10\n%.3f\n20\n0\n11\n%.3f\n21\n50\n",
                                      lineweight, x, x + 86.603);
        out.append(buf, len);
    }
    out += "0\nENDSEC\n0\nEOF\n";
    return out;
}

// n three-point LWPOLYLINEs with a lineweight: a slanted stroke up, a turn
// and a stroke down, 5 mm apart along x.
inline QByteArray dxfOfWidePolylines(int n, int lineweight = 50)
{
    QByteArray out = "0\nSECTION\n2\nENTITIES\n";
    char buf[256];
    for (int i = 0; i < n; ++i) {
        const double x = i * 5.0;
        const int len = std::snprintf(buf, sizeof buf,
                                      "0\nLWPOLYLINE\n8\n0\n370\n%d\n90\n3\n70\n0\n10\n%.3f\n20\n0\n10\n%.3f\n20\n"
                                      "50\n10\n%.3f\n20\n0\n",
                                      lineweight, x, x + 86.603, x + 120.0);
        out.append(buf, len);
    }
    out += "0\nENDSEC\n0\nEOF\n";
    return out;
}

// count HATCHes of squares side mm across, side by side in a row with a
// gap of a tenth of a side, each with `lines` pattern lines: families 1 mm
// apart at angles spread over half a turn.
inline QByteArray dxfOfDenseHatches(int count, int lines, double side = 100)
{
    QByteArray out = "0\nSECTION\n2\nENTITIES\n";
    char buf[1024];
    for (int h = 0; h < count; ++h) {
        const double x = h * side * 1.1;
        int len = std::snprintf(buf, sizeof buf,
                                "0\nHATCH\n8\n0\n2\nDENSE\n70\n0\n71\n0\n91\n1\n92\n1\n93\n4\n"
                                "72\n1\n10\n%.3f\n20\n0\n11\n%.3f\n21\n0\n"
                                "72\n1\n10\n%.3f\n20\n0\n11\n%.3f\n21\n%.3f\n"
                                "72\n1\n10\n%.3f\n20\n%.3f\n11\n%.3f\n21\n%.3f\n"
                                "72\n1\n10\n%.3f\n20\n%.3f\n11\n%.3f\n21\n0\n"
                                "97\n0\n75\n0\n76\n2\n52\n0\n41\n1\n77\n0\n78\n%d\n",
                                x, x + side, x + side, x + side, side, x + side, side, x, side, x, side, x, lines);
        out.append(buf, len);
        for (int i = 0; i < lines; ++i) {
            len = std::snprintf(buf, sizeof buf, "53\n%.4f\n43\n0\n44\n0\n45\n0\n46\n1\n79\n0\n", i * 180.0 / lines);
            out.append(buf, len);
        }
        out += "98\n0\n";
    }
    out += "0\nENDSEC\n0\nEOF\n";
    return out;
}

// A hatch style's definition of n families 1 mm apart at angles spread over
// half a turn.
inline QString definitionOfFamilies(int n)
{
    QStringList fams;
    for (int i = 0; i < n; ++i)
        fams << QStringLiteral("%1, 0, 0, 0, 1").arg(i * 180.0 / n, 0, 'f', 4);
    return fams.join(QStringLiteral("; "));
}

// A native drawing of one hatch, a square side mm across, whose style has
// the definition of n families.
inline QByteArray nativeOfHatchFamilies(int n, double side = 100)
{
    Document doc;
    doc.addHatchStyle(QStringLiteral("Dense"), definitionOfFamilies(n));
    HatchEnt h;
    h.styleId = doc.hatchStyles().back().id;
    h.loops.push_back({{{0, 0}, 0, 0}, {{side, 0}, 0, 0}, {{side, side}, 0, 0}, {{0, side}, 0, 0}});
    doc.add(h);
    return writeNative(doc);
}

}  // namespace cad::bench
