/*
 * Compares the functions that derive one path from another, and the one that builds a panel type's
 * suffix, with literal results. The path cases work on text alone, so the files they name need not
 * exist. The suffix case needs a database: it fills MappaPannelli and passes the database in as an
 * argument. The suffix comes back with its leading underscore, the form in which
 * NomeDisegnoPannello takes it.
 */
#include "drawing/FileNames.h"

#include "drawing/tests/Fixture.h"

using namespace tavix;
using namespace tavix::Grafica;

TEST(GraficaFileNames, DerivedNames)
{
    struct Caso {
        QString (*f)(const QString&);
        const char* path;
        const char* atteso;
    };
    // An extension is looked for only after the last / or \, so proj.v2/Quadro has none and simply
    // gains .tvd, while a.b.tvx loses just its last part. FileBatteria also takes a single _ZBT
    // off the end of the base name.
    const Caso casi[] = {
        {FileAssociato, "C:\\P\\Quadro", "C:\\P\\Quadro.tvd"},
        {FileAssociato, "X.tvx", "X.tvd"},
        {FileAssociato, "/home/u/Progetti/Quadro_S1.tvx", "/home/u/Progetti/Quadro_S1.tvd"},
        {FileAssociato, "/home/u/proj.v2/Quadro", "/home/u/proj.v2/Quadro.tvd"},  // folder dots do not count
        {FileAssociato, "C:\\proj.v2\\Quadro", "C:\\proj.v2\\Quadro.tvd"},
        {FileAssociato, "a.b.tvx", "a.b.tvd"},
        {FileZip, "/p/Batt_ZBT.tvx", "/p/Batt_ZBT.tvz"},
        {FileDXF, "/p/Quadro.tvx", "/p/Quadro.dxf"},
        {FileVec, "/p/Quadro.tvx", "/p/Quadro.vec"},
        {FileBatteria, "/p/Quadro_ZBT.tvx", "/p/Quadro.zbt"},
        {FileBatteria, "/p/Quadro.zbt", "/p/Quadro.zbt"},
        {FileBatteria, "/p/Q_zbt.tvx", "/p/Q_zbt.zbt"},  // only upper case is removed
        {FileBatteria, "/p/B_ZBT_ZBT.tvx", "/p/B_ZBT.zbt"},
        {FileBatteria, "/p/Old_ZBT/Batt_ZBT.tvx", "/p/Old_ZBT/Batt.zbt"},  // not in a folder name
        {FileBatteria, "/p/Old_ZBT/Batt.tvx", "/p/Old_ZBT/Batt.zbt"},
    };
    for (const Caso& c : casi) {
        // FileDXF and FileVec share the path /p/Quadro.tvx, so in a failure the expected name
        // tells which row it was.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.f(QString::fromUtf8(c.path)), QString::fromUtf8(c.atteso));
    }
}

TEST(GraficaFileNames, SavedPanelAndBatteryNames)
{
    const QString S1 = QStringLiteral("_S1");
    EXPECT_EQ(NomeDisegnoPannello(QStringLiteral("/p/Quadro.tvx"), S1), QStringLiteral("/p/Quadro_S1.tvx"));
    EXPECT_EQ(NomeDisegnoPannello(QStringLiteral("/p/Quadro"), S1), QStringLiteral("/p/Quadro_S1.tvx"));
    // Save As of a suffixed name suffixes it again.
    EXPECT_EQ(NomeDisegnoPannello(QStringLiteral("/p/Quadro_S1.tvx"), S1), QStringLiteral("/p/Quadro_S1_S1.tvx"));
    // Another extension would give a drawing that cannot be opened again.
    EXPECT_EQ(NomeDisegnoPannello(QStringLiteral("/p/Quadro.txt"), S1), QStringLiteral("/p/Quadro_S1.tvx"));
    // An extension that is .tvx in any case is kept as written; another one, or none, gives .tvx.
    EXPECT_EQ(NomeDisegnoPannello(QStringLiteral("/p/Quadro.TVX"), S1), QStringLiteral("/p/Quadro_S1.TVX"));
    EXPECT_EQ(NomeDisegnoPannello(QStringLiteral("/p.v2/Quadro"), S1), QStringLiteral("/p.v2/Quadro_S1.tvx"));

    EXPECT_EQ(NomeDisegnoBatteria(QStringLiteral("/p/Batt")), QStringLiteral("/p/Batt_ZBT.tvx"));
    EXPECT_EQ(NomeDisegnoBatteria(QStringLiteral("/p/Batt.zbt")), QStringLiteral("/p/Batt_ZBT.tvx"));
    EXPECT_EQ(NomeDisegnoBatteria(QStringLiteral("/p/Batt_ZBT")), QStringLiteral("/p/Batt_ZBT_ZBT.tvx"));
    // One _ZBT is added and one removed, so a name that already ends in it survives the round
    // trip: Batt_ZBT, Batt_ZBT_ZBT.tvx, Batt_ZBT.zbt.
    EXPECT_EQ(FileBatteria(NomeDisegnoBatteria(QStringLiteral("/p/Batt_ZBT"))), QStringLiteral("/p/Batt_ZBT.zbt"));
}

class GraficaSuffixTest : public test::BridgeTest {};

TEST_F(GraficaSuffixTest, SuffixOfPanelTypes)
{
    auto d = creaDatabase();
    d->execute(QStringLiteral("INSERT INTO MappaPannelli (IDpann, iserie, Suffisso) VALUES (1, 1, 'S1'), "
                              "(2, 1, NULL), (3, 1, ''), (4, 1, 'a/b\\c')"));
    EXPECT_EQ(Grafica::SuffissoPannello(*d, 1), QStringLiteral("_S1"));
    // NULL and empty text both leave the bare underscore. Both kinds of slash become underscores,
    // since the suffix ends up inside a file name.
    EXPECT_EQ(Grafica::SuffissoPannello(*d, 2), QStringLiteral("_"));
    EXPECT_EQ(Grafica::SuffissoPannello(*d, 3), QStringLiteral("_"));
    EXPECT_EQ(Grafica::SuffissoPannello(*d, 4), QStringLiteral("_a_b_c"));
    // Type 7 has no row, and its three underscores keep it distinct from a row with an empty
    // suffix.
    EXPECT_EQ(Grafica::SuffissoPannello(*d, 7), QStringLiteral("___"));
}

TEST(NomeFileDaApertura, MapsDxfEndingsOnly)
{
    // The ending is matched in any case but needs its dot: /p/dxf is a plain name and stays. Other
    // paths come back untouched, so .TVX is not lowered.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"/p/x.DXF", "/p/x.tvx"},
        {"/p/x.dxf", "/p/x.tvx"},
        {"/p/x.Dxf", "/p/x.tvx"},
        {"/p/x.tvx", "/p/x.tvx"},
        {"/p/x.TVX", "/p/x.TVX"},
        {"/p/dxf", "/p/dxf"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Grafica::NomeFileDaApertura(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}
