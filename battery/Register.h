#pragma once
// Puts the battery window in the shell's place (File > "Crea Batteria" and
// the toolbar's "Batteria"). Called once at start-up, before the main
// window runs.

namespace tavix::batteria {

void RegisterBatteryWindows();

}  // namespace tavix::batteria
