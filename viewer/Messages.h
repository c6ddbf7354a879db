#pragma once
// Lintor's numbered messages and the translation of its windows.
//
// A line's number is the numeric value of its first five characters: leading
// blanks skipped, an optional sign, digits and one decimal point, ending at
// the first character that cannot continue the number; it is rounded to the
// nearest whole number, halves to even. Exponent and hexadecimal forms are
// not read. Numbers run from 1 to 99999.
//
// Widgets carry their message number in the "msg" property (set it with
// SetMsg, so that the message check of the tests finds every number used).

#include <QString>
#include <QStringList>
#include <QStringView>

class QObject;
class QWidget;

namespace lintor {

inline constexpr long long kMaxMessageNumber = 99999;

// The number a line's number field holds; 0 when it holds none.
long long MessageNumber(QStringView field);

class MessageTable {
public:
    // Loads the file in place of the texts held. A file that cannot be
    // opened or read is reported ("Module1.Message_Refresh") and leaves the
    // texts read so far (none when it did not open); false then.
    bool load(const QString& path);
    // Parses the bytes of a message file in place of the texts held.
    void parse(const QByteArray& bytes);

    // The text of message n, or n in decimal when there is none or it is
    // empty. A negative n is reported ("Module1.Mess") and gives "".
    QString mess(int n) const;

    const QStringList& texts() const { return texts_; }

private:
    QStringList texts_{QString()};
};

// Translates the window: its title and its labels' and buttons' captions
// from their "msg" property, buttons' tooltips from "msgTip". A window or
// control without a number keeps its design text.
void LoadMessStrings(QWidget* window, const MessageTable& messages);

void SetMsg(QObject* object, int number);

}  // namespace lintor
