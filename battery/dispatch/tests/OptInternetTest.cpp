// The firm's address dialog: the text written to zebo.INI as typed, the
// other lines kept, a failed write reported with the address still used.

#include "DispatchFixture.h"
#include "battery/dispatch/frmOptInternet.h"
#include "core/Inizializzazioni.h"
#include "tests/support/Files.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tavix;
using namespace tavix::dispatch;
using tavix::dispatch::test::DispatchFixture;

namespace {

// Both helpers use Glob().FileIni, so a test that points FileIni elsewhere moves its own reads and
// writes along with the dialog's.
class OptInternet : public DispatchFixture {
protected:
    void scrivi(const QByteArray& testo) { tavix::test::ScriviFile(Glob().FileIni, testo); }
    QByteArray leggi() const { return tavix::test::LeggiFile(Glob().FileIni); }
};

}  // namespace

TEST_F(OptInternet, OkWritesTheTextAsTypedAndKeepsTheOtherLines)
{
    // There is a section before [INTERNET] and one after it, so a rewrite that truncates the file
    // or drops either neighbour fails the checks below.
    scrivi("[SETTINGS]\r\nLingua=2\r\n[INTERNET]\r\nZEBO=vecchio@zebo.example\r\n[DATABASE]\r\nPassword=x\r\n");
    Glob().MailDitta = "vecchio@zebo.example";
    frmOptInternet d;
    d.Form_Load();
    EXPECT_EQ(d.txtIndirizzo->text(), "vecchio@zebo.example");
    EXPECT_EQ(d.windowTitle(), Mess(148));
    // The blanks at both ends tell two paths apart: MailDitta has to keep them, while the address
    // read back from the file comes without them.
    d.txtIndirizzo->setText(QStringLiteral("  nuovo@zebo.example "));
    d.cmdOk_Click();
    EXPECT_EQ(Glob().MailDitta, "  nuovo@zebo.example ");
    const QByteArray file = leggi();
    EXPECT_TRUE(file.contains("Lingua=2"));
    EXPECT_TRUE(file.contains("Password=x"));
    EXPECT_TRUE(file.contains("nuovo@zebo.example")) << file.constData();
    EXPECT_FALSE(file.contains("vecchio"));

    // The next start reads it back (trimmed, as the profile functions read).
    VarGlob letto;
    // Only FileIni is copied into the fresh VarGlob, so the address and the language checked below
    // can come from the file alone, not from the Glob() the dialog has already changed.
    letto.FileIni = Glob().FileIni;
    ReadFileInit(letto);
    EXPECT_EQ(letto.MailDitta, "nuovo@zebo.example");
    EXPECT_EQ(letto.CodiceLingua, 2);
}

TEST_F(OptInternet, AnEmptyAddressIsAcceptedAndAFileIsCreated)
{
    // No scrivi() comes first, so the [INTERNET] section found below has to be the work of
    // cmdOk_Click.
    frmOptInternet d;
    d.Form_Load();
    d.txtIndirizzo->clear();
    d.cmdOk_Click();
    EXPECT_EQ(Glob().MailDitta, "");
    EXPECT_TRUE(leggi().contains("[INTERNET]"));
    EXPECT_TRUE(errori.isEmpty());
}

TEST_F(OptInternet, AnnullaAndEscChangeNothing)
{
    scrivi("[INTERNET]\r\nZEBO=a@zebo.example\r\n");
    Glob().MailDitta = "a@zebo.example";
    frmOptInternet d;
    d.Form_Load();
    d.show();
    d.txtIndirizzo->setText(QStringLiteral("b@zebo.example"));
    QTest::mouseClick(d.cmdAnnulla, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    frmOptInternet e;
    e.Form_Load();
    e.show();
    EXPECT_EQ(e.txtIndirizzo->text(), "a@zebo.example");
    e.txtIndirizzo->setText(QStringLiteral("c@zebo.example"));
    // The key goes to the text box, not to the dialog, so Escape has to work while the user is
    // still typing.
    QTest::keyClick(e.txtIndirizzo, Qt::Key_Escape);
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(Glob().MailDitta, "a@zebo.example");
    // Comparing the whole content also catches a rewrite that keeps the address but changes line
    // endings or spacing.
    EXPECT_EQ(leggi(), "[INTERNET]\r\nZEBO=a@zebo.example\r\n");
}

TEST_F(OptInternet, AFailedWriteIsReportedAndTheAddressHoldsForTheRun)
{
    // zebo.INI under a folder that is a file: it cannot be written.
    QFile blocco(dir.filePath(QStringLiteral("bloccato")));
    ASSERT_TRUE(blocco.open(QIODevice::WriteOnly));
    blocco.close();
    Glob().FileIni = blocco.fileName() + QStringLiteral("/zebo.INI");
    frmOptInternet d;
    d.Form_Load();
    d.txtIndirizzo->setText(QStringLiteral("nuovo@zebo.example"));
    d.cmdOk_Click();
    // ASSERT rather than EXPECT: with an empty list the errori[0] below would be out of range.
    ASSERT_EQ(errori.size(), 1);
    EXPECT_TRUE(errori[0].startsWith(QStringLiteral("frmOptInternet.cmdOk_Click\r\nErrore: ")));
    EXPECT_EQ(Glob().MailDitta, "nuovo@zebo.example");

    // Twice: every failed write is reported, not only the first.
    d.cmdOk_Click();
    EXPECT_EQ(errori.size(), 2);
}

TEST_F(OptInternet, PreviewsInItalianAndEnglish)
{
    Glob().MailDitta = "ufficio.tecnico@zebo.example";
    for (int l : {1, 2}) {
        lingua(l);
        frmOptInternet d;
        d.Form_Load();
        d.show();
        anteprima(d, l == 1 ? "frmOptInternet-ita.png" : "frmOptInternet-eng.png");
    }
}
