#pragma once
// Start-up settings: the per-user store and zebo.INI read into the shared
// state, the copy of the personal models database from its template, the
// projects folder, and the installation settings kept in zebo.INI.

#include "core/ProgramPaths.h"
#include "core/VarGlob.h"

#include <QString>

namespace tavix {

namespace settings {
class SettingsStore;
}

// The firm's own e-mail address, used when neither zebo.INI nor the
// settings store gives one.
QString DefaultMailDitta();

// Sets PathDb, PathDbPersonale and PathProgetti; copies the template to the
// personal models database when that is missing and the template exists;
// reads Corrente/Lingua into CodiceLingua, Zebo/Mail into MailDitta and the
// sender's data of "Zebo-Kelvo"/Secure. Each step runs on its own: a failing
// one is reported ("Module1.LeggeInizializzazioni") and the next still runs.
void LeggeInizializzazioni(const ProgramPaths& paths, settings::SettingsStore& store, VarGlob& g = Glob());

// Writes the eleven sender strings to "Zebo-Kelvo"/Secure as they are, an
// empty one too, in the order LeggeInizializzazioni reads them. Stops at the
// first value the store cannot write, false with the store's file in errore.
bool ScriveDatiMittente(settings::SettingsStore& store, const DatiMittente& m, QString* errore = nullptr);

// Reads g.FileIni: SETTINGS/Lingua into CodiceLingua (0 when missing),
// INTERNET/ZEBO into MailDitta when it gives at least one character. A
// missing or unreadable file reads as defaults. True when it ran through.
bool ReadFileInit(VarGlob& g = Glob());

// Writes one value of zebo.INI (g.FileIni). A failed write is reported the
// first time only, so a read-only installation does not nag at every change.
bool WriteFileIni(const QString& section, const QString& key, const QString& value, VarGlob& g = Glob());

// The database key of this installation: DATABASE/Password of zebo.INI,
// empty when missing.
QString DbPassword(const QString& fileIni);

// Makes sure g.PathProgetti exists, creating it when needed. When it can
// be neither entered nor created, reports that once and points
// PathProgetti at the data folder, so that file dialogs still open.
bool PreparaCartellaProgetti(const ProgramPaths& paths, VarGlob& g = Glob());

// Forgets that a failure has already been reported (tests).
void ResetReportedFailures();

}  // namespace tavix
