#pragma once
// Numbered message texts of the interface language, and the translation of
// windows from message numbers.
//
// A message file holds one text per line: ";" in the first column marks a
// comment; the number stands in the first five columns (blanks allowed) and
// the text begins in the sixth. Numbers run from 1 to 32767; a later line for
// the same number wins.
//
// Widgets and actions carry their message numbers in dynamic properties, so
// that a language switch can translate them again by number:
//   msg         caption: window title (top-level window), QLabel, QAbstractButton,
//               QGroupBox, QDockWidget; QAction and QMenu take it as a menu
//               caption, with "&" put in front when the text has none
//   msgTip      tooltip of a widget or action
//   msgTabs     list of numbers: tab captions of a QTabWidget or QTabBar
//   msgTabTips  list of numbers: tab tooltips
//   msgHeaders  list of numbers: column headers of a QTreeWidget, QTableWidget
//               or any other item view
// Set them with SetMsg, SetMsgTip and SetMsgList so that the message-number
// check of the build finds every number used.

#include "platform/settings/MessageFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <initializer_list>

class QObject;
class QWidget;

namespace tavix {

inline constexpr int kMaxMessageNumber = 32767;

// texts: element 0 and every number without a line are ""; skippedLines
// counts the lines numbered above 32767, firstSkippedLine (1-based) is the
// first of them.
using MessageFile = settings::MessageFile;

// Parses the bytes of a message file: UTF-8 when valid, else Windows-1252; a
// UTF-8 byte-order mark is dropped; lines end at LF, CR or CRLF.
MessageFile ParseMessages(const QByteArray& bytes);

// Loads the message file of Glob().CodiceLingua from the install folder of
// CurrentPaths() into Glob().Messaggi.
void Message_Refresh();
// Loads the given file into Glob().Messaggi. A missing or unreadable file
// leaves only element 0 and is reported ("Module1.Message_Refresh"); lines
// numbered above 32767 are skipped and reported once. False after a report.
bool Message_Refresh(const QString& file);

// The text of message n, or n in decimal when it is missing or empty. A
// negative n is reported ("Module1.Mess") and gives "".
QString Mess(int n);

// Translates the window's title and every widget and action below it from
// their message-number properties. Objects without a number keep their text;
// a property that is not a number is skipped.
void LoadMessStrings(QWidget* window);

// The menu caption rule: "&" in front when the text has none.
QString MenuCaption(const QString& text);

// Property setters (see above).
void SetMsg(QObject* object, int number);
void SetMsgTip(QObject* object, int number);
void SetMsgList(QObject* object, const char* property, std::initializer_list<int> numbers);

}  // namespace tavix
