/*
 * Serves pictures from the resources linked into the program. Both lookups first make sure the
 * resources are registered; the profile pictures are then decoded once into a table keyed by
 * upper-case base name, so later calls only search a hash.
 */
#include "viewer/Profiles.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

// Stands outside the namespace because Q_INIT_RESOURCE declares an external function, which would
// otherwise be sought inside lintor.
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
}  // namespace

std::optional<QPixmap> ProfilePicture(const QString& name)
{
    ensureResources();
    // Loaded once: a long table asks for the same few pictures on every row.
    static const QHash<QString, QPixmap> pictures = [] {
        QHash<QString, QPixmap> out;
        const QStringList files = QDir(kProfiles).entryList(QDir::Files);
        for (const QString& file : files) {
            const QPixmap pixmap(kProfiles + u'/' + file);
            if (!pixmap.isNull())
                out.insert(QFileInfo(file).completeBaseName().toUpper(), pixmap);
        }
        return out;
    }();
    const auto it = pictures.constFind(name.toUpper());
    if (it == pictures.constEnd())
        return std::nullopt;
    return *it;
}

QPixmap DownloadBadge()
{
    ensureResources();
    return QPixmap(QStringLiteral(":/lintor/download.png"));
}

}  // namespace lintor
