// The battery window offscreen, its dialogs scripted: lists and battery
// edits, composition, the file commands, closing, the folder dialog and
// Send; with previews in build/battery-previews/.

#include "SmtpTestServer.h"
#include "battery/dispatch/ContoPosta.h"
#include "battery/dispatch/DispatchCommands.h"
#include "battery/dispatch/frmDatigen.h"
#include "battery/dispatch/frmMail.h"
#include "battery/frmBatteria.h"
#include "battery/frmDir.h"
#include "battery/tests/BatteryFixture.h"
#include "host/MessageBoxes.h"
#include "platform/cad/Engine.h"
#include "platform/cad/ui/Chrome.h"
#include "platform/cad/ui/EngineWindow.h"
#include "tests/support/Events.h"
#include "tests/support/TestApp.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <deque>

using namespace tavix;
using namespace tavix::batteria;

namespace {

// Creates the folder when it is missing, because saving a picture does not make one.
QString Anteprime()
{
    const QString c = QStringLiteral(TAVIX_PROGRAM_DIR "/../battery-previews");
    QDir().mkpath(c);
    return c;
}

// Runs the real window with its message boxes, open dialog and folder dialog replaced by functions
// that record the request and give a prepared answer. A test sets the answers first, then calls
// the window's handlers directly and looks at the lists, the battery and the drawing.
class Finestra : public batteria::test::BatteryTest {
protected:
    void SetUp() override
    {
        // Comes first because Qt needs its application object before a widget can be made.
        tavix::test::app();
        BatteryTest::SetUp();
        // Answers are taken from the front of risposte, one for each box, and the text is kept in
        // box. Once the queue is empty a box is answered with Ok, so a test that expects a
        // question has to queue its reply beforehand.
        ui::SetBoxPresenter([this](const ui::BoxRequest& r) {
            box << r.text;
            if (risposte.empty())
                return QMessageBox::Ok;
            const QMessageBox::StandardButton b = risposte.front();
            risposte.pop_front();
            return b;
        });
        ui::SetOpenFilePresenter([this](const ui::OpenFileRequest& r) {
            richiestaApri = r;
            return daAprire;
        });
        // An empty optional stands for a cancelled dialog. The count and the start folder are kept
        // so that a test can tell that the dialog was asked for, and where it would have opened.
        SetFolderPresenter([this](QWidget*, const QString& start) -> std::optional<QString> {
            ++cartelleChieste;
            inizioCartella = start;
            return cartellaScelta;
        });
        // Settings go to the scratch folder, so that the account written by the mail test stays
        // out of the user's own settings. TearDown puts a default store back.
        dispatch::ImpostazioniUtente() = settings::SettingsStore(path(QStringLiteral("config")));
        Glob().FileIni = path(QStringLiteral("zebo.INI"));
        // Four doors as the user saves them: 600, 800, 600 and 1800 high.
        a = SalvaPannello(QStringLiteral("A"), 1, 600, 2000, 0, QStringLiteral("Z-1"), QStringLiteral("Porta A"));
        b = SalvaPannello(QStringLiteral("B"), 1, 800, 2000, 0, QStringLiteral("Z-2"), QStringLiteral("Porta B"));
        c = SalvaPannello(QStringLiteral("C"), 1, 600, 2000, 0, QStringLiteral("Z-3"), QStringLiteral("Porta C"));
        d = SalvaPannello(QStringLiteral("D"), 1, 600, 1800, 0, QStringLiteral("Z-4"), QStringLiteral("Porta D"));
        // The one panel of type 2. The first type therefore lists four files and the second just
        // this one, which shows whether a change of type really lists again.
        SalvaPannello(QStringLiteral("R"), 2, 600, 2000);
        // Drops what the prompts recorded during this preparation, because some tests compare the
        // number of requests with an exact count.
        prompts.azzera();
    }
    void TearDown() override
    {
        // The window goes first, while the database, the settings and the engine it was opened on
        // are still in place. Deleting a null pointer does nothing, so a test that never opened a
        // window or already deleted it ends here too.
        delete w.data();
        // The functions set in SetUp hold a pointer to this fixture and must not outlive it.
        SetFolderPresenter({});
        ui::SetBoxPresenter({});
        ui::SetOpenFilePresenter({});
        dispatch::ImpostazioniUtente() = settings::SettingsStore();
        // Some tests install the front end; taking it out here keeps it from reaching the next
        // test.
        cad::Engine::instance().setFrontend(nullptr);
        BatteryTest::TearDown();
    }

    frmBatteria* apri()
    {
        w = new frmBatteria;
        w->resize(1200, 850);
        w->show();
        // Lets the show and resize events run, so that sizes and contents read afterwards are
        // those of the shown window.
        QCoreApplication::processEvents();
        return w;
    }
    void scegliFile(const QString& testo)
    {
        const auto trovati = w->lsvFiles->findItems(testo, Qt::MatchExactly);
        // The name must match one row exactly. An ASSERT in a helper leaves the helper alone: the
        // test that called it goes on after the failure is recorded.
        ASSERT_EQ(trovati.size(), 1) << testo.toStdString();
        w->lsvFiles->setCurrentItem(trovati.first());
        // Setting the current item is not a click, so the handler that a click would reach is
        // called by hand. scegliBatteria does the same for the battery's list.
        w->lsvFiles_ItemClick(trovati.first());
    }
    void inserisci(const QString& testo)
    {
        scegliFile(testo);
        w->cmdIns_Click();
    }
    void scegliBatteria(int riga)
    {
        // Rows count from 0 here, unlike Quadri, which counts from 1. A row past the end gives a
        // null item, caught by the next line.
        QTreeWidgetItem* i = w->lsvQuadri->topLevelItem(riga);
        ASSERT_NE(i, nullptr);
        w->lsvQuadri->setCurrentItem(i);
        w->lsvQuadri_ItemClick(i);
    }
    static QStringList righe(QTreeWidget* l, int colonna = 0)
    {
        QStringList t;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            t << l->topLevelItem(i)->text(colonna);
        return t;
    }
    QString abilitati() const
    {
        // One digit for each control, 1 when enabled: insert, remove, up, down, compose, send and
        // the Send menu entry. "0000111" thus means that the battery can be composed and sent, but
        // that nothing in either list can be acted on.
        return QStringLiteral("%1%2%3%4%5%6%7")
            .arg(w->cmdIns->isEnabled())
            .arg(w->cmdTogli->isEnabled())
            .arg(w->cmdUp->isEnabled())
            .arg(w->cmdDn->isEnabled())
            .arg(w->cmdComponi->isEnabled())
            .arg(w->cmdInvia->isEnabled())
            .arg(w->mnuSendTo->isEnabled());
    }
    // A composed battery of A, B, C saved as "Batt".
    void batteriaSalvata()
    {
        apri();
        inserisci(QStringLiteral("A_PO.tvx"));
        inserisci(QStringLiteral("B_PO.tvx"));
        inserisci(QStringLiteral("C_PO.tvx"));
        w->cmdComponi_Click();
        // The name has to be queued before the command that asks for it. From "Batt" the save
        // makes two files: the list Batt.zbt and the drawing Batt_ZBT.tvx, and it is the drawing
        // that NomeFile holds.
        prompts.nomi.push_back(progetti + QStringLiteral("/Batt"));
        w->mnuFiSaveAs_Click();
        ASSERT_EQ(w->batteria().NomeFile, progetti + QStringLiteral("/Batt_ZBT.tvx"));
    }
    int entita() const { return static_cast<int>(Grafica::EntitaPagina().size()); }

    // Becomes null by itself when the window is deleted, so the helpers and TearDown do not hold a
    // dangling pointer.
    QPointer<frmBatteria> w;
    QString a, b, c, d;
    QStringList box;
    std::deque<QMessageBox::StandardButton> risposte;
    ui::OpenFileRequest richiestaApri;
    QString daAprire;
    int cartelleChieste = 0;
    QString inizioCartella;
    std::optional<QString> cartellaScelta;
};

}  // namespace

TEST_F(Finestra, OpensOnTheFirstTypeWithItsPanels)
{
    apri();
    EXPECT_EQ(w->windowTitle(), Mess(235));
    EXPECT_EQ(w->txtCartella->text(), progetti);
    EXPECT_EQ(w->cmbPannelli->count(), 6);
    EXPECT_EQ(w->cmbPannelli->currentText(), Mess(401));
    // The battery's type number is 1000 more than the panel type: panels saved with type 1 belong
    // to 1001, and those of type 2 to 1002.
    EXPECT_EQ(w->batteria().IDpann, 1001);
    EXPECT_EQ(righe(w->lsvFiles), (QStringList{QStringLiteral("A_PO.tvx"), QStringLiteral("B_PO.tvx"),
                                               QStringLiteral("C_PO.tvx"), QStringLiteral("D_PO.tvx")}));
    // Row 1 is B, the second panel: column 1 shows its reference and column 2 its description.
    EXPECT_EQ(righe(w->lsvFiles, 1)[1], QStringLiteral("Z-2"));
    EXPECT_EQ(righe(w->lsvFiles, 2)[1], QStringLiteral("Porta B"));
    EXPECT_EQ(w->lsvFiles->headerItem()->text(1), Mess(202));
    EXPECT_EQ(abilitati(), QStringLiteral("0000000"));
    ASSERT_EQ(w->Documenti().size(), 1u);
    EXPECT_EQ(vlPropGetInt(cad::prop::GridShow, w->Documenti()[0]), 0);
    // The dimension styles are there as soon as the window opens, before anything is composed.
    EXPECT_GE(vlStDimIndex(QStringLiteral("Big"), 0), 0);
    EXPECT_TRUE(errori.isEmpty()) << errori.join(u'\n').toStdString();

    // Another type lists its own panels.
    w->cmbPannelli->setCurrentIndex(1);
    EXPECT_EQ(w->batteria().IDpann, 1002);
    EXPECT_EQ(righe(w->lsvFiles), QStringList{QStringLiteral("R_PO.tvx")});
}

// At the main window's first size (800 x 560) the window grows to a size
// at which its parts fit: every column as wide as its header and its entries
// while there is room, and the drawing no less than a third of the height.
TEST_F(Finestra, AtTheFirstSizeNoColumnIsCutAndTheDrawingHasRoom)
{
    cad::ui::installFrontend();
    // Longer texts than those of the doors from SetUp, so that the columns have something to be
    // too narrow for.
    SalvaPannello(QStringLiteral("pannello1"), 1, 600, 2000, 0, QStringLiteral("Z-2024-101"),
                  QStringLiteral("Porta anteriore sinistra"));
    w = new frmBatteria;
    // The window is made here and not through apri(), which would give it 1200 x 850.
    w->resize(800, 560);
    w->show();
    QCoreApplication::processEvents();
    inserisci(QStringLiteral("pannello1_PO.tvx"));
    inserisci(QStringLiteral("A_PO.tvx"));
    QCoreApplication::processEvents();
    w->grab().save(Anteprime() + QStringLiteral("/battery-first-size.png"));
    for (QTreeWidget* l : {w->lsvFiles, w->lsvQuadri}) {
        SCOPED_TRACE(l->objectName().toStdString());
        int somma = 0;
        int larghezze[3] = {};
        for (int c = 0; c < 3; ++c) {
            // The widths are noted before the loop below, because resizeColumnToContents changes
            // the very columns being measured.
            larghezze[c] = l->columnWidth(c);
            somma += larghezze[c];
        }
        // The sum is compared with the viewport and not with the list, whose width also takes in
        // its frame.
        EXPECT_EQ(somma, l->viewport()->width());  // the columns fill the list
        for (int c = 0; c < 3; ++c) {
            l->resizeColumnToContents(c);  // the wider of the header and the entries
            EXPECT_GE(larghezze[c], l->columnWidth(c)) << c;
        }
    }
    QWidget* disegno = w->vista().hVecWindow;
    ASSERT_NE(disegno, nullptr);
    EXPECT_GE(disegno->height(), w->height() / 3) << w->height();
    EXPECT_GE(w->width(), 800);
    // It still fits on a screen of 1024 x 768, taskbar and menu aside.
    EXPECT_LE(w->minimumHeight(), 680);
    EXPECT_LE(w->minimumWidth(), 1000);
}

TEST_F(Finestra, InsertRefuseMoveRemoveAndEnabling)
{
    apri();
    inserisci(QStringLiteral("A_PO.tvx"));
    // Insert goes off once the chosen file is in, while compose and send come on with the first
    // panel. Remove, up and down wait for a row of the battery to be chosen.
    EXPECT_EQ(abilitati(), QStringLiteral("0000111"));
    inserisci(QStringLiteral("B_PO.tvx"));
    inserisci(QStringLiteral("D_PO.tvx"));  // 200 mm lower: refused
    // D is 1800 high and the battery's first panel 2000. The refusal shows one message and leaves
    // the list alone, which is why C comes straight after B below.
    EXPECT_EQ(box, QStringList{Mess(236)});
    inserisci(QStringLiteral("C_PO.tvx"));
    EXPECT_EQ(righe(w->lsvQuadri),
              (QStringList{QStringLiteral("A_PO.tvx"), QStringLiteral("B_PO.tvx"), QStringLiteral("C_PO.tvx")}));
    EXPECT_FALSE(w->cmdIns->isEnabled());  // until another file is chosen
    w->lsvFiles->clearSelection();
    // With no file selected the handler must do nothing, even when it is called while the button
    // is off.
    w->cmdIns_Click();
    EXPECT_EQ(w->batteria().Quadri.size(), 3);

    scegliBatteria(2);
    // Up and down are both on, although the chosen row is the last one: the ends of the list are
    // dealt with in the move and not by disabling.
    EXPECT_EQ(abilitati(), QStringLiteral("0111111"));
    w->cmdUp_Click();
    EXPECT_EQ(righe(w->lsvQuadri),
              (QStringList{QStringLiteral("A_PO.tvx"), QStringLiteral("C_PO.tvx"), QStringLiteral("B_PO.tvx")}));
    // The selection follows the panel that moved, not the row. That is why cmdDn_Click below puts
    // C back at the end without a new choice.
    EXPECT_EQ(w->lsvQuadri->currentItem()->text(0), QStringLiteral("C_PO.tvx"));
    // After a move remove is off until a row is chosen again, while up and down stay on for
    // further moves.
    EXPECT_EQ(abilitati(), QStringLiteral("0011111"));
    w->cmdDn_Click();
    EXPECT_EQ(righe(w->lsvQuadri),
              (QStringList{QStringLiteral("A_PO.tvx"), QStringLiteral("B_PO.tvx"), QStringLiteral("C_PO.tvx")}));
    scegliBatteria(0);
    w->cmdUp_Click();  // the first stays first
    EXPECT_EQ(righe(w->lsvQuadri)[0], QStringLiteral("A_PO.tvx"));
    EXPECT_EQ(w->lsvQuadri->currentItem()->text(0), QStringLiteral("A_PO.tvx"));
    w->grab().save(Anteprime() + QStringLiteral("/battery-lists.png"));

    scegliBatteria(1);
    w->cmdTogli_Click();
    EXPECT_EQ(righe(w->lsvQuadri), (QStringList{QStringLiteral("A_PO.tvx"), QStringLiteral("C_PO.tvx")}));
    EXPECT_EQ(abilitati(), QStringLiteral("0011111"));
    // Each removal turns the remove button off again, so a row is chosen before the next one, as a
    // user would have to do.
    scegliBatteria(0);
    w->cmdTogli_Click();
    scegliBatteria(0);
    w->cmdTogli_Click();
    EXPECT_EQ(abilitati(), QStringLiteral("0000000"));
    // Inserting, moving and removing do not mark this battery as changed, since it was neither
    // composed nor saved.
    EXPECT_FALSE(w->batteria().Modificato);
}

TEST_F(Finestra, ATypeChangeOrTheFolderDialogEmptiesTheBattery)
{
    apri();
    // Fills the battery and chooses its row, so that six of the seven controls are on and a
    // listing that empties the battery has something to turn off.
    auto riempi = [this] {
        inserisci(QStringLiteral("A_PO.tvx"));
        scegliBatteria(0);
        ASSERT_EQ(abilitati(), QStringLiteral("0111111"));
    };
    riempi();
    w->cmbPannelli->setCurrentIndex(1);
    EXPECT_EQ(w->batteria().Quadri.size(), 0);
    EXPECT_EQ(w->lsvQuadri->topLevelItemCount(), 0);
    EXPECT_EQ(abilitati(), QStringLiteral("0000000"));

    w->cmbPannelli->setCurrentIndex(0);
    riempi();
    cartellaScelta = progetti;  // OK on the same folder: nothing changes
    w->cmdCartella_Click();
    EXPECT_EQ(cartelleChieste, 1);
    EXPECT_EQ(inizioCartella, progetti);
    EXPECT_EQ(w->batteria().Quadri.size(), 1);
    // The text in the box no longer matches the folder, so the same choice that changed nothing a
    // moment ago now lists again and empties the battery.
    w->txtCartella->setText(QStringLiteral("scritto a mano"));  // typed, then the dialog: listed again
    w->cmdCartella_Click();
    EXPECT_EQ(w->txtCartella->text(), progetti);
    EXPECT_EQ(w->batteria().Quadri.size(), 0);
    EXPECT_EQ(abilitati(), QStringLiteral("0000000"));

    riempi();
    ASSERT_TRUE(QDir(progetti).mkdir(QStringLiteral("altra")));
    cartellaScelta = progetti + QStringLiteral("/altra");
    w->cmdCartella_Click();
    EXPECT_EQ(Glob().PathProgetti, *cartellaScelta);
    EXPECT_EQ(w->txtCartella->text(), *cartellaScelta);
    // The new folder holds no panels, so the file list is empty along with the battery.
    EXPECT_EQ(w->lsvFiles->topLevelItemCount(), 0);
    EXPECT_EQ(w->batteria().Quadri.size(), 0);
    cartellaScelta.reset();  // Annulla
    w->cmdCartella_Click();
    EXPECT_EQ(Glob().PathProgetti, progetti + QStringLiteral("/altra"));
}

// What the window shows is what a save writes: a listing that empties the
// battery (another folder, another type) empties its drawing too. A saved
// battery then counts as changed, so that closing asks before its files
// are written over; an unsaved composition is asked about before the
// listing, and Cancel keeps the folder, the type and the battery.
TEST_F(Finestra, AListingThatEmptiesTheBatteryEmptiesItsDrawing)
{
    batteriaSalvata();
    const QString zbt = progetti + QStringLiteral("/Batt.zbt");
    const QString batt = w->batteria().NomeFile;
    // The bytes of both files as saved. They prove that closing with No writes nothing, and are
    // written back later to restore the battery for the next part.
    const QByteArray lista = leggi(zbt), disegno = leggi(batt);
    ASSERT_TRUE(QDir(progetti).mkdir(QStringLiteral("altra")));
    const QString altra = progetti + QStringLiteral("/altra");
    // The list and the drawing of the battery saved at zbt agree.
    const auto concordano = [&](int quadri) {
        // Starts over with a new window, so that what is checked comes from the files and not from
        // memory. The projects folder is set back first, because the steps before may have moved
        // it to the other folder.
        delete w.data();
        Glob().PathProgetti = progetti;
        apri();
        daAprire = zbt;
        w->mnuFiOpen_Click();
        EXPECT_EQ(w->batteria().Quadri.size(), quadri);
        // Both sides must be true or both false: a list with panels needs a drawing with entities,
        // and an empty list an empty drawing.
        EXPECT_EQ(entita() > 0, quadri > 0) << entita();
    };

    // Another folder: the list and the drawing empty; closing asks.
    cartellaScelta = altra;
    w->cmdCartella_Click();
    EXPECT_TRUE(box.isEmpty());
    EXPECT_EQ(w->batteria().Quadri.size(), 0);
    EXPECT_EQ(entita(), 0);
    // The saved battery now differs from its files, and this flag is what makes the closing below
    // ask.
    EXPECT_TRUE(w->batteria().Modificato);
    risposte = {QMessageBox::No};
    EXPECT_TRUE(w->close());
    EXPECT_EQ(box, QStringList{Mess(72)});
    EXPECT_EQ(leggi(zbt), lista);
    EXPECT_EQ(leggi(batt), disegno);

    // Ctrl+S after the change writes an empty list and an empty drawing.
    concordano(3);
    cartellaScelta = altra;
    w->cmdCartella_Click();
    // The battery still has its name, so this writes over the saved pair without asking for one.
    w->mnuFiSave_Click();
    EXPECT_FALSE(w->batteria().Modificato);
    concordano(0);
    scrivi(zbt, lista);
    scrivi(batt, disegno);

    // An unsaved composition: Cancel keeps everything, No lets the listing go on.
    concordano(3);
    // Composing marks the battery as changed, which is what makes the listings below ask first.
    w->cmdComponi_Click();
    const int composto = entita();
    ASSERT_GT(composto, 0);
    box.clear();
    risposte = {QMessageBox::Cancel};
    w->cmdCartella_Click();
    EXPECT_EQ(box, QStringList{Mess(72)});
    EXPECT_EQ(Glob().PathProgetti, progetti);
    EXPECT_EQ(w->batteria().Quadri.size(), 3);
    EXPECT_EQ(entita(), composto);
    risposte = {QMessageBox::Cancel};
    w->cmbPannelli->setCurrentIndex(1);
    // The user had already moved the list to the second type, so Cancel has to move it back to the
    // first.
    EXPECT_EQ(w->cmbPannelli->currentIndex(), 0);
    EXPECT_EQ(w->batteria().IDpann, 1001);
    EXPECT_EQ(righe(w->lsvQuadri).size(), 3);
    EXPECT_EQ(entita(), composto);
    risposte = {QMessageBox::No};
    w->cmbPannelli->setCurrentIndex(1);
    // One box for each of the three attempts: the folder, the type with Cancel and the type with
    // No. Moving the type list back after Cancel asks nothing more.
    EXPECT_EQ(box.size(), 3);
    EXPECT_EQ(w->batteria().Quadri.size(), 0);
    EXPECT_EQ(entita(), 0);
    EXPECT_TRUE(w->batteria().Modificato);
    w->mnuFiSave_Click();
    concordano(0);

    // A battery never saved has no files to protect: nothing to ask on closing.
    delete w.data();
    apri();
    inserisci(QStringLiteral("A_PO.tvx"));
    w->cmbPannelli->setCurrentIndex(1);
    // Emptied in the same way as above, but without a name or a composition, so it does not count
    // as changed.
    EXPECT_FALSE(w->batteria().Modificato);
    EXPECT_TRUE(errori.isEmpty()) << errori.join(u'\n').toStdString();
}

// A new battery is of the series last chosen (in the catalogue, or with a
// panel or a battery opened); an opened battery keeps its own and hands it on.
TEST_F(Finestra, ANewBatteryIsOfTheLastChosenSeries)
{
    const auto serie = [this] {
        const QStringList righe = QString::fromUtf8(leggi(progetti + QStringLiteral("/Batt.zbt"))).split(u'\n');
        return righe.value(27).trimmed();
    };
    // Set before the window is opened, since the new battery takes its series from here.
    Glob().UltimaSerie = 40;
    batteriaSalvata();
    EXPECT_EQ(serie(), QStringLiteral("40"));
    EXPECT_TRUE(w->close());

    // A different value, so that the 40 found after opening can only have come from the file.
    Glob().UltimaSerie = 7;
    apri();
    daAprire = progetti + QStringLiteral("/Batt.zbt");
    w->mnuFiOpen_Click();
    EXPECT_EQ(w->batteria().iSerie, 40);
    EXPECT_EQ(Glob().UltimaSerie, 40);
}

TEST_F(Finestra, ComposeSaveCloseAndOpenAgain)
{
    cad::ui::installFrontend();
    apri();
    inserisci(QStringLiteral("A_PO.tvx"));
    inserisci(QStringLiteral("B_PO.tvx"));
    inserisci(QStringLiteral("C_PO.tvx"));
    // Counted with the window already open, because the window has a document of its own.
    // Composing may open others for the panels but must leave none behind.
    const int docs = static_cast<int>(cad::Engine::instance().documents().size());
    w->cmdComponi_Click();
    EXPECT_TRUE(errori.isEmpty()) << errori.join(u'\n').toStdString();
    EXPECT_EQ(static_cast<int>(cad::Engine::instance().documents().size()), docs);
    EXPECT_EQ(vlDocGetActive(), w->Documenti()[0]);
    EXPECT_TRUE(w->batteria().Modificato);
    // Kept until the battery is opened again, when the loaded drawing must have just as many
    // entities.
    const int composto = entita();
    EXPECT_GT(composto, 12);
    QCoreApplication::processEvents();
    w->grab().save(Anteprime() + QStringLiteral("/battery-composed.png"));

    prompts.nomi.push_back(progetti + QStringLiteral("/Batt"));
    w->mnuFiSaveAs_Click();
    const QString batt = progetti + QStringLiteral("/Batt_ZBT.tvx");
    EXPECT_EQ(w->batteria().NomeFile, batt);
    EXPECT_TRUE(QFileInfo::exists(progetti + QStringLiteral("/Batt.zbt")));
    EXPECT_TRUE(QFileInfo::exists(batt));
    EXPECT_EQ(w->windowTitle(), batt);
    EXPECT_FALSE(w->batteria().Modificato);

    // Save as cancelled keeps the name and the caption.
    w->mnuFiSaveAs_Click();
    EXPECT_EQ(w->batteria().NomeFile, batt);
    EXPECT_EQ(w->windowTitle(), batt);

    EXPECT_TRUE(w->close());
    // The window object is still there after close(), so its battery can be read: the name is
    // gone, and no box was shown because everything had been saved.
    EXPECT_TRUE(w->batteria().NomeFile.isEmpty());
    EXPECT_TRUE(box.isEmpty());

    apri();
    // Chooses the other type on purpose, so that opening the battery has to bring back type 1001
    // along with its four files.
    w->cmbPannelli->setCurrentIndex(1);
    daAprire = progetti + QStringLiteral("/Batt.zbt");
    w->mnuFiOpen_Click();
    EXPECT_TRUE(errori.isEmpty()) << errori.join(u'\n').toStdString();
    EXPECT_EQ(richiestaApri.title, Mess(71));
    EXPECT_EQ(richiestaApri.folder, progetti);
    EXPECT_EQ(richiestaApri.defaultSuffix, QStringLiteral("zbt"));
    EXPECT_EQ(w->batteria().NomeFile, batt);
    EXPECT_EQ(w->windowTitle(), batt);
    EXPECT_EQ(w->batteria().IDpann, 1001);
    EXPECT_EQ(w->cmbPannelli->currentIndex(), 0);
    EXPECT_EQ(righe(w->lsvFiles).size(), 4);
    EXPECT_EQ(righe(w->lsvQuadri),
              (QStringList{QStringLiteral("A_PO.tvx"), QStringLiteral("B_PO.tvx"), QStringLiteral("C_PO.tvx")}));
    EXPECT_EQ(abilitati(), QStringLiteral("0000111"));
    EXPECT_EQ(entita(), composto);
    // The loaded drawing takes the place of the window's document instead of being added beside
    // it.
    EXPECT_EQ(w->Documenti().size(), 1u);
    EXPECT_EQ(vlDocGetActive(), w->Documenti()[0]);
    EXPECT_FALSE(w->batteria().Modificato);
}

TEST_F(Finestra, JobDataCarryFromOneDocumentToTheNext)
{
    // A battery window starts from the job data last read or entered (a
    // panel's, say), and saves them with the battery.
    Glob().UltimoLavoro.Rif = QStringLiteral("Impianto 4");
    batteriaSalvata();
    EXPECT_EQ(w->batteria().Lavoro.Rif, QStringLiteral("Impianto 4"));
    EXPECT_TRUE(w->close());

    // Opening the battery hands its job data on.
    Glob().UltimoLavoro = DatiLavoro{};
    apri();
    EXPECT_EQ(w->batteria().Lavoro.Rif, QString());
    daAprire = progetti + QStringLiteral("/Batt.zbt");
    w->mnuFiOpen_Click();
    EXPECT_EQ(w->batteria().Lavoro.Rif, QStringLiteral("Impianto 4"));
    EXPECT_EQ(Glob().UltimoLavoro.Rif, QStringLiteral("Impianto 4"));
}

TEST_F(Finestra, OpenChangesNothingUnlessListAndDrawingBothLoad)
{
    batteriaSalvata();
    const QString batt = w->batteria().NomeFile;
    // Another battery, composed but not saved.
    scegliBatteria(0);
    w->cmdTogli_Click();
    w->cmdComponi_Click();
    ASSERT_TRUE(w->batteria().Modificato);
    // The document and its entity count are kept to show that a failed opening neither swaps the
    // drawing nor adds to it.
    const int doc0 = w->Documenti()[0];
    const int n = entita();
    // A mark that is in no file: if an opening that fails had already read the job data, this text
    // would be gone.
    w->batteria().Lavoro.Rif = QStringLiteral("in corso");
    // Checked after each opening that is given up. It covers the name, the flag, the job data, the
    // type, the list on screen and the document, so that none of them changes before the rest is
    // known to load.
    auto intatta = [&](const char* caso) {
        SCOPED_TRACE(caso);
        EXPECT_EQ(w->batteria().NomeFile, batt);
        EXPECT_TRUE(w->batteria().Modificato);
        EXPECT_EQ(w->batteria().Lavoro.Rif, QStringLiteral("in corso"));
        EXPECT_EQ(w->batteria().IDpann, 1001);
        EXPECT_EQ(w->batteria().Quadri.size(), 2);
        EXPECT_EQ(w->Documenti()[0], doc0);
        EXPECT_EQ(vlDocGetActive(), doc0);
        EXPECT_EQ(entita(), n);
        EXPECT_EQ(righe(w->lsvQuadri).size(), 2);
    };

    // Cancel at the question.
    daAprire = progetti + QStringLiteral("/Batt.zbt");
    risposte = {QMessageBox::Cancel};
    w->mnuFiOpen_Click();
    EXPECT_EQ(box, QStringList{Mess(72)});
    intatta("cancel");

    // A battery moved to another folder: its list names the old drawing.
    ASSERT_TRUE(QDir(progetti).mkdir(QStringLiteral("spostata")));
    const QString sp = progetti + QStringLiteral("/spostata/");
    ASSERT_TRUE(QFile::copy(progetti + QStringLiteral("/Batt.zbt"), sp + QStringLiteral("Batt.zbt")));
    ASSERT_TRUE(QFile::copy(batt, sp + QStringLiteral("Batt_ZBT.tvx")));
    daAprire = sp + QStringLiteral("Batt.zbt");
    // No lets the opening go on past the question, so that it is the list naming a drawing
    // elsewhere that stops it.
    risposte = {QMessageBox::No};
    w->mnuFiOpen_Click();
    intatta("moved");

    // A drawing that cannot be loaded: reported, and nothing changes.
    const QByteArray disegno = leggi(batt);
    // The list file is still good and only the drawing is spoilt, so the failure comes after the
    // list could already have been read.
    scrivi(batt, "rovinato");
    daAprire = progetti + QStringLiteral("/Batt.zbt");
    box.clear();
    risposte = {QMessageBox::No};
    w->mnuFiOpen_Click();
    // First the question about the changes, then the error. The second text must name the drawing
    // that failed.
    ASSERT_EQ(box.size(), 2);
    EXPECT_TRUE(box[1].startsWith(Mess(20201))) << box[1].toStdString();
    EXPECT_TRUE(box[1].contains(QStringLiteral("Batt_ZBT"))) << box[1].toStdString();
    intatta("unloadable");
    // The good drawing is put back for the last part, which opens this battery successfully.
    scrivi(batt, disegno);

    // Yes with a save that is cancelled stops the opening too.
    w->batteria().NomeFile.clear();
    risposte = {QMessageBox::Yes};
    w->mnuFiOpen_Click();
    EXPECT_TRUE(w->batteria().NomeFile.isEmpty());
    EXPECT_EQ(w->batteria().Quadri.size(), 2);
    EXPECT_TRUE(w->batteria().Modificato);
    w->batteria().NomeFile = batt;

    // A type no longer allowed: the lists stay, the battery's panels show.
    db_->execute(QStringLiteral("UPDATE MappaPannelli SET Batteria = 0 WHERE IDpann = 1"));
    // Deleted and not closed, so the changes still pending raise no question. The new window then
    // reads the altered map and starts on the second type.
    delete w.data();
    apri();
    ASSERT_EQ(w->cmbPannelli->currentText(), Mess(402));
    daAprire = progetti + QStringLiteral("/Batt.zbt");
    // The opening succeeds although type 1001 is no longer offered: the type list and the file
    // list stay on the second type, while the battery itself takes its type and its three panels
    // from the file.
    w->mnuFiOpen_Click();
    EXPECT_EQ(w->batteria().IDpann, 1001);
    EXPECT_EQ(w->cmbPannelli->currentText(), Mess(402));
    EXPECT_EQ(righe(w->lsvFiles), QStringList{QStringLiteral("R_PO.tvx")});
    EXPECT_EQ(righe(w->lsvQuadri).size(), 3);
}

TEST_F(Finestra, ClosingAsksAboutAnUnsavedComposition)
{
    apri();
    inserisci(QStringLiteral("A_PO.tvx"));
    w->cmdComponi_Click();
    risposte = {QMessageBox::Cancel};
    // close() returns false when the window refuses, so this shows that Cancel stopped it.
    EXPECT_FALSE(w->close());
    EXPECT_EQ(box, QStringList{Mess(72)});
    risposte = {QMessageBox::Yes};  // the save dialog cancelled: the window stays
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->batteria().Modificato);
    ASSERT_FALSE(w.isNull());
    risposte = {QMessageBox::No};
    // A name is set by hand to show that closing with No clears it along with the flag.
    w->batteria().NomeFile = QStringLiteral("qualcosa");
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(w->batteria().Modificato);
    EXPECT_TRUE(w->batteria().NomeFile.isEmpty());
    // One question for each attempt to close: Cancel, Yes and No.
    EXPECT_EQ(box.size(), 3);
}

TEST_F(Finestra, ATypeListWithoutAnAllowedRowIsReported)
{
    // No type may be put in a battery any more. The window still opens, reports one error that
    // names the method and leaves the type list empty.
    db_->execute(QStringLiteral("UPDATE MappaPannelli SET Batteria = 0"));
    apri();
    ASSERT_EQ(errori.size(), 1);
    EXPECT_TRUE(errori[0].startsWith(QStringLiteral("frmBatteria.RiempiePannelli"))) << errori[0].toStdString();
    EXPECT_EQ(w->cmbPannelli->count(), 0);
}

TEST_F(Finestra, SendNeverSavedAndCancelledSendsNothing)
{
    apri();
    inserisci(QStringLiteral("A_PO.tvx"));
    int dialoghi = 0;
    QTimer passo;
    // Sending would open modal dialogs, which block the test until they are closed. The timer
    // closes and counts them, so an unexpected one shows up in the count instead of hanging the
    // run.
    QObject::connect(&passo, &QTimer::timeout, [&] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            ++dialoghi;
            m->close();
        }
    });
    passo.start(20);
    w->mnuSendTo_Click();
    // A battery without a name is asked for one before sending. The cancelled prompt ends the
    // command: no dialog follows and no archive is written.
    EXPECT_EQ(prompts.richieste.size(), 1u);
    EXPECT_EQ(dialoghi, 0);
    EXPECT_TRUE(QDir(progetti).entryList({QStringLiteral("*.tvz")}).isEmpty());
}

TEST_F(Finestra, SendWithTheGeneralDataCancelledBuildsTheArchiveOnly)
{
    batteriaSalvata();
    bool datiVisti = false, mailVista = false;
    QTimer passo;
    // mnuSendTo_Click does not return while a dialog is open, but timers still fire inside the
    // dialog's event loop. This one looks every 20 ms at what is open and answers it.
    QObject::connect(&passo, &QTimer::timeout, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (auto* dg = qobject_cast<dispatch::frmDatigen*>(m)) {
            datiVisti = true;
            dg->reject();
        } else if (qobject_cast<dispatch::frmMail*>(m)) {
            mailVista = true;
            m->close();
        }
    });
    passo.start(20);
    w->mnuSendTo_Click();
    EXPECT_TRUE(datiVisti);
    EXPECT_FALSE(mailVista);
    // The archive is built before the general data are asked for, so it is there although the
    // sending was cancelled.
    EXPECT_TRUE(QFileInfo::exists(progetti + QStringLiteral("/Batt_ZBT.tvz")));
}

TEST_F(Finestra, SendMailsTheArchiveToTheFirm)
{
    using tavix::mail::testing::SmtpTestServer;
    SmtpTestServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    // The account points at the test server on this machine, without encryption and on the port
    // the server was given, so no mail leaves the computer.
    dispatch::ScriviConto(dispatch::ImpostazioniUtente(),
                          mail::MailAccount{QStringLiteral("127.0.0.1"), server.port(), mail::MailSecurity::None,
                                            QStringLiteral("mario@rossi.example"), QString()});
    Glob().MailDitta = QStringLiteral("ordini@zebo.example");
    Glob().Mittente = {"Mario",  "Rossi",  "Rossi Impianti", "Via Roma 1",         "20100", "Milano", "MI",
                       "Italia", "02 123", "02 456",         "mario@rossi.example"};
    batteriaSalvata();
    w->batteria().Lavoro.Data = QStringLiteral("05/03/2024");
    // 0 waits for the general data, 1 for the mail window, 2 means that sending has begun. The
    // timer keeps firing while a dialog is open, and the step keeps it from pressing the same
    // button twice.
    int fase = 0;
    bool inviato = false;
    QTimer passo;
    QObject::connect(&passo, &QTimer::timeout, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (fase == 0) {
            if (auto* dg = qobject_cast<dispatch::frmDatigen*>(m)) {
                dg->cmdOk_Click();
                fase = 1;
            }
        } else if (fase == 1) {
            if (auto* f = qobject_cast<dispatch::frmMail*>(m)) {
                fase = 2;
                EXPECT_EQ(f->Allegato, progetti + QStringLiteral("/Batt_ZBT.tvz"));
                // Connected before the send button is pressed, so that the result cannot be
                // missed. The mail window is closed from here, once the outcome is known, and that
                // lets mnuSendTo_Click return.
                QObject::connect(f, &dispatch::frmMail::invioTerminato, f, [&inviato, f](bool ok) {
                    inviato = ok;
                    f->reject();
                });
                f->cmdInvia_Click();
            }
        }
    });
    passo.start(20);
    // A last resort: if the sending never ends, the open dialog is closed after 30 seconds, and
    // the checks below fail instead of the test waiting for ever.
    QTimer::singleShot(30000, [] {
        if (QWidget* m = QApplication::activeModalWidget())
            m->close();
    });
    w->mnuSendTo_Click();
    passo.stop();
    EXPECT_EQ(fase, 2);
    EXPECT_TRUE(inviato);
    ASSERT_EQ(server.messages().size(), 1u);
    // Compared byte by byte with the file on disk, so the archive must survive the encoding of the
    // mail unchanged.
    EXPECT_EQ(server.attachment(1, QStringLiteral("Batt_ZBT.tvz")), leggi(progetti + QStringLiteral("/Batt_ZBT.tvz")));
    w->batteria().Modificato = false;
}

TEST_F(Finestra, FolderDialogPreview)
{
    ASSERT_TRUE(QDir(progetti).mkdir(QStringLiteral("Cantiere Nord")));
    ASSERT_TRUE(QDir(progetti).mkdir(QStringLiteral("Cantiere Sud")));
    const auto dialog = NuovoFrmDir(nullptr, progetti);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Cartella progetti"));
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("Ok"));
    EXPECT_EQ(dialog->labelText(QFileDialog::Reject), QStringLiteral("Annulla"));
    dialog->resize(640, 420);
    dialog->show();
    // The dialog lists a folder in the background: the picture waits for both.
    const auto* lista = dialog->findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_NE(lista, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([lista] { return lista->model()->rowCount(lista->rootIndex()) >= 2; },
                                tavix::test::kWaitLimitMs));
    dialog->grab().save(Anteprime() + QStringLiteral("/folder-dialog.png"));
    // Esc is Annulla; OK takes the folder open in the dialog.
    SetFolderPresenter({});
    // Set up before the dialog opens, because MostraFrmDir returns only once the dialog is closed.
    QTimer::singleShot(100, [] {
        if (auto* f = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            f->reject();
    });
    MostraFrmDir(nullptr);
    EXPECT_EQ(Glob().PathProgetti, progetti);
    QTimer::singleShot(100, [this] {
        if (auto* f = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            f->setDirectory(progetti + QStringLiteral("/Cantiere Sud"));
            // QFileDialog declares accept() as protected; through the base class, where it is
            // public, the same override is reached.
            static_cast<QDialog*>(f)->accept();
        }
    });
    MostraFrmDir(nullptr);
    EXPECT_EQ(Glob().PathProgetti, progetti + QStringLiteral("/Cantiere Sud"));
}

// The folder typed in the dialog's folder box is taken like a folder opened
// in it; a typed folder that does not exist, or a file, is named in a box
// and the dialog stays open. A folder only highlighted in the list is not
// taken.
TEST_F(Finestra, FolderTypedInTheFolderDialog)
{
    ASSERT_TRUE(QDir(progetti).mkdir(QStringLiteral("Cantiere Nord")));
    const QString altrove = path(QStringLiteral("Altrove"));
    ASSERT_TRUE(QDir().mkpath(altrove));
    const QString file = progetti + QStringLiteral("/Nota.txt");
    scrivi(file, "nota");
    // A message is a text, a line break and the full path: Mess(21605) for a folder that does not
    // exist, Mess(21606) for a file. In both cases the projects folder stays as it was.
    const struct {
        const char* caso;
        QString digitato;   // typed in the folder box
        QString cartella;   // PathProgetti afterwards
        QString messaggio;  // the box shown, empty for none
    } casi[] = {
        {"absolute path of an existing folder", altrove, altrove, {}},
        {"name of a folder in the open one",
         QStringLiteral("Cantiere Nord"),
         progetti + QStringLiteral("/Cantiere Nord"),
         {}},
        {"trailing slash", altrove + u'/', altrove, {}},
        {"folder that does not exist", path(QStringLiteral("Manca")), progetti,
         Mess(21605) + u'\n' + path(QStringLiteral("Manca"))},
        {"a file", file, progetti, Mess(21606) + u'\n' + file},
    };
    // Takes out the scripted answer from SetUp, so that the real dialog opens.
    SetFolderPresenter({});
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        Glob().PathProgetti = progetti;
        box.clear();
        bool apertoDopoOk = false;
        // Holds the loop's variables by reference, which works because MostraFrmDir stays open
        // until this has run and the round ends after it.
        QTimer::singleShot(100, [&] {
            auto* f = qobject_cast<FrmDir*>(QApplication::activeModalWidget());
            ASSERT_NE(f, nullptr);
            auto* casella = f->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(casella, nullptr);
            // As the user would: the dialog active, the folder box with the focus.
            f->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(f));
            casella->setFocus();
            ASSERT_TRUE(casella->hasFocus());
            auto* ok = f->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Open);
            ASSERT_NE(ok, nullptr);
            QTest::keyClicks(casella, c.digitato);
            // OK answers a click whatever was typed (enabled again after Qt's check).
            EXPECT_TRUE(QTest::qWaitFor([ok] { return ok->isEnabled(); }, tavix::test::kWaitLimitMs));
            QTest::mouseClick(ok, Qt::LeftButton);
            // Tells a refused entry from an accepted one: the dialog is still open only if OK was
            // refused.
            apertoDopoOk = f->isVisible();
            if (apertoDopoOk) {
                // Enter in the box answers the same.
                QTest::keyClick(casella, Qt::Key_Return);
                EXPECT_TRUE(f->isVisible());
            }
            if (apertoDopoOk)
                f->reject();
        });
        MostraFrmDir(nullptr);
        EXPECT_EQ(Glob().PathProgetti, c.cartella);
        EXPECT_EQ(apertoDopoOk, !c.messaggio.isEmpty());
        // A refused entry is tried twice, with OK and with Enter, so its message must appear
        // twice. An accepted one shows none.
        EXPECT_EQ(box, c.messaggio.isEmpty() ? QStringList() : (QStringList{c.messaggio, c.messaggio}));
    }

    // Highlighted only: the folder open in the dialog is taken.
    Glob().PathProgetti = progetti;
    QTimer::singleShot(100, [] {
        auto* f = qobject_cast<FrmDir*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        // Highlights a folder without opening it, so the folder taken must still be the one the
        // dialog started in.
        f->selectFile(QStringLiteral("Cantiere Nord"));
        f->accept();
    });
    MostraFrmDir(nullptr);
    EXPECT_EQ(Glob().PathProgetti, progetti);
}

// Open and Save carry the platform's keys, shown in the File menu, and the
// keys work wherever the focus is in the window: the folder box, a list or
// the drawing.
TEST_F(Finestra, OpenAndSaveAnswerTheirKeys)
{
    cad::ui::installFrontend();
    apri();
    const std::pair<QAction*, QKeySequence::StandardKey> voci[] = {{w->mnuFiOpen, QKeySequence::Open},
                                                                   {w->mnuFiSave, QKeySequence::Save}};
    for (const auto& [a, tasto] : voci) {
        // Without this check a platform with no keys for the command would pass, since the loop
        // below would have nothing to go through.
        ASSERT_FALSE(QKeySequence::keyBindings(tasto).isEmpty());
        for (const QKeySequence& k : QKeySequence::keyBindings(tasto))
            EXPECT_TRUE(a->shortcuts().contains(k)) << a->text().toStdString() << " " << k.toString().toStdString();
        EXPECT_TRUE(w->actions().contains(a));  // the keys work in the window, wherever its menus stand
    }
    QWidget* disegno = w->vista().hVecWindow;
    ASSERT_NE(disegno, nullptr);
    w->activateWindow();
    // Qt delivers a window's shortcuts only while that window is active, so the keys are held back
    // until it is.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    for (QWidget* fuoco : {static_cast<QWidget*>(w->txtCartella), static_cast<QWidget*>(w->lsvFiles), disegno}) {
        SCOPED_TRACE(fuoco->metaObject()->className());
        fuoco->setFocus();
        // Emptied in each round, otherwise the title left by the round before would satisfy the
        // check even if the key did nothing.
        richiestaApri = {};
        QTest::keyClick(fuoco, Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(richiestaApri.title, Mess(71));
        // The requests add up over the rounds, so one more than before is expected and not a fixed
        // number.
        const size_t salvataggi = prompts.richieste.size();
        QTest::keyClick(fuoco, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(prompts.richieste.size(), salvataggi + 1);  // the battery has no name yet: asked
    }
    w->close();
}
