/*
 * Reads and writes the mail account through the settings store, and holds the run's log-on state
 * in two function-local statics, a password and a failure flag. AccessoNecessario consults both
 * before a send. The three functions after it change both together, so a failure leaves no
 * password behind and a confirmed log-on clears the failure.
 */
#include "battery/dispatch/ContoPosta.h"

namespace tavix::dispatch {

namespace {

const QString kApp = QStringLiteral("Tavix");

bool& fallito()
{
    static bool f = false;
    return f;
}

}  // namespace

mail::MailAccount LeggiConto(const settings::SettingsStore& store, const QString& mittente)
{
    return mail::ReadAccount(
        [&store](const QString& key) {
            return store.get(kApp, QString::fromLatin1(mail::account_keys::kSection), key);
        },
        mittente);
}

bool ScriviConto(settings::SettingsStore& store, const mail::MailAccount& conto)
{
    // Stops at the first entry refused; those set before it are not undone.
    for (const auto& [key, value] : mail::AccountEntries(conto))
        if (!store.set(kApp, QString::fromLatin1(mail::account_keys::kSection), key, value))
            return false;
    return true;
}

mail::Password& PasswordDellaSessione()
{
    static mail::Password password;
    return password;
}

bool AccessoNecessario(const mail::MailAccount& conto)
{
    // An account without a user name needs no password, so an empty one asks for nothing.
    return fallito() || mail::CheckAccount(conto) != mail::AccountIssue::None
           || (!conto.user.isEmpty() && PasswordDellaSessione().isEmpty());
}

void AccessoFallito()
{
    PasswordDellaSessione().clear();
    fallito() = true;
}

void AccessoConfermato(const mail::Password& password)
{
    PasswordDellaSessione() = password;
    fallito() = false;
}

void DimenticaAccesso()
{
    PasswordDellaSessione().clear();
    fallito() = false;
}

}  // namespace tavix::dispatch
