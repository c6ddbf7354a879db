/*
 * Keeps text values in one INI file per application, opening a fresh QSettings for each get() and
 * set(), so the object itself holds only the root folder.
 */
#include "platform/settings/SettingsStore.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace tavix::settings {

SettingsStore::SettingsStore(QString root) : root_(root.isEmpty() ? userConfigRoot() : std::move(root)) {}

QString SettingsStore::userConfigRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString SettingsStore::filePath(const QString& application) const
{
    return root_ + u'/' + application + u'/' + application + QStringLiteral(".ini");
}

QString SettingsStore::get(const QString& application, const QString& section, const QString& key,
                           const QString& defaultValue) const
{
    const QSettings s(filePath(application), QSettings::IniFormat);
    // QSettings takes the part before the first '/' as the group, so `section` becomes the INI
    // section.
    const QVariant v = s.value(section + u'/' + key);
    return v.isValid() ? v.toString() : defaultValue;
}

bool SettingsStore::set(const QString& application, const QString& section, const QString& key, const QString& value)
{
    const QString path = filePath(application);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSettings s(path, QSettings::IniFormat);
    s.setValue(section + u'/' + key, value);
    // setValue() only changes memory; sync() writes the file and sets the status returned below.
    s.sync();
    return s.status() == QSettings::NoError;
}

}  // namespace tavix::settings
