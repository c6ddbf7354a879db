#pragma once
// The bytes of a fixture file of the engine's tests (platform/cad/tests/data).

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace cad::test {

inline QByteArray fixtureBytes(const char* name)
{
    QFile f(QDir(QStringLiteral(CAD_TEST_DATA)).filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

}  // namespace cad::test
