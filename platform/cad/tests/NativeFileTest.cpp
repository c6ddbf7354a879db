/*
 * Checks that a drawing written in the native format comes back bit for bit, and that a load or
 * save that fails says why and leaves the open drawing and the file on disk as they were. Tests on
 * the engine fixture draw through the vl calls on the current document; a file call returns 1 or 0
 * and leaves its details in vlFileStatus. Others build a Document or DocState by hand and pass it
 * straight to the functions under test, with no file between. Bad files are made from a good one
 * by cutting or patching its bytes, which relies on the version standing at bytes 8 to 11 and the
 * end marker filling the last 8.
 */
#include "platform/cad/NativeFile.h"

#include "platform/cad/Codes.h"
#include "platform/cad/EngineTexts.h"
#include "platform/cad/tests/EngineFixture.h"
#include "platform/cad/tests/NestedBlocks.h"
#include "platform/cad/tests/PanelDrawing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace cad;

namespace {
// A file that cannot be opened reads as empty, so two unreadable files would compare equal;
// callers first assert the save that made the file.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// A failed ASSERT returns from this helper only: the test is marked as failed, but its caller goes
// on. The file is flushed and closed when f leaves scope, so the caller can load it at once.
void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}
}  // namespace

// Saves, loads into another drawing, saves again and compares the two files byte by byte. Values
// such as 0.1 + 0.2 and 1.0 / 3.0 would show any rounding through decimal text, and 1e-300 would
// become zero if it passed through a float.
TEST_F(EngineTest, PanelSurvivesANativeRoundTripBitExactly)
{
    drawPanel(600.1, 1800.3);
    vlPageAdd(QStringLiteral("second"), 0, 1, 0, 0);
    // What follows is drawn on the second page, so the file must carry more than the page that is
    // active when it is saved.
    vlPageActive(0, 1);
    vlPolylineBegin();
    vlVertexR(0.1, 0.2, 0.3);
    vlVertexR(1.0 / 3.0, 2.0 / 3.0, 1e-300);
    vlAddPolyline(8, -1);
    vlAddArc(0, 0, 0.7, 10, 350);
    vlAddDimAng(0, 0, 10, 0, 0, 10, 5);
    vlAddDimRad(0, 0, 3, 4, 2);
    vlAddDimDiam(0, 0, 3, 4);
    const int ord = vlAddDimOrd(1, 2, 5, 6, -1);
    vlPropPutInt(prop::DimOwnText, ord, -1);
    // Letters beyond ASCII beside the <> check the encoding of texts as well.
    vlPropPut(prop::DimText, ord, QStringLiteral("Ø <> àè"));
    vlAddDimPar(0, 0, 10, 10, 3);
    // The entity count and extents below are compared before and after the load, so both must be
    // taken on the same page.
    vlPageActive(0, 0);
    vlPropPutInt(prop::GridShow, -1, 1);
    vlPropPutDbl(prop::GridOriginX, -1, 0.1 + 0.2);

    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("panel.tvx")), b = dir.filePath(QStringLiteral("again.drawing"));
    ASSERT_EQ(vlFileSave(1, a), 1);
    const QByteArray first = readAll(a);
    const Box before = D().pageExtents();
    const int entitiesBefore = static_cast<int>(walk().size());

    // The load goes into a fresh drawing. With the original still active, a load that did nothing
    // would pass the comparisons below.
    const int other = vlFileNew(nullptr, QString());
    ASSERT_EQ(vlFileLoad(1, a), 1);
    EXPECT_EQ(vlDocGetActive(), other);
    ASSERT_EQ(vlFileSave(1, b), 1);  // any extension
    EXPECT_EQ(readAll(b), first);
    EXPECT_EQ(static_cast<int>(walk().size()), entitiesBefore);
    const Box after = D().pageExtents();
    EXPECT_EQ(before.x1, after.x1);
    EXPECT_EQ(before.y2, after.y2);
    EXPECT_EQ(vlPropGetDbl(prop::GridOriginX, -1), 0.1 + 0.2);
    EXPECT_EQ(vlPropGetDbl(prop::BlockHeight, vlBlockIndex(QStringLiteral("Pannello_1"), 0)), 1800.3);
    EXPECT_EQ(vlStDimIndex(QString(), 0), vlStDimIndex(QStringLiteral("Medium"), 0));
    EXPECT_EQ(vlPageCount(), 2);
    EXPECT_EQ(walk().front(), 1);  // renumbered from 1
    vlPageActive(0, 1);
    QString own;
    const std::vector<int> p1 = walk();
    // Index 5 is the ordinate dimension: the polyline, the arc and the angular, radius and
    // diameter dimensions drawn before it are 0 to 4.
    vlPropGet(prop::DimText, p1[5], own);
    EXPECT_EQ(own, QStringLiteral("Ø <> àè"));
    // The vertex properties read the vertex chosen here; index 1 is the second one, (1/3, 2/3)
    // with radius 1e-300.
    vlPropPutInt(prop::PolyCurrentVertex, p1[0], 1);
    EXPECT_EQ(vlPropGetDbl(prop::VertexX, p1[0]), 1.0 / 3.0);
    EXPECT_EQ(vlPropGetDbl(prop::VertexRadius, p1[0]), 1e-300);
}

// A file that agrees with the format as far as it goes but ends too early is Damaged, even when it
// is empty or holds 4 bytes; one whose first bytes differ is NotThisFormat.
TEST_F(EngineTest, LoadReportsMissingForeignAndDamagedFilesApart)
{
    QTemporaryDir dir;
    vlAddLine(0, 0, 1, 1);
    const QString good = dir.filePath(QStringLiteral("good.tvx"));
    ASSERT_EQ(vlFileSave(1, good), 1);
    const QByteArray data = readAll(good);

    // Strings with zero bytes are given their length, since QByteArray would otherwise stop at the
    // first zero. The newer version is made by replacing bytes 8 to 11 and keeping the rest, so
    // nothing else about that file is wrong.
    struct Case {
        const char* name;
        QByteArray bytes;
        FileStatus expected;
    } cases[] = {
        {"old drawing of another engine", QByteArray("VECAD\x05\x02\x00\x00 and more binary data", 28),
         FileStatus::NotThisFormat},
        {"text file", "hello world\n", FileStatus::NotThisFormat},
        {"empty", "", FileStatus::Damaged},
        {"truncated magic", data.left(4), FileStatus::Damaged},
        {"truncated body", data.left(data.size() - 9), FileStatus::Damaged},
        {"missing end marker", data.left(data.size() - 8), FileStatus::Damaged},
        {"trailing bytes", data + "x", FileStatus::Damaged},
        {"newer version", data.left(8) + QByteArray("\x09\x00\x00\x00", 4) + data.mid(12), FileStatus::NewerVersion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        writeAll(path, c.bytes);
        EXPECT_EQ(vlFileLoad(1, path), 0);
        EXPECT_EQ(vlFileStatus().status, c.expected);
        EXPECT_NE(vlFileStatus().textId, 0);
        EXPECT_EQ(walk().size(), 1u);  // the document is left as it was
    }
    EXPECT_EQ(vlFileLoad(1, dir.filePath(QStringLiteral("nope.tvx"))), 0);
    EXPECT_EQ(vlFileStatus().status, FileStatus::Missing);
}

// A file far larger than a drawing, or one whose end is not a drawing's
// end, is refused for its size or its ends before it is read: sparse files
// of gigabytes that hold a valid header and nothing else cost nothing to
// refuse. A pipe or a folder under a drawing's name is not waited on.
TEST_F(EngineTest, AHugeOrEndlessFileIsRefusedBeforeItIsRead)
{
    QTemporaryDir dir;
    vlAddLine(0, 0, 1, 1);
    const QString good = dir.filePath(QStringLiteral("good.tvx"));
    ASSERT_EQ(vlFileSave(1, good), 1);
    const QByteArray data = readAll(good);
    // The file's bytes, then a hole up to size (the end marker at its end
    // when asked).
    auto sparse = [&](const char* name, qint64 size, bool endMarker) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // All but the end marker is written. Growing the file then adds zeros, which take no room
        // on a file system that supports holes.
        f.write(data.left(data.size() - 8));
        EXPECT_TRUE(f.resize(size));
        // With the marker in the last 8 bytes the file's end is right, which leaves its size as
        // the reason to refuse it.
        if (endMarker) {
            f.seek(size - 8);
            f.write(data.right(8));
        }
        return path;
    };
    const QString fifo = dir.filePath(QStringLiteral("pipe.tvx"));
    // No one opens the pipe for writing, so a plain blocking open for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.tvx")));
    struct Case {
        const char* name;
        QString path;
        FileStatus status;
        int textId;
        std::vector<FileReason> reasons;
        QString detail;
    };
    // The reason gives sizes in whole MB: 3 << 30 bytes are 3072 MB, and one byte over the limit
    // still shows as 1024 of 1024. A file of exactly the limit passes the size check and is
    // refused for its end, looked for 8 bytes before the limit. The pipe and the folder carry the
    // system's own words for the error.
    const Case cases[] = {
        {"3 GB, a header and a hole",
         sparse("huge.tvx", 3LL << 30, false),
         FileStatus::Damaged,
         text::FileTooLarge,
         {{text::FileSizeBeyondLimit, {QStringLiteral("3072"), QStringLiteral("1024")}}},
         {}},
        {"3 GB, a header, a hole and the end marker",
         sparse("huge-ended.tvx", 3LL << 30, true),
         FileStatus::Damaged,
         text::FileTooLarge,
         {{text::FileSizeBeyondLimit, {QStringLiteral("3072"), QStringLiteral("1024")}}},
         {}},
        {"one byte over the limit",
         sparse("over.tvx", kMaxNativeFileBytes + 1, true),
         FileStatus::Damaged,
         text::FileTooLarge,
         {{text::FileSizeBeyondLimit, {QStringLiteral("1024"), QStringLiteral("1024")}}},
         {}},
        {"at the limit, without the end marker",
         sparse("endless.tvx", kMaxNativeFileBytes, false),
         FileStatus::Damaged,
         text::FileDamaged,
         {},
         QStringLiteral("missing end marker at byte %1").arg(kMaxNativeFileBytes - 8)},
        {"a pipe",
         fifo,
         FileStatus::Unreadable,
         text::FileUnreadable,
         {},
         QString::fromLocal8Bit(std::strerror(EINVAL))},
        {"a folder",
         dir.filePath(QStringLiteral("folder.tvx")),
         FileStatus::Unreadable,
         text::FileUnreadable,
         {},
         QString::fromLocal8Bit(std::strerror(EISDIR))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vlFileLoad(1, c.path), 0);
        const FileResult r = vlFileStatus();
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.textId, c.textId);
        EXPECT_EQ(r.reasons, c.reasons);
        EXPECT_EQ(r.detail, c.detail);
        EXPECT_EQ(walk().size(), 1u);  // the document is left as it was
    }
    // The arguments expected above fill this text in order: the file's size, then the limit.
    EXPECT_EQ(builtinText(text::FileSizeBeyondLimit),
              QStringLiteral("The file holds %1 MB; a drawing file holds at most %2 MB."));
    // The good file still loads.
    EXPECT_EQ(vlFileLoad(1, good), 1);
}

TEST_F(EngineTest, EveryTruncationOfAFileIsReportedAsDamaged)
{
    drawPanel();
    const QByteArray data = writeNative(D());
    // The step grows with the length: every cut from 8 to 63 bytes is tried, from 64 on every
    // second one, and near 6400 about one in a hundred. This keeps the number of reads small for a
    // long file while the header is covered densely.
    for (qsizetype n = 8; n < data.size(); n += 1 + n / 64) {
        DocState s;
        const FileResult r = readNative(data.left(n), s);
        ASSERT_EQ(r.status, FileStatus::Damaged) << n;
    }
    // The whole data must still read, or a reader that refuses everything would pass the loop.
    DocState s;
    EXPECT_TRUE(readNative(data, s).ok());
}

TEST_F(EngineTest, AFailedSaveKeepsThePreviousFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.tvx"));
    vlAddLine(0, 0, 1, 1);
    ASSERT_EQ(vlFileSave(1, path), 1);
    const QByteArray before = readAll(path);
    // Saving into a folder that does not exist fails and reports it.
    EXPECT_EQ(vlFileSave(1, dir.filePath(QStringLiteral("missing/folder/x.tvx"))), 0);
    EXPECT_EQ(vlFileStatus().status, FileStatus::NotSaved);
    // The folder turned read-only: the save fails and the old file stays whole.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    // The extra line makes the new content differ from the old, so an overwritten file would show
    // in the comparison.
    vlAddLine(5, 5, 6, 6);
    // A read-only folder stops files from being created or renamed in it, but not writes into an
    // existing one. The result is only kept here and looked at once the permissions are back,
    // which QTemporaryDir needs to delete the folder's content.
    const int ok = vlFileSave(1, path);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (ok == 0) {  // (running as root the folder stays writable)
        EXPECT_EQ(readAll(path), before);
    }
    EXPECT_EQ(vlFileSave(2, path), 0);  // no DXF writing
}

TEST_F(EngineTest, ASaveCutShortKeepsThePreviousFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.tvx"));
    vlAddLine(0, 0, 1, 1);
    ASSERT_EQ(vlFileSave(1, path), 1);
    const QByteArray before = readAll(path);
    // Enough lines to take the file past the 4096 bytes allowed below.
    for (int i = 0; i < 150; ++i)
        vlAddLine(0, i, 100, i);
    // A file-size limit cuts the write short the way a full disk does.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{};
    getrlimit(RLIMIT_FSIZE, &lim);
    const rlimit saved = lim;
    // Only the soft limit is lowered. Lowering the hard one could not be undone without
    // privileges.
    lim.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
    // The limit holds for every file the process writes, test reports included, so only the save
    // runs under it and the checks wait until it is lifted.
    const int ok = vlFileSave(1, path);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(vlFileStatus().status, FileStatus::NotSaved);
    EXPECT_EQ(vlFileStatus().detail, QString::fromLocal8Bit(std::strerror(EFBIG)));  // the system's reason
    EXPECT_EQ(readAll(path), before);
}

// Takes the limit from both sides: 30^5 is 24.3 million and is refused, 30^4 is 810,000 and loads.
// Saving does not apply the limit, so both drawings can be written.
TEST_F(EngineTest, ADrawingWhoseBlocksExpandBeyondTheLimitIsRefusedAtLoad)
{
    // Five levels of 30 inserts: a file of about 11 KB that stands for 30^5
    // inserts. The count is taken per block, so the refusal costs nothing.
    QTemporaryDir dir;
    drawNestedBlocks(5, 30, false);
    const QString hostile = dir.filePath(QStringLiteral("nested.tvx"));
    ASSERT_EQ(vlFileSave(1, hostile), 1);
    EXPECT_LT(QFileInfo(hostile).size(), 16 * 1024);
    DocState s;
    // The refusal comes from the reader itself, so it also holds for bytes that never were a file.
    ASSERT_TRUE(readNative(writeNative(D()), s).textId == text::TooComplex);

    vlFileNew(nullptr, QString());
    vlAddLine(0, 0, 1, 1);
    EXPECT_EQ(vlFileLoad(1, hostile), 0);
    EXPECT_EQ(vlFileStatus().status, FileStatus::Damaged);
    EXPECT_EQ(vlFileStatus().textId, text::TooComplex);
    EXPECT_TRUE(builtinText(text::TooComplex).contains(QStringLiteral("too complex")));
    EXPECT_EQ(walk().size(), 1u);  // the open drawing is kept

    // One level less stays under the limit and loads.
    vlFileNew(nullptr, QString());
    drawNestedBlocks(4, 30, false);
    const QString fine = dir.filePath(QStringLiteral("fine.tvx"));
    ASSERT_EQ(vlFileSave(1, fine), 1);
    EXPECT_EQ(vlFileLoad(1, fine), 1) << vlFileStatus().detail.toStdString();
}

TEST(NativeRange, EntitiesBeyondTheRangeAreLeftOutAtLoadAndSaid)
{
    // As an older import could save them: a line to 1e300, a circle at the
    // largest double, an insert scaled so far that its block's corners are
    // no numbers, and a block line beyond the range; each beside its
    // sound counterpart.
    Document doc;
    doc.add(LineEnt{{0, 0}, {10, 5}});
    doc.add(LineEnt{{0, 0}, {1e300, 0}});
    doc.add(CircleEnt{{1.7976931348623157e308, 0}, 1e308});
    auto line = [](Vec2 a, Vec2 b) {
        auto e = std::make_shared<Entity>();
        e->g = LineEnt{a, b};
        return EntityPtr(e);
    };
    // Inserts name their block by its id, while defineBlock returns an index, hence the lookup. Of
    // the block's two lines the one to 1e12 is left out at load; the block stays with the other.
    const int b =
        doc.block(doc.defineBlock(QStringLiteral("B"), {0, 0}, {line({0, 0}, {1, 1}), line({0, 0}, {1e12, 0})})).id;
    doc.add(InsertEnt{{5, 5}, b, 0, 2, 2});
    doc.add(InsertEnt{{0, 0}, b, 0, 1e308, 1e308});

    DocState s;
    const FileResult r = readNative(writeNative(doc), s);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.textId, text::FileOutOfRange);
    // Four are left out: the line to 1e300, the circle, the insert scaled by 1e308 and the line
    // inside the block. The load still counts as ok, with the text as a notice.
    EXPECT_EQ(r.reasons, (std::vector<FileReason>{{text::Skipped, {"4"}}}));
    Document loaded;
    loaded.replaceState(std::move(s));
    std::vector<Kind> kinds;
    loaded.forEachOnPage([&](int, const Entity& e) { kinds.push_back(e.kind()); });
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Line, Kind::Insert}));
    ASSERT_EQ(loaded.blockCount(), 1);
    EXPECT_EQ(loaded.block(0).entities.size(), 1u);
    // The line reaches (10, 5); the insert at (5, 5) doubles the block's line to (1, 1) and so
    // reaches (7, 7). Together they give 10 by 7, which anything out of range left in would
    // stretch.
    const Box box = loaded.extents();
    EXPECT_EQ(box.x1, 0);
    EXPECT_EQ(box.y1, 0);
    EXPECT_EQ(box.x2, 10);
    EXPECT_EQ(box.y2, 7);

    // Saved again, it loads without a word.
    DocState again;
    const FileResult second = readNative(writeNative(loaded), again);
    EXPECT_TRUE(second.ok());
    EXPECT_EQ(second.textId, 0);
    EXPECT_TRUE(second.reasons.empty());
}

// An insert counts as 1 plus all that its block stands for. A block that contains itself or does
// not exist adds nothing to that 1, so the count ends on a cycle as well.
TEST(ExpandedEntityCount, CountsEachInsertWithWhatItStandsFor)
{
    DocState s;
    // Captures s by reference, so after s is reset below the same helper fills the new state.
    auto block = [&](int id, std::vector<EntityPtr> ents) {
        auto b = std::make_shared<Block>();
        b->id = id;
        b->entities = std::move(ents);
        s.blocks.push_back(b);
    };
    auto line = [] {
        Entity e;
        e.g = LineEnt{{0, 0}, {1, 0}};
        return std::make_shared<const Entity>(e);
    };
    auto ins = [](int id) {
        Entity e;
        e.g = InsertEnt{{0, 0}, id};
        return std::make_shared<const Entity>(e);
    };
    block(1, {line(), line()});                            // 2
    block(2, {ins(1), ins(1), line()});                    // 2 * (1 + 2) + 1 = 7
    block(3, {ins(3), ins(9)});                            // itself and a missing block: 1 each
    s.store.push_back(std::make_shared<Entity>(*ins(2)));  // 1 + 7
    s.store.push_back(std::make_shared<Entity>(*line()));  // 1
    s.store.push_back(nullptr);
    s.store.push_back(std::make_shared<Entity>(*ins(3)));  // 1 + 2
    // 8 + 1 + 3; the empty slot in the store counts nothing.
    EXPECT_EQ(expandedEntityCount(s), 12u);
    // Deep nesting saturates instead of overflowing.
    s = DocState{};
    // Each block holds three inserts of the one before it. Block 1 names block 0, which does not
    // exist, and counts 3; then come 3 * (1 + 3) = 12, 3 * (1 + 12) = 39 and so on, to about
    // 1.8e19 at block 40, more than a signed 64-bit number holds.
    for (int id = 1; id <= 40; ++id)
        block(id, {ins(id - 1), ins(id - 1), ins(id - 1)});
    s.store.push_back(std::make_shared<Entity>(*ins(40)));
    // The count stops one above the limit, so a capped result still compares as beyond it.
    EXPECT_EQ(expandedEntityCount(s), kMaxExpandedEntities + 1);
}

TEST(NativeSave, AFullDiskIsSaidSoAndOtherErrorsInTheSystemsWords)
{
    // A used-up quota is reported as a full disk too. The error numbers are passed in directly, so
    // no disk has to be filled.
    for (const int e : {ENOSPC, EDQUOT}) {
        EXPECT_EQ(saveFailure(e).textId, text::DiskFull);
        EXPECT_EQ(saveFailure(e).status, FileStatus::NotSaved);
    }
    EXPECT_EQ(builtinText(text::DiskFull), QStringLiteral("The disk is full."));
    for (const int e : {EFBIG, EIO, EACCES}) {
        EXPECT_EQ(saveFailure(e).textId, text::FileNotSaved);
        EXPECT_EQ(saveFailure(e).detail, QString::fromLocal8Bit(std::strerror(e)));
    }
}

// Arguments must be put in with a single pass over the text. Chained QString::arg calls would
// first give "A %2 B %2 C %3" and then replace both, losing the "%2" that came in as an argument.
TEST(FileReasons, EachReasonIsItsTextWithItsArgumentsOneALine)
{
    FileResult r;
    r.reasons = {{1, {QStringLiteral("%2"), QStringLiteral("x")}}, {2, {}}};
    // The texts come from a function passed in, which lets the test use two short ones of its own.
    const auto text = [](int id) { return id == 1 ? QStringLiteral("A %1 B %2 C %3") : QStringLiteral("D"); };
    // An argument holding "%2" stays as it is; a number without one too.
    EXPECT_EQ(reasonsText(r, text), QStringLiteral("A %2 B x C %3\nD"));
    // Without reasons the result is empty, with no stray line break.
    EXPECT_EQ(reasonsText(FileResult{}, text), QString());
}
