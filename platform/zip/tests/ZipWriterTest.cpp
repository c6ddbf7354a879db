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

void Scrivi(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct Letto {
    QString commento;
    std::vector<QString> nomi;
    std::vector<int> metodi;
    std::vector<QByteArray> dati;
};

Letto Leggi(const QString& path)
{
    Letto l;
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!za)
        return l;
    int len = 0;
    if (const char* c = zip_get_archive_comment(za, &len, ZIP_FL_ENC_RAW))
        l.commento = QString::fromUtf8(c, len);
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st);
        l.nomi.push_back(QString::fromUtf8(st.name));
        l.metodi.push_back(st.comp_method);
        QByteArray b(static_cast<qsizetype>(st.size), '\0');
        zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
        zip_fread(f, b.data(), st.size);
        zip_fclose(f);
        l.dati.push_back(b);
    }
    zip_close(za);
    return l;
}

}  // namespace

TEST(ZipWriter, MembersInOrderDeflatedWithTheComment)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.tvx")), b = dir.filePath(QStringLiteral("b.tvx"));
    Scrivi(a, QByteArray(5000, 'a'));
    Scrivi(b, "bbb");
    const QString out = dir.filePath(QStringLiteral("x.tvz"));
    const Esito e = ScriviArchivio(out, QStringLiteral("commento"),
                                   {{b, QStringLiteral("b.tvx")}, {a, QStringLiteral("a.tvx")}}, 9);
    ASSERT_TRUE(e.ok) << e.errore.toStdString();
    const Letto l = Leggi(out);
    EXPECT_EQ(l.commento, QStringLiteral("commento"));
    ASSERT_EQ(l.nomi.size(), 2u);
    EXPECT_EQ(l.nomi[0], QStringLiteral("b.tvx"));
    EXPECT_EQ(l.nomi[1], QStringLiteral("a.tvx"));
    EXPECT_EQ(l.metodi[0], ZIP_CM_DEFLATE);
    EXPECT_EQ(l.metodi[1], ZIP_CM_DEFLATE);
    EXPECT_EQ(l.dati[0], QByteArray("bbb"));
    EXPECT_EQ(l.dati[1], QByteArray(5000, 'a'));
}

TEST(ZipWriter, AFailedWriteKeepsTheEarlierArchiveAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.tvx"));
    Scrivi(a, "aaa");
    const QString out = dir.filePath(QStringLiteral("x.tvz"));
    ASSERT_TRUE(ScriviArchivio(out, QString(), {{a, QStringLiteral("a.tvx")}}, 9).ok);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray prima = f.readAll();
    f.close();

    const Esito e = ScriviArchivio(
        out, QString(),
        {{a, QStringLiteral("a.tvx")}, {dir.filePath(QStringLiteral("manca.tvx")), QStringLiteral("m.tvx")}}, 9);
    EXPECT_FALSE(e.ok);
    EXPECT_FALSE(e.errore.isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), prima);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);  // a.tvx and x.tvz only
}

TEST(ZipWriter, TakenNamesGetANumberBeforeTheExtension)
{
    const std::vector<QString> presi{QStringLiteral("P.tvx"), QStringLiteral("p (2).tvx"), QStringLiteral("noext")};
    const struct {
        const char* nome;
        const char* atteso;
    } casi[] = {
        {"Q.tvx", "Q.tvx"}, {"P.tvx", "P (3).tvx"}, {"p.TVX", "p (3).TVX"}, {"noext", "noext (2)"}, {".tvx", ".tvx"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(NomeLibero(QString::fromUtf8(c.nome), presi), QString::fromUtf8(c.atteso)) << c.nome;
}
