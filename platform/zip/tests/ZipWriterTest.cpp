// The archive writer read back with libzip: members, order, names, comment,
// deflate, bytes; a failed write keeps the earlier archive.

#include "platform/zip/ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <gtest/gtest.h>

using namespace tavix::zip;

namespace {

// ASSERT_TRUE ends this helper only; the file is closed on return, ready for the archive writer.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// An archive's contents in archive order: names, methods and data share one index.
struct ReadBack {
    QString comment;
    std::vector<QString> names;
    std::vector<int> methods;
    std::vector<QByteArray> data;
};

// Reads the archive with libzip itself rather than with code of the writer. An archive that cannot
// be opened gives an empty result, which the size check in the test then catches.
ReadBack Read(const QString& path)
{
    ReadBack l;
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!za)
        return l;
    int len = 0;
    // The raw flag returns the stored bytes without libzip's own conversion, so the UTF-8 decoding
    // here is the only one.
    if (const char* c = zip_get_archive_comment(za, &len, ZIP_FL_ENC_RAW))
        l.comment = QString::fromUtf8(c, len);
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st);
        l.names.push_back(QString::fromUtf8(st.name));
        l.methods.push_back(st.comp_method);
        // st.size is the size before compression, so the buffer holds the whole unpacked member.
        QByteArray b(static_cast<qsizetype>(st.size), '\0');
        zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
        zip_fread(f, b.data(), st.size);
        zip_fclose(f);
        l.data.push_back(b);
    }
    zip_close(za);
    return l;
}

}  // namespace

// The members are passed as b then a, so an archive sorted by name would fail. The 5000 equal
// bytes compress well and the three of "bbb" hardly at all, yet both must be stored as deflated.
TEST(ZipWriter, MembersInOrderDeflatedWithTheComment)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.tvx")), b = dir.filePath(QStringLiteral("b.tvx"));
    WriteFile(a, QByteArray(5000, 'a'));
    WriteFile(b, "bbb");
    const QString out = dir.filePath(QStringLiteral("x.tvz"));
    const WriteResult e =
        WriteArchive(out, QStringLiteral("commento"), {{b, QStringLiteral("b.tvx")}, {a, QStringLiteral("a.tvx")}}, 9);
    ASSERT_TRUE(e.ok) << e.error.toStdString();
    // WriteArchive has closed the archive by now, so this reads the finished file from disk.
    const ReadBack l = Read(out);
    EXPECT_EQ(l.comment, QStringLiteral("commento"));
    ASSERT_EQ(l.names.size(), 2u);
    EXPECT_EQ(l.names[0], QStringLiteral("b.tvx"));
    EXPECT_EQ(l.names[1], QStringLiteral("a.tvx"));
    EXPECT_EQ(l.methods[0], ZIP_CM_DEFLATE);
    EXPECT_EQ(l.methods[1], ZIP_CM_DEFLATE);
    EXPECT_EQ(l.data[0], QByteArray("bbb"));
    EXPECT_EQ(l.data[1], QByteArray(5000, 'a'));
}

// Makes a good archive, then writes to the same path with a member whose file does not exist. The
// good member comes first, so the failure arrives with work already queued.
TEST(ZipWriter, AFailedWriteKeepsTheEarlierArchiveAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.tvx"));
    WriteFile(a, "aaa");
    const QString out = dir.filePath(QStringLiteral("x.tvz"));
    ASSERT_TRUE(WriteArchive(out, QString(), {{a, QStringLiteral("a.tvx")}}, 9).ok);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Kept in memory for the comparison after the failed write.
    const QByteArray before = f.readAll();
    f.close();

    const WriteResult e = WriteArchive(
        out, QString(),
        {{a, QStringLiteral("a.tvx")}, {dir.filePath(QStringLiteral("manca.tvx")), QStringLiteral("m.tvx")}}, 9);
    EXPECT_FALSE(e.ok);
    EXPECT_FALSE(e.error.isEmpty());
    // Opened again by path, so a replaced archive would be seen here, not the old one through an
    // old handle.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);  // a.tvx and x.tvz only
}

// Names compare without case but keep the caller's spelling: "p.TVX" collides with "P.tvx" and
// becomes "p (3).TVX". The name ".tvx" is free and stays as it is.
TEST(ZipWriter, TakenNamesGetANumberBeforeTheExtension)
{
    const std::vector<QString> taken{QStringLiteral("P.tvx"), QStringLiteral("p (2).tvx"), QStringLiteral("noext")};
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"Q.tvx", "Q.tvx"}, {"P.tvx", "P (3).tvx"}, {"p.TVX", "p (3).TVX"}, {"noext", "noext (2)"}, {".tvx", ".tvx"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnusedName(QString::fromUtf8(c.name), taken), QString::fromUtf8(c.expected)) << c.name;
}
