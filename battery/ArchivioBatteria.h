#pragma once
// The battery's archive for the firm: the drawing of every battery panel,
// in order, then the battery drawing, in one zip file beside the battery
// drawing (".tvz").

#include <QString>

namespace tavix::batteria {

struct Batteria;

// The archive's comment.
QString CommentoArchivio();

// Writes FileZip(b.NomeFile) from the panels' FileDisegno (b.Quadri 1..n)
// and b.NomeFile, each deflated at level 9 under its file name (a name already
// taken gets " (2)", " (3)"... before its extension), and returns its path.
// Only panel drawings go in: a member that is not an existing regular
// ".tvx" file (any case) of the engine's native format stops it with a
// tavix::Failure naming the file, before anything is written. An earlier
// archive of the same name is replaced only once the new one is complete.
QString CreaZipBatteria(const Batteria& b);

}  // namespace tavix::batteria
