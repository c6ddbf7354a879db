// The engine calls the editor makes, with its values, and what its callers
// rely on: the document the load builds (pages, layers, styles, page
// colours) and the entity, block and property calls read back.

#include "core/ProgramPaths.h"
#include "models/editor/tests/EditorFixture.h"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

using namespace tavix;
using namespace tavix::modelli;
using test::EditorTest;

TEST_F(EditorTest, TheLoadBuildsTheTwoPageDocument)
{
    const int prima = vlDocGetActive();
    frmModello* w = apri();
    const int doc = vlDocGetActive();
    EXPECT_GT(doc, 0);
    EXPECT_NE(doc, prima);
    EXPECT_EQ(vlPageCount(), 2);
    EXPECT_EQ(vlPageIndex(QString(), 0), 1);

    // Layers: "0" first, "ModelliGenerati" with the first layer's width and red.
    const int zero = vlLayerIndex(QString(), 0);
    const int generati = vlLayerIndex(QStringLiteral("ModelliGenerati"), 0);
    ASSERT_GE(generati, 0);
    EXPECT_EQ(vlLayerIndex(QStringLiteral("0"), 0), zero);
    EXPECT_EQ(vlPropGetDbl(cad::prop::LayerWidth, generati), vlPropGetDbl(cad::prop::LayerWidth, zero));
    EXPECT_EQ(static_cast<unsigned>(vlPropGetInt(cad::prop::LayerColour, generati)), 0x80FF0000u);

    // Line styles: element 1 is the engine's default, named by message 264.
    const DocumentoModello& g = documento();
    ASSERT_GE(g.StiliLinee.size(), 2);
    EXPECT_EQ(g.StiliLinee[1].IndStile, vlStLineIndex(QString(), 0));
    EXPECT_EQ(g.StiliLinee[1].IDstile, 0);
    QString nome;
    vlPropGet(cad::prop::LineStyleName, g.StiliLinee[1].IndStile, nome);
    EXPECT_EQ(nome, Mess(264));

    // Text style: the program folder's simplex.shx, 408 and 412 off.
    const int ts = vlStTextIndex(QString(), 0);
    QString font;
    vlPropGet(cad::prop::TextStyleFont, ts, font);
    EXPECT_EQ(font, CurrentPaths().installDir + QStringLiteral("/simplex.shx"));
    EXPECT_EQ(vlPropGetInt(cad::prop::TextStyleFilled, ts), 0);
    EXPECT_EQ(vlPropGetInt(cad::prop::TextStyleByLines, ts), 0);

    // Dimension styles, by the table of values.
    const int predefinito = vlStDimIndex(QString(), 0);
    EXPECT_EQ(vlPropGetInt(cad::prop::DimDecimals, predefinito), 2);
    EXPECT_DOUBLE_EQ(vlPropGetDbl(cad::prop::DimRounding, predefinito), 0.01);
    const struct {
        const char* nome;
        double v603, v604, v605, v606, v610, v613;
    } stili[] = {{"Standard_X2", 6, 3.4, 2, 2, 4, 2}, {"Standard_X4", 12, 7, 4, 4, 8, 4}};
    for (const auto& s : stili) {
        const int i = vlStDimIndex(QString::fromLatin1(s.nome), 0);
        ASSERT_GE(i, 0) << s.nome;
        EXPECT_NE(i, predefinito);
        const std::pair<int, double> valori[] = {
            {cad::prop::DimArrowLength, s.v603}, {cad::prop::DimArrowHeight, s.v604},
            {cad::prop::DimExtOffset, s.v605},   {cad::prop::DimExtExtension, s.v606},
            {cad::prop::DimTextHeight, s.v610},  {cad::prop::DimTextGap, s.v613},
            {cad::prop::DimRounding, 0.01}};
        for (const auto& [p, v] : valori)
            EXPECT_DOUBLE_EQ(vlPropGetDbl(p, i), v) << s.nome << ' ' << p;
        EXPECT_EQ(vlPropGetInt(cad::prop::DimDecimals, i), 2) << s.nome;
    }

    // Page colours: each page keeps the one set while it was active.
    EXPECT_EQ(static_cast<unsigned>(vlPropGetInt(cad::prop::DocPageColour, doc)), 0x80FFFFFFu);
    w->optPagina[1]->setChecked(true);
    EXPECT_EQ(static_cast<unsigned>(vlPropGetInt(cad::prop::DocPageColour, doc)), 0x80D3D3D3u);
    w->optPagina[0]->setChecked(true);
    EXPECT_EQ(static_cast<unsigned>(vlPropGetInt(cad::prop::DocPageColour, doc)), 0x80FFFFFFu);
}

// The calls the editor, the stored drawings and the figure list make, with
// the values they pass, on the editor's document.
TEST_F(EditorTest, EntityBlockAndPropertyCallsReadBack)
{
    apri();
    std::vector<int> nuove;
    nuove.push_back(vlAddLine(0, 0, 10, 0));
    nuove.push_back(vlAddCircle(0, 0, 5));
    nuove.push_back(vlAddArc(0, 0, 5, 0, 90));
    nuove.push_back(vlAddArc3P(5, 0, 0, 5, -5, 0));
    nuove.push_back(vlAddRect(0, 0, 20, 10, 0, 0));
    vlPolylineBegin();
    vlVertex(0, 0);
    vlVertexR(10, 0, 2);
    vlVertex(10, 10);
    nuove.push_back(vlAddPolyline(7, 1));
    vlSetTextParam(2, 3.5);
    nuove.push_back(vlAddText(1, 1, QStringLiteral("Prova")));
    nuove.push_back(vlAddDimHor(0, 0, 10, 0, -5));
    nuove.push_back(vlAddDimVer(0, 0, 0, 10, -5));
    nuove.push_back(vlAddDimPar(0, 0, 10, 10, 3));
    nuove.push_back(vlAddDimAng(0, 0, 10, 0, 0, 10, 6));
    nuove.push_back(vlAddDimRad(0, 0, 5, 0, 2));
    nuove.push_back(vlAddDimDiam(0, 0, 5, 0));
    nuove.push_back(vlAddDimOrd(10, 10, 15, 15, 1));
    for (size_t i = 0; i < nuove.size(); ++i) {
        EXPECT_GE(nuove[i], 0) << i;
        EXPECT_EQ(vlPropGetInt(cad::prop::EntPage, nuove[i]), 1) << i;  // the active page
        EXPECT_EQ(Grafica::LayerOfEnt(nuove[i]), QStringLiteral("0")) << i;
    }
    EXPECT_EQ(std::set<int>(nuove.begin(), nuove.end()).size(), nuove.size());

    // Entity properties written and read back.
    const int e = nuove[0];
    const int generati = vlLayerIndex(QStringLiteral("ModelliGenerati"), 0);
    const int stile = documento().StiliLinee[documento().StiliLinee.size()].IndStile;
    const struct {
        int prop, valore;
    } interi[] = {{cad::prop::EntLayer, generati},
                  {cad::prop::EntLineStyle, stile},
                  {cad::prop::EntColour, 0x00123456},
                  {cad::prop::EntOwnColour, -1}};
    for (const auto& c : interi) {
        EXPECT_TRUE(vlPropPutInt(c.prop, e, c.valore)) << c.prop;
        if (c.prop == cad::prop::EntOwnColour)
            EXPECT_NE(vlPropGetInt(c.prop, e), 0);  // a flag: any true value reads as set
        else
            EXPECT_EQ(vlPropGetInt(c.prop, e), c.valore) << c.prop;
    }
    EXPECT_TRUE(vlPropPutInt(cad::prop::EntOwnColour, e, 0));
    EXPECT_EQ(vlPropGetInt(cad::prop::EntOwnColour, e), 0);
    EXPECT_TRUE(vlPropPutDbl(cad::prop::PolyRadius, nuove[5], 1.5));
    EXPECT_DOUBLE_EQ(vlPropGetDbl(cad::prop::PolyRadius, nuove[5]), 1.5);
    EXPECT_TRUE(vlPropPutInt(cad::prop::EntPage, e, 0));
    vlPageActive(0, 0);
    EXPECT_TRUE(vlEntValid(e));
    EXPECT_EQ(Grafica::EntitaPagina(), std::vector<int>{e});
    vlPageActive(0, 1);

    // Document: the grid flag.
    const int doc = vlDocGetActive();
    for (int v : {-1, 0}) {
        vlPropPutInt(cad::prop::GridShow, doc, v);
        EXPECT_EQ(vlPropGetInt(cad::prop::GridShow, doc) != 0, v != 0);
    }

    // Blocks: collected, defined, inserted, found by name, deleted.
    vlBlockBegin();
    vlAddCircle(0, 0, 3);
    const int blocco = vlBlockAdd(QStringLiteral("Prova"), 0, 0);
    ASSERT_GE(blocco, 0);
    EXPECT_EQ(vlBlockIndex(QStringLiteral("Prova"), 0), blocco);
    const int ins = vlAddBlockIns(blocco, 10, 20, 0, 1, 1);
    EXPECT_GE(ins, 0);
    EXPECT_EQ(std::find(nuove.begin(), nuove.end(), ins), nuove.end());
    EXPECT_TRUE(vlBlockDelete(blocco));
    EXPECT_LT(vlBlockIndex(QStringLiteral("Prova"), 0), 0);

    // Selection and erase: one entity, then the whole page.
    EXPECT_TRUE(vlErase(nuove[1]));
    EXPECT_FALSE(vlEntValid(nuove[1]));
    vlSelect(-1, -1);
    vlErase(-1);
    EXPECT_TRUE(Grafica::EntitaPagina().empty());
}
