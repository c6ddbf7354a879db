/*
 * These tests cover the logic beneath the two dialogs without opening a window: the validation of
 * a row of copies, the reading of the typed count, and the queries that list brands and models.
 * The placement cases are plain values run through ValidaPosizionamento against a fixed zone, so
 * they need no fixture. The chooser queries use TemplateTest for its database.
 */
#include "panel/templates/ElencoModelli.h"
#include "panel/templates/Posizionamento.h"
#include "panel/templates/tests/TemplateFixture.h"

namespace tavix::test {
namespace {

using namespace tavix::panel;
using S = EsitoPosizionamento::Stato;

// Usable area 50..550 by 50..750. The central band 290..310 is filled in each time, and doppia
// says whether the zone is a double one.
Georut::Zona Zona(bool doppia = false)
{
    Georut::Zona z;
    z.X1 = 50;
    z.X2 = 550;
    z.Y1 = 50;
    z.Y2 = 750;
    z.Doppia = doppia;
    z.X3 = 290;
    z.X4 = 310;
    return z;
}

Maschera Box(double Xmin, double Ymin, double Xmax, double Ymax)
{
    Maschera m;
    m.Xmin = Xmin;
    m.Ymin = Ymin;
    m.Xmax = Xmax;
    m.Ymax = Ymax;
    return m;
}

TEST(Placement, EveryCopyIsTestedBeforeAnyIsAccepted)
{
    const Maschera foro = Box(-11.25, -11.25, 11.25, 11.25);
    const Maschera rett = Box(-20, -10, 20, 10);
    // The values of v are X, Y, the steps in x and y, the angle in degrees and the count as typed.
    // fuori is the number, counted from 1, of the first copy outside, or 0 when there is none.
    struct Caso {
        const char* nome;
        ValoriPosizionamento v;
        Maschera box;
        bool doppia;
        S stato;
        int ncopie, fuori;
    };
    // Borders are inclusive. The third of four stands at y = 100 + 2 * 320 = 740 and reaches
    // 751.25, past 750. Beside the band, 278.75 + 11.25 = 290 and 321.25 - 11.25 = 310 just touch
    // it. Turned by 90, the 40 x 20 box is 20 wide, so x = 60 ends exactly on 50. When both steps
    // are below 1 in size the count becomes 1, even for a typed 0, but a count that cannot be
    // read, such as 40000, is still refused.
    const Caso casi[] = {
        {"four holes in a row", {100, 100, 50, 0, 0, "4"}, foro, false, S::Ok, 4, 0},
        {"steps below 1 give one copy", {100, 100, 0.5, -0.9, 0, "5"}, foro, false, S::Ok, 1, 0},
        {"a step of 1 gives every copy", {100, 100, 1, 0, 0, "5"}, foro, false, S::Ok, 5, 0},
        {"a step of -1 in y too", {100, 100, 0, -1, 0, "5"}, foro, false, S::Ok, 5, 0},
        {"the third of four outside", {100, 100, 0, 320, 0, "4"}, foro, false, S::FuoriZona, 4, 3},
        {"the first copy outside", {40, 100, 50, 0, 0, "2"}, foro, false, S::FuoriZona, 2, 1},
        {"a copy straddling the band", {200, 100, 100, 0, 0, "2"}, foro, true, S::FuoriZona, 2, 2},
        {"copies touching the band's edges", {278.75, 100, 42.5, 0, 0, "2"}, foro, true, S::Ok, 2, 0},
        {"turned by 90 onto the left border", {60, 100, 0, 0, 90, "1"}, rett, false, S::Ok, 1, 0},
        {"turned by 90 just beyond it", {59.999, 100, 0, 0, 90, "1"}, rett, false, S::FuoriZona, 1, 1},
        {"no copies with a step", {100, 100, 10, 0, 0, "0"}, foro, false, S::NcopieNonValido, 0, 0},
        {"negative copies", {100, 100, 10, 0, 0, "-2"}, foro, false, S::NcopieNonValido, 0, 0},
        {"no copies but steps below 1", {100, 100, 0, 0, 0, "0"}, foro, false, S::Ok, 1, 0},
        {"not a number with a step", {100, 100, 10, 0, 0, "abc"}, foro, false, S::NcopieNonValido, 0, 0},
        {"beyond 16 bits", {100, 100, 0, 0, 0, "40000"}, foro, false, S::NcopieNonValido, 0, 0},
        {"halves round to even: 2.5", {100, 100, 10, 0, 0, "2.5"}, foro, false, S::Ok, 2, 0},
        {"halves round to even: 3,5", {100, 100, 10, 0, 0, "3,5"}, foro, false, S::Ok, 4, 0},
        {"the empty box of element 0 tests the point", {50, 750, 10, 0, 0, "1"}, Maschera{}, false, S::Ok, 1, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const EsitoPosizionamento e = ValidaPosizionamento(c.v, c.box, Zona(c.doppia));
        EXPECT_EQ(e.stato, c.stato);
        // An invalid count leaves no meaningful number of copies to compare, but copiaFuori must
        // still be 0.
        if (c.stato != S::NcopieNonValido) {
            EXPECT_EQ(e.Ncopie, c.ncopie);
        }
        EXPECT_EQ(e.copiaFuori, c.fuori);
    }
}

TEST(Placement, CopiesOfARowFollowTheStep)
{
    // Copies are numbered from 1 and the first stands on the start point: the fourth is at 100 + 3
    // * 50 = 250.
    EXPECT_DOUBLE_EQ(PosizioneCopia(100, 50, 1), 100);
    EXPECT_DOUBLE_EQ(PosizioneCopia(100, 50, 4), 250);
    EXPECT_DOUBLE_EQ(PosizioneCopia(100, -0.5, 3), 99);
    // The count must fit in 16 signed bits after rounding, so 32767.6 becomes 32768 and is
    // refused. A negative number is still read here; ValidaPosizionamento is what rejects it when
    // there is a step.
    EXPECT_EQ(LeggiNcopie(QStringLiteral("32767")), 32767);
    EXPECT_EQ(LeggiNcopie(QStringLiteral("-32768")), -32768);
    EXPECT_EQ(LeggiNcopie(QStringLiteral("32767.6")), std::nullopt);
    EXPECT_EQ(LeggiNcopie(QString()), 0);
}

TEST_F(TemplateTest, BrandsAndModelsOfTheChooser)
{
    EXPECT_EQ(TabellaModelli(2), QStringLiteral("Modelli_eng"));
    EXPECT_EQ(TabellaModelli(1), QStringLiteral("Modelli"));
    EXPECT_EQ(TabellaModelli(0), QStringLiteral("Modelli"));

    // NULL and '' are one empty brand; brands compare without case.
    const QStringList marche = ElencoMarche(dbp(), QStringLiteral("Modelli"));
    ASSERT_EQ(marche.size(), 3);
    EXPECT_EQ(marche[0], QString());
    // Two spellings of this brand are stored and either may represent it, so the comparison is
    // made in lower case.
    EXPECT_EQ(marche[1].toLower(), QStringLiteral("d'arco"));
    EXPECT_EQ(marche[2], QStringLiteral("Generico"));

    const auto ids = [](const std::vector<VoceModello>& v) {
        std::vector<int> out;
        for (const VoceModello& m : v)
            out.push_back(m.ID);
        return out;
    };
    // With true the list covers every brand and the brand argument plays no part.
    const auto tutte = ElencoModelliMarca(dbp(), QStringLiteral("Modelli"), true, QString());
    EXPECT_EQ(tutte.size(), 9u) << "one entry per model, not per base figure";
    EXPECT_EQ(tutte.front().Descrizione, QStringLiteral("Connettore D-Sub 9 poli"));
    // The order follows the description and not the number: Interruttore (20004) comes before
    // Selettore (20001), and below Presa (20003) before Spia (20002).
    EXPECT_EQ(ids(ElencoModelliMarca(dbp(), QStringLiteral("Modelli"), false, QStringLiteral("D'Arco"))),
              (std::vector<int>{20004, 20001}));
    EXPECT_EQ(ids(ElencoModelliMarca(dbp(), QStringLiteral("Modelli"), false, QString())),
              (std::vector<int>{20003, 20002}));
    EXPECT_EQ(ids(ElencoModelliMarca(dbp(), QStringLiteral("Modelli_eng"), false, QStringLiteral("d'arco"))),
              (std::vector<int>{20001}));
    // The apostrophes belong to the brand being looked up. No model has a brand with that text, so
    // the list is empty.
    EXPECT_TRUE(ElencoModelliMarca(dbp(), QStringLiteral("Modelli"), false, QStringLiteral("x' OR '1'='1")).empty());
}

}  // namespace
}  // namespace tavix::test
