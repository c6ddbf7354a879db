// What the error boxes say of a database that cannot be used. Invariant:
// for the causes a user meets (a full disk, a write-protected file, a lock
// held by another program, a file that is no database or is missing) the
// box says the cause in the program's language and names the file; the
// engine's own text follows only as the detail, in brackets.

#include "core/Errors.h"
#include "core/Messages.h"
#include "core/VarGlob.h"
#include "platform/db/Database.h"
#include "platform/db/tests/support/FaultyDisk.h"
#include "tests/support/Files.h"
#include "tests/support/TestApp.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace tavix;
using tavix::db::Database;
using tavix::db::test::RefusingDatabase;

namespace {

class ErroriDatabase : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QStringList errors;
    ErrorPresenter old;

    void SetUp() override
    {
        test::app();
        Glob() = VarGlob{};
        old = SetErrorPresenter([this](const QString& t) { errors << t; });
    }
    void TearDown() override
    {
        SetErrorPresenter(old);
        Glob() = VarGlob{};
    }

    QString makeDatabase(const QString& name)
    {
        const QString path = dir.filePath(name);
        Database::create(path, QString())->execute("CREATE TABLE Modelli (ID INTEGER, Descrizione TEXT)");
        return path;
    }
};

// The failure that action throws.
Failure failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Failure& f) {
        return f;
    }
    ADD_FAILURE() << "nothing failed";
    return Failure(0, QString());
}

}  // namespace

TEST_F(ErroriDatabase, ABoxSaysTheCauseInTheProgramsLanguageAndTheEnginesTextAsDetail)
{
    struct Case {
        const char* name;
        std::function<Failure(const QString& path)> fail;
        int message;
    };
    const auto refusedWrite = [](RefusingDatabase::Kind kind) {
        return [kind](const QString& path) {
            RefusingDatabase refusing(path, QString(), kind);
            return failureOf([&] {
                Database& d = *refusing.connection();
                db::Transaction t(d);
                d.execute("INSERT INTO Modelli (ID, Descrizione) VALUES (100000, 'Foro')");
                t.commit();
            });
        };
    };
    const Case cases[] = {
        {"disk full", refusedWrite(RefusingDatabase::DiskFull), MsgDiscoPieno},
        {"write-protected", refusedWrite(RefusingDatabase::ReadOnlyFile), MsgFileSolaLettura},
        {"locked by another program", refusedWrite(RefusingDatabase::Locked), MsgFileBloccato},
        {"not a database",
         [](const QString& path) {
             test::ScriviFile(path, QByteArray(4096, 'x'));
             return failureOf([&] { Database::open(path); });
         },
         MsgNonDatabase},
        {"missing", [](const QString& path) { return failureOf([&] { Database::open(path + "-gone"); }); },
         MsgFileMancante},
    };
    QStringList causes;
    for (const char* lingua : {"TavixIta.msg", "TavixEng.msg"}) {
        ASSERT_TRUE(Message_Refresh(QStringLiteral(TAVIX_SOURCE_DIR "/data/messages/") + QLatin1String(lingua)));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(lingua) + ", " + c.name);
            errors.clear();
            const QString path = makeDatabase(QStringLiteral("%1-%2.mdb").arg(causes.size()).arg(lingua));
            const Failure f = c.fail(path);
            ShowFailure("frmModello.SalvaModello", f);
            ASSERT_EQ(errors.size(), 1);
            const QStringList lines = errors[0].split(QStringLiteral("\r\n")).join(u'\n').split(u'\n');
            ASSERT_GE(lines.size(), 4) << errors[0].toStdString();
            EXPECT_EQ(lines[0], "frmModello.SalvaModello");
            EXPECT_EQ(lines[1], "Errore: " + QString::number(f.number()));
            EXPECT_EQ(lines[2], Mess(c.message));
            EXPECT_TRUE(lines[3].startsWith(path)) << lines[3].toStdString();
            if (lines.size() > 4) {
                EXPECT_EQ(lines.size(), 5);
                EXPECT_TRUE(lines[4].startsWith(u'(') && lines[4].endsWith(u')')) << lines[4].toStdString();
            }
            causes << lines[2];
            if (c.message == MsgDiscoPieno) {  // the box as the user sees it
                QMessageBox box(QMessageBox::Critical, QStringLiteral("Tavix"), errors[0]);
                box.show();
                QCoreApplication::processEvents();
                const QString shots = QStringLiteral(TAVIX_PROGRAM_DIR "/../screenshots");
                QDir().mkpath(shots);
                EXPECT_TRUE(box.grab().save(shots + "/database-full-" + QLatin1String(lingua).left(8) + ".png"));
            }
        }
    }
    // Every cause has its own text, and each language its own.
    EXPECT_EQ(QSet<QString>(causes.begin(), causes.end()).size(), causes.size());
}

// A cause the tests cannot bring about on this machine (a folder that cannot
// be written is written anyway by an administrator) reads the same way.
TEST_F(ErroriDatabase, EveryCauseHasItsMessageAndAnyOtherFailureItsDescription)
{
    ASSERT_TRUE(Message_Refresh(QStringLiteral(TAVIX_SOURCE_DIR "/data/messages/TavixIta.msg")));
    const Failure cannotOpen(14, "unable to open database file", db::Cause::CannotOpen, "/p/Tavix.mdb",
                             "unable to open database file");
    EXPECT_EQ(TestoFallimento(cannotOpen), Mess(MsgFileNonApribile) + "\n/p/Tavix.mdb\n(unable to open database file)");
    const Failure older(26, "older", db::Cause::OlderFormat, "/p/a.mdb", "file is not a database");
    EXPECT_EQ(TestoFallimento(older), Mess(MsgFormatoVecchio) + "\n/p/a.mdb\n(file is not a database)");
    const Failure damaged(11, "malformed", db::Cause::Damaged, "/p/a.mdb", "database disk image is malformed");
    EXPECT_TRUE(TestoFallimento(damaged).startsWith(Mess(MsgFileDanneggiato) + "\n/p/a.mdb\n"));
    EXPECT_EQ(TestoFallimento(Failure(3021, "No current record")), "No current record");
    for (int n : {MsgFileNonApribile, MsgFormatoVecchio, MsgFileDanneggiato})
        EXPECT_NE(Mess(n), QString::number(n));
}
