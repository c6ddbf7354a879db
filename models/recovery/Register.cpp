/*
 * Fills the shell's recuperaModelli entry with a function that opens the recovery dialog.
 */
#include "models/recovery/Register.h"

#include "host/ShellWindows.h"
#include "models/recovery/frmRecuperaModelli.h"

namespace tavix::modelli {

void RegisterRecuperoModelli()
{
    ShellWindows().recuperaModelli = [](QWidget* owner) { MostraRecuperoModelli(owner); };
}

}  // namespace tavix::modelli
