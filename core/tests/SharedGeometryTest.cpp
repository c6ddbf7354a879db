// The outline routines over a model's lists: the same results as the pure
// routines, read from and written to the lists.

#include "core/SharedGeometry.h"

#include "geometry/Faults.h"
#include "geometry/tests/OutlineCheck.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace tavix;
using namespace tavix::Georut;
using namespace tavix::test;

// A model's figure and polygon lists.
class ModelLists : public ::testing::Test {
protected:
    Lista1<Primitiva> Primitive;
    Lista1<Poligono> Poligoni;
    // Tied to the two lists above, which are declared first because members are initialised in
    // order of declaration. Figures a test puts in the lists later are seen through it.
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
    // Each call appends to the polygon list, so the list is cleared first and the figures are
    // taken in order. The inner sides are removed once all polygons exist.
    for (int i = 1; i <= g.Primitive.size(); ++i)
        GeneraPoligono(modello, i);
    EliminaLatiInterni(modello);

    Model m(figs);
    m.removeInnerSides();
    // The lists count from 1, so a blank element fills place 0 and the polygons keep their numbers
    // in the vector.
    std::vector<Poligono> shared{Poligono{}, g.Poligoni[1], g.Poligoni[2]};
    EXPECT_TRUE(samePolygons(shared, m.polygons));
}

class SharedPolygons : public ModelLists {
protected:
    void setFigures(const std::vector<Primitiva>& figs)
    {
        auto& g = *this;
        g.Primitive.resize(static_cast<int>(figs.size()));
        // The list counts from 1 and the vector from 0: figure 1 is figs[0].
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
    // Four figures give two polygons, since the second and third yield none. A polygon's place is
    // thus not its figure's number: polygon 2 belongs to figure 4, which IPrimitiva records.
    ASSERT_EQ(g.Poligoni.size(), 2);
    EXPECT_EQ(g.Poligoni[1].IPrimitiva, 1);
    EXPECT_EQ(g.Poligoni[1].NLati, 4);
    EXPECT_EQ(g.Poligoni[2].IPrimitiva, 4);
    EXPECT_EQ(g.Poligoni[2].NLati, 256);
}

TEST_F(SharedPolygons, OutOfRangeIndexesReport)
{
    std::vector<std::string> faults;
    auto previous = SetFaultReporter([&](const char* proc, int n, const char*) {
        faults.emplace_back(proc);
        EXPECT_EQ(n, FaultOutOfRange);
    });
    setFigures({Rect(0, 0, 2, 2)});
    // With one figure only index 1 is valid. Both 2 and 0 are reported, and neither appends a
    // polygon.
    GeneraPoligono(modello, 2);
    GeneraPoligono(modello, 0);
    EXPECT_EQ(Poligoni.size(), 0);
    // The reporter refers to the local list of faults, so it must be replaced before that list
    // goes away.
    SetFaultReporter(previous);
    EXPECT_EQ(faults, (std::vector<std::string>{"Georut.GeneraPoligono", "Georut.GeneraPoligono"}));
}
