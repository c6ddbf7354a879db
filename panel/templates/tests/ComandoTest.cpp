/*
 * Runs the template command from model choice to inserted copies, with scripted answers in place
 * of its two dialogs, and checks the drawing and the panel record that result. ScriptedDialogs
 * takes model choices from a queue and passes the placement to a function: Fissa gives a fixed
 * answer, Dialogo works the real frmInsMaschera. The fixture installs the script before each test
 * and removes it afterwards. A test queues choices with scegli, runs the command and reads the
 * copies back with inserti. The engine is one shared instance, so the vl calls here see what the
 * command drew.
 */
#include "numeric_entry/MyText.h"
#include "panel/templates/ComandoMaschera.h"
#include "panel/templates/MaschereDisegno.h"
#include "panel/templates/frmInsMaschera.h"
#include "panel/templates/tests/TemplateFixture.h"
#include "platform/cad/Codes.h"
#include "tests/support/TestApp.h"

#include <QLabel>
#include <QLineEdit>

#include <deque>
#include <functional>

namespace tavix::test {
namespace {

using namespace tavix::panel;

// Answers the model chooser from a queue and hands the placement to a
// function (a fixed answer, or the real dialog driven by the test).
struct ScriptedDialogs : DialoghiMaschera {
    std::deque<SceltaModello> scelte;  // IndModello 0: cancelled
    // What the command offered as preselection at each call, cancelled calls included.
    std::vector<SceltaModello> preselezioni;
    // Left unset, it makes each placement count as cancelled.
    std::function<bool(const QString&, const Grafica::DocumentoPannello&, int, PosizioneMaschere&)> posizione;
    // The template index received by each placement, in call order.
    std::vector<int> iMask;
    int posizionamenti = 0;

    // A queued id of 0 is used up and cancels; an empty queue cancels too. In both cases s keeps
    // the value it came with.
    bool scegliModello(QWidget*, SceltaModello& s) override
    {
        // Recorded before s is overwritten, or the list would show the answers instead of the
        // preselections.
        preselezioni.push_back(s);
        if (scelte.empty() || scelte.front().IndModello == 0) {
            if (!scelte.empty())
                scelte.pop_front();
            return false;
        }
        s = scelte.front();
        scelte.pop_front();
        return true;
    }
    bool posiziona(QWidget*, const QString& descr, const Grafica::DocumentoPannello& d, int i,
                   PosizioneMaschere& p) override
    {
        ++posizionamenti;
        iMask.push_back(i);
        // Holds for every test that reaches the placement: the command must offer one copy,
        // whatever the count of the placement before.
        EXPECT_EQ(p.Ncopie, 1);
        return posizione ? posizione(descr, d, i, p) : false;
    }
};

// The position lists its values as X, Y, angle, dx, dy, copies, so {100, 100, 0, 50, 0, 4} is four
// copies, 50 apart in X, with no rotation.
std::function<bool(const QString&, const Grafica::DocumentoPannello&, int, PosizioneMaschere&)>
Fissa(PosizioneMaschere q)
{
    return [q](const QString&, const Grafica::DocumentoPannello&, int, PosizioneMaschere& p) {
        p = q;
        return true;
    };
}

// The real placement dialog, filled in and confirmed; false when it refused.
std::function<bool(const QString&, const Grafica::DocumentoPannello&, int, PosizioneMaschere&)> Dialogo(const char* x,
                                                                                                        const char* y)
{
    // The lambda keeps the two pointers and not the text, so x and y must outlive it; the string
    // literals passed by the tests do.
    return [x, y](const QString& descr, const Grafica::DocumentoPannello& d, int i, PosizioneMaschere& p) {
        frmInsMaschera f;
        f.Ncopie = p.Ncopie;
        f.lblMask->setText(descr);
        f.box = MascheraDi(d.Maschere, i);
        f.zona = d.Zona;
        // Runs after Ncopie is set, because it copies that field into its box. Form_Load and
        // cmdOk_Click are called directly, without exec(), so the test never waits for a user.
        f.Form_Load();
        f.txtX->setText(QString::fromLatin1(x));
        f.txtY->setText(QString::fromLatin1(y));
        f.cmdOk_Click();
        // When OK is refused, p stays as the command passed it.
        if (!f.Ok)
            return false;
        p.X = f.X;
        p.Y = f.Y;
        p.dx = f.dx;
        p.dy = f.dy;
        p.Angolo = f.Angolo;
        p.Ncopie = f.Ncopie;
        return true;
    };
}

class ComandoTest : public TemplateTest {
protected:
    void SetUp() override
    {
        TemplateTest::SetUp();
        SetDialoghiMaschera(&dialoghi);
    }
    void TearDown() override
    {
        // Taken out while dialoghi still exists, so the command is not left with a pointer to a
        // member of a fixture that is gone.
        SetDialoghiMaschera(nullptr);
        TemplateTest::TearDown();
    }
    void scegli(int id, const char* marca = "Generico", const char* descr = "Foro pulsante D22,5")
    {
        dialoghi.scelte.push_back({QString::fromLatin1(marca), id, QString::fromLatin1(descr)});
    }
    // The first call starts the walk and the later ones continue it until a negative handle. The
    // points come in the order of the walk, so comparing them with a list also checks the order of
    // the copies.
    static std::vector<std::pair<double, double>> inserti()
    {
        std::vector<std::pair<double, double>> out;
        for (int e = vlGetEntity(6, 0, 0); e >= 0; e = vlGetEntity(7, 0, 0))
            out.emplace_back(vlPropGetDbl(cad::prop::InsertX, e), vlPropGetDbl(cad::prop::InsertY, e));
        return out;
    }

    ScriptedDialogs dialoghi;
    ComandoMaschera comando;
};

TEST_F(ComandoTest, ARowOfFourHolesGoesOnLayer0)
{
    // Makes a layer other than 0 current, so the test shows that the copies go on layer 0 by the
    // command's doing and not by chance.
    const int altro = vlLayerAdd(QStringLiteral("Text"), 0.25, 0, 0);  // the current layer
    scegli(10001);
    dialoghi.posizione = Fissa({100, 100, 0, 50, 0, 4});
    comando.cmdMaschera_Click(nullptr, pannello);
    const std::vector<std::pair<double, double>> attesi{{100, 100}, {150, 100}, {200, 100}, {250, 100}};
    EXPECT_EQ(inserti(), attesi);
    for (int e = vlGetEntity(6, 0, 0); e >= 0; e = vlGetEntity(7, 0, 0))
        EXPECT_EQ(vlPropGetInt(cad::prop::EntLayer, e), vlLayerIndex(QStringLiteral("0"), 0));
    EXPECT_EQ(vlLayerIndex(QString(), 0), altro) << "the current layer stays";
    EXPECT_EQ(comando.IndModello, 10001);
    EXPECT_EQ(comando.Marca, QStringLiteral("Generico"));
    // Indices in Maschere start at 1, so the first template of a panel is 1.
    EXPECT_EQ(dialoghi.iMask, std::vector<int>{1});
    EXPECT_TRUE(pannello.Modificato);
    EXPECT_FALSE(pannello.SospendiModifiche);
}

TEST_F(ComandoTest, TheSameModelTwiceReusesItsBlockAndRecord)
{
    scegli(10001);
    scegli(10002);
    scegli(10001);
    dialoghi.posizione = Fissa({100, 100, 30, 0, 0, 1});
    for (int i = 0; i < 3; ++i)
        comando.cmdMaschera_Click(nullptr, pannello);
    // Three placements of two models leave two blocks and two records; the third goes back to
    // index 1.
    EXPECT_EQ(vlBlockCount(), 2);
    EXPECT_EQ(pannello.Maschere.size(), 2);
    EXPECT_EQ(dialoghi.iMask, (std::vector<int>{1, 2, 1}));
    // The last choice preselects the next one.
    ASSERT_EQ(dialoghi.preselezioni.size(), 3u);
    // The first call has no earlier choice to offer, hence 0.
    EXPECT_EQ(dialoghi.preselezioni[0].IndModello, 0);
    EXPECT_EQ(dialoghi.preselezioni[2].IndModello, 10002);
}

// Each placement is one undo step: one template, or the row of copies one
// OK placed, block and all. Undo takes back the last placement alone and
// redo brings it back.
TEST_F(ComandoTest, EachPlacementIsOneUndoStep)
{
    vlUndoClear();  // the panel as drawn is where undo starts
    scegli(10001);
    dialoghi.posizione = Fissa({100, 100, 0, 50, 0, 3});
    comando.cmdMaschera_Click(nullptr, pannello);
    scegli(10002, "Generico", "Finestra modulare 4 moduli 72x46");
    dialoghi.posizione = Fissa({300, 400, 0, 0, 0, 1});
    comando.cmdMaschera_Click(nullptr, pannello);
    using Inserti = std::vector<std::pair<double, double>>;
    const Inserti fila{{100, 100}, {150, 100}, {200, 100}};
    Inserti tutti = fila;
    tutti.emplace_back(300, 400);
    ASSERT_EQ(inserti(), tutti);
    ASSERT_EQ(vlBlockCount(), 2);

    ASSERT_EQ(vlExecute(cad::cmd::Undo), 1);
    // One undo removes the second placement with its block, and the row of three stays whole.
    EXPECT_EQ(inserti(), fila);
    EXPECT_EQ(vlBlockCount(), 1);
    ASSERT_EQ(vlExecute(cad::cmd::Redo), 1);
    EXPECT_EQ(inserti(), tutti);
    // After the redo both placements stand again, so it takes two undos to empty the drawing; the
    // second removes three copies and their block in one step.
    ASSERT_EQ(vlExecute(cad::cmd::Undo), 1);
    ASSERT_EQ(vlExecute(cad::cmd::Undo), 1);
    EXPECT_TRUE(inserti().empty());
    EXPECT_EQ(vlBlockCount(), 0);
    EXPECT_EQ(vlExecute(cad::cmd::Undo), 0) << "nothing before the first placement";
}

TEST_F(ComandoTest, CancellingTheModelChoiceChangesNothing)
{
    scegli(0);
    // An earlier choice is set, to show that cancelling does not overwrite it.
    comando.IndModello = 10003;
    comando.Marca = QStringLiteral("Generico");
    comando.cmdMaschera_Click(nullptr, pannello);
    EXPECT_EQ(dialoghi.posizionamenti, 0);
    EXPECT_EQ(vlBlockCount(), 0);
    EXPECT_FALSE(pannello.Modificato);
    EXPECT_EQ(comando.IndModello, 10003);
}

TEST_F(ComandoTest, CancellingThePlacementKeepsTheNewBlockAndMarksTheDrawing)
{
    scegli(10003);
    comando.cmdMaschera_Click(nullptr, pannello);  // posizione not set: cancelled
    EXPECT_EQ(dialoghi.posizionamenti, 1);
    EXPECT_EQ(vlBlockCount(), 1);
    EXPECT_TRUE(inserti().empty());
    // The block is made before the position is asked for, so the drawing has changed although no
    // copy was inserted.
    EXPECT_TRUE(pannello.Modificato);
}

TEST_F(ComandoTest, AModelWithoutDrawingStopsBeforeThePlacement)
{
    scegli(20001, "D'Arco", "Selettore");
    comando.cmdMaschera_Click(nullptr, pannello);
    EXPECT_EQ(dialoghi.posizionamenti, 0);
    EXPECT_FALSE(pannello.Modificato);
    // The choice is remembered even though this model gives nothing to place, and no error is
    // reported.
    EXPECT_EQ(comando.IndModello, 20001);
    EXPECT_TRUE(errori.isEmpty());
}

TEST_F(ComandoTest, AReopenedPanelTestsTheWholeBoxOfItsTemplates)
{
    // Dialogo creates a real widget, and Qt needs its application object first.
    app();
    // Place a hole, save the drawing, open it again: Maschere starts empty.
    scegli(10001);
    dialoghi.posizione = Fissa({100, 100, 0, 0, 0, 1});
    comando.cmdMaschera_Click(nullptr, pannello);
    const QString file = dir.filePath(QStringLiteral("pannello.vec"));
    ASSERT_EQ(vlFileSave(1, file), 1);
    // Engine and records are both emptied, so the size of the template can come only from the
    // block in the saved file.
    cad::Engine::instance().reset();
    pannello.Maschere.clear();
    vlFileNew(nullptr, QString());
    ASSERT_EQ(vlFileLoad(1, file), 1);
    EXPECT_EQ(inserti().size(), 1u);

    // x = 55: the insertion point is inside the zone but the hole is not.
    scegli(10001);
    // With a radius of 11.25 the hole would begin at 55 - 11.25 = 43.75, which is refused.
    dialoghi.posizione = Dialogo("55", "100");
    comando.cmdMaschera_Click(nullptr, pannello);
    EXPECT_EQ(prompts.messaggi, QStringList{Mess(69)});
    EXPECT_EQ(inserti().size(), 1u);
    EXPECT_EQ(vlBlockCount(), 1) << "the drawing's block is reused";
    ASSERT_EQ(pannello.Maschere.size(), 1);
    // The limit was recovered from the loaded block: a record holding only the insertion point
    // would have 0 here and let x = 55 through.
    EXPECT_DOUBLE_EQ(pannello.Maschere[1].Xmin, -11.25);

    // Where the whole hole fits, it is placed.
    prompts.messaggi.clear();
    scegli(10001);
    // Here the hole begins at 61.25 - 11.25 = 50, and the placement is accepted.
    dialoghi.posizione = Dialogo("61.25", "100");
    comando.cmdMaschera_Click(nullptr, pannello);
    EXPECT_TRUE(prompts.messaggi.isEmpty());
    EXPECT_EQ(inserti().size(), 2u);
}

TEST_F(ComandoTest, ABlockOfADxfPanelIsFoundWithoutRegardToCase)
{
    vlBlockBegin();
    vlAddCircle(0, 0, 11.25);
    // Stands for a block already in the drawing whose name differs from the command's own only in
    // case.
    vlBlockAdd(QStringLiteral("MASK_10001"), 0, 0);
    scegli(10001);
    dialoghi.posizione = Fissa({100, 100, 0, 0, 0, 1});
    comando.cmdMaschera_Click(nullptr, pannello);
    EXPECT_EQ(vlBlockCount(), 1);
    ASSERT_EQ(pannello.Maschere.size(), 1);
    // The record keeps the spelling found in the drawing, and the count above shows that no second
    // block was made.
    EXPECT_EQ(pannello.Maschere[1].NomeBlocco, QStringLiteral("MASK_10001"));
    EXPECT_EQ(inserti().size(), 1u);
}

}  // namespace
}  // namespace tavix::test

namespace tavix::test {
namespace {

// One command object serves two windows. Each window places a different model first; the two
// cancelled calls that follow change nothing and serve only to record which preselection each
// window is offered.
TEST_F(ComandoTest, EachPanelWindowKeepsItsOwnLastChoice)
{
    // Must come before the two widgets below, which cannot be created without the application
    // object.
    app();
    const auto comandoFinestra = ComandoMascheraDellaFinestra();
    QWidget a, b;
    dialoghi.posizione = Fissa({100, 100, 0, 0, 0, 1});
    scegli(10001);
    comandoFinestra(&a, pannello);
    scegli(10002, "Generico", "Finestra modulare 4 moduli 72x46");
    comandoFinestra(&b, pannello);
    scegli(0);
    comandoFinestra(&a, pannello);
    scegli(0);
    comandoFinestra(&b, pannello);
    ASSERT_EQ(dialoghi.preselezioni.size(), 4u);
    // Window a gets its own model back although b chose another one after it.
    EXPECT_EQ(dialoghi.preselezioni[2].IndModello, 10001);
    EXPECT_EQ(dialoghi.preselezioni[3].IndModello, 10002);
}

}  // namespace
}  // namespace tavix::test
