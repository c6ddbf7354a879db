/*
 * Turns bytes of unknown encoding into text and back: bytes that are valid UTF-8 are read as that,
 * others as Windows-1252. The two Windows-1252 functions share kHigh, and encoding undoes decoding
 * for each byte value.
 */
#include "platform/settings/TextCodec.h"

#include <QStringDecoder>

#include <array>

namespace tavix::settings {

namespace {
// 0x80-0x9F of Windows-1252; 0 marks the five unassigned bytes, which map
// to the C1 control of the same value as the system decoder does.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

constexpr char kBom[] = "\xEF\xBB\xBF";
}  // namespace

bool IsValidUtf8(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of keeping it for a next
    // call.
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder runs only when its result is turned into a QString, so this must come before
    // hasError().
    const QString s = dec.decode(bytes);
    (void)s;
    return !dec.hasError();
}

QString DecodeWindows1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // 0x80 gives U+20AC from the table; 0x81 has a 0 there and gives U+0081.
        if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0)
            out.append(QChar(kHigh[b - 0x80]));
        else
            out.append(QChar(static_cast<char16_t>(b)));
    }
    return out;
}

QByteArray EncodeWindows1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(static_cast<char>(u));
            continue;
        }
        // Stays '?' when no byte stands for the character. U+20AC matches index 0 and gives 0x80;
        // U+0081 matches the 0 at index 1 and gives 0x81.
        char b = '?';
        for (int i = 0; i < 32; ++i) {
            if (kHigh[static_cast<size_t>(i)] == u || (kHigh[static_cast<size_t>(i)] == 0 && u == 0x80 + i)) {
                b = static_cast<char>(0x80 + i);
                break;
            }
        }
        out.append(b);
    }
    return out;
}

QString DecodeText(const QByteArray& bytes, bool* utf8)
{
    const bool valid = IsValidUtf8(bytes);
    if (utf8)
        *utf8 = valid;
    if (!valid)
        return DecodeWindows1252(bytes);
    QByteArrayView view(bytes);
    if (view.startsWith(kBom))
        view = view.sliced(3);
    return QString::fromUtf8(view);
}

// The views point into `text`, which must outlive them unchanged. "a\r\n\r\nb" gives "a", "" and
// "b".
QList<QStringView> TextLines(const QString& text)
{
    QList<QStringView> lines;
    const qsizetype size = text.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = start;
        while (end < size && text.at(end) != u'\r' && text.at(end) != u'\n')
            ++end;
        lines.append(QStringView(text).mid(start, end - start));
        if (end + 1 < size && text.at(end) == u'\r' && text.at(end + 1) == u'\n')
            start = end + 2;
        else
            start = end + 1;
    }
    return lines;
}

}  // namespace tavix::settings
