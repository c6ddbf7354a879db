/*
 * Turns the busbar table's bytes into entries and reports a table that gives none.
 * LeggiTabelleSbarre reads the file, passes its bytes to ParseBusbarTable and shows one message
 * for a failed read or an empty file. ParseBusbarTable shows nothing itself and signals empty
 * input only through ok.
 */
#include "viewer/BusbarTable.h"

#include "platform/settings/TextCodec.h"
#include "viewer/Configuration.h"
#include "viewer/ErrorBox.h"

namespace lintor {

namespace {

// "Input past end of file": a table without even its header line.
constexpr int kInputPastEnd = 62;

void report(int number, const QString& description)
{
    ShowMessage(ErrorTextB(number, description, QStringLiteral("LeggiTabelleSbarre"), ModuleKind::Modulo,
                           QStringLiteral("Module1")));
}

}  // namespace

QList<BusbarEntry> ParseBusbarTable(const QByteArray& bytes, bool* ok)
{
    QList<BusbarEntry> entries;
    if (ok)
        *ok = !bytes.isEmpty();
    if (bytes.isEmpty())
        return entries;
    const QString text = tavix::settings::DecodeText(bytes);
    const QList<QStringView> lines = tavix::settings::TextLines(text);
    entries.reserve(lines.size());
    // Starts at 1 to pass over the header; a table with only a header gives an empty list while ok
    // stays true.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        BusbarEntry e;
        // "a;b;;d;x" fills testo1 "a", testo2 "b", an empty filePdf and profilo "d"; the break at
        // 4 drops "x" and keeps the index inside this array.
        QString* fields[] = {&e.testo1, &e.testo2, &e.filePdf, &e.profilo};
        int f = 0;
        for (const QStringView field : lines.at(i).tokenize(u';')) {
            if (f == 4)
                break;
            *fields[f++] = field.toString();
        }
        entries.append(std::move(e));
    }
    return entries;
}

QList<BusbarEntry> LeggiTabelleSbarre(const QString& fileTabella)
{
    const FileBytes file = ReadFileBytes(fileTabella);
    if (!file.ok) {
        report(file.number, file.description);
        return {};
    }
    bool ok = false;
    QList<BusbarEntry> entries = ParseBusbarTable(file.bytes, &ok);
    if (!ok)
        report(kInputPastEnd, QStringLiteral("Input past end of file: ") + fileTabella);
    return entries;
}

}  // namespace lintor
