#pragma once
// The user's own cut-out models (ids from 100000) are kept in the personal
// database between runs and live in the main database during a run: merged
// in at start-up, written back at normal exit, and each change to one of
// them made in both at once. Every move is all or nothing, so that a
// failure never leaves either database with part of the user's models.

#include "core/Errors.h"

#include <QString>

namespace tavix {

namespace db {
class Database;
class Recordset;
class Transaction;
}  // namespace db

// Reported when the write-back at exit is skipped after a failed merge.
inline constexpr int ErrModelliNonUniti = 20001;

// Start-up: replaces the main database's models with ids from 100000 by the
// whole content of the personal database's model tables. On failure the
// main database is left as it was, the error is shown (shape (b)) and the
// write-back at exit is disabled. Returns true on success.
bool AccodaModelli();

// Normal exit: replaces the personal database's model tables by the main
// database's models with ids from 100000, except the models whose change
// only the personal database holds (VarGlob::ModelliSoloPersonali), whose
// rows stay as they are there. Skipped (and the user told) when
// the start-up merge failed; on failure the personal database is left as
// it was and the error is shown. Returns true on success.
bool MetteModelliInLoc();

// Messages of a change that the personal database cannot take.
inline constexpr int MsgPersonaleNonScritto = 21410;  // then the file and the reason
// (its reasons: MsgFileSolaLettura, MsgDiscoPieno, MsgFileBloccato, core/Errors.h)
inline constexpr int MsgModelliNonCaricati = 21414;  // then the file
inline constexpr int MsgPersonaleGiaCambiato = 21415;
// The write-back at exit skipped after a failed merge.
inline constexpr int MsgScritturaSaltata = 21435;
// Two model tables that must match do not (then the tables and files).
inline constexpr int MsgColonneDiverse = 21436;

// Ends a change to model id of tabella ("Modelli" or "Modelli_eng") made
// in t, the main database's open outermost transaction: a change that only
// counts when both databases have it. personale is the personal database,
// nullptr when none is open. For a user's model (id from 100000)
// the personal database first takes the same change in a transaction of
// its own (the model's rows of tabella and its drawing rows made equal to
// main's as t sees them); only then is t committed. When the personal
// database cannot take it (a read-only file, a full disk, a lock held past
// the wait, the start-up merge failed), t is rolled back, so that neither
// database changed, and tavix::Failure is thrown whose text names the
// personal database's file and the reason. When main then refuses its own
// commit, the personal copy is put back as main has it; when that fails too
// the personal database keeps the change, and the model is noted so that
// the write-back at exit keeps it (MsgPersonaleGiaCambiato says it comes back at the
// next start). Other ids, or no
// personal database: t is committed alone.
void ConfermaModificaModello(db::Transaction& t, db::Database& main, db::Database* personale, const QString& tabella,
                             int id);

// Appends every row of source (a table name or a SELECT statement) of
// srcDb to dstTable of dstDb, all rows or none. The two must have the same
// number of columns, which are copied by position. Failures are shown.
bool AccodaRecords(db::Database& srcDb, const QString& source, db::Database& dstDb, const QString& dstTable);

// Throws db::DbError (SchemaMismatch, or NoSuchTable for a missing table)
// unless the model tables of a and b have the same columns in the same
// order (names without regard to case): rows are copied by position.
void ControllaStesseColonne(db::Database& a, db::Database& b);

// Copies the current row of src into the row being added or edited in dst,
// field by field by position, Null staying Null. Copies nothing and returns
// false when the field counts differ.
bool CopyRec(const db::Recordset& src, db::Recordset& dst);

// The brand of the firm's generic models (ids above 10000 and below 20000)
// in the table of the current language: "Gen" when there is none, "" for an
// empty brand or after an error (which is shown).
QString MarcaGenerica();

}  // namespace tavix
