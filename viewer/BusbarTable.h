#pragma once
// The busbar table: a text file beside the documents (UTF-8 when valid, else
// Windows-1252; lines end at CRLF, LF or CR). The first line is a header and
// is ignored; every further line, blank ones included, is one entry with its
// fields split at every ";" as they stand: the two texts of the list, the
// document's file name relative to the documents folder, and the name of the
// profile picture (or nothing). Missing fields are empty, fields after the
// fourth are ignored. A final line break makes no extra entry.

#include <QByteArray>
#include <QList>
#include <QString>

namespace lintor {

struct BusbarEntry {
    QString testo1;
    QString testo2;
    QString filePdf;
    QString profilo;
};

// The entries of a table's bytes, in file order. Empty bytes (no header)
// give none; ok (optional) is false then.
QList<BusbarEntry> ParseBusbarTable(const QByteArray& bytes, bool* ok = nullptr);

// Reads the table file. A file that cannot be opened or read, or that is
// empty, is reported ("LeggiTabelleSbarre of Modulo Module1") and gives no
// entries.
QList<BusbarEntry> LeggiTabelleSbarre(const QString& fileTabella);

}  // namespace lintor
