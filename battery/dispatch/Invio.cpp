/*
 * Opens the general data dialog with the date required and, only when it is confirmed, the mail
 * dialog with the attachment. Both work on the same settings store, created at the first call.
 */
#include "battery/dispatch/Invio.h"

#include "battery/dispatch/frmDatigen.h"
#include "battery/dispatch/frmMail.h"

namespace tavix::dispatch {

settings::SettingsStore& ImpostazioniUtente()
{
    static settings::SettingsStore store;
    return store;
}

bool MostraDatiGenerali(QWidget* parent, bool dataObbligatoria)
{
    frmDatigen d(ImpostazioniUtente(), parent);
    d.DataObbligatoria = dataObbligatoria;
    d.exec();
    return d.Risposta();
}

void InviaAllaDitta(QWidget* parent, const QString& allegato)
{
    if (!MostraDatiGenerali(parent, true))
        return;
    frmMail d(ImpostazioniUtente(), parent);
    // Handed over before exec(), which returns only when the dialog closes.
    d.Allegato = allegato;
    d.exec();
}

}  // namespace tavix::dispatch
