/*
 * Reads the list of models out of an older database and copies chosen ones into the main database.
 * ElencaModelli turns the rows of both model tables into entries. ImportaModelli takes such
 * entries in order, looks up a model with the same description in main, picks the ID to write
 * under, and copies model rows and drawing rows through copiaRighe. Every entry has its own
 * transaction, so an error undoes the model in hand and not those before it.
 */
#include "models/recovery/Recupero.h"

#include "core/Errors.h"
#include "core/ModelliPersonali.h"
#include "models/core/TabelleModelli.h"
#include "platform/db/Database.h"

#include <set>

namespace tavix::modelli {

namespace {

// The ID of main's first model of table with this description, or Null.
db::Value modelloEsistente(db::Database& main, const QString& table, const QString& testo)
{
    // An entry's empty text can come from Null as well as from "", so both are looked for; the
    // test with = alone would miss the Null rows.
    if (testo.isEmpty())
        return main.scalar(QStringLiteral("SELECT ID FROM ") + table
                           + QStringLiteral(" WHERE Descrizione IS NULL OR Descrizione = '' ORDER BY rowid LIMIT 1"));
    return main.scalar(QStringLiteral("SELECT ID FROM ") + table
                           + QStringLiteral(" WHERE Descrizione = ? ORDER BY rowid LIMIT 1"),
                       {testo});
}

// Appends the rows of source (one ID's rows) to table of main, with the ID
// column set to id.
void copiaRighe(db::Database& old, const QString& source, int oldId, db::Database& main, const QString& table,
                const char* colonnaId, int id)
{
    auto in = old.openRecordset(source, db::Kind::Snapshot, db::ForwardOnly, {oldId});
    auto out = main.openRecordset(table, db::Kind::Dynaset, db::AppendOnly);
    for (; !in->eof(); in->moveNext()) {
        out->addNew();
        // The throw leaves ImportaModelli's transaction before it is confirmed.
        if (!CopyRec(*in, *out))
            throw db::DbError(db::code::SchemaMismatch, QStringLiteral("The columns of %1 differ").arg(table));
        // Set after CopyRec, which copies by position and so brings the old ID along.
        out->setField(colonnaId, id);
        out->update();
    }
}

}  // namespace

std::vector<VoceModello> ElencaModelli(db::Database& old)
{
    std::vector<VoceModello> voci;
    for (const QString& table : {QStringLiteral("Modelli"), QStringLiteral("Modelli_eng")}) {
        // Kept per table: ID 5 in both tables gives two entries.
        std::set<std::int64_t> visti;
        auto rs = old.openRecordset(QStringLiteral("SELECT ID, Descrizione FROM ") + table
                                        + QStringLiteral(" ORDER BY rowid"),
                                    db::Kind::Snapshot, db::ForwardOnly);
        for (; !rs->eof(); rs->moveNext()) {
            const std::int64_t id = rs->field(0).intOr(0);
            // The first row of an ID supplies the text: rows (7, A), (7, B), (9, C) give the
            // entries 7 A and 9 C.
            if (visti.insert(id).second)
                voci.push_back({table, static_cast<int>(id), rs->field(1).textOrEmpty()});
        }
    }
    return voci;
}

int ImportaModelli(db::Database& old, db::Database& main, db::Database* personale, const std::vector<VoceModello>& voci,
                   const ChiediSostituzione& sostituisci)
{
    int importati = 0;
    try {
        for (const VoceModello& v : voci) {
            const QString& table = TabellaModelliSicura(v.tabella);
            // Looked up at the entry's turn, so a model imported earlier in this run counts: of
            // two chosen entries with one description, the second asks to replace the first.
            const db::Value esistente = modelloEsistente(main, table, v.testo);
            if (!esistente.isNull() && !sostituisci(v))
                continue;
            // Opened after the question, so no transaction is held while the user decides.
            db::Transaction tr(main);
            int id = 0;
            if (!esistente.isNull()) {
                id = esistente.toInt32();
                main.execute(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ID = ?"), {id});
                main.execute(QStringLiteral("DELETE FROM GraficaModelli WHERE IDmodello = ?"), {id});
            } else {
                id = NuovoIDModello(main);
            }
            copiaRighe(old, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ID = ? ORDER BY rowid"),
                       v.id, main, table, "ID", id);
            copiaRighe(old, QStringLiteral("SELECT * FROM GraficaModelli WHERE IDmodello = ? ORDER BY rowid"), v.id,
                       main, QStringLiteral("GraficaModelli"), "IDmodello", id);
            // In the personal database at once, as a saved model is: the
            // next start keeps only the models the personal database holds.
            ConfermaModificaModello(tr, main, personale, table, id);
            // Reached after the confirmation, so a model that fails is not counted.
            ++importati;
        }
    } catch (const Failure& e) {
        ShowErrorB(e.number(), TestoFallimento(e), QStringLiteral("cmdImporta_Click"), ModuleKind::Form,
                   QStringLiteral("frmRecuperaModelli"));
    }
    return importati;
}

}  // namespace tavix::modelli
