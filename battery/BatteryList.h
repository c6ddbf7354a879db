#pragma once
// The battery list file (.zbt): the layout of the first 40 lines of the
// companion data file, then the number of panels and the path of each
// panel's companion data file.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tavix {
struct VarGlob;
}

namespace tavix::batteria {

// The list file's bytes for the shared battery state (NomeFile, the general
// data, iSerie, IDpann, Quadri 1..size()).
QByteArray ScriviListaBatteria(const VarGlob& g);

// Reads a list file's bytes into the general data, iSerie, IDpann and
// Quadri of g (each panel from its companion data file, IDpann 0 when that
// cannot be read). False, with nothing changed, for a foreign header or a
// list written for a drawing path not in disegni; throws tavix::Failure,
// with nothing changed, for a list that is malformed or cut short. The
// companion files refused as too large, unread, are added to troppoGrandi.
bool LeggiListaBatteria(const QByteArray& bytes, const QStringList& disegni, VarGlob& g,
                        QStringList* troppoGrandi = nullptr);

}  // namespace tavix::batteria
