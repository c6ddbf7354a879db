#pragma once
// A Jet data page with the layout of its table, as the fuzzing and its
// replay give it to the row reading, and what must hold of the result: the
// page's rows are read or refused, and every field of a row read lies inside
// that row.
//
// The input: a byte whose bit 0 asks for Jet 3 (else Jet 4); the number of
// columns (up to 64); a byte whose bit 0 says the table counts variable
// columns; per column 8 bytes: its number, flags (bit 0 fixed), its variable
// number, fixed offset and size (two bytes each, low byte first); then the
// page, cut or filled with zeros to the version's page size.

#include "models/recovery/jet/JetRows.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavix::jet::fuzz {

struct PageInput {
    Version version = Version::Jet4;
    bool tableHasVariable = false;
    std::vector<Column> columns;
    std::vector<std::uint8_t> page;  // exactly one page, on the heap
};

inline bool readPageInput(const std::uint8_t* data, size_t size, PageInput& in)
{
    if (size < 3 || data[1] > 64 || size < 3 + 8 * static_cast<size_t>(data[1]))
        return false;
    in.version = (data[0] & 1) ? Version::Jet3 : Version::Jet4;
    in.tableHasVariable = (data[2] & 1) != 0;
    in.columns.clear();
    const std::uint8_t* c = data + 3;
    auto u16 = [](const std::uint8_t* p) { return p[0] | (p[1] << 8); };
    for (int i = 0; i < data[1]; ++i, c += 8)
        in.columns.push_back({c[0], (c[1] & 1) != 0, u16(c + 2), u16(c + 4), u16(c + 6)});
    const size_t rest = size - static_cast<size_t>(c - data);
    in.page.assign(static_cast<size_t>(pageSize(in.version)), 0);
    for (size_t i = 0; i < rest && i < in.page.size(); ++i)
        in.page[i] = c[i];
    return true;
}

// True when every row is read from its own bytes alone, and every row that
// reads gives one field per column, each inside the row. Each row is read a
// second time from a heap copy of just its bytes, and the bytes of its fields
// are summed, so that a read outside the row is a sanitizer report.
// *rowsRead counts the rows read.
inline bool rowsStayInside(const PageInput& in, int* rowsRead = nullptr)
{
    std::vector<RowSlot> places;
    std::vector<Field> fields;
    std::vector<Field> alone;
    unsigned sum = 0;
    int read = 0;
    if (rowSlots(in.page, in.version, places)) {
        for (const RowSlot& s : places) {
            if (s.skip || s.size == 0)
                continue;
            if (s.start < 0 || s.start + s.size > pageSize(in.version))
                return false;
            const bool ok = rowFields(in.page, in.version, s, in.columns, in.tableHasVariable, fields);
            const std::vector<std::uint8_t> bytes(in.page.begin() + s.start, in.page.begin() + s.start + s.size);
            const RowSlot own{0, s.size, false};
            if (rowFields(bytes, in.version, own, in.columns, in.tableHasVariable, alone) != ok)
                return false;
            if (!ok)
                continue;
            if (fields.size() != in.columns.size() || alone.size() != fields.size())
                return false;
            ++read;
            for (size_t c = 0; c < fields.size(); ++c) {
                const Field& f = fields[c];
                if (alone[c].null != f.null || alone[c].size != f.size)
                    return false;
                if (f.start == 0 && f.size == 0)
                    continue;  // not carried by the row
                if (alone[c].start + s.start != f.start)
                    return false;
                if (f.start < s.start || f.size < 0 || f.start + f.size > s.start + s.size)
                    return false;
                for (int i = 0; i < f.size; ++i)
                    sum += bytes[static_cast<size_t>(f.start - s.start + i)];
            }
        }
    }
    volatile unsigned sink = sum;
    (void)sink;
    if (rowsRead)
        *rowsRead = read;
    return true;
}

}  // namespace tavix::jet::fuzz
