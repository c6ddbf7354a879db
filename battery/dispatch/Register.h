#pragma once
// Puts the dispatch dialogs in the shell's place: the firm's address for
// Tools > E-mail. Called once at start-up, before the main window runs; it
// also prepares the mail transport.

#include "platform/settings/SettingsStore.h"

namespace tavix::dispatch {

// store: where the sender's data and the mail account are kept.
void RegisterDispatch(const settings::SettingsStore& store = settings::SettingsStore());

}  // namespace tavix::dispatch
