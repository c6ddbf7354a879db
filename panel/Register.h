#pragma once
// Puts the panel designer's windows in the shell's place: the cabinet
// catalogue for File > New and the panel window. Called once at start-up,
// before the main window runs.

namespace tavix::panel {

void RegisterPanelWindows();

} // namespace tavix::panel
