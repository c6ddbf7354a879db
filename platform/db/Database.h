#pragma once
// A small database layer over SQLCipher with the operations the program
// uses: open with a password, run statements, read materialised snapshots,
// append and edit rows, nest transactions. Every value is a bound
// parameter; every failure throws DbError (number and description).
//
// Opening:
//   auto db = Database::open(path, QStringLiteral(";PWD=") + password);
// The file must exist (it is never created here), and a wrong key fails at
// open, not at the first read.
//
// Reading:
//   auto rs = db->openRecordset(QStringLiteral("SELECT * FROM Tipi WHERE iserie = ? ORDER BY Ordine"),
//                               Kind::Snapshot, {7});
//   for (; !rs->eof(); rs->moveNext()) list << rs->field("tipo").textOrEmpty();
//
// Statement forms of the older engine that are rewritten (nothing else is):
//   "DELETE * FROM t ..."                 -> "DELETE FROM t ..."
//   a bare table name as recordset source -> "SELECT * FROM "t" ORDER BY rowid"
//   "SELECT * FROM t [WHERE ...]" without ORDER BY gets " ORDER BY rowid", so
//   that "the table's order" and "the first row" mean insertion order.

#include "platform/db/DbError.h"
#include "platform/db/SqlText.h"  // quoteIdent for table names read from data
#include "platform/db/Value.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace tavix::db {

using Params = std::vector<Value>;

enum class Kind {
    Snapshot = 4,  // read only
    Dynaset = 2,   // rows of one table, appendable and editable
};

enum Option : int {
    NoOption = 0,
    AppendOnly = 8,     // dynaset that only appends: no rows are read
    ForwardOnly = 256,  // accepted; rows are materialised anyway
};

class Connection;  // the open engine handle, shared with the recordsets

class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Navigation. eof() is true at once on an empty result.
    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();
    long recordCount() const;       // exact at any time (rows are materialised)
    long absolutePosition() const;  // 0-based, -1 at EOF/BOF
    void setAbsolutePosition(long zeroBased);

    // Fields. Names match without regard to case; the first column of that
    // name wins. Reads see the edit buffer during addNew()/edit().
    int fieldCount() const;
    QString fieldName(int pos) const;
    bool hasField(const QString& name) const;
    int fieldIndex(const QString& name) const;  // ItemNotFound when absent
    const Value& field(int pos) const;
    const Value& field(const QString& name) const;
    const Value& field(const char* name) const { return field(QString::fromUtf8(name)); }

    // Writing (dynasets only). addNew() starts a new row whose fields are
    // Null and not yet assigned; update() inserts the assigned fields (the
    // others take the table's defaults). edit() starts from the current row;
    // update() writes the changed fields to that row, found by its hidden rowid.
    bool updatable() const;
    void addNew();
    void edit();
    void setField(int pos, const Value& v);
    void setField(const QString& name, const Value& v);
    void setField(const char* name, const Value& v) { setField(QString::fromUtf8(name), v); }
    void update();
    void cancelUpdate();
    bool editing() const;
    std::int64_t lastInsertRowid() const { return lastRowid_; }

    void close();
    bool isOpen() const;

private:
    friend class Database;
    Recordset();
    void requireOpen() const;
    void requireDynaset() const;
    void requireCurrent() const;
    int resolve(int pos) const;
    const Value& current(int col) const;

    enum class Mode { None, Adding, Editing };

    std::shared_ptr<Connection> conn_;
    bool open_ = false;
    bool updatable_ = false;
    bool appendOnly_ = false;
    QString table_;       // the dynaset's table
    QString columnsSql_;  // the dynaset's column list, to re-read a new row
    QStringList names_;   // visible columns
    std::vector<std::vector<Value>> rows_;
    std::vector<std::int64_t> rowids_;  // dynasets only, hidden from the fields
    long pos_ = 0;                      // rows_.size() at EOF, -1 at BOF
    Mode mode_ = Mode::None;
    std::vector<Value> buffer_;
    std::vector<bool> assigned_;
    std::int64_t lastRowid_ = 0;
    sqlite3_stmt* insertStmt_ = nullptr;  // reused while the column set stays
    std::vector<int> insertCols_;
};

class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing database. connect is the connect string
    // (";PWD=secret"; an empty or absent PWD opens a plain file). The key is
    // applied and checked here: a missing file, a wrong key or a file that is
    // not a database of this format throws DbError with a clear description.
    static std::shared_ptr<Database> open(const QString& path, const QString& connect = QString(),
                                          bool readOnly = false);
    // Makes a new database file keyed with password (empty: plain). Fails when
    // the file exists. For the tools that build the shipped databases and for tests.
    static std::shared_ptr<Database> create(const QString& path, const QString& password);

    // The PWD= value of a connect string ("" when none). The key runs to the
    // end of the string: it may hold ";" and "=".
    static QString passwordFromConnect(const QString& connect);

    const QString& path() const { return path_; }

    // Runs one statement that returns no rows; returns the rows changed.
    int execute(const QString& sql, const Params& params = {});
    // Runs trusted script text of several statements (schema and data files
    // shipped with the program). Never for text built from user input.
    void executeScript(const QString& sql);

    // source: a table name, or a SELECT statement with ? parameters.
    // A dynaset needs a table name or "SELECT <columns> FROM <table> ...".
    std::unique_ptr<Recordset> openRecordset(const QString& source, Kind kind = Kind::Snapshot, int options = NoOption,
                                             const Params& params = {});

    // One value: the first column of the first row, Null when there is none.
    Value scalar(const QString& sql, const Params& params = {});

    bool hasTable(const QString& name);
    QStringList tableNames();
    QStringList columnNames(const QString& table);  // in table order; NoSuchTable when absent

    // Transactions nest: the outermost begin() starts the transaction, each
    // inner one opens a savepoint; commit() ends or releases the innermost
    // level, rollback() undoes it. Prefer the Transaction guard. A writable
    // connection takes the write lock when the transaction starts, waiting up
    // to the busy timeout for another connection's write to end; when the
    // lock stays taken, begin() throws (SQLITE_BUSY) naming the file.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const;

    // How long every connection opened from now on waits for another
    // connection's lock before an operation fails (5 s unless set).
    static void setBusyTimeout(int ms);

    void close();
    bool isOpen() const;

private:
    Database() = default;
    // Undoes the innermost savepoint after a failed commit, or the whole
    // transaction when that is all that can be undone.
    static void abandonLevel(Connection& c);
    std::shared_ptr<Connection> conn_;
    QString path_;
};

// Rolls back on destruction unless committed.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback();

private:
    Database& db_;
    bool done_ = false;
};

}  // namespace tavix::db
