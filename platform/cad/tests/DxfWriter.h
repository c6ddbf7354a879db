#pragma once
// Small DXF files for tests, from their groups written "code|value|...",
// in text or in binary.

#include "platform/cad/DxfBinary.h"

#include <QByteArray>
#include <QList>

#include <cstring>
#include <string>

namespace cad::test {

// A text DXF of the given sections' groups; an empty one is left out (the
// entities section is always there).
inline QByteArray dxf(const std::string& header, const std::string& blocks, const std::string& entities,
                      const std::string& tables = {})
{
    std::string s;
    auto section = [&](const char* name, const std::string& body, bool always) {
        if (body.empty() && !always)
            return;
        s += std::string("0|SECTION|2|") + name + "|" + body + "0|ENDSEC|";
    };
    section("HEADER", header, false);
    section("TABLES", tables, false);
    section("BLOCKS", blocks, false);
    section("ENTITIES", entities, true);
    s += "0|EOF|";
    for (char& c : s)
        if (c == '|')
            c = '\n';
    return QByteArray::fromStdString(s);
}

// The same groups in binary: two-byte group codes (R13 and later) or one
// byte (earlier files).
inline QByteArray binaryDxf(const QByteArray& text, bool wideCodes)
{
    QByteArray out(kBinaryDxfSentinel, sizeof kBinaryDxfSentinel);
    auto little = [&](unsigned long long v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const int code = lines[i].trimmed().toInt();
        const QByteArray value = lines[i + 1];
        if (wideCodes) {
            little(static_cast<unsigned>(code), 2);
        } else if (code < 255) {
            little(static_cast<unsigned>(code), 1);
        } else {
            little(255, 1);
            little(static_cast<unsigned>(code), 2);
        }
        switch (binaryValueOf(code)) {
        case BinaryValue::Real: {
            const double d = value.toDouble();
            unsigned long long bits;
            std::memcpy(&bits, &d, sizeof bits);
            little(bits, 8);
            break;
        }
        case BinaryValue::Int16: little(static_cast<unsigned long long>(value.toLongLong()), 2); break;
        case BinaryValue::Int32: little(static_cast<unsigned long long>(value.toLongLong()), 4); break;
        case BinaryValue::Int64: little(static_cast<unsigned long long>(value.toLongLong()), 8); break;
        case BinaryValue::Bool: little(static_cast<unsigned long long>(value.toLongLong()), 1); break;
        case BinaryValue::Chunk: {
            const QByteArray bytes = QByteArray::fromHex(value);
            little(static_cast<unsigned long long>(bytes.size()), 1);
            out.append(bytes);
            break;
        }
        default: out.append(value).append('\0'); break;
        }
    }
    return out;
}

}  // namespace cad::test
