// The recovery dialog as a user drives it: Search in a home folder, the
// candidate in the path box, the listing, Select / Deselect all, Import, the
// refusal box, Browse; a Jet file read while the window stays live, and
// the reader stopped or out of time; and its picture.

#include "models/recovery/frmRecuperaModelli.h"

#include "core/Messages.h"
#include "models/recovery/tests/RecoveryFixture.h"
#include "tests/support/Events.h"
#include "tests/support/TestApp.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cerrno>

#include <signal.h>

using namespace tavix;
using namespace tavix::modelli;
using tavix::test::RecoveryTest;

namespace {

// Drives the recovery dialog by calling its click handlers, with the folder and file choosers
// replaced by functions that answer at once. Searching and listing go on after the handler
// returns, so attendi and elenca run the event loop until the dialog reports the end. Results are
// then read from the path box, the list, the database and the message boxes collected in boxes and
// icone. The Jet tests swap in a reader that hangs, and follow its process and its copy of the
// database through files it writes.
class DialogTest : public RecoveryTest {
protected:
    void SetUp() override
    {
        test::app();
        RecoveryTest::SetUp();
        Message_Refresh(QStringLiteral(TAVIX_SOURCE_DIR "/data/messages/TavixIta.msg"));
        home = path("home");
        QDir().mkpath(home);
        // The search is confined to the temporary home whatever folder the dialog proposes; the
        // request is kept so that a test can check that proposal.
        ui::SetFolderPresenter([this](const ui::FolderRequest& r) {
            cartelle << r;
            return home;
        });
    }
    // The presenter holds this, so it must be cleared before the fixture goes away.
    void TearDown() override
    {
        ui::SetFolderPresenter({});
        ui::SetOpenFilePresenter({});
        RecoveryTest::TearDown();
    }
    static void attendi(frmRecuperaModelli& d)
    {
        // An EXPECT does not end the calling test on a timeout; callers that depend on the end
        // must check it themselves.
        EXPECT_TRUE(QTest::qWaitFor([&d] { return !d.ricercaInCorso(); }, test::kWaitLimitMs));
    }
    // Lists the models of the path in the box, and waits for the listing.
    static void elenca(frmRecuperaModelli& d)
    {
        d.cmdListModelli_Click();
        EXPECT_TRUE(QTest::qWaitFor([&d] { return !d.letturaInCorso(); }, test::kWaitLimitMs));
    }
    static QList<Qt::CheckState> spunte(const frmRecuperaModelli& d)
    {
        QList<Qt::CheckState> s;
        for (int i = 0; i < d.ListView1->count(); ++i)
            s << d.ListView1->item(i)->checkState();
        return s;
    }

    QString home;
    QList<ui::FolderRequest> cartelle;
};

}  // namespace

TEST_F(DialogTest, SearchListImportFromAnOlderInstallationInTheHomeFolder)
{
    const QString vecchio = home + QStringLiteral("/TavixVecchio/Db/ModelliPersonali.mdb");
    QDir().mkpath(QFileInfo(vecchio).absolutePath());
    ASSERT_TRUE(QFile::copy(dbVecchioProva(), vecchio));
    frmRecuperaModelli d;
    d.show();
    EXPECT_EQ(d.windowTitle(), Mess(298));
    EXPECT_FALSE(d.cmdBreak->isEnabled());

    d.cmdSearch_Click();
    // No event has been processed since the click, so the search is still marked as running here
    // and the button states can be checked without a race.
    EXPECT_TRUE(d.ricercaInCorso());
    EXPECT_TRUE(d.cmdBreak->isEnabled());
    EXPECT_FALSE(d.cmdSearch->isEnabled());
    EXPECT_FALSE(d.cmdListModelli->isEnabled());
    EXPECT_FALSE(d.cmdImporta->isEnabled());
    EXPECT_FALSE(d.cmdClose->isEnabled());
    attendi(d);
    ASSERT_FALSE(d.ricercaInCorso());
    ASSERT_EQ(cartelle.size(), 1);
    EXPECT_EQ(cartelle[0].title, Mess(21405));
    // The dialog proposes the real home folder, while the presenter answers with the temporary
    // one.
    EXPECT_EQ(cartelle[0].folder, QDir::homePath());
    EXPECT_EQ(d.txtDbModelli->text(), vecchio);
    EXPECT_EQ(d.PathDbVecchio, vecchio);
    EXPECT_FALSE(d.cmdBreak->isEnabled());
    EXPECT_TRUE(d.cmdSearch->isEnabled());

    elenca(d);
    ASSERT_EQ(d.ListView1->count(), 5);
    EXPECT_EQ(d.ListView1->item(1)->text(), QStringLiteral("Presa 16A 'Schuko'"));
    EXPECT_EQ(spunte(d), QList<Qt::CheckState>(5, Qt::Checked));

    const QString png = QDir(QStringLiteral(TAVIX_PROGRAM_DIR "/../models-previews"))
                            .absoluteFilePath(QStringLiteral("frmRecuperaModelli.png"));
    QDir().mkpath(QFileInfo(png).absolutePath());
    ASSERT_TRUE(d.grab().save(png));

    // The database is dumped before and after an import with nothing ticked, which must change
    // nothing and ask nothing.
    const QString prima = dump(dbp());
    d.cmdUnselectAll_Click();
    EXPECT_EQ(spunte(d), QList<Qt::CheckState>(5, Qt::Unchecked));
    d.cmdImporta_Click();
    EXPECT_EQ(dump(dbp()), prima);
    EXPECT_TRUE(boxes.isEmpty());

    d.cmdSelectAll_Click();
    d.ListView1->item(3)->setCheckState(Qt::Unchecked);  // the generic model: not asked about
    d.cmdImporta_Click();
    EXPECT_TRUE(boxes.isEmpty());
    // Four of the five rows are ticked: three new IDs appear in Modelli and one row in
    // Modelli_eng. DISTINCT keeps an ID with several rows from counting more than once.
    EXPECT_EQ(conta(QStringLiteral("SELECT count(DISTINCT ID) FROM Modelli WHERE ID >= 100000")), 3);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM Modelli_eng WHERE ID >= 100000")), 1);
    EXPECT_EQ(d.ListView1->count(), 5);  // the list stays as it was

    // Again: every model is now in the main database by description.
    risposte = {QMessageBox::No, QMessageBox::No, QMessageBox::Yes, QMessageBox::No, QMessageBox::No};
    d.cmdSelectAll_Click();
    d.cmdImporta_Click();
    // One question for each of the five ticked rows, answered in turn from risposte, so boxes[1]
    // is about the second row.
    ASSERT_EQ(boxes.size(), 5);
    EXPECT_EQ(boxes[1], Mess(308) + QStringLiteral(" Presa 16A 'Schuko' ") + Mess(309));
    EXPECT_EQ(icone[1], QMessageBox::Question);
    // The single Yes, given to the third question, adds no new ID to Modelli: the count stays at
    // three.
    EXPECT_EQ(conta(QStringLiteral("SELECT count(DISTINCT ID) FROM Modelli WHERE ID >= 100000")), 3);
    d.close();
}

TEST_F(DialogTest, EmptySearchKeepsThePathAndRefusalsShowMessageAndPath)
{
    frmRecuperaModelli d;
    d.txtDbModelli->setText(path("manca.mdb"));
    // The temporary home is empty, so the search ends with no candidate and must leave the typed
    // path alone.
    d.cmdSearch_Click();
    attendi(d);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], Mess(303));
    EXPECT_EQ(icone[0], QMessageBox::Information);
    EXPECT_EQ(d.txtDbModelli->text(), path("manca.mdb"));

    elenca(d);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1], Mess(9901) + u'\n' + path("manca.mdb"));
    EXPECT_EQ(icone[1], QMessageBox::Critical);
    EXPECT_EQ(d.ListView1->count(), 0);

    // The program's own main database is refused as a source, with a different message from that
    // for a missing file.
    d.txtDbModelli->setText(Glob().PathDb);
    elenca(d);
    EXPECT_EQ(boxes.last(), Mess(21404) + u'\n' + Glob().PathDb);
    EXPECT_EQ(d.ListView1->count(), 0);
}

TEST_F(DialogTest, BrowseProposesThePersonalDatabaseAndCancelEmptiesPathAndList)
{
    QList<ui::OpenFileRequest> richieste;
    // The presenter reads this variable by reference, so clearing it later makes the next Browse
    // act as a cancelled one.
    QString risposta = dbVecchioProva();
    ui::SetOpenFilePresenter([&](const ui::OpenFileRequest& r) {
        richieste << r;
        return risposta;
    });
    frmRecuperaModelli d;
    d.cmdBrowse_Click();
    ASSERT_EQ(richieste.size(), 1);
    EXPECT_EQ(richieste[0].title, Mess(299));
    EXPECT_EQ(richieste[0].folder, QDir::homePath());
    EXPECT_EQ(richieste[0].fileName, QStringLiteral("ModelliPersonali.mdb"));
    EXPECT_EQ(richieste[0].defaultSuffix, QStringLiteral("mdb"));
    EXPECT_EQ(d.txtDbModelli->text(), risposta);
    elenca(d);
    EXPECT_EQ(d.ListView1->count(), 5);
    risposta.clear();
    d.cmdBrowse_Click();
    EXPECT_EQ(d.txtDbModelli->text(), QString());
    EXPECT_EQ(d.PathDbVecchio, QString());
    EXPECT_EQ(d.ListView1->count(), 0);
}

TEST_F(DialogTest, ClosingDuringASearchStopsIt)
{
    // Two hundred small branches give the search some work to be interrupted in.
    for (int i = 0; i < 200; ++i)
        QDir().mkpath(home + QStringLiteral("/d%1/e/f").arg(i));
    frmRecuperaModelli d;
    d.show();
    d.cmdSearch_Click();
    d.reject();
    // Checked without running the event loop: reject() has to end the search before it returns.
    EXPECT_FALSE(d.ricercaInCorso());
    EXPECT_TRUE(d.cmdSearch->isEnabled());
}

namespace {

const char* const kJet = TAVIX_SOURCE_DIR "/models/recovery/tests/data/jet/modelli.mdb";

// A stand-in for the Jet reader that notes its process id and the folder of
// the copy it was asked for in dir, then hangs.
QString lettoreBloccato(const QString& dir)
{
    const QString prog = dir + QStringLiteral("/bloccato");
    // The order of the script matters. The folder of the copy is written first and pid appears
    // last, by a rename, so once pid exists both files are complete. With exec, sleep takes over
    // the shell's process, so the noted id is that of the process which hangs and no child is left
    // behind when it is killed.
    tavix::test::ScriviFile(prog, QStringLiteral("#!/bin/sh\n"
                                                 "dirname \"$2\" > \"%1/copia\"\n"
                                                 "echo $$ > \"%1/pid.tmp\"\n"
                                                 "mv \"%1/pid.tmp\" \"%1/pid\"\n"
                                                 "exec sleep 60\n")
                                      .arg(dir)
                                      .toUtf8());
    QFile::setPermissions(prog, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return prog;
}

// True when no process has that id any more, not even one waiting to be
// reaped.
bool finito(pid_t pid)
{
    // Signal 0 delivers nothing and just tests for the process. An ended child that has not been
    // reaped still counts as existing, so ESRCH means it has also been waited for.
    return ::kill(pid, 0) == -1 && errno == ESRCH;
}

}  // namespace

TEST_F(DialogTest, AHungReaderLeavesTheWindowLiveAndStopOrClosingEndsIt)
{
    for (const bool chiudendo : {false, true}) {
        SCOPED_TRACE(chiudendo ? "closing the window" : "Stop");
        const QString lavoro = path(chiudendo ? QStringLiteral("chiudi") : QStringLiteral("stop"));
        QDir().mkpath(lavoro);
        // The limit is far longer than the few timer beats needed below, so the reader should end
        // through Stop or closing, not by running out of time.
        LettoreJetCorrente() = {lettoreBloccato(lavoro), 20000};
        frmRecuperaModelli d;
        d.show();
        d.txtDbModelli->setText(QString::fromUtf8(kJet));
        int battiti = 0;
        QTimer orologio;
        QObject::connect(&orologio, &QTimer::timeout, [&] { ++battiti; });
        orologio.start(10);

        d.cmdListModelli_Click();
        EXPECT_TRUE(d.letturaInCorso());
        EXPECT_TRUE(d.cmdBreak->isEnabled());
        EXPECT_FALSE(d.cmdListModelli->isEnabled());
        EXPECT_FALSE(d.cmdSearch->isEnabled());
        // The event loop goes on while the reader runs: the timer beats.
        EXPECT_TRUE(QTest::qWaitFor([&] { return battiti >= 5 && QFile::exists(lavoro + QStringLiteral("/pid")); },
                                    test::kWaitLimitMs));
        ASSERT_GE(battiti, 5);
        const pid_t pid = static_cast<pid_t>(leggi(lavoro + QStringLiteral("/pid")).trimmed().toInt());
        const QString copia = QString::fromUtf8(leggi(lavoro + QStringLiteral("/copia")).trimmed());
        // An empty or unreadable pid file would give 0, and kill() with 0 addresses the caller's
        // own process group instead of the reader.
        ASSERT_GT(pid, 0);
        EXPECT_FALSE(finito(pid));
        EXPECT_TRUE(d.letturaInCorso());
        EXPECT_TRUE(QFileInfo(copia).isDir());

        if (chiudendo)
            d.reject();
        else
            d.cmdBreak->click();
        // No wait comes before these checks: Stop and reject() must each return with the reader
        // reaped, its copy removed and the override cursor taken back.
        EXPECT_FALSE(d.letturaInCorso());
        EXPECT_TRUE(finito(pid));
        EXPECT_FALSE(QFileInfo::exists(copia));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(d.cmdListModelli->isEnabled());
        EXPECT_FALSE(d.cmdBreak->isEnabled());
        // Nothing comes after the stop: the reader is gone, and what was
        // queued until now (a late end of the reading among it) has run.
        ASSERT_TRUE(test::handlePostedWork(2));
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
        EXPECT_EQ(d.ListView1->count(), 0);
    }
}

TEST_F(DialogTest, AJetFileIsListedAndImportedAndAReaderOutOfTimeIsARefusal)
{
    {
        frmRecuperaModelli d;
        d.show();
        d.txtDbModelli->setText(QString::fromUtf8(kJet));
        elenca(d);
        ASSERT_EQ(d.ListView1->count(), 6);
        EXPECT_EQ(d.ListView1->item(1)->text(), QStringLiteral("Foro circolare Ø 22"));
        d.cmdImporta_Click();
        // All six listed rows are imported without touching the ticks: four IDs in Modelli and two
        // in Modelli_eng.
        EXPECT_EQ(conta(QStringLiteral("SELECT count(DISTINCT ID) FROM Modelli WHERE ID >= 100000")), 4);
        EXPECT_EQ(conta(QStringLiteral("SELECT count(DISTINCT ID) FROM Modelli_eng WHERE ID >= 100000")), 2);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    }
    const QString lavoro = path(QStringLiteral("tempo"));
    QDir().mkpath(lavoro);
    // The reader sleeps for 60 seconds, so the limit of 1500 runs out first and the listing ends
    // by itself as a refusal.
    LettoreJetCorrente() = {lettoreBloccato(lavoro), 1500};
    frmRecuperaModelli d;
    d.show();
    d.txtDbModelli->setText(QString::fromUtf8(kJet));
    elenca(d);
    EXPECT_FALSE(d.letturaInCorso());
    ASSERT_EQ(boxes.size(), 1);
    // The message names the file the user chose, not the temporary copy given to the reader.
    EXPECT_EQ(boxes[0], Mess(21401) + u'\n' + QString::fromUtf8(kJet));
    EXPECT_EQ(icone[0], QMessageBox::Critical);
    // Running out of time must clean up as Stop does: process reaped and folder of the copy gone.
    EXPECT_TRUE(finito(static_cast<pid_t>(leggi(lavoro + QStringLiteral("/pid")).trimmed().toInt())));
    EXPECT_FALSE(QFileInfo::exists(QString::fromUtf8(leggi(lavoro + QStringLiteral("/copia")).trimmed())));
    EXPECT_EQ(d.ListView1->count(), 0);
    EXPECT_TRUE(d.cmdListModelli->isEnabled());
}
