/*
 * These tests follow a template from its database rows to a block in the drawing. buildTemplate
 * turns rows into a list of entities and a bounding box without touching the engine, so its tests
 * mostly use rows made by hand. CreaBlocco then reads a model's rows, builds the engine block and
 * appends a record to Maschere, and its tests check the engine's state after success and after
 * failure. The last test goes the other way and rebuilds the records from the blocks already in a
 * drawing.
 */
#include "panel/templates/TemplateBlock.h"

#include "geometry/Georut.h"
#include "panel/templates/MaschereDisegno.h"
#include "panel/templates/tests/TemplateFixture.h"
#include "platform/cad/Codes.h"

#include <cmath>

namespace tavix::test {
namespace {

using namespace tavix::panel;
using E = EntitaMaschera;

constexpr double kPi = Georut::Pi;

// The meaning of the numbered parameters depends on TipoEnt, so each helper below fills in the
// columns that its own kind reads.
RigaGrafica Riga(int tipo)
{
    RigaGrafica r;
    r.IDmodello = 1;
    r.TipoEnt = tipo;
    return r;
}
RigaGrafica Cerchio(double x, double y, double r)
{
    RigaGrafica c = Riga(24);
    c.X1 = x;
    c.Y1 = y;
    c.dparam1 = r;
    return c;
}
RigaGrafica Linea(double x1, double y1, double x2, double y2)
{
    RigaGrafica l = Riga(22);
    l.X1 = x1;
    l.Y1 = y1;
    l.X2 = x2;
    l.Y2 = y2;
    return l;
}
// x and y are the centre, not a corner, and the rotation is in radians.
RigaGrafica Rett(double x, double y, double w, double h, double rot)
{
    RigaGrafica r = Riga(34);
    r.X1 = x;
    r.Y1 = y;
    r.dparam1 = w;
    r.dparam2 = h;
    r.dparam3 = rot;
    return r;
}
// a is the start angle and d the signed sweep, both in radians, so a negative d runs clockwise
// from a.
RigaGrafica Arco(double x, double y, double r, double a, double d)
{
    RigaGrafica c = Riga(25);
    c.X1 = x;
    c.Y1 = y;
    c.dparam1 = r;
    c.dparam2 = a;
    c.dparam3 = d;
    return c;
}
RigaGrafica Testo(double x, double y)
{
    RigaGrafica t = Riga(28);
    t.X1 = x;
    t.Y1 = y;
    t.dparam1 = 5;
    t.testo = QStringLiteral("A");
    return t;
}
// iparam1 selects the sub-kind of linear dimension: 1 gives a vertical one and 3 is unknown.
RigaGrafica Quota(int sottotipo)
{
    RigaGrafica q = Riga(35);
    q.X1 = -100;
    q.X2 = 100;
    q.Y1 = q.Y2 = 80;
    q.iparam1 = sottotipo;
    return q;
}
// IndEnt ties a vertex to its polyline and iparam4 is its position along it, counted from 0.
RigaGrafica Vertice(int ind, int n, double x, double y)
{
    RigaGrafica v = Riga(23);
    v.IndEnt = ind;
    v.iparam4 = n;
    v.X1 = x;
    v.Y1 = y;
    return v;
}
// The header is of the same kind as the vertices and is told apart by iparam4 = -1. It carries
// what belongs to the whole polyline: type, closed flag and radius.
RigaGrafica Testata(int ind, int tipo, bool chiusa)
{
    RigaGrafica h = Riga(23);
    h.IndEnt = ind;
    h.iparam4 = -1;
    h.Iparam3 = tipo;
    h.iparam2 = chiusa ? 1 : 0;
    h.dparam1 = 3;
    return h;
}

TEST(TemplateBox, FollowsTheKindTable)
{
    struct Caso {
        const char* nome;
        std::vector<RigaGrafica> righe;
        double Xmin, Ymin, Xmax, Ymax;
    };
    // The box always includes the base point (0, 0): the circle at (20, 30) with radius 5 gives
    // 0..25 by 0..35, not 15..25 by 25..35. An arc counts as its full circle, and texts and
    // dimensions do not count. The 40 x 20 rectangle turned by a right angle becomes 20 wide and
    // 40 high, hence -10..10 by -20..20.
    const Caso casi[] = {
        {"circle r10 at the origin", {Cerchio(0, 0, 10)}, -10, -10, 10, 10},
        {"circle r5 at (20, 30) keeps the base point", {Cerchio(20, 30, 5)}, 0, 0, 25, 35},
        {"line", {Linea(-3, 4, 6, -2)}, -3, -2, 6, 4},
        {"rectangle 40 x 20 turned by pi/2", {Rett(0, 0, 40, 20, kPi / 2)}, -10, -20, 10, 20},
        {"rectangle off centre, unturned", {Rett(100, 50, 40, 20, 0)}, 0, 0, 120, 60},
        {"arc: the whole circle", {Arco(0, 0, 10, kPi / 2, -kPi / 2)}, -10, -10, 10, 10},
        {"texts and dimensions only", {Testo(50, 60), Quota(0), Quota(2)}, 0, 0, 0, 0},
        {"polyline: its vertices, radii ignored",
         {Testata(1, 8, true), Vertice(1, 0, -5, -5), Vertice(1, 1, 5, -5), Vertice(1, 2, 5, 8)},
         -5,
         -5,
         5,
         8},
        {"unknown kinds", {Riga(26), Riga(99)}, 0, 0, 0, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const FormaMaschera s = buildTemplate(c.righe);
        EXPECT_DOUBLE_EQ(s.Xmin, c.Xmin);
        EXPECT_DOUBLE_EQ(s.Ymin, c.Ymin);
        EXPECT_DOUBLE_EQ(s.Xmax, c.Xmax);
        EXPECT_DOUBLE_EQ(s.Ymax, c.Ymax);
    }
}

TEST(TemplateBox, ArcAnglesAndRectangleRotationReachTheEngineInDegrees)
{
    struct Caso {
        double a, d, primo, secondo;
    };
    // The engine gets the two angles in counterclockwise order, so a negative sweep swaps the
    // ends: from 90 by -90 becomes 0 to 90. A start of 270 comes out as -90, and with a sweep of
    // 90 it ends at 0. A zero sweep gives the same angle twice.
    for (const Caso& c : {Caso{kPi / 2, -kPi / 2, 0, 90}, Caso{3 * kPi / 2, kPi / 2, -90, 0}, Caso{0, kPi, 0, 180},
                          Caso{kPi / 4, 0, 45, 45}}) {
        double p = 0, s = 0;
        AngoliArco(c.a, c.d, p, s);
        EXPECT_NEAR(p, c.primo, 1e-12);
        EXPECT_NEAR(s, c.secondo, 1e-12);
    }
    // The rotation is the fifth engine argument, after centre, width and height.
    const FormaMaschera s = buildTemplate({Rett(0, 0, 40, 20, kPi / 2)});
    ASSERT_EQ(s.entita.size(), 1u);
    EXPECT_DOUBLE_EQ(s.entita[0].arg[4], 90);
}

TEST(TemplateBox, PolylineVerticesGoInIndexOrderAndVertexRowsMakeNothing)
{
    // Vertex 2 comes before its own header, so vertices have to be gathered by IndEnt wherever
    // they stand. The vertex with IndEnt 5 has no header and yields no entity. Each vertex of
    // polyline 4 has x equal to its index, which makes the order easy to check.
    const FormaMaschera s = buildTemplate({Vertice(4, 2, 2, 2), Testata(4, 7, true), Vertice(4, 0, 0, 0),
                                           Vertice(4, 1, 1, 1), Vertice(5, 0, 99, 99), Cerchio(0, 0, 1)});
    ASSERT_EQ(s.entita.size(), 2u);
    const E& p = s.entita[0];
    EXPECT_EQ(p.tipo, E::Tipo::Polilinea);
    ASSERT_EQ(p.vertici.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(p.vertici[static_cast<size_t>(i)].x, i);
    EXPECT_TRUE(p.chiusa);
    EXPECT_EQ(p.tipoPolilinea, 7);
    EXPECT_DOUBLE_EQ(p.raggio, 3);
    EXPECT_EQ(s.entita[1].tipo, E::Tipo::Cerchio);
}

TEST(TemplateBox, ALinearDimensionOfAnUnknownSubKindMakesNothing)
{
    RigaGrafica colorata = Cerchio(0, 0, 1);
    colorata.HaColore = true;
    colorata.Colore = 255;
    // The unknown sub-kind 3 is skipped without stopping the rows after it, and the colour of the
    // circle does not carry over to the dimension.
    const FormaMaschera s = buildTemplate({colorata, Quota(3), Quota(1)});
    ASSERT_EQ(s.entita.size(), 2u);
    EXPECT_TRUE(s.entita[0].haColore);
    EXPECT_EQ(s.entita[1].tipo, E::Tipo::QuotaVer);
    EXPECT_FALSE(s.entita[1].haColore);
}

// The shipped generic models, read from the database.
TEST_F(TemplateTest, GoldenRowsOfTheGenericModels)
{
    struct Caso {
        int id;
        size_t entita;
        double Xmin, Ymin, Xmax, Ymax;
    };
    // The last case is a model with no rows: no entities and a box of zeros, not an error.
    for (const Caso& c : {Caso{10001, 1, -11.25, -11.25, 11.25, 11.25}, Caso{10002, 4, -36, -23, 36, 23},
                          Caso{10003, 1, -46, -46, 46, 46}, Caso{10004, 3, -14.1, -5.5, 14.1, 5.5},
                          Caso{10005, 1, -22.5, -22.5, 22.5, 22.5}, Caso{424242, 0, 0, 0, 0, 0}}) {
        SCOPED_TRACE(c.id);
        const FormaMaschera s = buildTemplate(LeggiRigheModello(dbp(), c.id));
        EXPECT_EQ(s.entita.size(), c.entita);
        EXPECT_DOUBLE_EQ(s.Xmin, c.Xmin);
        EXPECT_DOUBLE_EQ(s.Ymin, c.Ymin);
        EXPECT_DOUBLE_EQ(s.Xmax, c.Xmax);
        EXPECT_DOUBLE_EQ(s.Ymax, c.Ymax);
    }
    // 10005 stores its vertex rows out of order.
    const FormaMaschera s = buildTemplate(LeggiRigheModello(dbp(), 10005));
    // Exact comparison is fine here, since 22.5 has an exact binary form and vertex coordinates
    // are passed on as stored.
    const std::vector<std::pair<double, double>> attesi{{-22.5, -22.5}, {22.5, -22.5}, {22.5, 22.5}, {-22.5, 22.5}};
    std::vector<std::pair<double, double>> letti;
    for (const auto& v : s.entita[0].vertici)
        letti.emplace_back(v.x, v.y);
    EXPECT_EQ(letti, attesi);
}

TEST_F(TemplateTest, CreaBloccoBuildsTheBlockAndAppendsItsRecord)
{
    // Starts from a value the call has to replace, so an index left untouched would show up in the
    // checks below.
    int ind = 99;
    CreaBlocco(pannello, QStringLiteral("Mask_10004"), 10004, ind);
    ASSERT_GE(ind, 0);
    EXPECT_TRUE(errori.isEmpty());
    const Grafica::DocumentoPannello& g = pannello;
    ASSERT_EQ(g.Maschere.size(), 1);
    const Maschera& m = g.Maschere[1];
    EXPECT_EQ(m.NomeBlocco, QStringLiteral("Mask_10004"));
    EXPECT_EQ(m.IndModello, 10004);
    EXPECT_EQ(m.IndBlocco, ind);
    EXPECT_DOUBLE_EQ(m.Xmin, -14.1);
    EXPECT_DOUBLE_EQ(m.Ymax, 5.5);
    // Change tracking is suspended during the build and must be active again afterwards.
    EXPECT_FALSE(g.SospendiModifiche);
    QString nome;
    vlPropGet(cad::prop::BlockName, ind, nome);
    EXPECT_EQ(nome, QStringLiteral("Mask_10004"));
    const cad::Document* d = cad::Engine::instance().active();
    EXPECT_EQ(d->block(ind).entities.size(), 3u);
    EXPECT_EQ(vlGetEntity(6, 0, 0), -1) << "nothing drawn on the page";
    // Block names are found without regard to case.
    EXPECT_EQ(CercaBlocco(QStringLiteral("MASK_10004")), ind);
}

TEST_F(TemplateTest, CreaBloccoSetsColourStyleAndPolylineRadius)
{
    // One red-coloured line and one closed polyline. The four rows of kind 23 are a header and
    // three vertices, so the block ends up with two entities.
    dbp().executeScript(QStringLiteral(
        "INSERT INTO GraficaModelli (IDmodello, IndEnt, TipoEnt, X1, Y1, X2, Y2, HaColore, Colore, dparam1, "
        "iparam2, Iparam3, iparam4) VALUES"
        " (30001, 0, 22, 0, 0, 10, 0, 1, 255, 0, 0, 0, 0),"
        " (30001, 3, 23, 0, 0, 0, 0, 0, 0, 2.5, 1, 7, -1),"
        " (30001, 3, 23, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),"
        " (30001, 3, 23, 20, 0, 0, 0, 0, 0, 0, 0, 0, 1),"
        " (30001, 3, 23, 20, 20, 0, 0, 0, 0, 0, 0, 0, 2);"));
    int ind = -1;
    CreaBlocco(pannello, QStringLiteral("Mask_30001"), 30001, ind);
    ASSERT_GE(ind, 0);
    const cad::Document* d = cad::Engine::instance().active();
    const cad::Block& b = d->block(ind);
    ASSERT_EQ(b.entities.size(), 2u);
    EXPECT_TRUE(b.entities[0]->ownColour);
    EXPECT_EQ(b.entities[0]->colour, 255u);
    // get_if returns null when the entity is of another kind, so the pointer is checked before it
    // is used.
    const auto* p = std::get_if<cad::PolylineEnt>(&b.entities[1]->g);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->smooth, 7);
    EXPECT_TRUE(p->closed);
    EXPECT_DOUBLE_EQ(p->radius, 2.5);
    EXPECT_EQ(p->v.size(), 3u);
}

TEST_F(TemplateTest, CreaBloccoRestoresTheTextParametersAndDimensionStyle)
{
    dbp().executeScript(QStringLiteral(
        "INSERT INTO GraficaModelli (IDmodello, TipoEnt, X1, Y1, dparam1, dparam2, dparam3, iparam1, testo) VALUES"
        " (30002, 28, 0, 0, 40, 1, 30, 1, 'TXT'), (30002, 24, 0, 0, 5, 0, 0, 0, NULL);"));
    vlStDimAdd(QStringLiteral("Second"));
    // The added style must have an index above 0, or a build that fell back to the first style
    // would go unnoticed.
    const int stile = vlStDimIndex(QString(), 0);
    ASSERT_GT(stile, 0);
    // The model's text row carries its own parameters, which the build has to set in the engine; a
    // height of 3.5 beforehand shows whether the user's value is put back.
    vlSetTextParam(2, 3.5);
    int ind = -1;
    CreaBlocco(pannello, QStringLiteral("Mask_30002"), 30002, ind);
    ASSERT_GE(ind, 0);
    EXPECT_EQ(vlStDimIndex(QString(), 0), stile);
    EXPECT_DOUBLE_EQ(cad::Engine::instance().active()->textParams().height, 3.5);
    EXPECT_DOUBLE_EQ(pannello.Maschere[1].Xmax, 5) << "the text does not count";
}

TEST_F(TemplateTest, AModelWithoutRowsOrAFailedBuildLeavesNothingBehind)
{
    // A model without rows is not an error: the index becomes -1, no record is added and no error
    // box appears.
    int ind = 5;
    CreaBlocco(pannello, QStringLiteral("Mask_424242"), 424242, ind);
    EXPECT_EQ(ind, -1);
    EXPECT_EQ(pannello.Maschere.size(), 0);
    EXPECT_FALSE(pannello.SospendiModifiche);
    EXPECT_TRUE(errori.isEmpty());

    // A nameless block is refused by the engine.
    CreaBlocco(pannello, QString(), 10001, ind);
    // Only the sign is checked, since a negative index is what marks the failure. The checks that
    // follow make sure that the block begun for the build has not been left open.
    EXPECT_LT(ind, 0);
    EXPECT_EQ(pannello.Maschere.size(), 0);
    EXPECT_EQ(vlBlockCount(), 0);
    EXPECT_FALSE(cad::Engine::instance().active()->blockOpen());

    // A Null in a column the kind reads: the error box, and nothing kept.
    dbp().executeScript(
        QStringLiteral("INSERT INTO GraficaModelli (IDmodello, TipoEnt, X1, Y1, dparam1) VALUES (30003, 24, 0, 0, 5),"
                       " (30003, 24, NULL, 0, 5);"));
    CreaBlocco(pannello, QStringLiteral("Mask_30003"), 30003, ind);
    EXPECT_EQ(ind, -1);
    ASSERT_EQ(errori.size(), 1);
    EXPECT_TRUE(errori[0].startsWith(QStringLiteral("frmMain.CreaBlocco")));
    EXPECT_EQ(pannello.Maschere.size(), 0);
    EXPECT_EQ(vlBlockCount(), 0);
    EXPECT_FALSE(pannello.SospendiModifiche);
    EXPECT_EQ(vlGetEntity(6, 0, 0), -1);
}

TEST_F(TemplateTest, RecordsAreRebuiltFromTheTemplateBlocksOfADrawing)
{
    // Three blocks are made by hand: a template with a distant text, an ordinary block, and a
    // second template. The text at (100, 100) must not widen the first box, which stays 0..25 by
    // 0..35.
    vlBlockBegin();
    vlAddCircle(20, 30, 5);
    vlAddText(100, 100, QStringLiteral("far away"));
    vlBlockAdd(QStringLiteral("MASK_12"), 0, 0);
    vlBlockBegin();
    vlAddLine(0, 0, 10, 10);
    vlBlockAdd(QStringLiteral("Maniglia"), 0, 0);
    vlBlockBegin();
    vlAddRect(0, 0, 40, 20, 0, 0);
    vlBlockAdd(QStringLiteral("Mask_7"), 0, 0);
    // Old records are left in the list on purpose: rebuilding must replace them, so two remain and
    // not five.
    pannello.Maschere.resize(3);

    RicostruisciMaschere(pannello.Maschere);
    const Grafica::DocumentoPannello& g = pannello;
    // Maniglia gets no record and leaves no gap, so Mask_7 becomes record 2. Its rectangle is
    // centred on the base point, which gives -20..20 by -10..10.
    ASSERT_EQ(g.Maschere.size(), 2);
    EXPECT_EQ(g.Maschere[1].NomeBlocco, QStringLiteral("MASK_12"));
    EXPECT_EQ(g.Maschere[1].IndModello, 12);
    EXPECT_EQ(g.Maschere[1].IndBlocco, 0);
    EXPECT_DOUBLE_EQ(g.Maschere[1].Xmin, 0);
    EXPECT_DOUBLE_EQ(g.Maschere[1].Ymin, 0);
    EXPECT_DOUBLE_EQ(g.Maschere[1].Xmax, 25);
    EXPECT_DOUBLE_EQ(g.Maschere[1].Ymax, 35);
    EXPECT_EQ(g.Maschere[2].IndModello, 7);
    EXPECT_DOUBLE_EQ(g.Maschere[2].Xmin, -20);
    EXPECT_DOUBLE_EQ(g.Maschere[2].Ymax, 10);

    // The result 0 means that the name is not that of a template. The prefix must be followed by
    // digits alone, and a number 0 is no model either.
    for (const char* n : {"Mask_", "Mask_x1", "Mask_12a", "Maschera_1", "mask_0"})
        EXPECT_EQ(IdDaNomeMaschera(QString::fromLatin1(n)), 0) << n;
}

}  // namespace
}  // namespace tavix::test
