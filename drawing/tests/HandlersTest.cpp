#include "drawing/Handlers.h"

#include "drawing/EngineWindows.h"
#include "drawing/EntityHelpers.h"
#include "drawing/tests/Fixture.h"
#include "drawing/tests/PanelFixture.h"
#include "platform/cad/Codes.h"
#include "platform/cad/EngineTexts.h"

#include <functional>

using namespace tavix;
using namespace tavix::Grafica;

namespace {

struct FakeModello : FinestraModello {
    std::vector<int> pagine, cancellate, modificate;
    QString caption = QStringLiteral("unchanged");
    QWidget* form() override { return nullptr; }
    void setCaption(const QString& c) override { caption = c; }
    QSize toolbar1Size() const override { return {}; }
    void mostraPagina(int p) override { pagine.push_back(p); }
    void deletePrimitiva(int e) override { cancellate.push_back(e); }
    void modificaPrimitiva(int e) override { modificate.push_back(e); }
};

// A panel window whose Move and Copy a test may drive; without a driver
// the engine runs them itself.
struct FakePannello : FinestraPannello {
    std::function<int()> driver;
    QWidget* form() override { return nullptr; }
    void setCaption(const QString&) override {}
    QSize toolbar1Size() const override { return {}; }
    void fileNew() override {}
    void fileOpen() override {}
    int spostaCopia() override { return driver ? driver() : 0; }
};

}  // namespace

class GraficaHandlersTest : public test::BridgeTest {
protected:
    // The panel window's handler over the fixture's panel document.
    int Pan(int m, int p1 = 0, int p2 = 0, double p3 = 0, double p4 = 0, const QString* p5 = nullptr)
    {
        return DwgProc(pannello, gestore, finestra, m, p1, p2, p3, p4, p5);
    }

    StatoGestore gestore;
    FakePannello finestra;

    // The model editor's handler over the editor's document and window.
    int Mod(int m, int p1 = 0, int p2 = 0)
    {
        return DwgProcModelli(modello, finestraModello, m, p1, p2, 0, 0, nullptr);
    }

    Documento modello;
    FinestraModello* finestraModello = nullptr;
};

TEST_F(GraficaHandlersTest, EngineTextsComeFromTheMessageFile)
{
    vlSetMsgHandler([this](int, int m, int p1, int p2, double p3, double p4, const QString* p5) {
        return Pan(m, p1, p2, p3, p4, p5);
    });
    cad::Engine& e = cad::Engine::instance();
    EXPECT_EQ(e.text(19001), Mess(9001));
    EXPECT_EQ(e.text(19001), QStringLiteral("Select objects"));
    EXPECT_EQ(LoadString(10259), 1);
    vlSetMsgHandler(
        [](int, int m, int p1, int, double, double, const QString*) { return m == msg::Testo ? LoadString(p1) : 0; });
    EXPECT_EQ(e.text(10259), Mess(259));
    EXPECT_EQ(e.text(259), Mess(259));
    // A text the message file lacks reaches the engine as its number, which
    // the engine takes as "none" and uses its own.
    EXPECT_EQ(e.text(19777), cad::builtinText(19777));
    EXPECT_EQ(Pan(msg::Testo, 10259), 1);
    EXPECT_EQ(Mod(msg::Testo, 10259), 1);
}

TEST_F(GraficaHandlersTest, ProtectionMatrixOfThePanelWindow)
{
    test::PanelDrawing p(pannello);
    struct Ent {
        const char* nome;
        int ent;
        bool protetta;
    };
    const Ent entita[] = {
        {"outline insert", p.outline, true}, {"zone line", p.zoneLine, true}, {"property text", p.propertyText, true},
        {"template insert", p.mask, false},  {"line on 0", p.line, false},    {"text", p.userText, false},
        {"dimension", p.dimension, false},
    };
    for (const Ent& e : entita) {
        SCOPED_TRACE(e.nome);
        for (bool sospese : {false, true}) {
            pannello.SospendiModifiche = sospese;
            for (int m : {msg::EntCancella, msg::EntCopia, msg::EntSposta})
                EXPECT_EQ(Pan(m, 0, e.ent), e.protetta && !sospese ? 1 : 0) << m << " " << sospese;
            EXPECT_EQ(Pan(msg::EntSeleziona, 0, e.ent), e.protetta ? 1 : 0) << "16 " << sospese;
        }
        pannello.SospendiModifiche = false;
        // 27 refuses the PANEL layer and the outline block, not the property text.
        const bool rifiuta27 = e.ent == p.outline || e.ent == p.zoneLine;
        EXPECT_EQ(Pan(msg::EntProprieta, 0, e.ent), rifiuta27 ? 1 : 0);
        // 162 and 163 look at P1's layer and P2's block.
        EXPECT_EQ(Pan(msg::PresaTrascina, e.ent, 0), e.ent == p.zoneLine || e.ent == p.propertyText ? 1 : 0);
        EXPECT_EQ(Pan(msg::PresaTrascina, 0, e.ent), e.ent == p.outline ? 1 : 0);
        EXPECT_EQ(Pan(msg::PresaFine, 0, e.ent), e.ent == p.outline ? 1 : 0);
    }
    EXPECT_EQ(Pan(msg::EntProprieta, 0, p.maniglia), 1);
    EXPECT_EQ(Pan(msg::MenuModifica, p.line, p.line), 1);
    EXPECT_EQ(Pan(msg::ChiusuraRichiesta), 1);
    EXPECT_EQ(Pan(77), 0);
}

TEST_F(GraficaHandlersTest, MoveAnnouncementsPrepareThePlacementCheck)
{
    test::PanelDrawing p(pannello);
    StatoGestore& s = gestore;
    EXPECT_EQ(Pan(msg::EntSposta, 0, p.line), 0);
    EXPECT_TRUE(s.VerificaPosizione);
    EXPECT_EQ(s.EntDaVerificare, -1);  // only texts are remembered here
    EXPECT_EQ(Pan(msg::EntSposta, 0, p.userText), 0);
    EXPECT_EQ(s.EntDaVerificare, p.userText);
    // A point with a placement pending: texts pass anywhere.
    EXPECT_EQ(Pan(msg::Punto, 0, 0, -1000, -1000), 0);
    EXPECT_FALSE(s.VerificaPosizione);
    EXPECT_TRUE(pannello.Modificato);

    // A pending placement of the template: out of the zone it is refused and stays pending.
    s.VerificaPosizione = true;
    s.EntDaVerificare = p.mask;
    pannello.Modificato = false;
    EXPECT_EQ(Pan(msg::Punto, 0, 0, 540, 100), 1);
    EXPECT_TRUE(s.VerificaPosizione);
    EXPECT_FALSE(pannello.Modificato);
    EXPECT_EQ(Pan(msg::Punto, 0, 0, 500, 100), 0);
    EXPECT_FALSE(s.VerificaPosizione);
    EXPECT_TRUE(pannello.Modificato);

    // 45 ends the selection and forgets the entity to check.
    s.VerificaPosizione = s.ComandoDisegno = s.SpostamentoInCorso = true;
    s.EntDaVerificare = p.mask;
    EXPECT_EQ(Pan(msg::FineSelezione), 0);
    EXPECT_FALSE(s.VerificaPosizione || s.ComandoDisegno || s.SpostamentoInCorso);
    EXPECT_EQ(s.EntDaVerificare, -1);
}

TEST_F(GraficaHandlersTest, DrawingCommandPointsStayInTheZone)
{
    test::PanelDrawing p(pannello);
    StatoGestore& s = gestore;
    EXPECT_EQ(Pan(msg::Punto, 0, 0, -500, 0), 0);  // no command: anything goes
    EXPECT_EQ(Pan(msg::ComandoInizia, cad::cmd::Line), 0);
    EXPECT_TRUE(s.ComandoDisegno);
    EXPECT_EQ(Pan(msg::Punto, 0, 0, 20, 100), 1);
    EXPECT_EQ(Pan(msg::Punto, 0, 0, 50, 40), 0);
    EXPECT_EQ(Pan(msg::ComandoFinisce, cad::cmd::Line), 0);
    EXPECT_FALSE(s.ComandoDisegno);
    for (int c : {cad::cmd::Line - 1, cad::cmd::Rectangle + 1, cad::cmd::Text, cad::cmd::Properties}) {
        Pan(msg::ComandoInizia, c);
        EXPECT_FALSE(s.ComandoDisegno) << c;
    }
    Pan(msg::ComandoInizia, cad::cmd::InsertBlock);
    EXPECT_TRUE(s.ComandoDisegno);
}

TEST_F(GraficaHandlersTest, NewTextsAndDimensionsGoToTheirLayers)
{
    test::PanelDrawing p(pannello);
    vlLayerActive(p.layer0);
    const int t = vlAddText(100, 100, QStringLiteral("x"));
    const int d = vlAddDimVer(0, 0, 0, 100, 20);
    const int l = vlAddLine(100, 100, 200, 100);
    EXPECT_EQ(Pan(msg::EntAggiunta, tipo::Testo, t), 0);
    EXPECT_TRUE(pannello.Modificato);
    pannello.Modificato = false;
    EXPECT_EQ(Pan(msg::EntAggiunta, tipo::QuotaLineare, d), 0);
    EXPECT_TRUE(pannello.Modificato);
    pannello.Modificato = false;
    EXPECT_EQ(Pan(msg::EntAggiunta, tipo::Linea, l), 0);
    EXPECT_TRUE(pannello.Modificato);
    EXPECT_EQ(LayerOfEnt(t), QStringLiteral("Text"));
    EXPECT_EQ(LayerOfEnt(d), QStringLiteral("Dimensions"));
    EXPECT_EQ(LayerOfEnt(l), QStringLiteral("0"));
}

TEST_F(GraficaHandlersTest, MissingTextLayerIsCreatedAndTheCurrentLayerKept)
{
    // A drawing from a DXF file has only its own layers.
    const int mine = vlLayerAdd(QStringLiteral("Mine"), 0.3, 0, 0);
    const int t = vlAddText(0, 0, QStringLiteral("x"));
    const int d = vlAddDimHor(0, 0, 10, 0, 5);
    Pan(msg::EntAggiunta, tipo::Testo, t);
    Pan(msg::EntAggiunta, 37, d);
    EXPECT_EQ(LayerOfEnt(t), QStringLiteral("Text"));
    EXPECT_EQ(LayerOfEnt(d), QStringLiteral("Dimensions"));
    EXPECT_EQ(vlLayerIndex(QString(), 0), mine);
}

TEST_F(GraficaHandlersTest, PropertyEdits)
{
    test::PanelDrawing p(pannello);
    StatoGestore& s = gestore;
    vlPropPutInt(cad::prop::DimOwnText, p.dimension, -1);
    vlPropPut(cad::prop::DimText, p.dimension, QStringLiteral("own"));
    EXPECT_EQ(Pan(msg::EntProprieta, 0, p.dimension), 0);
    EXPECT_EQ(s.QuotaInModifica, p.dimension);
    EXPECT_EQ(Pan(msg::Aggiornamento), 0);
    EXPECT_EQ(vlPropGetInt(cad::prop::DimOwnText, p.dimension), 0);
    EXPECT_EQ(s.QuotaInModifica, 0);
    EXPECT_TRUE(pannello.Modificato);

    // A handle of the cabinet edited out of the zone: told, not moved back.
    EXPECT_EQ(Pan(msg::EntProprieta, 0, p.manigliaCasse), 0);
    EXPECT_EQ(s.EntInModifica, p.manigliaCasse);
    vlPropPutDbl(cad::prop::InsertY, p.manigliaCasse, 780);
    Pan(msg::Aggiornamento);
    EXPECT_EQ(prompts.messaggi, QStringList{Mess(259)});
    EXPECT_EQ(vlPropGetDbl(cad::prop::InsertY, p.manigliaCasse), 780);
    EXPECT_EQ(s.EntInModifica, 0);

    // A line of layer 0 inside the zone: nothing to say.
    EXPECT_EQ(Pan(msg::EntProprieta, 0, p.line), 0);
    EXPECT_EQ(s.EntInModifica, p.line);
    Pan(msg::Aggiornamento);
    EXPECT_EQ(prompts.messaggi.size(), 1);
    // The user's text is not layer 0: no check afterwards.
    EXPECT_EQ(Pan(msg::EntProprieta, 0, p.userText), 0);
    EXPECT_EQ(s.EntInModifica, 0);
}

TEST_F(GraficaHandlersTest, RotatedCutOutsAreCheckedWhenTheRotationEnds)
{
    test::PanelDrawing p(pannello);
    EXPECT_EQ(Pan(msg::EntRuota, 0, p.mask), 0);
    EXPECT_EQ(Pan(msg::EntRuota, 0, p.userText), 0);    // not layer 0
    vlPropPutDbl(cad::prop::InsertAngle, p.mask, 180);  // now (70, 40)-(100, 50)... inside
    Pan(msg::Aggiornamento);
    EXPECT_TRUE(prompts.messaggi.isEmpty());
    Pan(msg::EntRuota, 0, p.mask);
    vlPropPutDbl(cad::prop::InsertX, p.mask, 60);  // at 180 degrees: (30, 40)-(60, 50), out on the left
    Pan(msg::Aggiornamento);
    EXPECT_EQ(prompts.messaggi, QStringList{Mess(259)});
    Pan(msg::Aggiornamento);  // checked once
    EXPECT_EQ(prompts.messaggi.size(), 1);
}

TEST_F(GraficaHandlersTest, DragOutOfTheZoneAsks)
{
    test::PanelDrawing p(pannello);
    StatoGestore& s = gestore;
    // A protected entity cannot be gripped.
    vlSelect(-1, p.outline);
    EXPECT_EQ(Pan(msg::PresaInizio, p.outline, p.outline, 10, 10), 1);
    EXPECT_EQ(cad::Engine::instance().active()->selectionCount(), 0);
    EXPECT_EQ(Pan(msg::PresaInizio, p.userText, p.userText, 10, 10), 0);  // not layer 0
    EXPECT_FALSE(s.SpostamentoInCorso);
    EXPECT_EQ(Pan(msg::PresaFine, p.userText, p.userText, -900, 10), 0);

    // The cut-out dragged by (430, 0): the engine has moved it when it reports the end.
    EXPECT_EQ(Pan(msg::PresaInizio, p.mask, p.mask, 100, 50), 0);
    EXPECT_TRUE(s.SpostamentoInCorso);
    EXPECT_EQ(Pan(msg::Punto, 0, 0, 530, 50), 0);  // a drop point inside passes
    vlMove(p.mask, 430, 0);
    prompts.risposte.push_back(false);  // No: back where it was
    EXPECT_EQ(Pan(msg::PresaFine, p.mask, p.mask, 530, 50), 1);
    ASSERT_EQ(prompts.domande.size(), 1);
    EXPECT_EQ(prompts.domande[0], Mess(104) + u'\n' + Mess(258));
    EXPECT_EQ(vlPropGetDbl(cad::prop::InsertX, p.mask), 100);
    EXPECT_EQ(vlPropGetDbl(cad::prop::InsertY, p.mask), 50);
    EXPECT_FALSE(pannello.Modificato);

    Pan(msg::PresaInizio, p.mask, p.mask, 100, 50);
    vlMove(p.mask, 430, 0);
    prompts.risposte.push_back(true);  // Yes: it stays
    EXPECT_EQ(Pan(msg::PresaFine, p.mask, p.mask, 530, 50), 0);
    EXPECT_EQ(vlPropGetDbl(cad::prop::InsertX, p.mask), 530);
    EXPECT_TRUE(pannello.Modificato);

    // Inside the zone: no question.
    pannello.Modificato = false;
    Pan(msg::PresaInizio, p.mask, p.mask, 530, 50);
    vlMove(p.mask, -100, 100);
    EXPECT_EQ(Pan(msg::PresaFine, p.mask, p.mask, 430, 150), 0);
    EXPECT_EQ(prompts.domande.size(), 2);
    EXPECT_TRUE(pannello.Modificato);
}

TEST_F(GraficaHandlersTest, CommandsTakenOver)
{
    test::PanelDrawing p(pannello);
    StatoGestore& s = gestore;
    // Save: the program's (here the user cancels the dialog).
    EXPECT_EQ(Pan(msg::Esegui, cmd::Salva), 1);
    EXPECT_EQ(prompts.richieste.size(), 1u);
    // Move and Copy with the engine's own commands until the driver exists.
    EXPECT_EQ(Pan(msg::Esegui, cmd::Sposta), 0);
    EXPECT_FALSE(s.ComandoCopia);
    EXPECT_EQ(Pan(msg::Esegui, cmd::Copia), 0);
    EXPECT_TRUE(s.ComandoCopia);
    EXPECT_EQ(Pan(msg::Esegui, cad::cmd::Line), 0);

    // A driver that waits for the selection, then takes over.
    int chiamate = 0;
    finestra.driver = [&] {
        ++chiamate;
        if (gestore.ModoSpost == 100) {
            gestore.ModoSpost = 0;
            return 1;
        }
        gestore.ModoSpost = 100;
        return 0;
    };
    EXPECT_EQ(Pan(msg::Esegui, cmd::Sposta), 0);
    EXPECT_EQ(s.ModoSpost, 100);
    EXPECT_EQ(Pan(msg::FineSelezione), 1);
    EXPECT_EQ(chiamate, 2);
    EXPECT_EQ(Pan(msg::FineSelezione), 0);  // nothing pending
    // A Move abandoned before its selection leaves nothing pending.
    EXPECT_EQ(Pan(msg::Esegui, cmd::Copia), 0);
    EXPECT_EQ(s.ModoSpost, 100);
    Pan(msg::ComandoFinisce, cmd::Copia);
    EXPECT_EQ(s.ModoSpost, 0);
    EXPECT_EQ(Pan(msg::FineSelezione), 0);
    EXPECT_EQ(chiamate, 3);

    // The grid command leaves its origin at 0.
    vlPropPutDbl(cad::prop::GridOriginX, -1, 5);
    vlPropPutDbl(cad::prop::GridOriginY, -1, 7);
    EXPECT_EQ(Pan(msg::Eseguito, cmd::Griglia), 0);
    EXPECT_EQ(vlPropGetDbl(cad::prop::GridOriginX, -1), 0);
    EXPECT_EQ(vlPropGetDbl(cad::prop::GridOriginY, -1), 0);
}

TEST_F(GraficaHandlersTest, EngineErrorsAreShown)
{
    const QString testo = QStringLiteral("no room");
    EXPECT_EQ(Pan(msg::Errore, 1, 42, 0, 0, &testo), 1);
    EXPECT_EQ(Pan(msg::Errore, 2, 43), 1);
    EXPECT_EQ(Pan(msg::Errore, 4, 44), 1);
    ASSERT_EQ(prompts.messaggi.size(), 2);
    EXPECT_EQ(prompts.messaggi[0], QStringLiteral("Can't add object to drawing \nObject:42\nno room"));
    EXPECT_EQ(prompts.icone[0], Icona::Critica);
    EXPECT_EQ(prompts.messaggi[1], QStringLiteral("Can't delete object from drawing \nObject:43"));
    EXPECT_EQ(prompts.icone[1], Icona::Nessuna);
}

TEST_F(GraficaHandlersTest, ModelEditorFiguresPage)
{
    FakeModello f;
    finestraModello = &f;
    vlPageAdd(QString(), 0, 1, 0, 0);
    vlPageActive(0, 0);
    const int fig = vlAddCircle(0, 0, 5);
    for (int c = cad::cmd::DrawFirst; c <= cad::cmd::Text; c += 10)
        EXPECT_EQ(Mod(msg::Esegui, c), 1) << c;
    for (int c : {cad::cmd::Copy, cad::cmd::Move, cad::cmd::Rotate, cad::cmd::Rotate + 1, cad::cmd::EditLast,
                  cad::cmd::Explode})
        EXPECT_EQ(Mod(msg::Esegui, c), 1) << c;
    for (int c : {cad::cmd::Properties, cad::cmd::Erase, cad::cmd::MakeBlock, cad::cmd::InsertBlock, cad::cmd::ZoomAll})
        EXPECT_EQ(Mod(msg::Esegui, c), 0) << c;
    EXPECT_FALSE(modello.Modificato);
    EXPECT_EQ(Mod(msg::EntCancella, 0, fig), 0);
    EXPECT_EQ(f.cancellate, std::vector<int>{fig});
    EXPECT_TRUE(modello.Modificato);
    EXPECT_EQ(Mod(msg::EntSposta, 0, fig), 1);
    EXPECT_EQ(Mod(msg::EntProprieta, 0, fig), 1);
    EXPECT_EQ(f.modificate, std::vector<int>{fig});
    // New and Open belong to the panel window.
    EXPECT_EQ(Mod(msg::Esegui, cmd::Nuovo, 1), 0);
    EXPECT_EQ(Mod(msg::Esegui, cmd::Apri, 1), 0);
}

TEST_F(GraficaHandlersTest, ModelEditorOutlinePage)
{
    FakeModello f;
    finestraModello = &f;
    vlPageAdd(QString(), 0, 1, 0, 0);
    vlPageActive(0, 1);
    const int suZero = vlAddLine(0, 0, 1, 1);
    vlLayerAdd(QStringLiteral("ModelliGenerati"), 0.3, 0, 0);
    const int altro = vlAddLine(0, 0, 1, 1);
    EXPECT_EQ(Mod(msg::EntCancella, 0, suZero), 0);
    EXPECT_EQ(Mod(msg::EntSposta, 0, suZero), 0);
    EXPECT_EQ(Mod(msg::EntCancella, 0, altro), 1);
    EXPECT_EQ(Mod(msg::EntSposta, 0, altro), 1);
    EXPECT_EQ(prompts.messaggi, (QStringList{Mess(48), Mess(47)}));
    EXPECT_FALSE(modello.Modificato);
    modello.SospendiModifiche = true;
    EXPECT_EQ(Mod(msg::EntCancella, 0, altro), 0);
    EXPECT_TRUE(modello.Modificato);
    modello.Modificato = false;
    EXPECT_EQ(Mod(msg::Esegui, cad::cmd::Line), 0);
    EXPECT_FALSE(modello.Modificato);
    modello.SospendiModifiche = false;
    EXPECT_EQ(Mod(msg::Esegui, cad::cmd::Line), 0);
    EXPECT_TRUE(modello.Modificato);
    // Grip and menu messages read the entity from P2.
    for (int m : {msg::MenuModifica, msg::PresaTrascina, msg::PresaFine, msg::PresaInizio}) {
        EXPECT_EQ(Mod(m, altro, suZero), 0) << m;
        EXPECT_EQ(Mod(m, suZero, altro), 1) << m;
    }
    EXPECT_EQ(Mod(msg::EntProprieta, 0, altro), 1);
    EXPECT_EQ(Mod(msg::EntProprieta, 0, suZero), 0);
    EXPECT_TRUE(f.modificate.empty());
    EXPECT_EQ(Mod(msg::ChiusuraRichiesta), 1);

    // The page buttons follow the engine's page.
    EXPECT_EQ(Mod(msg::OggettoAttivo, 1, 0), 0);
    EXPECT_EQ(Mod(msg::OggettoAttivo, 1, 1), 0);
    EXPECT_EQ(Mod(msg::OggettoAttivo, 2, 0), 0);
    EXPECT_EQ(f.pagine, (std::vector<int>{0, 1}));
}

// Undo and redo: refused on the base-figures page, whose figure list they
// would not follow; on the outline page they run and mark the model changed.
TEST_F(GraficaHandlersTest, ModelEditorUndoOnlyOnTheOutlinePage)
{
    FakeModello f;
    finestraModello = &f;
    vlPageAdd(QString(), 0, 1, 0, 0);
    const struct {
        int pagina, risposta;
        bool modificato;
    } casi[] = {{0, 1, false}, {1, 0, true}};
    for (const auto& c : casi) {
        vlPageActive(0, c.pagina);
        for (int comando : {cad::cmd::Undo, cad::cmd::Redo}) {
            modello.Modificato = false;
            EXPECT_EQ(Mod(msg::Esegui, comando), c.risposta) << c.pagina << ' ' << comando;
            EXPECT_EQ(modello.Modificato, c.modificato) << c.pagina << ' ' << comando;
        }
    }
}
