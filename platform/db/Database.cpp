/*
 * Wraps SQLite: it opens or creates database files, with a key if one is given, runs statements,
 * nests transactions and serves recordsets. A Database and the recordsets it opens share one
 * Connection, whose handle() throws once it is closed. A recordset reads its rows into memory when
 * it is opened; changes are made with addNew or edit, then setField, and reach the file with
 * update. The outermost transaction level is a real transaction and the inner ones are savepoints,
 * counted in the connection's depth. Engine failures are thrown as DbError with a cause the user
 * can be shown.
 */
#include "platform/db/Database.h"

#include "platform/db/SqlText.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace tavix::db {

// ---------------------------------------------------------------------------
// Engine handle and statements

namespace {

// The common cause of an engine result code, None for the others.
Cause causeOf(int code)
{
    // Extended result codes keep the primary code in their low byte. SQLITE_BUSY_SNAPSHOT, for
    // example, is 517, which is 5 + 2 * 256, and so still counts as SQLITE_BUSY.
    switch (code & 0xff) {
    case SQLITE_BUSY: return Cause::Locked;
    case SQLITE_FULL: return Cause::DiskFull;
    case SQLITE_READONLY: return Cause::ReadOnly;
    case SQLITE_CANTOPEN: return Cause::CannotOpen;
    case SQLITE_NOTADB: return Cause::NotADatabase;
    case SQLITE_CORRUPT: return Cause::Damaged;
    default: return Cause::None;
    }
}

// An engine failure on the database at path: description for the record,
// engineText as the detail the user is shown beside its cause.
DbError engineError(int code, const QString& description, const QString& path, const QString& engineText)
{
    return DbError(code, description, causeOf(code), path, engineText);
}

}  // namespace

// Held by shared_ptr from the Database and its recordsets. The handle closes at an explicit close
// or with the last owner, whichever comes first.
class Connection {
public:
    sqlite3* h = nullptr;
    int depth = 0;   // open transaction levels: the transaction, then savepoints
    int busyMs = 0;  // how long this connection waits for another one's lock
    QString path;

    ~Connection() { close(); }
    void close()
    {
        if (h) {
            // The v2 form accepts statements that are not finalized yet, such as a recordset's
            // kept insert, and frees the connection when the last of them goes. Clearing h makes a
            // second close do nothing.
            sqlite3_close_v2(h);
            h = nullptr;
        }
        depth = 0;
    }
    // Code that needs the engine takes the handle from here, so that use after close gives a clear
    // error and not a null pointer.
    sqlite3* handle() const
    {
        if (!h)
            throw DbError(code::Closed, QStringLiteral("The database is closed"));
        return h;
    }
    [[noreturn]] void fail() const
    {
        // The engine keeps only the message of its latest call, so fail must be called straight
        // after the call that failed.
        const QString text = QString::fromUtf8(sqlite3_errmsg(h));
        throw engineError(sqlite3_extended_errcode(h), text, path, text);
    }
};

namespace {

// Owns one prepared statement and finalizes it at the end of its scope. It refers to the
// connection without owning it, so it must not outlive it.
class Stmt {
public:
    Stmt(Connection& c, const QString& sql) : c_(c)
    {
        const QByteArray text = sql.toUtf8();
        const char* tail = nullptr;
        // The destructor does not run when a constructor throws. Nothing leaks here, because a
        // failed prepare leaves s_ null.
        if (sqlite3_prepare_v2(c.handle(), text.constData(), static_cast<int>(text.size()), &s_, &tail) != SQLITE_OK)
            c.fail();
        // The engine prepares the first statement and points tail at the rest. Blanks after the
        // semicolon are fine, but a second statement would be silently skipped, so it is refused.
        // The statement already prepared must be finalized by hand before the throw.
        if (tail && !QByteArray(tail).trimmed().isEmpty()) {
            sqlite3_finalize(s_);
            s_ = nullptr;
            throw DbError(code::NotSupported, QStringLiteral("Only one statement can be run at a time"));
        }
        // Blank text or a lone comment prepares without error but yields no statement.
        if (!s_)
            throw DbError(code::NotSupported, QStringLiteral("Empty statement"));
    }
    ~Stmt() { sqlite3_finalize(s_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    sqlite3_stmt* get() const { return s_; }
    // true: a row is ready; false: done.
    bool step()
    {
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        // fail does not return, so the function needs no value here.
        c_.fail();
    }

private:
    Connection& c_;
    sqlite3_stmt* s_ = nullptr;
};

void bindValue(Connection& c, sqlite3_stmt* s, int index, const Value& v)
{
    int rc = SQLITE_OK;
    switch (v.type()) {
    case Value::Type::Null: rc = sqlite3_bind_null(s, index); break;
    case Value::Type::Integer: rc = sqlite3_bind_int64(s, index, v.toInt64()); break;
    case Value::Type::Real: rc = sqlite3_bind_double(s, index, v.toDouble()); break;
    case Value::Type::Text: {
        // The bytes live only until the end of this case, so SQLITE_TRANSIENT tells the engine to
        // take its own copy.
        const QByteArray t = v.toText().toUtf8();
        rc = sqlite3_bind_text64(s, index, t.constData(), static_cast<sqlite3_uint64>(t.size()), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
        break;
    }
    case Value::Type::Blob: {
        const QByteArray b = v.toBytes();
        // An empty QByteArray still gives a pointer that is not null, so an empty blob is stored
        // as a blob of length 0 and not as NULL.
        rc = sqlite3_bind_blob64(s, index, b.constData(), static_cast<sqlite3_uint64>(b.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK)
        c.fail();
}

void bindAll(Connection& c, sqlite3_stmt* s, const Params& params)
{
    // The engine would read a parameter left unbound as NULL without complaint, so a wrong count
    // is refused before anything runs.
    const int expected = sqlite3_bind_parameter_count(s);
    if (expected != static_cast<int>(params.size()))
        throw DbError(code::NotSupported,
                      QStringLiteral("The statement expects %1 parameters, %2 given").arg(expected).arg(params.size()));
    // Parameters are numbered from 1 in the engine and from 0 in the vector.
    for (int i = 0; i < expected; ++i)
        bindValue(c, s, i + 1, params[static_cast<std::size_t>(i)]);
}

Value readColumn(sqlite3_stmt* s, int col)
{
    // The type belongs to the value in this row and not to the column, so it can differ from one
    // row to the next.
    switch (sqlite3_column_type(s, col)) {
    case SQLITE_INTEGER: return Value(static_cast<std::int64_t>(sqlite3_column_int64(s, col)));
    case SQLITE_FLOAT: return Value(sqlite3_column_double(s, col));
    case SQLITE_TEXT: {
        // The text is fetched before its length, because fetching may convert the value and the
        // length must be that of the UTF-8 form. Passing the length also keeps any zero characters
        // inside the text.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
        return Value(QString::fromUtf8(p, sqlite3_column_bytes(s, col)));
    }
    case SQLITE_BLOB: {
        // For an empty blob the engine gives a null pointer and length 0, which makes an empty
        // array.
        const auto* p = static_cast<const char*>(sqlite3_column_blob(s, col));
        return Value::blob(QByteArray(p, sqlite3_column_bytes(s, col)));
    }
    default: return Value();
    }
}

// One setting for the whole process, 5 seconds at first. A connection copies it when it opens, so
// a change affects later connections only.
int& busyTimeoutSetting()
{
    static int ms = 5000;
    return ms;
}

int busyTimeoutMs()
{
    return busyTimeoutSetting();
}

// Older-engine database files carry this signature at byte 4.
bool looksLikeOlderFormat(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The signature ends at byte 19, so 32 bytes are enough. A shorter file just fails the
    // comparison.
    const QByteArray head = f.read(32);
    return head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB";
}

// Gives back a connection that has already read from the file: open, key, busy wait and first read
// come in this order, and a failure in any of them closes the handle and throws.
std::shared_ptr<Connection> connect(const QString& path, int flags, const QString& password)
{
    auto c = std::make_shared<Connection>();
    c->path = path;
    const QByteArray file = QFile::encodeName(path);
    const int rc = sqlite3_open_v2(file.constData(), &c->h, flags, nullptr);
    if (rc != SQLITE_OK) {
        // The engine usually supplies a handle even when opening fails, so that its message can be
        // read; without one there was no memory for it. The text is copied before the handle is
        // closed.
        const QString msg = c->h ? QString::fromUtf8(sqlite3_errmsg(c->h)) : QStringLiteral("out of memory");
        c->close();
        throw engineError(rc, QStringLiteral("Cannot open the database %1: %2").arg(path, msg), path, msg);
    }
    // The key has to be set before the first read, which already needs it to decode the file.
    if (!password.isEmpty()) {
        const QByteArray key = password.toUtf8();
        if (sqlite3_key(c->h, key.constData(), static_cast<int>(key.size())) != SQLITE_OK) {
            const QString text = QString::fromUtf8(sqlite3_errmsg(c->h));
            // The error is built before the close, since its code and text are read from the
            // handle.
            const DbError e = engineError(sqlite3_extended_errcode(c->h),
                                          QStringLiteral("Cannot apply the key to %1: %2").arg(path, text), path, text);
            c->close();
            throw e;
        }
    }
    // Another instance may be writing: wait for its lock instead of failing
    // at once, from the very first read on.
    c->busyMs = busyTimeoutMs();
    sqlite3_busy_timeout(c->h, c->busyMs);
    // The key is checked by the first read; do it now, so that a wrong key
    // fails here and not somewhere later.
    if (sqlite3_exec(c->h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(c->h);
        const QString text = QString::fromUtf8(sqlite3_errmsg(c->h));
        Cause cause = causeOf(code);
        QString msg;
        // Tested first because the engine also reports such a file as "not a database", and the
        // user would otherwise be told of a wrong password.
        if (looksLikeOlderFormat(path)) {
            cause = Cause::OlderFormat;
            msg = QStringLiteral("%1 is a database of an older format, which this program does not read").arg(path);
        } else if ((code & 0xff) == SQLITE_NOTADB) {
            msg = QStringLiteral("Cannot open the database %1: wrong password, or not a database").arg(path);
        } else {
            msg = QStringLiteral("Cannot open the database %1: %2").arg(path, text);
        }
        c->close();
        throw DbError(code, msg, cause, path, text);
    }
    // From here on failing calls may return extended codes, which is why they are masked with 0xff
    // wherever a primary code is compared.
    sqlite3_extended_result_codes(c->h, 1);
    return c;
}

}  // namespace

// ---------------------------------------------------------------------------
// Database

Database::~Database()
{
    close();
}

std::shared_ptr<Database> Database::open(const QString& path, const QString& connect, bool readOnly)
{
    const QFileInfo info(path);
    // Checked ahead of the engine so that a missing file, or a folder, gets its own error number
    // and cause and not a general "cannot open".
    if (!info.exists() || !info.isFile())
        throw DbError(code::FileNotFound, QStringLiteral("Database file not found: %1").arg(path), Cause::FileMissing,
                      path, QString());
    std::shared_ptr<Database> db(new Database);
    // The parameter named connect hides the function, hence the qualified call. Neither mode
    // includes SQLITE_OPEN_CREATE, so opening does not create a file that vanished after the
    // check.
    db->conn_ =
        tavix::db::connect(path, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, passwordFromConnect(connect));
    db->path_ = path;
    return db;
}

std::shared_ptr<Database> Database::create(const QString& path, const QString& password)
{
    // An existing file is refused, because the engine would simply open it and the caller would
    // take it for a new database.
    if (QFileInfo::exists(path))
        throw DbError(code::NotSupported, QStringLiteral("The database file already exists: %1").arg(path));
    std::shared_ptr<Database> db(new Database);
    db->conn_ = tavix::db::connect(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, password);
    db->path_ = path;
    return db;
}

QString Database::passwordFromConnect(const QString& connect)
{
    // The key is the last part and runs to the end of the string, so that it
    // may hold ";" and "=" like any other character.
    qsizetype partStart = 0;
    // Goes from part to part, each up to the next ";", until one is named PWD. In
    // ";DATABASE=x;PWD=a;b=c" the empty first part and DATABASE are passed over, and the answer is
    // "a;b=c".
    while (partStart <= connect.size()) {
        const qsizetype eq = connect.indexOf(u'=', partStart);
        const qsizetype semi = connect.indexOf(u';', partStart);
        if (eq < 0)
            break;
        // A part is looked at only if its "=" comes before its ";"; otherwise that "=" belongs to
        // a later part.
        if (semi < 0 || eq < semi) {
            if (connect.mid(partStart, eq - partStart).trimmed().compare(QLatin1String("PWD"), Qt::CaseInsensitive)
                == 0)
                return connect.mid(eq + 1);
        }
        if (semi < 0)
            break;
        partStart = semi + 1;
    }
    // With no PWD part the result is empty, and connect then applies no key.
    return QString();
}

int Database::execute(const QString& sql, const Params& params)
{
    Connection& c = *conn_;
    // The statement goes through translateStatement here; scalar, executeScript and openRecordset
    // pass their text to the engine as it is.
    Stmt s(c, translateStatement(sql));
    bindAll(c, s.get(), params);
    // Rows are read and dropped, so that the statement runs to its end.
    while (s.step()) {}
    // The engine counts the rows of the latest INSERT, UPDATE or DELETE. Other statements leave
    // that count as it was, so the answer means something only after one of these three.
    return sqlite3_changes(c.handle());
}

void Database::executeScript(const QString& sql)
{
    Connection& c = *conn_;
    char* err = nullptr;
    // Unlike execute, this runs several statements in a row and takes no parameters. If one fails,
    // those before it stay done unless a transaction is open around the script.
    if (sqlite3_exec(c.handle(), sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "script failed");
        // The message was allocated by the engine and must go back to it, after the text has been
        // copied.
        sqlite3_free(err);
        throw engineError(sqlite3_extended_errcode(c.h), msg, c.path, msg);
    }
}

Value Database::scalar(const QString& sql, const Params& params)
{
    Connection& c = *conn_;
    Stmt s(c, sql);
    bindAll(c, s.get(), params);
    // No row, a statement without columns and a stored NULL all come back as a null Value.
    if (!s.step() || sqlite3_column_count(s.get()) == 0)
        return Value();
    return readColumn(s.get(), 0);
}

bool Database::hasTable(const QString& name)
{
    // The name is matched without regard to case, and views do not count as tables.
    return !scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                   {name})
                .isNull();
}

QStringList Database::tableNames()
{
    QStringList out;
    auto rs = openRecordset(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    for (; !rs->eof(); rs->moveNext())
        out << rs->field(0).toText();
    return out;
}

QStringList Database::columnNames(const QString& table)
{
    if (!hasTable(table))
        throw DbError(code::NoSuchTable, QStringLiteral("No table named %1").arg(table));
    Connection& c = *conn_;
    Stmt s(c, QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(table)));
    QStringList out;
    // Column 1 of each result row is the column's name; column 0 is its number.
    while (s.step())
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1)));
    return out;
}

std::unique_ptr<Recordset> Database::openRecordset(const QString& source, Kind kind, int options, const Params& params)
{
    Connection& c = *conn_;
    // Called for its check alone: a closed database throws here, before any other work.
    c.handle();
    std::unique_ptr<Recordset> rs(new Recordset);
    rs->conn_ = conn_;

    QString sql;
    const bool dynaset = kind == Kind::Dynaset;
    if (isBareTableName(source)) {
        const QString table = source.trimmed();
        if (!hasTable(table))
            throw DbError(code::NoSuchTable, QStringLiteral("No table named %1").arg(table));
        rs->table_ = table;
        rs->columnsSql_ = QStringLiteral("*");
        // A dynaset reads the rowid as a hidden first column, which update later uses to find the
        // row. Ordering by it gives rows the same order on every open.
        sql = (dynaset ? QStringLiteral("SELECT rowid, * FROM ") : QStringLiteral("SELECT * FROM ")) + quoteIdent(table)
              + QStringLiteral(" ORDER BY rowid");
    } else {
        const auto shape = parseSingleTableSelect(source);
        if (dynaset) {
            // An update writes to one row of one table by its rowid, so a select over several
            // tables can only be read.
            if (!shape)
                throw DbError(code::NotSupported,
                              QStringLiteral("An updatable recordset needs one table: %1").arg(source));
            rs->table_ = shape->table;
            rs->columnsSql_ = shape->columns;
            sql = QStringLiteral("SELECT rowid, ") + shape->columns + QStringLiteral(" FROM ")
                  + quoteIdent(shape->table) + shape->rest;
        } else {
            sql = source;
        }
        // A plain "select *" without an order of its own is read in rowid order, as a bare table
        // name is.
        if (shape && shape->selectsStar && !shape->hasOrderBy)
            sql += QStringLiteral(" ORDER BY rowid");
    }

    // A recordset for adding rows reads none of those already there, which matters with a large
    // table. Only the column names are needed.
    if (dynaset && (options & AppendOnly)) {
        rs->names_ = columnNames(rs->table_);
        if (rs->columnsSql_.trimmed() != u"*") {
            // Only the listed columns are visible: take them from the statement.
            Stmt s(c, QStringLiteral("SELECT ") + rs->columnsSql_ + QStringLiteral(" FROM ") + quoteIdent(rs->table_)
                          + QStringLiteral(" LIMIT 0"));
            rs->names_.clear();
            // The names are known once the statement is prepared, so it is not run.
            for (int i = 0; i < sqlite3_column_count(s.get()); ++i)
                rs->names_ << QString::fromUtf8(sqlite3_column_name(s.get(), i));
        }
    } else {
        Stmt s(c, sql);
        bindAll(c, s.get(), params);
        // Skips the hidden rowid, so that field positions start at the caller's first column. A
        // dynaset over three columns has n = 4 and three names.
        const int first = dynaset ? 1 : 0;
        const int n = sqlite3_column_count(s.get());
        for (int i = first; i < n; ++i)
            rs->names_ << QString::fromUtf8(sqlite3_column_name(s.get(), i));
        // The rows are all copied now and the statement ends with this block, so moving about
        // later needs no engine call and keeps no read lock.
        while (s.step()) {
            std::vector<Value> row;
            row.reserve(static_cast<std::size_t>(n - first));
            for (int i = first; i < n; ++i)
                row.push_back(readColumn(s.get(), i));
            rs->rows_.push_back(std::move(row));
            // rowids_ runs parallel to rows_: the same index means the same row, so the two must
            // grow together.
            if (dynaset)
                rs->rowids_.push_back(sqlite3_column_int64(s.get(), 0));
        }
    }
    rs->updatable_ = dynaset;
    rs->appendOnly_ = dynaset && (options & AppendOnly);
    rs->open_ = true;
    // With no rows, position 0 is past the end at once, and eof and bof are both true.
    rs->pos_ = 0;
    return rs;
}

namespace {

// Called while handling e. The engine's "database is locked" says neither
// which file nor why: another program kept its lock for the whole wait.
[[noreturn]] void rethrowLocked(const DbError& e, const Connection& c)
{
    if ((e.number() & 0xff) == SQLITE_BUSY)
        throw DbError(e.number(),
                      QStringLiteral("The database %1 is locked by another program, "
                                     "which kept it for longer than the wait of %2 ms (%3)")
                          .arg(c.path)
                          .arg(c.busyMs)
                          .arg(e.description()),
                      Cause::Locked, c.path, e.detail().isEmpty() ? e.description() : e.detail());
    throw;  // the failure being handled, as it is
}

}  // namespace

void Database::begin()
{
    Connection& c = *conn_;
    if (c.depth > 0) {
        // The savepoint is named after the level it opens: from depth 1 it is tavix_2, and commit
        // and rollback at depth 2 use that same name. The depth goes up only once the engine has
        // accepted it.
        execute(QStringLiteral("SAVEPOINT tavix_%1").arg(c.depth + 1));
        ++c.depth;
        return;
    }
    // A writer takes the write lock at the start, where the engine waits the
    // busy timeout for another connection's write to end. Taken later, at the
    // first write after a read, the engine refuses at once instead (waiting
    // there could deadlock two readers that both want to write). A connection
    // that cannot write only reads.
    const bool readOnly = sqlite3_db_readonly(c.handle(), "main") == 1;
    try {
        execute(readOnly ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    } catch (const DbError& e) {
        rethrowLocked(e, c);
    }
    // Set after BEGIN has succeeded, so a refused begin leaves the depth at 0 and nothing to roll
    // back.
    c.depth = 1;
}

void Database::commit()
{
    Connection& c = *conn_;
    if (c.depth == 0)
        throw DbError(code::NotSupported, QStringLiteral("Commit without a transaction"));
    if (sqlite3_get_autocommit(c.handle())) {
        // The engine already rolled everything back (disk full, I/O error).
        c.depth = 0;
        throw DbError(SQLITE_ABORT, QStringLiteral("The transaction was rolled back by the database engine"));
    }
    try {
        // At depth 1 the work is written to the file. At depth 3, RELEASE tavix_3 only merges it
        // into level 2, and a rollback further out can still undo it.
        execute(c.depth == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE tavix_%1").arg(c.depth));
    } catch (const DbError& e) {
        // The engine refused the commit (another connection kept its lock past
        // the busy timeout, the disk is full): undo this level so that the
        // connection holds no lock and no half transaction, then report.
        abandonLevel(c);
        rethrowLocked(e, c);
    }
    // Reached on success only: after a failure abandonLevel has already lowered the depth, and
    // rethrowLocked does not return.
    --c.depth;
}

// Undoes the innermost level after a failed commit. It calls sqlite3_exec directly and ignores its
// failures, so that an error here does not replace the one being reported.
void Database::abandonLevel(Connection& c)
{
    if (sqlite3_get_autocommit(c.handle())) {
        c.depth = 0;
        return;
    }
    // ROLLBACK TO undoes the work but keeps the savepoint, so RELEASE has to remove it. The single
    // arg fills in both places.
    const QByteArray undo = QStringLiteral("ROLLBACK TO tavix_%1; RELEASE tavix_%1").arg(c.depth).toUtf8();
    if (c.depth > 1 && sqlite3_exec(c.handle(), undo.constData(), nullptr, nullptr, nullptr) == SQLITE_OK) {
        --c.depth;
        return;
    }
    // Nothing smaller can be undone: end the whole transaction.
    sqlite3_exec(c.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    c.depth = 0;
}

void Database::rollback()
{
    Connection& c = *conn_;
    if (c.depth == 0)
        throw DbError(code::NotSupported, QStringLiteral("Rollback without a transaction"));
    // The engine has already undone everything, so this counts as success, whereas commit must
    // throw. Outer levels then find depth 0 and throw on rollback, which the destructor of
    // Transaction ignores.
    if (sqlite3_get_autocommit(c.handle())) {
        c.depth = 0;
        return;
    }
    if (c.depth == 1) {
        execute(QStringLiteral("ROLLBACK"));
    } else {
        execute(QStringLiteral("ROLLBACK TO tavix_%1").arg(c.depth));
        execute(QStringLiteral("RELEASE tavix_%1").arg(c.depth));
    }
    --c.depth;
}

void Database::setBusyTimeout(int ms)
{
    // A negative time counts as 0, which means no waiting at all. Connections already open keep
    // the time they started with.
    busyTimeoutSetting() = ms < 0 ? 0 : ms;
}

int Database::transactionDepth() const
{
    return conn_ ? conn_->depth : 0;
}

void Database::close()
{
    // The connection object is kept, so later calls reach handle() and get the "closed" error.
    // Recordsets share it and can no longer write either.
    if (conn_)
        conn_->close();
}

bool Database::isOpen() const
{
    return conn_ && conn_->h;
}

// ---------------------------------------------------------------------------
// Transaction guard

Transaction::Transaction(Database& db) : db_(db)
{
    // If begin throws, the guard was not constructed and its destructor does not run, so a level
    // that was not opened is not rolled back.
    db_.begin();
}

Transaction::~Transaction()
{
    if (!done_) {
        try {
            db_.rollback();
        } catch (const DbError&) {
            // Nothing more can be undone; the caller is already unwinding.
        }
    }
}

void Transaction::commit()
{
    // A failed commit has already undone this level (see Database::commit);
    // either way there is nothing left for the destructor to roll back.
    done_ = true;
    db_.commit();
}

void Transaction::rollback()
{
    // Set before the attempt, so that the destructor does not try a failed rollback a second time.
    done_ = true;
    db_.rollback();
}

// ---------------------------------------------------------------------------
// Recordset

Recordset::Recordset() = default;

Recordset::~Recordset()
{
    close();
}

void Recordset::close()
{
    // The kept insert must be finalized here, because the engine holds on to a closed connection
    // until its last statement is gone.
    if (insertStmt_) {
        sqlite3_finalize(insertStmt_);
        insertStmt_ = nullptr;
    }
    open_ = false;
    rows_.clear();
    rowids_.clear();
    buffer_.clear();
    mode_ = Mode::None;
}

bool Recordset::isOpen() const
{
    return open_;
}

void Recordset::requireOpen() const
{
    if (!open_)
        throw DbError(code::Closed, QStringLiteral("The recordset is closed"));
}

void Recordset::requireCurrent() const
{
    requireOpen();
    // The position runs from -1, before the first row, to the number of rows, after the last.
    // Neither end has a row to read.
    if (pos_ < 0 || pos_ >= static_cast<long>(rows_.size()))
        throw DbError(code::NoCurrentRecord, QStringLiteral("No current record"));
}

void Recordset::requireDynaset() const
{
    requireOpen();
    if (!updatable_)
        throw DbError(code::NotUpdatable, QStringLiteral("The recordset is not updatable"));
}

bool Recordset::eof() const
{
    requireOpen();
    return pos_ >= static_cast<long>(rows_.size());
}

bool Recordset::bof() const
{
    requireOpen();
    return pos_ < 0 || rows_.empty();
}

void Recordset::moveFirst()
{
    requireOpen();
    // Moving drops a pending addNew or edit without writing it, here and in the other moves.
    mode_ = Mode::None;
    // This does not throw on an empty recordset but leaves it at eof, whereas moveLast throws.
    pos_ = 0;
}

void Recordset::moveNext()
{
    // bof() also checks that the recordset is open. The test of pos_ is needed too, because bof()
    // is true for an empty recordset, which must go on to the "no current record" error below.
    if (bof() && pos_ < 0) {  // from before the first row to the first
        mode_ = Mode::None;
        pos_ = 0;
        return;
    }
    requireCurrent();
    mode_ = Mode::None;
    // From the last row this reaches eof; one more call then throws.
    ++pos_;
}

void Recordset::movePrevious()
{
    requireCurrent();
    mode_ = Mode::None;
    --pos_;
}

void Recordset::moveLast()
{
    requireOpen();
    mode_ = Mode::None;
    if (rows_.empty())
        throw DbError(code::NoCurrentRecord, QStringLiteral("No current record"));
    pos_ = static_cast<long>(rows_.size()) - 1;
}

long Recordset::recordCount() const
{
    requireOpen();
    return static_cast<long>(rows_.size());
}

long Recordset::absolutePosition() const
{
    requireOpen();
    // Before the first row and after the last one the answer is -1.
    return (pos_ < 0 || pos_ >= static_cast<long>(rows_.size())) ? -1 : pos_;
}

void Recordset::setAbsolutePosition(long zeroBased)
{
    requireOpen();
    if (zeroBased < 0 || zeroBased >= static_cast<long>(rows_.size()))
        throw DbError(code::NoCurrentRecord, QStringLiteral("No current record"));
    mode_ = Mode::None;
    pos_ = zeroBased;
}

int Recordset::fieldCount() const
{
    requireOpen();
    return static_cast<int>(names_.size());
}

QString Recordset::fieldName(int pos) const
{
    return names_.at(resolve(pos));
}

bool Recordset::hasField(const QString& name) const
{
    for (const QString& n : names_)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int Recordset::fieldIndex(const QString& name) const
{
    // Case is ignored, and if the statement yields the same name twice, the first column is taken.
    requireOpen();
    for (qsizetype i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    throw DbError(code::ItemNotFound, QStringLiteral("Item not found in this collection: %1").arg(name));
}

int Recordset::resolve(int pos) const
{
    requireOpen();
    if (pos < 0 || pos >= static_cast<int>(names_.size()))
        throw DbError(code::ItemNotFound, QStringLiteral("Item not found in this collection: %1").arg(pos));
    return pos;
}

// The reference points into the recordset's own storage, so copy the value if it is needed beyond
// the next addNew, edit, update or close.
const Value& Recordset::current(int col) const
{
    // While adding or editing, reads come from the buffer, so values just set are seen before
    // update. No current row is needed, which lets addNew work on an empty recordset.
    if (mode_ != Mode::None)
        return buffer_[static_cast<std::size_t>(col)];
    requireCurrent();
    return rows_[static_cast<std::size_t>(pos_)][static_cast<std::size_t>(col)];
}

const Value& Recordset::field(int pos) const
{
    return current(resolve(pos));
}
const Value& Recordset::field(const QString& name) const
{
    return current(fieldIndex(name));
}

bool Recordset::updatable() const
{
    return open_ && updatable_;
}
bool Recordset::editing() const
{
    return mode_ != Mode::None;
}

// Starts a row of nulls and leaves the position where it is. A field not set is left out of the
// INSERT, so the table's default applies even though the buffer shows null.
void Recordset::addNew()
{
    requireDynaset();
    mode_ = Mode::Adding;
    buffer_.assign(names_.size(), Value());
    assigned_.assign(names_.size(), false);
}

void Recordset::edit()
{
    requireDynaset();
    requireCurrent();
    mode_ = Mode::Editing;
    // The buffer starts as a copy of the row, but no field is marked yet: update writes the ones
    // set from now on.
    buffer_ = rows_[static_cast<std::size_t>(pos_)];
    assigned_.assign(names_.size(), false);
}

void Recordset::setField(int pos, const Value& v)
{
    requireDynaset();
    const int col = resolve(pos);
    if (mode_ == Mode::None)
        throw DbError(code::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit"));
    buffer_[static_cast<std::size_t>(col)] = v;
    // The mark is what makes update write the field, even if the value is the same as before or
    // null.
    assigned_[static_cast<std::size_t>(col)] = true;
}

void Recordset::setField(const QString& name, const Value& v)
{
    setField(fieldIndex(name), v);
}

void Recordset::cancelUpdate()
{
    requireOpen();
    mode_ = Mode::None;
}

void Recordset::update()
{
    requireDynaset();
    if (mode_ == Mode::None)
        throw DbError(code::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit"));
    Connection& c = *conn_;
    sqlite3* h = c.handle();

    // The columns are collected in table order, not in the order they were set, so the same set of
    // fields always gives the same list.
    std::vector<int> cols;
    for (std::size_t i = 0; i < assigned_.size(); ++i)
        if (assigned_[i])
            cols.push_back(static_cast<int>(i));

    if (mode_ == Mode::Adding) {
        // The prepared insert is kept between rows and built anew only when the set of fields
        // changes. Adding many rows with the same fields thus prepares it once.
        if (!insertStmt_ || cols != insertCols_) {
            if (insertStmt_) {
                sqlite3_finalize(insertStmt_);
                insertStmt_ = nullptr;
            }
            QString sql = QStringLiteral("INSERT INTO ") + quoteIdent(table_);
            // SQL has no INSERT with an empty column list, so a row with nothing set needs this
            // form.
            if (cols.empty()) {
                sql += QStringLiteral(" DEFAULT VALUES");
            } else {
                QStringList names, marks;
                for (int col : cols) {
                    names << quoteIdent(names_[col]);
                    marks << QStringLiteral("?");
                }
                sql += QStringLiteral(" (") + names.join(u',') + QStringLiteral(") VALUES (") + marks.join(u',') + u')';
            }
            const QByteArray text = sql.toUtf8();
            if (sqlite3_prepare_v2(h, text.constData(), static_cast<int>(text.size()), &insertStmt_, nullptr)
                != SQLITE_OK)
                c.fail();
            insertCols_ = cols;
        }
        // A used statement must be reset before it can be bound again, and clearing keeps values
        // of the row before from staying in it.
        sqlite3_reset(insertStmt_);
        sqlite3_clear_bindings(insertStmt_);
        for (std::size_t k = 0; k < cols.size(); ++k)
            bindValue(c, insertStmt_, static_cast<int>(k + 1), buffer_[static_cast<std::size_t>(cols[k])]);
        const int rc = sqlite3_step(insertStmt_);
        // The reset comes before the check so that the kept statement does not stay active; the
        // engine still holds the error of the failed step for fail. After a failure the mode is
        // still Adding, so the caller can correct a field and call update again.
        sqlite3_reset(insertStmt_);
        if (rc != SQLITE_DONE)
            c.fail();
        lastRowid_ = sqlite3_last_insert_rowid(h);
        mode_ = Mode::None;
        if (!appendOnly_) {
            // Keep the new row visible at the end, as stored (defaults included).
            Stmt s(c, QStringLiteral("SELECT ") + columnsSql_ + QStringLiteral(" FROM ") + quoteIdent(table_)
                          + QStringLiteral(" WHERE rowid = ?"));
            bindValue(c, s.get(), 1, Value(lastRowid_));
            // The new row goes last in memory, whatever order the source asked for, and only if it
            // has as many columns as there are names.
            if (s.step() && sqlite3_column_count(s.get()) == static_cast<int>(names_.size())) {
                const bool atEof = pos_ >= static_cast<long>(rows_.size());
                std::vector<Value> row;
                for (int i = 0; i < sqlite3_column_count(s.get()); ++i)
                    row.push_back(readColumn(s.get(), i));
                rows_.push_back(std::move(row));
                rowids_.push_back(lastRowid_);
                // With 3 rows and position 3 the recordset is at eof. The new row takes index 3,
                // so the position moves to 4; otherwise the new row would silently become the
                // current one.
                if (atEof)
                    pos_ = static_cast<long>(rows_.size());  // stays at EOF
            }
        }
        return;
    }

    // Editing: write the changed fields to the row of the hidden rowid.
    if (!cols.empty()) {
        QStringList sets;
        for (int col : cols)
            sets << quoteIdent(names_[col]) + QStringLiteral(" = ?");
        Stmt s(c, QStringLiteral("UPDATE ") + quoteIdent(table_) + QStringLiteral(" SET ") + sets.join(u',')
                      + QStringLiteral(" WHERE rowid = ?"));
        int k = 1;
        for (int col : cols)
            bindValue(c, s.get(), k++, buffer_[static_cast<std::size_t>(col)]);
        // k now stands one past the fields: with two fields set they are parameters 1 and 2, and
        // the rowid is parameter 3.
        bindValue(c, s.get(), k, Value(rowids_[static_cast<std::size_t>(pos_)]));
        s.step();
        // Reached only if the step did not throw, so a failed update leaves the row in memory as
        // it was and the edit pending. The row keeps the values as they were set; it is not read
        // back as a new row is.
        rows_[static_cast<std::size_t>(pos_)] = buffer_;
    }
    mode_ = Mode::None;
}

}  // namespace tavix::db
