/*
 * Checks how figures become the lines, arcs and circles of an outline, first as plain data and
 * then on a drawing page. The data tests turn figures into polygons, remove the sides that lie
 * inside other figures and build the outline from what is left. The fixture tests run the whole
 * regeneration against an engine document and look at the page, the layer, the command states and
 * the window asked for a progress indicator. Figures, polygons and their sides are all numbered
 * from 1.
 */
#include "models/core/Profilo.h"

#include "drawing/EntityHelpers.h"
#include "drawing/tests/support/DrawingFixture.h"
#include "drawing/tests/support/FrontendMuto.h"
#include "geometry/InnerSides.h"
#include "geometry/Polygons.h"
#include "models/core/DocumentoModello.h"
#include "models/core/FinestraModelli.h"
#include "models/core/tests/FigureProva.h"

#include <map>

#include <gtest/gtest.h>

using namespace tavix;
using namespace tavix::modelli;
using Tipo = EntitaProfilo::Tipo;
using test::cerchio;
using test::figura;

namespace {

std::vector<EntitaProfilo> profilo(const std::vector<Primitiva>& figure)
{
    // Slot 0 of both lists is a filler that keeps the numbering from 1. A figure that yields no
    // polygon is skipped, so a polygon's place in polys can differ from its figure's number.
    std::vector<Primitiva> figs(1);
    figs.insert(figs.end(), figure.begin(), figure.end());
    std::vector<Poligono> polys(1);
    for (int i = 1; i < static_cast<int>(figs.size()); ++i) {
        Poligono p;
        if (Georut::GeneraPoligono(figs[static_cast<size_t>(i)], i, p))
            polys.push_back(p);
    }
    Georut::EliminaLatiInterni(polys, figs);
    return CostruisciProfilo(polys, figs);
}

std::map<Tipo, int> conta(const std::vector<EntitaProfilo>& e)
{
    // Kinds that do not occur get no entry, so readers must test count() before at(), which throws
    // on a missing key.
    std::map<Tipo, int> n;
    for (const auto& x : e)
        n[x.tipo] += 1;
    return n;
}

}  // namespace

TEST(Profilo, OutlineTable)
{
    struct Caso {
        const char* nome;
        std::vector<Primitiva> figure;
        int linee, archi, cerchi;
    };
    // Worked cases: the chamfered rectangle has 4 sides and 4 cut corners, 8 lines. In the cross
    // each bar keeps 2 short ends, and its 2 long sides are cut in two by the other bar, so 2 + 4
    // = 6 lines a bar and 12 in all. The circle of diameter 5 lies wholly inside the rectangle and
    // disappears.
    const Caso casi[] = {
        {"none", {}, 0, 0, 0},
        {"one circle", {cerchio(5, 6, 20)}, 0, 0, 1},
        {"rectangle", {figura(2, 0, 0, 40, 20)}, 4, 0, 0},
        {"rounded rectangle", {figura(3, 0, 0, 40, 20, 4)}, 4, 4, 0},
        {"chamfered rectangle", {figura(4, 0, 0, 40, 20, 3)}, 8, 0, 0},
        {"triangle", {figura(5, 0, 0, 40, 20, 0, 0)}, 3, 0, 0},
        {"two overlapping circles", {cerchio(0, 0, 20), cerchio(10, 0, 20)}, 0, 3, 0},
        {"circle inside a rectangle", {figura(2, 0, 0, 40, 20), cerchio(0, 0, 5)}, 4, 0, 0},
        {"cross of two bars", {figura(2, 0, 0, 60, 10), figura(2, 0, 0, 10, 60)}, 12, 0, 0},
        {"corner of radius 0.005", {figura(3, 0, 0, 40, 20, 0.005)}, 4, 4, 0},
    };
    for (const Caso& c : casi) {
        const auto n = conta(profilo(c.figure));
        EXPECT_EQ(n.count(Tipo::Linea) ? n.at(Tipo::Linea) : 0, c.linee) << c.nome;
        EXPECT_EQ(n.count(Tipo::Arco3P) ? n.at(Tipo::Arco3P) : 0, c.archi) << c.nome;
        EXPECT_EQ(n.count(Tipo::Cerchio) ? n.at(Tipo::Cerchio) : 0, c.cerchi) << c.nome;
    }
}

TEST(Profilo, ACircleHasItsFiguresCentreAndRadius)
{
    // The figure takes a diameter, the outline entity a radius: 20 becomes 10.
    const auto e = profilo({cerchio(5, 6, 20)});
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].a[0], 5);
    EXPECT_EQ(e[0].a[1], 6);
    EXPECT_EQ(e[0].a[2], 10);
}

TEST(Profilo, ACornerArcRunsThroughTheEndOfIts32ndChord)
{
    // Sides 2 to 65 are the 64 chords of one corner. The 32nd is side 2 + 31 = 33, and its end is
    // the middle of the run, which gives the arc its second point. In a[], 0 is the start's x, 2
    // and 3 are the middle point and 4 is the end's x.
    const Primitiva r = figura(3, 0, 0, 40, 20, 4);
    Poligono p;
    ASSERT_TRUE(Georut::GeneraPoligono(r, 1, p));
    const auto e = profilo({r});
    // The first arc is the corner about C2, sides 2..65.
    const EntitaProfilo* arco = nullptr;
    for (const auto& x : e)
        if (x.tipo == Tipo::Arco3P && !arco)
            arco = &x;
    ASSERT_NE(arco, nullptr);
    EXPECT_EQ(arco->a[0], p.X1[2]);
    EXPECT_EQ(arco->a[2], p.X2[2 + 31]);
    EXPECT_EQ(arco->a[3], p.Y2[2 + 31]);
    EXPECT_EQ(arco->a[4], p.X2[65]);
}

TEST(Profilo, LoneAndZeroLengthSides)
{
    // A run of two chords is an arc through the end of the first; a lone
    // chord is a line; a side of no length is not drawn.
    std::vector<Primitiva> figs(2);
    // Only there for the polygon's IPrimitiva to refer to; the sides are put in by hand below.
    figs[1] = figura(2, 0, 0, 10, 10);
    std::vector<Poligono> polys(2);
    Poligono& p = polys[1];
    // Starts with no sides and just the filler at index 0, so the inserted sides take numbers 1 to
    // 4.
    p.IPrimitiva = 1;
    p.NLati = 0;
    p.X1 = p.Y1 = p.X2 = p.Y2 = {0};
    p.TipoLato = {0};
    // Sides 1 and 2 meet at (1, 0) and form the arc, whose middle point is therefore (1, 0). Side
    // 3 starts and ends at (2, 1) and vanishes. Side 4 begins away from the others, so it is alone
    // and becomes a line.
    Georut::InsSegInP(p, 1, 0, 0, 1, 0, Georut::SideChord);
    Georut::InsSegInP(p, 2, 1, 0, 2, 1, Georut::SideChord);
    Georut::InsSegInP(p, 3, 2, 1, 2, 1, Georut::SideStraight);
    Georut::InsSegInP(p, 4, 5, 5, 6, 6, Georut::SideChord);
    const auto e = CostruisciProfilo(polys, figs);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].tipo, Tipo::Arco3P);
    EXPECT_EQ(e[0].a[2], 1);
    EXPECT_EQ(e[0].a[3], 0);
    EXPECT_EQ(e[1].tipo, Tipo::Linea);
}

namespace {

struct FinestraRegistrata : FinestraModelli {
    // -1 means never called; a call stores 0 or 1, so a test can tell "disabled" from "not set".
    int copia = -1, cancella = -1;
    void selezionaPaginaProfilo() override {}
    void impostaTitolo(const QString&) override {}
    void abilitaComandi(bool c, bool d) override { copia = c, cancella = d; }
    void mostraPaginaAttiva() override {}
};

// Records on which engine window the progress indicators were asked for.
struct IndicatoriRegistrati : test::FrontendMuto {
    std::vector<cad::EngineWindow*> finestre;
    std::unique_ptr<cad::ProgressIndicator> createIndicator(cad::EngineWindow* w, const QString&) override
    {
        finestre.push_back(w);
        // No indicator is handed out; the request itself, a null window included, is all that gets
        // recorded.
        return nullptr;
    }
};

class GenModelloTest : public test::DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        // The outline page must come right after the document's first page, as the tests expect it
        // at index 1.
        vlPageAdd(QStringLiteral("Profilo"), 0, 0, 297, 210);
        vlLayerAdd(QStringLiteral("ModelliGenerati"), 0, 0, 0);
    }
    DocumentoModello modello;
};

}  // namespace

TEST_F(GenModelloTest, DrawsTheOutlineAndSetsTheCommandStates)
{
    modello.Primitive.push_back(figura(2, 0, 0, 60, 10));
    modello.Primitive.push_back(figura(2, 0, 0, 10, 60));
    // A block named Modello is planted beforehand, to show that the regeneration leaves none
    // behind.
    vlBlockBegin();
    vlAddLine(0, 0, 1, 1);
    vlBlockAdd(QStringLiteral("Modello"), 0, 0);
    FinestraRegistrata f;
    // IDs from 100000 are the user's models, for which delete is enabled; 10004 further down is
    // below that and turns it off.
    modello.IDCorrente = 100000;
    RigeneraProfilo(modello, &f);
    EXPECT_EQ(vlPageIndex(QString(), 0), 1);
    int linee = 0;
    for (int ent : Grafica::EntitaPagina()) {
        EXPECT_EQ(Grafica::LayerOfEnt(ent), QStringLiteral("ModelliGenerati"));
        linee += Grafica::TipoEnt(ent) == Grafica::tipo::Linea;
    }
    EXPECT_EQ(linee, 12);
    EXPECT_LT(vlBlockIndex(QStringLiteral("Modello"), 0), 0);
    EXPECT_FALSE(modello.SospendiModifiche);
    EXPECT_EQ(f.copia, 1);
    EXPECT_EQ(f.cancella, 1);

    // A second generation replaces the first.
    modello.IDCorrente = 10004;
    RigeneraProfilo(modello, &f);
    EXPECT_EQ(static_cast<int>(Grafica::EntitaPagina().size()), 12);
    EXPECT_EQ(f.cancella, 0);
}

// Without a progress of its own, the removal of inner sides shows the
// engine's indicator on the document's engine window (none without one).
TEST_F(GenModelloTest, TheIndicatorGoesOnTheDocumentsEngineWindow)
{
    modello.Primitive.push_back(figura(2, 0, 0, 60, 10));
    modello.Primitive.push_back(figura(2, 0, 0, 10, 60));
    IndicatoriRegistrati fe;
    // Serves only as a recognisable non-null address; the recorder stores and compares the pointer
    // and never reads through it.
    auto* finestra = reinterpret_cast<cad::EngineWindow*>(&fe);
    cad::Engine::instance().setFrontend(&fe);
    // The cast on nullptr gives both elements the same type, without which the list could not be
    // deduced.
    for (cad::EngineWindow* w : {finestra, static_cast<cad::EngineWindow*>(nullptr)}) {
        modello.FinestraMotore = w;
        FinestraRegistrata f;
        RigeneraProfilo(modello, &f);
    }
    // The front end is a local object, so the engine must let go of it before the test ends.
    cad::Engine::instance().setFrontend(nullptr);
    EXPECT_EQ(fe.finestre, (std::vector<cad::EngineWindow*>{finestra, nullptr}));
    // 12 and not 24: the second pass replaced the lines of the first.
    EXPECT_EQ(static_cast<int>(Grafica::EntitaPagina().size()), 12);
}

TEST_F(GenModelloTest, NoFiguresDrawNothingButSetTheStates)
{
    FinestraRegistrata f;
    RigeneraProfilo(modello, &f);
    EXPECT_TRUE(Grafica::EntitaPagina().empty());
    EXPECT_EQ(f.copia, 1);
    EXPECT_EQ(f.cancella, 0);
}
