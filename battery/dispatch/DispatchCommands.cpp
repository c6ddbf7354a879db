/*
 * Runs the dispatch dialogs modally over the caller's job data, with one settings store shared by
 * them. Sending goes through the general data first, and the mail dialog opens only after these
 * are confirmed.
 */
#include "battery/dispatch/DispatchCommands.h"

#include "battery/dispatch/frmDatigen.h"
#include "battery/dispatch/frmMail.h"

namespace tavix::dispatch {

settings::SettingsStore& ImpostazioniUtente()
{
    static settings::SettingsStore store;
    return store;
}

bool MostraDatiGenerali(QWidget* parent, DatiLavoro& lavoro, bool& modificato, bool dataObbligatoria)
{
    frmDatigen d(lavoro, modificato, ImpostazioniUtente(), parent);
    // Must be set before exec(), as OK checks it.
    d.DataObbligatoria = dataObbligatoria;
    d.exec();
    return d.Risposta();
}

void InviaAllaDitta(QWidget* parent, DatiLavoro& lavoro, bool& modificato, const QString& allegato)
{
    if (!MostraDatiGenerali(parent, lavoro, modificato, true))
        return;
    frmMail d(lavoro, modificato, ImpostazioniUtente(), parent);
    d.Allegato = allegato;
    d.exec();
}

}  // namespace tavix::dispatch
