#pragma once
// The one failure type of the database layer: a number and a description,
// ready for the program's error boxes.

#include <QString>

#include <stdexcept>

namespace tavix::db {

// Numbers raised by the layer itself. Engine failures carry the SQLite
// (extended) result code instead, e.g. 26 for a wrong key or a file that is
// not a database.
namespace code {
inline constexpr int Overflow = 6;              // a value does not fit the asked width
inline constexpr int TypeMismatch = 13;         // text that is not a number, etc.
inline constexpr int InvalidUseOfNull = 94;     // a Null read where a value is required
inline constexpr int NotUpdatable = 3027;       // write on a read-only recordset
inline constexpr int UpdateWithoutEdit = 3020;  // update() without addNew()/edit()
inline constexpr int NoCurrentRecord = 3021;    // at EOF, or position out of range
inline constexpr int ItemNotFound = 3265;       // no field of that name or position
inline constexpr int Closed = 3420;             // object closed or no longer set
inline constexpr int FileNotFound = 3024;       // database file missing
inline constexpr int NoSuchTable = 3078;        // a table name that the database lacks
inline constexpr int SchemaMismatch = 3367;     // two tables that must match do not
inline constexpr int NotSupported = 3251;       // a statement form the layer does not run
} // namespace code

class DbError : public std::runtime_error {
public:
    DbError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description) {}
    int number() const { return number_; }
    const QString& description() const { return description_; }

private:
    int number_;
    QString description_;
};

} // namespace tavix::db
