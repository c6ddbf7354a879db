#pragma once
// A DXF file loaded both ways, with the import's quicker reading and through
// the general reader: the two must make the same drawing.

#include "platform/cad/DxfImport.h"
#include "platform/cad/EngineTexts.h"
#include "platform/cad/NativeFile.h"

#include <gtest/gtest.h>

namespace cad::test {

// The data loaded into doc the quicker way, checked against the reader's
// drawing; the quicker one's result.
inline FileResult loadBothWays(Document& doc, const QByteArray& data)
{
    Document slow;
    const FileResult r = importDxfData(doc, data);
    const FileResult viaReader = importDxfDataThroughReader(slow, data);
    EXPECT_TRUE(r.ok()) << reasonsText(r, builtinText).toStdString();
    EXPECT_EQ(r.textId, viaReader.textId);
    EXPECT_EQ(r.reasons, viaReader.reasons);
    EXPECT_TRUE(writeNative(doc) == writeNative(slow));
    return r;
}

}  // namespace cad::test
