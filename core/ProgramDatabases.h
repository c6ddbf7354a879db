#pragma once
// Opening the program's two databases at start-up: the main database
// (catalogue, line styles, generic models) and the user's personal models.

#include <QString>

#include <memory>

namespace tavix {

namespace db {
class Database;
}

struct DatabasesProgramma {
    std::shared_ptr<db::Database> principale, personale;
};

// The refusals, each followed by the files concerned.
inline constexpr int MsgIniMancante = 21437;         // zebo.INI, the database
inline constexpr int MsgIniSenzaChiave = 21438;      // zebo.INI, the database
inline constexpr int MsgDatabaseIncompleto = 21439;  // the database, the missing table

// Opens the main database at pathDb and the personal one at pathDbPersonale
// with the key of fileIni. Throws db::DbError with a text that says what is
// wrong: the configuration file missing or without a key, a wrong key, or a
// database that lacks the tables the program reads (an empty or truncated
// file opens as an empty database and is refused here). Changes no shared
// state and only reads the message table, so it may run beside the building
// of the main window.
DatabasesProgramma ApriDatabases(const QString& pathDb, const QString& pathDbPersonale, const QString& fileIni);

}  // namespace tavix
