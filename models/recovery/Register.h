#pragma once
// Puts the models recovery dialog in the shell's place of Archivi >
// "Recupera modelli da versioni precedenti". Called once at start-up.

namespace tavix::modelli {

void RegisterRecuperoModelli();

}  // namespace tavix::modelli
