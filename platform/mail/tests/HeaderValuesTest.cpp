// Header values are built byte for byte. Invariants: apart from the folding
// of an encoded subject ("\r\n "), no value holds CR or LF; an encoded-word
// is at most 75 characters and decodes to whole UTF-8 characters; the date
// is English with a numeric offset whatever the locale.

#include "platform/mail/HeaderValues.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace tavix::mail;

namespace {

// The text an encoded subject stands for, each word checked on the way.
QString DecodeSubject(const QByteArray& encoded)
{
    QByteArray utf8;
    for (const QByteArray& word : encoded.split('\n')) {
        QByteArray w = word;
        if (w.endsWith('\r'))
            w.chop(1);
        if (w.startsWith(' '))
            w.remove(0, 1);
        EXPECT_LE(w.size(), 75) << w.constData();
        EXPECT_TRUE(w.startsWith("=?UTF-8?B?") && w.endsWith("?=")) << w.constData();
        const QByteArray bytes = QByteArray::fromBase64(w.mid(10, w.size() - 12));
        // Each word holds whole characters.
        EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes);
        EXPECT_FALSE(QString::fromUtf8(bytes).contains(QChar::ReplacementCharacter));
        utf8 += bytes;
    }
    return QString::fromUtf8(utf8);
}

}  // namespace

TEST(EncodeSubject, PrintableAsciiStaysAsItIs)
{
    EXPECT_EQ(EncodeSubject(QStringLiteral("Invio disegno a Zebo")), "Invio disegno a Zebo");
    EXPECT_EQ(EncodeSubject(QString()), "");
}

TEST(EncodeSubject, OtherTextBecomesEncodedWords)
{
    const QString cases[] = {
        QStringLiteral("Invio perch\u00E9 \u00E8 pronto"),
        QString(40, QChar(0x00E8)),                                  // 80 bytes: two words
        QStringLiteral("\u20AC").repeated(31),                       // three-byte characters across a split
        QStringLiteral("Quadro \U0001F600 elettrico ").repeated(6),  // four-byte characters
        QStringLiteral("Oggetto\r\nBcc: altri@example.com"),         // a line break is not passed raw
        QStringLiteral("tab\there"),
    };
    for (const QString& subject : cases) {
        const QByteArray encoded = EncodeSubject(subject);
        EXPECT_EQ(DecodeSubject(encoded), subject) << encoded.constData();
        // Line breaks only as the folding between words.
        EXPECT_FALSE(QByteArray(encoded).replace("\r\n ", "").contains('\r'));
        EXPECT_FALSE(QByteArray(encoded).replace("\r\n ", "").contains('\n'));
    }
    EXPECT_EQ(EncodeSubject(QString(40, QChar(0x00E8))).count("=?UTF-8?B?"), 2);
    EXPECT_EQ(EncodeSubject(QStringLiteral("Perch\u00E9")), "=?UTF-8?B?UGVyY2jDqQ==?=");
}

TEST(MailDate, EnglishNamesAndNumericOffsetInAnyLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    const QDateTime when(QDate(2024, 10, 1), QTime(14, 5, 9), QTimeZone(2 * 3600));
    EXPECT_EQ(MailDate(when), "Tue, 01 Oct 2024 14:05:09 +0200");
    const QDateTime west(QDate(2025, 2, 3), QTime(8, 0, 0), QTimeZone(-(5 * 3600 + 30 * 60)));
    EXPECT_EQ(MailDate(west), "Mon, 03 Feb 2025 08:00:00 -0530");
    QLocale::setDefault(saved);
}

TEST(MessageId, RandomPartAtTheSendersDomain)
{
    const QRegularExpression form(QStringLiteral("^<[0-9a-f]{32}\\.[0-9]+@example\\.com>$"));
    const QByteArray a = MessageId(QStringLiteral("mario.rossi@example.com"));
    const QByteArray b = MessageId(QStringLiteral("mario.rossi@example.com"));
    EXPECT_TRUE(form.match(QString::fromLatin1(a)).hasMatch()) << a.constData();
    EXPECT_NE(a, b);
    // No plain host name after the "@": the id still has a valid form.
    for (const QString& sender : {QStringLiteral("senza-chiocciola"), QStringLiteral("a@"), QStringLiteral("a@b c"),
                                  QStringLiteral("a@b\r\nX: y"), QStringLiteral("a@citt\u00E0.it")}) {
        const QByteArray id = MessageId(sender);
        EXPECT_TRUE(id.endsWith("@localhost>")) << id.constData();
        EXPECT_FALSE(id.contains('\r') || id.contains('\n') || id.contains(' '));
    }
}

TEST(Disposizione, QuotedOnlyForPlainAsciiElsePercentEncoded)
{
    const struct {
        QString name;
        QByteArray value;
    } cases[] = {
        {QStringLiteral("Quadro 1.tvx"), "attachment; filename=\"Quadro 1.tvx\""},
        {QStringLiteral("Batteria citt\u00E0.tvz"), "attachment; filename*=UTF-8''Batteria%20citt%C3%A0.tvz"},
        {QStringLiteral("a\"b.tvx"), "attachment; filename*=UTF-8''a%22b.tvx"},
        {QStringLiteral("a\\b.tvx"), "attachment; filename*=UTF-8''a%5Cb.tvx"},
        {QStringLiteral("a\r\nX-Injected: 1.tvx"), "attachment; filename*=UTF-8''a%0D%0AX-Injected%3A%201.tvx"},
        {QStringLiteral("x;y=(1)%'.tvx"), "attachment; filename=\"x;y=(1)%'.tvx\""},
        {QStringLiteral("n\u00B0 1;'%.tvx"), "attachment; filename*=UTF-8''n%C2%B0%201%3B%27%25.tvx"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Disposizione(c.name), c.value) << c.name.toStdString();
}
