/*
 * Checks the conversions between text and number with tables of input and expected result.
 * Reading, the automatic format and the host's formats each have a table, and a failed row prints
 * its input and leaves the others running. Two tests link the parts: one reads back what
 * autoFormat wrote, the other has formatValue fall back to the automatic format.
 */
#include "numeric_entry/NumberText.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using kelvo::autoFormat;
using kelvo::formatValue;
using kelvo::parseValue;

struct ParseRow {
    const char* text;
    double value;
};

// With one kind of separator the first is decimal and the next ends the number: "1,2,3" gives 1.2.
// With both kinds, the one that comes first is dropped throughout: "1,2.3,4" becomes 12.34. Blanks
// vanish even between sign and digits, so "\t- 7\n5" is -75. An exponent without digits is
// ignored, as in "1E+".
TEST(KelvoParseValue, ReadsEitherSeparatorAndWhatTheConversionAllows)
{
    const ParseRow rows[] = {
        {"", 0},
        {"abc", 0},
        {"12abc", 12},
        {"1,5", 1.5},
        {"1.5", 1.5},
        {"-3,25", -3.25},
        {"1.234,5", 1234.5},
        {"1,234.5", 1234.5},
        {"1.000.000,5", 1000000.5},
        {"1,000,000.5", 1000000.5},
        {"1,2,3", 1.2},
        {"1.2.3", 1.2},
        {" 12 ", 12},
        {"1 234", 1234},
        {"1,2.3,4", 12.34},
        {"\t- 7\n5", -75},
        {"+4", 4},
        {"--4", 0},
        {",5", 0.5},
        {".", 0},
        {"-", 0},
        {"1e3", 1000},
        {"1,5E2", 150},
        {"2.5e-1", 0.25},
        {"1E", 1},
        {"1E+", 1},
        {"E5", 0},
        {"1E400", 0},  // beyond a double: reads as 0, never fails
        {"-1E400", 0},
        {"1E-400", 0},
        {"&HFF", 255},
        {"&hff", 255},
        {"&HFFFF", 65535},  // read unsigned
        {"&HFZ", 15},
        {"&O17", 15},
        {"&O9", 0},
        {"&17", 0},
        {"0x10", 0},
        {"٣", 0},  // only ASCII digits count
    };
    for (const ParseRow& row : rows)
        EXPECT_DOUBLE_EQ(parseValue(QString::fromUtf8(row.text)), row.value) << '"' << row.text << '"';
}

struct FormatRow {
    double value;
    const char* point;
    const char* comma;
};

TEST(KelvoAutoFormat, ChoosesTheFormatByMagnitudeBeforeRounding)
{
    const FormatRow rows[] = {
        {0, "0.0", "0,0"},
        {-0.0, "0.0", "0,0"},
        {5, "5.0", "5,0"},
        {0.5, "0.5", "0,5"},
        {1.23456, "1.2346", "1,2346"},
        {12.34567, "12.346", "12,346"},
        {123.456, "123.46", "123,46"},
        {1234.56, "1234.6", "1234,6"},
        {9999.99, "10000.0", "10000,0"},
        {0.01, "1.0000E-02", "1,0000E-02"},
        {10000, "1.0000E+04", "1,0000E+04"},
        {-2.5, "-2.5", "-2,5"},
        {0.0100001, "0.01", "0,01"},
        {0.011, "0.011", "0,011"},
        {9.99999, "10.0", "10,0"},
        {99.9999, "100.0", "100,0"},
        {999.999, "1000.0", "1000,0"},
        {123456.7, "1.2346E+05", "1,2346E+05"},
        {99999.9, "1.0000E+05", "1,0000E+05"},
        {-0.00001234567, "-1.2346E-05", "-1,2346E-05"},
        {1e100, "1.0000E+100", "1,0000E+100"},
        {5e-324, "5.0000E-324", "5,0000E-324"},  // the shortest decimal is 5e-324
        {0.03125, "0.0313", "0,0313"},
        {1000.25, "1000.3", "1000,3"},
        {1000.05, "1000.1", "1000,1"},
        {-1000.25, "-1000.3", "-1000,3"},
    };
    for (const FormatRow& row : rows) {
        EXPECT_EQ(autoFormat(row.value).toStdString(), row.point) << row.value;
        EXPECT_EQ(autoFormat(row.value, QStringLiteral(",")).toStdString(), row.comma) << row.value;
    }
}

TEST(KelvoAutoFormat, ReadingBackGivesTheNumberAsShown)
{
    for (const char* dp : {".", ","}) {
        const QString shown = autoFormat(1.23456789, QString::fromLatin1(dp));
        EXPECT_DOUBLE_EQ(parseValue(shown), 1.2346) << dp;
        // Only four decimals of the mantissa are shown, "1.2346E+05", so 123460 comes back and not
        // 123456.7.
        EXPECT_DOUBLE_EQ(parseValue(autoFormat(123456.7, QString::fromLatin1(dp))), 123460) << dp;
    }
}

struct MaskRow {
    double value;
    const char* format;
    const char* shown;
};

// "0" forces a digit and "#" does not: 7 with "000" gives "007", 0.5 with "#.##" gives ".5". "E+"
// writes the sign of every exponent, "E-" only a minus, and the case of the letter is kept. A
// minus sign goes before leading literals, as in "-$3.00".
TEST(KelvoFormatValue, UsesTheFormatAndRoundsTheDecimalHalfAwayFromZero)
{
    const MaskRow rows[] = {
        {3, "0.00", "3.00"},
        {123.445, "0.00", "123.45"},
        {1000.25, "0.0", "1000.3"},
        {1000.05, "0.0", "1000.1"},
        {12.3455, "0.000", "12.346"},
        {123.445, "0.000", "123.445"},
        {-0.001, "0.00", "0.00"},  // never a negative zero
        {0.5, "#.##", ".5"},
        {3, "#.", "3."},
        {7, "000", "007"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.5, "0.0#", "0.5"},
        {0.125, "0.0#", "0.13"},
        {1234.5, "0.00E+00", "1.23E+03"},
        {1234.5, "0.00e-0", "1.23e3"},
        {0.00012, "0.0E-00", "1.2E-04"},
        {3, "0.00\" mm\"", "3.00 mm"},
        {-3, "$0.00", "-$3.00"},
        {3, "(0)", "(3)"},
        {3, "\\x0", "x3"},
    };
    for (const MaskRow& row : rows)
        EXPECT_EQ(formatValue(row.value, QString::fromUtf8(row.format), QStringLiteral(".")).toStdString(), row.shown)
            << row.value << " with " << row.format;
    EXPECT_EQ(formatValue(3, QStringLiteral("0.00"), QStringLiteral(",")), QStringLiteral("3,00"));
}

// Named formats, thousands separators, sections, percent, two digits before an exponent, an
// exponent without digits and an unclosed quote are all refused as a whole, never applied in part.
TEST(KelvoFormatValue, FallsBackToTheAutomaticFormatForAnythingElse)
{
    for (const char* format : {"Fixed", "#,##0.00", "0.00;(0.00)", "0%", "00.0E+00", "0.0E", "\"open", "abc", ""})
        EXPECT_EQ(formatValue(1.5, QString::fromLatin1(format), QStringLiteral(".")), QStringLiteral("1.5")) << format;
}

// NaN and infinity have no digits to show, so both appear as zero.
TEST(KelvoAutoFormat, ShowsAValueThatIsNotFiniteAsZero)
{
    EXPECT_EQ(autoFormat(std::nan("")), QStringLiteral("0.0"));
    EXPECT_EQ(autoFormat(INFINITY), QStringLiteral("0.0"));
}

}  // namespace
