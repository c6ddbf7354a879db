// The fuzz corpus and the inputs that once broke a reader, as the user sees
// them: each drawing that loads is painted, measured and picked.

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "platform/cad/DxfImport.h"
#include "platform/cad/NativeFile.h"
#include "platform/cad/fuzz/View.h"
#include "tests/support/TestApp.h"

using namespace cad;

namespace {
void forEachInput(const char* kind, const std::function<void(const QByteArray&)>& f) {
    for (const char* set : {"corpus", "regressions"}) {
        const QDir dir(QStringLiteral(CAD_FUZZ_DIR "/%1/%2").arg(QLatin1String(set), QLatin1String(kind)));
        for (const QString& name : dir.entryList(QDir::Files)) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            SCOPED_TRACE(name.toStdString());
            f(file.readAll());
        }
    }
}
}  // namespace

TEST(ViewReplay, NativeDrawingsLoadPaintAndPick) {
    tavix::test::app();
    forEachInput("native", [](const QByteArray& data) {
        DocState s;
        if (!readNative(data, s).ok()) return;
        Document doc;
        doc.replaceState(std::move(s));
        fuzz::view(doc);
    });
}

TEST(ViewReplay, DxfDrawingsLoadPaintAndPick) {
    tavix::test::app();
    forEachInput("dxf", [](const QByteArray& data) {
        Document doc;
        if (importDxfData(doc, data).ok()) fuzz::view(doc);
    });
}
