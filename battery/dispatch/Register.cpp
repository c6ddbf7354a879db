#include "battery/dispatch/Register.h"

#include "battery/dispatch/DispatchCommands.h"
#include "battery/dispatch/frmOptInternet.h"
#include "host/ShellWindows.h"
#include "platform/mail/SmtpSend.h"

namespace tavix::dispatch {

void RegisterDispatch(const settings::SettingsStore& store)
{
    mail::InitMailTransport();
    ImpostazioniUtente() = store;
    ShellWindows().indirizzoZebo = [](QWidget* owner) { MostraIndirizzoDitta(owner); };
}

}  // namespace tavix::dispatch
