#include "core/ProgramDatabases.h"

#include "core/Inizializzazioni.h"
#include "core/Messages.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"

#include <QFileInfo>
#include <QStringList>

#include <future>
#include <memory>

namespace tavix {

namespace {

// The refusals' texts come from the message table, which is loaded before
// the databases open and not changed meanwhile: the opening threads read it.

void requireTables(db::Database& d, const QStringList& tables)
{
    for (const QString& t : tables) {
        if (!d.hasTable(t))
            throw db::DbError(db::code::NoSuchTable, Mess(MsgDatabaseIncompleto) + u'\n' + d.path() + u'\n' + t);
    }
}

std::shared_ptr<db::Database> open(const QString& path, const QString& key, const QString& fileIni)
{
    try {
        return db::Database::open(path, QStringLiteral(";PWD=") + key);
    } catch (const db::DbError& e) {
        if (!key.isEmpty())
            throw;
        // Without the key every keyed database reads as "not a database":
        // say what is really missing.
        const int text = QFileInfo::exists(fileIni) ? MsgIniSenzaChiave : MsgIniMancante;
        throw db::DbError(e.number(), Mess(text) + u'\n' + fileIni + u'\n' + path);
    }
}

}  // namespace

DatabasesProgramma ApriDatabases(const QString& pathDb, const QString& pathDbPersonale, const QString& fileIni)
{
    const QString key = DbPassword(fileIni);
    static const QStringList models{QStringLiteral("Modelli"), QStringLiteral("Modelli_eng"),
                                    QStringLiteral("GraficaModelli")};
    // Each keyed database derives its key when it is first read, which is
    // most of the start-up's work: the two derive theirs side by side. The
    // main database's fault is the one reported when both fail, as before.
    auto personale = std::async(std::launch::async, [&] {
        auto d = open(pathDbPersonale, key, fileIni);
        requireTables(*d, models);
        return d;
    });
    DatabasesProgramma out;
    try {
        out.principale = open(pathDb, key, fileIni);
        requireTables(*out.principale,
                      models
                          + QStringList{QStringLiteral("Serie"), QStringLiteral("Tipi"), QStringLiteral("Armadi"),
                                        QStringLiteral("MappaPannelli"), QStringLiteral("STline")});
    } catch (...) {
        personale.wait();
        throw;
    }
    out.personale = personale.get();
    return out;
}

}  // namespace tavix
