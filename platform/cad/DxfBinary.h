#pragma once
// Binary DXF: the same group codes and values as the text form, written as
// typed binary values after a sentinel. Read here into the text form, so that
// the import reads both through the same scan and within the same limits.

#include "platform/cad/NativeFile.h"

#include <QByteArray>

namespace cad {

// The sentinel a binary DXF starts with, its NUL included.
inline constexpr char kBinaryDxfSentinel[] = "AutoCAD Binary DXF\r\n\x1a";

bool isBinaryDxf(const QByteArray& data);

// How a group's value is written in binary: a NUL-terminated string, a
// chunk of bytes after its length byte, a little-endian double or integer.
enum class BinaryValue { Text, Chunk, Real, Int16, Int32, Int64, Bool, Unknown };
BinaryValue binaryValueOf(int code);

enum class BinaryDxf { Read, Damaged, TooLarge };

// The text form of a binary DXF, one group code and one value a line each.
// Damaged, with the reason in why, for a file cut short or a value of no
// known type; TooLarge for a text form beyond maxBytes.
BinaryDxf binaryDxfToText(const QByteArray& data, qint64 maxBytes, QByteArray& text, FileReason& why);

}  // namespace cad
