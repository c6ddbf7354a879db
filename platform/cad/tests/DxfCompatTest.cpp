// DXF files in the forms other programs write: old-style polylines and
// faces, binary files, stray section ends, mirrored entities, fitted texts,
// closed splines, stored dimension drawings and drawing units.

#include "platform/cad/Codes.h"
#include "platform/cad/DimensionLayout.h"
#include "platform/cad/DxfImport.h"
#include "platform/cad/EngineTexts.h"
#include "platform/cad/tests/DxfWriter.h"
#include "platform/cad/tests/PageEntities.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

using namespace cad;
using cad::test::dxf;
using cad::test::entities;
using cad::test::kinds;

namespace {

void expectBox(const Box& b, double x1, double y1, double x2, double y2, double tol = 1e-9)
{
    EXPECT_NEAR(b.x1, x1, tol);
    EXPECT_NEAR(b.y1, y1, tol);
    EXPECT_NEAR(b.x2, x2, tol);
    EXPECT_NEAR(b.y2, y2, tol);
}

FileResult load(Document& doc, const QByteArray& data)
{
    const FileResult r = importDxfData(doc, data);
    EXPECT_TRUE(r.ok()) << r.detail.toStdString();
    return r;
}

// A 10 x 10 square as an R12 polyline.
const char* kSquare =
    "0|POLYLINE|8|0|66|1|70|1|"
    "0|VERTEX|8|0|10|0|20|0|0|VERTEX|8|0|10|10|20|0|0|VERTEX|8|0|10|10|20|10|0|VERTEX|8|0|10|0|20|10|0|SEQEND|8|0|";

TEST(DxfPolyline, OldStyleAloneLoadsAsAClosedPolyline)
{
    Document doc;
    load(doc, dxf({}, {}, kSquare));
    ASSERT_EQ(kinds(doc), std::vector<Kind>{Kind::Polyline});
    const auto& p = std::get<PolylineEnt>(entities(doc)[0]->g);
    EXPECT_TRUE(p.closed);
    EXPECT_EQ(p.v.size(), 4u);
    expectBox(doc.extents(), 0, 0, 10, 10);
}

TEST(DxfPolyline, OldStyleBeforeALineKeepsBothInOrder)
{
    Document doc;
    load(doc, dxf({}, {}, std::string(kSquare) + "0|LINE|8|0|10|20|20|20|11|30|21|20|"));
    EXPECT_EQ(kinds(doc), (std::vector<Kind>{Kind::Polyline, Kind::Line}));
    expectBox(doc.extents(), 0, 0, 30, 20);
}

TEST(DxfPolyline, OldStyleInsideABlock)
{
    Document doc;
    load(doc, dxf({}, std::string("0|BLOCK|8|0|2|SQ|70|0|10|0|20|0|") + kSquare + "0|ENDBLK|8|0|",
                  "0|INSERT|8|0|2|SQ|10|100|20|0|"));
    ASSERT_EQ(doc.blockCount(), 1);
    ASSERT_EQ(doc.block(0).entities.size(), 1u);
    EXPECT_EQ(doc.block(0).entities[0]->kind(), Kind::Polyline);
    expectBox(doc.extents(), 100, 0, 110, 10);
}

TEST(DxfPolyline, BulgesWidthsAndThreeDimensionalOnes)
{
    Document doc;
    // A 2D polyline with widths and a half-circle bulge, then a 3D polyline.
    load(doc, dxf({}, {},
                  "0|POLYLINE|8|0|66|1|70|0|40|1|41|1|"
                  "0|VERTEX|8|0|10|0|20|0|42|1|40|0.5|41|0.5|0|VERTEX|8|0|10|10|20|0|0|SEQEND|8|0|"
                  "0|POLYLINE|8|0|66|1|70|8|0|VERTEX|8|0|10|0|20|20|30|5|70|32|0|VERTEX|8|0|10|10|20|30|30|7|70|32|0|"
                  "SEQEND|"));
    EXPECT_EQ(kinds(doc), (std::vector<Kind>{Kind::Arc, Kind::Polyline}));
    expectBox(doc.entityBox(*entities(doc)[0]), 0, -5, 10, 0);
    expectBox(doc.entityBox(*entities(doc)[1]), 0, 20, 10, 30);
}

TEST(DxfPolyline, MeshesBecomeTheirEdges)
{
    Document doc;
    // Polyface: two triangles sharing the edge 1-3, the edge from 3 back to
    // 1 of the second hidden; a 2 x 2 polygon mesh.
    load(doc, dxf({}, {},
                  "0|POLYLINE|8|0|66|1|70|64|71|4|72|2|"
                  "0|VERTEX|8|0|10|0|20|0|70|192|0|VERTEX|8|0|10|10|20|0|70|192|"
                  "0|VERTEX|8|0|10|10|20|10|70|192|0|VERTEX|8|0|10|0|20|10|70|192|"
                  "0|VERTEX|8|0|10|0|20|0|70|128|71|1|72|2|73|3|"
                  "0|VERTEX|8|0|10|0|20|0|70|128|71|1|72|3|73|-4|"
                  "0|SEQEND|8|0|"
                  "0|POLYLINE|8|0|66|1|70|16|71|2|72|2|"
                  "0|VERTEX|8|0|10|20|20|0|70|64|0|VERTEX|8|0|10|30|20|0|70|64|"
                  "0|VERTEX|8|0|10|20|20|10|70|64|0|VERTEX|8|0|10|30|20|10|70|64|0|SEQEND|"));
    // 1-2, 2-3, 3-1 once, 4-1 (3-4 hidden): four lines; two rows and two columns.
    EXPECT_EQ(kinds(doc), (std::vector<Kind>{Kind::Line, Kind::Line, Kind::Line, Kind::Line, Kind::Polyline,
                                             Kind::Polyline, Kind::Polyline, Kind::Polyline}));
    expectBox(doc.extents(), 0, 0, 30, 10);
}

TEST(DxfPolyline, TooManyVerticesAreRefused)
{
    Document doc;
    std::string body = "0|POLYLINE|8|0|66|1|70|0|";
    for (int i = 0; i < 20; ++i)
        body += "0|VERTEX|8|0|10|" + std::to_string(i) + "|20|0|";
    body += "0|SEQEND|";
    DxfLimits lim;
    lim.maxVertices = 10;
    EXPECT_EQ(importDxfData(doc, dxf({}, {}, body), lim).textId, text::DxfTooLarge);
}

TEST(DxfFace, EdgesWithTheirVisibility)
{
    struct Case {
        const char* face;
        std::vector<Kind> kinds;
    };
    const Case cases[] = {
        {"0|3DFACE|8|0|10|0|20|0|30|1|11|10|21|0|31|2|12|10|22|10|32|3|13|0|23|10|33|4|", {Kind::Polyline}},
        // The second edge hidden: three lines.
        {"0|3DFACE|8|0|10|0|20|0|11|10|21|0|12|10|22|10|13|0|23|10|70|2|", {Kind::Line, Kind::Line, Kind::Line}},
        // A triangle: the fourth corner is the third.
        {"0|3DFACE|8|0|10|0|20|0|11|10|21|0|12|10|22|10|13|10|23|10|", {Kind::Polyline}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        Document doc;
        load(doc, dxf({}, {}, c.face));
        EXPECT_EQ(kinds(doc), c.kinds);
        expectBox(doc.extents(), 0, 0, 10, 10);
        if (c.kinds.size() == 1) {
            EXPECT_TRUE(std::get<PolylineEnt>(entities(doc)[0]->g).closed);
        }
    }
    Document tri;
    load(tri, dxf({}, {}, cases[2].face));
    EXPECT_EQ(std::get<PolylineEnt>(entities(tri)[0]->g).v.size(), 3u);
}

// The text pairs of a small drawing, in binary with one- and two-byte group codes.
TEST(DxfBinary, ReadsLikeItsTextForm)
{
    const QByteArray text =
        dxf("9|$INSUNITS|70|4|9|$DIMSCALE|40|1.0|", {},
            "0|LINE|5|2A|8|WALL|62|1|10|1.5|20|2|30|0|11|-3.25|21|4|31|0|"
            "0|CIRCLE|8|0|10|5|20|5|40|2.5|"
            "0|LWPOLYLINE|8|0|90|3|70|1|10|0|20|0|10|4|20|0|10|4|20|3|"
            "0|TEXT|8|0|10|1|20|1|40|2|1|Quadro 1|"
            "0|POLYLINE|8|0|66|1|70|1|0|VERTEX|8|0|10|0|20|0|0|VERTEX|8|0|10|1|20|0|0|VERTEX|8|0|10|1|20|1|0|SEQEND|");
    Document fromText;
    load(fromText, text);
    const std::vector<Kind> expected{Kind::Line, Kind::Circle, Kind::Polyline, Kind::Text, Kind::Polyline};
    EXPECT_EQ(kinds(fromText), expected);
    for (bool wide : {true, false}) {
        SCOPED_TRACE(wide);
        Document doc;
        load(doc, test::binaryDxf(text, wide));
        EXPECT_EQ(kinds(doc), expected);
        const auto a = entities(fromText), b = entities(doc);
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            const Box ba = fromText.entityBox(*a[i]), bb = doc.entityBox(*b[i]);
            EXPECT_DOUBLE_EQ(ba.x1, bb.x1) << i;
            EXPECT_DOUBLE_EQ(ba.y2, bb.y2) << i;
        }
        EXPECT_EQ(std::get<TextEnt>(b[3]->g).text, QStringLiteral("Quadro 1"));
        EXPECT_EQ(b[0]->colour, aciColour(1));
    }
}

TEST(DxfBinary, DamageAndLimitsAsForText)
{
    const QByteArray good =
        test::binaryDxf(dxf({}, {}, "0|LINE|8|0|10|0.123456789012345|20|0|11|1.23456789012345|21|1|"), true);
    Document doc;
    EXPECT_EQ(importDxfData(doc, good.left(good.size() - 9)).textId, text::DxfDamaged);  // cut inside EOF
    EXPECT_EQ(importDxfData(doc, good.left(40)).textId, text::DxfDamaged);
    QByteArray unknown = good;
    const qsizetype at = unknown.indexOf(QByteArray("\x0a\x00", 2), 22);  // group 10 of the line
    ASSERT_GT(at, 0);
    unknown[at] = char(0xC8);  // 200: no value type
    EXPECT_EQ(importDxfData(doc, unknown).textId, text::DxfDamaged);
    DxfLimits lim;
    std::string lines;
    for (int i = 0; i < 10; ++i)
        lines += "0|LINE|8|0|10|0.123456789012345|20|0|11|1.23456789012345|21|1|";
    const QByteArray many = test::binaryDxf(dxf({}, {}, lines), true);
    lim.maxFileBytes = many.size() + 2;  // the text form of those numbers is larger
    EXPECT_EQ(importDxfData(doc, many, lim).textId, text::DxfTooLarge);
    // A huge count in a binary file is refused as in a text one.
    const QByteArray count = test::binaryDxf(dxf({}, {}, "0|LWPOLYLINE|8|0|90|2000000000|10|0|20|0|"), true);
    EXPECT_EQ(importDxfData(doc, count).textId, text::DxfTooLarge);
    EXPECT_EQ(doc.slotCount(), 0);
}

TEST(DxfSections, StrayAndRepeatedSectionEndsAreTolerated)
{
    Document doc;
    const QByteArray data =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n9\n$INSUNITS\n70\n5\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDSEC\n0\nENDSEC\n0\nEOF\n";
    const FileResult r = load(doc, data);
    EXPECT_EQ(kinds(doc), std::vector<Kind>{Kind::Line});
    EXPECT_EQ(r.textId, text::DxfUnitsConverted);  // the variable after the stray end was read: centimetres
    expectBox(doc.extents(), 0, 0, 10, 0);
    // An empty section, its end right after its start.
    Document empty;
    load(empty, "0\nSECTION\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n11\n1\n0\nENDSEC\n0\nEOF\n");
    EXPECT_EQ(kinds(empty), std::vector<Kind>{Kind::Line});
    // A file that ends inside a section is still damaged.
    EXPECT_EQ(importDxfData(doc, data.left(data.indexOf("0\nENDSEC\n0\nENDSEC\n0\nEOF"))).textId, text::DxfDamaged);
}

TEST(DxfHatch, SeedPointsAreNotBoundary)
{
    Document doc;
    load(doc, dxf({}, {},
                  "0|HATCH|8|0|10|0|20|0|2|SOLID|70|1|71|0|91|1|92|2|72|0|73|1|93|4|"
                  "10|0|20|0|10|10|20|0|10|10|20|10|10|0|20|10|97|0|75|0|76|1|98|1|10|500|20|-300|"));
    ASSERT_EQ(kinds(doc), std::vector<Kind>{Kind::Hatch});
    EXPECT_EQ(std::get<HatchEnt>(entities(doc)[0]->g).loops.at(0).size(), 4u);
    expectBox(doc.extents(), 0, 0, 10, 10);
}

// Extrusion (0, 0, -1): the entity's x runs the other way.
TEST(DxfExtrusion, NegativeZMirrorsAcrossTheYAxis)
{
    const char* ents = "0|ARC|8|0|10|-20|20|0|40|5|50|0|51|90|210|0|220|0|230|-1|"
                       "0|CIRCLE|8|0|10|-50|20|0|40|2|230|-1|"
                       "0|LWPOLYLINE|8|0|90|2|70|0|10|-60|20|0|42|1|10|-70|20|0|210|0|220|0|230|-1.0|"
                       "0|TEXT|8|0|10|-80|20|0|40|2|1|AB|230|-1|"
                       "0|INSERT|8|0|2|B|10|-100|20|0|230|-1|"
                       // An ellipse is placed in the drawing's coordinates, but its quarter
                       // from the major axis runs towards the minor one seen from below.
                       "0|ELLIPSE|8|0|10|0|20|0|11|10|21|0|40|0.5|41|0|42|1.5707963267948966|230|-1|";
    const std::string block = "0|BLOCK|8|0|2|B|70|0|10|0|20|0|0|LINE|8|0|10|0|20|0|11|5|21|1|"
                              "0|ARC|8|0|10|-20|20|0|40|5|50|0|51|90|230|-1|0|ENDBLK|";
    Document doc;
    load(doc, dxf({}, block, ents));
    const auto e = entities(doc);
    ASSERT_EQ(kinds(doc),
              (std::vector<Kind>{Kind::Arc, Kind::Circle, Kind::Arc, Kind::Text, Kind::Insert, Kind::Polyline}));
    expectBox(doc.entityBox(*e[5]), 0, -5, 10, 0, 1e-6);
    // The arc from 0 to 90 degrees around (-20, 0) seen from below: around
    // (20, 0), from 90 to 180 degrees.
    expectBox(doc.entityBox(*e[0]), 15, 0, 20, 5);
    const auto& arc = std::get<ArcEnt>(e[0]->g);
    EXPECT_NEAR(arc.c.x, 20, 1e-12);
    EXPECT_NEAR(normAngle(arc.start), kPi / 2, 1e-12);
    EXPECT_NEAR(arc.sweep, kPi / 2, 1e-12);
    EXPECT_NEAR(std::get<CircleEnt>(e[1]->g).c.x, 50, 1e-12);
    // The bulge from (-60,0) to (-70,0) swings above; mirrored still above.
    expectBox(doc.entityBox(*e[2]), 60, 0, 70, 5);
    const auto& t = std::get<TextEnt>(e[3]->g);
    EXPECT_NEAR(t.p.x, 80, 1e-12);
    EXPECT_EQ(t.align, 2);  // it ends where the mirrored one began
    EXPECT_LT(doc.entityBox(*e[3]).x1, 79);
    EXPECT_LE(doc.entityBox(*e[3]).x2, 80 + 1e-9);
    // The insert at x 100, its block mirrored: the block's line to (5, 1)
    // and its own mirrored arc at x 15..20 land at 95..100 and 80..85.
    const Box ib = doc.entityBox(*e[4]);
    EXPECT_NEAR(ib.x2, 100, 1e-9);
    EXPECT_NEAR(ib.x1, 80, 1e-9);
}

TEST(DxfText, FitAndAlignedFillTheSpanBetweenTheirPoints)
{
    Document doc;
    load(doc, dxf({}, {},
                  "0|TEXT|8|0|10|0|20|0|11|40|21|0|40|2|1|QUADRO|72|5|"     // fit: width only
                  "0|TEXT|8|0|10|0|20|10|11|40|21|10|40|2|1|QUADRO|72|3|"   // aligned: both
                  "0|TEXT|8|0|10|0|20|0|11|0|21|40|40|2|1|QUADRO|72|3|"));  // aligned, upwards
    const auto e = entities(doc);
    ASSERT_EQ(e.size(), 3u);
    const auto& fit = std::get<TextEnt>(e[0]->g);
    const auto& aligned = std::get<TextEnt>(e[1]->g);
    EXPECT_DOUBLE_EQ(fit.height, 2.0);
    EXPECT_GT(fit.widthScale, 2.0);
    EXPECT_GT(aligned.height, 4.0);
    EXPECT_DOUBLE_EQ(aligned.widthScale, 1.0);
    for (int i : {0, 1}) {
        const Box b = doc.entityBox(*e[i]);
        EXPECT_NEAR(b.x1, 0, 1.0) << i;
        EXPECT_NEAR(b.x2, 40, 1.0) << i;
    }
    EXPECT_NEAR(std::get<TextEnt>(e[2]->g).angle, 90, 1e-9);
    const Box up = doc.entityBox(*e[2]);
    EXPECT_NEAR(up.y1, 0, 1.0);
    EXPECT_NEAR(up.y2, 40, 1.0);
}

TEST(DxfText, JustifiedWithoutItsSecondPointSitsAtItsFirst)
{
    // Read by the scan and by the general reader alike; neither gives a
    // position that is not a number.
    for (bool reader : {false, true}) {
        SCOPED_TRACE(reader);
        Document doc;
        const QByteArray data =
            dxf({}, {}, "0|TEXT|8|0|10|3|20|4|40|2|1|MID|72|1|73|2|0|TEXT|8|0|10|3|20|4|40|2|1|X|72|1|11|9|");
        ASSERT_TRUE((reader ? importDxfDataThroughReader(doc, data) : importDxfData(doc, data)).ok());
        const auto e = entities(doc);
        ASSERT_EQ(e.size(), 2u);
        for (const Entity* t : e) {
            EXPECT_DOUBLE_EQ(std::get<TextEnt>(t->g).p.x, 3.0);
            EXPECT_DOUBLE_EQ(std::get<TextEnt>(t->g).p.y, 4.0);
        }
        EXPECT_EQ(std::get<TextEnt>(e[0]->g).align, 4);  // middle centre
    }
}

TEST(DxfSpline, ClosedPeriodicSplineClosesSmoothly)
{
    Document doc;
    // Cubic, closed and periodic, four control points on a square, uniform knots.
    load(doc, dxf({}, {},
                  "0|SPLINE|8|0|70|3|71|3|72|8|73|4|74|0|40|0|40|1|40|2|40|3|40|4|40|5|40|6|40|7|"
                  "10|-10|20|-10|10|10|20|-10|10|10|20|10|10|-10|20|10|"));
    ASSERT_EQ(kinds(doc), std::vector<Kind>{Kind::Polyline});
    const auto& p = std::get<PolylineEnt>(entities(doc)[0]->g);
    EXPECT_TRUE(p.closed);
    // A uniform cubic B-spline round the square's corners: symmetric, at
    // most 55/6 from the centre, no corner reached and no chord.
    const Box b = doc.entityBox(*entities(doc)[0]);
    expectBox(b, -55.0 / 6, -55.0 / 6, 55.0 / 6, 55.0 / 6, 1e-9);
    ASSERT_GT(p.v.size(), 8u);
    const double step = length(p.v[1].p - p.v[0].p), closing = length(p.v.front().p - p.v.back().p);
    EXPECT_GT(closing, 0.5 * step);  // the first point is not doubled at the end
    EXPECT_LT(closing, 1.5 * step);  // the closing segment is one more step of the curve
}

TEST(DxfDimension, StoredDrawingIsShown)
{
    Document doc;
    const std::string block = "0|BLOCK|8|0|2|*D1|70|1|10|0|20|0|"
                              "0|LINE|8|0|10|0|20|-5|11|12.5|21|-5|"
                              "0|TEXT|8|0|10|20|20|-4|40|2.5|1|12.50 moved|0|ENDBLK|";
    load(doc, dxf({}, block,
                  "0|DIMENSION|8|DIMS|2|*D1|10|12.5|20|-5|70|32|13|0|23|0|14|12.5|24|0|"
                  "0|DIMENSION|8|DIMS|2|*D9|10|12.5|20|-5|70|32|13|0|23|0|14|12.5|24|0|"));  // *D9 not stored
    EXPECT_EQ(kinds(doc), (std::vector<Kind>{Kind::Insert, Kind::DimLinear}));
    const int b = doc.blockIndex(QStringLiteral("*D1"));
    ASSERT_GE(b, 0);
    EXPECT_EQ(std::get<InsertEnt>(entities(doc)[0]->g).blockId, doc.block(b).id);
    EXPECT_EQ(doc.layerOf(*entities(doc)[0])->name, QStringLiteral("DIMS"));
    EXPECT_EQ(std::get<TextEnt>(doc.block(b).entities[1]->g).text, QStringLiteral("12.50 moved"));
    EXPECT_GT(doc.entityBox(*entities(doc)[0]).x2, 20);
}

TEST(DxfDimension, RebuiltOnesUseTheFilesFormat)
{
    struct Case {
        const char* header;
        double value;
        bool angle;
        const char* shown;
    };
    const Case cases[] = {
        {"9|$DIMZIN|70|8|9|$DIMDEC|70|3|", 12.5, false, "12.5"},
        {"9|$DIMZIN|70|8|9|$DIMDEC|70|3|", 12.0, false, "12"},
        {"9|$DIMZIN|70|0|9|$DIMDEC|70|3|", 12.5, false, "12.500"},
        {"9|$DIMZIN|70|12|9|$DIMDEC|70|2|", 0.5, false, ".5"},
        {"9|$DIMZIN|70|4|9|$DIMDEC|70|2|", 0.5, false, ".50"},
        {"9|$DIMDEC|70|3|9|$DIMADEC|70|0|", 45.0, true, "45\u00B0"},
        {"9|$DIMDEC|70|1|", 45.0, true, "45.0\u00B0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        Document doc;
        load(doc, dxf(c.header, {}, "0|LINE|8|0|10|0|20|0|11|1|21|0|"));
        const DimStyle& s = doc.dimStyles().front();
        EXPECT_EQ(formatDimValue(c.value, s, c.angle) + (c.angle ? QString(QChar(0x00B0)) : QString()),
                  QString::fromUtf8(c.shown));
    }
    // The whole text of a rebuilt linear and angular dimension.
    Document doc;
    load(doc, dxf("9|$DIMZIN|70|8|9|$DIMDEC|70|2|9|$DIMTXT|40|3.5|", {},
                  "0|DIMENSION|8|0|10|12.5|20|-5|70|32|13|0|23|0|14|12.5|24|0|"
                  "0|DIMENSION|8|0|10|5|20|5|70|5|13|10|23|0|14|0|24|10|15|0|25|0|"));
    const auto e = entities(doc);
    ASSERT_EQ(e.size(), 2u);
    const DimStyle& s = *doc.dimStyleById(std::get<DimEnt>(e[0]->g).styleId);
    EXPECT_EQ(layoutDimension(std::get<DimEnt>(e[0]->g), s).text.text, QStringLiteral("12.5"));
    EXPECT_DOUBLE_EQ(layoutDimension(std::get<DimEnt>(e[0]->g), s).text.height, 3.5);
    EXPECT_EQ(layoutDimension(std::get<DimEnt>(e[1]->g), s).text.text, QStringLiteral("90\u00B0"));
}

TEST(DxfLayers, BlockContentOnLayerZeroTakesTheInsertsLayer)
{
    Document doc;
    load(doc, dxf({}, "0|BLOCK|8|0|2|B|70|0|10|0|20|0|0|LINE|8|0|10|0|20|0|11|5|21|0|0|ENDBLK|",
                  "0|INSERT|8|PANEL|2|B|10|0|20|0|",
                  "0|TABLE|2|LAYER|70|2|0|LAYER|2|0|70|1|62|7|6|CONTINUOUS|"
                  "0|LAYER|2|PANEL|70|0|62|1|6|CONTINUOUS|0|ENDTAB|"));
    const int zero = doc.blockIndex(QStringLiteral("B"));
    ASSERT_GE(zero, 0);
    EXPECT_FALSE(doc.layers().front().visible);  // layer 0 frozen
    EXPECT_EQ(doc.layerOf(*entities(doc)[0])->name, QStringLiteral("PANEL"));
    // What the renderer draws is pinned by the rendering tests.
}

TEST(DxfUnits, InchesAreScaledToMillimetresAndSaid)
{
    Document doc;
    const FileResult r =
        load(doc, dxf("9|$INSUNITS|70|1|", "0|BLOCK|8|0|2|B|70|0|10|1|20|0|0|CIRCLE|8|0|10|1|20|0|40|0.5|0|ENDBLK|",
                      "0|LINE|8|0|10|0|20|0|11|1|21|2|0|TEXT|8|0|10|0|20|0|40|0.1|1|A|"
                      "0|INSERT|8|0|2|B|10|2|20|0|41|2|42|2|"));
    EXPECT_EQ(r.textId, text::DxfUnitsConverted);
    EXPECT_EQ(r.reasons, (std::vector<FileReason>{{text::UnitInches, {}}}));
    EXPECT_FALSE(builtinText(r.textId).isEmpty());
    const auto e = entities(doc);
    ASSERT_EQ(e.size(), 3u);
    expectBox(doc.entityBox(*e[0]), 0, 0, 25.4, 50.8);
    EXPECT_DOUBLE_EQ(std::get<TextEnt>(e[1]->g).height, 2.54);
    // The insert keeps its own scale of 2 over the scaled block: a circle
    // of 0.5 inch radius at 2 inches, doubled.
    const auto& in = std::get<InsertEnt>(e[2]->g);
    EXPECT_DOUBLE_EQ(in.sx, 2);
    expectBox(doc.entityBox(*e[2]), 50.8 - 25.4, -25.4, 50.8 + 25.4, 25.4, 1e-9);
}

TEST(DxfUnits, MillimetresAndNoUnitsStayAsTheyAre)
{
    for (const char* header : {"9|$INSUNITS|70|4|", "9|$INSUNITS|70|0|", ""}) {
        SCOPED_TRACE(header);
        Document doc;
        const FileResult r = load(doc, dxf(header, {}, "0|LINE|8|0|10|0|20|0|11|1|21|2|"));
        EXPECT_EQ(r.textId, 0);
        expectBox(doc.extents(), 0, 0, 1, 2);
    }
}

}  // namespace
