/*
 * Turns a subject, a date, a sender address and an attachment name into header text for a message.
 * Subjects and names in printable ASCII stay readable, while others are encoded so that only ASCII
 * comes out. The public functions do not depend on each other and may be called in any order.
 */
#include "platform/mail/HeaderValues.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace tavix::mail {

namespace {

bool IsPrintableAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

// Bytes of the UTF-8 sequence that starts with `lead`.
int SequenceLength(unsigned char lead)
{
    // Tested from the longest down; toUtf8 gives well-formed text, so a continuation byte is never
    // met as a lead.
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

}  // namespace

QByteArray EncodeSubject(const QString& subject)
{
    if (IsPrintableAscii(subject))
        return subject.toLatin1();

    static const QByteArray head = "=?UTF-8?B?";
    static const QByteArray tail = "?=";
    // 75 characters per word: 12 for the frame, 63 for base64, which holds
    // 15 whole groups of 3 bytes = 45 bytes of text.
    constexpr int kMaxChunk = 45;
    const QByteArray utf8 = subject.toUtf8();
    QByteArray out;
    int pos = 0;
    while (pos < utf8.size()) {
        int end = pos;
        while (end < utf8.size()) {
            const int len = SequenceLength(static_cast<unsigned char>(utf8[end]));
            // Example: 30 letters "à" are 60 bytes; 22 of them make 44 and the next would make 46,
            // so the two words hold 44 and 16 bytes.
            if (end + len - pos > kMaxChunk)
                break;
            end += len;
        }
        // Decoders drop the blank between neighbouring encoded words, so folding adds nothing to
        // the subject.
        if (!out.isEmpty())
            out += "\r\n ";
        out += head + utf8.mid(pos, end - pos).toBase64() + tail;
        pos = end;
    }
    return out;
}

QByteArray MailDate(const QDateTime& when)
{
    // Qt leaves the day's name out; it is English whatever the locale.
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    const int day = when.date().dayOfWeek();
    const QByteArray rest = when.toString(Qt::RFC2822Date).toLatin1();
    // dayOfWeek gives 1 for Monday to 7 for Sunday, and 0 for an invalid date, which gets no name.
    return day >= 1 && day <= 7 ? QByteArray(days[day - 1]) + ", " + rest : rest;
}

QByteArray MessageId(const QString& senderAddress)
{
    static const QRegularExpression plainHost(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    const qsizetype at = senderAddress.lastIndexOf(QLatin1Char('@'));
    QString domain = at >= 0 ? senderAddress.mid(at + 1).trimmed() : QString();
    // An address without "@" leaves the domain empty, which fails the pattern as well.
    if (!plainHost.match(domain).hasMatch())
        domain = QStringLiteral("localhost");

    quint64 random[2];
    QRandomGenerator::system()->fillRange(random);
    const QByteArray unique = QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex() + '.'
                              + QByteArray::number(QDateTime::currentMSecsSinceEpoch());
    return '<' + unique + '@' + domain.toLatin1() + '>';
}

QByteArray Disposizione(const QString& name)
{
    // A quote would end the quoted form and a backslash would escape the next character; a"b.pdf
    // is sent as a%22b.pdf.
    if (IsPrintableAscii(name) && !name.contains(QLatin1Char('"')) && !name.contains(QLatin1Char('\\')))
        return "attachment; filename=\"" + name.toLatin1() + '"';
    // RFC 2231 attr-char: everything else is percent-encoded.
    return "attachment; filename*=UTF-8''" + name.toUtf8().toPercentEncoding("!#$&+^`|");
}

}  // namespace tavix::mail
