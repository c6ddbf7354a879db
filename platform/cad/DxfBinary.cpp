/*
 * Recognises a binary DXF file by its sentinel and rewrites it as text DXF, one line for each
 * group code and one for its value. The converter steps a bounds-checked cursor over the bytes;
 * each code selects a value type, and the type fixes how many bytes to take and how to print them.
 * Callers test for the sentinel first, because the converter skips it without looking. Conversion
 * ends at the EOF group, at the end of the data, at a damaged group or once the text outgrows the
 * caller's limit.
 */
#include "platform/cad/DxfBinary.h"

#include "platform/cad/EngineTexts.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace cad {

namespace {

constexpr int kSentinelSize = sizeof kBinaryDxfSentinel;  // with its NUL

using Type = BinaryValue;

}  // namespace

// The stream carries no type tags, so a wrong answer here would misalign every group after it. The
// ranges do not overlap, so the order of the tests is free; 1004 is left out of the text ranges
// because it holds a chunk.
BinaryValue binaryValueOf(int c)
{
    auto in = [c](int a, int b) { return c >= a && c <= b; };
    if (in(0, 9) || in(100, 109) || in(300, 309) || in(320, 369) || in(390, 399) || in(410, 419) || in(430, 439)
        || in(470, 481) || c == 999 || in(1000, 1003) || in(1005, 1009))
        return Type::Text;
    if (in(310, 319) || c == 1004)
        return Type::Chunk;
    if (in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059))
        return Type::Real;
    if (in(60, 79) || in(170, 179) || in(270, 289) || in(370, 389) || in(400, 409) || in(1060, 1070))
        return Type::Int16;
    if (in(90, 99) || in(420, 429) || in(440, 459) || c == 1071)
        return Type::Int32;
    if (in(160, 169))
        return Type::Int64;
    if (in(290, 299))
        return Type::Bool;
    return Type::Unknown;
}

namespace {

// Cursor over bytes it does not own: the array must outlive it unchanged. Reading, peeking and
// skipping check nothing, so has() must come first; text() does its own check.
class Reader {
public:
    explicit Reader(const QByteArray& d)
        : p_(reinterpret_cast<const unsigned char*>(d.constData())), end_(p_ + d.size())
    {}

    bool has(std::ptrdiff_t n) const { return end_ - p_ >= n; }
    void skip(std::ptrdiff_t n) { p_ += n; }
    std::uint64_t little(int bytes)
    {
        std::uint64_t v = 0;
        // Built by value, so the host's byte order does not matter: bytes 34 12 give 0x1234.
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<std::uint64_t>(p_[i]) << (8 * i);
        p_ += bytes;
        return v;
    }
    unsigned char peek(std::ptrdiff_t at) const { return p_[at]; }
    // A NUL-terminated string; false when the file ends first.
    bool text(const unsigned char*& b, const unsigned char*& e)
    {
        const void* nul = std::memchr(p_, 0, static_cast<std::size_t>(end_ - p_));
        if (!nul)
            return false;
        // The range points into the data and excludes the NUL; an empty string gives b == e. On
        // failure the cursor has not moved.
        b = p_;
        e = static_cast<const unsigned char*>(nul);
        p_ = e + 1;
        return true;
    }

private:
    const unsigned char* p_;
    const unsigned char* end_;
};

}  // namespace

bool isBinaryDxf(const QByteArray& data)
{
    return data.size() >= kSentinelSize && std::memcmp(data.constData(), kBinaryDxfSentinel, kSentinelSize) == 0;
}

BinaryDxf binaryDxfToText(const QByteArray& data, qint64 maxBytes, QByteArray& text, FileReason& why)
{
    Reader r(data);
    r.skip(kSentinelSize);
    // Files before R13 give each group code in one byte (255 for a two-byte
    // code following); later ones in two. The first group, (0, "SECTION"),
    // tells which.
    const bool wideCodes = r.has(2) && r.peek(0) == 0 && r.peek(1) == 0;
    text.clear();
    // Text usually outgrows its binary form; the cap keeps a big file from reserving much beyond
    // the limit.
    text.reserve(static_cast<qsizetype>(std::min<qint64>(data.size() * 2LL, maxBytes + 1)));
    std::size_t pairs = 0;
    auto cut = [&] {
        why = {cad::text::DxfBinaryCut, {QString::number(pairs)}};
        return BinaryDxf::Damaged;
    };
    // Holds the longest number printed here: a shortest-form double needs at most 24 characters, a
    // 64-bit integer 20.
    char buf[40];
    while (r.has(1)) {
        ++pairs;  // the group being read
        int code = 0;
        if (wideCodes) {
            if (!r.has(2))
                return cut();
            code = static_cast<int>(r.little(2));
        } else {
            code = static_cast<int>(r.little(1));
            // For example, FF E8 03 is code 1000.
            if (code == 255) {
                if (!r.has(2))
                    return cut();
                code = static_cast<int>(r.little(2));
            }
        }
        const auto n = std::to_chars(buf, buf + sizeof buf, code).ptr - buf;
        text.append(buf, n).append('\n');
        const Type t = binaryValueOf(code);
        switch (t) {
        case Type::Text: {
            const unsigned char *b, *e;
            if (!r.text(b, e))
                return cut();
            const qsizetype start = text.size();
            text.append(reinterpret_cast<const char*>(b), e - b);
            // A line break inside a value would split it into two lines.
            for (qsizetype i = start; i < text.size(); ++i)
                if (text[i] == '\n' || text[i] == '\r')
                    text[i] = ' ';
            // Compares the bytes in the data, not the copy. This return bypasses the shared
            // newline below, so it adds its own; bytes after the marker are ignored.
            if (code == 0
                && std::string_view(reinterpret_cast<const char*>(b), static_cast<std::size_t>(e - b)) == "EOF") {
                text.append('\n');
                return BinaryDxf::Read;
            }
            break;
        }
        case Type::Chunk: {
            if (!r.has(1))
                return cut();
            // A one-byte length, so at most 255 bytes or 510 hex digits; zero gives an empty line.
            const int len = static_cast<int>(r.little(1));
            if (!r.has(len))
                return cut();
            static const char hex[] = "0123456789ABCDEF";
            for (int i = 0; i < len; ++i) {
                const unsigned char c = r.peek(i);
                text.append(hex[c >> 4]).append(hex[c & 15]);
            }
            r.skip(len);
            break;
        }
        case Type::Real: {
            if (!r.has(8))
                return cut();
            const std::uint64_t bits = r.little(8);
            double d;
            std::memcpy(&d, &bits, sizeof d);
            // Without a precision, to_chars writes the shortest form that reads back as the same
            // double, whatever the locale.
            text.append(buf, std::to_chars(buf, buf + sizeof buf, d).ptr - buf);
            break;
        }
        case Type::Int16:
        case Type::Int32:
        case Type::Int64:
        case Type::Bool: {
            const int bytes = t == Type::Int16 ? 2 : t == Type::Int32 ? 4 : t == Type::Int64 ? 8 : 1;
            if (!r.has(bytes))
                return cut();
            const std::uint64_t u = r.little(bytes);
            // Sign-extended from its width.
            const int shift = 64 - 8 * bytes;
            // Int16 bytes FE FF give 65534; shifted up and back by 48 that is -2. A Bool stays
            // unsigned, so FF prints 255.
            const long long v =
                t == Type::Bool ? static_cast<long long>(u) : static_cast<long long>(u << shift) >> shift;
            text.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr - buf);
            break;
        }
        case Type::Unknown:
            // Without a type the value's length is unknown, so the next group cannot be found.
            why = {cad::text::DxfBinaryUnknownCode, {QString::number(code), QString::number(pairs)}};
            return BinaryDxf::Damaged;
        }
        text.append('\n');
        // Checked after each whole pair, so the text can pass the limit by one pair and stays
        // partly filled on this return.
        if (text.size() > maxBytes) {
            why = {};
            return BinaryDxf::TooLarge;
        }
    }
    // No EOF marker: the text scan says so.
    return BinaryDxf::Read;
}

}  // namespace cad
