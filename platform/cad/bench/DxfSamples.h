#pragma once
// Generated DXF files for the benchmarks: the same drawings time the import
// here and the conversion to PDF beside another program.

#include <QByteArray>

#include <cstdio>

namespace cad::bench {

// A DXF file of n LINE entities written the way CAD programs write them
// (handles, subclass markers, layer, colour): about 150 bytes a line.
inline QByteArray dxfOfLines(int n)
{
    QByteArray out;
    out.reserve(static_cast<qsizetype>(n) * 160 + 1000);
    out += "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n";
    out += "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n2\nPANEL\n70\n0\n62\n5\n6\nCONTINUOUS\n0\nENDTA"
           "B\n0\nENDSEC\n";
    out += "0\nSECTION\n2\nENTITIES\n";
    char buf[256];
    for (int i = 0; i < n; ++i) {
        const double x = (i % 1000) * 1.25, y = (i / 1000) * 2.5;
        const int len = std::snprintf(buf, sizeof buf,
                                      "0\nLINE\n5\n%X\n330\n1F\n100\nAcDbEntity\n8\nPANEL\n62\n256\n100\nAcDbLine\n"
                                      " 10\n%.6f\n 20\n%.6f\n 30\n0.0\n 11\n%.6f\n 21\n%.6f\n 31\n0.0\n",
                                      i + 0x100, x, y, x + 1.0, y + 2.0);
        out.append(buf, len);
    }
    out += "0\nENDSEC\n0\nEOF\n";
    return out;
}

// A DXF of n entities in equal parts lines, 4-vertex polylines and texts.
inline QByteArray dxfMixed(int n)
{
    QByteArray out = "0\nSECTION\n2\nENTITIES\n";
    char buf[512];
    for (int i = 0; i < n; ++i) {
        const double x = (i % 1000) * 1.25, y = (i / 1000) * 2.5;
        int len = 0;
        switch (i % 3) {
        case 0:
            len = std::snprintf(buf, sizeof buf,
                                "0\nLINE\n5\n%X\n100\nAcDbEntity\n8\nPANEL\n100\nAcDbLine\n10\n%.6f\n20\n%.6f\n30\n0."
                                "0\n11\n%.6f\n21\n%.6f\n31\n0.0\n",
                                i + 0x100, x, y, x + 1.0, y + 2.0);
            break;
        case 1:
            len = std::snprintf(buf, sizeof buf,
                                "0\nLWPOLYLINE\n5\n%X\n100\nAcDbEntity\n8\n0\n100\nAcDbPolyline\n90\n4\n70\n1\n10\n%."
                                "6f\n20\n%.6f\n10\n%.6f\n20\n%.6f\n"
                                "10\n%.6f\n20\n%.6f\n10\n%.6f\n20\n%.6f\n",
                                i + 0x100, x, y, x + 1, y, x + 1, y + 1, x, y + 1);
            break;
        default:
            len = std::snprintf(buf, sizeof buf,
                                "0\nTEXT\n5\n%X\n100\nAcDbEntity\n8\nTEXT\n100\nAcDbText\n10\n%.6f\n20\n%.6f\n30\n0."
                                "0\n40\n2.5\n1\nM%d\n",
                                i + 0x100, x, y, i);
            break;
        }
        out.append(buf, len);
    }
    out += "0\nENDSEC\n0\nEOF\n";
    return out;
}

}  // namespace cad::bench
