#pragma once
// The search for the models databases of older installations: a depth-first
// walk of a folder tree that lists the files of the given names (compared
// without regard to case). It runs off the UI thread, so it touches no
// shared state: the caller passes its own stop flag and progress callback.

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace tavix::modelli {

// The names the search looks for, preferred first: the user's models
// database of an installation, then its template (older layouts kept the
// models there).
QStringList NomiDbModelli();

// Walks root depth first. Each folder's entries are taken in name order
// without regard to case (so that "the last found" is the same on every
// run), and a folder is walked as soon as it is met. Folders whose names
// begin with "." and folders that cannot be read are skipped; symbolic links
// are never followed, to a file or a folder. stop is read after every
// entry: once set, the walk ends there. trovato, when given, is called on
// the walking thread after each match, with the match.
QStringList TrovaFiles(const QString& root, const QStringList& nomi, const std::atomic_bool& stop,
                       const std::function<void(const QString&)>& trovato = {});

// The candidate among the found paths: the last one named like the first
// of nomi, else the last named like the next, and so on; never one of
// esclusi (compared by canonical path). "" when there is none.
QString ScegliCandidato(const QStringList& trovati, const QStringList& nomi, const QStringList& esclusi);

}  // namespace tavix::modelli
