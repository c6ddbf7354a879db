// What must always hold for a copy into the data folder: the target is
// either absent, the old file or a whole copy of the source; no temporary
// file outlives the call; a copy that lost a race to another process is
// still a success with the other's (equal) file.

#include "core/FileCopy.h"

#include "tests/support/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace tavix;
using tavix::test::LeggiFile;
using tavix::test::ScriviFile;

namespace {

QStringList everyEntry(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class FileCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        src = dir.filePath("src.mdb");
        dst = dir.filePath("Db/dst.mdb");
        QDir().mkpath(dir.filePath("Db"));
        ScriviFile(src, QByteArray(200000, 'm') + "end");
    }
    QTemporaryDir dir;
    QString src, dst;
};

TEST_F(FileCopy, MakesAWritableCopyOfAReadOnlySource)
{
    ASSERT_TRUE(QFile::setPermissions(src, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    EXPECT_EQ(CopyFileAtomically(src, dst, WhenTargetExists::Keep), 0);
    EXPECT_EQ(LeggiFile(dst), LeggiFile(src));
    EXPECT_TRUE(QFile::permissions(dst) & QFileDevice::WriteOwner);
    EXPECT_EQ(everyEntry(dir.filePath("Db")), QStringList{"dst.mdb"});
}

TEST_F(FileCopy, KeepLeavesTheTargetAndReplaceSwapsIt)
{
    ScriviFile(dst, "the user's models");
    EXPECT_EQ(CopyFileAtomically(src, dst, WhenTargetExists::Keep), 0);
    EXPECT_EQ(LeggiFile(dst), "the user's models");
    EXPECT_EQ(CopyFileAtomically(src, dst, WhenTargetExists::Replace), 0);
    EXPECT_EQ(LeggiFile(dst), LeggiFile(src));
    EXPECT_EQ(everyEntry(dir.filePath("Db")), QStringList{"dst.mdb"});
}

TEST_F(FileCopy, AFailureNamesTheFilesAndTouchesNothing)
{
    ScriviFile(dst, "old");
    QString why;
    EXPECT_EQ(CopyFileAtomically(dir.filePath("missing.mdb"), dst, WhenTargetExists::Replace, &why), ENOENT);
    EXPECT_TRUE(why.startsWith(dir.filePath("missing.mdb") + " -> " + dst + ": ")) << why.toStdString();
    EXPECT_EQ(LeggiFile(dst), "old");

    EXPECT_EQ(CopyFileAtomically(src, dir.filePath("nowhere/dst.mdb"), WhenTargetExists::Keep, &why), ENOENT);
    EXPECT_NE(CopyFileAtomically(dir.filePath("Db"), dir.filePath("copy"), WhenTargetExists::Keep, &why), 0);
    EXPECT_FALSE(QFile::exists(dir.filePath("copy")));
    EXPECT_EQ(everyEntry(dir.filePath("Db")), QStringList{"dst.mdb"});
}

// Copies of Tavix started together all find the personal database missing
// and all copy the template: every one must succeed and find it whole.
TEST_F(FileCopy, CopiesStartedTogetherAllSucceed)
{
    for (int round = 0; round < 20; ++round) {
        QFile::remove(dst);
        std::atomic<bool> go{false};
        std::vector<int> results(6, -1);
        std::vector<std::thread> threads;
        for (size_t i = 0; i < results.size(); ++i) {
            threads.emplace_back([&, i] {
                while (!go.load())
                    std::this_thread::yield();
                results[i] = CopyFileAtomically(src, dst, WhenTargetExists::Keep);
            });
        }
        go = true;
        for (auto& t : threads)
            t.join();
        for (int r : results)
            EXPECT_EQ(r, 0) << "round " << round;
        ASSERT_EQ(LeggiFile(dst), LeggiFile(src)) << "round " << round;
        ASSERT_EQ(everyEntry(dir.filePath("Db")), QStringList{"dst.mdb"}) << "round " << round;
    }
}

}  // namespace
