/*
 * Decides whether the user's catalogue copy is out of date by comparing the stamps stored inside
 * the two databases. Each file is opened, read and closed on its own, and a DbError on the way
 * becomes an empty optional, which stays distinct from the "" of a readable catalogue without a
 * stamp.
 */
#include "core/ImprontaCatalogo.h"

#include "platform/db/Database.h"

#include <future>

namespace tavix {

QString ImprontaCatalogo(db::Database& catalogo)
{
    if (!catalogo.hasTable(QStringLiteral("ImprontaCatalogo")))
        return QString();
    return catalogo.scalar(QStringLiteral("SELECT Impronta FROM ImprontaCatalogo ORDER BY rowid")).textOrEmpty();
}

std::optional<QString> LeggiImprontaCatalogo(const QString& path, const QString& key)
{
    try {
        auto d = db::Database::open(path, QStringLiteral(";PWD=") + key, true);
        QString stamp = ImprontaCatalogo(*d);
        d->close();
        return stamp;
    } catch (const db::DbError&) {
        return std::nullopt;
    }
}

bool CatalogoDaSostituire(const QString& installato, const QString& copia, const QString& key)
{
    auto installed = std::async(std::launch::async, [&] { return LeggiImprontaCatalogo(installato, key); });
    const std::optional<QString> mine = LeggiImprontaCatalogo(copia, key);
    const std::optional<QString> theirs = installed.get();
    if (!theirs)
        return false;
    // Two readable catalogues without stamps compare "" with "", so the copy stays; "a1" against
    // "b2" gives true.
    return !mine || *mine != *theirs;
}

}  // namespace tavix
