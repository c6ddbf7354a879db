#pragma once
// A scratch file for the readers that take a path: each input is written to
// it before the reader runs.

#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace fuzz {

inline QString scratch(const char* name, const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    return path;
}

}  // namespace fuzz
