// tavix-jet-export <jet file> <new sqlite file>
//
// Copies the model tables of a models database of the Windows version (a
// Jet 4 file) into a new plain SQLite database, column by column in their
// order, so that Tavix lists and imports from the copy with the code it
// uses for its own databases. It runs as a process of its own because the
// Jet reader was never hardened against damaged or crafted files: a crash
// here costs Tavix nothing.
//
// The reader opens the file, its catalogue and the tables' definitions and
// finds each table's data pages; the rows on a page are taken apart here
// (JetRows.h), every count and offset checked against the page, the row and
// the table's columns, and a damaged page or row refuses the file rather
// than losing its rows. Values are taken through the reader's typed calls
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
    case MDB_LONGINT:
        *sqlType = "INTEGER";
        return true;
    case MDB_FLOAT:
    case MDB_DOUBLE:
        *sqlType = "REAL";
        return true;
    case MDB_TEXT:
    case MDB_MEMO:
        *sqlType = "TEXT";
        return true;
    default:
        return false;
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

    void table(MdbHandle* mdb, const char* name)
    {
        MdbTableDef* t = mdb_read_table_by_name(mdb, const_cast<gchar*>(name), MDB_TABLE);
        if (!t)
            throw Fail{BadTable, std::string("no table ") + name};
        struct Guard {
            MdbTableDef* t;
            ~Guard() { mdb_free_tabledef(t); }
        } guard{t};
        if (!mdb_read_columns(t) || t->num_cols == 0)
            throw Fail{BadTable, std::string("no columns in ") + name};

        std::vector<MdbColumn*> cols;
        std::string create = "CREATE TABLE " + quoteIdent(name) + " (";
        std::string insert = "INSERT INTO " + quoteIdent(name) + " VALUES (";
        for (unsigned i = 0; i < t->num_cols; ++i) {
            auto* c = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
            const char* type = nullptr;
            if (!declaredType(c->col_type, &type))
                throw Fail{BadTable, std::string("column ") + c->name + " of " + name + " has another kind"};
            cols.push_back(c);
            create += (i ? ", " : "") + quoteIdent(c->name) + " " + type;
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

        // The rows are read from each data page here, not through the
        // reader's own row reading, which takes a row's column count and
        // offsets on trust.
        std::vector<jet::Column> layout;
        for (MdbColumn* c : cols)
            layout.push_back(
                {c->col_num, c->is_fixed != 0, static_cast<int>(c->var_col_num), c->fixed_offset, c->col_size});
        // The reader walks the map of the table's pages without asking
        // whether it found one: a map is at least its kind and a page number.
        if (!t->usage_map || t->map_sz < 5)
            throw Fail{NotJet, std::string("the page map of ") + name + " cannot be read"};
        const jet::Version version = jetVersion(mdb);
        const std::span<const std::uint8_t> page(mdb->pg_buf, static_cast<size_t>(jet::pageSize(version)));
        std::vector<jet::RowSlot> places;
        std::vector<jet::Field> fields;
        mdb_rewind_table(t);
        while (mdb_read_next_dpg(t)) {
            if (!jet::rowSlots(page, version, places))
                throw Fail{NotJet, std::string("a page of ") + name + " is damaged"};
            for (const jet::RowSlot& slot : places) {
                if (slot.skip || slot.size == 0)
                    continue;
                if (!jet::rowFields(page, version, slot, layout, t->num_var_cols > 0, fields))
                    throw Fail{NotJet, std::string("a row of ") + name + " is damaged"};
                sqlite3_reset(st);
                sqlite3_clear_bindings(st);
                for (size_t i = 0; i < cols.size(); ++i)
                    bind(mdb, st, static_cast<int>(i) + 1, cols[i]->col_type, fields[i]);
                if (sqlite3_step(st) != SQLITE_DONE)
                    throw Fail{WriteFailed, sqlite3_errmsg(out_)};
            }
        }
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
    if (!mdb_read_catalog(mdb, MDB_TABLE))
        throw Fail{NotJet, "the catalogue cannot be read"};

    sqlite3* out = nullptr;
    if (sqlite3_open_v2(outPath, &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        sqlite3_close(out);
        throw Fail{WriteFailed, "the copy cannot be created"};
    }
    struct DbGuard {
        sqlite3* d;
        ~DbGuard() { sqlite3_close(d); }
    } dbGuard{out};
    Copy copy(out);
    copy.exec("BEGIN");
    for (const char* t : kTables)
        copy.table(mdb, t);
    copy.exec("COMMIT");
    return Ok;
}

} // namespace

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
