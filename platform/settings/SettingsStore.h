#pragma once
// The per-user settings store: text values addressed by application,
// section and key, one file per application under the user's configuration
// folder (~/.config/<application>/<application>.ini).

#include <QString>

namespace tavix::settings {

class SettingsStore {
public:
    // root: the folder that holds one subfolder per application; empty means
    // the user's configuration folder. Tests pass a temporary folder.
    explicit SettingsStore(QString root = QString());

    const QString& root() const { return root_; }
    QString filePath(const QString& application) const;

    // The stored text, or defaultValue when the value is missing.
    QString get(const QString& application, const QString& section, const QString& key,
                const QString& defaultValue = QString()) const;
    // Stores the text at once; false when the file cannot be written.
    bool set(const QString& application, const QString& section, const QString& key, const QString& value);

    // $XDG_CONFIG_HOME, else ~/.config.
    static QString userConfigRoot();

private:
    QString root_;
};

}  // namespace tavix::settings
