// How a drawing read from DXF looks: pattern hatches (the pattern lines a
// hatch carries, the standard pattern of a name given without them, islands
// by the hatch's style) and the style points are drawn in.

#include "platform/cad/DxfImport.h"
#include "platform/cad/HatchPatterns.h"
#include "platform/cad/NativeFile.h"
#include "platform/cad/tests/DxfWriter.h"
#include "platform/cad/tests/PageEntities.h"

#include <QFile>

#include <cmath>
#include <string>

#include <gtest/gtest.h>

using namespace cad;
using cad::test::dxf;
using cad::test::entities;
using cad::test::kinds;

namespace {

// A number to its last bit, as a file writes it.
std::string num(double x)
{
    return QString::number(x, 'g', 17).toStdString();
}

const HatchEnt& hatchAt(const Document& doc, std::size_t i)
{
    return std::get<HatchEnt>(entities(doc).at(i)->g);
}

const HatchStyle& styleOf(const Document& doc, const HatchEnt& h)
{
    const HatchStyle* s = doc.hatchStyleById(h.styleId);
    EXPECT_NE(s, nullptr);
    return *s;
}

// A hatch over a square, its pattern groups after the boundary.
std::string hatch(const std::string& name, const std::string& pattern, const std::string& extra = {})
{
    return "0|HATCH|8|0|10|0|20|0|2|" + name + "|70|0|71|0|91|1|92|3|72|0|73|1|93|4|"
           + "10|0|20|0|10|40|20|0|10|40|20|40|10|0|20|40|97|0|" + extra + pattern + "98|0|";
}

// The families a definition gives, each line's numbers to 1e-9.
void expectFamilies(const HatchStyle& s, const std::vector<std::vector<double>>& expected)
{
    const std::vector<HatchFamily> f = s.families();
    ASSERT_EQ(f.size(), expected.size()) << s.definition.toStdString();
    for (std::size_t i = 0; i < f.size(); ++i) {
        std::vector<double> got{f[i].angle, f[i].origin.x, f[i].origin.y, f[i].offset.x, f[i].offset.y};
        got.insert(got.end(), f[i].dashes.begin(), f[i].dashes.end());
        ASSERT_EQ(got.size(), expected[i].size()) << s.definition.toStdString();
        for (std::size_t k = 0; k < got.size(); ++k)
            EXPECT_NEAR(got[k], expected[i][k], 1e-9) << s.definition.toStdString() << " family " << i << " #" << k;
    }
}

}  // namespace

TEST(DxfHatchPattern, LinesOfTheFileAreTheStyle)
{
    // A cross-hatch at scale 2, 30 degrees: its lines at 75 and 165
    // degrees, 6.35 apart (turned and grown as the file stores them).
    const double s = 2, a = 30;
    auto line = [&](double ang, double dy, const std::string& dashes, int n) {
        const double r = (ang + a) * M_PI / 180;
        return "53|" + num(ang + a) + "|43|0|44|0|45|" + num(-std::sin(r) * dy * s) + "|46|" + num(std::cos(r) * dy * s)
               + "|79|" + std::to_string(n) + "|" + dashes;
    };
    const std::string pattern =
        "75|0|76|1|52|30|41|2|77|0|78|2|" + line(45, 3.175, "", 0) + line(135, 3.175, "49|15.875|49|-9.525|", 2);
    Document doc;
    ASSERT_TRUE(importDxfData(doc, dxf({}, {}, hatch("ANSI38", pattern))).ok());
    const HatchEnt& h = hatchAt(doc, 0);
    EXPECT_DOUBLE_EQ(h.scale, 2);
    EXPECT_DOUBLE_EQ(h.angle, 30);
    EXPECT_EQ(styleOf(doc, h).name, QStringLiteral("ANSI38"));
    expectFamilies(styleOf(doc, h), {{45, 0, 0, 0, 3.175}, {135, 0, 0, 0, 3.175, 7.9375, -4.7625}});
}

TEST(DxfHatchPattern, OriginAndOffsetAlongTheLineAreKept)
{
    // One line at 10 degrees through (3, 4), each next one 2 along it and 5
    // across, dashed: at scale 1 and angle 0 the style is the line itself.
    const double r = 10 * M_PI / 180;
    const double ox = 2 * std::cos(r) - 5 * std::sin(r), oy = 2 * std::sin(r) + 5 * std::cos(r);
    const std::string pattern =
        "75|0|76|2|52|0|41|1|77|0|78|1|53|10|43|3|44|4|45|" + num(ox) + "|46|" + num(oy) + "|79|3|49|6|49|-2|49|0|";
    Document doc;
    ASSERT_TRUE(importDxfData(doc, dxf({}, {}, hatch("OWN", pattern))).ok());
    expectFamilies(styleOf(doc, hatchAt(doc, 0)), {{10, 3, 4, 2, 5, 6, -2, 0}});
}

TEST(DxfHatchPattern, NamedPatternWithoutLinesIsTheStandardOne)
{
    struct Case {
        const char* name;
        std::vector<std::vector<double>> families;
    };
    const Case cases[] = {
        {"ANSI31", {{45, 0, 0, 0, 3.175}}},
        {"ansi37", {{45, 0, 0, 0, 3.175}, {135, 0, 0, 0, 3.175}}},
        {"ANSI33", {{45, 0, 0, 0, 6.35}, {45, 4.49012805, 0, 0, 6.35, 3.175, -1.5875}}},
        {"ACAD_ISO04W100", {{0, 0, 0, 0, 5, 24, -3, 0.5, -3}}},
        {"NET", {{0, 0, 0, 0, 3.175}, {90, 0, 0, 0, 3.175}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        ASSERT_TRUE(importDxfData(doc, dxf({}, {}, hatch(c.name, "75|0|76|1|52|0|41|1|77|0|78|0|"))).ok());
        expectFamilies(styleOf(doc, hatchAt(doc, 0)), c.families);
    }
    // In an inch drawing the standard pattern keeps its size on paper: the
    // drawing is scaled to millimetres, the pattern with it.
    Document inches;
    ASSERT_TRUE(importDxfData(inches, dxf("9|$INSUNITS|70|1|", {}, hatch("ANSI31", "52|0|41|1|78|0|"))).ok());
    const HatchEnt& h = hatchAt(inches, 0);
    ASSERT_EQ(styleOf(inches, h).families().size(), 1u);
    EXPECT_NEAR(styleOf(inches, h).families()[0].offset.y * h.scale, 3.175, 1e-9);
}

TEST(DxfHatchPattern, OneStylePerNameAndDefinition)
{
    // The same lines at two scales are one style; other lines under the
    // same name a second one, named apart.
    const std::string a = "52|0|41|1|78|1|53|0|43|0|44|0|45|0|46|3|79|0|";
    const std::string b = "52|0|41|2|78|1|53|0|43|0|44|0|45|0|46|6|79|0|";
    const std::string c = "52|0|41|1|78|1|53|0|43|0|44|0|45|0|46|5|79|0|";
    Document doc;
    ASSERT_TRUE(importDxfData(doc, dxf({}, {}, hatch("P", a) + hatch("P", b) + hatch("p", c))).ok());
    EXPECT_EQ(hatchAt(doc, 0).styleId, hatchAt(doc, 1).styleId);
    EXPECT_NE(hatchAt(doc, 0).styleId, hatchAt(doc, 2).styleId);
    EXPECT_EQ(styleOf(doc, hatchAt(doc, 2)).name, QStringLiteral("p (2)"));
}

TEST(DxfHatchPattern, SeenFromBelowTheLinesAreMirrored)
{
    // A 30 degree family in a hatch seen from below draws at 150 degrees.
    const std::string pattern = "52|0|41|1|78|1|53|30|43|1|44|2|45|-1.5|46|2.598076211353316|79|0|";
    Document doc;
    ASSERT_TRUE(importDxfData(doc, dxf({}, {}, hatch("M", pattern, "210|0|220|0|230|-1|"))).ok());
    const HatchEnt& h = hatchAt(doc, 0);
    const std::vector<HatchFamily> f = styleOf(doc, h).families();
    ASSERT_EQ(f.size(), 1u);
    const double drawn = std::fmod(f[0].angle + h.angle + 720, 180);
    EXPECT_NEAR(drawn, 150, 1e-9);
    // Its origin, turned back by the hatch's angle, is at (-1, 2).
    const Vec2 o = Affine::rotate(h.angle * M_PI / 180).map(f[0].origin * h.scale);
    EXPECT_NEAR(o.x, -1, 1e-9);
    EXPECT_NEAR(o.y, 2, 1e-9);
}

TEST(DxfHatchPattern, IslandsByTheHatchStyle)
{
    // Three nested squares: alternate keeps them all, outermost drops the
    // innermost, ignore keeps only the outer one.
    auto nested = [](int style) {
        std::string s = "0|HATCH|8|0|2|ANSI31|70|0|71|0|91|3|";
        for (int d : {0, 10, 15}) {
            const std::string lo = std::to_string(d), hi = std::to_string(40 - d);
            s += "92|3|72|0|73|1|93|4|10|" + lo + "|20|" + lo + "|10|" + hi + "|20|" + lo + "|10|" + hi + "|20|" + hi
                 + "|10|" + lo + "|20|" + hi + "|97|0|";
        }
        return s + "75|" + std::to_string(style) + "|76|1|52|0|41|1|78|0|98|0|";
    };
    const std::size_t expected[] = {3, 2, 1};
    for (int style = 0; style < 3; ++style) {
        Document doc;
        ASSERT_TRUE(importDxfData(doc, dxf({}, {}, nested(style))).ok());
        EXPECT_EQ(hatchAt(doc, 0).loops.size(), expected[style]) << style;
    }
}

TEST(DxfHatchPattern, DefinitionOfLinesGivesThemBack)
{
    // Drawn at the hatch's angle and scale, the definition is the lines.
    const PatternLine l{75, {3, -2}, {-1.25, 4.5}, {5, -1, 0, -1}};
    for (double angle : {0.0, 30.0, -200.0})
        for (double scale : {1.0, 0.25, 40.0}) {
            HatchStyle s;
            s.definition = definitionOfLines({l}, angle, scale);
            const std::vector<HatchFamily> f = s.families();
            ASSERT_EQ(f.size(), 1u);
            const Affine turn = Affine::rotate((f[0].angle + angle) * M_PI / 180);
            const Vec2 off = turn.mapVector(f[0].offset * scale);
            const Vec2 base = Affine::rotate(angle * M_PI / 180).map(f[0].origin * scale);
            EXPECT_NEAR(f[0].angle + angle, 75, 1e-9);
            EXPECT_NEAR(off.x, -1.25, 1e-9);
            EXPECT_NEAR(off.y, 4.5, 1e-9);
            EXPECT_NEAR(base.x, 3, 1e-9);
            EXPECT_NEAR(base.y, -2, 1e-9);
            ASSERT_EQ(f[0].dashes.size(), 4u);
            EXPECT_NEAR(f[0].dashes[0] * scale, 5, 1e-9);
        }
    EXPECT_TRUE(definitionOfLines({l}, 0, 0).isEmpty());
    EXPECT_TRUE(definitionOfLines({}, 0, 1).isEmpty());
}

TEST(DxfPointStyle, HeaderSaysHowPointsAreDrawn)
{
    struct Case {
        const char* header;
        int mode;
        double size;
    };
    const Case cases[] = {
        {"9|$PDMODE|70|34|9|$PDSIZE|40|2.5|", 34, 2.5},
        {"9|$PDMODE|70|3|9|$PDSIZE|40|-10|", 3, -10},
        {"9|$PDMODE|70|66|", 66, 0},
        {"", 0, 0},
        // In inches, a size in the drawing's units is scaled with it.
        {"9|$INSUNITS|70|1|9|$PDMODE|70|2|9|$PDSIZE|40|0.5|", 2, 12.7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        Document doc;
        ASSERT_TRUE(importDxfData(doc, dxf(c.header, {}, "0|POINT|8|0|10|1|20|2|")).ok());
        EXPECT_EQ(doc.state().points.mode, c.mode);
        EXPECT_NEAR(doc.state().points.size, c.size, 1e-12);
        // Kept through the native file.
        DocState back;
        ASSERT_TRUE(readNative(writeNative(doc), back).ok());
        EXPECT_EQ(back.points.mode, c.mode);
        EXPECT_EQ(back.points.size, doc.state().points.size);
    }
}

TEST(NativePointStyle, FilesOfTheFirstVersionStillLoad)
{
    // Written before points had a style: they load, drawn as dots.
    QFile f(QStringLiteral(CAD_FUZZ_DIR "/corpus/native/kinds.tvx"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray old = f.readAll();
    ASSERT_EQ(old.mid(8, 4), QByteArray("\x01\x00\x00\x00", 4));
    DocState s;
    ASSERT_TRUE(readNative(old, s).ok());
    EXPECT_EQ(s.points.mode, 0);
    EXPECT_EQ(s.points.size, 0.0);
    EXPECT_GT(s.store.size(), 0u);
}

TEST(DxfLineweight, EntitiesKeepTheirOwnWidth)
{
    // Lines read by the scan and by the reader, a polyline, a text, a circle
    // and the same in a block: 370 in hundredths of a millimetre.
    const std::string ents = "0|LINE|8|0|370|50|10|0|20|0|11|1|21|0|"
                             "0|LINE|8|0|370|-1|10|0|20|0|11|1|21|0|"
                             "0|LINE|8|0|370|-3|10|0|20|0|11|1|21|0|"
                             "0|LINE|8|0|370|999|10|0|20|0|11|1|21|0|"
                             "0|LINE|8|0|370|-2|10|0|20|0|11|1|21|0|"
                             "0|LWPOLYLINE|8|0|370|211|90|2|10|0|20|0|10|1|20|1|"
                             "0|TEXT|8|0|370|13|10|0|20|0|40|2|1|A|"
                             "0|CIRCLE|8|0|370|35|10|0|20|0|40|3|"
                             "0|LINE|8|0|10|0|20|0|11|1|21|0|";
    const double expected[] = {0.5, -1, 0, -1, kWidthByBlock, 2.11, 0.13, 0.35, -1};
    for (bool throughReader : {false, true}) {
        SCOPED_TRACE(throughReader);
        Document doc;
        const QByteArray data = dxf({}, "0|BLOCK|2|B|10|0|20|0|" + ents + "0|ENDBLK|", ents);
        ASSERT_TRUE((throughReader ? importDxfDataThroughReader(doc, data) : importDxfData(doc, data)).ok());
        const std::vector<const Entity*> page = entities(doc);
        ASSERT_EQ(page.size(), std::size(expected));
        ASSERT_EQ(doc.state().blocks.size(), 1u);
        const auto& block = doc.state().blocks[0]->entities;
        ASSERT_EQ(block.size(), std::size(expected));
        for (std::size_t i = 0; i < page.size(); ++i) {
            EXPECT_DOUBLE_EQ(page[i]->width, expected[i]) << i;
            EXPECT_DOUBLE_EQ(block[i]->width, expected[i]) << i;
        }
        // Kept through the native file.
        DocState back;
        ASSERT_TRUE(readNative(writeNative(doc), back).ok());
        for (std::size_t i = 0; i < back.store.size(); ++i)
            EXPECT_DOUBLE_EQ(back.store[i]->width, expected[i]) << i;
    }
}
