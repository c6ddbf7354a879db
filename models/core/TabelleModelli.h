#pragma once
// The model tables (Modelli, Modelli_eng): one row per base figure, all with
// the model's ID, description and brand; a model without figures is one row
// of kind 0. A figure's centre is stored twice, as Xc, Yc and in polar form
// (Lc, alfa in degrees), and read back from the polar form when Lc > 1e-9.

#include "geometry/Records.h"

#include <QString>

#include <vector>

namespace tavix::db {
class Database;
class Recordset;
}  // namespace tavix::db

namespace tavix::modelli {

// The first ID of the user's own models.
inline constexpr int PrimoIDPersonale = 100000;

// t itself when it names a model table ("Modelli" or "Modelli_eng"); any
// other name throws, so that no other text ever becomes part of a statement.
const QString& TabellaModelliSicura(const QString& t);

// The main database, where every model table lives during a run; throws
// tavix::Failure when it is not open.
db::Database& DbModelli();

// A figure of the current row of a model table. Sizes are read as the kind
// needs them (kind 1 Diam; up to 4 B, h and Rsm for 3 and 4; above 4 B, B1,
// h and Rsm for 6); a kind-0 row reads like a rectangle. Null tipo or a Null
// size the kind reads throws tavix::Failure; Null Lc and alfa read as 0.
Primitiva FiguraDaRiga(const db::Recordset& rs);

// A model's rows in stored order, as figures (a kind-0 row gives a kind-0
// figure). Also gives the description of the first row; none when there are
// no rows.
struct ModelloLetto {
    bool trovato = false;
    QString descrizione;
    std::vector<Primitiva> figure;
};
ModelloLetto LeggiModello(db::Database& db, const QString& tabella, int id);

// Replaces the rows of model id in tabella by one row per figure (one kind-0
// row when there are none). Runs in one transaction of db; throws on failure.
void ScriviModello(db::Database& db, const QString& tabella, int id, const QString& descrizione, const QString& marca,
                   const std::vector<Primitiva>& figure);

// The next free ID for a user's model: one above the highest ID of both
// model tables and of the stored drawings, and at least 100000. A stored
// drawing is shared by both languages, so a new ID must be free in all three.
int NuovoIDModello(db::Database& db);

// The ID of the first model of tabella with this description and brand
// (compared without regard to case), or 0.
int CercaModello(db::Database& db, const QString& tabella, const QString& descrizione, const QString& marca);

}  // namespace tavix::modelli
