// Inputs that once broke a reader (found by fuzzing) and the fuzz corpus:
// each must load or fail cleanly, and what loads keeps within the
// drawing's range.

#include "platform/cad/DxfImport.h"
#include "platform/cad/fuzz/Readers.h"
#include "platform/cad/fuzz/Replay.h"
#include "platform/cad/tests/EngineFixture.h"

using namespace cad;

TEST_F(EngineTest, FuzzFindingsAndCorpusLoadOrFailCleanly)
{
    auto native = [](const QByteArray& d) {
        DocState s;
        if (readNative(d, s).ok()) {
            Document doc;
            doc.replaceState(std::move(s));
            EXPECT_TRUE(fuzz::withinRange(doc));
            writeNative(doc);
        }
    };
    auto dxf = [](const QByteArray& d) {
        Document doc;
        if (importDxfData(doc, d).ok()) {
            EXPECT_TRUE(fuzz::withinRange(doc));
        }
    };
    fuzz::replay(QStringLiteral(CAD_FUZZ_DIR), "native", native);
    fuzz::replay(QStringLiteral(CAD_FUZZ_DIR), "dxf", dxf);
}
