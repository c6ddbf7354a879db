// The databases the build ships in the program folder: keyed with the
// shipped password, and holding a catalogue in which every rule of the
// cabinet dialog finds its rows.

#include "core/ImprontaCatalogo.h"
#include "core/Inizializzazioni.h"
#include "core/Messages.h"
#include "platform/db/Database.h"
#include "platform/settings/IniFile.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavix::db;

namespace {

// Ends with a slash because file names are appended directly.
const QString kDbDir = QStringLiteral(TAVIX_PROGRAM_DIR "/Db/");

// Gives an empty string when the key cannot be read, so the first test asserts that it is not
// empty before relying on it.
QString shippedPassword()
{
    return tavix::settings::IniFile(QStringLiteral(TAVIX_SOURCE_DIR "/data/zebo.INI"))
        .readString("DATABASE", "Password", QString())
        .value;
}

// A failed open throws DbError, which ends the calling test unless it expects the exception.
std::shared_ptr<Database> openShipped(const char* name)
{
    return Database::open(kDbDir + QString::fromUtf8(name), QStringLiteral(";PWD=") + shippedPassword());
}

// The position in the returned list is the message number. EXPECT is used because ASSERT cannot
// stand in a function that returns a value.
QStringList messages(const char* file)
{
    QFile f(QStringLiteral(TAVIX_SOURCE_DIR "/data/messages/") + QString::fromUtf8(file));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
    return tavix::ParseMessages(f.readAll()).texts;
}

// The selection of a kind's dimension row for a cabinet size (L, H, P),
// as the catalogue dialog's confirmation makes it.
struct Selection {
    // SQL condition whose question marks are filled in the order of params.
    QString where;
    QList<int> params;  // 0 = L, 1 = H, 2 = P of the cabinet
};

// For a cabinet of L 600, H 1800, P 400, kind 3 gives the condition on P and H with indexes 2 and
// 1, so 400 and 1800 are bound in that order. Kinds not named here are looked up by L alone.
Selection selectionOf(int kind)
{
    switch (kind) {
    case 1:
    case 2:
    case 18: return {"L = ? AND H = ?", {0, 1}};
    case 3:
    case 4:
    case 17: return {"P = ? AND H = ?", {2, 1}};
    case 5: return {"L = ? AND P = ?", {0, 2}};
    case 6:
    case 7:
    case 8: return {"Larmadio = ? AND Harmadio = ?", {0, 1}};
    case 9:
    case 11: return {"L = ? AND Pstrutt = ?", {0, 2}};
    default: return {"L = ?", {0}};
    }
}

}  // namespace

TEST(ShippedDatabases, KeyedWithTheShippedPasswordOnly)
{
    ASSERT_FALSE(shippedPassword().isEmpty());
    for (const char* name : {"Tavix.mdb", "Modelli.mdb"}) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(openShipped(name));
        // Without a password the open must fail too; otherwise the file would not be keyed at all.
        EXPECT_THROW(Database::open(kDbDir + QString::fromUtf8(name)), DbError);
        EXPECT_THROW(Database::open(kDbDir + QString::fromUtf8(name), ";PWD=wrong"), DbError);
        QFile f(kDbDir + QString::fromUtf8(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // An unkeyed SQLite file starts with this readable text, so its absence shows that the
        // header itself is encrypted.
        EXPECT_FALSE(f.read(16).startsWith("SQLite format 3"));
    }
}

// At first start the personal database is a byte copy of the template: the
// copy opens with the same key and takes rows.
TEST(ShippedDatabases, CopyOfTheTemplateIsAWorkingPersonalDatabase)
{
    QTemporaryDir dir;
    const QString personal = dir.filePath("ModelliPersonali.mdb");
    ASSERT_TRUE(QFile::copy(kDbDir + "Modelli.mdb", personal));
    auto db = Database::open(personal, QStringLiteral(";PWD=") + shippedPassword());
    // The ID lies in the range from 100000 up, which the shipped catalogue leaves free.
    db->execute("INSERT INTO Modelli (ID, Descrizione) VALUES (?, ?)", {100000, "Mio"});
    // The template ships without rows, so the inserted one is the only one.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Modelli").toInt32(), 1);
}

// Equal column order matters wherever rows pass between the databases by position, so names are
// compared as ordered lists and not as sets.
TEST(ShippedDatabases, ModelTablesHaveOneColumnOrderEverywhere)
{
    auto main = openShipped("Tavix.mdb");
    auto tmpl = openShipped("Modelli.mdb");
    for (const char* t : {"Modelli", "Modelli_eng", "GraficaModelli"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(main->columnNames(t), tmpl->columnNames(t));
        EXPECT_EQ(tmpl->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(t)).toInt32(), 0);
    }
    EXPECT_EQ(main->columnNames("Modelli"), main->columnNames("Modelli_eng"));
    EXPECT_EQ(main->columnNames("Modelli"), (QStringList{"ID", "Descrizione", "Marca", "tipo", "Xc", "Yc", "Lc", "alfa",
                                                         "Diam", "B", "B1", "h", "Rsm"}));
    // The exact list also shows that the template holds no stamp table.
    EXPECT_EQ(tmpl->tableNames(), (QStringList{"GraficaModelli", "Modelli", "Modelli_eng"}));
}

TEST(ShippedDatabases, EveryPanelKindOnceWithItsDimensionTable)
{
    auto db = openShipped("Tavix.mdb");
    auto rs = db->openRecordset("SELECT * FROM MappaPannelli ORDER BY IDpann");
    QList<int> kinds;
    for (; !rs->eof(); rs->moveNext()) {
        const int kind = rs->field("IDpann").toInt16();
        kinds << kind;
        const QString table = rs->field("Tabella").toText();
        SCOPED_TRACE(kind);
        EXPECT_GT(rs->field("imess").toInt16(), 0);
        EXPECT_FALSE(rs->field("Suffisso").textOrEmpty().isEmpty());
        // Kind 19 is the exception: it names no dimension table and belongs to series 40.
        if (kind == 19) {
            EXPECT_EQ(table, "");
            EXPECT_EQ(rs->field("iserie").toInt32(), 40);
        } else {
            EXPECT_TRUE(db->hasTable(table)) << table.toStdString();
        }
    }
    QList<int> all;
    for (int k = 1; k <= 19; ++k)
        all << k;
    // The rows come ordered by kind, so comparing with 1 to 19 catches a missing, a repeated and
    // an extra kind at once.
    EXPECT_EQ(kinds, all);
}

TEST(ShippedDatabases, SpecialSeriesAreThere)
{
    auto db = openShipped("Tavix.mdb");
    QSet<int> series;
    for (auto rs = db->openRecordset("SELECT * FROM Serie ORDER By Ordine"); !rs->eof(); rs->moveNext())
        series << rs->field("iSerie").toInt32();
    EXPECT_TRUE(series.contains(7) && series.contains(4) && series.contains(40));
    EXPECT_GE(series.size(), 4);
    // Series 40 lists no cabinet sizes, so the size test below never meets it through Armadi.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Armadi WHERE iserie = 40").toInt32(), 0);
    // Series 4 has no types, the case in which panel kinds are chosen by series alone.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Tipi WHERE iserie = 4").toInt32(), 0);
    EXPECT_GE(db->scalar("SELECT count(DISTINCT iserie) FROM Tipi").toInt32(), 2);
    // The door kinds and the two-zone rows are reachable.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM DimPorte WHERE L = 600 AND H = 1800").toInt32(), 2);
    // Each of these tables needs at least one row marked Doppia, or that case could not be
    // reached.
    for (const char* t : {"DimPorte", "DimRetro", "DimFrontali", "DimCasse"})
        EXPECT_GT(db->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE Doppia <> 0").arg(t)).toInt32(), 0) << t;
    // Sizes are whole millimetres, listed without a decimal part.
    EXPECT_EQ(db->scalar("SELECT L FROM Armadi WHERE iserie = 7 ORDER BY rowid").toText(), "600");
}

// Every listed cabinet size finds a dimension row for every panel kind of
// its series and type, and the columns that kind reads hold values.
TEST(ShippedDatabases, EverySizeHasARowForEveryKind)
{
    auto db = openShipped("Tavix.mdb");
    // Columns that must not be null, by panel kind. A kind missing from this table gives an empty
    // list and so has no columns checked.
    const QHash<int, QStringList> reads = {
        {1, {"L", "H", "lut", "hut", "Doppia"}},
        {2, {"L", "H", "lut", "hut", "Doppia"}},
        {3, {"P", "H", "Put", "hut"}},
        {4, {"P", "H", "Put", "hut"}},
        {5, {"L", "P", "lut", "Put"}},
        {6, {"Larmadio", "Harmadio", "lut", "hut"}},
        {7, {"Larmadio", "Harmadio", "lut", "hut"}},
        {8, {"Larmadio", "Harmadio", "lut", "hut"}},
        {9, {"L", "Hpann", "lut", "SpazioSopra", "SpazioSotto", "Pstrutt"}},
        {11, {"L", "Hpann", "lut", "SpazioSopra", "SpazioSotto", "Pstrutt"}},
        {10, {"L", "Hpann", "lut", "SpazioSopra", "SpazioSotto"}},
        {12, {"L", "Hpann", "lut", "SpazioSopra", "SpazioSotto"}},
        {13, {"L", "Hpann", "lut", "SpazioSopra", "SpazioSotto"}},
        {15, {"L", "Hpann", "lut", "SpazioSopra", "SpazioSotto"}},
        {14, {"L", "Hpann", "Spaziosx", "Spaziodx", "Doppia", "SpazioSopra", "SpazioSotto"}},
        {16, {"L", "Hpann", "Spaziosx", "Spaziodx", "Doppia", "SpazioSopra", "SpazioSotto"}},
        {17, {"P", "H", "Spaziosx", "Spaziodx", "SpazioSopra", "SpazioSotto"}},
        {18, {"L", "H", "Spaziosx", "Spaziodx", "Doppia", "SpazioSopra", "SpazioSotto"}},
    };
    // Counts the combinations checked, so that an empty table cannot make the test pass without
    // testing anything.
    int checked = 0;
    for (auto size = db->openRecordset("Armadi"); !size->eof(); size->moveNext()) {
        const int serie = size->field("iserie").toInt32();
        // A null type counts as 0.
        const int tipo = size->field("itipo").intOr(0);
        // The order L, H, P matches the indexes in Selection.
        const double lhp[] = {size->field("L").toDouble(), size->field("H").toDouble(), size->field("P").toDouble()};
        // A series with rows in Tipi maps its panel kinds by series and type; one without them
        // ignores the type.
        const bool typed = db->scalar("SELECT count(*) FROM Tipi WHERE iserie = ?", {serie}).toInt32() > 0;
        auto kinds = typed ? db->openRecordset("SELECT * FROM MappaPannelli WHERE iserie = ? AND itipo = ?",
                                               Kind::Snapshot, NoOption, {serie, tipo})
                           : db->openRecordset("SELECT * FROM MappaPannelli WHERE iserie = ?", Kind::Snapshot, NoOption,
                                               {serie});
        EXPECT_FALSE(kinds->eof()) << "series " << serie << " type " << tipo;
        for (; !kinds->eof(); kinds->moveNext()) {
            const int kind = kinds->field("IDpann").toInt32();
            const QString table = kinds->field("Tabella").toText();
            const Selection sel = selectionOf(kind);
            Params params;
            for (int i : sel.params)
                params.push_back(lhp[i]);
            // A table name cannot be bound as a parameter, so it is quoted into the text; only the
            // sizes are bound.
            auto row = db->openRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(quoteIdent(table), sel.where),
                                         Kind::Snapshot, NoOption, params);
            SCOPED_TRACE(
                QStringLiteral("kind %1 size %2x%3x%4").arg(kind).arg(lhp[0]).arg(lhp[1]).arg(lhp[2]).toStdString());
            // Fatal: the first combination without a row ends the whole test, and the trace above
            // names its kind and size.
            ASSERT_FALSE(row->eof());
            // Several rows may match one size, as with the two DimPorte rows for 600 by 1800, and
            // each must be complete.
            for (; !row->eof(); row->moveNext()) {
                for (const QString& col : reads.value(kind))
                    EXPECT_FALSE(row->field(col).isNull()) << col.toStdString();
                // A double row of kind 1 also needs the two partial widths, which other rows may
                // leave null.
                if (kind == 1 && row->field("Doppia").toBool()) {
                    EXPECT_FALSE(row->field("Lut1").isNull());
                    EXPECT_FALSE(row->field("Lut2").isNull());
                }
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 50);
}

TEST(ShippedDatabases, EveryMessageNumberHasTextsInBothLanguages)
{
    auto db = openShipped("Tavix.mdb");
    const QStringList ita = messages("TavixIta.msg");
    const QStringList eng = messages("TavixEng.msg");
    int seen = 0;
    for (const char* table : {"Serie", "Tipi", "MappaPannelli", "STline"}) {
        for (auto rs = db->openRecordset(QString::fromUtf8(table)); !rs->eof(); rs->moveNext()) {
            // Rows with no message number, or with 0 or less, have no text to look up.
            if (rs->field("imess").isNull() || rs->field("imess").toInt16() <= 0)
                continue;
            const int n = rs->field("imess").toInt16();
            SCOPED_TRACE(QStringLiteral("%1 imess %2").arg(QString::fromUtf8(table)).arg(n).toStdString());
            // An index beyond the list gives an empty string, so a missing message fails here
            // instead of reading out of range.
            EXPECT_FALSE(ita.value(n).trimmed().isEmpty());
            EXPECT_FALSE(eng.value(n).trimmed().isEmpty());
            ++seen;
        }
    }
    // A floor of 28 rows, 19 of them for the panel kinds, keeps the loops from passing on tables
    // that are nearly empty.
    EXPECT_GE(seen, 19 + 4 + 4 + 1);
}

TEST(ShippedDatabases, LineStylesAndGenericModels)
{
    auto db = openShipped("Tavix.mdb");
    EXPECT_EQ(db->scalar("SELECT count(*) FROM STline WHERE ID = 4").toInt32(), 1);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM STline WHERE ID = 0").toInt32(), 0);
    for (const char* t : {"Modelli", "Modelli_eng"}) {
        SCOPED_TRACE(t);
        // Both limits are exclusive, so IDs 10001 to 19999 count. DISTINCT counts a model once
        // even if it has several rows.
        EXPECT_GE(db->scalar(QStringLiteral("SELECT count(DISTINCT ID) FROM %1 WHERE ID > 10000 AND ID < 20000").arg(t))
                      .toInt32(),
                  5);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE ID >= 100000").arg(t)).toInt32(), 0);
    }
    // Both languages hold the same models, and every drawing belongs to one.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM (SELECT ID, tipo FROM Modelli EXCEPT SELECT ID, tipo FROM Modelli_eng)")
                  .toInt32(),
              0);
    // Together with the next query this works in both directions: no drawing without a model, and
    // no model without a drawing.
    EXPECT_EQ(
        db->scalar("SELECT count(*) FROM GraficaModelli WHERE IDmodello NOT IN (SELECT ID FROM Modelli)").toInt32(), 0);
    EXPECT_EQ(
        db->scalar("SELECT count(*) FROM Modelli WHERE ID NOT IN (SELECT IDmodello FROM GraficaModelli)").toInt32(), 0);
    // Each polyline header announces as many vertex rows as follow it.
    auto headers = db->openRecordset("SELECT * FROM GraficaModelli WHERE TipoEnt = 23 AND iparam4 = -1");
    // At least one header must exist, or the loop below would check nothing.
    ASSERT_FALSE(headers->eof());
    for (; !headers->eof(); headers->moveNext()) {
        // Header and vertices share IDmodello and IndEnt and differ in iparam4: -1 marks the
        // header, 0 or more a vertex. A header with iparam1 of 4 therefore needs exactly four such
        // rows.
        const Value n =
            db->scalar("SELECT count(*) FROM GraficaModelli WHERE IDmodello = ? AND IndEnt = ? AND iparam4 >= 0",
                       {headers->field("IDmodello"), headers->field("IndEnt")});
        EXPECT_EQ(n.toInt32(), headers->field("iparam1").toInt32());
    }
}

// The build keys a database with the whole configured key, and start-up
// reads the same key back through its connect string: keys holding the
// connect string's separators, quotes or non-ASCII characters open what
// they keyed.
TEST(ShippedDatabases, EveryConfiguredKeyOpensTheDatabaseItBuilt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The second key contains a PWD= of its own, which must stay part of the password and not
    // start a new one.
    const QString keys[] = {QStringLiteral("semi;colon"), QStringLiteral("a=b;PWD=c"),
                            QStringLiteral("it's \"quoted\" inside"), QStringLiteral("chiave àèìòù €")};
    int n = 0;
    for (const QString& key : keys) {
        // The counter gives each key its own INI file and database, so no round can open what
        // another built.
        const QString ini = dir.filePath(QStringLiteral("zebo%1.INI").arg(++n));
        ASSERT_TRUE(tavix::settings::IniFile(ini).writeString("DATABASE", "Password", key));
        const QString out = dir.filePath(QStringLiteral("Modelli%1.mdb").arg(n));
        QProcess tool;
        // The tool writes its errors to stderr; merging the channels lets the failure message
        // below show them.
        tool.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A leak report would change the tool's exit code, which is asserted to be 0. The system
        // environment is copied first because the new one replaces it entirely.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(TAVIX_MAKEDB), {QStringLiteral("--ini"), ini, QStringLiteral("--out"), out,
                                                  QStringLiteral(TAVIX_SOURCE_DIR "/data/db/models_schema.sql")});
        // The limit is two minutes, in milliseconds.
        ASSERT_TRUE(tool.waitForFinished(120000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAll().toStdString();

        const QString read = tavix::DbPassword(ini);
        // Compared before opening, so a key damaged in the INI file is told apart from one damaged
        // in the connect string.
        EXPECT_EQ(read, key);
        auto db = Database::open(out, QStringLiteral(";PWD=") + read);
        EXPECT_TRUE(db->hasTable(QStringLiteral("Modelli"))) << key.toStdString();
    }
}

// The catalogue carries a stamp of its content, by which start-up tells
// whether the user's copy is still the installed catalogue: the same
// content gives the same stamp at every build, another content another one.
TEST(ShippedDatabases, TheCatalogueIsStampedWithItsContent)
{
    const QString stamp = tavix::ImprontaCatalogo(*openShipped("Tavix.mdb"));
    // The stamp is a SHA-256 hash in lower-case hex: 32 bytes, two digits each.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(stamp).hasMatch()) << stamp.toStdString();
    // The template is built without a stamp, and reading one from it gives an empty string instead
    // of an error.
    EXPECT_EQ(tavix::ImprontaCatalogo(*openShipped("Modelli.mdb")), QString());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString extra = dir.filePath("extra.sql");
    {
        // The inner block closes the file, so the script is complete on disk before the tool reads
        // it.
        QFile f(extra);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("INSERT INTO Modelli (ID, Descrizione, Marca, tipo) VALUES (10001, 'Foro', 'Gen', 0);\n");
    }
    // Runs the real tool on the given scripts, then opens the result and returns its stamp.
    // Failures inside are recorded with EXPECT because the lambda returns a value.
    const auto build = [&](const QString& name, const QStringList& scripts) {
        const QString out = dir.filePath(name);
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(TAVIX_MAKEDB),
                   QStringList{QStringLiteral("--ini"), QStringLiteral(TAVIX_SOURCE_DIR "/data/zebo.INI"),
                               QStringLiteral("--out"), out, QStringLiteral("--stamp")}
                       + scripts);
        EXPECT_TRUE(tool.waitForFinished(120000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAll().toStdString();
        return tavix::ImprontaCatalogo(*Database::open(out, QStringLiteral(";PWD=") + shippedPassword()));
    };
    const QString schema = QStringLiteral(TAVIX_SOURCE_DIR "/data/db/models_schema.sql");
    const QString a = build("a.mdb", {schema});
    EXPECT_EQ(a.size(), 64);
    // Same script, other file name: the hash covers table names, columns and rows, so neither path
    // nor build time may change it.
    EXPECT_EQ(build("b.mdb", {schema}), a);
    // A single added row is enough to change the stamp.
    EXPECT_NE(build("c.mdb", {schema, extra}), a);
}
