/*
 * Checks loading and saving a drawing together with its companion data file, through the real
 * engine and real files in a temporary folder. A load picks the format by extension and falls back
 * to a .dxf of the same name; its result carries a notice on success or the file and reason on
 * failure. A save asks for a name when the document has none, adds the panel's suffix, writes the
 * .tvx and only then the .tvd, and clears Modificato once both are written. The fixture answers
 * the dialogs from queues and records questions and errors, so each test can check what the user
 * would have seen.
 */
#include "drawing/DrawingFiles.h"

#include "drawing/CompanionFile.h"
#include "drawing/EngineWindows.h"
#include "drawing/FileNames.h"
#include "drawing/tests/Fixture.h"
#include "platform/cad/Codes.h"
#include "platform/cad/EngineTexts.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/resource.h>

using namespace tavix;
using namespace tavix::Grafica;

class GraficaDrawingFilesTest : public test::BridgeTest {
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        auto d = creaDatabase();
        // This row links panel 3 to the suffix S1, which is why a drawing saved as "Quadro"
        // becomes Quadro_S1.tvx in the tests below.
        d->execute(QStringLiteral("INSERT INTO MappaPannelli (IDpann, iserie, Suffisso) VALUES (3, 1, 'S1')"));
        Glob().DbPrincipale = d;
        pannello.IDpann = 3;
        Glob().PathProgetti = dir.path();
    }

    // A drawing of one line saved at p through a fresh document.
    void Disegno(const QString& p, double x)
    {
        // vlFileNew makes the new document the active one, so the previous one is remembered and
        // made active again after the fresh one is deleted.
        const int prima = vlDocGetActive();
        vlFileNew(nullptr, QString());
        vlAddLine(0, 0, x, 0);
        ASSERT_EQ(vlFileSave(1, p), 1);
        vlDocDelete(vlDocGetActive());
        vlDocSetActive(prima);
    }
    // The end x of the first line serves as a mark: each test file is drawn with a different
    // value, so this tells which file was loaded. -1 means there is no line.
    static double PrimaLinea()
    {
        const int e = vlGetEntity(6, 0, 0);
        return e < 0 ? -1 : vlPropGetDbl(cad::prop::LineX2, e);
    }
    void DxfDiUnaLinea(const QString& p, double x)
    {
        // The smallest DXF needed here: an ENTITIES section with one LINE from the origin to (x,
        // 0, 0). Codes 10, 20 and 30 hold the start point, and 11, 21 and 31 the end point.
        scrivi(p, QStringLiteral("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n%1\n21\n0\n31\n0\n"
                                 "0\nENDSEC\n0\nEOF\n")
                      .arg(x)
                      .toLatin1());
    }
};

TEST_F(GraficaDrawingFilesTest, LoadDispatch)
{
    Disegno(path(QStringLiteral("A.tvx")), 11);
    Disegno(path(QStringLiteral("B.TVX")), 12);
    DxfDiUnaLinea(path(QStringLiteral("C.dxf")), 13);
    DxfDiUnaLinea(path(QStringLiteral("D.DXF")), 14);
    scrivi(path(QStringLiteral("E.txt")), "hello");
    scrivi(path(QStringLiteral("F.tvx")), "not a drawing");
    DxfDiUnaLinea(path(QStringLiteral("F.dxf")), 16);
    struct Caso {
        const char* nome;
        bool atteso;
        double linea;
    };
    // C.tvx gives 13 because only C.dxf exists, and F.tvx gives 16 because F.dxf takes the place
    // of a file that is no drawing. E.txt exists but its extension is not accepted, and the G
    // names have no file at all.
    const Caso casi[] = {
        {"A.tvx", true, 11},  {"B.TVX", true, 12},  {"C.dxf", true, 13},
        {"D.DXF", true, 14},  {"C.tvx", true, 13},  // missing .tvx: its .dxf namesake
        {"d.tvx", true, 14},                        // the namesake in another case
        {"F.tvx", true, 16},                        // not our format: the .dxf namesake
        {"E.txt", false, -1}, {"G.tvx", false, -1}, {"G.dxf", false, -1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case starts in a new document, as a line left from the previous case would hide a
        // load that did nothing.
        vlDocDelete(vlDocGetActive());
        vlFileNew(nullptr, QString());
        EXPECT_EQ(CaricaFileGrafico(path(QString::fromUtf8(c.nome))).caricato, c.atteso);
        EXPECT_EQ(PrimaLinea(), c.linea);
        // Loading must not count as an edit: an undo just after opening would take the drawing
        // away.
        EXPECT_FALSE(cad::Engine::instance().active()->canUndo());
    }
    EXPECT_TRUE(errori.isEmpty());
    EXPECT_TRUE(prompts.messaggi.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("A.vec"))));
}

TEST_F(GraficaDrawingFilesTest, AFailedLoadNamesTheFileReadAndTheEngineReason)
{
    // A DXF the user picked is opened under its ".tvx" name; on failure the
    // message names the DXF and gives the engine's reason.
    scrivi(path(QStringLiteral("Rotto.dxf")), "0\nSECTION\n2\nENTITIES\n0\nLINE\n");
    // Code 90 announces 2000000000 vertices and none follow. The load must refuse the count and
    // not reserve memory for it.
    scrivi(path(QStringLiteral("Grande.dxf")),
           "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n90\n2000000000\n0\nENDSEC\n0\nEOF\n");
    // The 9 bytes are the signature with its line end and one byte more. The file is therefore
    // recognised as a drawing and found damaged, while "not a drawing" is refused as another
    // format.
    scrivi(path(QStringLiteral("Danno.tvx")), QByteArray("TVXDOC\r\n\x01", 9));
    scrivi(path(QStringLiteral("Strano.tvx")), "not a drawing");
    // A valid header, then a hole of 3 GB.
    Disegno(path(QStringLiteral("Enorme.tvx")), 1);
    {
        QFile enorme(path(QStringLiteral("Enorme.tvx")));
        ASSERT_TRUE(enorme.open(QIODevice::ReadWrite));
        // 3LL << 30 is 3221225472 bytes. The LL is needed because the value does not fit a 32-bit
        // int.
        ASSERT_TRUE(enorme.resize(3LL << 30));
    }
    struct Caso {
        const char* aperto;
        const char* letto;
        int motivo;
    };
    const Caso casi[] = {
        {"Rotto.dxf", "Rotto.dxf", cad::text::DxfDamaged},
        {"Grande.dxf", "Grande.dxf", cad::text::DxfTooLarge},
        {"Assente.tvx", "Assente.tvx", cad::text::FileMissing},
        {"Danno.tvx", "Danno.tvx", cad::text::FileDamaged},
        {"Strano.tvx", "Strano.tvx", cad::text::FileNotThisFormat},
        {"Enorme.tvx", "Enorme.tvx", cad::text::FileTooLarge},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.aperto);
        const EsitoCaricamento e = CaricaFileGrafico(NomeFileDaApertura(path(QString::fromUtf8(c.aperto))));
        EXPECT_FALSE(e);
        EXPECT_EQ(e.nota, QString());
        const Fallo& f = e.fallo;
        EXPECT_EQ(f.file, path(QString::fromUtf8(c.letto)));
        // The remainder of the engine's code by 10000 is the number of the program's message. Only
        // the start is compared, since details may follow on later lines.
        EXPECT_TRUE(f.motivo.startsWith(Mess(c.motivo % 10000))) << f.motivo.toStdString();
        // Every text starts with an empty one, so without this check a message missing from the
        // file would let the line above pass.
        EXPECT_FALSE(Mess(c.motivo % 10000).isEmpty());
    }
}

// A load that succeeded with something to tell leaves its notice; a plain
// load and a failed one leave none.
TEST_F(GraficaDrawingFilesTest, ALoadThatLeftEntitiesOutSaysSo)
{
    const QByteArray linea = "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n5\n";
    // The circle's radius, code 40, is not a number: that entity is left out and the line is still
    // loaded, so this is a success with a notice and not a failure.
    scrivi(path(QStringLiteral("Guasto.dxf")),
           "0\nSECTION\n2\nENTITIES\n" + linea + "0\nCIRCLE\n8\n0\n10\n1\n20\n1\n40\nNaNx\n0\nENDSEC\n0\nEOF\n");
    scrivi(path(QStringLiteral("Pulito.dxf")), "0\nSECTION\n2\nENTITIES\n" + linea + "0\nENDSEC\n0\nEOF\n");
    scrivi(path(QStringLiteral("Rotto.dxf")), "0\nSECTION\n2\nENTITIES\n0\nLINE\n");

    const EsitoCaricamento guasto = CaricaFileDxf(path(QStringLiteral("Guasto.dxf")));
    ASSERT_TRUE(guasto);
    const QString& nota = guasto.nota;
    EXPECT_TRUE(nota.startsWith(Mess(cad::text::DxfSkipped % 10000) + u'\n')) << nota.toStdString();
    EXPECT_TRUE(nota.contains(QStringLiteral("Entities skipped: 1, the first at line "))) << nota.toStdString();
    // The path comes last in the notice, on a line of its own.
    EXPECT_TRUE(nota.endsWith(u'\n' + path(QStringLiteral("Guasto.dxf")))) << nota.toStdString();

    const EsitoCaricamento pulito = CaricaFileDxf(path(QStringLiteral("Pulito.dxf")));
    ASSERT_TRUE(pulito);
    EXPECT_EQ(pulito.nota, QString());
    // Loads the file with a notice once more, so that a notice kept from this load would show in
    // the failed one that follows.
    ASSERT_TRUE(CaricaFileDxf(path(QStringLiteral("Guasto.dxf"))));
    const EsitoCaricamento rotto = CaricaFileDxf(path(QStringLiteral("Rotto.dxf")));
    EXPECT_FALSE(rotto);
    EXPECT_EQ(rotto.nota, QString());
}

// The engine's reasons are the program's texts, in the language of the
// message file loaded, their numbers filled in; nothing of them is English
// in the Italian program.
TEST_F(GraficaDrawingFilesTest, TheEnginesReasonsAreInTheProgramsLanguage)
{
    const QByteArray linea = "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n5\n";
    scrivi(path(QStringLiteral("Troncato.dxf")), "0\nSECTION\n2\nENTITIES\n0\nLINE\n");
    // The first line should be a group code but is a word, so the error is already at pair 1.
    scrivi(path(QStringLiteral("Testo.dxf")), "Non sono\nun disegno.\n");
    // $INSUNITS 1 means inches. The header takes 14 lines, the line entity 12 and the circle 10 up
    // to its radius: the line reported, 14 + 12 + 10 = 36, is that of the unreadable value and not
    // of the word CIRCLE.
    scrivi(path(QStringLiteral("Pollici.dxf")),
           "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n1\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + linea
               + "0\nCIRCLE\n8\n0\n10\n1\n20\n1\n40\nnan\n0\nENDSEC\n0\nEOF\n");
    struct Caso {
        const char* lingua;
        const char* file;
        QStringList righe;  // of the reason (a refusal) or of the notice (a load)
    };
    const Caso casi[] = {
        {"TavixIta.msg",
         "Troncato.dxf",
         {QStringLiteral("Il file DXF è danneggiato o incompleto."),
          QStringLiteral("Il file finisce all'interno di una sezione.")}},
        {"TavixIta.msg",
         "Testo.dxf",
         {QStringLiteral("Il file DXF è danneggiato o incompleto."),
          QStringLiteral("Codice di gruppo non valido alla coppia 1.")}},
        {"TavixIta.msg",
         "Pollici.dxf",
         {QStringLiteral("Alcuni oggetti del file DXF non vengono disegnati."),
          QStringLiteral("Oggetti tralasciati: 1, il primo alla riga 36."),
          QStringLiteral("Con numeri illeggibili, o a più di 1000 km dall'origine: 1."),
          QStringLiteral("Unità del file: pollici.")}},
        {"TavixEng.msg",
         "Troncato.dxf",
         {QStringLiteral("The DXF file is damaged or incomplete."), QStringLiteral("The file ends inside a section.")}},
        {"TavixEng.msg",
         "Pollici.dxf",
         {QStringLiteral("Some entities of the DXF file are not drawn."),
          QStringLiteral("Entities skipped: 1, the first at line 36."),
          QStringLiteral("With numbers that cannot be read, or more than 1000 km from the origin: 1."),
          QStringLiteral("The file's unit: inches.")}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.lingua) + ' ' + c.file);
        ASSERT_TRUE(Message_Refresh(QStringLiteral(TAVIX_SOURCE_DIR "/data/messages/") + QLatin1String(c.lingua)));
        const QString file = path(QString::fromUtf8(c.file));
        // The result is true when the file loaded, and the variable is still in scope in the else
        // branch. A notice ends with the file's path, while a refusal keeps the path in its own
        // field, so the two expected texts differ by that line.
        if (const EsitoCaricamento e = CaricaFileDxf(file)) {
            EXPECT_EQ(e.nota.toStdString(), (QStringList(c.righe) << file).join(u'\n').toStdString());
        } else {
            EXPECT_EQ(e.fallo.motivo.toStdString(), c.righe.join(u'\n').toStdString());
        }
    }
}

TEST_F(GraficaDrawingFilesTest, FirstSaveAddsTheSuffixAndWritesBothFiles)
{
    struct Pan : FinestraPannello {
        QString caption = QStringLiteral("Piastra");
        QWidget* form() override { return nullptr; }
        void setCaption(const QString& c) override { caption = c; }
        QSize toolbar1Size() const override { return {}; }
        void fileNew() override {}
        void fileOpen() override {}
    } finestra;
    vlAddLine(0, 0, 42, 0);
    pannello.Modificato = true;
    Glob().Mittente.Nome = QStringLiteral("Mario");
    // Queues the answer to the save dialog. It has neither suffix nor extension, and both must be
    // added by the save.
    prompts.nomi.push_back(path(QStringLiteral("Quadro")));
    ASSERT_TRUE(SalvaDisegno(pannello, &finestra));
    ASSERT_EQ(prompts.richieste.size(), 1u);
    const RichiestaSalva& r = prompts.richieste[0];
    EXPECT_EQ(r.titolo, Mess(70));
    EXPECT_EQ(r.cartella, dir.path());
    EXPECT_EQ(r.estensione, QStringLiteral("tvx"));
    EXPECT_EQ(r.filtro, QStringLiteral("Files Tavix (*.tvx)"));
    const QString q = path(QStringLiteral("Quadro_S1.tvx"));
    EXPECT_EQ(pannello.NomeFile, q);
    EXPECT_EQ(pannello.SuffissoFile, QStringLiteral("_S1"));
    EXPECT_FALSE(pannello.Modificato);
    EXPECT_EQ(finestra.caption, q);  // from the description to the path
    EXPECT_TRUE(QFileInfo::exists(q));
    // The companion file opens with the version header and then the drawing's full path, the final
    // one with the suffix and not the name typed.
    EXPECT_TRUE(leggi(path(QStringLiteral("Quadro_S1.tvd"))).startsWith("\"Tavix-2.0.0\"\r\n\"" + q.toUtf8() + "\""));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);  // + the database, no .vec

    // Read back: drawing and data.
    vlDocDelete(vlDocGetActive());
    // A new document and an empty sender name, so that the line and "Mario" can only come from the
    // two files.
    vlFileNew(nullptr, QString());
    Glob().Mittente.Nome.clear();
    EXPECT_TRUE(CaricaFileGrafico(q));
    EXPECT_EQ(PrimaLinea(), 42);
    EXPECT_EQ(LeggiFileAssociato(FileAssociato(q), pannello, Glob().Mittente), 20000);
    EXPECT_EQ(Glob().Mittente.Nome, QStringLiteral("Mario"));

    // Later saves go to the same name without a dialog.
    pannello.Modificato = true;
    ASSERT_TRUE(SalvaDisegno(pannello, &finestra));
    // Still one request in all: the second save used the stored name.
    EXPECT_EQ(prompts.richieste.size(), 1u);
}

TEST_F(GraficaDrawingFilesTest, OtherExtensionsBecomeTvx)
{
    prompts.nomi.push_back(path(QStringLiteral("Quadro.txt")));
    ASSERT_TRUE(SalvaDisegno(pannello));
    // The typed .txt is replaced and not extended, and the suffix goes before the new extension.
    EXPECT_EQ(pannello.NomeFile, path(QStringLiteral("Quadro_S1.tvx")));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Quadro_S1.tvd"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Quadro_S1.txt"))));
}

TEST_F(GraficaDrawingFilesTest, CancelChangesNothing)
{
    // No name is queued, which stands for a cancelled dialog. A cancel is not an error, so nothing
    // is logged, but the save still returns false.
    pannello.Modificato = true;
    EXPECT_FALSE(SalvaDisegno(pannello));
    EXPECT_TRUE(pannello.NomeFile.isEmpty());
    EXPECT_TRUE(pannello.SuffissoFile.isEmpty());
    EXPECT_TRUE(pannello.Modificato);
    EXPECT_TRUE(errori.isEmpty());
}

TEST_F(GraficaDrawingFilesTest, ExistingSuffixedNameAsksFirst)
{
    Disegno(path(QStringLiteral("Quadro_S1.tvx")), 5);
    const QByteArray vecchio = leggi(path(QStringLiteral("Quadro_S1.tvx")));
    vlAddLine(0, 0, 77, 0);
    pannello.Modificato = true;
    // The name typed does not exist; the name with the suffix does. The save must therefore ask
    // about overwriting itself, after adding the suffix.
    prompts.nomi.push_back(path(QStringLiteral("Quadro.tvx")));
    prompts.risposte.push_back(false);
    EXPECT_FALSE(SalvaDisegno(pannello));
    ASSERT_EQ(prompts.domande.size(), 1);
    EXPECT_TRUE(prompts.domande[0].startsWith(QStringLiteral("Quadro_S1.tvx ")));
    EXPECT_EQ(leggi(path(QStringLiteral("Quadro_S1.tvx"))), vecchio);
    EXPECT_TRUE(pannello.NomeFile.isEmpty());
    EXPECT_TRUE(pannello.SuffissoFile.isEmpty());
    EXPECT_TRUE(pannello.Modificato);

    // The refused save left the document without a name, so the second attempt asks for one again
    // before the question.
    prompts.nomi.push_back(path(QStringLiteral("Quadro.tvx")));
    prompts.risposte.push_back(true);
    EXPECT_TRUE(SalvaDisegno(pannello));
    EXPECT_NE(leggi(path(QStringLiteral("Quadro_S1.tvx"))), vecchio);
}

TEST_F(GraficaDrawingFilesTest, FailingSaveKeepsTheOldFiles)
{
    const QString q = path(QStringLiteral("Quadro_S1.tvx"));
    Disegno(q, 5);
    scrivi(FileAssociato(q), "old data");
    const QByteArray tvx = leggi(q);
    pannello.NomeFile = q;
    pannello.Modificato = true;
    vlDocDelete(vlDocGetActive());  // the engine has nothing to save: it refuses
    EXPECT_FALSE(SalvaDisegno(pannello));
    EXPECT_EQ(leggi(q), tvx);
    EXPECT_EQ(leggi(FileAssociato(q)), QByteArray("old data"));  // written only after the drawing
    EXPECT_TRUE(pannello.Modificato);
    EXPECT_EQ(pannello.NomeFile, q);
    ASSERT_EQ(errori.size(), 1);
    // The routine named in the error tells which step failed: SalvaTVX for the drawing,
    // SalvaDisegno for the companion file in a later test.
    EXPECT_TRUE(errori[0].startsWith(QStringLiteral("Grafica.SalvaTVX")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);  // nothing left behind
}

TEST_F(GraficaDrawingFilesTest, NewNameIsKeptOnlyWhenTheDrawingSaved)
{
    QDir(dir.path()).mkdir(QStringLiteral("Quadro_S1.tvx"));  // a folder stands in the way
    prompts.nomi.push_back(path(QStringLiteral("Quadro")));
    // The folder counts as an existing name, so the overwrite question comes up and needs a yes
    // for the save to go on and fail.
    prompts.risposte.push_back(true);
    pannello.Modificato = true;
    EXPECT_FALSE(SalvaDisegno(pannello));
    EXPECT_TRUE(pannello.NomeFile.isEmpty());  // the next save asks again
    EXPECT_TRUE(pannello.Modificato);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Quadro_S1.tvd"))));
    EXPECT_EQ(errori.size(), 1);
}

// The drawing is written before its data, so it can succeed alone. The document must then stay
// modified, or the unsaved data would be lost without a question at closing.
TEST_F(GraficaDrawingFilesTest, FailingCompanionFileLeavesTheDrawingModified)
{
    const QString q = path(QStringLiteral("Quadro_S1.tvx"));
    QDir(dir.path()).mkdir(QStringLiteral("Quadro_S1.tvd"));  // no file can be written there
    pannello.NomeFile = q;
    pannello.Modificato = true;
    EXPECT_FALSE(SalvaDisegno(pannello));
    EXPECT_TRUE(QFileInfo::exists(q));  // the drawing itself was saved
    EXPECT_TRUE(pannello.Modificato);
    ASSERT_EQ(errori.size(), 1);
    EXPECT_TRUE(errori[0].startsWith(QStringLiteral("Grafica.SalvaDisegno")));
}

TEST_F(GraficaDrawingFilesTest, SaveCutShortIsNeverReportedAsSuccess)
{
    const QString q = path(QStringLiteral("Quadro_S1.tvx"));
    Disegno(q, 5);
    scrivi(FileAssociato(q), "old data");
    pannello.NomeFile = q;
    pannello.Modificato = true;
    // Makes the drawing larger than the 4096 bytes allowed below. A small one would fit under the
    // limit and the save would succeed.
    for (int i = 0; i < 200; ++i)
        vlAddLine(0, i, 100, i);
    // A file-size limit cuts every write short, as a full disk would.
    const auto vecchio = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{};
    getrlimit(RLIMIT_FSIZE, &lim);
    const rlimit prima = lim;
    lim.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
    const bool salvato = SalvaDisegno(pannello);
    // Put back before the checks, since the limit would also affect whatever this process writes
    // later.
    setrlimit(RLIMIT_FSIZE, &prima);
    std::signal(SIGXFSZ, vecchio);
    EXPECT_FALSE(salvato);
    EXPECT_TRUE(pannello.Modificato);
    // The data file still holds its old content because the save stops when the drawing fails.
    EXPECT_EQ(leggi(FileAssociato(q)), QByteArray("old data"));
    ASSERT_EQ(errori.size(), 1);
    EXPECT_TRUE(errori[0].startsWith(QStringLiteral("Grafica.SalvaTVX")));
    // The system's reason and the file, never "Unknown error".
    EXPECT_TRUE(errori[0].contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << errori[0].toStdString();
    EXPECT_TRUE(errori[0].contains(q));
    EXPECT_FALSE(errori[0].contains(QStringLiteral("Unknown error")));
}

// Save as forgets the name for the save and takes it back when nothing was
// saved under a new one.
TEST_F(GraficaDrawingFilesTest, SaveAsKeepsTheNameUnlessANewOneWasSaved)
{
    Documento g;
    g.NomeFile = QStringLiteral("/p/vecchio.tvx");
    // Keeps the name as the save function sees it, to show that it was already empty during the
    // call and not only restored afterwards.
    QString vista;
    // The name is passed by reference: it is emptied, the function is called, and false brings the
    // old name back. An empty name is what makes SalvaDisegno open its dialog.
    EXPECT_FALSE(SalvaConNome(g.NomeFile, [&] {
        vista = g.NomeFile;
        return false;
    }));
    EXPECT_TRUE(vista.isEmpty());
    EXPECT_EQ(g.NomeFile, QStringLiteral("/p/vecchio.tvx"));
    EXPECT_TRUE(SalvaConNome(g.NomeFile, [&] {
        // The save function sets the new name itself. On true it must be left as it is, not
        // overwritten with the old one.
        g.NomeFile = QStringLiteral("/p/nuovo.tvx");
        return true;
    }));
    EXPECT_EQ(g.NomeFile, QStringLiteral("/p/nuovo.tvx"));
}
