// The search for older models databases over a small tree: the order of the
// matches, the candidate, hidden folders, links, unreadable folders, the
// running installation's own databases, and Stop.

#include "models/recovery/TrovaFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace tavix::modelli;

namespace {

// Builds small trees of empty files in a temporary folder, runs TrovaFiles over them and hands the
// matches to ScegliCandidato. Matching goes by file name, so the files need no content. The
// matches come back in name order regardless of case, and the candidate depends on that order. The
// stop flag is shared with the search by reference, and each test starts with a fresh tree and a
// cleared flag.
class TrovaFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override
    {
        // Gives the owner access again before dir is destroyed, since a folder of mode 000 could
        // not be emptied. Where a test made no such folder, the call just fails.
        QFile::setPermissions(p("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString p(const QString& rel) const { return dir.filePath(rel); }
    void file(const QString& rel)
    {
        QDir().mkpath(QFileInfo(p(rel)).absolutePath());
        QFile f(p(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    void albero()
    {
        file("a/ModelliPersonali.mdb");
        file("b/c/modellipersonali.MDB");
        file("B2/modelli.mdb");
        file("B2/altro.mdb");
        file(".tavix/ModelliPersonali.mdb");
        // A link to its own folder: a search that followed it would find the same files again
        // through loop/.
        ASSERT_TRUE(QFile::link(QStringLiteral("."), p("loop")));
        QDir().mkpath(p("d"));
        ASSERT_TRUE(QFile::link(QStringLiteral("../a/ModelliPersonali.mdb"), p("d/ModelliPersonali.mdb")));
        file("locked/ModelliPersonali.mdb");
        QFile::setPermissions(p("locked"), QFileDevice::Permissions());
        file("inst/Db/Modelli.mdb");
        file("inst/Db/ModelliPersonali.mdb");
    }
    QStringList esclusi() const { return {p("inst/Db/Modelli.mdb"), p("inst/Db/ModelliPersonali.mdb")}; }

    QTemporaryDir dir;
    std::atomic_bool stop{false};
};

}  // namespace

TEST_F(TrovaFilesTest, FindsInNameOrderSkippingHiddenLinkedAndLockedFolders)
{
    albero();
    const QStringList trovati = TrovaFiles(dir.path(), NomiDbModelli(), stop);
    QStringList attesi = {p("a/ModelliPersonali.mdb"), p("b/c/modellipersonali.MDB"), p("B2/modelli.mdb"),
                          p("inst/Db/Modelli.mdb"), p("inst/Db/ModelliPersonali.mdb")};
    if (geteuid() == 0)  // root reads a folder of mode 000 all the same
        attesi.insert(5, p("locked/ModelliPersonali.mdb"));
    EXPECT_EQ(trovati, attesi);
    // The last personal database outside esclusi wins: b/c comes after a, and the later inst/Db
    // one is excluded.
    EXPECT_EQ(ScegliCandidato(trovati, NomiDbModelli(), esclusi()),
              geteuid() == 0 ? p("locked/ModelliPersonali.mdb") : p("b/c/modellipersonali.MDB"));
}

TEST_F(TrovaFilesTest, ATemplateIsTheCandidateOnlyWithoutAPersonalDatabase)
{
    file("B2/modelli.mdb");
    file("c/Modelli.MDB");
    file("inst/Db/Modelli.mdb");
    file("inst/Db/ModelliPersonali.mdb");
    const QStringList trovati = TrovaFiles(dir.path(), NomiDbModelli(), stop);
    EXPECT_EQ(trovati.size(), 4);
    // The one personal database is excluded, so the choice falls to the templates, where the last
    // one again wins: c after B2.
    EXPECT_EQ(ScegliCandidato(trovati, NomiDbModelli(), esclusi()), p("c/Modelli.MDB"));
    EXPECT_EQ(ScegliCandidato({p("inst/Db/Modelli.mdb")}, NomiDbModelli(), esclusi()), QString());
}

TEST_F(TrovaFilesTest, StopFromTheFirstMatchEndsTheSearchThere)
{
    albero();
    QStringList visti;
    const QStringList trovati = TrovaFiles(dir.path(), NomiDbModelli(), stop, [&](const QString& f) {
        visti << f;
        // Set from inside the callback, yet the match being reported still belongs to the result.
        stop = true;
    });
    EXPECT_EQ(trovati, QStringList{p("a/ModelliPersonali.mdb")});
    EXPECT_EQ(visti, trovati);
    EXPECT_EQ(ScegliCandidato(trovati, NomiDbModelli(), esclusi()), p("a/ModelliPersonali.mdb"));
}

TEST_F(TrovaFilesTest, AnEmptyOrMissingTreeFindsNothing)
{
    EXPECT_TRUE(TrovaFiles(dir.path(), NomiDbModelli(), stop).isEmpty());
    EXPECT_TRUE(TrovaFiles(p("manca"), NomiDbModelli(), stop).isEmpty());
    EXPECT_EQ(ScegliCandidato({}, NomiDbModelli(), {}), QString());
}
