#pragma once
// The fuzz corpus and the inputs that once broke a reader, replayed by the
// tests: each file of <set>/<kind> under the fuzz folder goes to f.

#include <QDir>
#include <QFile>

#include <functional>

#include <gtest/gtest.h>

namespace fuzz {

inline void replay(const QString& fuzzDir, const char* kind, const std::function<void(const QByteArray&)>& f)
{
    for (const char* set : {"corpus", "regressions"}) {
        const QDir dir(fuzzDir + QStringLiteral("/%1/%2").arg(QLatin1String(set), QLatin1String(kind)));
        for (const QString& name : dir.entryList(QDir::Files)) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            SCOPED_TRACE(name.toStdString());
            f(file.readAll());
        }
    }
}

}  // namespace fuzz
