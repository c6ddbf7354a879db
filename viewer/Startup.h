#pragma once
// Lintor's program-wide state and the start-up checks that run before any
// window: the start-up argument, the configuration, the message file of the
// language and the busbar table.

#include "viewer/BusbarTable.h"
#include "viewer/Configuration.h"
#include "viewer/Messages.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lintor {

struct Lintor {
    QString programFolder;
    QString fileIni;  // programFolder + "/zebo.INI"
    Configuration config;
    MessageTable messaggi;
    DocumentFolder documents;
    QList<BusbarEntry> sbarre;  // the table's entries in file order
};

// The refusal shown when the program is started without its argument; in
// Italian whatever the language, since nothing has been read yet.
inline const QString kRefusal = QStringLiteral(
    "Questo programma \u00E8 parte integrante di Celerix. Non pu\u00F2 essere lanciato indipendentemente");

// Runs the checks for the program folder and the program's arguments (after
// its own path) and fills state. Each failure shows its message and gives
// false: the program then ends without a window. A message file that cannot
// be read is reported and the checks go on.
bool StartupChecks(Lintor& state, const QString& programFolder, const QStringList& arguments);

}  // namespace lintor
