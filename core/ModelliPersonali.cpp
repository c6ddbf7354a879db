#include "core/ModelliPersonali.h"

#include "platform/db/Database.h"
#include "core/Errors.h"
#include "core/VarGlob.h"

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

} // namespace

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
                              QStringLiteral("The table %1 has different columns in %2 and %3")
                                  .arg(table, a.path(), b.path()));
    }
}

namespace {

// Appends the rows; throws on any failure, leaving the caller's transaction
// to undo what was added.
void appendRows(db::Database& srcDb, const QString& source, db::Database& dstDb, const QString& dstTable)
{
    auto in = srcDb.openRecordset(source, db::Kind::Snapshot, db::ForwardOnly);
    auto out = dstDb.openRecordset(dstTable, db::Kind::Dynaset, db::AppendOnly);
    if (in->fieldCount() != out->fieldCount())
        throw db::DbError(db::code::SchemaMismatch,
                          QStringLiteral("%1 has %2 columns, %3 has %4")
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
    ShowErrorB(e.number(), e.description(), procedure, ModuleKind::Modulo, kModule);
}

void requireOpen(const std::shared_ptr<db::Database>& d)
{
    if (!d || !d->isOpen())
        throw db::DbError(db::code::Closed, QStringLiteral("The database is not open"));
}

} // namespace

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
        return true;
    } catch (const db::DbError& e) {
        g.FusioneModelliFallita = true;
        report(e, procedure);
        return false;
    }
}

bool MetteModelliInLoc()
{
    VarGlob& g = Glob();
    if (g.FusioneModelliFallita) {
        // The main database may lack some of the user's models: writing it
        // back would lose them for good.
        ShowErrorB(ErrModelliNonUniti,
                   QStringLiteral("The personal models were not loaded at start-up; "
                                  "the personal models database is left unchanged"),
                   QStringLiteral("MetteModelliInLoc"), ModuleKind::Modulo, kModule);
        return false;
    }
    QString procedure = QStringLiteral("MetteModelliInLoc");
    try {
        requireOpen(g.DbPrincipale);
        requireOpen(g.DbPersonale);
        db::Database& main = *g.DbPrincipale;
        db::Database& pers = *g.DbPersonale;
        ControllaStesseColonne(main, pers);

        db::Transaction t(pers);
        pers.execute(QStringLiteral("DELETE * FROM GraficaModelli"));
        pers.execute(QStringLiteral("DELETE * FROM Modelli "));
        pers.execute(QStringLiteral("DELETE * FROM Modelli_eng "));
        procedure = QStringLiteral("AccodaRecords");
        appendRows(main, QStringLiteral("SELECT * FROM Modelli WHERE ID >=100000"), pers, QStringLiteral("Modelli"));
        appendRows(main, QStringLiteral("SELECT * FROM Modelli_eng WHERE ID >=100000"), pers,
                   QStringLiteral("Modelli_eng"));
        appendRows(main, QStringLiteral("SELECT * FROM GraficaModelli WHERE IDmodello >=100000"), pers,
                   QStringLiteral("GraficaModelli"));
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

} // namespace tavix
