// The battery drawing: its styles, and the composition of saved panels side
// by side with their dimensions, on documents without a window.

#include "battery/Composizione.h"

#include "battery/tests/BatteryFixture.h"
#include "platform/cad/Engine.h"

#include <cmath>

using namespace tavix;
using namespace tavix::batteria;

namespace {

// Starts turned inside out, so the first entity added sets all four sides. With nothing added x1
// stays greater than x2, which the test for missing drawings takes as the sign of an empty
// stretch.
struct Riquadro {
    double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
    void add(int e)
    {
        x1 = std::min(x1, vlPropGetDbl(cad::prop::EntBoxMinX, e));
        y1 = std::min(y1, vlPropGetDbl(cad::prop::EntBoxMinY, e));
        x2 = std::max(x2, vlPropGetDbl(cad::prop::EntBoxMaxX, e));
        y2 = std::max(y2, vlPropGetDbl(cad::prop::EntBoxMaxY, e));
    }
};

struct Quota {
    double x1, y1, x2, y2, pos;
};

// Builds a battery from panels saved on disk and composes it into the fixture's document. A test
// calls Batteria, then Compon, then reads the page back through Quote and Geometria.
class Composizione : public batteria::test::BatteryTest {
protected:
    void Batteria(const std::vector<QString>& disegni)
    {
        // The records come from the panels' data files, so a panel has to be saved first. The same
        // path may stand twice, as in {a, b, a}, and gives two entries.
        bat.Quadri.clear();
        for (const QString& d : disegni)
            bat.Quadri.push_back(Record(d));
    }
    void Compon()
    {
        // Componi draws into the document the battery names, so this is set before the call. The
        // empty function is the callback that the error test replaces with one that throws.
        bat.hDwg = doc;
        Componi(bat, documenti, nullptr, [] {});
    }
    // Keeps the order of the page, and the tests rely on it: the height dimension comes first,
    // then one width for each panel from left to right.
    static std::vector<Quota> Quote()
    {
        std::vector<Quota> q;
        for (int e : Grafica::EntitaPagina())
            if (Grafica::TipoEnt(e) == Grafica::tipo::QuotaLineare)
                q.push_back({vlPropGetDbl(cad::prop::DimLinX1, e), vlPropGetDbl(cad::prop::DimLinY1, e),
                             vlPropGetDbl(cad::prop::DimLinX2, e), vlPropGetDbl(cad::prop::DimLinY2, e),
                             vlPropGetDbl(cad::prop::DimLinPos, e)});
        return q;
    }
    // The geometry pasted in the x range of one panel (dimensions left out).
    static Riquadro Geometria(double xa, double xb)
    {
        Riquadro r;
        for (int e : Grafica::EntitaPagina()) {
            if (Grafica::tipo::EQuota(Grafica::TipoEnt(e)))
                continue;
            // An entity goes to the panel in which the centre of its box falls. The comparison is
            // strict: with edges at 0, 600 and 1400, a centre at exactly 600 counts for neither
            // neighbour.
            const double cx = (vlPropGetDbl(cad::prop::EntBoxMinX, e) + vlPropGetDbl(cad::prop::EntBoxMaxX, e)) / 2;
            if (cx > xa && cx < xb)
                r.add(e);
        }
        return r;
    }
    static int Documenti() { return static_cast<int>(cad::Engine::instance().documents().size()); }

    std::vector<int> documenti;  // the temporary panel documents
};

}  // namespace

TEST_F(Composizione, StylesOfTheBatteryDocument)
{
    const int primo = vlStDimIndex(QString(), 0);
    // Read before SetStileQuote and compared again at the end, because adding Medium and Big must
    // leave this style as it was.
    const double arrotonda = vlPropGetDbl(cad::prop::DimRounding, primo);
    const int decimali = vlPropGetInt(cad::prop::DimDecimals, primo);
    SetStileQuote();
    const int ts = vlStTextIndex(QString(), 0);
    QString font;
    vlPropGet(cad::prop::TextStyleFont, ts, font);
    EXPECT_TRUE(font.endsWith(QStringLiteral("/simplex.shx")));
    EXPECT_EQ(vlPropGetInt(cad::prop::TextStyleByLines, ts), 0);
    EXPECT_EQ(vlPropGetInt(cad::prop::TextStyleFilled, ts), 0);
    const struct {
        const char* nome;
        // In column order: arrow length, arrow height, text height, extension, offset and text
        // gap. Medium, for example, has arrows 25 long and 12 high with text of 15.
        double v603, v604, v610, v606, v605, v613;
    } attesi[] = {{"Medium", 25, 12, 15, 10, 10, 7}, {"Big", 50, 25, 30, 20, 20, 15}};
    for (const auto& a : attesi) {
        const int i = vlStDimIndex(QString::fromLatin1(a.nome), 0);
        ASSERT_GE(i, 0) << a.nome;
        EXPECT_EQ(vlPropGetDbl(cad::prop::DimArrowLength, i), a.v603);
        EXPECT_EQ(vlPropGetDbl(cad::prop::DimArrowHeight, i), a.v604);
        EXPECT_EQ(vlPropGetDbl(cad::prop::DimTextHeight, i), a.v610);
        EXPECT_EQ(vlPropGetDbl(cad::prop::DimExtExtension, i), a.v606);
        EXPECT_EQ(vlPropGetInt(cad::prop::DimDecimals, i), 0);
        EXPECT_EQ(vlPropGetDbl(cad::prop::DimExtOffset, i), a.v605);
        EXPECT_EQ(vlPropGetDbl(cad::prop::DimTextGap, i), a.v613);
    }
    EXPECT_EQ(vlPropGetDbl(cad::prop::DimRounding, primo), arrotonda);
    EXPECT_EQ(vlPropGetInt(cad::prop::DimDecimals, primo), decimali);
}

TEST_F(Composizione, PanelsSideBySideAtEveryOrigin)
{
    // The rounds share one document, so finding just four dimensions in each also shows that the
    // composition of the round before was cleared.
    for (int origine = 0; origine < 6; ++origine) {
        SCOPED_TRACE(origine);
        const QString o = QString::number(origine);
        const QString a = SalvaPannello(QStringLiteral("a") + o, 19, 600, 2000, origine);
        const QString b = SalvaPannello(QStringLiteral("b") + o, 19, 800, 2000, origine);
        Batteria({a, b, a});
        const Lista1<DatiPannello> prima = bat.Quadri;
        const int docs = Documenti();
        Compon();
        EXPECT_EQ(Documenti(), docs);
        EXPECT_EQ(vlDocGetActive(), doc);
        EXPECT_TRUE(documenti.empty());
        EXPECT_TRUE(bat.Modificato);
        EXPECT_EQ(bat.Quadri.size(), prima.size());
        // The edges are the running sum of the widths: 0, then 600, then 600 + 800 = 1400, then
        // 1400 + 600 = 2000 for the second copy of a.
        const double bordi[] = {0, 600, 1400, 2000};
        for (int i = 0; i < 3; ++i) {
            const Riquadro r = Geometria(bordi[i], bordi[i + 1]);
            EXPECT_DOUBLE_EQ(r.x1, bordi[i]) << i;
            EXPECT_DOUBLE_EQ(r.x2, bordi[i + 1]) << i;
            EXPECT_DOUBLE_EQ(r.y1, 0) << i;
            EXPECT_DOUBLE_EQ(r.y2, 2000) << i;
        }
        const std::vector<Quota> q = Quote();
        // One height and three widths.
        ASSERT_EQ(q.size(), 4u);
        EXPECT_EQ(q[0].x1, 0);
        EXPECT_EQ(q[0].y2, 2000);
        EXPECT_EQ(q[0].pos, -200);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(q[i + 1].x1, bordi[i]);
            EXPECT_EQ(q[i + 1].x2, bordi[i + 1]);
            EXPECT_EQ(q[i + 1].pos, -150);
        }
        // Texts and dimensions of the panels stay behind; cut-outs and zone lines come.
        int testi = 0, linee = 0, rett = 0;
        for (int e : Grafica::EntitaPagina()) {
            const int t = Grafica::TipoEnt(e);
            testi += t == Grafica::tipo::Testo;
            linee += t == Grafica::tipo::Linea && Grafica::LayerOfEnt(e) == QStringLiteral("Panel");
            rett += t == Grafica::tipo::Rettangolo && Grafica::LayerOfEnt(e) == QStringLiteral("0");
            EXPECT_NE(t, Grafica::tipo::Blocco);
        }
        EXPECT_EQ(testi, 0);
        // Totals over the three placed panels: two lines and one rectangle for each.
        EXPECT_EQ(linee, 6);
        EXPECT_EQ(rett, 3);
        QString layer;
        vlPropGet(cad::prop::LayerName, vlLayerIndex(QString(), 0), layer);
        EXPECT_EQ(layer, QStringLiteral("0"));
    }
}

TEST_F(Composizione, MissingDrawingsLeaveAGapWithTheirDimension)
{
    const QString a = SalvaPannello(QStringLiteral("a"), 1, 600, 2000);
    const QString b = SalvaPannello(QStringLiteral("b"), 1, 800, 2000);
    const QString c = SalvaPannello(QStringLiteral("c"), 1, 600, 2000);
    Batteria({a, b, c, a});
    // Only the drawing goes. The record already in the battery still holds the width of 800, which
    // is how the gap keeps its size and its dimension.
    ASSERT_TRUE(QFile::remove(b));
    // A data file whose name has no extension: no drawing to load.
    ASSERT_TRUE(QFile::copy(Grafica::FileAssociato(c), progetti + QStringLiteral("/senza")));
    // Quadri counts from 1, so this is c, the panel from 1400 to 2000, and not the last one. With
    // b also missing, the empty stretch runs from 600 to 2000.
    bat.Quadri[3].FileDati = progetti + QStringLiteral("/senza");
    const int docs = Documenti();
    Compon();
    EXPECT_EQ(Documenti(), docs);
    EXPECT_EQ(vlDocGetActive(), doc);
    const Riquadro vuoto = Geometria(600, 2000);
    EXPECT_GT(vuoto.x1, vuoto.x2);  // nothing there
    const Riquadro ultimo = Geometria(2000, 2600);
    EXPECT_DOUBLE_EQ(ultimo.x1, 2000);
    EXPECT_DOUBLE_EQ(ultimo.x2, 2600);
    const std::vector<Quota> q = Quote();
    ASSERT_EQ(q.size(), 5u);
    EXPECT_EQ(q[2].x1, 600);
    EXPECT_EQ(q[2].x2, 1400);
    EXPECT_EQ(q[3].x1, 1400);
    EXPECT_EQ(q[3].x2, 2000);
    EXPECT_EQ(q[4].x2, 2600);
}

TEST_F(Composizione, TwiceGivesTheSameDrawingAndErasesTheUsersOwn)
{
    const QString a = SalvaPannello(QStringLiteral("a"), 1, 600, 2000);
    Batteria({a, a});
    // Lies far to the left of the panels: if it survived, the leftmost x below would be -5000
    // instead of 0.
    vlAddLine(-5000, -5000, -4000, -4000);
    Compon();
    const int n = static_cast<int>(Grafica::EntitaPagina().size());
    const Riquadro tutto1 = Geometria(-1e9, 1e9);
    Compon();
    EXPECT_EQ(static_cast<int>(Grafica::EntitaPagina().size()), n);
    const Riquadro tutto2 = Geometria(-1e9, 1e9);
    EXPECT_EQ(tutto1.x1, 0);
    EXPECT_EQ(tutto2.x1, tutto1.x1);
    EXPECT_EQ(tutto2.x2, tutto1.x2);
    EXPECT_EQ(tutto2.y1, 0);
}

TEST_F(Composizione, AnErrorStillDeletesTheTemporaryDocuments)
{
    const QString a = SalvaPannello(QStringLiteral("a"), 1, 600, 2000);
    Batteria({a, a});
    const int docs = Documenti();
    bat.hDwg = doc;
    int chiamate = 0;
    EXPECT_THROW(Componi(bat, documenti, nullptr,
                         [&] {
                             // Breaks off in the middle of the work. The failure has to reach the
                             // caller, and by then the temporary documents are deleted, their list
                             // is empty and the battery's document is active again.
                             if (++chiamate == 3)
                                 throw Failure(5, QStringLiteral("interrotto"));
                         }),
                 Failure);
    EXPECT_EQ(Documenti(), docs);
    EXPECT_EQ(vlDocGetActive(), doc);
    EXPECT_TRUE(documenti.empty());
}

TEST(DisegnoDelPannello, ExtensionOfTheFileNameOnly)
{
    // The part after the last dot of the file name is replaced, whatever its case, even when it is
    // empty as in "a.". A dot in a folder name does not count, and a name that is nothing but an
    // extension gives no drawing.
    const struct {
        const char* dati;
        const char* disegno;
    } casi[] = {{"/p/a_PO.tvd", "/p/a_PO.tvx"},
                {"/p/a.b.TVD", "/p/a.b.tvx"},
                {"/p/a.", "/p/a.tvx"},
                {"/p.v2/senza", ""},
                {"/p/.tvd", ""},
                {"", ""}};
    for (const auto& c : casi)
        EXPECT_EQ(DisegnoDelPannello(QString::fromUtf8(c.dati)), QString::fromUtf8(c.disegno)) << c.dati;
}
