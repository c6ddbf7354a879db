#pragma once
// The mail account of this user, kept in the per-user store ("Tavix",
// section "Posta"), and the log-on state of the run: the password, held in
// memory only, and whether a log-on failed.

#include "platform/mail/MailAccount.h"
#include "platform/mail/Password.h"
#include "platform/settings/SettingsStore.h"

namespace tavix::dispatch {

// The stored account; an empty sender takes mittente (the general data's e-mail).
mail::MailAccount LeggiConto(const settings::SettingsStore& store, const QString& mittente);
// Stores the account (never the password); false when the store cannot be written.
bool ScriviConto(settings::SettingsStore& store, const mail::MailAccount& conto);

// The password given in this run; empty until the log-on dialog takes one.
mail::Password& PasswordDellaSessione();

// True when the log-on dialog must show before a send: the account is not
// usable as stored, its user name has no password in this run, or a log-on
// of this run failed.
bool AccessoNecessario(const mail::MailAccount& conto);

// A failure while connecting or logging on: the password is forgotten and
// the log-on dialog shows at the next send.
void AccessoFallito();
// The account accepted by the log-on dialog: no longer asked until a failure.
void AccessoConfermato(const mail::Password& password);
// Back to the state at start-up (tests).
void DimenticaAccesso();

}  // namespace tavix::dispatch
