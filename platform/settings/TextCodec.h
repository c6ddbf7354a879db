#pragma once
// Text files written by hand on either platform: UTF-8 when the bytes are
// valid UTF-8, otherwise the Western Windows code page.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

namespace tavix::settings {

// True when the bytes form valid UTF-8 (plain ASCII included).
bool IsValidUtf8(const QByteArray& bytes);

// Decodes UTF-8 when valid, else Windows-1252. A UTF-8 byte-order mark is
// dropped. utf8 (optional) tells which decoding was used.
QString DecodeText(const QByteArray& bytes, bool* utf8 = nullptr);

// Windows-1252: Latin-1 except 0x80-0x9F, which hold typographic marks.
QString DecodeWindows1252(const QByteArray& bytes);
// Characters outside the code page become '?'.
QByteArray EncodeWindows1252(const QString& text);

// The lines of a text: each ends at CRLF, LF or CR; a final line break makes
// no extra empty line. The views point into text.
QList<QStringView> TextLines(const QString& text);

}  // namespace tavix::settings
