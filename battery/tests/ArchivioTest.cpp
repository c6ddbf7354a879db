// The battery's archive read back with libzip: members, order, names,
// comment, compression, bytes; what may not go into it.

#include "battery/ArchivioBatteria.h"
#include "battery/tests/BatteryFixture.h"

#include <zip.h>

using namespace tavix;
using namespace tavix::batteria;

namespace {

// One member as read back: its name, its compression method and its uncompressed bytes.
struct Membro {
    QString nome;
    int metodo = -1;
    QByteArray dati;
};

// aperto stays false when zip_open fails, which tells an unreadable archive from one without
// members.
struct Archivio {
    bool aperto = false;
    QString commento;
    std::vector<Membro> membri;
};

// Copies everything out before closing the handle, so the result does not depend on libzip any
// more. Members come in index order, which lets the tests check the order as well as the names.
Archivio Leggi(const QString& path)
{
    Archivio a;
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!za)
        return a;
    a.aperto = true;
    int len = 0;
    // The raw flag gives the stored comment bytes unconverted, with their count in len.
    if (const char* c = zip_get_archive_comment(za, &len, ZIP_FL_ENC_RAW))
        a.commento = QString::fromUtf8(c, len);
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st);
        // st.size is the uncompressed size: the buffer gets its full length here, and zip_fread
        // then writes straight into it.
        Membro m{QString::fromUtf8(st.name), st.comp_method, QByteArray(static_cast<qsizetype>(st.size), '\0')};
        zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
        zip_fread(f, m.dati.data(), st.size);
        zip_fclose(f);
        a.membri.push_back(m);
    }
    zip_close(za);
    return a;
}

class ArchivioTest : public batteria::test::BatteryTest {
protected:
    void SetUp() override
    {
        BatteryTest::SetUp();
        a = SalvaPannello(QStringLiteral("a"), 1, 600, 2000);
        b = SalvaPannello(QStringLiteral("b"), 1, 800, 2000);
        vlAddLine(0, 0, 100, 0);
        batt = progetti + QStringLiteral("/Batt_ZBT.tvx");
        ASSERT_EQ(vlFileSave(1, batt), 1);
        // The archive takes its folder and name from this path: Batt_ZBT.tvx gives Batt_ZBT.tvz
        // beside it.
        bat.NomeFile = batt;
    }
    // Replaces the panels but leaves NomeFile alone, so archives made one after the other in a
    // test go to the same path.
    void Batteria(const std::vector<QString>& disegni)
    {
        bat.Quadri.clear();
        for (const QString& d : disegni)
            bat.Quadri.push_back(Record(d));
    }
    QStringList Nomi(const Archivio& z)
    {
        QStringList n;
        for (const Membro& m : z.membri)
            n << m.nome;
        return n;
    }
    QString a, b, batt;
};

}  // namespace

TEST_F(ArchivioTest, PanelsInOrderThenTheBatteryDrawing)
{
    // b comes first and twice: the order must follow the battery, not the names, and the second b
    // must get its own member name, with " (2)" before the extension.
    Batteria({b, a, b});
    const QString zipPath = CreaZipBatteria(bat);
    EXPECT_EQ(zipPath, progetti + QStringLiteral("/Batt_ZBT.tvz"));
    const Archivio z = Leggi(zipPath);
    ASSERT_TRUE(z.aperto);
    EXPECT_EQ(z.commento, QStringLiteral("Zipfile created with Tavix and libzip"));
    EXPECT_EQ(Nomi(z), (QStringList{QStringLiteral("b_PO.tvx"), QStringLiteral("a_PO.tvx"),
                                    QStringLiteral("b_PO (2).tvx"), QStringLiteral("Batt_ZBT.tvx")}));
    for (const Membro& m : z.membri)
        EXPECT_EQ(m.metodo, ZIP_CM_DEFLATE) << m.nome.toStdString();
    // membri counts from 0 while Quadri counts from 1, so membri[0] is the first panel and
    // membri[3] the battery drawing.
    EXPECT_EQ(z.membri[0].dati, leggi(b));
    EXPECT_EQ(z.membri[1].dati, leggi(a));
    EXPECT_EQ(z.membri[2].dati, leggi(b));
    EXPECT_EQ(z.membri[3].dati, leggi(batt));
}

TEST_F(ArchivioTest, EmptyBatteryAndAnotherFileOfATakenName)
{
    Batteria({});
    EXPECT_EQ(Nomi(Leggi(CreaZipBatteria(bat))), QStringList{QStringLiteral("Batt_ZBT.tvx")});
    // A panel of another folder whose drawing has the battery drawing's name.
    ASSERT_TRUE(QDir(progetti).mkdir(QStringLiteral("altro")));
    const QString altro = progetti + QStringLiteral("/altro/Batt_ZBT.tvx");
    ASSERT_TRUE(QFile::copy(a, altro));
    bat.Quadri.push_back(Record(a));
    // Only the drawing's path changes. Panels go in first, so this one keeps the plain name and
    // the battery drawing, added last, becomes "Batt_ZBT (2).tvx".
    bat.Quadri[1].FileDisegno = altro;
    EXPECT_EQ(Nomi(Leggi(CreaZipBatteria(bat))),
              (QStringList{QStringLiteral("Batt_ZBT.tvx"), QStringLiteral("Batt_ZBT (2).tvx")}));
}

TEST_F(ArchivioTest, OnlyPanelDrawingsGoInAndTheOldArchiveStays)
{
    Batteria({a});
    const QString zipPath = CreaZipBatteria(bat);
    // The bytes of a good archive, which each refused attempt below must leave as they are.
    const QByteArray vecchio = leggi(zipPath);
    ASSERT_FALSE(vecchio.isEmpty());

    const QString testo = path(QStringLiteral("segreto.txt"));
    scrivi(testo, "dati personali");
    const QString finto = progetti + QStringLiteral("/finto.tvx");
    scrivi(finto, "non un disegno");
    const QString cartella = progetti + QStringLiteral("/cartella.tvx");
    ASSERT_TRUE(QDir(progetti).mkdir(QStringLiteral("cartella.tvx")));
    // Differs from a_PO.tvx only in case, so this copy needs a file system that tells the two
    // names apart.
    const QString maiuscolo = progetti + QStringLiteral("/A_PO.TVX");
    ASSERT_TRUE(QFile::copy(a, maiuscolo));
    const struct {
        QString file;
        bool accolto;
    } casi[] = {
        {progetti + QStringLiteral("/manca.tvx"), false},
        {testo, false},  // a data file naming one of the user's files
        {finto, false},  // a ".tvx" that is not a drawing
        {cartella, false},
        {QString(), false},
        {maiuscolo, true},
    };
    // The accepted case has to stay last: it writes the archive anew, and a refused case after it
    // would no longer find the bytes of vecchio.
    for (const auto& c : casi) {
        Batteria({a, b});
        // The file under test is the second panel, so the refusal has to come even though the
        // first panel is good.
        bat.Quadri[2].FileDisegno = c.file;
        if (c.accolto) {
            EXPECT_NO_THROW(CreaZipBatteria(bat)) << c.file.toStdString();
            continue;
        }
        try {
            CreaZipBatteria(bat);
            ADD_FAILURE() << c.file.toStdString();
        } catch (const Failure& f) {
            // An empty path cannot be named in the message; there the Failure alone is checked.
            if (!c.file.isEmpty()) {
                EXPECT_TRUE(f.description().contains(c.file)) << f.description().toStdString();
            }
        }
        EXPECT_EQ(leggi(zipPath), vecchio) << c.file.toStdString();
    }
    // The battery drawing itself is checked too.
    Batteria({a});
    bat.NomeFile = finto;
    EXPECT_THROW(CreaZipBatteria(bat), Failure);
}
