#pragma once
// Puts the model editor in the shell's place (Archivi > Modelli and the
// main toolbar's "Modelli") and gives the figure list its dialogs. Called
// once at start-up, before the main window runs.

namespace tavix::modelli {

void RegisterModelEditor();

}  // namespace tavix::modelli
