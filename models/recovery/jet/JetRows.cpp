#include "models/recovery/jet/JetRows.h"

namespace tavix::jet {

namespace {

// A row place holds its offset in the low 13 bits and flags above them.
constexpr int kPlaceMask = 0x1fff;
constexpr int kSkipFlag = 0x4000;

// Where a data page's row count lies; the places of its rows follow it.
int rowCountOffset(Version v)
{
    return v == Version::Jet3 ? 8 : 12;
}

int u16(std::span<const std::uint8_t> b, int at)
{
    return b[static_cast<size_t>(at)] | (b[static_cast<size_t>(at) + 1] << 8);
}

// The offsets of a row's variable columns, relative to the row, and where
// the data before them ends. The row r is at least countSize bytes long and
// maskAt >= countSize.
struct VarTable {
    std::vector<int> offsets;  // one per variable column the row carries, then its end of data
    int dataEnd = 0;
};

// Jet 4: from the end, the Null mask, the count of variable columns (two
// bytes), their offsets (two bytes each, the first column's nearest the
// count) and the end of data.
bool varTable4(std::span<const std::uint8_t> r, int maskAt, VarTable& t)
{
    const int countAt = maskAt - 2;
    if (countAt < 2)
        return false;
    const int n = u16(r, countAt);
    const int lowest = countAt - 2 * (n + 1);
    if (lowest < 2)
        return false;
    t.offsets.resize(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i)
        t.offsets[static_cast<size_t>(i)] = u16(r, countAt - 2 - 2 * i);
    t.dataEnd = lowest;
    return true;
}

// Jet 3: from the end, the Null mask, the count of variable columns (one
// byte), a jump table of one entry per 256 bytes of row, the offsets (one
// byte each, the first column's nearest the jump table) and the end of
// data. An offset's high part is the number of jump entries that name a
// column at or before it; a last entry that only the row's tail needs names
// none.
bool varTable3(std::span<const std::uint8_t> r, int maskAt, VarTable& t)
{
    const int countAt = maskAt - 1;
    if (countAt < 1)
        return false;
    const int n = r[static_cast<size_t>(countAt)];
    int jumps = (static_cast<int>(r.size()) - 1) / 256;
    const int first = countAt - jumps - 1;
    const int lowest = first - n;
    if (lowest < 1)
        return false;
    if (lowest / 256 < jumps)
        --jumps;
    t.offsets.resize(static_cast<size_t>(n) + 1);
    int used = 0;
    for (int i = 0; i <= n; ++i) {
        while (used < jumps && r[static_cast<size_t>(countAt - 1 - used)] == i)
            ++used;
        t.offsets[static_cast<size_t>(i)] = r[static_cast<size_t>(first - i)] + 256 * used;
    }
    t.dataEnd = lowest;
    return true;
}

}  // namespace

int pageSize(Version v)
{
    return v == Version::Jet3 ? 2048 : 4096;
}

bool rowSlots(std::span<const std::uint8_t> page, Version v, std::vector<RowSlot>& out)
{
    out.clear();
    const int size = pageSize(v);
    if (page.size() < static_cast<size_t>(size))
        return false;
    const int at = rowCountOffset(v);
    const int count = u16(page, at);
    const int placesEnd = at + 2 + 2 * count;
    if (placesEnd > size)
        return false;
    int end = size;  // a row ends where the row of the slot before it starts
    for (int i = 0; i < count; ++i) {
        const int place = u16(page, at + 2 + 2 * i);
        const int start = place & kPlaceMask;
        RowSlot s;
        s.skip = (place & kSkipFlag) != 0;
        if (!s.skip) {
            if (start < placesEnd || start > end || end > size)
                return false;
            s.start = start;
            s.size = end - start;
        }
        out.push_back(s);
        end = start;
    }
    return true;
}

bool rowFields(std::span<const std::uint8_t> page, Version v, const RowSlot& slot, const std::vector<Column>& columns,
               bool tableHasVariable, std::vector<Field>& fields)
{
    fields.assign(columns.size(), Field{});
    if (slot.skip || slot.start < 0 || slot.size < 0
        || static_cast<size_t>(slot.start) + static_cast<size_t>(slot.size) > page.size())
        return false;
    const std::span<const std::uint8_t> r =
        page.subspan(static_cast<size_t>(slot.start), static_cast<size_t>(slot.size));
    const int countSize = v == Version::Jet3 ? 1 : 2;
    if (slot.size < countSize)
        return false;
    const int rowColumns = v == Version::Jet3 ? r[0] : u16(r, 0);
    const int maskAt = slot.size - (rowColumns + 7) / 8;
    if (maskAt < countSize)
        return false;

    VarTable vars;
    vars.dataEnd = maskAt;
    if (tableHasVariable && !(v == Version::Jet3 ? varTable3(r, maskAt, vars) : varTable4(r, maskAt, vars)))
        return false;
    const int rowVariable = vars.offsets.empty() ? 0 : static_cast<int>(vars.offsets.size()) - 1;
    const int rowFixed = rowColumns - rowVariable;
    if (rowFixed < 0)
        return false;

    int fixedSeen = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
        const Column& col = columns[c];
        if (col.number < 0 || col.varNumber < 0 || col.fixedOffset < 0 || col.size < 0)
            return false;
        int start = 0;
        int end = 0;
        if (col.fixed && fixedSeen < rowFixed) {
            ++fixedSeen;
            start = countSize + col.fixedOffset;
            end = start + col.size;
        } else if (!col.fixed && col.varNumber < rowVariable) {
            start = vars.offsets[static_cast<size_t>(col.varNumber)];
            end = vars.offsets[static_cast<size_t>(col.varNumber) + 1];
        } else {
            continue;  // not carried by this row: Null
        }
        if (start < countSize || end < start || end > vars.dataEnd)
            return false;
        Field& f = fields[c];
        f.null = col.number >= rowColumns
                 || (r[static_cast<size_t>(maskAt + col.number / 8)] & (1 << (col.number % 8))) == 0;
        f.start = slot.start + start;
        f.size = end - start;
    }
    return true;
}

}  // namespace tavix::jet
