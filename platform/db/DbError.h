#pragma once
// The program's one failure type, "an operation failed with a number and a
// text", ready for its error boxes. It lives here because the database layer
// is the lowest layer that throws it; the layers above name it tavix::Failure
// (core/Errors.h) and throw it for their own failures too.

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
}  // namespace code

// Primary engine result codes (a failure's number & 0xff) that callers tell
// apart to say why a write failed.
namespace engine {
inline constexpr int Busy = 5;      // another connection kept its lock past the wait
inline constexpr int ReadOnly = 8;  // the file cannot be written
inline constexpr int Full = 13;     // the disk is full
}  // namespace engine

// The common reasons why a database cannot be used, which a user can act
// on. The layers above say them in the user's language; the engine's own
// text stays as the detail.
enum class Cause {
    None,          // any other failure: its description says it
    FileMissing,   // no file at the path
    NotADatabase,  // not a database of this format, or another key
    OlderFormat,   // a database file of the older engine
    Locked,        // another program kept its lock past the wait
    DiskFull,      // the disk is full
    ReadOnly,      // the file cannot be written
    CannotOpen,    // the file, its folder or its journal cannot be opened
    Damaged,       // the file is damaged
};

}  // namespace tavix::db

namespace tavix {

// A failure with a number and a description, caught by the handler of the
// procedure that reports it. Numbers: the SQLite result code for database
// failures (or db::code), errno for file I/O, otherwise a stable code of the
// failing layer.
class Failure : public std::runtime_error {
public:
    Failure(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description)
    {}
    // A database failure of a common cause: file is the database's path,
    // detail the engine's own text.
    Failure(int number, const QString& description, db::Cause cause, const QString& file, const QString& detail)
        : std::runtime_error(description.toStdString()), number_(number), description_(description), cause_(cause),
          file_(file), detail_(detail)
    {}
    int number() const { return number_; }
    const QString& description() const { return description_; }
    db::Cause cause() const { return cause_; }
    const QString& file() const { return file_; }
    const QString& detail() const { return detail_; }

private:
    int number_;
    QString description_;
    db::Cause cause_ = db::Cause::None;
    QString file_, detail_;
};

namespace db {
// The database layer's name for it.
using DbError = Failure;
}  // namespace db

}  // namespace tavix
