/*
 * Pins down the textual SQL helpers by feeding them literal statements and comparing the results;
 * no database is opened. The rewriting and quoting tests compare whole strings, so blanks and
 * letter case count too. The select test runs a table of statements through one loop, and only
 * accepted statements have their details compared.
 */
#include "platform/db/SqlText.h"

#include <gtest/gtest.h>

using namespace tavix::db;

TEST(SqlText, DeleteStarBecomesDelete)
{
    EXPECT_EQ(translateStatement("DELETE * FROM GraficaModelli WHERE IDmodello >=100000"),
              "DELETE FROM GraficaModelli WHERE IDmodello >=100000");
    // Leading blanks, letter case and the trailing blank survive; the star goes together with the
    // blanks around it, leaving a single one.
    EXPECT_EQ(translateStatement("  delete   *  from Modelli "), "  delete from Modelli ");
    // Only the statement head is rewritten, never text further on.
    EXPECT_EQ(translateStatement("DELETE FROM t WHERE a = '* FROM'"), "DELETE FROM t WHERE a = '* FROM'");
    EXPECT_EQ(translateStatement("SELECT * FROM t"), "SELECT * FROM t");
}

TEST(SqlText, QuoteIdentDoublesQuotes)
{
    EXPECT_EQ(quoteIdent("DimPorte"), "\"DimPorte\"");
    // The inner quote becomes two, so the whole text remains one identifier and the DROP never
    // becomes a statement.
    EXPECT_EQ(quoteIdent("a\"; DROP TABLE x; --"), "\"a\"\"; DROP TABLE x; --\"");
}

TEST(SqlText, SingleTableSelectShapes)
{
    struct Case {
        const char* sql;
        bool simple;
        const char* table;
        bool star;
        bool orderBy;
    };
    // The orderBy flag speaks of the outer select alone: an ORDER BY inside a subquery or a string
    // literal counts as none.
    const Case cases[] = {
        {"SELECT * FROM Modelli", true, "Modelli", true, false},
        {"SELECT * FROM Serie ORDER By Ordine", true, "Serie", true, true},
        {"select * from \"Dim Porte\" where L = ?", true, "Dim Porte", true, false},
        {"SELECT ID,Descrizione,Marca FROM Modelli WHERE Descrizione = ? AND Marca = ?", true, "Modelli", false, false},
        {"SELECT * FROM t WHERE a IN (SELECT b FROM u ORDER BY b)", true, "t", true, false},
        {"SELECT * FROM t WHERE a = 'ORDER BY x'", true, "t", true, false},
        {"SELECT DISTINCT Marca FROM Modelli", false, "", false, false},
        {"SELECT * FROM a, b", false, "", false, false},
        {"SELECT * FROM a JOIN b ON a.x = b.x", false, "", false, false},
        {"SELECT * FROM a x WHERE x.i = 1", false, "", false, false},
        {"SELECT iserie, count(*) FROM Armadi GROUP BY iserie", false, "", false, false},
        {"SELECT * FROM t; DROP TABLE t", false, "", false, false},
        {"PRAGMA table_info(t)", false, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const auto shape = parseSingleTableSelect(QString::fromUtf8(c.sql));
        // A mismatch here ends the test at once, leaving later cases unrun; the EXPECT checks
        // below let it go on.
        ASSERT_EQ(shape.has_value(), c.simple);
        if (!shape)
            continue;
        EXPECT_EQ(shape->table, QString::fromUtf8(c.table));
        EXPECT_EQ(shape->selectsStar, c.star);
        EXPECT_EQ(shape->hasOrderBy, c.orderBy);
    }
}

TEST(SqlText, BareTableNames)
{
    EXPECT_TRUE(isBareTableName("STline"));
    EXPECT_TRUE(isBareTableName(" Modelli_eng "));
    EXPECT_FALSE(isBareTableName("SELECT * FROM STline"));
    EXPECT_FALSE(isBareTableName("a b"));
    EXPECT_FALSE(isBareTableName(""));
}
