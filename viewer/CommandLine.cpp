/*
 * Joins the program's arguments into one line, splits that line at its first "/" and tests whether
 * the part before it is the start-up argument.
 */
#include "viewer/CommandLine.h"

namespace lintor {

namespace {
// Leading and trailing blanks removed (blanks only, as the switchboard
// program writes the line).
QString trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin).toString();
}
}  // namespace

QString JoinArguments(const QStringList& arguments)
{
    return arguments.join(u' ');
}

QStringList GetCommandLine(const QString& programPath, const QString& line)
{
    if (line.isEmpty())
        return {programPath};
    const qsizetype slash = line.indexOf(u'/');
    // Covers both no "/" (-1) and a leading one (0). "DaCX /x" has it at 5 and gives "DaCX" and
    // "/x".
    if (slash <= 0)
        return {programPath, line};
    return {programPath, trimBlanks(QStringView(line).left(slash)), trimBlanks(QStringView(line).mid(slash))};
}

bool IsStartupCommand(const QStringList& split)
{
    // The size is tested first because an empty line leaves only the program's path in the list.
    return split.size() >= 2 && split.at(1) == kStartupArgument;
}

}  // namespace lintor
