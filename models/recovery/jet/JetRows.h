#pragma once
// The rows of a Jet data page and the fields of a row, read from the page's
// bytes alone. Every count and offset the page holds is checked against the
// page, the row and the table's columns before it is used: a damaged page or
// row is refused, never read past. A row's own column count only says which
// of the table's columns it carries; the fields are always the table's.
// Jet 3 (2 KB pages, one-byte counts and offsets) and Jet 4 (4 KB pages,
// two-byte counts and offsets).

#include <cstdint>
#include <span>
#include <vector>

namespace tavix::jet {

enum class Version { Jet3, Jet4 };

// The page size of a version, in bytes.
int pageSize(Version v);

// One row slot of a data page: where its row lies on the page.
struct RowSlot {
    int start = 0;      // the row's first byte on the page
    int size = 0;       // its bytes; 0 for an empty slot
    bool skip = false;  // flagged as holding no row to read (0x4000): a deleted row
};

// The row slots of a data page, in slot order. False when the page is
// shorter than its version's page, or its row count, or the place of a row
// to read, lies outside the page or over its table of row places.
bool rowSlots(std::span<const std::uint8_t> page, Version v, std::vector<RowSlot>& out);

// A column as the table's definition gives it.
struct Column {
    int number = 0;       // its bit in a row's Null mask
    bool fixed = false;   // stored at a fixed place in the row
    int varNumber = 0;    // a variable column: its entry in the row's offset table
    int fixedOffset = 0;  // a fixed column: its place after the row's column count
    int size = 0;         // a fixed column: its bytes (0 for a yes/no column)
};

// Where a column's value lies on the page, or that it is Null. A yes/no
// value is its Null flag: not Null is yes.
struct Field {
    bool null = true;
    int start = 0;  // page offset of the first byte
    int size = 0;   // bytes, within the row
};

// The fields of the row of slot, one per column in the order of columns.
// tableHasVariable: the table's definition counts variable columns, so a
// row ends with their offsets. A column whose number lies beyond the row's
// own column count, or that the row does not carry, is Null. False (fields
// unspecified) when the row's column count, Null mask, offset table or a
// column's bytes lie outside the row, or a count contradicts another.
bool rowFields(std::span<const std::uint8_t> page, Version v, const RowSlot& slot, const std::vector<Column>& columns,
               bool tableHasVariable, std::vector<Field>& fields);

}  // namespace tavix::jet
