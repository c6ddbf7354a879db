/*
 * Checks how the line styles of the STline table are tied to the engine's own style indices. The
 * list in the document counts from 1: its first element stands for the default style with id 0,
 * and the table rows follow. PreparaStiliLinee sets up that first element and CaricaStiliLinee
 * then appends the rows, so they are called in this order. Ids are what the database knows and
 * indices what the entities carry; the two conversion functions go through the list and fall back
 * to 0.
 */
#include "drawing/LineStyles.h"

#include "drawing/tests/Fixture.h"
#include "platform/cad/Codes.h"

using namespace tavix;
using namespace tavix::Grafica;

class GraficaLineStylesTest : public test::BridgeTest {
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        auto d = creaDatabase();
        // The rows cover the ways a name is chosen: NULL, 0 and a negative imess keep nome, while
        // 454 replaces ZONA with the text of that message. Row 5 repeats the name of row 2 in
        // another case, and row 6 has no name at all.
        d->execute(QStringLiteral("INSERT INTO STline (ID, nome, imess, Descrizione) VALUES "
                                  "(1, 'CONTINUOUS', NULL, ''), (2, 'DASHED', 0, '5,-2.5'), (3, 'DOT', -3, '0,-2'), "
                                  "(4, 'ZONA', 454, '4,-2'), (5, 'dashed', NULL, '1,-1'), (6, NULL, NULL, NULL)"));
        // CaricaStiliLinee is given only the list, so the database has to be in place here before
        // a test calls it.
        Glob().DbPrincipale = d;
    }

    // Asks the engine, not the list, so a test can compare the two.
    static QString Nome(int i)
    {
        QString n;
        vlPropGet(cad::prop::LineStyleName, i, n);
        return n;
    }
};

TEST_F(GraficaLineStylesTest, LoadingNamesStylesAndKeepsTheActiveOne)
{
    PreparaStiliLinee(pannello.StiliLinee);
    EXPECT_EQ(Nome(0), QStringLiteral("Continuous"));  // message 264
    CaricaStiliLinee(pannello.StiliLinee);
    EXPECT_TRUE(errori.isEmpty()) << errori.join(u'\n').toStdString();
    ASSERT_EQ(pannello.StiliLinee.size(), 7);
    struct Atteso {
        int id;
        const char* nome;
    };
    const Atteso attesi[] = {
        {0, ""}, {1, "CONTINUOUS"}, {2, "DASHED"}, {3, "DOT"}, {4, "Usable zone line"}, {5, "dashed"}, {6, ""}};
    // The list counts from 1 and attesi from 0; the row with ID n therefore sits at element n + 1,
    // ID 4 at element 5.
    for (int k = 1; k <= 7; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(pannello.StiliLinee[k].IDstile, attesi[k - 1].id);
        EXPECT_EQ(pannello.StiliLinee[k].NomeStile, QString::fromUtf8(attesi[k - 1].nome));
    }
    EXPECT_EQ(pannello.StiliLinee[1].IndStile, 0);
    EXPECT_EQ(Nome(pannello.StiliLinee[5].IndStile), QStringLiteral("Usable zone line"));
    // Two rows of one name share the engine style; the first row's id wins back.
    EXPECT_EQ(pannello.StiliLinee[6].IndStile, pannello.StiliLinee[3].IndStile);
    EXPECT_EQ(IDFromIndStile(pannello.StiliLinee, pannello.StiliLinee[3].IndStile), 2);
    // A row without a name is refused by the engine: its style is the default.
    EXPECT_LT(pannello.StiliLinee[7].IndStile, 0);
    // The negative index is not passed on: id 6 converts to the default style.
    EXPECT_EQ(indFromIDstile(pannello.StiliLinee, 6), 0);
    EXPECT_EQ(vlStLineIndex(QString(), 0), 0);
}

TEST_F(GraficaLineStylesTest, Conversions)
{
    // Before loading, both directions answer 0 instead of reading outside the list.
    EXPECT_EQ(indFromIDstile(pannello.StiliLinee, 3), 0);  // empty list
    EXPECT_EQ(IDFromIndStile(pannello.StiliLinee, 2), 0);
    PreparaStiliLinee(pannello.StiliLinee);
    CaricaStiliLinee(pannello.StiliLinee);
    EXPECT_EQ(indFromIDstile(pannello.StiliLinee, 0), 0);
    EXPECT_EQ(indFromIDstile(pannello.StiliLinee, 4), pannello.StiliLinee[5].IndStile);
    // An id or index that the list does not hold gives 0 as well, and reports no error.
    EXPECT_EQ(indFromIDstile(pannello.StiliLinee, 77), 0);
    EXPECT_EQ(IDFromIndStile(pannello.StiliLinee, pannello.StiliLinee[5].IndStile), 4);
    EXPECT_EQ(IDFromIndStile(pannello.StiliLinee, 99), 0);
    EXPECT_TRUE(errori.isEmpty());
}

TEST_F(GraficaLineStylesTest, ImportedStylesAreMatchedByNameAndCleanedUp)
{
    // A drawing from outside with styles of its own.
    const int dashedUpper = vlStLineAdd(QStringLiteral("Dashed"), QStringLiteral("3,-3"));
    // Both styles are added before the list is loaded. Dashed has a counterpart in the table and
    // HIDDEN2 has none, so lines a and b show the two outcomes.
    const int foreign = vlStLineAdd(QStringLiteral("HIDDEN2"), QStringLiteral("1,-1"));
    vlStLineActive(dashedUpper);
    const int a = vlAddLine(0, 0, 1, 0);
    vlStLineActive(foreign);
    const int b = vlAddLine(0, 1, 1, 1);
    vlStLineActive(0);
    PreparaStiliLinee(pannello.StiliLinee);
    CaricaStiliLinee(pannello.StiliLinee);
    EXPECT_EQ(pannello.StiliLinee[3].IndStile, dashedUpper);  // same name in another case
    // Runs before the cleanup, so that line b no longer uses HIDDEN2 when that style is deleted.
    SetStlineaDefault(pannello.StiliLinee);
    EXPECT_EQ(vlPropGetInt(cad::prop::EntLineStyle, a), dashedUpper);
    EXPECT_EQ(vlPropGetInt(cad::prop::EntLineStyle, b), 0);  // unknown name: the default style
    CancellaStliliNonDaDB(pannello.StiliLinee);
    QStringList nomi;
    // The names are read by position after the deletion: DOT now directly follows Dashed, where
    // HIDDEN2 was. The list must follow such shifts, which the loop below checks through the
    // stored indices.
    for (int i = 0; i < vlStLineCount(); ++i)
        nomi << Nome(i);
    // In English the default style's name (message 264) is the first row's
    // name too: that row shares style 0.
    EXPECT_EQ(nomi, (QStringList{QStringLiteral("Continuous"), QStringLiteral("Dashed"), QStringLiteral("DOT"),
                                 QStringLiteral("Usable zone line")}));
    EXPECT_EQ(pannello.StiliLinee[2].IndStile, 0);
    // Stops at 6 because element 7, the row without a name, has no engine style. Case is ignored
    // since the engine keeps Dashed where the table says DASHED.
    for (int k = 2; k <= 6; ++k)
        EXPECT_EQ(Nome(pannello.StiliLinee[k].IndStile).compare(pannello.StiliLinee[k].NomeStile, Qt::CaseInsensitive),
                  0);
    EXPECT_EQ(vlPropGetInt(cad::prop::EntLineStyle, a), 1);
}

TEST_F(GraficaLineStylesTest, OnlyTheDefaultElementLeavesStyleZero)
{
    // CaricaStiliLinee is left out on purpose: the list holds just the default element, so A and B
    // both count as foreign.
    vlStLineAdd(QStringLiteral("A"), QString());
    vlStLineAdd(QStringLiteral("B"), QString());
    PreparaStiliLinee(pannello.StiliLinee);
    CancellaStliliNonDaDB(pannello.StiliLinee);
    EXPECT_EQ(vlStLineCount(), 1);
}
