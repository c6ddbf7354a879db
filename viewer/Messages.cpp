/*
 * Holds the numbered texts of the message file and puts them on a window's controls. SetMsg tags
 * an object with a number, MessageTable supplies the text, and LoadMessStrings walks the window
 * and joins the two. MessageNumber reads numbers both from the file and from the tags, so both
 * follow the same rules.
 */
#include "viewer/Messages.h"

#include "platform/settings/MessageFile.h"
#include "viewer/Configuration.h"
#include "viewer/ErrorBox.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include <cerrno>

namespace lintor {

namespace {

// A property as a message number; 0 when missing or not a number.
int number(const QObject* o, const char* name)
{
    const QVariant v = o->property(name);
    if (!v.isValid())
        return 0;
    const long long n = MessageNumber(v.toString());
    // Zero, negative and too large numbers all become 0, which callers take as no message.
    return n > 0 && n <= kMaxMessageNumber ? static_cast<int>(n) : 0;
}

// A button's caption keeps its "<<" or ">>" mark around the translated text.
QString buttonCaption(const QString& design, const QString& text)
{
    if (design.contains(QStringLiteral("<<")))
        return QStringLiteral("&<< ") + text;
    if (design.contains(QStringLiteral(">>")))
        return text + QStringLiteral(" &>>");
    return text;
}

}  // namespace

// Reads the number at the start of the field and stops at the first character that does not fit:
// "12abc" gives 12, and an empty field gives 0.
long long MessageNumber(QStringView field)
{
    qsizetype i = 0;
    while (i < field.size() && field.at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < field.size() && (field.at(i) == u'+' || field.at(i) == u'-')) {
        negative = field.at(i) == u'-';
        ++i;
    }
    // Digits with at most one point, kept as a whole mantissa and the count
    // of digits after the point, so that the rounding is exact.
    long long mantissa = 0;
    long long divisor = 1;
    bool point = false;
    for (; i < field.size(); ++i) {
        const QChar c = field.at(i);
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9' || mantissa > 100'000'000'000'000LL)  // longer input: no overflow
            break;
        mantissa = mantissa * 10 + (c.unicode() - u'0');
        if (point)
            divisor *= 10;
    }
    long long whole = mantissa / divisor;
    const long long rest = mantissa % divisor;
    // "2.5" is mantissa 25 over 10: whole 2, rest 5, an exact half, and 2 is even, so it stays 2.
    // "3.5" becomes 4 because 3 is odd.
    if (divisor > 1 && (2 * rest > divisor || (2 * rest == divisor && whole % 2 == 1)))
        ++whole;  // nearest, halves to even
    return negative ? -whole : whole;
}

void MessageTable::parse(const QByteArray& bytes)
{
    texts_ = tavix::settings::ParseMessageFile(bytes, MessageNumber, kMaxMessageNumber).texts;
}

bool MessageTable::load(const QString& path)
{
    // Drops the old texts before reading, so after a failed load mess gives each number as its own
    // text.
    texts_ = QStringList{QString()};
    const FileBytes file = ReadFileBytes(path);
    if (!file.ok) {
        ShowMessage(ErrorTextA(QStringLiteral("Module1.Message_Refresh"), file.number, file.description));
        return false;
    }
    parse(file.bytes);
    return true;
}

QString MessageTable::mess(int n) const
{
    if (n < 0) {
        ShowMessage(
            ErrorTextA(QStringLiteral("Module1.Mess"), EINVAL, QStringLiteral("Invalid message number %1").arg(n)));
        return QString();
    }
    if (n < texts_.size() && !texts_.at(n).isEmpty())
        return texts_.at(n);
    // A gap in the table shows as its number: a missing 42 appears as "42", never as an empty
    // caption.
    return QString::number(n);
}

void LoadMessStrings(QWidget* window, const MessageTable& messages)
{
    if (!window)
        return;
    if (const int n = number(window, "msg"); n > 0)
        window->setWindowTitle(messages.mess(n));
    // The search is recursive, so controls inside frames are translated too.
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    for (QWidget* w : controls) {
        const int n = number(w, "msg");
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (n > 0)
                label->setText(messages.mess(n));
            // Labels end here, so a msgTip on a label has no effect.
            continue;
        }
        if (n > 0) {
            if (auto* button = qobject_cast<QAbstractButton*>(w))
                button->setText(buttonCaption(button->text(), messages.mess(n)));
        }
        if (const int tip = number(w, "msgTip"); tip > 0)
            w->setToolTip(messages.mess(tip));
    }
}

// Changes nothing visible until LoadMessStrings next runs on the window.
void SetMsg(QObject* object, int n)
{
    object->setProperty("msg", n);
}

}  // namespace lintor
