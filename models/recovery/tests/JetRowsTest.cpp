// The rows of a Jet data page, built here byte by byte. What must always
// hold: a row is read only inside its own bytes (the page is a heap buffer
// of exactly one page, so any read past it is a sanitizer report), every
// field lies inside its row, and the fields are the table's columns whatever
// column count the row itself claims; a page or row whose counts and
// offsets contradict each other is refused.

#include "models/recovery/jet/JetRows.h"

#include "models/recovery/jet/fuzz/PageInput.h"
#include "platform/cad/fuzz/Replay.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace tavix::jet;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Byte by byte: GCC 12 at -O3 misreads a range insert after a push_back as
// a write past the buffer (-Warray-bounds), which -Werror would make fatal.
void append(Bytes& b, const Bytes& tail)
{
    for (const std::uint8_t x : tail)
        b.push_back(x);
}

void put16(Bytes& b, int v)
{
    b.push_back(static_cast<std::uint8_t>(v & 0xff));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

// A model-like table: ID (fixed, 4 bytes), Descrizione (variable), tipo
// (fixed, 2 bytes), Marca (variable), HaColore (yes/no).
const std::vector<Column> kTable = {
    {0, true, 0, 0, 4}, {1, false, 0, 0, 0}, {2, true, 0, 4, 2}, {3, false, 1, 0, 0}, {4, true, 0, 6, 0},
};

// The parts of a row, each a count or list the tests may falsify.
struct RowSpec {
    int columns = 5;                   // the row's own column count
    Bytes fixed = {1, 0, 0, 0, 7, 0};  // ID 1, tipo 7
    std::vector<Bytes> vars = {{'a', 'b', 'c'}, {'x', 'y'}};
    int varCount = -1;         // -1: the number of vars
    std::vector<int> offsets;  // empty: the true offsets, then the end of data
    Bytes mask = {0x1f};       // every column not Null
};

// A Jet 4 row: the column count, the fixed bytes, the variable data, their
// offsets from the last to the end of data, their count, the Null mask.
Bytes row4(const RowSpec& s)
{
    Bytes r;
    put16(r, s.columns);
    append(r, s.fixed);
    std::vector<int> offsets;
    for (const Bytes& v : s.vars) {
        offsets.push_back(static_cast<int>(r.size()));
        append(r, v);
    }
    offsets.push_back(static_cast<int>(r.size()));
    if (!s.offsets.empty())
        offsets = s.offsets;
    for (auto it = offsets.rbegin(); it != offsets.rend(); ++it)
        put16(r, *it);
    put16(r, s.varCount >= 0 ? s.varCount : static_cast<int>(s.vars.size()));
    append(r, s.mask);
    return r;
}

// A data page of a version holding rows, the first at the page's end; a
// place given in places replaces the computed one of its slot.
Bytes page(Version v, const std::vector<Bytes>& rows, const std::vector<int>& places = {})
{
    const int size = pageSize(v);
    const int countAt = v == Version::Jet3 ? 8 : 12;
    Bytes p(static_cast<size_t>(size), 0);
    p[0] = 1;
    p[static_cast<size_t>(countAt)] = static_cast<std::uint8_t>(rows.size());
    int end = size;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int start = end - static_cast<int>(rows[i].size());
        std::copy(rows[i].begin(), rows[i].end(), p.begin() + start);
        const int place = i < places.size() && places[i] >= 0 ? places[i] : start;
        p[static_cast<size_t>(countAt + 2 + 2 * i)] = static_cast<std::uint8_t>(place & 0xff);
        p[static_cast<size_t>(countAt + 3 + 2 * i)] = static_cast<std::uint8_t>(place >> 8);
        end = start;
    }
    return p;
}

// The fields of the page's only row, or false.
bool fieldsOf(Version v, const Bytes& p, std::vector<Field>& fields, const std::vector<Column>& table = kTable)
{
    std::vector<RowSlot> places;
    if (!rowSlots(p, v, places) || places.size() != 1)
        return false;
    return rowFields(p, v, places[0], table, true, fields);
}

std::string text(const Bytes& p, const Field& f)
{
    return f.null ? std::string("<null>") : std::string(p.begin() + f.start, p.begin() + f.start + f.size);
}

}  // namespace

TEST(JetRows, AWellFormedRowGivesEveryColumnInsideTheRow)
{
    const Bytes r = row4({});
    const Bytes p = page(Version::Jet4, {r});
    std::vector<Field> f;
    ASSERT_TRUE(fieldsOf(Version::Jet4, p, f));
    ASSERT_EQ(f.size(), kTable.size());
    const int start = 4096 - static_cast<int>(r.size());
    EXPECT_EQ(f[0].start, start + 2);
    EXPECT_EQ(f[0].size, 4);
    EXPECT_EQ(p[static_cast<size_t>(f[0].start)], 1);
    EXPECT_EQ(text(p, f[1]), "abc");
    EXPECT_EQ(f[2].start, start + 6);
    EXPECT_EQ(p[static_cast<size_t>(f[2].start)], 7);
    EXPECT_EQ(text(p, f[3]), "xy");
    EXPECT_FALSE(f[4].null);  // yes
    EXPECT_EQ(f[4].size, 0);
}

TEST(JetRows, NullMaskAndMissingColumnsGiveNull)
{
    RowSpec s;
    s.mask = {0x1f & ~0x02 & ~0x10};  // Descrizione Null, HaColore no
    const Bytes p = page(Version::Jet4, {row4(s)});
    std::vector<Field> f;
    ASSERT_TRUE(fieldsOf(Version::Jet4, p, f));
    EXPECT_TRUE(f[1].null);
    EXPECT_FALSE(f[3].null);
    EXPECT_TRUE(f[4].null);

    // A row written before the last columns were added: its mask and its
    // counts cover three columns; the others are Null, and nothing past the
    // row (here the page's end) is read for them.
    RowSpec older;
    older.columns = 3;
    older.fixed = {1, 0, 0, 0, 7, 0};
    older.vars = {{'a'}};
    older.mask = {0x07};
    const Bytes q = page(Version::Jet4, {row4(older)});
    ASSERT_TRUE(fieldsOf(Version::Jet4, q, f));
    EXPECT_EQ(text(q, f[1]), "a");
    EXPECT_FALSE(f[2].null);
    EXPECT_TRUE(f[3].null);
    EXPECT_TRUE(f[4].null);

    // A column the row carries whose number lies past the row's own Null
    // mask (numbers left by deleted columns): Null, its bit never looked
    // for past the row, here the page's last byte.
    const std::vector<Column> gaps = {{0, true, 0, 0, 1}, {1, true, 0, 1, 1}, {15, true, 0, 2, 1}};
    const Bytes g = page(Version::Jet4, {Bytes{3, 0, 1, 2, 3, 0x07}});
    std::vector<RowSlot> places;
    ASSERT_TRUE(rowSlots(g, Version::Jet4, places));
    ASSERT_TRUE(rowFields(g, Version::Jet4, places[0], gaps, false, f));
    EXPECT_FALSE(f[0].null);
    EXPECT_FALSE(f[1].null);
    EXPECT_TRUE(f[2].null);
    EXPECT_EQ(f[2].size, 1);
}

TEST(JetRows, ARowClaimingMoreColumnsThanItsTableGivesOnlyTheTables)
{
    // Consistent with itself (its mask is as long as its count asks): the
    // table's five columns are read, no more.
    RowSpec s;
    s.columns = 40;
    s.mask = {0x1f, 0, 0, 0, 0};
    const Bytes p = page(Version::Jet4, {row4(s)});
    std::vector<Field> f;
    ASSERT_TRUE(fieldsOf(Version::Jet4, p, f));
    ASSERT_EQ(f.size(), kTable.size());
    EXPECT_EQ(text(p, f[1]), "abc");
    EXPECT_EQ(text(p, f[3]), "xy");
}

TEST(JetRows, DamagedRowsAreRefused)
{
    const struct {
        const char* what;
        RowSpec spec;
    } cases[] = {
        {"a column count whose Null mask is longer than the row",
         [] {
             RowSpec s;
             s.columns = 0xffff;
             return s;
         }()},
        {"a column count one flipped bit larger, the mask then overlapping the offsets",
         [] {
             RowSpec s;
             s.columns = 5 + 0x100;
             return s;
         }()},
        {"more variable columns than the row holds offsets for",
         [] {
             RowSpec s;
             s.varCount = 0x7fff;
             return s;
         }()},
        {"more variable columns than columns",
         [] {
             RowSpec s;
             s.columns = 1;
             return s;
         }()},
        {"a variable offset inside the offset table",
         [] {
             RowSpec s;
             s.offsets = {8, 11, 40};
             return s;
         }()},
        {"variable offsets going backwards",
         [] {
             RowSpec s;
             s.offsets = {11, 8, 13};
             return s;
         }()},
        {"a variable offset over the column count",
         [] {
             RowSpec s;
             s.offsets = {0, 11, 13};
             return s;
         }()},
    };
    for (const auto& c : cases) {
        const Bytes p = page(Version::Jet4, {row4(c.spec)});
        std::vector<Field> f;
        EXPECT_FALSE(fieldsOf(Version::Jet4, p, f)) << c.what;
    }

    // A fixed column that the table places beyond the row's data.
    std::vector<Column> wide = kTable;
    wide[2].fixedOffset = 200;
    std::vector<Field> f;
    EXPECT_FALSE(fieldsOf(Version::Jet4, page(Version::Jet4, {row4({})}), f, wide));
    wide = kTable;
    wide[0].size = 0x7fff;
    EXPECT_FALSE(fieldsOf(Version::Jet4, page(Version::Jet4, {row4({})}), f, wide));

    // Rows too short for their own column count.
    for (const Bytes& r : {Bytes{}, Bytes{5}, Bytes{5, 0}, Bytes{5, 0, 0x1f}}) {
        const Bytes p = page(Version::Jet4, {r});
        EXPECT_FALSE(fieldsOf(Version::Jet4, p, f)) << r.size();
    }
}

TEST(JetRows, PagesWhosePlacesLieOutsideThePageAreRefused)
{
    const Bytes r = row4({});
    std::vector<RowSlot> places;
    const Bytes good = page(Version::Jet4, {r, r, r});
    ASSERT_TRUE(rowSlots(good, Version::Jet4, places));
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[0].start + places[0].size, 4096);
    EXPECT_EQ(places[1].start + places[1].size, places[0].start);

    Bytes many = good;
    many[12] = 0xff;
    many[13] = 0x07;  // 2047 rows: their places would run past the page
    EXPECT_FALSE(rowSlots(many, Version::Jet4, places));
    EXPECT_FALSE(rowSlots(page(Version::Jet4, {r, r}, {-1, 4080}), Version::Jet4, places));  // over the row before
    EXPECT_FALSE(rowSlots(page(Version::Jet4, {r}, {10}), Version::Jet4, places));           // over the places
    EXPECT_FALSE(rowSlots(Bytes(4095, 0), Version::Jet4, places));                           // short page

    // A slot flagged as holding no row is not read, whatever it points at;
    // the row after it still ends where it starts.
    Bytes skipped = page(Version::Jet4, {r, r});
    skipped[15] |= 0x40;
    ASSERT_TRUE(rowSlots(skipped, Version::Jet4, places));
    EXPECT_TRUE(places[0].skip);
    EXPECT_FALSE(places[1].skip);
    std::vector<Field> f;
    EXPECT_FALSE(rowFields(skipped, Version::Jet4, places[0], kTable, true, f));
    EXPECT_TRUE(rowFields(skipped, Version::Jet4, places[1], kTable, true, f));
}

namespace {

// A Jet 3 row: the column count (one byte), the fixed bytes, the variable
// data, the end of data and the offsets' low bytes from the last, the jump
// table (for each 256 bytes of row, nearest the count first, the first
// variable column at or past that boundary), the count, the Null mask.
Bytes row3(int columns, const Bytes& fixed, const std::vector<Bytes>& vars, const Bytes& mask, bool dummyJump)
{
    Bytes r{static_cast<std::uint8_t>(columns)};
    append(r, fixed);
    std::vector<int> offsets;
    for (const Bytes& v : vars) {
        offsets.push_back(static_cast<int>(r.size()));
        append(r, v);
    }
    offsets.push_back(static_cast<int>(r.size()));
    for (auto it = offsets.rbegin(); it != offsets.rend(); ++it)
        r.push_back(static_cast<std::uint8_t>(*it & 0xff));
    Bytes jumps;  // in reading order, nearest the count first
    for (int boundary = 256; boundary <= offsets.back(); boundary += 256)
        for (size_t i = 0; i < offsets.size(); ++i)
            if (offsets[i] >= boundary) {
                jumps.push_back(static_cast<std::uint8_t>(i));
                break;
            }
    if (dummyJump)
        jumps.push_back(0xff);
    for (auto it = jumps.rbegin(); it != jumps.rend(); ++it)
        r.push_back(*it);
    r.push_back(static_cast<std::uint8_t>(vars.size()));
    append(r, mask);
    return r;
}

}  // namespace

TEST(JetRows, Jet3RowsWithOneByteOffsetsAndJumps)
{
    const Bytes fixed = {1, 0, 0, 0, 7, 0};
    // Short: no jump table.
    {
        const Bytes p = page(Version::Jet3, {row3(5, fixed, {{'a', 'b', 'c'}, {'x', 'y'}}, {0x1f}, false)});
        std::vector<Field> f;
        ASSERT_TRUE(fieldsOf(Version::Jet3, p, f));
        EXPECT_EQ(p[static_cast<size_t>(f[0].start)], 1);
        EXPECT_EQ(text(p, f[1]), "abc");
        EXPECT_EQ(p[static_cast<size_t>(f[2].start)], 7);
        EXPECT_EQ(text(p, f[3]), "xy");
    }
    // Long: the second text starts past 256 bytes, through a jump entry;
    // the row's tail crosses a further boundary with a dummy entry.
    const std::string first(300, 'd');
    const std::string second = "marca";
    for (const bool tail : {false, true}) {
        std::vector<Bytes> vars = {Bytes(first.begin(), first.end()), Bytes(second.begin(), second.end())};
        if (tail)
            vars[1] = Bytes(200, 'm');
        const Bytes r = row3(5, fixed, vars, {0x1f}, tail);
        const Bytes p = page(Version::Jet3, {r});
        std::vector<Field> f;
        ASSERT_TRUE(fieldsOf(Version::Jet3, p, f)) << tail;
        EXPECT_EQ(text(p, f[1]), first);
        EXPECT_EQ(text(p, f[3]), tail ? std::string(200, 'm') : second);
    }
    // Damaged: a variable count beyond the row; an offset that its jump
    // lifts past the end of data.
    std::vector<Field> f;
    Bytes r = row3(5, fixed, {{'a'}, {'b'}}, {0x1f}, false);
    r[r.size() - 2] = 200;
    EXPECT_FALSE(fieldsOf(Version::Jet3, page(Version::Jet3, {r}), f));
    r = row3(5, fixed, {Bytes(first.begin(), first.end()), {'b'}}, {0x1f}, false);
    r[r.size() - 5] = 0xff;  // the second column's low byte: 255 + 256
    EXPECT_FALSE(fieldsOf(Version::Jet3, page(Version::Jet3, {r}), f));
}

TEST(JetRows, FuzzCorpusAndFindingsStayInsideTheirRows)
{
    // The corpus is the data pages of the fixtures' three tables: each of
    // their rows reads. The findings are pages that once made the reader
    // read past a row: they stay inside their rows.
    int pages = 0;
    ::fuzz::replay(QStringLiteral(CAD_FUZZ_DIR), "jet", [&](const QByteArray& d) {
        tavix::jet::fuzz::PageInput in;
        ASSERT_TRUE(tavix::jet::fuzz::readPageInput(reinterpret_cast<const std::uint8_t*>(d.constData()),
                                                    static_cast<size_t>(d.size()), in));
        int read = 0;
        EXPECT_TRUE(tavix::jet::fuzz::rowsStayInside(in, &read));
        ++pages;
    });
    EXPECT_GE(pages, 9);

    const QDir corpus(QStringLiteral(CAD_FUZZ_DIR "/corpus/jet"));
    for (const QString& name : corpus.entryList(QDir::Files)) {
        QFile f(corpus.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray d = f.readAll();
        tavix::jet::fuzz::PageInput in;
        ASSERT_TRUE(tavix::jet::fuzz::readPageInput(reinterpret_cast<const std::uint8_t*>(d.constData()),
                                                    static_cast<size_t>(d.size()), in));
        std::vector<RowSlot> places;
        ASSERT_TRUE(rowSlots(in.page, in.version, places)) << name.toStdString();
        int rows = 0;
        for (const RowSlot& s : places)
            rows += s.skip || s.size == 0 ? 0 : 1;
        int read = 0;
        EXPECT_TRUE(tavix::jet::fuzz::rowsStayInside(in, &read));
        EXPECT_GT(rows, 0) << name.toStdString();
        EXPECT_EQ(read, rows) << name.toStdString();
    }
}
