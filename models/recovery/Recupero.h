#pragma once
// Listing the models of an older database and importing the chosen ones
// into the main database. A model is all the rows of one ID in one table;
// it comes in with every row and its stored drawing, in one transaction, so
// a failure leaves each model either complete or absent.

#include <QString>

#include <functional>
#include <vector>

namespace tavix::db {
class Database;
}  // namespace tavix::db

namespace tavix::modelli {

// One listed model.
struct VoceModello {
    QString tabella;  // "Modelli" or "Modelli_eng"
    int id = 0;
    QString testo;  // the first row's description, "" for Null
};

// The models of old, one per table and ID: Modelli first, then
// Modelli_eng, each in the table's order. Throws db::DbError.
std::vector<VoceModello> ElencaModelli(db::Database& old);

// Asked for a model whose description the main database already holds in
// that table: true to replace it.
using ChiediSostituzione = std::function<bool(const VoceModello&)>;

// Imports voci from old into main, in order; personale is the personal
// database (nullptr when none is open). A model whose description
// (without regard to case; Null read as "") is held by the same table of
// main replaces that model, under its ID, after sostituisci agrees;
// otherwise it takes a new personal ID. Either way its rows and drawing
// rows are copied by position with the ID set, and a user's model (ID from
// 100000) goes into the personal database in the same step. On a failure
// (the personal database not writable included) the model in hand is
// rolled back in both databases, the error shown (shape (b),
// cmdImporta_Click of frmRecuperaModelli) and the import ends; the models
// imported before it are in both. Gives the number of models imported.
int ImportaModelli(db::Database& old, db::Database& main, db::Database* personale, const std::vector<VoceModello>& voci,
                   const ChiediSostituzione& sostituisci);

}  // namespace tavix::modelli
