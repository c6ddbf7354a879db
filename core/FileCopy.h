#pragma once
// Copies of the program's files into the user's data folder, safe when
// several copies of Tavix start at the same moment on one installation.
// The copy is written to a private file beside the target and moved into
// place in one step: nobody ever opens half a database.

#include <QString>

namespace tavix {

enum class WhenTargetExists {
    Keep,     // the target is left as it is; a target made meanwhile by
              // another process counts as success
    Replace,  // the target is replaced in one step; readers see the old
              // file or the new one
};

// Copies src to dst; the copy is readable and writable by its owner, even
// when src is installed read-only. Returns 0, or the system's error number
// of the step that failed with "src -> dst: reason" in *why; dst is then
// untouched and no temporary file is left behind.
int CopyFileAtomically(const QString& src, const QString& dst, WhenTargetExists existing, QString* why = nullptr);

}  // namespace tavix
