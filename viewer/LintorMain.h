#pragma once
// Lintor's start: the checks, then the document window, shown and not modal.

#include <QString>
#include <QStringList>

#include <memory>

namespace lintor {

struct Lintor;
class FrmVoltaris;

// Runs the start-up checks for the program folder and the arguments after
// the program's path; on success reads nothing more and shows the document
// window. Null after a refusal, whose message has been shown.
std::unique_ptr<FrmVoltaris> Main(Lintor& state, const QString& programFolder, const QStringList& arguments);

}  // namespace lintor
