// What a drawing keeps of a hatch pattern, whichever file it comes from:
// its first kMaxPatternLines families, each with its first
// kMaxPatternDashes dashes. A style's definition is parsed once for each
// text it holds, not at every paint; a native file with a longer one loads
// it cut to size and says so.

#include "platform/cad/Document.h"
#include "platform/cad/DxfImport.h"
#include "platform/cad/EngineTexts.h"
#include "platform/cad/NativeFile.h"
#include "platform/cad/Tables.h"
#include "platform/cad/bench/HeavyDrawings.h"

#include <gtest/gtest.h>

using namespace cad;

namespace {

// n families; the first with `dashes` dashes of 1 mm and gaps of 0.5 mm.
QString definition(int n, int dashes)
{
    QStringList fams;
    for (int i = 0; i < n; ++i) {
        QString f = QStringLiteral("%1, 0, 0, 0, 2").arg(i);
        for (int d = 0; i == 0 && d < dashes; ++d)
            f += d % 2 ? QStringLiteral(", -0.5") : QStringLiteral(", 1");
        fams << f;
    }
    return fams.join(QStringLiteral("; "));
}

}  // namespace

TEST(HatchPatternLimits, AStyleKeepsItsFirstLinesAndDashes)
{
    struct Case {
        int families, dashes;
        std::size_t kept, keptDashes;
        bool cut;
    };
    const Case cases[] = {
        {10, 4, 10, 4, false},   {256, 64, 256, 64, false}, {257, 0, 256, 0, true},
        {2000, 0, 256, 0, true}, {3, 65, 3, 64, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.families << " families, " << c.dashes << " dashes");
        bool cut = false;
        const std::vector<HatchFamily> f = parseHatchFamilies(definition(c.families, c.dashes), &cut);
        ASSERT_EQ(f.size(), c.kept);
        EXPECT_EQ(f.front().dashes.size(), c.keptDashes);
        EXPECT_EQ(f.back().angle, static_cast<double>(c.kept - 1));
        EXPECT_EQ(cut, c.cut);
        HatchStyle s;
        s.definition = definition(c.families, c.dashes);
        EXPECT_EQ(s.families().size(), c.kept);
    }
}

TEST(HatchPatternLimits, AStyleIsParsedOnceForEachDefinition)
{
    HatchStyle s;
    s.definition = definition(3, 2);
    const std::vector<HatchFamily>* first = &s.families();
    EXPECT_EQ(&s.families(), first);
    // A copy shares what was parsed.
    const HatchStyle copy = s;
    EXPECT_EQ(&copy.families(), first);
    // A new definition is parsed anew.
    s.definition = definition(5, 0);
    EXPECT_EQ(s.families().size(), 5u);
    EXPECT_EQ(copy.families().size(), 3u);
}

TEST(HatchPatternLimits, ANativeStyleLongerThanADrawingKeepsIsCutToSizeAndSaid)
{
    DocState s;
    const FileResult r = readNative(bench::nativeOfHatchFamilies(2000), s);
    ASSERT_TRUE(r.ok()) << r.detail.toStdString();
    EXPECT_EQ(r.textId, text::HatchPatternsCut);
    ASSERT_EQ(s.hatchStyles.size(), 1u);
    EXPECT_EQ(s.hatchStyles[0].families().size(), kMaxPatternLines);
    // What is kept loads again as it is, with nothing more to say.
    Document doc;
    doc.replaceState(std::move(s));
    DocState again;
    const FileResult r2 = readNative(writeNative(doc), again);
    ASSERT_TRUE(r2.ok());
    EXPECT_EQ(r2.textId, 0);
    EXPECT_EQ(again.hatchStyles[0].families().size(), kMaxPatternLines);
    // A style within the limits is kept as written.
    DocState within;
    const FileResult r3 = readNative(bench::nativeOfHatchFamilies(256), within);
    EXPECT_EQ(r3.textId, 0);
    EXPECT_EQ(within.hatchStyles[0].definition, bench::definitionOfFamilies(256));
}

TEST(HatchPatternLimits, ADxfPatternLongerThanADrawingKeepsIsCutAndSaid)
{
    using Import = FileResult (*)(Document&, const QByteArray&, const DxfLimits&);
    for (const Import import : {Import{importDxfData}, Import{importDxfDataThroughReader}}) {
        Document cut;
        const FileResult r = import(cut, bench::dxfOfDenseHatches(2, int(kMaxPatternLines) + 1), {});
        ASSERT_TRUE(r.ok()) << r.detail.toStdString();
        EXPECT_EQ(r.textId, text::HatchPatternsCut);
        Document within;
        const FileResult r2 = import(within, bench::dxfOfDenseHatches(2, int(kMaxPatternLines)), {});
        ASSERT_TRUE(r2.ok());
        EXPECT_EQ(r2.textId, 0);
    }
}
