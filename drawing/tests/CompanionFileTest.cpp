/*
 * Checks the .tvd text file kept beside a .tvx drawing, which holds the sender, the job and the
 * panel's measures, one value per line. DatiAssociati::Di gathers the values from a document and a
 * sender, ScriviDatiAssociati turns them into bytes and ScriviFile puts them on disk.
 * LeggiFileAssociato goes the other way and returns the file's version number, or -1 when it
 * refuses the file, while LeggiDatiPannello fills a panel record. A golden file of 42 lines fixes
 * the format, and the tests vary it line by line. The panel document and the general data are
 * shared state, so tests reset them before a read to prove that the values came from the file.
 */
#include "drawing/CompanionFile.h"

#include "drawing/DataFile.h"
#include "drawing/tests/Fixture.h"

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace tavix;
using namespace tavix::Grafica;

namespace {

// The values of the golden file, in a panel document and the general data.
void StatoGolden(DocumentoPannello& d, VarGlob& g)
{
    d.NomeFile = QStringLiteral("/home/u/Progetti/Quadro_S1.tvx");
    g.Mittente.Nome = QStringLiteral("Mario");
    g.Mittente.Cognome = QStringLiteral("Rossi");
    g.Mittente.Societa = QStringLiteral("Quadri Elettrici, S.r.l.");
    g.Mittente.Indirizzo = QStringLiteral("Via Po 3");
    g.Mittente.CAP = QStringLiteral("10100");
    g.Mittente.Citta = QStringLiteral("Torino");
    g.Mittente.Prov = QStringLiteral("TO");
    g.Mittente.Stato = QStringLiteral("Italia");
    g.Mittente.Tel = QStringLiteral("011 555");
    g.Mittente.Fax = QString();
    g.Mittente.Mail = QStringLiteral("m@x.it");
    d.Lavoro.Data = QStringLiteral("17/12/2026");
    d.Lavoro.Rif = QStringLiteral("Rif. 12");
    d.Lavoro.Commessa = QStringLiteral("C-77");
    d.Lavoro.RifZebo = QStringLiteral("Z 5");
    d.Lavoro.Note = QStringLiteral("Porta già forata: 5 €");
    d.Larmadio = 800;
    d.Parmadio = 400.5;
    d.Harmadio = 2000;
    d.Zona.X1 = -265.25;
    d.Zona.X2 = 234.75;
    d.Zona.X3 = -20;
    d.Zona.X4 = 20;
    d.Zona.Y1 = -350;
    d.Zona.Y2 = 349.125;
    d.iSerie = 3;
    d.Origine = 1;
    d.Lpann = 600;
    d.Hpann = 800;
    d.lut = 500;
    d.hut = 699.875;
    d.spazioint = 40;
    d.Zona.Doppia = true;
    d.DescrPannello = QStringLiteral("Piastra di fondo");
    d.IDpann = 7;
    d.LatoApertura = 1;
    d.OrigineX = 300;
    d.OrigineY = 0;
    d.SpazioSotto = 50.0625;
    d.SpazioSopra = 50.0625;
}

QByteArray Golden()
{
    // A file that cannot be opened gives empty bytes, which the byte-for-byte test catches with
    // its own assertion before comparing.
    QFile f(QStringLiteral(DRAWING_TEST_DATA "/golden.tvd"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The golden file's lines, to vary one at a time.
QList<QByteArray> RigheGolden()
{
    QList<QByteArray> r = Golden().split('\n');
    // The text ends with a line end, so split leaves an empty piece after it. Each remaining piece
    // still carries its CR, which the loop removes.
    r.removeLast();
    for (QByteArray& l : r)
        l.chop(1);
    return r;
}

// Gives back the CR LF that RigheGolden took away, on the last line too, so that a file cut to n
// lines ends in a complete line.
QByteArray Unisci(const QList<QByteArray>& righe)
{
    QByteArray out;
    for (const QByteArray& l : righe)
        out += l + "\r\n";
    return out;
}

}  // namespace

class GraficaCompanionFileTest : public test::BridgeTest {};

TEST_F(GraficaCompanionFileTest, WriterMatchesTheGoldenFileByteForByte)
{
    StatoGolden(pannello, Glob());
    const QByteArray golden = Golden();
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(ScriviDatiAssociati(pannello.NomeFile, DatiAssociati::Di(pannello, Glob().Mittente)), golden);
}

TEST_F(GraficaCompanionFileTest, ReadingRestoresEveryField)
{
    StatoGolden(pannello, Glob());
    // Copies taken before the reset below. They are the only record of the expected values once
    // the live state has been emptied.
    const DocumentoPannello attesoDoc = pannello;
    const VarGlob atteso = Glob();
    scrivi(path(QStringLiteral("Quadro_S1.tvd")), Golden());
    Glob() = VarGlob{};
    pannello = DocumentoPannello{};
    pannello.NomeFile = QStringLiteral("/elsewhere/Quadro_S1.tvx");  // another folder is accepted
    EXPECT_EQ(LeggiFileAssociato(path(QStringLiteral("Quadro_S1.tvd")), pannello, Glob().Mittente), 20000);
    // Writing both sides out again compares all the fields the file holds in one step. The drawing
    // name is left empty on both sides because the document read back has another folder.
    DatiAssociati letti = DatiAssociati::Di(pannello, Glob().Mittente);
    DatiAssociati scritti = DatiAssociati::Di(attesoDoc, atteso.Mittente);
    EXPECT_EQ(ScriviDatiAssociati(QString(), letti), ScriviDatiAssociati(QString(), scritti));
    // Direct checks on a few fields, since the comparison above goes through Di and the writer on
    // both sides and would not show a mistake common to both.
    EXPECT_EQ(pannello.Lavoro.Note, QStringLiteral("Porta già forata: 5 €"));
    EXPECT_EQ(Glob().Mittente.Societa, QStringLiteral("Quadri Elettrici, S.r.l."));
    EXPECT_EQ(pannello.Parmadio, 400.5);
    EXPECT_EQ(pannello.hut, 699.875);
    EXPECT_TRUE(pannello.Zona.Doppia);
    EXPECT_EQ(pannello.SpazioSopra, 50.0625);
}

TEST_F(GraficaCompanionFileTest, AwkwardValuesRoundTrip)
{
    VarGlob& g = Glob();
    StatoGolden(pannello, g);
    // A value must stay on one line, so CR and LF are each replaced by a blank: the text comes
    // back with two blanks between "two" and "lines". The inner quotes are kept as they are.
    pannello.Lavoro.Note = QStringLiteral("two\r\nlines with \"quotes\"");
    g.Mittente.Nome = QStringLiteral("Ωμέγα 東京");  // forces UTF-8
    // These reals are compared for equality, not nearness: the writer must give enough digits to
    // rebuild the same double.
    pannello.Larmadio = 1.0 / 3;
    pannello.Zona.X1 = -1e-9;
    pannello.OrigineY = 123456789.125;
    const QString p = path(QStringLiteral("A.tvd"));
    scrivi(p, ScriviDatiAssociati(QStringLiteral("/x/A.tvx"), DatiAssociati::Di(pannello, g.Mittente)));
    Glob() = VarGlob{};
    pannello = DocumentoPannello{};
    pannello.NomeFile = QStringLiteral("/x/A.tvx");
    EXPECT_EQ(LeggiFileAssociato(p, pannello, Glob().Mittente), 20000);
    EXPECT_EQ(pannello.Lavoro.Note, QStringLiteral("two  lines with \"quotes\""));
    EXPECT_EQ(Glob().Mittente.Nome, QStringLiteral("Ωμέγα 東京"));
    EXPECT_EQ(pannello.Larmadio, 1.0 / 3);
    EXPECT_EQ(pannello.Zona.X1, -1e-9);
    EXPECT_EQ(pannello.OrigineY, 123456789.125);
}

TEST_F(GraficaCompanionFileTest, VersionHeaderAndDrawingNameRules)
{
    struct Caso {
        const char* nome;
        int riga;              // 1-based line to replace, 0 none
        QByteArray testo;      // its new text
        int righe;             // lines kept (42 all)
        const char* nomeFile;  // NomeFile when reading
        int atteso;
    };
    const char* q = "/home/u/Progetti/Quadro_S1.tvx";
    // The version returned is first part * 10000 + second * 100 + third, so 1.1.9 gives 10109. The
    // drawing is matched by file name alone, without regard to case or folder, and a path with
    // backslashes is split as well. The two inverted cases are well-formed numbers that break the
    // zone's order: X1 becomes 300 against an X2 of 234.75, and Y2 becomes -400 against a Y1 of
    // -350.
    const Caso casi[] = {
        {"current", 0, {}, 42, q, 20000},
        {"1.1.9", 1, "\"Tavix-1.1.9\"", 42, q, 10109},
        {"1.1.10", 1, "\"Tavix-1.1.10\"", 40, q, 10110},
        {"other title", 1, "\"Kelvo-1.1.10\"", 42, q, -1},
        {"no dash", 1, "\"Tavix\"", 42, q, -1},
        {"dash first", 1, "\"-Tavix-1.1.10\"", 42, q, -1},
        {"two parts", 1, "\"Tavix-1.2\"", 42, q, -1},
        {"other drawing, same folder", 0, {}, 42, "/home/u/Progetti/Altro.tvx", -1},
        {"same name, other folder, other case", 0, {}, 42, "/media/usb/QUADRO_s1.TVX", 20000},
        {"windows path in the file", 2, "\"C:\\Progetti\\Quadro_S1.tvx\"", 42, q, 20000},
        {"old number forms", 20, ".5", 42, q, 20000},
        {"cut at line 30", 0, {}, 30, q, -1},
        {"malformed integer", 28, "3.5", 42, q, -1},
        {"inverted zone", 22, "300", 42, q, -1},
        {"inverted height", 27, "-400", 42, q, -1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QList<QByteArray> righe = RigheGolden();
        if (c.riga > 0)
            righe[c.riga - 1] = c.testo;
        // The cut comes after the replacement, so both changes can apply to one case: "1.1.10" has
        // another header and only 40 lines, without the two margins.
        righe = righe.mid(0, c.righe);
        const QString p = path(QStringLiteral("t.tvd"));
        scrivi(p, Unisci(righe));
        Glob() = VarGlob{};
        pannello = DocumentoPannello{};
        pannello.NomeFile = QString::fromUtf8(c.nomeFile);
        Glob().Mittente.Nome = QStringLiteral("before");
        EXPECT_EQ(LeggiFileAssociato(p, pannello, Glob().Mittente), c.atteso);
    }
    EXPECT_EQ(LeggiFileAssociato(path(QStringLiteral("missing.tvd")), pannello, Glob().Mittente), -1);
    // Refusals are told only by the -1. The reader itself shows and logs nothing, even for the
    // missing file.
    EXPECT_TRUE(errori.isEmpty());
    EXPECT_TRUE(prompts.messaggi.isEmpty());
}

// Two refusals return the same -1 but leave different states. A complete file with an inverted
// zone has already been copied into the document and the sender, while a file that breaks off
// changes nothing. A caller cannot tell from -1 alone whether its data are still the old ones.
TEST_F(GraficaCompanionFileTest, FailuresLeaveTheStateOrKeepAnInvertedZone)
{
    QList<QByteArray> righe = RigheGolden();
    righe[21] = "300";  // ZonaX1 right of ZonaX2
    scrivi(path(QStringLiteral("z.tvd")), Unisci(righe));
    pannello.NomeFile = QStringLiteral("/p/Quadro_S1.tvx");
    EXPECT_EQ(LeggiFileAssociato(path(QStringLiteral("z.tvd")), pannello, Glob().Mittente), -1);
    EXPECT_EQ(pannello.Zona.X1, 300);  // the values read stay
    EXPECT_EQ(Glob().Mittente.Nome, QStringLiteral("Mario"));

    Glob() = VarGlob{};
    pannello = DocumentoPannello{};
    pannello.NomeFile = QStringLiteral("/p/Quadro_S1.tvx");
    Glob().Mittente.Nome = QStringLiteral("before");
    // The sender's name lies well inside these 33 lines, so "before" survives only if the values
    // are held apart until the whole file has been read.
    scrivi(path(QStringLiteral("c.tvd")), Unisci(RigheGolden().mid(0, 33)));
    EXPECT_EQ(LeggiFileAssociato(path(QStringLiteral("c.tvd")), pannello, Glob().Mittente), -1);
    EXPECT_EQ(Glob().Mittente.Nome, QStringLiteral("before"));  // nothing taken from a broken file
}

// A file of 40 lines lacks the lower and upper margins, which are then worked out by sharing the
// free height equally: (800 - 699.875) / 2 = 50.0625.
TEST_F(GraficaCompanionFileTest, FortyLinesGiveTheDefaultMargins)
{
    scrivi(path(QStringLiteral("o.tvd")), Unisci(RigheGolden().mid(0, 40)));
    // A bare file name matches too, since only the last part of the path counts.
    pannello.NomeFile = QStringLiteral("Quadro_S1.tvx");
    EXPECT_EQ(LeggiFileAssociato(path(QStringLiteral("o.tvd")), pannello, Glob().Mittente), 20000);
    EXPECT_EQ(pannello.SpazioSotto, (800 - 699.875) / 2);
    EXPECT_EQ(pannello.SpazioSopra, (800 - 699.875) / 2);
}

TEST_F(GraficaCompanionFileTest, PanelRecords)
{
    struct Caso {
        const char* nome;
        int riga;
        QByteArray testo;
        int righe;
        int idPann;
        bool fileDati;
    };
    const Caso casi[] = {
        {"whole file", 0, {}, 42, 7, true},
        {"foreign title", 1, "\"Other-2.0.0\"", 42, 0, false},
        {"cut before line 37", 0, {}, 36, 0, true},
        {"cut after line 37", 0, {}, 38, 7, true},
        {"line 2 never compared", 2, "\"/other/Thing.tvx\"", 42, 7, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QList<QByteArray> righe = RigheGolden();
        if (c.riga > 0)
            righe[c.riga - 1] = c.testo;
        const QString p = path(QStringLiteral("r.tvd"));
        scrivi(p, Unisci(righe.mid(0, c.righe)));
        DatiPannello rec;
        // A value no case expects: seeing 0 or 7 afterwards proves that the reader set the field
        // and did not leave it.
        rec.IDpann = 99;
        LeggiDatiPannello(p, rec);
        EXPECT_EQ(rec.IDpann, c.idPann);
        EXPECT_EQ(rec.FileDati == p, c.fileDati);
    }
    DatiPannello rec;
    scrivi(path(QStringLiteral("r.tvd")), Golden());
    LeggiDatiPannello(path(QStringLiteral("r.tvd")), rec);
    EXPECT_EQ(rec.FileDisegno, QStringLiteral("/home/u/Progetti/Quadro_S1.tvx"));
    EXPECT_EQ(rec.Commessa, QStringLiteral("C-77"));
    EXPECT_EQ(rec.RifZebo, QStringLiteral("Z 5"));
    EXPECT_EQ(rec.Parmadio, 400.5);
    EXPECT_EQ(rec.iSerie, 3);
    EXPECT_EQ(rec.Origine, 1);
    EXPECT_EQ(rec.Hpann, 800);
    EXPECT_EQ(rec.DescrPannello, QStringLiteral("Piastra di fondo"));
    EXPECT_EQ(rec.OrigineX, 300);

    DatiPannello mancante;
    // A missing file must also clear the number left from an earlier use of the record.
    mancante.IDpann = 5;
    LeggiDatiPannello(path(QStringLiteral("none.tvd")), mancante);
    EXPECT_EQ(mancante.IDpann, 0);
}

TEST_F(GraficaCompanionFileTest, NonLatinPathSurvives)
{
    // ScriviFile does not create folders, so this one has to exist before the write.
    QDir(dir.path()).mkpath(QStringLiteral("Проекты 東京"));
    const QString disegno = path(QStringLiteral("Проекты 東京/Щит №1.tvx"));
    StatoGolden(pannello, Glob());
    pannello.NomeFile = disegno;
    const QString tvd = path(QStringLiteral("Проекты 東京/Щит №1.tvd"));
    ScriviFile(tvd, ScriviDatiAssociati(disegno, DatiAssociati::Di(pannello, Glob().Mittente)));
    // Emptied after the write, so "Mario" below can only come from the file.
    Glob().Mittente.Nome.clear();
    EXPECT_EQ(LeggiFileAssociato(tvd, pannello, Glob().Mittente), 20000);
    EXPECT_EQ(Glob().Mittente.Nome, QStringLiteral("Mario"));
    DatiPannello rec;
    LeggiDatiPannello(tvd, rec);
    // The path is stored as text inside the file, so these characters have to survive the file's
    // encoding as well as the file system's.
    EXPECT_EQ(rec.FileDisegno, disegno);
    EXPECT_EQ(rec.FileDati, tvd);
}

TEST_F(GraficaCompanionFileTest, WriteCutShortKeepsTheOldFile)
{
    const QString p = path(QStringLiteral("Q.tvd"));
    scrivi(p, "old data");
    StatoGolden(pannello, Glob());
    // A file-size limit cuts the write short, as a full disk would.
    const auto vecchio = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{};
    getrlimit(RLIMIT_FSIZE, &lim);
    const rlimit prima = lim;
    // 64 bytes is less than the file needs. Only the soft limit is lowered, because a process
    // without privileges may raise that one again up to the hard limit. With SIGXFSZ ignored, the
    // write fails with an error and does not end the process.
    lim.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
    bool fallito = false;
    try {
        ScriviFile(p, ScriviDatiAssociati(pannello.NomeFile, DatiAssociati::Di(pannello, Glob().Mittente)));
    } catch (const Failure&) {
        fallito = true;
    }
    // The limit holds for the whole process, so it is put back before the checks and before other
    // tests write their files.
    setrlimit(RLIMIT_FSIZE, &prima);
    std::signal(SIGXFSZ, vecchio);
    EXPECT_TRUE(fallito);
    EXPECT_EQ(leggi(p), QByteArray("old data"));
    // Q.tvd must be the only file in the folder: a partial or temporary file left by the failed
    // write would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Q.tvd")});
}

// A file that cannot be written is said in the program's language: the
// message, the path, and the reason (the system's, or that the disk took
// less than all).
TEST_F(GraficaCompanionFileTest, AFileNotWrittenIsSaidInTheProgramsLanguage)
{
    StatoGolden(pannello, Glob());
    const QByteArray bytes = ScriviDatiAssociati(pannello.NomeFile, DatiAssociati::Di(pannello, Glob().Mittente));
    // Tries one write and returns the lines of the failure's description, or an empty list when
    // the write succeeded. With tagliato the size limit is lowered for this write only, and the
    // limit and the signal handling are restored before returning.
    const auto righe = [&bytes](const QString& p, bool tagliato) {
        const auto vecchio = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim{};
        getrlimit(RLIMIT_FSIZE, &lim);
        const rlimit prima = lim;
        if (tagliato) {
            lim.rlim_cur = 64;
            EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
        }
        QStringList out;
        try {
            ScriviFile(p, bytes);
        } catch (const Failure& e) {
            out = e.description().split(u'\n');
        }
        setrlimit(RLIMIT_FSIZE, &prima);
        std::signal(SIGXFSZ, vecchio);
        return out;
    };
    QStringList intestazioni;
    for (const char* lingua : {"TavixIta.msg", "TavixEng.msg"}) {
        SCOPED_TRACE(lingua);
        // Mess takes its texts from the file loaded here, so the failures below must follow the
        // language of this round.
        ASSERT_TRUE(Message_Refresh(QStringLiteral(TAVIX_SOURCE_DIR "/data/messages/") + QLatin1String(lingua)));
        intestazioni << Mess(MsgFileNonScritto);

        // The folder "manca" does not exist, so the failure comes at opening and the reason is the
        // system's.
        const QString senzaCartella = path(QStringLiteral("manca/Q.tvd"));
        const QStringList a = righe(senzaCartella, false);
        ASSERT_EQ(a.size(), 3) << a.join(u'|').toStdString();
        EXPECT_EQ(a[0], Mess(MsgFileNonScritto));
        EXPECT_EQ(a[1], senzaCartella);
        // The system's wording varies with the machine and its locale, so only its presence is
        // checked.
        EXPECT_FALSE(a[2].isEmpty());

        const QString tagliato = path(QStringLiteral("Q.tvd"));
        const QStringList b = righe(tagliato, true);
        // When the disk takes less than all, the third line is one of the program's own texts and
        // can be compared in full.
        EXPECT_EQ(b, (QStringList{Mess(MsgFileNonScritto), tagliato, Mess(MsgFileIncompleto)}));
    }
    EXPECT_NE(intestazioni[0], intestazioni[1]);  // two languages, two texts
}

// Data files are read whole only up to the limit, and only regular files:
// a pipe, a device or a folder is never read.
TEST_F(GraficaCompanionFileTest, OnlyRegularFilesUpToTheLimitAreRead)
{
    // Makes a file of the given size without writing its content. Where the file system supports
    // holes it takes almost no space, which keeps the 300 MB case cheap.
    const auto sparso = [this](const char* nome, qint64 size) {
        QFile f(path(QString::fromLatin1(nome)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(f.resize(size));
        return f.fileName();
    };
    const QString pipe = path(QStringLiteral("pipe.tvd"));
    // Opening a pipe to read normally waits for a writer, and none comes here: a reader that did
    // not check the file type first would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = path(QStringLiteral("zero.tvd"));
    // The link is followed, so the check must look at the target. /dev/zero never ends, and
    // reading it whole would never finish.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    scrivi(path(QStringLiteral("g.tvd")), Golden());
    const struct {
        const char* caso;
        QString path;
        Lettura esito;
        qint64 letti;
    } casi[] = {
        {"golden", path(QStringLiteral("g.tvd")), Lettura::Letto, Golden().size()},
        {"at the limit", sparso("limite.tvd", kMaxFileDati), Lettura::Letto, kMaxFileDati},
        {"one byte over", sparso("oltre.tvd", kMaxFileDati + 1), Lettura::TroppoGrande, 0},
        {"300 MB", sparso("grande.tvd", 300LL * 1024 * 1024), Lettura::TroppoGrande, 0},
        {"pipe", pipe, Lettura::NonLeggibile, 0},
        {"/dev/zero", zero, Lettura::NonLeggibile, 0},
        {"folder", dir.path(), Lettura::NonLeggibile, 0},
        {"missing", path(QStringLiteral("none.tvd")), Lettura::NonLeggibile, 0},
        {"no path", QString(), Lettura::NonLeggibile, 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // Starts with old content, so a size of 0 after a refusal shows that the buffer was
        // emptied.
        QByteArray out("old");
        QString motivo;
        EXPECT_EQ(LeggiFileDati(c.path, out, &motivo), c.esito);
        EXPECT_EQ(out.size(), c.letti);
        // The reason accompanies NonLeggibile only. For TroppoGrande the result says enough and
        // the text stays empty.
        EXPECT_EQ(motivo.isEmpty(), c.esito != Lettura::NonLeggibile) << motivo.toStdString();

        // The readers built on it refuse the same files.
        DatiPannello rec;
        rec.IDpann = 9;
        // The result speaks of the reading, not of the content: the file of zeros at the limit is
        // no panel data, yet it still gives Letto.
        EXPECT_EQ(LeggiDatiPannello(c.path, rec), c.esito);
        if (c.esito != Lettura::Letto) {
            EXPECT_EQ(rec.IDpann, 0);
            pannello.NomeFile = QStringLiteral("/p/Quadro_S1.tvx");
            EXPECT_EQ(LeggiFileAssociato(c.path, pannello, Glob().Mittente), -1);
        }
    }
}
