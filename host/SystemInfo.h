#pragma once
// System information for the about box: program, libraries, operating
// system, regional settings, folders, and whether the program's files are
// where it looks for them.

#include <QList>
#include <QPair>
#include <QString>

class QWidget;

namespace tavix {

struct ProgramPaths;
struct VarGlob;

using InfoRows = QList<QPair<QString, QString>>;

// The rows shown, label and value, in the current language.
InfoRows SystemInfoRows(const ProgramPaths& paths, const VarGlob& g);

// Shows the rows in a modal dialog; with nothing to show, the fixed
// "not available" message instead.
void StartSysInfo(QWidget* parent);

// The text shown when no information is available.
QString SysInfoUnavailableText();

}  // namespace tavix
