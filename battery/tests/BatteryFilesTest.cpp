#include "battery/BatteryFiles.h"

#include "drawing/CompanionFile.h"
#include "drawing/FileNames.h"
#include "drawing/tests/support/DrawingFixture.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace tavix;
using namespace tavix::Grafica;
using namespace tavix::batteria;

namespace {

// A file of `size` bytes that takes no room on disk.
void FileSparso(const QString& p, qint64 size)
{
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(f.resize(size));
}

}  // namespace

class GraficaBatteryFilesTest : public test::DrawingTest {
protected:
    // A battery of n saved panels of type 4 in the scratch folder.
    void Batteria(int n)
    {
        VarGlob& g = Glob();
        g.IDpann = 1004;
        g.iSerie = 2;
        g.Mittente.Nome = QStringLiteral("Anna");
        g.Lavoro.Note = QStringLiteral("Nota, con virgola è €");
        g.Quadri.resize(n);
        for (int i = 1; i <= n; ++i) {
            const QString tvd = path(QStringLiteral("P%1.tvd").arg(i));
            DatiAssociati d;
            d.IDpann = 4;
            d.Lavoro.Commessa = QStringLiteral("C%1").arg(i);
            ScriviFile(tvd, ScriviDatiAssociati(path(QStringLiteral("P%1.tvx").arg(i)), d));
            g.Quadri[i].FileDati = tvd;
        }
    }
};

TEST_F(GraficaBatteryFilesTest, SaveWritesThePairAndReadsBack)
{
    vlAddLine(0, 0, 100, 0);
    Batteria(2);
    Glob().Modificato = true;
    prompts.nomi.push_back(path(QStringLiteral("Batt")));
    ASSERT_TRUE(SalvaBatteria());
    ASSERT_EQ(prompts.richieste.size(), 1u);
    EXPECT_EQ(prompts.richieste[0].estensione, QStringLiteral("zbt"));
    EXPECT_EQ(Glob().NomeFile, path(QStringLiteral("Batt_ZBT.tvx")));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Batt_ZBT.tvx"))));
    EXPECT_FALSE(Glob().Modificato);
    const QByteArray lista = leggi(path(QStringLiteral("Batt.zbt")));
    const QList<QByteArray> righe = lista.split('\n');
    ASSERT_EQ(righe.size(), 44);  // 43 lines and the end
    EXPECT_EQ(righe[34], "0\r");  // an integer where the companion file has a boolean
    EXPECT_EQ(righe[36], "1004\r");
    EXPECT_EQ(righe[40], "2\r");

    const QString nomeFile = Glob().NomeFile;
    Glob() = VarGlob{};
    Glob().NomeFile = nomeFile;
    Glob().Modificato = true;
    ASSERT_TRUE(LeggiFileBatteria());
    EXPECT_EQ(Glob().IDpann, 1004);
    EXPECT_EQ(Glob().iSerie, 2);
    EXPECT_EQ(Glob().Mittente.Nome, QStringLiteral("Anna"));
    EXPECT_EQ(Glob().Lavoro.Note, QStringLiteral("Nota, con virgola è €"));
    ASSERT_EQ(Glob().Quadri.size(), 2);
    EXPECT_EQ(Glob().Quadri[2].FileDati, path(QStringLiteral("P2.tvd")));
    EXPECT_EQ(Glob().Quadri[2].IDpann, 4);
    EXPECT_EQ(Glob().Quadri[2].Commessa, QStringLiteral("C2"));
    EXPECT_FALSE(Glob().Modificato);
    EXPECT_TRUE(errori.isEmpty());
}

TEST_F(GraficaBatteryFilesTest, EmptyBatteryAndSuffixedName)
{
    Glob().NomeFile = path(QStringLiteral("Batt_ZBT_ZBT.tvx"));  // typed as Batt_ZBT
    Glob().IDpann = 1001;
    ASSERT_TRUE(SalvaBatteria());
    const QByteArray lista = leggi(path(QStringLiteral("Batt_ZBT.zbt")));
    EXPECT_EQ(lista.count('\n'), 41);
    EXPECT_TRUE(lista.endsWith("\r\n0\r\n"));
    Glob().Quadri.resize(3);
    ASSERT_TRUE(LeggiFileBatteria());
    EXPECT_EQ(Glob().Quadri.size(), 0);
}

TEST_F(GraficaBatteryFilesTest, LineTwoMustNameThisDrawing)
{
    Batteria(1);
    Glob().NomeFile = path(QStringLiteral("B_ZBT.tvx"));
    ASSERT_TRUE(SalvaBatteria());
    const QByteArray lista = leggi(path(QStringLiteral("B.zbt")));

    // Copied to another folder: line 2 still names the old path.
    QDir(dir.path()).mkdir(QStringLiteral("copy"));
    scrivi(path(QStringLiteral("copy/B.zbt")), lista);
    Glob().NomeFile = path(QStringLiteral("copy/B_ZBT.tvx"));
    EXPECT_FALSE(LeggiFileBatteria());
    // A path that differs only in case.
    scrivi(path(QStringLiteral("b.zbt")), lista);
    Glob().NomeFile = path(QStringLiteral("b_ZBT.tvx"));
    EXPECT_FALSE(LeggiFileBatteria());
    EXPECT_TRUE(errori.isEmpty());  // refused without a message

    // The .dxf name of the drawing is accepted.
    QByteArray dxf = lista;
    dxf.replace("B_ZBT.tvx", "B_ZBT.dxf");
    scrivi(path(QStringLiteral("B.zbt")), dxf);
    Glob().NomeFile = path(QStringLiteral("B_ZBT.tvx"));
    EXPECT_TRUE(LeggiFileBatteria());

    // Another header.
    QByteArray estraneo = lista;
    estraneo.replace("Tavix-2.0.0", "Other-2.0.0");
    scrivi(path(QStringLiteral("B.zbt")), estraneo);
    EXPECT_FALSE(LeggiFileBatteria());
    EXPECT_TRUE(errori.isEmpty());
}

TEST_F(GraficaBatteryFilesTest, PanelWithoutCompanionFileKeepsItsPath)
{
    Batteria(2);
    Glob().NomeFile = path(QStringLiteral("B_ZBT.tvx"));
    ASSERT_TRUE(SalvaBatteria());
    QFile::remove(path(QStringLiteral("P1.tvd")));
    Glob() = VarGlob{};
    Glob().NomeFile = path(QStringLiteral("B_ZBT.tvx"));
    ASSERT_TRUE(LeggiFileBatteria());
    EXPECT_EQ(Glob().Quadri[1].IDpann, 0);
    EXPECT_EQ(Glob().Quadri[1].FileDati, path(QStringLiteral("P1.tvd")));
    // Saved again, the panel stays in the list.
    ASSERT_TRUE(SalvaBatteria());
    EXPECT_TRUE(leggi(path(QStringLiteral("B.zbt"))).contains(path(QStringLiteral("P1.tvd")).toUtf8()));
}

TEST_F(GraficaBatteryFilesTest, BrokenListsChangeNothing)
{
    Batteria(2);
    Glob().NomeFile = path(QStringLiteral("B_ZBT.tvx"));
    ASSERT_TRUE(SalvaBatteria());
    const QByteArray lista = leggi(path(QStringLiteral("B.zbt")));
    struct Caso {
        const char* nome;
        int riga;
        QByteArray testo;
    };
    const Caso casi[] = {
        {"more panels than lines", 41, "3"}, {"negative count", 41, "-1"},          {"huge count", 41, "99999"},
        {"malformed series", 28, "x"},       {"malformed skipped real", 20, "abc"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QList<QByteArray> righe = lista.split('\n');
        righe[c.riga - 1] = c.testo + '\r';
        scrivi(path(QStringLiteral("B.zbt")), righe.join('\n'));
        Glob().Mittente.Nome = QStringLiteral("before");
        Glob().Quadri.resize(5);
        Glob().Modificato = true;
        errori.clear();
        EXPECT_FALSE(LeggiFileBatteria());
        EXPECT_EQ(errori.size(), 1);
        EXPECT_TRUE(errori.value(0).startsWith(QStringLiteral("Grafica.LeggiFileBatteria")));
        EXPECT_EQ(Glob().Mittente.Nome, QStringLiteral("before"));
        EXPECT_EQ(Glob().Quadri.size(), 5);
        EXPECT_TRUE(Glob().Modificato);
    }
    QFile::remove(path(QStringLiteral("B.zbt")));
    errori.clear();
    EXPECT_FALSE(LeggiFileBatteria());
    EXPECT_EQ(errori.size(), 1);
}

TEST_F(GraficaBatteryFilesTest, CancelledDialogChangesNothing)
{
    Glob().Modificato = true;
    EXPECT_FALSE(SalvaBatteria());
    EXPECT_TRUE(Glob().NomeFile.isEmpty());
    EXPECT_TRUE(Glob().Modificato);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(GraficaBatteryFilesTest, NonLatinPathSurvives)
{
    QDir(dir.path()).mkpath(QStringLiteral("Ĉefa 東京"));
    Batteria(1);
    prompts.nomi.push_back(path(QStringLiteral("Ĉefa 東京/Батарея.zbt")));
    ASSERT_TRUE(SalvaBatteria());
    const QString nome = Glob().NomeFile;
    EXPECT_EQ(nome, path(QStringLiteral("Ĉefa 東京/Батарея_ZBT.tvx")));
    Glob() = VarGlob{};
    Glob().NomeFile = nome;
    ASSERT_TRUE(LeggiFileBatteria());
    EXPECT_EQ(Glob().Quadri.size(), 1);
    EXPECT_EQ(Glob().Quadri[1].IDpann, 4);
}

// A list naming a companion file far larger than any panel's: that file is
// refused before it is read and named in one box; the rest of the battery
// opens. A pipe or a device in its place is not read either.
TEST_F(GraficaBatteryFilesTest, OversizedCompanionFilesAreRefusedUnreadAndNamed)
{
    Batteria(4);
    Glob().NomeFile = path(QStringLiteral("B_ZBT.tvx"));
    ASSERT_TRUE(SalvaBatteria());
    FileSparso(path(QStringLiteral("P2.tvd")), 300LL * 1024 * 1024);
    QFile::remove(path(QStringLiteral("P3.tvd")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("P3.tvd"))).constData(), 0600), 0);
    QFile::remove(path(QStringLiteral("P4.tvd")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path(QStringLiteral("P4.tvd"))));

    Glob() = VarGlob{};
    Glob().NomeFile = path(QStringLiteral("B_ZBT.tvx"));
    Glob().Modificato = true;
    ASSERT_TRUE(LeggiFileBatteria());
    ASSERT_EQ(Glob().Quadri.size(), 4);
    EXPECT_EQ(Glob().Quadri[1].IDpann, 4);
    for (int i = 2; i <= 4; ++i) {
        EXPECT_EQ(Glob().Quadri[i].IDpann, 0) << i;
        EXPECT_EQ(Glob().Quadri[i].FileDati, path(QStringLiteral("P%1.tvd").arg(i))) << i;
    }
    EXPECT_FALSE(Glob().Modificato);
    ASSERT_EQ(errori.size(), 1) << errori.join(u'|').toStdString();
    EXPECT_EQ(errori[0], QStringLiteral("Grafica.LeggiFileBatteria\r\nErrore: %1\r\n").arg(EFBIG) + Mess(21600)
                             + QStringLiteral("\r\n") + path(QStringLiteral("P2.tvd")));
}

// A list file that is too large, a pipe or a device is refused without
// being read, and nothing changes.
TEST_F(GraficaBatteryFilesTest, AListThatIsTooLargeOrNoFileIsRefusedUnread)
{
    const QString lista = path(QStringLiteral("B.zbt"));
    const struct {
        const char* caso;
        int numero;
        int messaggio;  // the box names the list after this message
    } casi[] = {
        {"sparse 300 MB", EFBIG, 21600},
        {"pipe", ENOENT, 21607},
        {"link to /dev/zero", ENOENT, 21607},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        QFile::remove(lista);
        if (c.numero == EFBIG)
            FileSparso(lista, 300LL * 1024 * 1024);
        else if (QLatin1String(c.caso) == QLatin1String("pipe"))
            ASSERT_EQ(::mkfifo(QFile::encodeName(lista).constData(), 0600), 0);
        else
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), lista));
        Glob() = VarGlob{};
        Glob().NomeFile = path(QStringLiteral("B_ZBT.tvx"));
        Glob().Mittente.Nome = QStringLiteral("before");
        Glob().Quadri.resize(2);
        Glob().Modificato = true;
        errori.clear();
        EXPECT_FALSE(LeggiFileBatteria());
        ASSERT_EQ(errori.size(), 1);
        const QString inizio = QStringLiteral("Grafica.LeggiFileBatteria\r\nErrore: %1\r\n").arg(c.numero);
        EXPECT_TRUE(errori[0].startsWith(inizio)) << errori[0].toStdString();
        EXPECT_TRUE(errori[0].startsWith(inizio + Mess(c.messaggio) + QStringLiteral("\r\n") + lista))
            << errori[0].toStdString();
        EXPECT_EQ(Glob().Mittente.Nome, QStringLiteral("before"));
        EXPECT_EQ(Glob().Quadri.size(), 2);
        EXPECT_TRUE(Glob().Modificato);
    }
}
