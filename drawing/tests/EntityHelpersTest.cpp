/*
 * Tests the helpers that read and change entities of the active drawing: first queries on one
 * entity, then operations on a whole page, the selection and the block list. Each test builds a
 * PanelDrawing on the fixture's pannello and works with the entity ids it offers. Unknown ids give
 * 0 or an empty string, while unknown layer names add an entry to errori and change nothing.
 */
#include "drawing/EntityHelpers.h"

#include "drawing/tests/Fixture.h"
#include "drawing/tests/PanelFixture.h"
#include "platform/cad/Codes.h"

#include <cmath>

using namespace tavix;
using namespace tavix::Grafica;

class GraficaEntityHelpersTest : public test::BridgeTest {};

TEST_F(GraficaEntityHelpersTest, Queries)
{
    test::PanelDrawing p(pannello);
    EXPECT_EQ(TipoEnt(p.line), tipo::Linea);
    EXPECT_EQ(TipoEnt(p.mask), tipo::Blocco);
    EXPECT_EQ(TipoEnt(p.userText), tipo::Testo);
    EXPECT_EQ(TipoEnt(p.dimension), tipo::QuotaLineare);
    EXPECT_EQ(TipoEnt(-1), 0);
    EXPECT_EQ(TipoEnt(9999), 0);
    EXPECT_EQ(LayerOfEnt(p.zoneLine), QStringLiteral("Panel"));
    EXPECT_EQ(LayerOfEnt(p.line), QStringLiteral("0"));
    EXPECT_EQ(LayerOfEnt(-1), QString());
    EXPECT_EQ(NomeBloccoEnt(p.mask), QStringLiteral("Mask_10001"));
    EXPECT_EQ(NomeBloccoEnt(p.line), QString());
    EXPECT_EQ(NomeBloccoEnt(-1), QString());
    EXPECT_TRUE(EBloccoPannello(p.outline));
    EXPECT_FALSE(EBloccoPannello(p.mask));
    EXPECT_FALSE(EBloccoPannello(p.line));
    const int lower = vlAddBlockIns(test::PanelDrawing::Block(QStringLiteral("pannello_4"), 10, 10), 0, 0, 0, 1, 1);
    EXPECT_FALSE(EBloccoPannello(lower));
}

TEST_F(GraficaEntityHelpersTest, TemplateBoxTurnsExactly)
{
    test::PanelDrawing p(pannello);
    // The unturned box runs from 0 to 30 in x and from 0 to 10 in y, relative to the insertion
    // point (100, 50). A turn by 90 degrees maps (x, y) to (-y, x), so the corner (30, 10) lands
    // on (-10, 30).
    vlPropPutDbl(cad::prop::InsertAngle, p.mask, 90);
    const CaratteristicheBlocco c = CarattBlocco(p.mask, pannello.Maschere);
    EXPECT_EQ(c.nome, QStringLiteral("Mask_10001"));
    EXPECT_EQ(c.maschera, 1);
    EXPECT_EQ(c.X, 100);
    EXPECT_EQ(c.Y, 50);
    // Exact at multiples of 90 degrees: the shared rotation gives 0 and 1.
    EXPECT_EQ(c.Xmin, -10);
    EXPECT_EQ(c.Ymin, 0);
    EXPECT_EQ(c.Xmax, 0);
    EXPECT_EQ(c.Ymax, 30);

    vlPropPutDbl(cad::prop::InsertAngle, p.mask, 30);
    const CaratteristicheBlocco d = CarattBlocco(p.mask, pannello.Maschere);
    const double a = 30 * 3.14159265358979 / 180;
    // At 30 degrees the extremes come from different corners: (0, 10) gives Xmin -5, (30, 0) gives
    // Xmax about 25.98 and (30, 10) gives Ymax about 23.66.
    EXPECT_NEAR(d.Xmin, -10 * std::sin(a), 1e-12);
    EXPECT_NEAR(d.Xmax, 30 * std::cos(a), 1e-12);
    EXPECT_NEAR(d.Ymax, 30 * std::sin(a) + 10 * std::cos(a), 1e-12);
}

TEST_F(GraficaEntityHelpersTest, OtherBlocksGiveTheirDrawnBoxAndTheFirstTemplateWins)
{
    test::PanelDrawing p(pannello);
    const CaratteristicheBlocco m = CarattBlocco(p.maniglia, pannello.Maschere);
    EXPECT_EQ(m.maschera, 0);
    EXPECT_EQ(m.Xmin, 560);
    EXPECT_EQ(m.Ymin, 300);
    EXPECT_EQ(m.Xmax, 580);
    EXPECT_EQ(m.Ymax, 420);

    pannello.Maschere.resize(2);
    // Maschere counts from 1, so index 2 is valid after resize(2). The copy differs only in Xmax,
    // so a result of 30 instead of 99 shows that the first match is used.
    pannello.Maschere[2] = pannello.Maschere[1];
    pannello.Maschere[2].Xmax = 99;
    EXPECT_EQ(CarattBlocco(p.mask, pannello.Maschere).Xmax, 30);
}

TEST_F(GraficaEntityHelpersTest, PageWideOperationsReachEveryEntity)
{
    test::PanelDrawing p(pannello);
    const std::vector<int> prima = EntitaPagina();
    EsplodeTuttiIBlocchi();
    for (int e : EntitaPagina())
        EXPECT_NE(TipoEnt(e), tipo::Blocco);
    // The four block inserts go and their parts come, 16 in all, so the page gains 12 entities.
    EXPECT_EQ(EntitaPagina().size(), prima.size() - 4 + 16);

    CambiaLayerEntita(QStringLiteral("Text"));
    for (int e : EntitaPagina())
        EXPECT_EQ(LayerOfEnt(e), QStringLiteral("Text"));

    CambiaLayerEntita(QStringLiteral("NoSuchLayer"));
    EXPECT_EQ(errori.size(), 1);
    EXPECT_TRUE(errori.value(0).startsWith(QStringLiteral("Grafica.CambiaLayerEntita")));
    for (int e : EntitaPagina())
        EXPECT_EQ(LayerOfEnt(e), QStringLiteral("Text"));

    vlPageAdd(QString(), 0, 1, 0, 0);
    const int n = static_cast<int>(EntitaPagina().size());
    // The added page is not the active one, so entities moved to page 1 vanish from EntitaPagina()
    // until vlPageActive switches to it.
    SpostaEntitaSuPag(1);
    EXPECT_TRUE(EntitaPagina().empty());
    vlPageActive(0, 1);
    EXPECT_EQ(static_cast<int>(EntitaPagina().size()), n);
}

TEST_F(GraficaEntityHelpersTest, SelectionLayersAndBlocks)
{
    test::PanelDrawing p(pannello);
    SelezionaPerLayer(QStringLiteral("Panel"));
    EXPECT_EQ(cad::Engine::instance().active()->selection(), std::vector<int>{p.zoneLine});
    SetLayActiveByName(QStringLiteral("Dimensions"));
    // This call gives the index of the active layer; repeated below, it shows that a failed
    // SetLayActiveByName leaves the previous layer in force.
    EXPECT_EQ(vlLayerIndex(QString(), 0), p.dimensions);
    SetLayActiveByName(QStringLiteral("Nope"));
    EXPECT_EQ(vlLayerIndex(QString(), 0), p.dimensions);
    EXPECT_EQ(errori.size(), 1);

    EXPECT_EQ(vlBlockCount(), 4);
    CancellaTuttiIBlocchi();
    EXPECT_EQ(vlBlockCount(), 0);
    CancellaTuttiIBlocchi();  // none left: nothing happens
    EXPECT_EQ(vlBlockCount(), 0);
}
