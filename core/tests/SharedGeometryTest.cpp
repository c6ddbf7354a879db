// The outline routines over a model's lists and the zone routine over the
// shared state: the same results as the pure routines, read from and
// written to the lists and Glob().

#include "core/SharedGeometry.h"

#include "geometry/Faults.h"
#include "geometry/tests/OutlineCheck.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace tavix;
using namespace tavix::Georut;
using namespace tavix::test;

namespace {

Maschera box(double xmin, double ymin, double xmax, double ymax)
{
    Maschera m;
    m.Xmin = xmin;
    m.Ymin = ymin;
    m.Xmax = xmax;
    m.Ymax = ymax;
    return m;
}

}  // namespace

// A model's figure and polygon lists.
class ModelLists : public ::testing::Test {
protected:
    Lista1<Primitiva> Primitive;
    Lista1<Poligono> Poligoni;
    FigureModello modello{Primitive, Poligoni};
};

class SharedOutline : public ModelLists {};

TEST_F(SharedOutline, TheEditorsSequenceOverTheSharedLists)
{
    auto& g = *this;
    const std::vector<Primitiva> figs{Rect(0, 0, 20, 10), Rect(10, 0, 20, 4)};
    g.Primitive.resize(2);
    g.Primitive[1] = figs[0];
    g.Primitive[2] = figs[1];
    g.Poligoni.clear();
    for (int i = 1; i <= g.Primitive.size(); ++i)
        GeneraPoligono(modello, i);
    EXPECT_FALSE(PoligoniEsterni(modello, 1, 2));
    EXPECT_TRUE(Pinterno(Primitive, 0, 0, g.Poligoni[1]));
    EXPECT_EQ(PuntiInterni(Primitive, g.Poligoni[2], 4, g.Poligoni[1]), 2);
    EliminaLatiInterni(modello);

    Model m(figs);
    m.removeInnerSides();
    std::vector<Poligono> shared{Poligono{}, g.Poligoni[1], g.Poligoni[2]};
    EXPECT_TRUE(samePolygons(shared, m.polygons));
}

class SharedPolygons : public ModelLists {
protected:
    void setFigures(const std::vector<Primitiva>& figs)
    {
        auto& g = *this;
        g.Primitive.resize(static_cast<int>(figs.size()));
        for (int i = 1; i <= g.Primitive.size(); ++i)
            g.Primitive[i] = figs[static_cast<size_t>(i) - 1];
    }
};

TEST_F(SharedPolygons, GeneraPoligonoAppendsOnePolygonPerFigure)
{
    Primitiva unknown;
    unknown.Tipo = 0;
    setFigures({Rect(0, 0, 2, 2), unknown, RoundedTrapezoid(0, 0, 0, 0, 5, 1), Circle(5, 5, 2)});
    auto& g = *this;
    g.Poligoni.clear();
    for (int i = 1; i <= g.Primitive.size(); ++i)
        GeneraPoligono(modello, i);
    ASSERT_EQ(g.Poligoni.size(), 2);
    EXPECT_EQ(g.Poligoni[1].IPrimitiva, 1);
    EXPECT_EQ(g.Poligoni[1].NLati, 4);
    EXPECT_EQ(g.Poligoni[2].IPrimitiva, 4);
    EXPECT_EQ(g.Poligoni[2].NLati, 256);

    InsSegInP(Poligoni, 2, 1, 0, 0, 1, 1, 1);
    CancellaLato(Poligoni, 2, 1);
    EXPECT_EQ(g.Poligoni[2].NLati, 257);
    EXPECT_EQ(g.Poligoni[2].TipoLato[1], -1);
}

TEST_F(SharedPolygons, OutOfRangeIndexesReport)
{
    std::vector<std::string> faults;
    auto previous = SetFaultReporter([&](const char* proc, int n, const char*) {
        faults.emplace_back(proc);
        EXPECT_EQ(n, FaultOutOfRange);
    });
    setFigures({Rect(0, 0, 2, 2)});
    GeneraPoligono(modello, 2);
    GeneraPoligono(modello, 0);
    CancellaLato(Poligoni, 1, 1);
    EXPECT_EQ(Poligoni.size(), 0);
    SetFaultReporter(previous);
    EXPECT_EQ(faults,
              (std::vector<std::string>{"Georut.GeneraPoligono", "Georut.GeneraPoligono", "Georut.CancellaLato"}));
}

// A two-zone panel's zone and one template, handed to the check.
class SharedZone : public ::testing::Test {
protected:
    void SetUp() override
    {
        Glob() = VarGlob{};
        zona.X1 = 0;
        zona.X2 = 200;
        zona.X3 = 90;
        zona.X4 = 110;
        zona.Y1 = 0;
        zona.Y2 = 100;
        zona.Doppia = true;
        maschere.resize(1);
        maschere[1] = box(0, 0, 30, 10);
    }
    void TearDown() override { Glob() = VarGlob{}; }

    bool ControllaSeInZonaUtile(double X, double Y, int iMask, double Angolo) const
    {
        return Georut::ControllaSeInZonaUtile(X, Y, maschere, iMask, Angolo, zona);
    }

    Zona zona;
    Lista1<Maschera> maschere;
};

TEST_F(SharedZone, ReadsTheTemplateAndTheZone)
{
    EXPECT_TRUE(ControllaSeInZonaUtile(10, 10, 1, 0));
    EXPECT_FALSE(ControllaSeInZonaUtile(70, 10, 1, 0));  // into the band
    zona.Doppia = false;
    EXPECT_TRUE(ControllaSeInZonaUtile(70, 10, 1, 0));
}

TEST_F(SharedZone, TemplateZeroChecksThePointAlone)
{
    EXPECT_TRUE(ControllaSeInZonaUtile(200, 100, 0, 37));
    EXPECT_TRUE(ControllaSeInZonaUtile(90, 50, 0, 0));    // on the band's edge
    EXPECT_FALSE(ControllaSeInZonaUtile(100, 50, 0, 0));  // in the band
    EXPECT_FALSE(ControllaSeInZonaUtile(201, 50, 0, 0));
}

TEST_F(SharedZone, TemplateBeyondTheListIsAFault)
{
    std::vector<std::string> faults;
    auto previous = SetFaultReporter([&](const char* p, int n, const char*) {
        faults.emplace_back(p);
        EXPECT_EQ(n, FaultOutOfRange);
    });
    EXPECT_FALSE(ControllaSeInZonaUtile(10, 10, 2, 0));
    EXPECT_FALSE(ControllaSeInZonaUtile(10, 10, -1, 0));
    SetFaultReporter(previous);
    EXPECT_EQ(faults, (std::vector<std::string>{"Georut.ControllaSeInZonaUtile", "Georut.ControllaSeInZonaUtile"}));
}
