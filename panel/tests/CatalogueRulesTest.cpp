/*
 * Checks the rules that turn a catalogue row into panel geometry, with no database or dialog, on
 * rows made by hand. selectionFor() gives the condition that finds a kind's row, and derive()
 * works out the opening and the margins from that row, the cabinet and the present geometry. The
 * door side and the handle layout are then settled by rules of their own, and the last tests cover
 * the texts for the description and the row chooser. Kinds and limits sit in tables of cases, so a
 * changed rule needs its line there changed too.
 */
#include "panel/CatalogueRules.h"

#include "core/Errors.h"

#include <initializer_list>
#include <utility>

#include <gtest/gtest.h>

using namespace tavix::panel;
using tavix::db::Value;

namespace {

// Builds a table row from names and values. A column given as Value() is there but empty, like
// NULL in the database, while a column left out is missing; the tests use both.
DimRow row(std::initializer_list<std::pair<const char*, Value>> cols)
{
    DimRow r;
    for (const auto& [k, v] : cols)
        r.set(QString::fromLatin1(k), v);
    return r;
}

// The start values are not 0, so a field that was kept can be told from one that was reset.
PanelGeometry marked()
{
    // Values a kind must keep when its rule does not name them.
    PanelGeometry g;
    g.Lut1 = 11;
    g.Lut2 = 12;
    g.spazioint = 13;
    g.LatoApertura = 1;
    g.TipoManiglia = 3;
    return g;
}

}  // namespace

TEST(PanelCatalogueRules, SelectionByKindBindsTheCabinet)
{
    // Width, height and depth all differ, so a parameter bound in the wrong order cannot pass
    // unnoticed.
    const Cabinet c{600, 1800, 400};
    struct Case {
        int kind;
        const char* where;
        std::vector<Value> params;
    };
    // Kinds 3, 4 and 17 are found by depth and height, kind 5 by width and depth, and kinds 9 and
    // 11 compare the cabinet's depth with Pstrutt. Kinds 10 and 12 to 16 look at the width alone,
    // so one row serves cabinets of different heights and depths.
    const Case cases[] = {
        {1, " WHERE L=? AND H=?", {600.0, 1800.0}},
        {2, " WHERE L=? AND H=?", {600.0, 1800.0}},
        {18, " WHERE L=? AND H=?", {600.0, 1800.0}},
        {3, " WHERE P=? AND H=?", {400.0, 1800.0}},
        {4, " WHERE P=? AND H=?", {400.0, 1800.0}},
        {17, " WHERE P=? AND H=?", {400.0, 1800.0}},
        {5, " WHERE L=? AND P=?", {600.0, 400.0}},
        {6, " WHERE Larmadio=? AND Harmadio=?", {600.0, 1800.0}},
        {7, " WHERE Larmadio=? AND Harmadio=?", {600.0, 1800.0}},
        {8, " WHERE Larmadio=? AND Harmadio=?", {600.0, 1800.0}},
        {9, " WHERE L=? AND Pstrutt=?", {600.0, 400.0}},
        {11, " WHERE L=? AND Pstrutt=?", {600.0, 400.0}},
        {10, " WHERE L=?", {600.0}},
        {12, " WHERE L=?", {600.0}},
        {13, " WHERE L=?", {600.0}},
        {14, " WHERE L=?", {600.0}},
        {15, " WHERE L=?", {600.0}},
        {16, " WHERE L=?", {600.0}},
    };
    for (const Case& k : cases) {
        const auto q = selectionFor(k.kind, c);
        ASSERT_TRUE(q) << k.kind;
        EXPECT_EQ(q->where, QString::fromLatin1(k.where)) << k.kind;
        EXPECT_EQ(q->params, k.params) << k.kind;
    }
    // Kind 19 is worked out from the cabinet and has no table to search. Kinds 20 and 0 are
    // unknown and give the same empty result; it is derive() that tells them apart, as it accepts
    // 19 and throws on 20.
    EXPECT_FALSE(selectionFor(19, c));
    EXPECT_FALSE(selectionFor(20, c));
    EXPECT_FALSE(selectionFor(0, c));
}

TEST(PanelCatalogueRules, DeriveEveryKind)
{
    // Kind 19 has an empty row and takes its 600 x 1800 from this cabinet. Where a row gives a
    // size, the row wins: the second case expects a width of 800 although the cabinet is 600 wide.
    const Cabinet c{600, 1800, 400};
    // Kinds 9 to 13 and 15 do not touch spazioint, so they expect the 13 from marked(). The other
    // kinds overwrite it, with 0 where the row leaves it empty or does not have it.
    const PanelGeometry s = marked();
    struct Expect {
        // Panel size, opening size, left, right, top and bottom margins, and the gap between two
        // openings. Across the width the parts add up to the panel: for kind 16, 50 + 420 + 60 +
        // 420 + 50 = 1000.
        double W, H, lut, hut, sx, sdx, so, ss, si;
        bool D;
        // The second number of the description. It is the height for kinds 1 to 4 but the cabinet
        // depth of 400 for kind 9, whose panel is only 150 high. Empty means that the text names
        // the width alone.
        std::optional<double> second;
    };
    struct Case {
        int kind;
        DimRow r;
        Expect e;
    };
    // Where a row gives the opening, the margins are half of the rest: kind 8 has (600 - 460) / 2
    // = 70 at the sides and (2000 - 1800) / 2 = 100 above and below. Two equal openings and their
    // gap count together: kind 2 has (1000 - 2 x 420 - 60) / 2 = 50. Where a row gives the
    // margins, the opening is the rest: kind 14 has 600 - 50 - 40 = 510. Kind 9 mixes both, with
    // its height from 150 - 25 - 20 = 105.
    const Case cases[] = {
        {1,
         row({{"L", 600}, {"H", 1800}, {"lut", 500}, {"hut", 1700}, {"Doppia", 0}, {"spazioint", Value()}}),
         {600, 1800, 500, 1700, 50, 50, 50, 50, 0, false, 1800.0}},
        {1,
         row({{"L", 800},
              {"H", 2000},
              {"lut", 550},
              {"hut", 1900},
              {"Doppia", 1},
              {"spazioint", Value()},
              {"Lut1", 300},
              {"Lut2", 250}}),
         {800, 2000, 550, 1900, 125, 125, 50, 50, 0, true, 2000.0}},
        {2,
         row({{"L", 1000}, {"H", 2000}, {"lut", 420}, {"hut", 1900}, {"Doppia", 1}, {"spazioint", 60}}),
         {1000, 2000, 420, 1900, 50, 50, 50, 50, 60, true, 2000.0}},
        {3,
         row({{"P", 400}, {"H", 1800}, {"Put", 300}, {"hut", 1700}}),
         {400, 1800, 300, 1700, 50, 50, 50, 50, 0, false, 1800.0}},
        {4,
         row({{"P", 400}, {"h", 1800}, {"Put", 300}, {"hut", 1700}}),
         {400, 1800, 300, 1700, 50, 50, 50, 50, 0, false, 1800.0}},
        {5,
         row({{"L", 600}, {"P", 400}, {"lut", 500}, {"Put", 300}}),
         {600, 400, 500, 300, 50, 50, 50, 50, 0, false, 400.0}},
        {6,
         row({{"Larmadio", 600}, {"Harmadio", 1800}, {"lut", 500}, {"hut", 1700}}),
         {600, 1800, 500, 1700, 50, 50, 50, 50, 0, false, 1800.0}},
        {7,
         row({{"Larmadio", 600}, {"Harmadio", 1800}, {"lut", 500}, {"hut", 1700}}),
         {600, 1800, 500, 1700, 50, 50, 50, 50, 0, false, 1800.0}},
        {8,
         row({{"Larmadio", 600}, {"Harmadio", 2000}, {"lut", 460}, {"hut", 1800}}),
         {600, 2000, 460, 1800, 70, 70, 100, 100, 0, false, 2000.0}},
        {9,
         row({{"L", 800}, {"Pstrutt", 400}, {"Hpann", 150}, {"lut", 700}, {"SpazioSopra", 25}, {"SpazioSotto", 20}}),
         {800, 150, 700, 105, 50, 50, 25, 20, 13, false, 400.0}},
        {11,
         row({{"L", 800}, {"Pstrutt", 600}, {"Hpann", 150}, {"lut", 700}, {"SpazioSopra", 25}, {"SpazioSotto", 25}}),
         {800, 150, 700, 100, 50, 50, 25, 25, 13, false, 600.0}},
        {10,
         row({{"L", 600}, {"Hpann", 150}, {"lut", 500}, {"SpazioSopra", 25}, {"SpazioSotto", 25}}),
         {600, 150, 500, 100, 50, 50, 25, 25, 13, false, std::nullopt}},
        {12,
         row({{"L", 1000}, {"Hpann", 300}, {"lut", 900}, {"SpazioSopra", 50}, {"SpazioSotto", 50}}),
         {1000, 300, 900, 200, 50, 50, 50, 50, 13, false, std::nullopt}},
        {13,
         row({{"L", 600}, {"Hpann", 150}, {"lut", 500}, {"SpazioSopra", 25}, {"SpazioSotto", 25}}),
         {600, 150, 500, 100, 50, 50, 25, 25, 13, false, std::nullopt}},
        {15,
         row({{"L", 600}, {"Hpann", 300}, {"lut", 500}, {"SpazioSopra", 50}, {"SpazioSotto", 50}}),
         {600, 300, 500, 200, 50, 50, 50, 50, 13, false, std::nullopt}},
        {14,
         row({{"L", 600},
              {"Hpann", 400},
              {"Spaziosx", 50},
              {"Spaziodx", 40},
              {"Doppia", 0},
              {"spazioint", Value()},
              {"SpazioSopra", 40},
              {"SpazioSotto", 30}}),
         {600, 400, 510, 330, 50, 40, 40, 30, 0, false, std::nullopt}},
        {16,
         row({{"L", 1000},
              {"Hpann", 400},
              {"Spaziosx", 50},
              {"Spaziodx", 50},
              {"Doppia", 1},
              {"spazioint", 60},
              {"SpazioSopra", 40},
              {"SpazioSotto", 40}}),
         {1000, 400, 420, 320, 50, 50, 40, 40, 60, true, std::nullopt}},
        {17,
         row({{"P", 400}, {"H", 1800}, {"Spaziosx", 60}, {"Spaziodx", 40}, {"SpazioSopra", 50}, {"SpazioSotto", 50}}),
         {400, 1800, 300, 1700, 60, 40, 50, 50, 0, false, std::nullopt}},
        {18,
         row({{"L", 600},
              {"H", 1200},
              {"Spaziosx", 70},
              {"Spaziodx", 40},
              {"Doppia", 0},
              {"spazioint", Value()},
              {"SpazioSopra", 40},
              {"SpazioSotto", 40}}),
         {600, 1200, 490, 1120, 70, 40, 40, 40, 0, false, 1200.0}},
        {19, DimRow{}, {600, 1800, 475, 1740, 68, 57, 30, 30, 0, false, 1800.0}},
    };
    for (const Case& k : cases) {
        // The checks are shared by all the cases, so the trace is what names the kind when one
        // fails.
        SCOPED_TRACE(k.kind);
        const Derived d = derive(k.kind, k.r, c, s);
        const PanelGeometry& g = d.g;
        EXPECT_EQ(g.IDpann, k.kind);
        EXPECT_DOUBLE_EQ(g.Lpann, k.e.W);
        EXPECT_DOUBLE_EQ(g.Hpann, k.e.H);
        EXPECT_DOUBLE_EQ(g.lut, k.e.lut);
        EXPECT_DOUBLE_EQ(g.hut, k.e.hut);
        EXPECT_DOUBLE_EQ(g.Spaziosx, k.e.sx);
        EXPECT_DOUBLE_EQ(g.Spaziodx, k.e.sdx);
        EXPECT_DOUBLE_EQ(g.SpazioSopra, k.e.so);
        EXPECT_DOUBLE_EQ(g.SpazioSotto, k.e.ss);
        EXPECT_DOUBLE_EQ(g.spazioint, k.e.si);
        EXPECT_EQ(g.Doppia, k.e.D);
        EXPECT_EQ(d.descrSecond, k.e.second);
        // Lut1/Lut2 change only for a two-zone door; side and handle never here.
        if (!(k.kind == 1 && g.Doppia)) {
            EXPECT_EQ(g.Lut1, 11);
            EXPECT_EQ(g.Lut2, 12);
        }
        EXPECT_EQ(g.LatoApertura, 1);
        EXPECT_EQ(g.TipoManiglia, 3);
    }
}

TEST(PanelCatalogueRules, TwoZoneDoorTakesItsZoneWidths)
{
    // The cabinet is left at its defaults, so the size must come from the row. The gap of 50 has
    // to count: from lut alone the margins would be (800 - 550) / 2 = 125.
    const Derived d = derive(1,
                             row({{"L", 800},
                                  {"H", 2000},
                                  {"lut", 550},
                                  {"hut", 1900},
                                  {"Doppia", 1},
                                  {"spazioint", 50},
                                  {"Lut1", 300},
                                  {"Lut2", 250}}),
                             Cabinet{}, PanelGeometry{});
    EXPECT_EQ(d.g.Lut1, 300);
    EXPECT_EQ(d.g.Lut2, 250);
    EXPECT_EQ(d.g.Spaziosx, 100);  // (800-300-250-50)/2
    EXPECT_EQ(d.g.Spaziodx, 100);
    EXPECT_FALSE(needsDoorDialog(1, true));
}

TEST(PanelCatalogueRules, EmptyRequiredColumnIsAnError)
{
    // Doppia decides between one and two openings and has no default here, so an empty one stops
    // the derivation. An empty spazioint, by contrast, counts as 0.
    EXPECT_THROW(derive(2, row({{"L", 600}, {"H", 1800}, {"lut", 500}, {"hut", 1700}, {"Doppia", Value()}}), Cabinet{},
                        PanelGeometry{}),
                 tavix::Failure);
    // This row has neither Put nor hut, and a missing column fails like an empty one. Kind 20 has
    // no rule and throws too, instead of giving back an unfilled geometry.
    EXPECT_THROW(derive(3, row({{"P", 400}, {"H", 1800}}), Cabinet{}, PanelGeometry{}), tavix::Failure);
    EXPECT_THROW(derive(20, DimRow{}, Cabinet{}, PanelGeometry{}), tavix::Failure);
}

TEST(PanelCatalogueRules, DoorSides)
{
    // Kind 19, 600 x 1800: left keeps 68/57, right swaps.
    PanelGeometry g = derive(19, DimRow{}, Cabinet{600, 1800, 0}, PanelGeometry{}).g;
    ASSERT_TRUE(needsDoorDialog(19, g.Doppia));
    // applyDoorSide() changes the geometry it is given, so each side starts from its own copy.
    PanelGeometry left = g, right = g;
    applyDoorSide(left, 0);
    applyDoorSide(right, 1);
    EXPECT_EQ(left.Spaziosx, 68);
    EXPECT_EQ(left.Spaziodx, 57);
    EXPECT_EQ(right.Spaziosx, 57);
    EXPECT_EQ(right.Spaziodx, 68);
    EXPECT_EQ(right.LatoApertura, 1);

    // Kind 1 keeps its equal margins on the right.
    PanelGeometry door;
    door.IDpann = 1;
    door.Spaziosx = 50;
    door.Spaziodx = 50;
    applyDoorSide(door, 1);
    EXPECT_EQ(door.LatoApertura, 1);
    EXPECT_EQ(door.Spaziosx, 50);

    // Kind 18 with one zone asks, with two does not.
    EXPECT_TRUE(needsDoorDialog(18, false));
    EXPECT_FALSE(needsDoorDialog(18, true));
    // Kinds 2 to 17 do not ask even with one zone, which is the case in which kind 18 does.
    for (int k = 2; k <= 17; ++k)
        EXPECT_FALSE(needsDoorDialog(k, false)) << k;

    // Kind 17 always 0; kinds 2..16 keep the side.
    PanelGeometry side;
    side.LatoApertura = 1;
    side.IDpann = 17;
    // The kind is read from side.IDpann, so that must be set before the call.
    applyNoDoorDialog(side);
    EXPECT_EQ(side.LatoApertura, 0);
    for (int k = 2; k <= 16; ++k) {
        side.IDpann = k;
        // The side is set again for each kind, so that one kind clearing it does not make the
        // following ones fail as well.
        side.LatoApertura = 1;
        applyNoDoorDialog(side);
        EXPECT_EQ(side.LatoApertura, 1) << k;
    }
}

TEST(PanelCatalogueRules, HandleLayouts)
{
    struct Case {
        int kind;
        // A depth of 299.6 is treated as 300: at height 1200 both give layout 3.
        double depth, h;
        bool D;
        std::optional<int> tm;
    };
    // Cases on both sides of a limit pin it down. For kind 19, 599 gives 1, 600 and 1000 give 2,
    // and 1001 gives 4. For kind 18 with one zone at depth 300, 599 gives 1, 1200 gives 3, 1399
    // gives 2 and 1400 gives 4. Depth 150 gives 1 even at height 2000, while depths 350 and 400
    // give 2 below 600 as well. With two zones the limit is 900, at depth 150 as at 300. Kinds 1
    // and 17 get no layout from this rule.
    const Case cases[] = {
        {19, 0, 1000, false, 2},
        {19, 0, 1001, false, 4},
        {19, 0, 599, false, 1},
        {19, 0, 600, false, 2},
        {19, 0, 1800, false, 4},
        {18, 300, 1200, false, 3},
        {18, 300, 1400, false, 4},
        {18, 300, 1399, false, 2},
        {18, 300, 599, false, 1},
        {18, 150, 2000, false, 1},
        {18, 350, 500, false, 2},
        {18, 200, 599, false, 1},
        {18, 250, 600, false, 2},
        {18, 400, 300, false, 2},
        {18, 299.6, 1200, false, 3},
        {18, 300, 899, true, 2},
        {18, 300, 900, true, 4},
        {18, 150, 900, true, 4},
        {1, 300, 1200, false, std::nullopt},
        {17, 300, 1200, false, std::nullopt},
    };
    for (const Case& k : cases)
        EXPECT_EQ(handleLayout(k.kind, k.depth, k.h, k.D), k.tm) << k.kind << " " << k.depth << " " << k.h;
}

TEST(PanelCatalogueRules, Descriptions)
{
    // Without a second number the text ends after the width; with one, the two are joined by an x.
    EXPECT_EQ(description(QStringLiteral("Pannello"), QStringLiteral("C"), 1000, std::nullopt),
              QStringLiteral("Pannello C 1000"));
    EXPECT_EQ(description(QStringLiteral("Flangia"), QStringLiteral("SE7"), 800, 400.0),
              QStringLiteral("Flangia SE7 800x400"));
    // A half rounds up, so 599.5 becomes 600. A value such as -0.4 must give a plain 0, since
    // formatting a rounded double could leave a minus sign in front.
    EXPECT_EQ(formatWhole(599.5), QStringLiteral("600"));
    EXPECT_EQ(formatWhole(600.49), QStringLiteral("600"));
    EXPECT_EQ(formatWhole(-0.4), QStringLiteral("0"));
}

TEST(PanelCatalogueRules, ChooserRows)
{
    const DimRow one = row({{"L", 600}, {"H", 1800}, {"Doppia", 0}, {"L1", Value()}, {"l2", Value()}});
    const DimRow two = row({{"L", 600}, {"H", 1800}, {"Doppia", 1}, {"L1", 300}, {"l2", 300}});
    // Doppia is empty and both zone widths are missing. The chooser shows such a row as one zone,
    // where derive() throws on an empty Doppia for kind 2.
    const DimRow empty = row({{"L", 600}, {"H", 1800}, {"Doppia", Value()}});
    const QString D = QStringLiteral("Due"), U = QStringLiteral("Una");
    EXPECT_EQ(chooserRow(one, D, U), (std::vector<QString>{"600", "1800", U, "", ""}));
    EXPECT_EQ(chooserRow(two, D, U), (std::vector<QString>{"600", "1800", D, "300", "300"}));
    EXPECT_EQ(chooserRow(empty, D, U)[2], U);
}
