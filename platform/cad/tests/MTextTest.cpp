// Multi-line texts laid out as their codes say: caret codes, stacked
// fractions, columns (in the groups of older files and in the frame newer
// ones embed), lines broken at the frame's width, and the codes that change
// height, width, spacing and alignment; both through the fast scan and the
// reader.

#include "platform/cad/DxfImport.h"
#include "platform/cad/EngineTexts.h"
#include "platform/cad/MTextLayout.h"
#include "platform/cad/NativeFile.h"
#include "platform/cad/StrokeFont.h"
#include "platform/cad/tests/BothWays.h"
#include "platform/cad/tests/DxfWriter.h"
#include "platform/cad/tests/FixtureBytes.h"

#include <QFile>

#include <map>
#include <tuple>

#include <gtest/gtest.h>

using namespace cad;

namespace {

struct Drawn {
    std::vector<TextEnt> texts;
    std::vector<LineEnt> lines;
};

// What each layer of the fixture holds, in file order.
std::map<QString, Drawn> byLayer(const Document& doc)
{
    std::map<QString, Drawn> out;
    doc.forEachOnPage([&](int, const Entity& e) {
        Drawn& d = out[doc.layerOf(e)->name];
        if (const auto* t = std::get_if<TextEnt>(&e.g))
            d.texts.push_back(*t);
        else if (const auto* l = std::get_if<LineEnt>(&e.g))
            d.lines.push_back(*l);
    });
    return out;
}

const TextEnt* find(const Drawn& d, const char* text)
{
    for (const TextEnt& t : d.texts)
        if (t.text == QString::fromUtf8(text))
            return &t;
    return nullptr;
}

double width(const TextEnt& t)
{
    return StrokeFont::simplex().width(t.text) * t.height * t.widthScale;
}

class MTextFile : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        QFile f(QStringLiteral(CAD_TEST_DATA "/mtext_layout.dxf"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        ASSERT_TRUE((GetParam() ? importDxfDataThroughReader(doc, data) : importDxfData(doc, data)).ok());
        layers = byLayer(doc);
    }
    Document doc;
    std::map<QString, Drawn> layers;
};

TEST_P(MTextFile, CaretCodesBreakTheLineTabAndStandForACaret)
{
    const Drawn& d = layers[QStringLiteral("CARET")];
    ASSERT_EQ(d.texts.size(), 3u);
    const TextEnt *one = find(d, "Line one"), *a = find(d, "A"), *b = find(d, "B^C");
    ASSERT_TRUE(one && a && b);
    // Top left at the origin: the first baseline one height down, the next
    // 5/3 of a height below; the tab goes on to the next stop, 4 heights.
    EXPECT_NEAR(one->p.y, -2.5, 1e-9);
    EXPECT_NEAR(a->p.y, -2.5 - 2.5 * 5 / 3, 1e-9);
    EXPECT_NEAR(a->p.x, 0, 1e-9);
    EXPECT_NEAR(b->p.y, a->p.y, 1e-9);
    EXPECT_NEAR(b->p.x, 10, 1e-9);
}

TEST_P(MTextFile, StackedPartsSitAboveAndBelowWithABarForAFraction)
{
    const Drawn& d = layers[QStringLiteral("STACK")];
    ASSERT_EQ(d.lines.size(), 1u);  // the tolerance has no bar
    const double base = -20 - 2.5, bar = d.lines[0].a.y;
    EXPECT_NEAR(bar, base + 1.25, 1e-9);
    EXPECT_NEAR(d.lines[0].b.y, bar, 1e-9);
    std::vector<const TextEnt*> small;
    for (const TextEnt& t : d.texts)
        if (t.height < 2.5)
            small.push_back(&t);
    ASSERT_EQ(small.size(), 4u);
    EXPECT_EQ(small[0]->text, QStringLiteral("1"));
    EXPECT_GT(small[0]->p.y, bar);
    EXPECT_EQ(small[1]->text, QStringLiteral("2"));
    EXPECT_LT(small[1]->p.y + small[1]->height, bar);
    EXPECT_EQ(small[2]->text, QStringLiteral("+0.1"));
    EXPECT_EQ(small[3]->text, QStringLiteral("-0.2"));
    EXPECT_GT(small[2]->p.y, small[3]->p.y);
    EXPECT_NEAR(small[2]->p.x, small[3]->p.x, 1e-9);  // a tolerance is aligned on the left
    // The fraction is between the whole number and the unit.
    const TextEnt *whole = find(d, "1"), *unit = find(d, "mm");
    ASSERT_TRUE(whole && unit);
    EXPECT_NEAR(whole->p.y, base, 1e-9);
    EXPECT_LT(whole->p.x + width(*whole), d.lines[0].a.x + 1e-9);
    EXPECT_GT(unit->p.x, d.lines[0].b.x - 1e-9);
}

TEST_P(MTextFile, ColumnsOfTheEmbeddedFrameStandSideBySide)
{
    const Drawn& d = layers[QStringLiteral("COLUMNS")];
    const TextEnt *left = find(d, "Left"), *right = find(d, "Right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(d.texts.size(), 2u);
    EXPECT_NEAR(left->p.x, 100, 1e-9);
    EXPECT_NEAR(left->p.y, 47.5, 1e-9);
    EXPECT_NEAR(left->height, 2.5, 1e-9);
    EXPECT_NEAR(left->angle, 0, 1e-9);
    EXPECT_NEAR(right->p.x, 125, 1e-9);  // a column 20 wide and a gutter of 5
    EXPECT_NEAR(right->p.y, 47.5, 1e-9);
}

TEST_P(MTextFile, DynamicColumnsFlowOnAtTheirHeight)
{
    const Drawn& d = layers[QStringLiteral("FLOW")];
    ASSERT_EQ(d.texts.size(), 4u);
    for (const char* t : {"a", "b", "c"}) {
        ASSERT_TRUE(find(d, t)) << t;
        EXPECT_NEAR(find(d, t)->p.x, 0, 1e-9);
        EXPECT_NEAR(find(d, t)->angle, 0, 1e-9);  // the rotation, not a column's height
    }
    EXPECT_NEAR(find(d, "a")->p.y, 99, 1e-9);
    EXPECT_NEAR(find(d, "c")->p.y, 100 - 1 - 2 * 5.0 / 3, 1e-9);
    const TextEnt* last = find(d, "d");
    ASSERT_TRUE(last);
    EXPECT_NEAR(last->p.x, 12, 1e-9);
    EXPECT_NEAR(last->p.y, 99, 1e-9);
}

TEST_P(MTextFile, DynamicColumnsOfNoHeightShareTheTextEvenly)
{
    const Drawn& d = layers[QStringLiteral("EVEN")];
    ASSERT_EQ(d.texts.size(), 4u);
    const double x[] = {50, 50, 62, 62}, y[] = {99, 100 - 1 - 5.0 / 3, 99, 100 - 1 - 5.0 / 3};
    for (int i = 0; i < 4; ++i) {
        const TextEnt* t = find(d, std::string(1, static_cast<char>('a' + i)).c_str());
        ASSERT_TRUE(t) << i;
        EXPECT_NEAR(t->p.x, x[i], 1e-9) << i;
        EXPECT_NEAR(t->p.y, y[i], 1e-9) << i;
    }
}

TEST_P(MTextFile, LinesBreakBetweenWordsAtTheFramesWidth)
{
    const Drawn& d = layers[QStringLiteral("WRAP")];
    ASSERT_GE(d.texts.size(), 2u);
    QStringList words;
    for (std::size_t i = 0; i < d.texts.size(); ++i) {
        const TextEnt& t = d.texts[i];
        EXPECT_LE(width(t), 20 + 1e-9) << t.text.toStdString();
        EXPECT_NEAR(t.p.x, 0, 1e-9);
        EXPECT_NEAR(t.p.y, -50 - 2.5 - i * 2.5 * 5 / 3, 1e-9);
        words += t.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    EXPECT_EQ(words.join(QLatin1Char(' ')), QStringLiteral("alpha beta gamma delta epsilon"));
}

TEST_P(MTextFile, HeightWidthTrackingAndAlignmentCodes)
{
    const Drawn& d = layers[QStringLiteral("CODES")];
    const TextEnt *big = find(d, "Big"), *narrow = find(d, "narrow"), *a = find(d, "a"), *b = find(d, "b"),
                  *tall = find(d, "T"), *c = find(d, "c");
    ASSERT_TRUE(big && narrow && a && b && tall && c);
    EXPECT_NEAR(big->height, 4, 1e-9);  // twice the height
    const double base = -80 - 4;        // under the tallest of the line
    EXPECT_NEAR(big->p.y, base, 1e-9);
    EXPECT_NEAR(narrow->widthScale, 0.5, 1e-9);
    EXPECT_NEAR(narrow->p.y, base, 1e-9);
    EXPECT_NEAR(b->p.x - a->p.x, 2 * width(*a), 1e-9);  // twice the spacing
    EXPECT_NEAR(tall->p.y, base, 1e-9);
    EXPECT_NEAR(c->height, 1, 1e-9);
    EXPECT_NEAR(c->p.y, base + (4 - 1) / 2.0, 1e-9);  // centred in the line
    EXPECT_LT(big->p.x + width(*big), narrow->p.x);
}

INSTANTIATE_TEST_SUITE_P(FastScanAndReader, MTextFile, ::testing::Bool());

// Each text keeps its own columns: one in a block before it, and one left
// out for a coordinate that is no number, take none of its.
TEST(MTextColumnsRead, EachTextKeepsItsOwn)
{
    const QByteArray data = cad::test::dxf(
        {}, "0|BLOCK|8|0|2|B|70|0|10|0|20|0|0|MTEXT|8|0|10|0|20|0|40|1|1|x\\Ny|75|1|76|2|48|10|49|5|0|ENDBLK|8|0|",
        "0|MTEXT|8|0|10|nan|20|0|40|1|1|gone|75|1|76|2|48|100|49|50|"
        "0|MTEXT|8|0|10|0|20|0|40|1|1|p\\Nq|75|1|76|2|48|20|49|4|");
    for (bool reader : {false, true}) {
        Document doc;
        ASSERT_EQ((reader ? importDxfDataThroughReader(doc, data) : importDxfData(doc, data)).textId, text::DxfSkipped);
        std::map<QString, double> x;
        doc.forEachOnPage([&](int, const Entity& e) {
            if (const auto* t = std::get_if<TextEnt>(&e.g))
                x[t->text] = t->p.x;
        });
        EXPECT_EQ(x.size(), 2u);
        EXPECT_NEAR(x[QStringLiteral("p")], 0, 1e-9);
        EXPECT_NEAR(x[QStringLiteral("q")], 24, 1e-9);
        const int b = doc.blockIndex(QStringLiteral("B"));
        ASSERT_GE(b, 0);
        x.clear();
        for (const EntityPtr& e : doc.block(b).entities)
            if (const auto* t = std::get_if<TextEnt>(&e->g))
                x[t->text] = t->p.x;
        EXPECT_EQ(x.size(), 2u);
        EXPECT_NEAR(x[QStringLiteral("y")], 15, 1e-9);
    }
}

// Written top to bottom (drawing direction 3, or a style that writes so), a
// text's characters stand one below the other, its lines side by side; the
// same text written across beside it keeps its lines of characters.
TEST(MTextVertical, CharactersStackDownwardsLinesSideBySide)
{
    const QByteArray data = cad::test::fixtureBytes("mtext_vertical.dxf");
    Document doc, viaReader;
    ASSERT_TRUE(importDxfData(doc, data).ok());
    ASSERT_TRUE(importDxfDataThroughReader(viaReader, data).ok());
    EXPECT_TRUE(writeNative(doc) == writeNative(viaReader));
    std::map<QString, TextEnt> t;
    doc.forEachOnPage([&](int, const Entity& e) {
        if (const auto* x = std::get_if<TextEnt>(&e.g))
            t[x->text] = *x;
    });
    // Across: two lines, "AB" and "CDE".
    ASSERT_EQ(t.size(), 9u);
    EXPECT_NEAR(t[QStringLiteral("AB")].p.x, 30, 1e-9);
    EXPECT_NEAR(t[QStringLiteral("CDE")].p.x, 30, 1e-9);
    // Top to bottom: the first character's top at the attachment point (top
    // left), each next one 4/3 of the height lower, on the same axis; the
    // second line to the right, 5/3 of the height on, starting at the top.
    const double h = 6;
    const char* first[] = {"A", "B"};
    const char* second[] = {"C", "D", "E"};
    for (int i = 0; i < 2; ++i) {
        const TextEnt& c = t[QString::fromLatin1(first[i])];
        EXPECT_NEAR(c.p.x, h / 2, 1e-9) << first[i];
        EXPECT_NEAR(c.p.y, 50 - h - i * h * 4 / 3, 1e-9) << first[i];
        EXPECT_EQ(c.align, 1) << first[i];
        EXPECT_DOUBLE_EQ(c.height, h);
    }
    for (int i = 0; i < 3; ++i) {
        const TextEnt& c = t[QString::fromLatin1(second[i])];
        EXPECT_NEAR(c.p.x, h / 2 + h * 5 / 3, 1e-9) << second[i];
        EXPECT_NEAR(c.p.y, 50 - h - i * h * 4 / 3, 1e-9) << second[i];
    }
    // Of a style written top to bottom.
    EXPECT_NEAR(t[QStringLiteral("X")].p.x, 60 + h / 2, 1e-9);
    EXPECT_NEAR(t[QStringLiteral("Y")].p.x, 60 + h / 2, 1e-9);
    EXPECT_NEAR(t[QStringLiteral("Y")].p.y, 50 - h - h * 4 / 3, 1e-9);

    // Placed by its attachment: bottom right puts the last line's axis half a
    // height left of the point and the deepest line's last baseline on it.
    MTextFrame f;
    f.height = 3;
    f.vertical = true;
    f.attachment = 9;
    const std::vector<Geometry> g = layoutMText(QStringLiteral("ab\\Pxyz"), f, 0);
    ASSERT_EQ(g.size(), 5u);
    const auto& z = std::get<TextEnt>(g.back());
    EXPECT_EQ(z.text, QStringLiteral("z"));
    EXPECT_NEAR(z.p.x, -1.5, 1e-9);
    EXPECT_NEAR(z.p.y, 0, 1e-9);
}

TEST(MTextCodes, CaretCodes)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a^Jb", "a\nb"}, {"a^Ib", "a\tb"}, {"a^ b", "a^b"}, {"2^3", "2^3"}, {"end^", "end^"}, {"^^ ", "^^"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(decodeCaretCodes(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    EXPECT_EQ(plainMText(QStringLiteral("a^Jb^ c")), QStringLiteral("a\nb^c"));
}

TEST(MTextCodes, BadValuesLeaveTheFormatAsItWas)
{
    MTextFrame f;
    f.height = 2;
    for (const char* s : {"\\H0;x", "\\H-1;x", "\\Hnan;x", "\\W0;x", "\\Hx;x", "{\\H;x", "}}}x{{"}) {
        const std::vector<Geometry> g = layoutMText(QString::fromUtf8(s), f, 0);
        ASSERT_EQ(g.size(), 1u) << s;
        const auto& t = std::get<TextEnt>(g[0]);
        EXPECT_EQ(t.text, QStringLiteral("x")) << s;
        EXPECT_EQ(t.height, 2) << s;
        EXPECT_EQ(t.widthScale, 1) << s;
    }
    EXPECT_TRUE(layoutMText(QStringLiteral("\\S"), f, 0).empty());
    EXPECT_TRUE(layoutMText(QString(), f, 0).empty());
}

}  // namespace

// A frame whose width is the text's width in its writer's narrower font: a
// label stays on one line, drawn within its frame; a paragraph is wrapped
// where its writer wrapped it, each line within the frame.
TEST(MTextFit, LinesTheWritersWidthSaysFitStayWholeAndFitTheirFrame)
{
    Document doc;
    cad::test::loadBothWays(doc, cad::test::fixtureBytes("mtext_fit.dxf"));
    auto layers = byLayer(doc);
    const Drawn& label = layers[QStringLiteral("LABEL")];
    ASSERT_EQ(label.texts.size(), 1u);
    const TextEnt& t = label.texts[0];
    EXPECT_EQ(t.text, QStringLiteral("QUADRO ELETTRICO 24V"));
    // Some 10 % wider than its frame in our font, and drawn within it.
    EXPECT_GT(StrokeFont::simplex().width(t.text) * t.height, 40 * 1.05);
    EXPECT_NEAR(width(t), 40, 1e-9);
    EXPECT_NEAR(t.p.x, 0, 1e-9);

    const Drawn& para = layers[QStringLiteral("PARAGRAPH")];
    QStringList lines;
    for (const TextEnt& l : para.texts) {
        lines += l.text;
        EXPECT_LE(width(l), 60 + 1e-9) << l.text.toStdString();
        EXPECT_NEAR(l.p.x, 0, 1e-9);
    }
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Cut-out holes for the main switch"),
                                  QStringLiteral("and the two meters are drilled"),
                                  QStringLiteral("after the panel is painted")}));
}

// Columns as older files give them, in the extended data of the first
// column's text, with the further columns texts of their own linked from it;
// and static columns of the later form flowed at their defined height.
TEST(MTextOlderColumns, FlowedAndWrappedAtTheColumnsWidth)
{
    Document doc;
    cad::test::loadBothWays(doc, cad::test::fixtureBytes("mtext_columns_old.dxf"));
    auto layers = byLayer(doc);
    auto expectAt = [](const Drawn& d, const char* t, double x, double y) {
        const TextEnt* e = find(d, t);
        ASSERT_TRUE(e) << t;
        EXPECT_NEAR(e->p.x, x, 1e-9) << t;
        EXPECT_NEAR(e->p.y, y, 1e-9) << t;
    };
    // Dynamic, three columns 10 wide with gutters of 2, two lines high.
    const Drawn& dynamic = layers[QStringLiteral("DYNAMIC")];
    ASSERT_EQ(dynamic.texts.size(), 6u);
    const double second = 100 - 1 - 5.0 / 3;
    for (auto [t, x, y] : {std::tuple{"a", 0.0, 99.0},
                           {"b", 0.0, second},
                           {"c", 12.0, 99.0},
                           {"d", 12.0, second},
                           {"e", 24.0, 99.0},
                           {"f", 24.0, second}})
        expectAt(dynamic, t, x, y);
    // Static, linked: both texts wrapped at the column width of 20, not at
    // the frame's (62.7) or the total one (45).
    const Drawn& statics = layers[QStringLiteral("STATIC")];
    QStringList first, linked;
    for (const TextEnt& t : statics.texts) {
        EXPECT_LE(width(t), 20 + 1e-9) << t.text.toStdString();
        (t.p.x < 20 ? first : linked) += t.text;
    }
    EXPECT_GE(first.size(), 2);
    EXPECT_GE(linked.size(), 2);
    EXPECT_EQ(first.join(QLatin1Char(' ')), QStringLiteral("alpha beta gamma delta"));
    EXPECT_EQ(linked.join(QLatin1Char(' ')), QStringLiteral("epsilon zeta eta theta iota"));
    // Static of the later form, 3.5 high: two lines a column.
    const Drawn& later = layers[QStringLiteral("STATIC2018")];
    ASSERT_EQ(later.texts.size(), 4u);
    const double next = -1 - 5.0 / 3;
    for (auto [t, x, y] : {std::tuple{"a", 0.0, -1.0}, {"b", 0.0, next}, {"c", 12.0, -1.0}, {"d", 12.0, next}})
        expectAt(later, t, x, y);
}
