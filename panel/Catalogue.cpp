/*
 * Reads the cabinet catalogue from the database and turns a finished choice into a panel geometry.
 * The list functions each run one query and copy its rows into plain structs, so callers hold no
 * open recordset. confirm takes the texts and numbers picked from those lists, looks up the kind's
 * row, then a dimension row in the table that row names, and passes both through the rules for
 * derivation, description, door side and handle. It changes nothing but its own result, so a stop
 * at any step leaves the caller's values as they were.
 */
#include "panel/Catalogue.h"

#include "core/Errors.h"
#include "core/Messages.h"
#include "platform/db/Database.h"

namespace tavix::panel {

namespace {

// A message number wins over the row's own text. The number counts as absent when the field is
// null or when its text is empty, and only then is the named column used.
QString captionOf(const db::Recordset& rs, const char* column)
{
    const db::Value& imess = rs.field("imess");
    if (!imess.isNull() && !imess.textOrEmpty().isEmpty())
        return Mess(static_cast<int>(imess.toInt32()));
    return rs.field(column).textOrEmpty();
}

// A null cell gives an empty text. With positiveOnly a 0 or negative value does too: 0 gives ""
// with it and the formatted zero without it.
QString cellText(const db::Value& v, bool positiveOnly)
{
    if (v.isNull())
        return QString();
    const double d = v.toDouble();
    if (positiveOnly && !(d > 0))
        return QString();
    return db::formatGeneral(d);
}

}  // namespace

std::vector<SeriesTab> seriesTabs(db::Database& db)
{
    std::vector<SeriesTab> out;
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM Serie ORDER By Ordine"));
    for (; !rs->eof(); rs->moveNext())
        out.push_back({static_cast<int>(rs->field("iSerie").toInt32()), captionOf(*rs, "Serie")});
    return out;
}

std::vector<TypeItem> types(db::Database& db, int serie)
{
    std::vector<TypeItem> out;
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM Tipi WHERE iserie=? ORDER BY Ordine"), db::Kind::Snapshot,
                               db::NoOption, {serie});
    for (; !rs->eof(); rs->moveNext())
        out.push_back({static_cast<int>(rs->field("Itipo").toInt32()), captionOf(*rs, "tipo")});
    return out;
}

// itipo 0 drops the type condition instead of searching for type 0, so the two queries bind
// different numbers of values.
std::vector<KindItem> panelKinds(db::Database& db, int serie, int itipo)
{
    std::vector<KindItem> out;
    auto rs =
        itipo == 0
            ? db.openRecordset(QStringLiteral("SELECT * FROM MappaPannelli WHERE iserie=? ORDER BY IDpann"),
                               db::Kind::Snapshot, db::NoOption, {serie})
            : db.openRecordset(QStringLiteral("SELECT * FROM MappaPannelli WHERE iserie=? AND itipo=? ORDER BY IDpann"),
                               db::Kind::Snapshot, db::NoOption, {serie, itipo});
    for (; !rs->eof(); rs->moveNext())
        out.push_back({static_cast<int>(rs->field("IDpann").toInt32()), captionOf(*rs, "Pannello")});
    return out;
}

std::vector<SizeRow> sizes(db::Database& db, int serie, int itipo, bool withType, const Cabinet& n)
{
    // The clause and the parameter list grow together: each added "=?" is followed at once by its
    // value, because values are bound by position. With serie 4, no type and a cabinet of L 600, H
    // 0, P 300 the query ends in "iserie=? AND L=? AND P=? ORDER BY P,L,H" with 4, 600 and 300.
    QString sql = QStringLiteral("SELECT * FROM Armadi WHERE iserie=?");
    db::Params params{serie};
    if (withType) {
        sql += QStringLiteral(" AND itipo=?");
        params.push_back(itipo);
    }
    if (n.L > 0) {
        sql += QStringLiteral(" AND L=?");
        params.push_back(n.L);
    }
    if (n.H > 0) {
        sql += QStringLiteral(" AND H=?");
        params.push_back(n.H);
    }
    if (n.P > 0) {
        sql += QStringLiteral(" AND P=?");
        params.push_back(n.P);
    }
    if (!withType && serie == 4)
        sql += QStringLiteral(" ORDER BY P,L,H");
    std::vector<SizeRow> out;
    auto rs = db.openRecordset(sql, db::Kind::Snapshot, db::NoOption, params);
    for (; !rs->eof(); rs->moveNext())
        out.push_back(
            {cellText(rs->field("L"), false), cellText(rs->field("h"), true), cellText(rs->field("P"), true)});
    return out;
}

std::vector<int> customWidths()
{
    // Both ends are included: 200, 250 and so on up to 1200, which makes 21 entries.
    std::vector<int> v;
    for (int x = 200; x <= 1200; x += 50)
        v.push_back(x);
    return v;
}

std::vector<int> customHeights()
{
    std::vector<int> v;
    for (int x = 300; x <= 1400; x += 50)
        v.push_back(x);
    return v;
}

// An empty list also gives 0, which is then no valid position, so a caller must test for an empty
// list first.
int preselectType(const std::vector<TypeItem>& list, int ultimoTipo)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].itipo == ultimoTipo)
            return static_cast<int>(i);
    return 0;
}

// Scans as far as the text still looks like a number and converts only that part: "600.5 mm" gives
// 600.5, "-12x" gives -12, and "1,5" gives 1 because the comma ends the scan.
double leggiNumero(const QString& text)
{
    // The leading number: optional blanks and sign, digits, "." and digits.
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    while (i < t.size() && t[i].isDigit())
        ++i;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && t[i].isDigit())
            ++i;
    }
    bool ok = false;
    const double v = t.left(i).toDouble(&ok);
    return ok ? v : 0.0;
}

std::optional<CatalogueResult> confirm(db::Database& db, const CatalogueChoice& c, const GeometriaPannello& attuale,
                                       const CatalogueAsks& asks)
{
    CatalogueResult r;
    r.iSerie = c.iSerie;
    // Series 40 takes its sizes from the two custom lists, so it alone may go on without a
    // selected size row.
    if (c.iSerie != 40 && !c.sizeSelected)
        return std::nullopt;
    r.UltimoTipo = c.iTipo;
    // The custom series offers no depth, so P stays 0 in the cabinet and in the final geometry.
    if (c.iSerie == 40)
        r.cabinet = Cabinet{leggiNumero(c.larghezza), leggiNumero(c.altezza), 0};
    else
        r.cabinet = Cabinet{leggiNumero(c.size.L), leggiNumero(c.size.H), leggiNumero(c.size.P)};

    if (!c.idPann)
        throw Failure(91, QStringLiteral("Nessun pannello selezionato"));
    auto kindRs = db.openRecordset(QStringLiteral("SELECT * FROM MappaPannelli WHERE IDpann=?"), db::Kind::Snapshot,
                                   db::NoOption, {*c.idPann});
    if (kindRs->eof())
        return std::nullopt;
    // Works on a copy of the present panel, so fields that no later step sets keep their values in
    // the result.
    PanelGeometry start = attuale;
    const int kind = static_cast<int>(kindRs->field("IDpann").toInt32());
    const QString kindName = Mess(static_cast<int>(kindRs->field("imess").toInt32()));
    const QString tabella = kindRs->field("Tabella").textOrEmpty();
    start.SuffissoFile = QStringLiteral("_") + kindRs->field("Suffisso").textOrEmpty();
    kindRs->close();

    DimRow row;
    // Kind 19 is computed from the cabinet alone. It needs no dimension table, and row stays
    // empty.
    if (kind != 19) {
        const auto query = selectionFor(kind, r.cabinet);
        if (!query)
            throw Failure(5, QStringLiteral("Tipo di pannello sconosciuto: %1").arg(kind));
        // The table name comes from the data: it must name a table of the database.
        if (tabella.isEmpty() || !db.hasTable(tabella)) {
            asks.informa(83);
            return std::nullopt;
        }
        auto rs = db.openRecordset(QStringLiteral("SELECT * FROM ") + db::quoteIdent(tabella) + query->where,
                                   db::Kind::Snapshot, db::NoOption, query->params);
        if (rs->eof()) {
            asks.informa(83);
            return std::nullopt;
        }
        // Copies the current row by column name, so the values outlive any move of the recordset.
        auto readRow = [&rs] {
            DimRow d;
            for (int i = 0; i < rs->fieldCount(); ++i)
                d.set(rs->fieldName(i), rs->field(i));
            return d;
        };
        // Only kind 1 lets the user pick among several matches; the other kinds take the first
        // row.
        if (rs->recordCount() > 1 && kind == 1) {
            std::vector<std::vector<QString>> rows;
            std::vector<DimRow> all;
            for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
                all.push_back(readRow());
                rows.push_back(chooserRow(all.back(), Mess(280), Mess(281)));
            }
            // The answer is 1-based: 2 picks all[1]. An answer outside the list stops the
            // confirmation just as a cancelled question does.
            const auto scelta = asks.scegliRiga(rows);
            if (!scelta || *scelta < 1 || *scelta > static_cast<int>(all.size()))
                return std::nullopt;
            row = all[static_cast<size_t>(*scelta - 1)];
        } else {
            row = readRow();
        }
    }

    // The order matters from here on: derive sets the kind and the margins, and the door step
    // reads the kind and may swap those margins.
    Derived d = derive(kind, row, r.cabinet, start);
    d.g.DescrPannello = description(kindName, c.seriesCaption, d.g.Lpann, d.descrSecond);
    if (needsDoorDialog(kind, d.g.Doppia)) {
        // A side read from a companion file may be any number; 0 stays left, anything else is right.
        const auto lato = asks.scegliLato(d.g.LatoApertura != 0 ? 1 : 0);
        if (!lato)
            return std::nullopt;
        applyDoorSide(d.g, *lato);
    } else {
        applyNoDoorDialog(d.g);
    }
    if (const auto tm = handleLayout(kind, r.cabinet.P, r.cabinet.H, d.g.Doppia))
        d.g.TipoManiglia = *tm;
    r.geometry = d.g;
    // The cabinet and series are written last because derive started from the present panel and
    // would otherwise carry its old ones through.
    r.geometry.iSerie = r.iSerie;
    r.geometry.Larmadio = r.cabinet.L;
    r.geometry.Harmadio = r.cabinet.H;
    r.geometry.Parmadio = r.cabinet.P;
    return r;
}

}  // namespace tavix::panel
