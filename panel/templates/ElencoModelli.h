#pragma once
// The stored cut-out models as the model chooser lists them: the brands, and
// the models of one brand or of all. Brands compare without regard to case,
// and an empty brand is the same as none.

#include <QString>
#include <QStringList>

#include <vector>

namespace tavix::db {
class Database;
}

namespace tavix::panel {

// "Modelli_eng" for English (CodiceLingua 2), otherwise "Modelli".
QString TabellaModelli(int codiceLingua);

// The distinct brands, in alphabetical order; a model without a brand gives "".
QStringList ElencoMarche(db::Database& db, const QString& tabella);

struct VoceModello {
    int ID = 0;
    QString Descrizione;
    QString Marca;
};

// The models of the brand, or of every brand when tutte is true, ordered by
// description and then id, one entry per model.
std::vector<VoceModello> ElencoModelliMarca(db::Database& db, const QString& tabella, bool tutte, const QString& marca);

}  // namespace tavix::panel
