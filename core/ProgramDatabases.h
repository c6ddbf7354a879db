#pragma once
// Opening the program's two databases at start-up: the main database
// (catalogue, line styles, generic models) and the user's personal models.

namespace tavix {

struct VarGlob;

// Opens g.PathDb and g.PathDbPersonale with the key of g.FileIni into
// g.DbPrincipale and g.DbPersonale. Throws db::DbError with a text that says
// what is wrong: the configuration file missing or without a key, a wrong
// key, or a database that lacks the tables the program reads (an empty or
// truncated file opens as an empty database and is refused here).
void ApriDatabasesProgramma(VarGlob& g);

}  // namespace tavix
