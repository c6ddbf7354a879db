#pragma once
// The names of the files that belong to one drawing, derived from its path.
// Every search ("the last '.'", "_ZBT") looks at the file-name part only:
// a folder named "proj.v2" or "Old_ZBT" never changes the result.

#include <QString>

namespace tavix::db {
class Database;
}

namespace tavix::Grafica {

// The path with the extension of its file name replaced by ext (appended
// after a "." when the name has none).
QString DerivaNome(const QString& path, const QString& ext);

QString FileAssociato(const QString& path);  // .tvd, the companion data file
QString FileZip(const QString& path);        // .tvz, a battery's archive
QString FileDXF(const QString& path);        // .dxf of the same name
QString FileVec(const QString& path);        // .vec
// The battery list: the first "_ZBT" (upper case only) of the file name
// removed, then the extension "zbt".
QString FileBatteria(const QString& path);

// The name that File > Open hands to the panel window (the main window's and the panel window's): a chosen name that
// ends in ".DXF" (any case) gets "tvx" in place of its last three letters.
QString NomeFileDaApertura(const QString& chosen);

// The panel drawing's name from the name chosen in the Save dialog: the
// suffix goes before the extension, and the extension is always ".tvx"
// (another one typed by the user is replaced, so that the drawing can be
// opened again).
QString NomeDisegnoPannello(const QString& scelto, const QString& suffisso);
// The battery drawing's name from the list name chosen: the name without its
// extension, followed by "_ZBT.tvx".
QString NomeDisegnoBatteria(const QString& scelto);

// The file-name suffix of a panel type from MappaPannelli: "___" when the
// type has no row, otherwise "_" and the row's Suffisso. Characters that
// cannot stand in a file name are replaced by "_".
QString SuffissoPannello(db::Database& db, int idPann);

}  // namespace tavix::Grafica
