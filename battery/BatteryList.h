#pragma once
// The battery list file (.zbt): the layout of the first 40 lines of the
// companion data file, then the number of panels and the path of each
// panel's companion data file.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tavix {
struct DatiMittente;
}

namespace tavix::batteria {

struct Batteria;

// The list file's bytes for a battery (its NomeFile, iSerie, IDpann, job
// data and Quadri 1..size()) with the sender's data.
QByteArray ScriviListaBatteria(const Batteria& b, const DatiMittente& mittente);

// Reads a list file's bytes into the job data, iSerie, IDpann and Quadri of
// b (each panel from its companion data file, IDpann 0 when that cannot be
// read) and into the sender's data. False, with nothing changed, for a
// foreign header or a list written for a drawing path not in disegni;
// throws tavix::Failure, with nothing changed, for a list that is malformed
// or cut short. The companion files refused as too large, unread, are added
// to troppoGrandi.
bool LeggiListaBatteria(const QByteArray& bytes, const QStringList& disegni, Batteria& b, DatiMittente& mittente,
                        QStringList* troppoGrandi = nullptr);

}  // namespace tavix::batteria
