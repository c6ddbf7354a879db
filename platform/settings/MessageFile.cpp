/*
 * Turns a numbered message file into a list indexed by message number, with the caller's `rule`
 * reading each number.
 */
#include "platform/settings/MessageFile.h"

#include "platform/settings/TextCodec.h"

namespace tavix::settings {

MessageFile ParseMessageFile(const QByteArray& bytes, MessageNumberRule rule, long long maxNumber)
{
    MessageFile out;
    out.texts.append(QString());
    const QString text = DecodeText(bytes);
    int lineNo = 0;
    for (const QStringView line : TextLines(text)) {
        ++lineNo;
        if (line.startsWith(u';'))
            continue;
        const long long n = rule(line.left(5));
        if (n <= 0)
            continue;
        if (n > maxNumber) {
            if (out.skippedLines++ == 0)
                out.firstSkippedLine = lineNo;
            continue;
        }
        const auto idx = static_cast<qsizetype>(n);
        // The list grows only as far as the highest number stored; the maxNumber check above
        // bounds it, and gaps hold empty strings.
        while (out.texts.size() <= idx)
            out.texts.append(QString());
        out.texts[idx] = line.mid(5).toString();
    }
    return out;
}

}  // namespace tavix::settings
