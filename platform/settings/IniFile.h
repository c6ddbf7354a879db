#pragma once
// INI configuration files read and written with the semantics of the classic
// profile functions: a missing or unreadable file reads as defaults, section
// and key names match without case, the first match wins, values are trimmed
// and lose one pair of enclosing quotes. Writes keep every other line.

#include <QString>

namespace tavix::settings {

struct IniRead {
    QString value;       // the value read, or the default when not found
    bool found = false;  // the key exists (possibly with an empty value)
    int length = 0;      // characters returned, as the profile functions report
};

class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return path_; }

    // bufferSize counts the terminating NUL of the classic call: at most
    // bufferSize - 1 characters come back.
    IniRead readString(const QString& section, const QString& key, const QString& defaultValue,
                       int bufferSize = 512) const;
    // The leading decimal digits of the value, else the default.
    int readInt(const QString& section, const QString& key, int defaultValue) const;

    // Creates file, section and key as needed; replaces in place; atomic.
    // On failure returns false and lastError() says why.
    bool writeString(const QString& section, const QString& key, const QString& value);
    QString lastError() const { return error_; }

private:
    QString path_;
    QString error_;
};

}  // namespace tavix::settings
