/*
 * Converts between the text of an entry box and a double. Reading brings the separators down to a
 * single decimal point, gathers the leading number into a plain string and lets from_chars convert
 * it, giving 0 where there is no usable number. Writing turns the double into a string of decimal
 * digits, rounds that string and lays it out in fixed or scientific form. formatValue tries the
 * host's mask first and falls back to autoFormat, which picks the layout by magnitude. The
 * functions keep no state between calls, and the caller supplies the decimal point to write.
 */
#include "numeric_entry/NumberText.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace kelvo {

namespace {

// ---------------------------------------------------------------- reading

bool isIgnoredBlank(QChar c)
{
    // Other white space, such as a carriage return or a no-break space, is not skipped and ends
    // the number.
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Turns the text into one that knows only "." as the decimal separator.
QString normaliseSeparators(QString s)
{
    // When both separators occur, the one that comes first is taken as grouping and turned into
    // blanks, which the reader skips: "1.234,5" becomes "1 234.5" and "1,234.5" does too.
    const qsizetype point = s.indexOf(u'.');
    const qsizetype comma = s.indexOf(u',');
    if (comma < 0)
        return s;
    if (point < 0) {
        // A lone comma is a decimal one, so "1,234" reads as 1.234. Of several commas only the
        // first changes, and the next one ends the number.
        s[comma] = u'.';
    } else if (comma < point) {
        s.replace(u',', u' ');
    } else {
        s.replace(u'.', u' ');
        s.replace(u',', u'.');
    }
    return s;
}

// An unsigned integer in base 8 or 16 from position i; 0 when out of range.
double readRadix(const QString& s, qsizetype i, int base)
{
    // Summed as a double, so a long row of digits cannot wrap round as an integer would.
    double v = 0;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (isIgnoredBlank(c))
            continue;
        int d = -1;
        if (c >= u'0' && c <= u'9')
            d = c.unicode() - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            d = c.unicode() - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            d = c.unicode() - u'A' + 10;
        // The first character that is no digit of this base ends the number: "&O178" stops at the
        // 8 and gives 1 * 8 + 7 = 15.
        if (d < 0 || d >= base)
            break;
        v = v * base + d;
    }
    return std::isfinite(v) ? v : 0.0;
}

// The next position at or after i that is not an ignored blank.
qsizetype skipBlanks(const QString& s, qsizetype i)
{
    while (i < s.size() && isIgnoredBlank(s[i]))
        ++i;
    return i;
}

}  // namespace

double parseValue(const QString& text)
{
    const QString s = normaliseSeparators(text);
    qsizetype i = skipBlanks(s, 0);

    if (i < s.size() && s[i] == u'&') {
        const qsizetype j = skipBlanks(s, i + 1);
        if (j < s.size() && (s[j] == u'H' || s[j] == u'h'))
            return readRadix(s, j + 1, 16);
        if (j < s.size() && (s[j] == u'O' || s[j] == u'o'))
            return readRadix(s, j + 1, 8);
        return 0.0;
    }

    std::string number;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        // A plus sign is skipped without being copied, because from_chars does not accept one in
        // front of a number.
        if (s[i] == u'-')
            number += '-';
        ++i;
    }
    bool mantissaDigits = false;
    bool seenPoint = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (isIgnoredBlank(c))
            continue;
        if (isDigit(c)) {
            number += char(c.unicode());
            mantissaDigits = true;
        } else if (c == u'.' && !seenPoint) {
            number += '.';
            seenPoint = true;
        } else {
            break;
        }
    }
    // A sign or a point alone is not a number.
    if (!mantissaDigits)
        return 0.0;

    if (i < s.size() && (s[i] == u'E' || s[i] == u'e')) {
        // The exponent is collected apart and joined on only if it has digits, so "12e" and "12e+"
        // still read as 12.
        std::string exponent = "e";
        qsizetype j = skipBlanks(s, i + 1);
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) {
            exponent += char(s[j].unicode());
            ++j;
        }
        bool exponentDigits = false;
        for (; j < s.size(); ++j) {
            if (isIgnoredBlank(s[j]))
                continue;
            if (!isDigit(s[j]))
                break;
            exponent += char(s[j].unicode());
            exponentDigits = true;
        }
        if (exponentDigits)
            number += exponent;
    }

    double v = 0;
    // from_chars ignores the locale and expects ".", which is why the separators were settled
    // beforehand.
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
    (void)end;
    // Beyond the range of a double (or below its smallest step) reads as 0:
    // reading Value never fails.
    if (ec != std::errc() || !std::isfinite(v))
        return 0.0;
    return v;
}

// ---------------------------------------------------------------- writing

namespace {

// A decimal number 0.digits x 10^point, digits without leading or trailing
// zeros (empty for zero). Rounding works on this decimal form, so ties are
// those of the number as written, not of its binary neighbour.
struct Decimal {
    // Kept apart from the digits, so a value that rounds to zero can drop its minus sign.
    bool negative = false;
    std::string digits;
    int point = 0;

    bool isZero() const { return digits.empty(); }
};

// The shortest decimal that reads back to the same double.
Decimal toDecimal(double v)
{
    // v must be finite, which autoFormat and formatWithMask check first. 1234.5 comes out as
    // digits "12345" with point 4.
    Decimal d;
    d.negative = std::signbit(v);
    if (v == 0)
        return d;
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    if (ec != std::errc())
        return d;
    const std::string s(buf, end);
    const auto e = s.find('e');
    for (std::size_t k = 0; k < e; ++k)
        if (s[k] != '.')
            d.digits += s[k];
    // Scientific form has one digit before its point and Decimal has none, hence the + 1:
    // "1.2345e+03" gives 3 + 1 = 4.
    d.point = std::stoi(s.substr(e + 1)) + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// Keeps the first `keep` digits, rounding the rest half away from zero.
void roundAt(Decimal& d, int keep)
{
    if (keep >= int(d.digits.size()))
        return;
    // The cut lies above the place just before the first digit, so the value is less than a tenth
    // of the last kept unit and rounds to zero.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    // The first dropped digit alone decides, which is exact because the digits are decimal: 2.675
    // kept to three digits gives 2.68, though its binary value lies slightly lower.
    const bool up = d.digits[std::size_t(keep)] >= '5';
    d.digits.resize(std::size_t(keep));
    if (up) {
        int k = keep - 1;
        while (k >= 0 && d.digits[std::size_t(k)] == '9') {
            d.digits[std::size_t(k)] = '0';
            --k;
        }
        if (k < 0) {
            // The carry ran through every kept digit, or none was kept, so a new leading 1 moves
            // the point up: 9.99996 kept to five digits becomes 10.
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        } else {
            ++d.digits[std::size_t(k)];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
}

// The digit at index of d's digits; indexes outside them are zeros.
char digitAt(const Decimal& d, int index)
{
    // Trailing zeros are stripped and small numbers have a negative point, so both layouts may ask
    // for places outside the string.
    return index >= 0 && index < int(d.digits.size()) ? d.digits[std::size_t(index)] : '0';
}

struct FixedLayout {
    // With minInt 0 nothing stands before the decimal point of a number below 1, so 0.5 shows as
    // ".5".
    int minInt = 1;
    int minDec = 1;
    int maxDec = 1;
    bool point = true;
};

QString fixed(double v, const FixedLayout& f, const QString& decimalPoint)
{
    Decimal d = toDecimal(v);
    // Digits before the point plus allowed decimals: 12.3456 with three decimals keeps 2 + 3 = 5
    // digits and becomes 12.346.
    roundAt(d, d.point + f.maxDec);

    QString integer;
    for (int k = 0; k < d.point; ++k)
        integer += QLatin1Char(digitAt(d, k));
    while (integer.size() < f.minInt)
        integer.prepend(u'0');

    QString fraction;
    // 12.5 has digits "125" and point 2, so one decimal is present. For 1500, "15" with point 4
    // gives -2, and minDec alone decides.
    const int last = int(d.digits.size()) - d.point;  // decimals actually present
    for (int k = 0; k < std::max(last, f.minDec); ++k)
        fraction += QLatin1Char(digitAt(d, d.point + k));

    QString out;
    // -0.001 shown with two decimals has no digits left and appears without a minus sign.
    if (d.negative && !d.isZero())
        out += u'-';
    out += integer;
    if (f.point)
        out += decimalPoint + fraction;
    return out;
}

struct ScientificLayout {
    int minDec = 4;
    int maxDec = 4;
    bool point = true;
    QChar letter = u'E';
    bool plusSign = true;
    int minExponentDigits = 2;
};

QString scientific(double v, const ScientificLayout& f, const QString& decimalPoint)
{
    Decimal d = toDecimal(v);
    roundAt(d, 1 + f.maxDec);  // may carry into a new leading digit: 99999.9 -> 1.0000E+05
    // Read after rounding, because a carry raises point. Zero has point 0, which would otherwise
    // give an exponent of -1.
    const int exponent = d.isZero() ? 0 : d.point - 1;

    QString out;
    if (d.negative && !d.isZero())
        out += u'-';
    out += QLatin1Char(digitAt(d, 0));
    if (f.point) {
        out += decimalPoint;
        // The first digit stands before the point, so only the others count as decimals; minDec
        // fills up with zeros.
        const int present = std::max(0, int(d.digits.size()) - 1);
        for (int k = 0; k < std::max(present, f.minDec); ++k)
            out += QLatin1Char(digitAt(d, 1 + k));
    }
    out += f.letter;
    if (exponent < 0)
        out += u'-';
    else if (f.plusSign)
        out += u'+';
    QString digits = QString::number(std::abs(exponent));
    while (digits.size() < f.minExponentDigits)
        digits.prepend(u'0');
    return out + digits;
}

bool isPlainLiteral(QChar c)
{
    return c == u' ' || c == u'-' || c == u'+' || c == u'$' || c == u'(' || c == u')';
}

// Reads literal characters from format at i into out; stops at the first
// character that is not a literal. False on an unterminated quote.
bool readLiterals(const QString& format, qsizetype& i, QString& out)
{
    // On success i rests on the first character not taken, where the caller goes on reading. On
    // failure i and out may already have moved, so the caller has to give up.
    while (i < format.size()) {
        const QChar c = format[i];
        if (c == u'"') {
            const qsizetype close = format.indexOf(u'"', i + 1);
            if (close < 0)
                return false;
            out += format.mid(i + 1, close - i - 1);
            i = close + 1;
        } else if (c == u'\\') {
            if (i + 1 >= format.size())
                return false;
            // A backslash makes the next character literal, even one that would otherwise be a
            // placeholder or a quote.
            out += format[i + 1];
            i += 2;
        } else if (isPlainLiteral(c)) {
            out += c;
            ++i;
        } else {
            return true;
        }
    }
    return true;
}

}  // namespace

QString autoFormat(double v, const QString& decimalPoint)
{
    // Only typed numbers reach here in practice; a value that is not finite
    // has no place in these formats and shows as zero.
    if (v == 0 || !std::isfinite(v))
        return QStringLiteral("0") + decimalPoint + QStringLiteral("0");
    const double a = std::fabs(v);
    // Both limits belong to the scientific side: 0.01 shows as 1.0000E-02 and 10000 as 1.0000E+04.
    if (a <= 0.01 || a >= 10000)
        return scientific(v, ScientificLayout{}, decimalPoint);
    // Chosen before rounding, so 9999.96 keeps the fixed layout with one decimal and shows as
    // 10000.0.
    const int maxDec = a < 10 ? 4 : a < 100 ? 3 : a < 1000 ? 2 : 1;
    return fixed(v, FixedLayout{1, 1, maxDec, true}, decimalPoint);
}

bool formatWithMask(double v, const QString& format, const QString& decimalPoint, QString& out)
{
    // out is written only on success; after false the caller's string is as it was.
    if (format.isEmpty() || !std::isfinite(v))
        return false;

    qsizetype i = 0;
    QString prefix;
    if (!readLiterals(format, i, prefix))
        return false;

    int intZeros = 0, intPlaceholders = 0;
    while (i < format.size() && (format[i] == u'0' || format[i] == u'#')) {
        // "0" and "#" both count as placeholders, but only "0" forces a digit: "#00" shows 5 as
        // 05.
        intZeros += format[i] == u'0';
        ++intPlaceholders;
        ++i;
    }
    bool point = false;
    int decZeros = 0, decPlaceholders = 0;
    if (i < format.size() && format[i] == u'.') {
        point = true;
        ++i;
        // Decimals: "0"s always shown, then "#"s shown only when needed.
        while (i < format.size() && format[i] == u'0') {
            ++decZeros;
            ++i;
        }
        decPlaceholders = decZeros;
        while (i < format.size() && format[i] == u'#') {
            ++decPlaceholders;
            ++i;
        }
    }
    // A mask of literals alone has no place for the number.
    if (intPlaceholders + decPlaceholders == 0)
        return false;

    QString number;
    if (i < format.size() && (format[i] == u'E' || format[i] == u'e')) {
        if (i + 1 >= format.size() || (format[i + 1] != u'+' && format[i + 1] != u'-'))
            return false;
        ScientificLayout layout;
        layout.letter = format[i];
        layout.plusSign = format[i + 1] == u'+';
        i += 2;
        int expZeros = 0;
        while (i < format.size() && format[i] == u'0') {
            ++expZeros;
            ++i;
        }
        // Scientific form writes exactly one digit before the point, so a mask with more or fewer
        // placeholders there is refused, as is an exponent without "0".
        if (expZeros == 0 || intPlaceholders != 1)
            return false;
        layout.minDec = decZeros;
        layout.maxDec = decPlaceholders;
        layout.point = point;
        layout.minExponentDigits = expZeros;
        number = scientific(v, layout, decimalPoint);
    } else {
        number = fixed(v, FixedLayout{intZeros, decZeros, decPlaceholders, point}, decimalPoint);
    }

    QString suffix;
    // Anything left over makes the mask unusable. "#,##0" stops at the comma, which is no literal,
    // and formatValue then goes by magnitude.
    if (!readLiterals(format, i, suffix) || i != format.size())
        return false;

    QString sign;
    // The sign moves in front of the literals, so -3.5 with "$0.00" and a decimal point of "."
    // gives -$3.50, not $-3.50.
    if (number.startsWith(u'-')) {
        sign = QStringLiteral("-");
        number.remove(0, 1);
    }
    out = sign + prefix + number + suffix;
    return true;
}

QString formatValue(double v, const QString& format, const QString& decimalPoint)
{
    QString shown;
    if (!format.isEmpty() && formatWithMask(v, format, decimalPoint, shown))
        return shown;
    return autoFormat(v, decimalPoint);
}

}  // namespace kelvo
