#pragma once
// The busbar profile pictures, program resources found by name without case
// ("t2_1600" finds "T2_1600"), and the reader's download badge.

#include <QPixmap>
#include <QString>

#include <optional>

namespace lintor {

// The picture of the profile, or nothing when the program holds none by that name.
std::optional<QPixmap> ProfilePicture(const QString& name);

QPixmap DownloadBadge();

}  // namespace lintor
