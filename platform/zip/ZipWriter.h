#pragma once
// Writes a zip archive in one piece: the members are read and compressed
// into a temporary file beside the archive, which replaces an archive of the
// same name only once it is complete. A failed write leaves the earlier
// archive whole and no temporary file behind.

#include <QString>

#include <vector>

namespace tavix::zip {

struct Membro {
    QString file;  // the file on disk
    QString nome;  // its name in the archive (UTF-8)
};

struct Esito {
    bool ok = false;
    QString errore;  // libzip's description when not ok
};

// Writes every member in order, deflated at `livello` (1..9), with the
// archive comment. Member names must differ (see NomeLibero).
Esito ScriviArchivio(const QString& archivio, const QString& commento, const std::vector<Membro>& membri, int livello);

// `nome` itself when it is not in `presi`, else the first of "name (2).ext",
// "name (3).ext"... that is not (compared without case, as zip tools on most
// desktops extract them).
QString NomeLibero(const QString& nome, const std::vector<QString>& presi);

}  // namespace tavix::zip
