#pragma once
// The line loop shared by the numbered message files of both programs.
//
// One message per line: ";" in the first column marks a comment; the first
// five characters hold the number, read by the program's own rule; the text
// is the rest of the line from the sixth character (empty when the line is
// shorter). A number not above 0 makes the line ignored; a later line for
// the same number wins.

#include <QByteArray>
#include <QStringList>
#include <QStringView>

namespace tavix::settings {

// The number held by a line's first five characters (or fewer, when the
// line is shorter).
using MessageNumberRule = long long (*)(QStringView numberField);

struct MessageFile {
    QStringList texts;         // element 0 and every number without a line: ""
    int skippedLines = 0;      // lines whose number exceeds the maximum
    int firstSkippedLine = 0;  // 1-based line number of the first of them
};

// Decodes the bytes (UTF-8 when valid, else Windows-1252; lines end at LF, CR
// or CRLF) and stores each line's text at its number. Lines numbered above
// maxNumber are skipped and counted.
MessageFile ParseMessageFile(const QByteArray& bytes, MessageNumberRule rule, long long maxNumber);

}  // namespace tavix::settings
