/*
 * Saves batteries to a scratch folder and opens them again, checking the .zbt list, the _ZBT.tvx
 * drawing beside it and the panels' .tvd files that the list names. Salva and Leggi work on bat
 * and on the shared sender data; Riparti clears both, so what a later Leggi finds can only come
 * from disk. Riparti also clears NomeFile, which has to be set again because Leggi finds the list
 * through it. prompts.nomi holds the answers to the file name dialog, and errori collects the
 * messages shown.
 */
#include "battery/BatteryFiles.h"

#include "battery/Batteria.h"
#include "drawing/CompanionFile.h"
#include "drawing/FileNames.h"
#include "drawing/tests/support/DrawingFixture.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace tavix;
using namespace tavix::batteria;
using Grafica::DatiAssociati;

namespace {

// A file of `size` bytes that takes no room on disk.
void FileSparso(const QString& p, qint64 size)
{
    QFile f(p);
    // A failed ASSERT here leaves only this helper; the calling test goes on.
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
        bat.IDpann = 1004;
        bat.iSerie = 2;
        g.Mittente.Nome = QStringLiteral("Anna");
        bat.Lavoro.Note = QStringLiteral("Nota, con virgola è €");
        // Quadri counts from 1, hence the loop from 1 to n.
        bat.Quadri.resize(n);
        for (int i = 1; i <= n; ++i) {
            const QString tvd = path(QStringLiteral("P%1.tvd").arg(i));
            DatiAssociati d;
            d.IDpann = 4;
            d.Lavoro.Commessa = QStringLiteral("C%1").arg(i);
            // Only the data file is written, not the panel's drawing. bat itself gets just the
            // path, so a type of 4 or an order "C2" seen after reading must come from the .tvd
            // file.
            Grafica::ScriviFile(tvd, Grafica::ScriviDatiAssociati(path(QStringLiteral("P%1.tvx").arg(i)), d));
            bat.Quadri[i].FileDati = tvd;
        }
    }
    bool Salva() { return SalvaBatteria(bat, Glob().Mittente, nullptr); }
    bool Leggi() { return LeggiFileBatteria(bat, Glob().Mittente); }
    // The state read back by a new run: a new battery and shared state.
    void Riparti()
    {
        // Qualified, because inside this class the plain name Batteria is the function above.
        bat = batteria::Batteria{};
        Glob() = VarGlob{};
    }

    batteria::Batteria bat;
};

TEST_F(GraficaBatteryFilesTest, SaveWritesThePairAndReadsBack)
{
    vlAddLine(0, 0, 100, 0);
    Batteria(2);
    bat.Modificato = true;
    // Typed without extension or suffix: "Batt" gives the drawing Batt_ZBT.tvx and the list
    // Batt.zbt.
    prompts.nomi.push_back(path(QStringLiteral("Batt")));
    ASSERT_TRUE(Salva());
    ASSERT_EQ(prompts.richieste.size(), 1u);
    EXPECT_EQ(prompts.richieste[0].estensione, QStringLiteral("zbt"));
    EXPECT_EQ(bat.NomeFile, path(QStringLiteral("Batt_ZBT.tvx")));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Batt_ZBT.tvx"))));
    EXPECT_FALSE(bat.Modificato);
    const QByteArray lista = leggi(path(QStringLiteral("Batt.zbt")));
    const QList<QByteArray> righe = lista.split('\n');
    // 41 fixed lines, the last of them the panel count, then one line for each of the 2 panels;
    // split adds an empty piece after the final line end, which makes 44.
    ASSERT_EQ(righe.size(), 44);  // 43 lines and the end
    EXPECT_EQ(righe[34], "0\r");  // an integer where the companion file has a boolean
    EXPECT_EQ(righe[36], "1004\r");
    EXPECT_EQ(righe[40], "2\r");

    const QString nomeFile = bat.NomeFile;
    Riparti();
    bat.NomeFile = nomeFile;
    // Set so that the reset by a successful read can be seen.
    bat.Modificato = true;
    ASSERT_TRUE(Leggi());
    EXPECT_EQ(bat.IDpann, 1004);
    EXPECT_EQ(bat.iSerie, 2);
    EXPECT_EQ(Glob().Mittente.Nome, QStringLiteral("Anna"));
    EXPECT_EQ(bat.Lavoro.Note, QStringLiteral("Nota, con virgola è €"));
    ASSERT_EQ(bat.Quadri.size(), 2);
    EXPECT_EQ(bat.Quadri[2].FileDati, path(QStringLiteral("P2.tvd")));
    EXPECT_EQ(bat.Quadri[2].IDpann, 4);
    EXPECT_EQ(bat.Quadri[2].Commessa, QStringLiteral("C2"));
    EXPECT_FALSE(bat.Modificato);
    EXPECT_TRUE(errori.isEmpty());
}

TEST_F(GraficaBatteryFilesTest, EmptyBatteryAndSuffixedName)
{
    // Only one suffix is taken off for the list's name: Batt_ZBT_ZBT.tvx belongs to Batt_ZBT.zbt.
    // As NomeFile is already set, Salva needs no answer from the dialog.
    bat.NomeFile = path(QStringLiteral("Batt_ZBT_ZBT.tvx"));  // typed as Batt_ZBT
    bat.IDpann = 1001;
    ASSERT_TRUE(Salva());
    const QByteArray lista = leggi(path(QStringLiteral("Batt_ZBT.zbt")));
    EXPECT_EQ(lista.count('\n'), 41);
    EXPECT_TRUE(lista.endsWith("\r\n0\r\n"));
    // Leftover entries, which reading a list of 0 panels must remove.
    bat.Quadri.resize(3);
    ASSERT_TRUE(Leggi());
    EXPECT_EQ(bat.Quadri.size(), 0);
}

TEST_F(GraficaBatteryFilesTest, LineTwoMustNameThisDrawing)
{
    Batteria(1);
    bat.NomeFile = path(QStringLiteral("B_ZBT.tvx"));
    ASSERT_TRUE(Salva());
    const QByteArray lista = leggi(path(QStringLiteral("B.zbt")));

    // Copied to another folder: line 2 still names the old path.
    QDir(dir.path()).mkdir(QStringLiteral("copy"));
    scrivi(path(QStringLiteral("copy/B.zbt")), lista);
    bat.NomeFile = path(QStringLiteral("copy/B_ZBT.tvx"));
    EXPECT_FALSE(Leggi());
    // A path that differs only in case.
    scrivi(path(QStringLiteral("b.zbt")), lista);
    bat.NomeFile = path(QStringLiteral("b_ZBT.tvx"));
    EXPECT_FALSE(Leggi());
    EXPECT_TRUE(errori.isEmpty());  // refused without a message

    // The .dxf name of the drawing is accepted.
    QByteArray dxf = lista;
    dxf.replace("B_ZBT.tvx", "B_ZBT.dxf");
    scrivi(path(QStringLiteral("B.zbt")), dxf);
    bat.NomeFile = path(QStringLiteral("B_ZBT.tvx"));
    EXPECT_TRUE(Leggi());

    // Another header.
    QByteArray estraneo = lista;
    estraneo.replace("Tavix-2.0.0", "Other-2.0.0");
    scrivi(path(QStringLiteral("B.zbt")), estraneo);
    EXPECT_FALSE(Leggi());
    EXPECT_TRUE(errori.isEmpty());
}

TEST_F(GraficaBatteryFilesTest, PanelWithoutCompanionFileKeepsItsPath)
{
    Batteria(2);
    bat.NomeFile = path(QStringLiteral("B_ZBT.tvx"));
    ASSERT_TRUE(Salva());
    // The list still names P1.tvd, but its data can no longer be read.
    QFile::remove(path(QStringLiteral("P1.tvd")));
    Riparti();
    bat.NomeFile = path(QStringLiteral("B_ZBT.tvx"));
    ASSERT_TRUE(Leggi());
    // The record stays empty except for the path, and the panel keeps its place in the battery.
    EXPECT_EQ(bat.Quadri[1].IDpann, 0);
    EXPECT_EQ(bat.Quadri[1].FileDati, path(QStringLiteral("P1.tvd")));
    // Saved again, the panel stays in the list.
    ASSERT_TRUE(Salva());
    EXPECT_TRUE(leggi(path(QStringLiteral("B.zbt"))).contains(path(QStringLiteral("P1.tvd")).toUtf8()));
}

TEST_F(GraficaBatteryFilesTest, BrokenListsChangeNothing)
{
    Batteria(2);
    bat.NomeFile = path(QStringLiteral("B_ZBT.tvx"));
    ASSERT_TRUE(Salva());
    const QByteArray lista = leggi(path(QStringLiteral("B.zbt")));
    struct Caso {
        const char* nome;
        int riga;
        QByteArray testo;
    };
    // The list has 2 panel lines, so a count of 3 already runs past its end.
    const Caso casi[] = {
        {"more panels than lines", 41, "3"}, {"negative count", 41, "-1"},          {"huge count", 41, "99999"},
        {"malformed series", 28, "x"},       {"malformed skipped real", 20, "abc"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QList<QByteArray> righe = lista.split('\n');
        // The '\r' is put back because the pieces of the split carry it; the join adds only '\n'.
        righe[c.riga - 1] = c.testo + '\r';
        scrivi(path(QStringLiteral("B.zbt")), righe.join('\n'));
        // Marks in all the places a read would change. If they survive, the list was checked in
        // full before anything was taken over from it.
        Glob().Mittente.Nome = QStringLiteral("before");
        bat.Quadri.resize(5);
        bat.Modificato = true;
        errori.clear();
        EXPECT_FALSE(Leggi());
        // A broken list is reported in one box, unlike one that names another drawing or has a
        // foreign header, which is refused silently.
        EXPECT_EQ(errori.size(), 1);
        EXPECT_TRUE(errori.value(0).startsWith(QStringLiteral("Grafica.LeggiFileBatteria")));
        EXPECT_EQ(Glob().Mittente.Nome, QStringLiteral("before"));
        EXPECT_EQ(bat.Quadri.size(), 5);
        EXPECT_TRUE(bat.Modificato);
    }
    // A missing list is reported as well.
    QFile::remove(path(QStringLiteral("B.zbt")));
    errori.clear();
    EXPECT_FALSE(Leggi());
    EXPECT_EQ(errori.size(), 1);
}

TEST_F(GraficaBatteryFilesTest, CancelledDialogChangesNothing)
{
    bat.Modificato = true;
    // prompts.nomi is empty, so the file name dialog counts as cancelled.
    EXPECT_FALSE(Salva());
    EXPECT_TRUE(bat.NomeFile.isEmpty());
    EXPECT_TRUE(bat.Modificato);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(GraficaBatteryFilesTest, NonLatinPathSurvives)
{
    QDir(dir.path()).mkpath(QStringLiteral("Ĉefa 東京"));
    Batteria(1);
    // An extension typed by the user is replaced, not kept: the drawing's name ends in _ZBT.tvx.
    prompts.nomi.push_back(path(QStringLiteral("Ĉefa 東京/Батарея.zbt")));
    ASSERT_TRUE(Salva());
    const QString nome = bat.NomeFile;
    EXPECT_EQ(nome, path(QStringLiteral("Ĉefa 東京/Батарея_ZBT.tvx")));
    Riparti();
    bat.NomeFile = nome;
    ASSERT_TRUE(Leggi());
    EXPECT_EQ(bat.Quadri.size(), 1);
    EXPECT_EQ(bat.Quadri[1].IDpann, 4);
}

// A list naming a companion file far larger than any panel's: that file is
// refused before it is read and named in one box; the rest of the battery
// opens. A pipe or a device in its place is not read either.
TEST_F(GraficaBatteryFilesTest, OversizedCompanionFilesAreRefusedUnreadAndNamed)
{
    Batteria(4);
    bat.NomeFile = path(QStringLiteral("B_ZBT.tvx"));
    ASSERT_TRUE(Salva());
    FileSparso(path(QStringLiteral("P2.tvd")), 300LL * 1024 * 1024);
    QFile::remove(path(QStringLiteral("P3.tvd")));
    // Opening a pipe without a writer for reading would block, so an attempt to read it would show
    // as a hanging test. The old file goes first because mkfifo does not replace one.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("P3.tvd"))).constData(), 0600), 0);
    QFile::remove(path(QStringLiteral("P4.tvd")));
    // /dev/zero has no end: reading it to the end would never finish.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path(QStringLiteral("P4.tvd"))));

    Riparti();
    bat.NomeFile = path(QStringLiteral("B_ZBT.tvx"));
    bat.Modificato = true;
    ASSERT_TRUE(Leggi());
    ASSERT_EQ(bat.Quadri.size(), 4);
    EXPECT_EQ(bat.Quadri[1].IDpann, 4);
    for (int i = 2; i <= 4; ++i) {
        EXPECT_EQ(bat.Quadri[i].IDpann, 0) << i;
        EXPECT_EQ(bat.Quadri[i].FileDati, path(QStringLiteral("P%1.tvd").arg(i))) << i;
    }
    EXPECT_FALSE(bat.Modificato);
    // One box for P2 alone: the pipe and the device pass without a message, as a missing data file
    // does.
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
        // Clears what the previous case left, since neither mkfifo nor link replaces an existing
        // entry; for the link, only the link goes.
        QFile::remove(lista);
        if (c.numero == EFBIG)
            FileSparso(lista, 300LL * 1024 * 1024);
        else if (QLatin1String(c.caso) == QLatin1String("pipe"))
            ASSERT_EQ(::mkfifo(QFile::encodeName(lista).constData(), 0600), 0);
        else
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), lista));
        // Comes before the marks below, because it would wipe them.
        Riparti();
        bat.NomeFile = path(QStringLiteral("B_ZBT.tvx"));
        Glob().Mittente.Nome = QStringLiteral("before");
        bat.Quadri.resize(2);
        bat.Modificato = true;
        errori.clear();
        EXPECT_FALSE(Leggi());
        ASSERT_EQ(errori.size(), 1);
        const QString inizio = QStringLiteral("Grafica.LeggiFileBatteria\r\nErrore: %1\r\n").arg(c.numero);
        // Checked apart from the full text, so that a failure shows whether the number or the
        // message is wrong.
        EXPECT_TRUE(errori[0].startsWith(inizio)) << errori[0].toStdString();
        EXPECT_TRUE(errori[0].startsWith(inizio + Mess(c.messaggio) + QStringLiteral("\r\n") + lista))
            << errori[0].toStdString();
        EXPECT_EQ(Glob().Mittente.Nome, QStringLiteral("before"));
        EXPECT_EQ(bat.Quadri.size(), 2);
        EXPECT_TRUE(bat.Modificato);
    }
}
