// Inputs that once broke a reader (found by fuzzing) and the fuzz corpus:
// each must load or fail cleanly.

#include <QDir>
#include <QFile>

#include "platform/cad/DxfImport.h"
#include "platform/cad/tests/EngineFixture.h"

using namespace cad;

namespace {
void runAll(const QString& folder, const std::function<void(const QByteArray&)>& f) {
    const QDir dir(QStringLiteral(CAD_FUZZ_DIR "/") + folder);
    for (const QString& name : dir.entryList(QDir::Files)) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        SCOPED_TRACE(name.toStdString());
        f(file.readAll());
    }
}
}  // namespace

TEST_F(EngineTest, FuzzFindingsAndCorpusLoadOrFailCleanly) {
    auto native = [](const QByteArray& d) {
        DocState s;
        if (readNative(d, s).ok()) {
            Document doc;
            doc.replaceState(std::move(s));
            doc.extents();
            writeNative(doc);
        }
    };
    auto dxf = [](const QByteArray& d) {
        Document doc;
        if (importDxfData(doc, d).ok()) doc.extents();
    };
    for (const char* f : {"corpus/native", "regressions/native"}) runAll(QString::fromLatin1(f), native);
    for (const char* f : {"corpus/dxf", "regressions/dxf"}) runAll(QString::fromLatin1(f), dxf);
}
