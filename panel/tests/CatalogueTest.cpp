/*
 * Runs the catalogue's queries and confirm() on the fixture's database, with no dialog on screen.
 * The first two tests check the lists of series, types, kinds and sizes. The others give confirm()
 * a choice, the present panel in attuale, and a CatalogueAsks whose functions answer for the user.
 * A cancelled question, a missing row or a missing size gives an empty result, and an empty imess
 * throws. The new geometry comes back in the result, while attuale serves as input.
 */
#include "panel/Catalogue.h"

#include "CatalogueFixture.h"
#include "core/Errors.h"

using namespace tavix;
using namespace tavix::panel;
using tavix::panel::test::CatalogueFixture;

namespace {

// Answers for a run in which no question may come up: being asked marks the test as failed and
// then acts like a cancel, so confirm() can end. Tests replace the answers they expect to be used.
// Messages are collected if informed is given and dropped otherwise, so a test that passes nothing
// does not check them.
CatalogueAsks noQuestions(std::vector<int>* informed = nullptr)
{
    CatalogueAsks a;
    a.scegliRiga = [](const auto&) -> std::optional<int> {
        ADD_FAILURE() << "unexpected row chooser";
        return std::nullopt;
    };
    a.scegliLato = [](int) -> std::optional<int> {
        ADD_FAILURE() << "unexpected door dialog";
        return std::nullopt;
    };
    // Only the pointer is captured, so the vector must outlive the returned object.
    a.informa = [informed](int n) {
        if (informed)
            informed->push_back(n);
    };
    return a;
}

// Makes a choice as on a standard tab, where the size arrives as text, with empty text for a
// measure that is not given.
CatalogueChoice choice(int serie, int tipo, const char* L, const char* H, const char* P, int kind)
{
    CatalogueChoice c;
    c.iSerie = serie;
    c.seriesCaption = QStringLiteral("SE");
    c.iTipo = tipo;
    c.sizeSelected = true;
    c.size = SizeRow{QString::fromLatin1(L), QString::fromLatin1(H), QString::fromLatin1(P)};
    c.idPann = kind;
    return c;
}

}  // namespace

using Catalogue = CatalogueFixture;

TEST_F(Catalogue, ListsFromTheTables)
{
    std::vector<int> ids;
    for (const SeriesTab& t : seriesTabs(db()))
        ids.push_back(t.iSerie);
    // The tabs keep the catalogue's own order and are not sorted by number.
    EXPECT_EQ(ids, (std::vector<int>{7, 9, 4, 40}));
    EXPECT_EQ(seriesTabs(db())[0].caption, Mess(431));

    const auto tipi = types(db(), 7);
    ASSERT_EQ(tipi.size(), 2u);
    // The result is a position in the list and not a type number: type 2 is at 1, and a type that
    // is not there falls back to 0.
    EXPECT_EQ(preselectType(tipi, 2), 1);
    EXPECT_EQ(preselectType(tipi, 5), 0);
    EXPECT_TRUE(types(db(), 4).empty());

    std::vector<int> kinds;
    for (const KindItem& k : panelKinds(db(), 7, 1))
        kinds.push_back(k.idPann);
    EXPECT_EQ(kinds, (std::vector<int>{1, 2, 3, 4, 5, 6, 17}));
    // Type 0 does not mean that nothing matches: it lists 11 kinds for series 7, where type 1
    // lists 7.
    EXPECT_EQ(panelKinds(db(), 7, 0).size(), 11u);

    EXPECT_EQ(customWidths().size(), 21u);
    EXPECT_EQ(customHeights().size(), 23u);
    EXPECT_EQ(customHeights().back(), 1400);
}

TEST_F(Catalogue, SizesOrderNarrowingAndEmptyCells)
{
    // Series 4 (no types) by P, L, H.
    QStringList got;
    // Narrowing is off, so the empty cabinet does not cut the list.
    for (const SizeRow& r : sizes(db(), 4, 0, false, Cabinet{}))
        got << r.P + u'/' + r.L + u'x' + r.H;
    EXPECT_EQ(got.join(u' '), "150/400x500 200/500x500 250/600x800 300/600x1000 300/600x1200 300/800x1400 "
                              "300/1000x800 300/1000x1200 400/800x1000");
    // With a type: the table's order, narrowed by width and height of any depth.
    got.clear();
    for (const SizeRow& r : sizes(db(), 7, 1, true, Cabinet{600, 2000, 0}))
        got << r.L + u'x' + r.H + u'x' + r.P;
    EXPECT_EQ(got.join(u' '), "600x2000x400 600x2000x500");
    // H or P not above 0: empty cells, read back as 0.
    db().execute(QStringLiteral("INSERT INTO Armadi (iserie, itipo, L, H, P) VALUES (4, 0, 700, 0, 0)"));
    const auto rows = sizes(db(), 4, 0, false, Cabinet{700, 0, 0});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].H, QString());
    EXPECT_EQ(rows[0].P, QString());
    EXPECT_EQ(leggiNumero(rows[0].P), 0);
    // Reading stops where the number ends, so text after it is not an error.
    EXPECT_EQ(leggiNumero(QStringLiteral("600.5x")), 600.5);
}

TEST_F(Catalogue, DoorWithTwoRowsAsksForTheRow)
{
    CatalogueAsks a = noQuestions();
    std::vector<std::vector<QString>> shown;
    // Rows are counted from 1, so the answer 2 means shown[1].
    a.scegliRiga = [&shown](const auto& rows) -> std::optional<int> {
        shown = rows;
        return 2;
    };
    int proposed = -1;
    a.scegliLato = [&proposed](int p) -> std::optional<int> {
        proposed = p;
        return 1;
    };
    const auto r = confirm(db(), choice(7, 1, "600", "1800", "400", 1), attuale, a);
    ASSERT_TRUE(r);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (std::vector<QString>{"600", "1800", Mess(281), "", ""}));
    EXPECT_EQ(shown[1], (std::vector<QString>{"600", "1800", Mess(280), "300", "300"}));
    // The second row: two zones, so no door dialog.
    EXPECT_EQ(proposed, -1);
    EXPECT_TRUE(r->geometry.Doppia);
    // The chooser shows L1 and l2, while the geometry takes Lut1 and Lut2 from the same row, so
    // 300 there and 250 here do not clash. Margins of 25 leave 600 - 2 x 25 = 550 for the two
    // zones and their gap.
    EXPECT_EQ(r->geometry.Lut1, 250);
    EXPECT_EQ(r->geometry.Spaziosx, 25);
    EXPECT_EQ(r->geometry.SuffissoFile, "_PO");
    EXPECT_EQ(r->geometry.DescrPannello, Mess(401) + " SE 600x1800");
    EXPECT_EQ(r->iSerie, 7);
    EXPECT_EQ(r->UltimoTipo, 1);
    EXPECT_EQ(r->cabinet.P, 400);

    // Cancelling the chooser stops.
    a.scegliRiga = [](const auto&) -> std::optional<int> { return std::nullopt; };
    EXPECT_FALSE(confirm(db(), choice(7, 1, "600", "1800", "400", 1), attuale, a));
}

TEST_F(Catalogue, OtherKindsTakeTheFirstRow)
{
    // Kind 2 takes the first matching row without asking; noQuestions() would fail the test if the
    // chooser came up.
    const auto r = confirm(db(), choice(7, 1, "600", "1800", "400", 2), attuale, noQuestions());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->geometry.lut, 500);  // the first DimRetro row, not 480
}

TEST_F(Catalogue, NoRowGivesMessage83AndChangesNothing)
{
    attuale.IDpann = 3;
    attuale.DescrPannello = QStringLiteral("open");
    std::vector<int> informed;
    EXPECT_FALSE(confirm(db(), choice(7, 1, "600", "2100", "400", 1), attuale, noQuestions(&informed)));
    EXPECT_EQ(informed, std::vector<int>{83});
    EXPECT_EQ(attuale.IDpann, 3);
    EXPECT_EQ(attuale.DescrPannello, "open");
}

TEST_F(Catalogue, TableNameFromTheDataIsChecked)
{
    // Tabella supplies the table name for the size query, and this entry holds more than a name.
    // It must end in message 83 like a size that is not found, and the table Serie must still
    // exist afterwards.
    db().execute(QStringLiteral("INSERT INTO MappaPannelli (IDpann, iserie, itipo, Pannello, imess, Tabella, Suffisso) "
                                "VALUES (10, 7, 3, 'x', 410, 'DimModulari; DROP TABLE Serie', 'X')"));
    std::vector<int> informed;
    // Kind 10 selects by width alone, so height and depth can stay empty.
    CatalogueChoice c = choice(7, 3, "600", "", "", 10);
    // The kind row is found by IDpann alone: make the bad row the first one.
    db().execute(QStringLiteral("DELETE FROM MappaPannelli WHERE IDpann=10 AND iserie=9"));
    EXPECT_FALSE(confirm(db(), c, attuale, noQuestions(&informed)));
    EXPECT_EQ(informed, std::vector<int>{83});
    EXPECT_TRUE(db().hasTable(QStringLiteral("Serie")));
}

TEST_F(Catalogue, CustomKind19WithRightDoor)
{
    // The custom tab gives a width and a height as separate texts and no size row, so choice()
    // does not fit here.
    CatalogueChoice c;
    c.iSerie = 40;
    c.seriesCaption = QStringLiteral("SM");
    c.larghezza = QStringLiteral("600");
    c.altezza = QStringLiteral("1400");
    c.idPann = 19;
    CatalogueAsks a = noQuestions();
    a.scegliLato = [](int) -> std::optional<int> { return 1; };
    const auto r = confirm(db(), c, attuale, a);
    ASSERT_TRUE(r);
    // The opening is 600 - 68 - 57 = 475 wide and 1400 - 2 x 30 = 1340 high. The right door then
    // swaps the margins to 57 and 68, and a height above 1000 gives handle layout 4. The choice
    // has no depth, so the cabinet's is 0.
    EXPECT_EQ(r->geometry.lut, 475);
    EXPECT_EQ(r->geometry.hut, 1340);
    EXPECT_EQ(r->geometry.Spaziosx, 57);
    EXPECT_EQ(r->geometry.Spaziodx, 68);
    EXPECT_EQ(r->geometry.TipoManiglia, 4);
    EXPECT_EQ(r->geometry.LatoApertura, 1);
    EXPECT_EQ(r->cabinet.P, 0);
    EXPECT_EQ(r->geometry.DescrPannello, Mess(419) + " SM 600x1400");
    // Door dialog cancelled: nothing.
    a.scegliLato = [](int) -> std::optional<int> { return std::nullopt; };
    EXPECT_FALSE(confirm(db(), c, attuale, a));
    // A stored side outside 0/1 is proposed as the right side.
    attuale.LatoApertura = 7;
    int proposed = -1;
    a.scegliLato = [&proposed](int p) -> std::optional<int> {
        proposed = p;
        // Returning the proposal acts like a user who accepts what is preselected.
        return p;
    };
    ASSERT_TRUE(confirm(db(), c, attuale, a));
    EXPECT_EQ(proposed, 1);
}

TEST_F(Catalogue, WallBoxHandleLayoutAndCommit)
{
    CatalogueAsks a = noQuestions();
    a.scegliLato = [](int) -> std::optional<int> { return 0; };
    // Depth 300 with height 1200 leads to layout 3, and side 0 leaves the left margin at 70.
    const auto r = confirm(db(), choice(4, 0, "600", "1200", "300", 18), attuale, a);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->geometry.TipoManiglia, 3);
    // What the catalogue hands to the new panel window: the panel with its cabinet.
    const GeometriaPannello& g = r->geometry;
    EXPECT_EQ(g.IDpann, 18);
    EXPECT_EQ(g.iSerie, 4);
    EXPECT_EQ(g.Harmadio, 1200);
    EXPECT_EQ(g.Spaziosx, 70);
    EXPECT_EQ(g.TipoManiglia, 3);
}

TEST_F(Catalogue, MissingKindRowStopsSilentlyAndEmptyImessIsAnError)
{
    std::vector<int> informed;
    // An unknown kind ends without message 83, unlike a known kind whose size is not found.
    EXPECT_FALSE(confirm(db(), choice(7, 1, "600", "1800", "400", 12345), attuale, noQuestions(&informed)));
    EXPECT_TRUE(informed.empty());
    db().execute(QStringLiteral("UPDATE MappaPannelli SET imess=NULL WHERE IDpann=2"));
    // confirm() lets this error through; in the dialog it is cmdOk_Click that catches and shows
    // it.
    EXPECT_ANY_THROW(confirm(db(), choice(7, 1, "600", "1800", "400", 2), attuale, noQuestions()));
    // No size row on a standard tab: nothing.
    CatalogueChoice c = choice(7, 1, "600", "1800", "400", 1);
    // The size texts are still filled in, so it is the flag alone that stops confirm().
    c.sizeSelected = false;
    EXPECT_FALSE(confirm(db(), c, attuale, noQuestions()));
}
