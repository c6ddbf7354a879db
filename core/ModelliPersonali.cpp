#include "core/ModelliPersonali.h"

#include "core/Errors.h"
#include "core/Messages.h"
#include "core/VarGlob.h"
#include "platform/db/Database.h"

namespace tavix {

namespace {

const QString kModule = QStringLiteral("Module1");

// The model tables, in the order they are cleared and copied.
const QStringList& modelTables()
{
    static const QStringList t = {QStringLiteral("Modelli"), QStringLiteral("Modelli_eng"),
                                  QStringLiteral("GraficaModelli")};
    return t;
}

// The model id's column of a model table.
QString colonnaId(const QString& table)
{
    return table == u"GraficaModelli" ? QStringLiteral("IDmodello") : QStringLiteral("ID");
}

}  // namespace

// Rows are copied by position, so the column lists must agree in count and
// order. Checked before anything is deleted.
void ControllaStesseColonne(db::Database& a, db::Database& b)
{
    for (const QString& table : modelTables()) {
        const QStringList ca = a.columnNames(table);
        const QStringList cb = b.columnNames(table);
        bool same = ca.size() == cb.size();
        for (qsizetype i = 0; same && i < ca.size(); ++i)
            same = ca[i].compare(cb[i], Qt::CaseInsensitive) == 0;
        if (!same)
            throw db::DbError(db::code::SchemaMismatch,
                              Mess(MsgColonneDiverse) + u'\n' + table + u'\n' + a.path() + u'\n' + b.path());
    }
}

namespace {

// Appends the rows; throws on any failure, leaving the caller's transaction
// to undo what was added.
void appendRows(db::Database& srcDb, const QString& source, db::Database& dstDb, const QString& dstTable,
                const db::Params& params = {})
{
    auto in = srcDb.openRecordset(source, db::Kind::Snapshot, db::ForwardOnly, params);
    auto out = dstDb.openRecordset(dstTable, db::Kind::Dynaset, db::AppendOnly);
    if (in->fieldCount() != out->fieldCount())
        throw db::DbError(db::code::SchemaMismatch, Mess(MsgColonneDiverse)
                                                        + QStringLiteral("\n%1 (%2)\n%3 (%4)")
                                                              .arg(source)
                                                              .arg(in->fieldCount())
                                                              .arg(dstTable)
                                                              .arg(out->fieldCount()));
    for (; !in->eof(); in->moveNext()) {
        out->addNew();
        CopyRec(*in, *out);
        out->update();
    }
    in->close();
    out->close();
}

void report(const db::DbError& e, const QString& procedure)
{
    ShowErrorB(e.number(), TestoFallimento(e), procedure, ModuleKind::Modulo, kModule);
}

void requireOpen(const std::shared_ptr<db::Database>& d)
{
    if (!d || !d->isOpen())
        throw db::DbError(db::code::Closed, QStringLiteral("The database is not open"));
}

}  // namespace

namespace {

// Makes model id's rows of tabella and its drawing rows in pers what they
// are in main, in one transaction of pers; throws, pers left as it was.
void copiaModello(db::Database& main, db::Database& pers, const QString& tabella, int id)
{
    ControllaStesseColonne(main, pers);
    db::Transaction t(pers);
    pers.execute(QStringLiteral("DELETE FROM ") + tabella + QStringLiteral(" WHERE ID = ?"), {id});
    pers.execute(QStringLiteral("DELETE FROM GraficaModelli WHERE IDmodello = ?"), {id});
    appendRows(main, QStringLiteral("SELECT * FROM ") + tabella + QStringLiteral(" WHERE ID = ? ORDER BY rowid"), pers,
               tabella, {id});
    appendRows(main, QStringLiteral("SELECT * FROM GraficaModelli WHERE IDmodello = ? ORDER BY rowid"), pers,
               QStringLiteral("GraficaModelli"), {id});
    t.commit();
}

// The reason of a failed write: in the user's words when it is one a user
// can act on (the number in the box still tells the engine's code), else
// the failure's own text.
QString motivo(const Failure& e)
{
    const QString cause = TestoCausa(e.cause());
    return cause.isEmpty() ? e.description() : cause;
}

}  // namespace

void ConfermaModificaModello(db::Transaction& t, db::Database& main, db::Database* personale, const QString& tabella,
                             int id)
{
    VarGlob& g = Glob();
    const QStringList& tables = modelTables();
    if (tabella != tables[0] && tabella != tables[1]) {
        t.rollback();
        throw db::DbError(db::code::NoSuchTable, QStringLiteral("Not a model table: ") + tabella);
    }
    if (id < 100000 || !personale) {
        t.commit();
        return;
    }
    db::Database& pers = *personale;
    if (g.FusioneModelliFallita) {
        // The main database lacks the personal models, and its new ids may
        // be theirs: a copy could overwrite another model.
        t.rollback();
        throw Failure(ErrModelliNonUniti, Mess(MsgModelliNonCaricati) + u'\n' + pers.path());
    }
    try {
        copiaModello(main, pers, tabella, id);
    } catch (const Failure& e) {
        t.rollback();
        throw Failure(e.number(), Mess(MsgPersonaleNonScritto) + u'\n' + pers.path() + u'\n' + motivo(e));
    }
    const std::pair<QString, int> modello{tabella, id};
    try {
        t.commit();
    } catch (const Failure& e) {
        // Main is back as it was (a failed commit undoes itself); so must the
        // personal copy be, or the next start would bring the change in.
        try {
            copiaModello(main, pers, tabella, id);
        } catch (const Failure&) {
            // The personal database keeps the change: the write-back at exit
            // must not take it away again.
            g.ModelliSoloPersonali.insert(modello);
            throw Failure(e.number(), TestoFallimento(e) + u'\n' + Mess(MsgPersonaleGiaCambiato));
        }
        g.ModelliSoloPersonali.erase(modello);
        throw;
    }
    g.ModelliSoloPersonali.erase(modello);
}

bool CopyRec(const db::Recordset& src, db::Recordset& dst)
{
    const int n = src.fieldCount();
    if (n != dst.fieldCount())
        return false;
    for (int i = 0; i < n; ++i)
        dst.setField(i, src.field(i));
    return true;
}

bool AccodaRecords(db::Database& srcDb, const QString& source, db::Database& dstDb, const QString& dstTable)
{
    try {
        db::Transaction t(dstDb);
        appendRows(srcDb, source, dstDb, dstTable);
        t.commit();
        return true;
    } catch (const db::DbError& e) {
        report(e, QStringLiteral("AccodaRecords"));
        return false;
    }
}

bool AccodaModelli()
{
    VarGlob& g = Glob();
    QString procedure = QStringLiteral("AccodaModelli");
    try {
        requireOpen(g.DbPrincipale);
        requireOpen(g.DbPersonale);
        db::Database& main = *g.DbPrincipale;
        db::Database& pers = *g.DbPersonale;
        ControllaStesseColonne(pers, main);

        db::Transaction t(main);
        main.execute(QStringLiteral("DELETE * FROM GraficaModelli WHERE IDmodello >=100000"));
        main.execute(QStringLiteral("DELETE * FROM Modelli WHERE ID >=100000"));
        main.execute(QStringLiteral("DELETE * FROM Modelli_eng WHERE ID >=100000"));
        procedure = QStringLiteral("AccodaRecords");
        for (const QString& table : modelTables())
            appendRows(pers, table, main, table);
        t.commit();
        g.FusioneModelliFallita = false;
        g.ModelliSoloPersonali.clear();  // main has the personal database's models now
        return true;
    } catch (const db::DbError& e) {
        g.FusioneModelliFallita = true;
        report(e, procedure);
        return false;
    }
}

namespace {

// The ids of the user's models that the personal database holds ahead of
// the main one, for one table (GraficaModelli: those of either model table).
std::set<int> soloPersonali(const QString& table)
{
    std::set<int> ids;
    for (const auto& [t, id] : Glob().ModelliSoloPersonali)
        if (table == u"GraficaModelli" || t == table)
            ids.insert(id);
    return ids;
}

// "<keyword> <column> NOT IN (?, ...)" with its parameters; "" when ids is empty.
QString fuoriDa(const char* keyword, const QString& column, const std::set<int>& ids, db::Params& params)
{
    if (ids.empty())
        return QString();
    QStringList marks;
    for (int id : ids) {
        marks << QStringLiteral("?");
        params.emplace_back(id);
    }
    return QStringLiteral(" %1 %2 NOT IN (%3)").arg(QLatin1String(keyword), column, marks.join(u','));
}

}  // namespace

bool MetteModelliInLoc()
{
    VarGlob& g = Glob();
    if (g.FusioneModelliFallita) {
        // The main database may lack some of the user's models: writing it
        // back would lose them for good.
        ShowErrorB(ErrModelliNonUniti, Mess(MsgScritturaSaltata), QStringLiteral("MetteModelliInLoc"),
                   ModuleKind::Modulo, kModule);
        return false;
    }
    QString procedure = QStringLiteral("MetteModelliInLoc");
    try {
        requireOpen(g.DbPrincipale);
        requireOpen(g.DbPersonale);
        db::Database& main = *g.DbPrincipale;
        db::Database& pers = *g.DbPersonale;
        ControllaStesseColonne(main, pers);

        // Every table is replaced by main's user models, except the rows of
        // models whose change only the personal database holds.
        db::Transaction t(pers);
        const QStringList& tables = modelTables();
        for (const QString& table : {tables[2], tables[0], tables[1]}) {
            db::Params params;
            const QString where = fuoriDa("WHERE", colonnaId(table), soloPersonali(table), params);
            pers.execute(QStringLiteral("DELETE * FROM ") + table + (where.isEmpty() ? QStringLiteral(" ") : where),
                         params);
        }
        procedure = QStringLiteral("AccodaRecords");
        for (const QString& table : tables) {
            db::Params params;
            const QString source = QStringLiteral("SELECT * FROM %1 WHERE %2 >=100000").arg(table, colonnaId(table))
                                   + fuoriDa("AND", colonnaId(table), soloPersonali(table), params);
            appendRows(main, source, pers, table, params);
        }
        t.commit();
        return true;
    } catch (const db::DbError& e) {
        report(e, procedure);
        return false;
    }
}

QString MarcaGenerica()
{
    try {
        VarGlob& g = Glob();
        requireOpen(g.DbPrincipale);
        const QString table = g.CodiceLingua == 2 ? QStringLiteral("Modelli_eng") : QStringLiteral("Modelli");
        auto rs = g.DbPrincipale->openRecordset(QStringLiteral("SELECT * FROM ") + table
                                                    + QStringLiteral(" WHERE ID > 10000 AND ID < 20000"),
                                                db::Kind::Snapshot, db::ForwardOnly);
        const QString brand = rs->eof() ? QStringLiteral("Gen") : rs->field("Marca").textOrEmpty();
        rs->close();
        return brand;
    } catch (const db::DbError& e) {
        ShowFailure(QStringLiteral("Module1.MarcaGenerica"), e);
        return QString();
    }
}

}  // namespace tavix
