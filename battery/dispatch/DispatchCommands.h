#pragma once
// The two doors the drawing windows use: the general data dialog, and the
// sending of a saved file to the firm (general data with the date required,
// then the mail dialog). Each works on the job data of the window's own
// document, and sets that document's flag of unsaved changes when the user
// changes the general data.

#include "core/VarGlob.h"
#include "platform/settings/SettingsStore.h"

#include <QString>

class QWidget;

namespace tavix::dispatch {

// Shows the general data dialog over the sender's data and `lavoro`; true
// when the user confirmed it.
bool MostraDatiGenerali(QWidget* parent, DatiLavoro& lavoro, bool& modificato, bool dataObbligatoria);

// General data with the date required; when confirmed, the mail dialog
// with `allegato` as its attachment.
void InviaAllaDitta(QWidget* parent, DatiLavoro& lavoro, bool& modificato, const QString& allegato);

// The per-user store these dialogs keep the sender's data and the mail
// account in; set once at start-up (tests set a temporary one).
settings::SettingsStore& ImpostazioniUtente();

}  // namespace tavix::dispatch
