#include "viewer/Profiles.h"

#include <QDir>
#include <QFileInfo>

static void initLintorResources()
{
    Q_INIT_RESOURCE(lintor);
}

namespace lintor {

namespace {
const QString kProfiles = QStringLiteral(":/lintor/profiles");

void ensureResources()
{
    static const bool done = (initLintorResources(), true);
    (void)done;
}
} // namespace

std::optional<QPixmap> ProfilePicture(const QString& name)
{
    ensureResources();
    if (name.isEmpty())
        return std::nullopt;
    const QStringList files = QDir(kProfiles).entryList(QDir::Files);
    for (const QString& file : files) {
        if (QFileInfo(file).completeBaseName().compare(name, Qt::CaseInsensitive) == 0) {
            QPixmap pixmap(kProfiles + u'/' + file);
            if (!pixmap.isNull())
                return pixmap;
        }
    }
    return std::nullopt;
}

QPixmap DownloadBadge()
{
    ensureResources();
    return QPixmap(QStringLiteral(":/lintor/download.png"));
}

} // namespace lintor
