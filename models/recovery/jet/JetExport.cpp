// tavix-jet-export <jet file> <new sqlite file>
//
// Copies the model tables of a models database of the Windows version (a
// Jet 4 file) into a new plain SQLite database, column by column in their
// order, so that Tavix lists and imports from the copy with the code it
// uses for its own databases. It runs as a process of its own because the
// Jet reader was never hardened against damaged or crafted files: a crash
// here costs Tavix nothing.
//
// The reader opens the file (decoding its pages where they are encoded) and
// reads the tables' definitions. The rest is done here: each table's data
// pages are found through its page map, and the rows on a page, the
// catalogue's included, are taken apart (JetRows.h), every count and offset
// checked against the page, the row and the table's columns. A damaged page
// or row, a page the map names that cannot be read or is not a data page of
// the table, or a table whose rows read differ in number from its
// definition's count, refuses the file rather than losing its rows. Values are taken through the reader's typed calls
// (doubles bit for bit, whole numbers as whole numbers, texts as UTF-8),
// never through its text conversion of numbers. Exit status 0 when every
// table was copied, 2 for bad arguments, 3 when the file cannot be read as a
// Jet database or a page or row of it is damaged, 4 when a table is missing
// or a column has a kind the copy does not carry, 5 when the copy cannot be
// written.

// The reader's header opens a C block around its own includes: glib, with
// its C++ parts, must be in before it.
// clang-format off
#include <glib.h>
#include <iconv.h>
#include <mdbtools.h>
#include <sqlite3.h>
// clang-format on

#include "models/recovery/jet/JetRows.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <vector>

using namespace tavix;

namespace {

enum Exit { Ok = 0, BadArguments = 2, NotJet = 3, BadTable = 4, WriteFailed = 5 };

struct Fail {
    Exit code;
    std::string what;
};

const char* const kTables[] = {"Modelli", "Modelli_eng", "GraficaModelli"};

std::string quoteIdent(const char* name)
{
    std::string q = "\"";
    for (const char* p = name; *p; ++p) {
        if (*p == '"')
            q += '"';
        q += *p;
    }
    return q + "\"";
}

// The column kind in the copy; false for kinds the model tables never hold.
bool declaredType(int jetType, const char** sqlType)
{
    switch (jetType) {
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT: *sqlType = "INTEGER"; return true;
    case MDB_FLOAT:
    case MDB_DOUBLE: *sqlType = "REAL"; return true;
    case MDB_TEXT:
    case MDB_MEMO: *sqlType = "TEXT"; return true;
    default: return false;
    }
}

// The row layout of the file's pages, as the reader opened it.
jet::Version jetVersion(MdbHandle* mdb)
{
    const jet::Version v = IS_JET3(mdb) ? jet::Version::Jet3 : jet::Version::Jet4;
    if (mdb->fmt->pg_size != jet::pageSize(v))
        throw Fail{NotJet, "pages of an unknown size"};
    return v;
}

// A table of the file: its definition and columns as the reader reads
// them from the definition's pages, and its rows as read here from each
// data page (the reader's own row reading takes a row's column count and
// offsets on trust).
class Table {
public:
    // entry outlives the table.
    Table(MdbHandle* mdb, MdbCatalogEntry& entry) : mdb_(mdb), name_(entry.object_name), page_(entry.table_pg)
    {
        t_ = mdb_read_table(&entry);
        if (!t_)
            throw Fail{BadTable, "no table " + name_};
        if (!mdb_read_columns(t_) || t_->num_cols == 0)
            throw Fail{BadTable, "no columns in " + name_};
        for (unsigned i = 0; i < t_->num_cols; ++i) {
            auto* c = static_cast<MdbColumn*>(g_ptr_array_index(t_->columns, i));
            columns_.push_back(c);
            layout_.push_back(
                {c->col_num, c->is_fixed != 0, static_cast<int>(c->var_col_num), c->fixed_offset, c->col_size});
        }
    }
    ~Table() { mdb_free_tabledef(t_); }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const std::string& name() const { return name_; }
    const std::vector<MdbColumn*>& columns() const { return columns_; }

    // The place of the column named name of the given kind.
    size_t column(const char* name, int type) const
    {
        for (size_t i = 0; i < columns_.size(); ++i)
            if (g_ascii_strcasecmp(columns_[i]->name, name) == 0 && columns_[i]->col_type == type)
                return i;
        throw Fail{NotJet, name_ + " has no column " + name};
    }

    // Calls row(fields) for each row in stored order, one field per column
    // in column order, each inside its row on the reader's page buffer.
    template <class Row>
    void forEachRow(Row row)
    {
        // The pages are found through the table's page map, which the
        // reader walks without asking whether it found one: a map is at
        // least its kind and a page number. A page the map names that
        // cannot be read loses rows: the file is refused, not cut short.
        if (!t_->usage_map || t_->map_sz < 5 || t_->usage_map[0] > 1)
            throw Fail{NotJet, "the page map of " + name_ + " cannot be read"};
        const jet::Version version = jetVersion(mdb_);
        const std::span<const std::uint8_t> page(mdb_->pg_buf, static_cast<size_t>(jet::pageSize(version)));
        std::vector<jet::RowSlot> places;
        std::vector<jet::Field> fields;
        guint32 at = 0;
        unsigned long read = 0;
        for (;;) {
            const gint32 next = mdb_map_find_next(mdb_, t_->usage_map, static_cast<unsigned>(t_->map_sz), at);
            if (next == 0)
                break;
            if (next < 0 || static_cast<guint32>(next) <= at)
                throw Fail{NotJet, "the page map of " + name_ + " cannot be read"};
            at = static_cast<guint32>(next);
            if (mdb_read_pg(mdb_, at) != mdb_->fmt->pg_size)
                throw Fail{NotJet, "a page of " + name_ + " cannot be read"};
            // Every page the map names holds rows of this table: skipping
            // one would lose its rows without a word.
            if (mdb_->pg_buf[0] != MDB_PAGE_DATA || mdb_get_int32(mdb_->pg_buf, 4) != static_cast<long>(page_))
                throw Fail{NotJet, "page " + std::to_string(at) + " named by the page map of " + name_
                                       + " is not a data page of it"};
            if (!jet::rowSlots(page, version, places))
                throw Fail{NotJet, "a page of " + name_ + " is damaged"};
            for (const jet::RowSlot& slot : places) {
                if (slot.skip || slot.size == 0)
                    continue;
                if (!jet::rowFields(page, version, slot, layout_, t_->num_var_cols > 0, fields))
                    throw Fail{NotJet, "a row of " + name_ + " is damaged"};
                row(fields);
                ++read;
            }
        }
        // The definition counts the table's rows: fewer or more read means
        // a page lost some or a row was read that is not one.
        if (read != t_->num_rows)
            throw Fail{NotJet, name_ + ": " + std::to_string(read) + " rows read of the " + std::to_string(t_->num_rows)
                                   + " its definition counts"};
    }

private:
    MdbHandle* mdb_;
    std::string name_;
    unsigned long page_;
    MdbTableDef* t_ = nullptr;
    std::vector<MdbColumn*> columns_;
    std::vector<jet::Column> layout_;
};

MdbCatalogEntry catalogEntry(MdbHandle* mdb, const char* name, unsigned long page)
{
    MdbCatalogEntry e{};
    e.mdb = mdb;
    g_strlcpy(e.object_name, name, sizeof e.object_name);
    e.object_type = MDB_TABLE;
    e.table_pg = page;
    return e;
}

// The definition page of each of kTables, from the file's catalogue: the
// first local table of that name, its letter case aside. The catalogue is
// read as a table of its own (its definition is always on page 2), and of
// each row only the name, kind and page: the catalogue's properties, which
// the reader's own catalogue reading takes apart on trust, are never read.
std::vector<unsigned long> definitionPages(MdbHandle* mdb)
{
    MdbCatalogEntry entry = catalogEntry(mdb, "MSysObjects", 2);
    Table catalogue(mdb, entry);
    const size_t id = catalogue.column("Id", MDB_LONGINT);
    const size_t name = catalogue.column("Name", MDB_TEXT);
    const size_t kind = catalogue.column("Type", MDB_INT);
    std::vector<unsigned long> pages(std::size(kTables), 0);
    catalogue.forEachRow([&](const std::vector<jet::Field>& f) {
        if (f[id].null || f[id].size < 4 || f[name].null || f[name].size == 0 || f[kind].null || f[kind].size < 2
            || mdb_get_int16(mdb->pg_buf, f[kind].start) != MDB_TABLE)
            return;
        char* text = mdb_col_to_string(mdb, mdb->pg_buf, f[name].start, MDB_TEXT, f[name].size);
        for (size_t i = 0; i < pages.size(); ++i)
            if (!pages[i] && text && g_ascii_strcasecmp(text, kTables[i]) == 0)
                pages[i] = mdb_get_int32(mdb->pg_buf, f[id].start) & 0x00ffffff;
        g_free(text);
    });
    for (size_t i = 0; i < pages.size(); ++i)
        if (!pages[i])
            throw Fail{BadTable, std::string("no table ") + kTables[i]};
    return pages;
}

class Copy {
public:
    explicit Copy(sqlite3* out) : out_(out) {}

    void exec(const std::string& sql)
    {
        char* err = nullptr;
        if (sqlite3_exec(out_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string what = err ? err : "write failed";
            sqlite3_free(err);
            throw Fail{WriteFailed, what};
        }
    }

    void table(MdbHandle* mdb, Table& t)
    {
        const std::vector<MdbColumn*>& cols = t.columns();
        std::string create = "CREATE TABLE " + quoteIdent(t.name().c_str()) + " (";
        std::string insert = "INSERT INTO " + quoteIdent(t.name().c_str()) + " VALUES (";
        for (size_t i = 0; i < cols.size(); ++i) {
            const char* type = nullptr;
            if (!declaredType(cols[i]->col_type, &type))
                throw Fail{BadTable, std::string("column ") + cols[i]->name + " of " + t.name() + " has another kind"};
            create += (i ? ", " : "") + quoteIdent(cols[i]->name) + " " + type;
            insert += i ? ", ?" : "?";
        }
        exec(create + ")");

        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(out_, (insert + ")").c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw Fail{WriteFailed, sqlite3_errmsg(out_)};
        struct StGuard {
            sqlite3_stmt* st;
            ~StGuard() { sqlite3_finalize(st); }
        } stGuard{st};

        t.forEachRow([&](const std::vector<jet::Field>& fields) {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            for (size_t i = 0; i < cols.size(); ++i)
                bind(mdb, st, static_cast<int>(i) + 1, cols[i]->col_type, fields[i]);
            if (sqlite3_step(st) != SQLITE_DONE)
                throw Fail{WriteFailed, sqlite3_errmsg(out_)};
        });
    }

private:
    // The field f lies inside its row on the page buffer (rowFields).
    void bind(MdbHandle* mdb, sqlite3_stmt* st, int pos, int type, const jet::Field& f)
    {
        // A yes/no value is kept in the Null mask itself: a set bit is yes.
        // Stored as the program stores it, 1 or 0.
        if (type == MDB_BOOL) {
            sqlite3_bind_int(st, pos, f.null ? 0 : 1);
            return;
        }
        if (f.null)
            return;  // stays Null
        auto need = [&](int bytes) {
            if (f.size < bytes)
                throw Fail{NotJet, "a value is shorter than its kind"};
        };
        switch (type) {
        case MDB_BYTE:
            need(1);
            sqlite3_bind_int(st, pos, mdb_get_byte(mdb->pg_buf, f.start));
            break;
        case MDB_INT:
            need(2);
            sqlite3_bind_int(st, pos, static_cast<std::int16_t>(mdb_get_int16(mdb->pg_buf, f.start)));
            break;
        case MDB_LONGINT:
            need(4);
            sqlite3_bind_int64(st, pos, static_cast<std::int32_t>(mdb_get_int32(mdb->pg_buf, f.start)));
            break;
        case MDB_FLOAT:
            need(4);
            sqlite3_bind_double(st, pos, mdb_get_single(mdb->pg_buf, f.start));
            break;
        case MDB_DOUBLE:
            need(8);
            sqlite3_bind_double(st, pos, mdb_get_double(mdb->pg_buf, f.start));
            break;
        default: {  // MDB_TEXT, MDB_MEMO
            char* text = f.size == 0 ? nullptr : mdb_col_to_string(mdb, mdb->pg_buf, f.start, type, f.size);
            sqlite3_bind_text(st, pos, text ? text : "", -1, SQLITE_TRANSIENT);
            g_free(text);
            break;
        }
        }
    }

    sqlite3* out_;
};

bool isJet(const char* path)
{
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    char head[19] = {};
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return n == sizeof head && std::memcmp(head + 4, "Standard Jet DB", 15) == 0;
}

int run(const char* in, const char* outPath)
{
    if (!isJet(in))
        throw Fail{NotJet, "not a Jet database"};
    MdbHandle* mdb = mdb_open(in, MDB_NOFLAGS);
    if (!mdb)
        throw Fail{NotJet, "the Jet reader cannot open the file"};
    struct MdbGuard {
        MdbHandle* m;
        ~MdbGuard() { mdb_close(m); }
    } mdbGuard{mdb};
    mdb_set_bind_size(mdb, 1024);
    const std::vector<unsigned long> pages = definitionPages(mdb);

    sqlite3* out = nullptr;
    if (sqlite3_open_v2(outPath, &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(out);
        throw Fail{WriteFailed, "the copy cannot be created"};
    }
    struct DbGuard {
        sqlite3* d;
        ~DbGuard() { sqlite3_close(d); }
    } dbGuard{out};
    Copy copy(out);
    copy.exec("BEGIN");
    for (size_t i = 0; i < pages.size(); ++i) {
        MdbCatalogEntry entry = catalogEntry(mdb, kTables[i], pages[i]);
        Table t(mdb, entry);
        copy.table(mdb, t);
    }
    copy.exec("COMMIT");
    return Ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: tavix-jet-export <jet file> <new sqlite file>\n", stderr);
        return BadArguments;
    }
    try {
        return run(argv[1], argv[2]);
    } catch (const Fail& f) {
        std::fprintf(stderr, "tavix-jet-export: %s\n", f.what.c_str());
        std::remove(argv[2]);
        return f.code;
    }
}
