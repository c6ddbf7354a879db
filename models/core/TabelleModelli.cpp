/*
 * Stores and loads the base figures of a model, and finds the ID a save should use. A table name
 * cannot be bound as a statement parameter, so the functions that take one pass it through
 * TabellaModelliSicura before joining it into the SQL, while IDs and texts are bound.
 * ScriviModello and FiguraDaRiga are two halves of one format: the sizes the first writes for a
 * kind are the ones the second reads for it. A new kind of figure must be added to both.
 */
#include "models/core/TabelleModelli.h"

#include "core/VarGlob.h"
#include "geometry/Georut.h"
#include "platform/db/Database.h"

#include <algorithm>

namespace tavix::modelli {

// The result refers to one of two static strings, not to t, so it stays valid after the argument
// is gone. The comparison is exact: "modelli" in lower case throws.
const QString& TabellaModelliSicura(const QString& t)
{
    static const QString it = QStringLiteral("Modelli"), en = QStringLiteral("Modelli_eng");
    if (t == it)
        return it;
    if (t == en)
        return en;
    throw db::DbError(db::code::NoSuchTable, QStringLiteral("Not a model table: ") + t);
}

db::Database& DbModelli()
{
    if (!Glob().DbPrincipale)
        throw Failure(db::code::Closed, QStringLiteral("The main database is not open"));
    return *Glob().DbPrincipale;
}

Primitiva FiguraDaRiga(const db::Recordset& rs)
{
    Primitiva p;
    p.Tipo = rs.field("tipo").toInt16();
    // Above the threshold the stored Xc and Yc are not read at all, so changing only those columns
    // does not move the figure. Near the origin the angle says nothing, and the plain coordinates
    // are used.
    const double lc = rs.field("Lc").doubleOr(0);
    if (lc > 1e-9)
        Georut::ToCartesian(lc, rs.field("alfa").doubleOr(0), p.Xc, p.Yc);
    else {
        p.Xc = rs.field("Xc").toDouble();
        p.Yc = rs.field("Yc").toDouble();
    }
    if (p.Tipo == 1) {
        p.Diam = rs.field("Diam").toDouble();
    } else if (p.Tipo <= 4) {
        p.B = rs.field("B").toDouble();
        p.H = rs.field("h").toDouble();
        if (p.Tipo == 3 || p.Tipo == 4)
            p.Rsm = rs.field("Rsm").toDouble();
    } else {
        p.B = rs.field("B").toDouble();
        p.B1 = rs.field("B1").toDouble();
        p.H = rs.field("h").toDouble();
        if (p.Tipo == 6)
            p.Rsm = rs.field("Rsm").toDouble();
    }
    return p;
}

ModelloLetto LeggiModello(db::Database& db, const QString& tabella, int id)
{
    ModelloLetto m;
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM ") + TabellaModelliSicura(tabella)
                                   + QStringLiteral(" WHERE ID = ? ORDER BY rowid"),
                               db::Kind::Snapshot, db::ForwardOnly, {id});
    // Must come before the description is read, since an empty result has no current row. It also
    // keeps an unknown ID (trovato false) apart from a model without figures (trovato true).
    if (rs->eof())
        return m;
    m.trovato = true;
    m.descrizione = rs->field("Descrizione").toText();
    for (; !rs->eof(); rs->moveNext())
        m.figure.push_back(FiguraDaRiga(*rs));
    return m;
}

void ScriviModello(db::Database& db, const QString& tabella, int id, const QString& descrizione, const QString& marca,
                   const std::vector<Primitiva>& figure)
{
    const QString& t = TabellaModelliSicura(tabella);
    // Covers the delete as well as the inserts: commit is reached only after the last row, so a
    // throw in between does not leave the model half replaced.
    db::Transaction tr(db);
    db.execute(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE ID = ?"), {id});
    if (figure.empty()) {
        db.execute(QStringLiteral("INSERT INTO ") + t
                       + QStringLiteral(" (ID, Descrizione, Marca, tipo) VALUES (?, ?, ?, 0)"),
                   {id, descrizione, marca});
    }
    const QString ins = QStringLiteral("INSERT INTO ") + t
                        + QStringLiteral(" (ID, Descrizione, Marca, tipo, Xc, Yc, Lc, alfa, Diam, B, B1, h, Rsm)"
                                         " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const Primitiva& p : figure) {
        double lc = 0, alfa = 0;
        // Both forms of the centre come from the same Xc, Yc, so they agree whichever one is read
        // back.
        Georut::ToPolar(p.Xc, p.Yc, lc, alfa);
        // Only the columns of the figure's kind; the others keep 0.
        const bool cerchio = p.Tipo == 1, trapezio = p.Tipo == 5 || p.Tipo == 6;
        const bool conRaggio = p.Tipo == 3 || p.Tipo == 4 || p.Tipo == 6;
        // For example kind 6 stores B, B1, h and Rsm with Diam 0, while kind 1 stores Diam alone.
        const bool lati = p.Tipo >= 2 && p.Tipo <= 6;
        db.execute(ins, {id, descrizione, marca, p.Tipo, p.Xc, p.Yc, lc, alfa, cerchio ? p.Diam : 0.0, lati ? p.B : 0.0,
                         trapezio ? p.B1 : 0.0, lati ? p.H : 0.0, conRaggio ? p.Rsm : 0.0});
    }
    tr.commit();
}

int NuovoIDModello(db::Database& db)
{
    // In SQLite max() over an empty table is NULL, and max() of several arguments is NULL when one
    // of them is. Without each ifnull a single empty table would hide the IDs of the other two.
    const std::int64_t m = db.scalar(QStringLiteral("SELECT max(ifnull((SELECT max(ID) FROM Modelli), 0),"
                                                    " ifnull((SELECT max(ID) FROM Modelli_eng), 0),"
                                                    " ifnull((SELECT max(IDmodello) FROM GraficaModelli), 0))"))
                               .intOr(0);
    // A highest ID of 10005 gives max(99999, 10005) + 1 = 100000; a highest of 100007 gives
    // 100008. Nothing is reserved: the ID stays free until rows are written with it.
    return static_cast<int>(std::max<std::int64_t>(PrimoIDPersonale - 1, m) + 1);
}

int CercaModello(db::Database& db, const QString& tabella, const QString& descrizione, const QString& marca)
{
    // A model of 20 figures matches 20 times, hence LIMIT 1. No match reads as 0, so 0 cannot
    // serve as a model's ID.
    return static_cast<int>(
        db.scalar(QStringLiteral("SELECT ID FROM ") + TabellaModelliSicura(tabella)
                      + QStringLiteral(" WHERE Descrizione = ? AND Marca = ? ORDER BY rowid LIMIT 1"),
                  {descrizione, marca})
            .intOr(0));
}

}  // namespace tavix::modelli
