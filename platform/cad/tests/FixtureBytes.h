#pragma once
// The bytes of a file in the engine tests' data folder.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace cad::test {

// Empty when the file cannot be read.
inline QByteArray fixtureBytes(const char* name)
{
    QFile f(QStringLiteral(CAD_TEST_DATA "/") + QString::fromLatin1(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace cad::test
