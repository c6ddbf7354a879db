#pragma once
// The program's title and version, as shown in captions and boxes.

#include <QString>

namespace tavix {

// "Tavix": the title of the program and of every error box.
QString ProgramTitle();
// Major, minor and revision joined with ".".
QString ProgramVersion();
// The main window's caption: "Tavix " and the version.
QString MainCaption();

}  // namespace tavix
