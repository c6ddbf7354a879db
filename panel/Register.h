#pragma once
// Puts the panel designer's windows in the shell's place: the cabinet
// catalogue for File > New and the panel window. Called once at start-up,
// before the main window runs.

#include "platform/settings/SettingsStore.h"

namespace tavix::panel {

// store: where the panel windows keep their per-user choices (the origin).
void RegisterPanelWindows(const settings::SettingsStore& store = settings::SettingsStore());

}  // namespace tavix::panel
