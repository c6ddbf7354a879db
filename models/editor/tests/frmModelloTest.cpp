// The model editor window headless, with every dialog scripted: its load,
// the page switch, New, Open, Save, Copy, Delete, the command states and
// the closing.

#include "core/ModelliPersonali.h"
#include "drawing/Handlers.h"
#include "host/About.h"
#include "host/Help.h"
#include "models/core/TabelleModelli.h"
#include "models/core/tests/DxfProva.h"
#include "models/editor/tests/EditorFixture.h"

#include <QMenu>
#include <QToolBar>

#include <functional>

#include <gtest/gtest.h>

using namespace tavix;
using namespace tavix::modelli;
using test::EditorTest;

namespace {

// Reads the six buttons in the fixed order of the keys, so a result can be compared as a whole
// with kNessuna or kTutte. isVisible() is true only while the window itself is shown, so the
// editor must be open.
std::vector<bool> figureVisibili(frmModello* w)
{
    std::vector<bool> v;
    for (const char* k :
         {"Cerchio", "Rettangolo", "RettangoloSmussato", "RettangoloRaccordato", "Trapezio", "TrapezioRaccordato"})
        v.push_back(w->bottone(QString::fromLatin1(k))->isVisible());
    return v;
}

// Round brackets give six equal elements. The size must match the number of keys in
// figureVisibili, or the comparisons fail whatever the buttons show.
const std::vector<bool> kNessuna(6, false), kTutte(6, true);

}  // namespace

TEST_F(EditorTest, LoadShowsANewModelOnTheOutlinePage)
{
    frmModello* w = apri();
    EXPECT_EQ(w->windowTitle(), Mess(221));
    EXPECT_EQ(pagina(), 1);
    EXPECT_EQ(layerAttivo(), QStringLiteral("0"));
    // The button indexes and the engine's pages run opposite ways: optPagina[0] is the outline on
    // page 1, optPagina[1] the figures on page 0.
    EXPECT_TRUE(w->optPagina[0]->isChecked());
    EXPECT_FALSE(w->optPagina[1]->isChecked());
    EXPECT_TRUE(w->mnuWindModelli->isChecked());
    EXPECT_FALSE(w->mnuWindFB->isChecked());
    EXPECT_EQ(figureVisibili(w), kNessuna);
    // Step 16 disables both, step 17's generation enables Copia again.
    EXPECT_EQ(comandi(w), std::make_pair(true, false));
    // An ID of 0 means that the model on screen has not been stored yet.
    EXPECT_EQ(documento().IDCorrente, 0);
    EXPECT_FALSE(documento().Modificato);
    EXPECT_FALSE(documento().SospendiModifiche);
    EXPECT_EQ(documento().TabellaModelli, QStringLiteral("Modelli_eng"));
    EXPECT_EQ(documento().FinestraMotore, w->vista().hVecWindow);
    // The toolbar ends just after its last figure button (shown on the figures page).
    w->optPagina[1]->setChecked(true);
    EXPECT_EQ(w->Toolbar1->width(), w->Toolbar1->sizeHint().width() + 7);
    // Checked last, so that an error reported during the page switch above fails the test too; the
    // texts are printed with the failure.
    EXPECT_TRUE(errori.isEmpty()) << errori.join(u'\n').toStdString();
}

// Brand and description outlive the window that set them, while the ID, the figures and the
// "stored model shown" state start afresh.
TEST_F(EditorTest, ASecondOpeningShowsANewModelAndKeepsTheBrand)
{
    frmModello* w = apri();
    rettangoloRaccordato(w, 60, 40, 5);
    salva(w, "Primo", "ACME");
    // IDs from PrimoIDPersonale upwards belong to the user's own models; the delivered ones lie
    // below it.
    ASSERT_GE(documento().IDCorrente, PrimoIDPersonale);
    ASSERT_TRUE(w->close());

    frmModello* w2 = apri();
    EXPECT_EQ(w2->windowTitle(), Mess(221));
    EXPECT_EQ(documento().IDCorrente, 0);
    EXPECT_FALSE(documento().modelloMostrato);
    EXPECT_EQ(documento().MarcaCorrente, QStringLiteral("ACME"));
    EXPECT_EQ(documento().DescrCorrente, QStringLiteral("Primo"));
    EXPECT_EQ(figure(), 0);
    EXPECT_EQ(comandi(w2).second, false);
}

TEST_F(EditorTest, PageTogglesKeepTheUsersEntitiesAndRebuildTheOutline)
{
    frmModello* w = apri();
    // Drawn by the user on the outline page, on layer 0. Its handle is kept to prove that
    // rebuilding the outline does not take it away.
    const int mia = vlAddLine(-50, -50, 50, -50);
    w->optPagina[1]->setChecked(true);
    EXPECT_EQ(pagina(), 0);
    EXPECT_EQ(layerAttivo(), QStringLiteral("ModelliGenerati"));
    EXPECT_EQ(figureVisibili(w), kTutte);
    EXPECT_TRUE(w->mnuWindFB->isChecked());
    EXPECT_FALSE(w->mnuWindModelli->isChecked());
    // The constant is too large for an int and so is unsigned; the cast keeps its bits and makes
    // both sides of the comparison signed.
    EXPECT_EQ(vlPropGetInt(cad::prop::DocPageColour, vlDocGetActive()), static_cast<int>(0x80D3D3D3));
    rettangoloRaccordato(w, 60, 40, 5);
    EXPECT_EQ(figure(), 1);

    w->mnuWindModelli_Click();
    EXPECT_EQ(pagina(), 1);
    EXPECT_EQ(layerAttivo(), QStringLiteral("0"));
    EXPECT_EQ(vlPropGetInt(cad::prop::DocPageColour, vlDocGetActive()), static_cast<int>(0x80FFFFFF));
    EXPECT_TRUE(vlEntValid(mia));
    // Counts by layer, so the user's own line on layer 0 stays out of the sum.
    int generate = 0;
    for (int e : Grafica::EntitaPagina())
        generate += Grafica::LayerOfEnt(e) == QStringLiteral("ModelliGenerati");
    EXPECT_EQ(generate, 8);  // four sides and four corner arcs
    // Again: the outline is rebuilt, not doubled.
    w->mnuWindFB_Click();
    w->mnuWindModelli_Click();
    // A generation that added to the old outline instead of replacing it would give 16 here
    // instead of 8.
    int ancora = 0;
    for (int e : Grafica::EntitaPagina())
        ancora += Grafica::LayerOfEnt(e) == QStringLiteral("ModelliGenerati");
    EXPECT_EQ(ancora, generate);
    EXPECT_TRUE(vlEntValid(mia));
    // Finestra > Modelli on the page shown keeps its check.
    w->mnuWindModelli->trigger();
    // trigger() goes through the action itself, which can toggle its check off before the handler
    // runs. Calling mnuWindModelli_Click directly, as above, would not show that.
    EXPECT_TRUE(w->mnuWindModelli->isChecked());
}

TEST_F(EditorTest, AMenuFigureFromTheOutlinePageSwitchesFirst)
{
    frmModello* w = apri();
    // Queues one answer for the circle dialog. Its first number is the diameter, which ends up in
    // Diam.
    figure_.cerchi.push_back({30, 30, 0});
    w->mnuInsFB_Click(0);
    EXPECT_EQ(pagina(), 0);
    EXPECT_TRUE(w->optPagina[1]->isChecked());
    ASSERT_EQ(figure(), 1);
    // Primitive counts from 1, so the first figure is at index 1. Type 1 is the circle.
    EXPECT_EQ(documento().Primitive[1].Tipo, 1);
    EXPECT_TRUE(documento().Modificato);
    // Each menu item asks its own dialog with its own variant.
    for (int i : {1, 2, 3})
        w->mnuInsFB_Click(i);
    for (int i : {4, 5})
        w->mnuInsFB_Click(i);
    // No answers were queued for these five calls: only what each dialog was opened with matters
    // here.
    ASSERT_EQ(figure_.rettangoliVisti.size(), 3u);
    // Smuss tells the variants of one dialog apart: 0, -1 and 1 for the rectangles of items 1, 2
    // and 3, and 0 and 1 for the trapezia of items 4 and 5.
    EXPECT_EQ(figure_.rettangoliVisti[0].Smuss, 0);
    EXPECT_EQ(figure_.rettangoliVisti[1].Smuss, -1);
    EXPECT_EQ(figure_.rettangoliVisti[2].Smuss, 1);
    ASSERT_EQ(figure_.trapeziVisti.size(), 2u);
    EXPECT_EQ(figure_.trapeziVisti[0].Smuss, 0);
    EXPECT_EQ(figure_.trapeziVisti[1].Smuss, 1);
}

// Takes the same question through its three answers. Cancel, and Yes with an abandoned save, must
// both keep the drawing; only No or a completed save may clear it.
TEST_F(EditorTest, NewAsksAboutChangesAndAcceptsOnlyASaveThatHappened)
{
    frmModello* w = apri();
    rettangoloRaccordato(w, 60, 40, 5);
    ASSERT_TRUE(documento().Modificato);
    // Taken before the first question, so the later count proves that neither the abandoned save
    // nor the No stored a row.
    const int prima = conta(QStringLiteral("SELECT count(*) FROM Modelli_eng"));

    risposteBox = {QMessageBox::Cancel};
    w->mnuFileNew_Click();
    EXPECT_EQ(figure(), 1);
    EXPECT_TRUE(documento().Modificato);
    EXPECT_EQ(boxes, QStringList{Mess(49)});

    // Yes, then the description dialog cancelled: nothing is lost.
    risposteBox = {QMessageBox::Yes};
    w->mnuFileNew_Click();
    EXPECT_EQ(figure(), 1);
    EXPECT_TRUE(documento().Modificato);
    EXPECT_EQ(pagina(), 1);  // the save showed the outline first

    risposteBox = {QMessageBox::No};
    w->mnuFileNew_Click();
    EXPECT_EQ(figure(), 0);
    EXPECT_FALSE(documento().Modificato);
    EXPECT_TRUE(Grafica::EntitaPagina().empty());
    // EntitaPagina sees only the active page, so the figures page is activated to check that New
    // emptied it as well. Page 1 is then made active again, as New had left it.
    vlPageActive(0, 0);
    EXPECT_TRUE(Grafica::EntitaPagina().empty());
    vlPageActive(0, 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM Modelli_eng")), prima);

    // Yes with a save: stored, then a new model.
    rettangoloRaccordato(w, 60, 40, 5);
    risposteBox = {QMessageBox::Yes};
    // The answer for the description dialog, with description and brand. With it in the queue the
    // save completes, unlike the earlier Yes.
    descrizioni.push_back({QStringLiteral("Salvato da Nuovo"), QStringLiteral("ACME"), 0, 0});
    w->mnuFileNew_Click();
    EXPECT_EQ(figure(), 0);
    EXPECT_EQ(w->windowTitle(), Mess(221));
    // CercaModello gives the ID of the stored model, and 0 when there is none with that
    // description and brand.
    EXPECT_GT(
        CercaModello(dbp(), QStringLiteral("Modelli_eng"), QStringLiteral("Salvato da Nuovo"), QStringLiteral("ACME")),
        0);
}

TEST_F(EditorTest, NewFromTheOutlinePageLeavesPage1AndLayer0Active)
{
    frmModello* w = apri();
    rettangoloRaccordato(w, 60, 40, 5);
    w->optPagina[0]->setChecked(true);
    // Cleared by hand so that New has nothing to ask about; this test is only about the page and
    // layer left active.
    documento().Modificato = false;
    w->mnuFileNew_Click();
    EXPECT_EQ(pagina(), 1);
    EXPECT_EQ(layerAttivo(), QStringLiteral("0"));
    EXPECT_TRUE(w->optPagina[0]->isChecked());
    EXPECT_EQ(figureVisibili(w), kNessuna);
    // New from the figures page runs the switch, which enables Copia.
    w->optPagina[1]->setChecked(true);
    w->mnuFileNew_Click();
    EXPECT_EQ(pagina(), 1);
    EXPECT_EQ(layerAttivo(), QStringLiteral("0"));
    EXPECT_EQ(comandi(w), std::make_pair(true, false));
}

// The pair from comandi holds Copia first and Cancella second. The states are set by certain steps
// and not recomputed after each change, so they depend on the path taken and can lag behind the
// model.
TEST_F(EditorTest, CommandStatesFollowTheSteps)
{
    frmModello* w = apri();
    EXPECT_EQ(comandi(w), std::make_pair(true, false));  // the load
    rettangoloRaccordato(w, 60, 40, 5);
    salva(w, "Stati", "ACME");
    const int id = documento().IDCorrente;
    ASSERT_GE(id, PrimoIDPersonale);
    // The save from the figures page shows the outline: its generation runs
    // before the model has its ID.
    EXPECT_EQ(comandi(w), std::make_pair(true, false));
    // Going to the figures and back generates the outline again, now with the ID of the stored
    // model, and this is what enables Cancella.
    w->optPagina[1]->setChecked(true);
    w->optPagina[0]->setChecked(true);
    EXPECT_EQ(comandi(w), std::make_pair(true, true));  // a page switch
    w->mnuModCopy_Click();
    EXPECT_EQ(comandi(w), std::make_pair(true, true));  // Copy changes nothing
    // The copy is a new, unsaved model, although Cancella is still enabled from the model it was
    // taken from.
    EXPECT_EQ(documento().IDCorrente, 0);
    EXPECT_TRUE(documento().Modificato);
    // The copy counts as changed, so New asks; No drops it without storing anything.
    risposteBox = {QMessageBox::No};
    w->mnuFileNew_Click();
    EXPECT_EQ(comandi(w), std::make_pair(false, false));  // New from the outline page
    // Scripts the choice in the Open dialog by the ID of the model to load.
    scelte.push_back(id);
    w->mnuFileOpen_Click();
    EXPECT_EQ(comandi(w), std::make_pair(true, true));  // Open
    EXPECT_EQ(w->windowTitle(), Mess(46) + QStringLiteral(":Stati"));
}

TEST_F(EditorTest, CopyThenSaveMakesANewModelAndKeepsTheOriginal)
{
    frmModello* w = apri();
    rettangoloRaccordato(w, 60, 40, 5);
    salva(w, "Originale", "ACME");
    const int originale = documento().IDCorrente;
    // Copy sets the current ID to 0. That makes the next save add a model instead of writing over
    // "Originale".
    w->mnuModCopy_Click();
    salva(w, "Copia", "ACME");
    const int copia = documento().IDCorrente;
    EXPECT_GT(copia, originale);
    // Both sets of rows must exist: a save that moved the rows to the new ID would leave the
    // original empty.
    EXPECT_GT(righe(originale), 0);
    EXPECT_GT(righe(copia), 0);
    // The last description dialog was opened with ID 0, that is for a model not stored before.
    EXPECT_EQ(descrizioniViste.back().IDCorrente, 0);
}

TEST_F(EditorTest, DeleteAsksAndRemovesTheStoredPersonalModel)
{
    frmModello* w = apri();
    rettangoloRaccordato(w, 60, 40, 5);
    salva(w, "Da cancellare", "ACME");
    const int id = documento().IDCorrente;
    // After a save made from the figures page Cancella is still disabled; the round trip between
    // the pages enables it.
    w->optPagina[1]->setChecked(true);
    w->optPagina[0]->setChecked(true);
    ASSERT_TRUE(w->mnuModCancella->isEnabled());
    const int prima = righe(id);

    boxes.clear();
    risposteBox = {QMessageBox::No};
    w->mnuModCancella_Click();
    EXPECT_EQ(boxes, QStringList{Mess(23)});
    EXPECT_EQ(righe(id), prima);
    EXPECT_EQ(figure(), 1);

    // One answer is enough because the model was just saved. With unsaved changes the New that
    // follows asks a second question, as in DeleteThenCancelledNewKeepsTheDrawingButNotTheModel.
    risposteBox = {QMessageBox::Yes};
    // Goes through the toolbar key this time, so both the menu handler and the toolbar are shown
    // to reach the same delete.
    w->Toolbar1_ButtonClick(QStringLiteral("Cancella"));
    EXPECT_EQ(righe(id), 0);
    EXPECT_EQ(figure(), 0);
    EXPECT_EQ(documento().IDCorrente, 0);
    EXPECT_FALSE(documento().modelloMostrato);
    EXPECT_EQ(w->windowTitle(), Mess(221));
    EXPECT_EQ(comandi(w), std::make_pair(false, false));
}

// A stale Cancella never deletes: not after a copy, not after a copy saved
// over a delivered model.
TEST_F(EditorTest, DeleteActsOnlyOnTheStoredPersonalModelOnScreen)
{
    frmModello* w = apri();
    rettangoloRaccordato(w, 60, 40, 5);
    salva(w, "Personale", "ACME");
    const int id = documento().IDCorrente;
    w->optPagina[1]->setChecked(true);
    w->optPagina[0]->setChecked(true);
    ASSERT_TRUE(w->mnuModCancella->isEnabled());

    w->mnuModCopy_Click();
    ASSERT_TRUE(w->mnuModCancella->isEnabled());
    boxes.clear();
    w->mnuModCancella_Click();
    // No box at all means that the delete stopped before its question, not that the question was
    // answered with No.
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_GT(righe(id), 0);

    // The copy saved from the outline page over a delivered model.
    const int consegnato = dbp().scalar(QStringLiteral("SELECT min(ID) FROM Modelli_eng")).toInt32();
    ASSERT_LT(consegnato, PrimoIDPersonale);
    // The last argument is the ID of the model to write over, so the copy takes a delivered ID
    // instead of a new personal one.
    salva(w, "Consegnato", "Qualunque", consegnato);
    ASSERT_EQ(documento().IDCorrente, consegnato);
    ASSERT_TRUE(w->mnuModCancella->isEnabled());
    // Yes is queued on purpose: if the question did come up, the delete would go through and the
    // row counts below would show it.
    risposteBox = {QMessageBox::Yes};
    boxes.clear();
    w->mnuModCancella_Click();
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_GT(righe(consegnato), 0);
    EXPECT_GT(righe(id), 0);
}

// Delete clears "stored model shown" once the rows are gone, also when the
// New that follows is cancelled.
TEST_F(EditorTest, DeleteThenCancelledNewKeepsTheDrawingButNotTheModel)
{
    frmModello* w = apri();
    rettangoloRaccordato(w, 60, 40, 5);
    salva(w, "Doppio", "ACME");
    const int id = documento().IDCorrente;
    vlAddLine(0, 0, 5, 5);
    // Set by hand, so that the New that follows the delete asks about the changes.
    documento().Modificato = true;
    // The first answer confirms the delete, the second cancels the New. The rows are gone by then,
    // but the figure stays on screen.
    risposteBox = {QMessageBox::Yes, QMessageBox::Cancel};
    w->mnuModCancella_Click();
    EXPECT_EQ(righe(id), 0);
    EXPECT_EQ(figure(), 1);
    EXPECT_FALSE(documento().modelloMostrato);
    // A second delete must not even ask, although the drawing is still there. The handler is
    // called directly, so the state of the menu command plays no part.
    risposteBox = {QMessageBox::Yes};
    boxes.clear();
    w->mnuModCancella_Click();
    EXPECT_TRUE(boxes.isEmpty());
}

// A deleted personal model stays deleted when the run ends without the
// write-back at closing.
TEST_F(EditorTest, ADeletedUsersModelStaysDeletedAfterACrash)
{
    // A personal database with the tables but no models, so the model saved below is the only one
    // with its ID.
    auto pers = db::Database::create(dir.filePath(QStringLiteral("pers.db")), QStringLiteral("prova"));
    pers->executeScript(QString::fromUtf8(leggi(QStringLiteral(TAVIX_SOURCE_DIR "/data/db/models_schema.sql"))));
    Glob().DbPersonale = pers;
    frmModello* w = apri();
    rettangoloRaccordato(w, 60, 40, 5);
    salva(w, "Effimero", "ACME");
    const int id = documento().IDCorrente;
    // The row is already there straight after the save, with the editor still open: the personal
    // database does not wait for the closing.
    ASSERT_EQ(pers->scalar(QStringLiteral("SELECT count(*) FROM Modelli_eng WHERE ID = %1").arg(id)).toInt32(), 1);
    risposteBox = {QMessageBox::Yes};
    w->mnuModCancella_Click();
    EXPECT_EQ(pers->scalar(QStringLiteral("SELECT count(*) FROM Modelli_eng WHERE ID = %1").arg(id)).toInt32(), 0);
    EXPECT_EQ(
        pers->scalar(QStringLiteral("SELECT count(*) FROM GraficaModelli WHERE IDmodello = %1").arg(id)).toInt32(), 0);

    // Plays the next start: a new main database is filled with the delivered models, then
    // AccodaModelli adds the personal ones. The schema runs before the data, which needs its
    // tables.
    auto fresco = db::Database::create(dir.filePath(QStringLiteral("main2.db")), QStringLiteral("prova"));
    for (const char* f : {"/data/db/models_schema.sql", "/data/db/models_data.sql"})
        fresco->executeScript(QString::fromUtf8(leggi(QStringLiteral(TAVIX_SOURCE_DIR) + QLatin1String(f))));
    Glob().DbPrincipale = fresco;
    ASSERT_TRUE(AccodaModelli());
    // Had the delete reached only the old main database, the model would come back here from the
    // personal one.
    EXPECT_EQ(CercaModello(*fresco, QStringLiteral("Modelli_eng"), QStringLiteral("Effimero"), QStringLiteral("ACME")),
              0);
}

// Save and Delete that the personal database refuses leave both databases
// and the window as they were: the model on screen, its caption, its
// commands and its unsaved changes. The next start shows the model stored
// before, once.
TEST_F(EditorTest, SaveAndDeleteThePersonalDatabaseRefusesChangeNothing)
{
    const QString pers = creaPersonale();
    frmModello* w = apri();
    rettangoloRaccordato(w, 60, 40, 5);
    salva(w, "Tenuto", "ACME");
    const int id = documento().IDCorrente;
    // The first model stored in an empty personal database gets this ID; later checks look for
    // exactly one row with it.
    ASSERT_EQ(id, 100000);
    w->optPagina[1]->setChecked(true);
    w->optPagina[0]->setChecked(true);
    ASSERT_TRUE(w->mnuModCancella->isEnabled());
    // A second figure, left unsaved: the stored model has one figure and the screen two, so a lost
    // change would show in the count.
    rettangoloRaccordato(w, 20, 20, 2);
    w->optPagina[0]->setChecked(true);
    ASSERT_TRUE(documento().Modificato);
    const QString titolo = w->windowTitle();

    // The same window goes through every kind of refusal in turn, so a state spoiled by one of
    // them also upsets the next.
    for (const test::RifiutoPersonale& r : test::kRifiutiPersonale) {
        SCOPED_TRACE(r.nome);
        // Both databases are captured in full, so a partly written save or delete is noticed in
        // any table compared, not only in the models.
        const QString mainPrima = contenuto(dbp()), persPrima = contenutoFile(pers);
        {
            // Lives only inside these braces: the refusal is over before the file is compared and
            // the restart is played.
            db::test::RefusingDatabase rifiuto(pers, QStringLiteral(";PWD=prova"), r.tipo);
            Glob().DbPersonale = rifiuto.connection();
            errori.clear();
            salva(w, "Tenuto", "ACME", id);
            // Exactly one error is expected. The assertion also stops the test before errori[0] is
            // read from an empty list.
            ASSERT_EQ(errori.size(), 1);
            EXPECT_TRUE(errori[0].startsWith(QStringLiteral("frmModello.SalvaModello\r\n")));
            EXPECT_TRUE(errori[0].contains(Mess(r.motivo))) << errori[0].toStdString();

            errori.clear();
            // Yes takes the delete past its question, so that it is the database that stops it.
            risposteBox = {QMessageBox::Yes};
            w->mnuModCancella_Click();
            ASSERT_EQ(errori.size(), 1);
            EXPECT_TRUE(errori[0].startsWith(QStringLiteral("frmModello.mnuModCancella_Click\r\n")));
            // The message must name the general failure, the file concerned and the particular
            // reason.
            for (const QString& parte : {Mess(MsgPersonaleNonScritto), pers, Mess(r.motivo)})
                EXPECT_TRUE(errori[0].contains(parte)) << errori[0].toStdString();
            EXPECT_EQ(contenuto(dbp()), mainPrima);
        }
        EXPECT_EQ(contenutoFile(pers), persPrima);
        EXPECT_EQ(documento().IDCorrente, id);
        EXPECT_EQ(documento().DescrCorrente, QStringLiteral("Tenuto"));
        EXPECT_TRUE(documento().modelloMostrato);
        EXPECT_TRUE(documento().Modificato);
        EXPECT_EQ(w->windowTitle(), titolo);
        EXPECT_EQ(figure(), 2);
        EXPECT_EQ(comandi(w), std::make_pair(true, true));

        ASSERT_TRUE(riavvia());
        // The restart rebuilds the main database from the personal one; equal contents mean that
        // the refused steps left no trace in either.
        EXPECT_EQ(contenuto(dbp()), mainPrima);
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM Modelli_eng WHERE ID = %1").arg(id)), 1);
    }

    // Writable again: the delete goes through, and the next start agrees.
    risposteBox = {QMessageBox::Yes, QMessageBox::No};  // delete: Yes; save the changes: No
    w->mnuModCancella_Click();
    EXPECT_EQ(righe(id), 0);
    EXPECT_FALSE(documento().modelloMostrato);
    ASSERT_TRUE(riavvia());
    EXPECT_EQ(righe(id), 0);
}

TEST_F(EditorTest, ClosingAsksOnlyWhenChangedAndAFailedSaveKeepsTheEditor)
{
    frmModello* w = apri();
    boxes.clear();
    documento().Modificato = false;
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(boxes.isEmpty());
    // The window object is still there after close(), but the engine's window is gone. Both
    // handles must be null so that nothing uses them afterwards.
    EXPECT_EQ(w->vista().hVecWindow, nullptr);
    EXPECT_EQ(w->documento().FinestraMotore, nullptr);

    frmModello* w2 = apri();
    rettangoloRaccordato(w2, 60, 40, 5);
    // This local hides the fixture's documento() from here on, which is why the lines below ask
    // w2->documento(). It holds the engine's active document, which must stay the same while the
    // closing is refused.
    const int documento = vlDocGetActive();
    risposteBox = {QMessageBox::Cancel};
    EXPECT_FALSE(w2->close());
    risposteBox = {QMessageBox::Yes};  // the description dialog is cancelled
    EXPECT_FALSE(w2->close());
    EXPECT_TRUE(w2->isVisible());
    EXPECT_EQ(vlDocGetActive(), documento);
    EXPECT_EQ(figure(), 1);
    EXPECT_TRUE(w2->documento().Modificato);
    risposteBox = {QMessageBox::No};
    EXPECT_TRUE(w2->close());
    EXPECT_FALSE(w2->documento().Modificato);
    // Only the accepted closing ends the engine's document, so another one, or none, is active
    // now.
    EXPECT_NE(vlDocGetActive(), documento);
}

TEST_F(EditorTest, AboutIsOneModelessBox)
{
    frmModello* w = apri();
    w->mnuHelpAbout_Click();
    frmAbout* a = frmModello::About();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(a->isModal());
    a->hide();
    w->mnuHelpAbout_Click();
    // The same pointer comes back: a hidden box is shown again and no second one is made.
    EXPECT_EQ(frmModello::About(), a);
    EXPECT_TRUE(a->isVisible());
    delete a;
}

TEST_F(EditorTest, ImportFromTheFiguresPageShowsTheFileOnTheOutlinePage)
{
    frmModello* w = apri();
    w->optPagina[1]->setChecked(true);
    const QString file = dir.filePath(QStringLiteral("annidato.dxf"));
    scrivi(file, test::dxfprova::dxfAnnidato());
    // Stands in for the file dialog. The lambda holds file by reference, so the presenter is taken
    // away again before the test ends.
    ui::SetOpenFilePresenter([&file](const ui::OpenFileRequest&) { return file; });
    boxes.clear();
    w->mnuFiImport_Click();
    ui::SetOpenFilePresenter({});
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    EXPECT_EQ(w->windowTitle(), Mess(46) + u':' + file);
    EXPECT_TRUE(w->optPagina[0]->isChecked());
    EXPECT_EQ(pagina(), 1);
    EXPECT_EQ(layerAttivo(), QStringLiteral("0"));
    // An imported drawing brings entities to the outline page but no entries in the figure list.
    EXPECT_EQ(figure(), 0);
    EXPECT_TRUE(documento().Modificato);
    // The switch to the outline page ran: Copia on, Cancella off for a new model.
    EXPECT_EQ(comandi(w), std::make_pair(true, false));
    EXPECT_EQ(Grafica::EntitaPagina().size(), 7u);
}

// Properties and Delete on a figure reach the figure list through the handler.
TEST_F(EditorTest, TheHandlerEditsAndDeletesFigures)
{
    frmModello* w = apri();
    w->optPagina[1]->setChecked(true);
    figure_.cerchi.push_back({30, 30, 0});
    w->Toolbar1_ButtonClick(QStringLiteral("Cerchio"));
    ASSERT_EQ(figure(), 1);
    const int ins = documento().Primitive[1].EntIns;
    figure_.cerchi.push_back({20, 30, 0});
    // Properties returns 1 and the deletion below returns 0; callers of the handler may depend on
    // the difference.
    EXPECT_EQ(Grafica::DwgProcModelli(w->documento(), w, Grafica::msg::EntProprieta, 0, ins, 0, 0, nullptr), 1);
    ASSERT_EQ(figure_.cerchiVisti.size(), 2u);
    // The second dialog was opened with the figure's current diameter, 30; its answer, 20, is then
    // written to the same entry.
    EXPECT_EQ(figure_.cerchiVisti[1].Diam, 30);
    EXPECT_EQ(documento().Primitive[1].Diam, 20);
    // Read again after the edit, because the figure may now be drawn by another entity than ins.
    const int nuovo = documento().Primitive[1].EntIns;
    EXPECT_EQ(Grafica::DwgProcModelli(w->documento(), w, Grafica::msg::EntCancella, 0, nuovo, 0, 0, nullptr), 0);
    EXPECT_EQ(figure(), 0);
    (void)w;
}

// The Inserisce menu runs the engine's drawing commands, in this order.
TEST_F(EditorTest, InserisceCarriesTheSeventeenDrawingCommands)
{
    frmModello* w = apri();
    std::vector<int> codici;
    // A std::function, because the lambda has to call itself. It goes down into each submenu where
    // it meets it, so the codes come out in menu order; entries without a "codice" property are
    // passed over.
    std::function<void(QMenu*)> visita = [&](QMenu* m) {
        for (QAction* a : m->actions()) {
            if (a->menu())
                visita(a->menu());
            else if (a->property("codice").isValid())
                codici.push_back(a->property("codice").toInt());
        }
    };
    ASSERT_GE(w->menus().size(), 3);
    visita(w->menus()[2]);
    const std::vector<int> attesi = {cad::cmd::Line,           cad::cmd::Polyline,       cad::cmd::CircleCentreRadius,
                                     cad::cmd::Circle2Points,  cad::cmd::Circle3Points,  cad::cmd::ArcCentreStartEnd,
                                     cad::cmd::ArcStartEndMid, cad::cmd::ArcStartMidEnd, cad::cmd::Rectangle,
                                     cad::cmd::Text,           cad::cmd::DimHorizontal,  cad::cmd::DimVertical,
                                     cad::cmd::DimParallel,    cad::cmd::DimDiameter,    cad::cmd::DimRadial,
                                     cad::cmd::DimAngular,     cad::cmd::DimOrdinate};
    EXPECT_EQ(codici, attesi);
    EXPECT_EQ(w->menus()[2]->title(), Mess(111));
}

// Without a help file the fixed text is shown, whatever the language.
TEST_F(EditorTest, HelpWithoutAHelpFile)
{
    frmModello* w = apri();
    // An empty path stands for a missing help file.
    Glob().FileHelp.clear();
    boxes.clear();
    w->mnuHelpIndex_Click();
    EXPECT_EQ(boxes, QStringList{NoHelpFileText()});
}
