/*
 * Checks how figures are inserted, edited and deleted, with scripted answers in place of the
 * dialogs. A test queues the values a user would type, calls the editor's routine, then looks at
 * both sides of the result: the records in modello.Primitive, counted from 1, and the block
 * inserts on the page that EntIns ties them to. A queued answer is used once, and an empty queue
 * means that the dialog was cancelled.
 */
#include "models/core/Figure.h"

#include "drawing/EntityHelpers.h"
#include "drawing/tests/support/DrawingFixture.h"

#include <deque>

#include <gtest/gtest.h>

using namespace tavix;
using namespace tavix::modelli;

namespace {

// Answers each dialog with the next scripted values (cancelled when none).
struct DialoghiScriptati : DialoghiFigure {
    std::deque<DatiCerchio> cerchi;
    std::deque<DatiRettangolo> rettangoli;
    std::deque<DatiTrapezio> trapezi;
    DatiRettangolo visto;  // the presets of the last rectangle dialog
    bool cerchio(DatiCerchio& d) override { return prendi(cerchi, d); }
    bool rettangolo(DatiRettangolo& d) override
    {
        // The presets are kept before the queue is looked at, so they can be checked even when the
        // dialog is then cancelled.
        visto = d;
        if (rettangoli.empty())
            return false;
        const int smuss = d.Smuss;
        d = rettangoli.front();
        rettangoli.pop_front();
        // 99 in a scripted answer stands for a field left alone: the value the caller preset
        // stays, so a test can see what the editor itself chose.
        if (d.Smuss == 99)
            d.Smuss = smuss;
        return true;
    }
    bool trapezio(DatiTrapezio& d) override { return prendi(trapezi, d); }
    template <typename T>
    static bool prendi(std::deque<T>& q, T& d)
    {
        if (q.empty())
            return false;
        d = q.front();
        q.pop_front();
        return true;
    }
};

class FigureTest : public test::DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        SetDialoghiFigure(&dialoghi);
    }
    void TearDown() override
    {
        // The editor holds a pointer to a member of this fixture, so it must be cleared before the
        // fixture goes.
        SetDialoghiFigure(nullptr);
        DrawingTest::TearDown();
    }
    // Kinds of the entities of the block figure i's insert shows.
    std::vector<int> contenuto(int i) const
    {
        const int ent = modello.Primitive[i].EntIns;
        const int blocco = vlBlockIndex(Grafica::NomeBloccoEnt(ent), 0);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        vlBlockExtents(blocco, x1, y1, x2, y2);
        // The look of a figure is taken as the extents of its block in whole thousandths, so two
        // looks compare as plain integers.
        return {static_cast<int>(x1 * 1000), static_cast<int>(y1 * 1000), static_cast<int>(x2 * 1000),
                static_cast<int>(y2 * 1000)};
    }
    DialoghiScriptati dialoghi;
    DocumentoModello modello;
};

}  // namespace

TEST(FigureKinds, FromTheDialogs)
{
    struct Caso {
        int smuss;
        double r;
        int rett, trap;
    };
    // The sign of smuss picks the kind, not its size: 1 and 5 both give 3 and 6. A negative one
    // gives rectangle 4 but leaves the trapezium at 5. A radius of 0 or 1e-9 counts as none and
    // gives the plain kinds 2 and 5.
    const Caso casi[] = {
        {1, 2, 3, 6}, {5, 2, 3, 6}, {-1, 2, 4, 5}, {0, 2, 2, 5}, {1, 1e-9, 2, 5}, {-1, 0, 2, 5},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(TipoRettangolo(c.smuss, c.r), c.rett) << c.smuss << " " << c.r;
        EXPECT_EQ(TipoTrapezio(c.smuss, c.r), c.trap) << c.smuss << " " << c.r;
    }
}

TEST_F(FigureTest, ACancelledInsertionChangesNothing)
{
    InsCerchio(modello);
    insRettangolo(modello, 1);
    insTrapezio(modello, 0);
    EXPECT_EQ(modello.Primitive.size(), 0);
    EXPECT_TRUE(Grafica::EntitaPagina().empty());
    EXPECT_FALSE(modello.Modificato);
}

TEST_F(FigureTest, InsertionsAppendAndDraw)
{
    dialoghi.cerchi.push_back({});  // nothing typed: diameter 0 at the origin
    InsCerchio(modello);
    dialoghi.rettangoli.push_back({40, 20, 0, 1, 2, 99});  // chamfer 0: a plain rectangle
    // The answer's 99 keeps the -1 passed here, yet the figure is kind 2, because the radius is 0.
    insRettangolo(modello, -1);
    dialoghi.trapezi.push_back({30, 0, 10, 0, 0, 0, 0});
    insTrapezio(modello, 0);
    DocumentoModello& g = modello;
    ASSERT_EQ(g.Primitive.size(), 3);
    EXPECT_EQ(g.Primitive[1].Tipo, 1);
    EXPECT_EQ(g.Primitive[1].Diam, 0);
    EXPECT_EQ(g.Primitive[2].Tipo, 2);
    EXPECT_EQ(g.Primitive[2].Rsm, 0);
    EXPECT_EQ(g.Primitive[3].Tipo, 5);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Grafica::TipoEnt(g.Primitive[i].EntIns), Grafica::tipo::Blocco) << i;
    EXPECT_TRUE(g.Modificato);
}

TEST_F(FigureTest, DeletingTheSecondOfThreeKeepsTheThirdsLook)
{
    // The circles get diameters 10, 20 and 30, so each block has a different size and a mix-up
    // would show in contenuto.
    for (double x : {0.0, 100.0, 200.0}) {
        dialoghi.cerchi.push_back({10 + x / 10, x, 0});
        InsCerchio(modello);
    }
    DocumentoModello& g = modello;
    const int terzo = g.Primitive[3].EntIns;
    const auto prima = contenuto(3);
    DeletePrimitiva(modello, g.Primitive[2].EntIns);
    ASSERT_EQ(g.Primitive.size(), 2);
    // The third record moves down to place 2 but keeps its insert; only its index changes.
    EXPECT_EQ(g.Primitive[2].EntIns, terzo);
    EXPECT_EQ(g.Primitive[2].Xc, 200);
    // A new figure takes a block name no one uses.
    dialoghi.cerchi.push_back({5, -50, 0});
    InsCerchio(modello);
    EXPECT_EQ(contenuto(2), prima);
    // The new figure gets index 3, which the surviving one had before the deletion. Sharing its
    // block name would change the look of that one too.
    EXPECT_NE(Grafica::NomeBloccoEnt(g.Primitive[3].EntIns), Grafica::NomeBloccoEnt(terzo));
}

TEST_F(FigureTest, AnEditKeepsItsRecord)
{
    dialoghi.rettangoli.push_back({40, 20, 4, 0, 0, 99});
    insRettangolo(modello, 1);
    DocumentoModello& g = modello;
    ASSERT_EQ(g.Primitive[1].Tipo, 3);
    const int ent = g.Primitive[1].EntIns;
    // Unchanged: still kind 3 with its radius, the dialog preset as the figure.
    dialoghi.rettangoli.push_back({40, 20, 4, 0, 0, 99});
    g.Modificato = false;
    ModificaPrimitiva(modello, ent);
    // The preset is worked out from the stored kind: 3 gives back 1. The scripted 99 keeps it, and
    // so the figure stays kind 3.
    EXPECT_EQ(dialoghi.visto.Smuss, 1);
    EXPECT_EQ(dialoghi.visto.Raggio, 4);
    ASSERT_EQ(g.Primitive.size(), 1);
    EXPECT_EQ(g.Primitive[1].Tipo, 3);
    EXPECT_EQ(g.Primitive[1].Rsm, 4);
    EXPECT_FALSE(vlEntValid(ent));  // the old insert is gone, and with it no record
    EXPECT_TRUE(g.Modificato);
    // The radius set to 0 makes a plain rectangle.
    dialoghi.rettangoli.push_back({40, 20, 0, 0, 0, 99});
    // The insert is read from the record again, since the first edit replaced the one in ent.
    ModificaPrimitiva(modello, g.Primitive[1].EntIns);
    EXPECT_EQ(g.Primitive[1].Tipo, 2);
    EXPECT_EQ(g.Primitive.size(), 1);
}

TEST_F(FigureTest, AnUnknownInsertIsNotEdited)
{
    ModificaPrimitiva(modello, 12345);
    DeletePrimitiva(modello, 12345);
    EXPECT_EQ(modello.Primitive.size(), 0);
    EXPECT_TRUE(errori.isEmpty());
}

TEST_F(FigureTest, FiguresGoToTheirOwnEditorsDocument)
{
    // Two editors' documents; the second, made last, is the active one.
    modello.hDwg = doc;
    DocumentoModello altro;
    altro.hDwg = vlFileNew(nullptr, QString());
    // EntitaPagina looks at the active document, so the guard has to live until the count is
    // taken.
    const auto entita = [](const DocumentoModello& d) {
        const Grafica::SulDocumento attivo(d);
        return Grafica::EntitaPagina().size();
    };

    dialoghi.cerchi.push_back({10, 0, 0});
    InsCerchio(modello);
    // Drawing into modello's document must not leave it active: the one active before the call is
    // active again.
    EXPECT_EQ(vlDocGetActive(), altro.hDwg);
    EXPECT_EQ(entita(modello), 1u);
    EXPECT_EQ(entita(altro), 0u);

    dialoghi.cerchi.push_back({20, 50, 0});
    InsCerchio(altro);
    const int prima = modello.Primitive[1].EntIns;
    // An edit in one draws the figure again there, and only there.
    vlDocSetActive(modello.hDwg);
    dialoghi.cerchi.push_back({30, 50, 0});
    ModificaPrimitiva(altro, altro.Primitive[1].EntIns);
    ASSERT_EQ(altro.Primitive.size(), 1);
    EXPECT_EQ(altro.Primitive[1].Diam, 30);
    EXPECT_EQ(entita(altro), 1u);
    EXPECT_EQ(entita(modello), 1u);
    EXPECT_TRUE(vlEntValid(prima));
    EXPECT_EQ(vlDocGetActive(), modello.hDwg);
}
