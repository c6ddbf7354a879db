#pragma once
// Which catalogue the user's copy is. The build stamps the catalogue
// database with a hash of its tables (table ImprontaCatalogo); the user's
// copy keeps the stamp it was copied with, since the personal models merged
// into it at every start never touch that table. The copy is replaced when
// the installed catalogue carries another stamp: file times say nothing
// here, as every start rewrites the copy.

#include <QString>

#include <optional>

namespace tavix {

namespace db {
class Database;
}

// The stamp of an open catalogue; "" for one built without a stamp.
QString ImprontaCatalogo(db::Database& catalogo);

// The stamp of the catalogue at path opened read-only with key; nothing
// when the file cannot be opened or read as a database with that key.
std::optional<QString> LeggiImprontaCatalogo(const QString& path, const QString& key);

// Whether the user's copy at copia must give way to the catalogue installed
// at installato: when the two stamps differ, or when the copy cannot be
// read while the installed one can. An installed catalogue that cannot be
// read replaces nothing. Both are read side by side (each derives its key).
bool CatalogoDaSostituire(const QString& installato, const QString& copia, const QString& key);

}  // namespace tavix
