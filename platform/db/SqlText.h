#pragma once
// The few rewrites that let the statement forms of the older database engine
// run on SQLite, and the shape checks the recordsets need. Values never
// reach SQL text here: every value is a bound parameter.

#include <QString>

#include <optional>

namespace tavix::db {

// "DELETE * FROM t ..." -> "DELETE FROM t ..."; any other text unchanged.
QString translateStatement(const QString& sql);

// A name of a table given as a recordset source instead of a statement.
bool isBareTableName(const QString& source);

// "name" with every " doubled, usable as an identifier whatever it holds.
QString quoteIdent(const QString& name);

// A statement of the form "SELECT <columns> FROM <one table> [WHERE ...]
// [ORDER BY ...]": no join, no subquery in FROM, no grouping, no DISTINCT.
struct SingleTableSelect {
    QString table;    // unquoted
    QString columns;  // as written
    QString rest;     // everything after the table name
    bool hasOrderBy = false;
    bool selectsStar = false;
};
std::optional<SingleTableSelect> parseSingleTableSelect(const QString& sql);

}  // namespace tavix::db
