#pragma once
// Lintor's command line: the fixed start-up argument that the switchboard
// program passes, optionally followed by an option that begins with "/",
// which Lintor ignores.

#include <QString>
#include <QStringList>

namespace lintor {

inline const QString kStartupArgument = QStringLiteral("DaCX");

// The command line as one text: the program's arguments joined with single
// blanks.
QString JoinArguments(const QStringList& arguments);

// The program's path, then the argument and the option when the line has
// them. No "/" on the line, or "/" first: the argument is the whole line
// unchanged. Otherwise the argument is the trimmed text before the first "/"
// and the option the trimmed text from it.
QStringList GetCommandLine(const QString& programPath, const QString& line);

// True when the split line's argument is exactly the start-up argument.
bool IsStartupCommand(const QStringList& split);

}  // namespace lintor
