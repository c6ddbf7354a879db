/*
 * Copies the given store into the one the dispatch dialogs share, and hooks the firm's address
 * dialog into the shell.
 */
#include "battery/dispatch/Register.h"

#include "battery/dispatch/DispatchCommands.h"
#include "battery/dispatch/frmOptInternet.h"
#include "host/ShellWindows.h"

namespace tavix::dispatch {

void RegisterDispatch(const settings::SettingsStore& store)
{
    ImpostazioniUtente() = store;
    ShellWindows().indirizzoZebo = [](QWidget* owner) { MostraIndirizzoDitta(owner); };
}

}  // namespace tavix::dispatch
