// A load may prepare the heap for its many small allocations, but leaves the
// allocator as it found it: glibc goes on learning, from a large block given
// back, to serve blocks of that size from the heap, so that a redraw that
// makes and frees such blocks is not handed fresh pages each time.

#include "platform/cad/tests/EngineFixture.h"
#include "tests/support/Bounded.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>

#include <sys/resource.h>

namespace {

long minorFaults()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// Pages first touched while a block of that size is made, written and
// freed ten times, once the allocator has seen it twice.
long faultsOfRepeatedBlocks(std::size_t bytes)
{
    auto once = [bytes] {
        char* p = static_cast<char*>(std::malloc(bytes));
        ASSERT_NE(p, nullptr);
        std::memset(p, 1, bytes);
        asm volatile("" : : "r"(p) : "memory");
        std::free(p);
    };
    once();
    once();
    const long before = minorFaults();
    for (int i = 0; i < 10; ++i)
        once();
    return minorFaults() - before;
}

}  // namespace

TEST_F(EngineTest, ALoadLeavesTheAllocatorAsItFoundIt)
{
#if defined(TAVIX_TEST_ASAN) || !defined(__GLIBC__)
    GTEST_SKIP() << "only glibc's own allocator learns block sizes";
#endif
    QTemporaryDir dir;
    const QString dxf = dir.filePath(QStringLiteral("lines.dxf"));
    {
        QByteArray text = "0\nSECTION\n2\nENTITIES\n";
        for (int i = 0; text.size() < (4 << 20); ++i)
            text += QByteArray("0\nLINE\n8\n0\n10\n") + QByteArray::number(i % 1000) + "\n20\n"
                    + QByteArray::number(i / 1000) + "\n11\n" + QByteArray::number(i % 1000 + 1) + "\n21\n"
                    + QByteArray::number(i / 1000 + 1) + "\n";
        text += "0\nENDSEC\n0\nEOF\n";
        QFile f(dxf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    const QString native = dir.filePath(QStringLiteral("lines.tvx"));
    for (int i = 0; i < 40000; ++i)
        vlAddLine(i % 200, i / 200, i % 200 + 1, i / 200 + 1);
    ASSERT_EQ(vlFileSave(1, native), 1);
    ASSERT_GT(QFileInfo(native).size(), 2 << 20);

    // 24 MB: beyond what a load's own preparation of the heap may teach it.
    constexpr std::size_t kBlock = std::size_t{24} << 20;
    struct Case {
        const char* name;
        int type;
        QString path;
    };
    for (const Case& c : {Case{"DXF", 2, dxf}, Case{"native", 1, native}}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(vlFileLoad(c.type, c.path), 1);
        // Mapped afresh each time, a block would touch 6,144 new pages.
        EXPECT_LT(faultsOfRepeatedBlocks(kBlock), 600);
    }
}
