#pragma once
// The program's start: splash, settings, zebo.INI, help file, projects
// folder, messages, both databases, the personal models, the main window.

#include "core/ProgramPaths.h"

#include <QString>

#include <memory>

namespace tavix {

class MDIForm1;

struct StartupOptions {
    ProgramRoots roots;         // program, data and projects folders
    QString settingsRoot;       // per-user settings store; "" = the user's configuration folder
    bool waitForSplash = true;  // false: close the splash as soon as the main window is ready
};

// The roots and settings of a normal run: the executable's folder, the
// user's data and configuration folders.
StartupOptions DefaultStartupOptions();

// Runs the start-up and shows the main window. Returns nullptr when the
// program must end (the reason has been shown): zebo.INI could not be read,
// or a database could not be opened ("Module1.Main").
std::unique_ptr<MDIForm1> Main(const StartupOptions& options);

}  // namespace tavix
