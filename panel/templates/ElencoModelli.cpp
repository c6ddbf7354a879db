/*
 * Reads the brands and models for the chooser from a table whose name the caller passes in,
 * normally the one TabellaModelli gives for the language. Both queries turn a NULL brand into an
 * empty text, so a brand from the first list can be handed to the second and finds its models.
 */
#include "panel/templates/ElencoModelli.h"

#include "platform/db/Database.h"

namespace tavix::panel {

QString TabellaModelli(int codiceLingua)
{
    return codiceLingua == 2 ? QStringLiteral("Modelli_eng") : QStringLiteral("Modelli");
}

QStringList ElencoMarche(db::Database& db, const QString& tabella)
{
    QStringList marche;
    // "abc" and "ABC" come out as one brand; NOCASE folds ASCII letters only.
    auto rs = db.openRecordset(QStringLiteral("SELECT DISTINCT IFNULL(Marca, '') COLLATE NOCASE AS Marca FROM %1 "
                                              "ORDER BY 1 COLLATE NOCASE")
                                   .arg(db::quoteIdent(tabella)));
    for (; !rs->eof(); rs->moveNext())
        marche << rs->field("Marca").textOrEmpty();
    return marche;
}

std::vector<VoceModello> ElencoModelliMarca(db::Database& db, const QString& tabella, bool tutte, const QString& marca)
{
    // DISTINCT reduces three rows with the same brand, description and ID to one entry. A table
    // name cannot be a bound parameter, so it is quoted into the text, while the brand is bound.
    QString sql = QStringLiteral("SELECT DISTINCT IFNULL(Marca, '') AS Marca, Descrizione, ID FROM %1")
                      .arg(db::quoteIdent(tabella));
    db::Params params;
    if (!tutte) {
        sql += QStringLiteral(" WHERE IFNULL(Marca, '') = ? COLLATE NOCASE");
        params.push_back(marca);
    }
    // A model has a row per base figure, all with the same brand and description.
    sql += QStringLiteral(" ORDER BY Descrizione COLLATE NOCASE, ID");
    std::vector<VoceModello> modelli;
    auto rs = db.openRecordset(sql, db::Kind::Snapshot, db::ForwardOnly, params);
    for (; !rs->eof(); rs->moveNext()) {
        VoceModello v;
        v.ID = static_cast<int>(rs->field("ID").toInt32());
        v.Descrizione = rs->field("Descrizione").textOrEmpty();
        v.Marca = rs->field("Marca").textOrEmpty();
        modelli.push_back(std::move(v));
    }
    return modelli;
}

}  // namespace tavix::panel
