// The fuzz corpus and the inputs that once broke a reader, as the user sees
// them: each drawing that loads is painted, measured and picked.

#include "platform/cad/DxfImport.h"
#include "platform/cad/NativeFile.h"
#include "platform/cad/fuzz/Replay.h"
#include "platform/cad/ui/fuzz/View.h"
#include "tests/support/TestApp.h"

using namespace cad;

TEST(ViewReplay, NativeDrawingsLoadPaintAndPick)
{
    tavix::test::app();
    fuzz::replay(QStringLiteral(CAD_FUZZ_DIR), "native", [](const QByteArray& data) {
        DocState s;
        if (!readNative(data, s).ok())
            return;
        Document doc;
        doc.replaceState(std::move(s));
        fuzz::view(doc);
    });
}

TEST(ViewReplay, DxfDrawingsLoadPaintAndPick)
{
    tavix::test::app();
    fuzz::replay(QStringLiteral(CAD_FUZZ_DIR), "dxf", [](const QByteArray& data) {
        Document doc;
        if (importDxfData(doc, data).ok())
            fuzz::view(doc);
    });
}
