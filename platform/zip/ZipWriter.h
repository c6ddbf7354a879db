#pragma once
// Writes a zip archive in one piece: the members are read and compressed
// into a temporary file beside the archive, which replaces an archive of the
// same name only once it is complete. A failed write leaves the earlier
// archive whole and no temporary file behind.

#include <QString>

#include <vector>

namespace tavix::zip {

struct Member {
    QString file;  // the file on disk
    QString name;  // its name in the archive (UTF-8)
};

struct WriteResult {
    bool ok = false;
    QString error;  // libzip's description when not ok
};

// Writes every member in order, deflated at `level` (1..9), with the
// archive comment. Member names must differ (see UnusedName).
WriteResult WriteArchive(const QString& archive, const QString& comment, const std::vector<Member>& members, int level);

// `name` itself when it is not in `taken`, else the first of "name (2).ext",
// "name (3).ext"... that is not (compared without case, as zip tools on most
// desktops extract them).
QString UnusedName(const QString& name, const std::vector<QString>& taken);

}  // namespace tavix::zip
