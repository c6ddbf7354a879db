// The general data dialog: the checks of OK, the question to keep the
// sender's data, the change flags (typing, pasting, the dialog's own
// writes), Annulla, Esc and the close box.

#include "DispatchFixture.h"
#include "battery/dispatch/frmDatigen.h"
#include "core/Inizializzazioni.h"
#include "core/ProgramPaths.h"
#include "numeric_entry/MyText.h"
#include "platform/settings/SettingsStore.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

using namespace tavix;
using namespace tavix::dispatch;
using tavix::dispatch::test::DispatchFixture;

namespace {

// Starts each test with a company and a valid date, so OK passes unless the test itself spoils one
// of them.
class Datigen : public DispatchFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first: it prepares the shared state and points the settings at a
        // temporary folder, and the values below are laid over that.
        DispatchFixture::SetUp();
        Glob().Mittente.Societa = "Rossi Impianti";
        Glob().Mittente.Nome = "Mario";
        lavoro.Data = "01/02/2024";
    }
    // Sends real key events to the inner line edit, as a user would, rather than setting the text.
    void digita(kelvo::MyText* t, const QString& testo) { QTest::keyClicks(t->text1(), testo); }
    QString negozio(const char* chiave) const
    {
        return ImpostazioniUtente().get(QStringLiteral("Zebo-Kelvo"), QStringLiteral("Secure"),
                                        QString::fromUtf8(chiave), QStringLiteral("<none>"));
    }
};

}  // namespace

TEST_F(Datigen, LoadShowsTheSixteenStringsAndTheDateHasTheFocus)
{
    // Numbers the strings in their shared order: v0 to v10 are the sender's, v11 to v15 the job's.
    // A box bound to the wrong string would show another number.
    const auto campi = CampiGenerali(Glob().Mittente, lavoro);
    for (size_t i = 0; i < campi.size(); ++i)
        *campi[i] = QStringLiteral("v%1").arg(i);
    frmDatigen d(lavoro, modificato, ImpostazioniUtente());
    d.Form_Load();
    d.show();
    QApplication::setActiveWindow(&d);
    EXPECT_EQ(d.txtNome->text(), "v0");
    EXPECT_EQ(d.txtCitta->text(), "v5");
    EXPECT_EQ(d.txtCitta->objectName(), QString::fromUtf8("txtCitt\xC3\xA0"));
    EXPECT_EQ(d.txtMail->text(), "v10");
    EXPECT_EQ(d.txtData->text(), "v11");
    EXPECT_EQ(d.txtRifZebo->text(), "v14");
    EXPECT_EQ(d.txtNote->toPlainText(), "v15");
    EXPECT_EQ(d.windowTitle(), "Dati generali");
    // The focus may rest on the date control itself or on the line edit inside it; both are
    // accepted.
    EXPECT_TRUE(d.txtData->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == d.txtData);

    // OK without a change stores the same texts, asks nothing, leaves Modificato.
    d.cmdOk_Click();
    // OK passes although "v11" is no date, because DataObbligatoria is false by default.
    EXPECT_TRUE(d.Risposta());
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(modificato);
    EXPECT_EQ(lavoro.Note, "v15");
    EXPECT_EQ(negozio("Nome"), "<none>");
}

TEST_F(Datigen, TheDateIsCheckedOnlyWhenRequiredAndTheCompanyAlways)
{
    // A messaggio of 0 means OK must succeed; otherwise it is the number of the one message
    // expected. "1-2-24" counts as a date, 31 February does not, and a company of blanks counts as
    // empty.
    const struct {
        bool obbligatoria;
        const char* data;
        const char* societa;
        int messaggio;
    } casi[] = {
        {true, "", "Rossi", 204},     {false, "", "Rossi", 0},         {true, "31/02/2024", "Rossi", 204},
        {true, "1-2-24", "Rossi", 0}, {true, "01/02/2024", "  ", 240}, {false, "", "", 240},
        {true, "", "", 204},  // both failing: only the date
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.data) + "|" + c.societa);
        // The recorded boxes last for the whole test, so each row starts from an empty list.
        boxes.clear();
        frmDatigen d(lavoro, modificato, ImpostazioniUtente());
        d.DataObbligatoria = c.obbligatoria;
        d.Form_Load();
        // Set after Form_Load, which would overwrite them with the stored strings, including those
        // an accepted earlier row left behind.
        d.txtData->setText(QString::fromUtf8(c.data));
        d.txtSocieta->setText(QString::fromUtf8(c.societa));
        d.cmdOk_Click();
        if (c.messaggio == 0) {
            EXPECT_TRUE(d.Risposta());
            // Only the two check messages are ruled out: a question about keeping the sender's
            // data may appear here, and with no answer queued it gets Ok.
            EXPECT_FALSE(testiBox().contains(Mess(204)));
            EXPECT_FALSE(testiBox().contains(Mess(240)));
        } else {
            EXPECT_FALSE(d.Risposta());
            // Exactly one box, so the row where both checks fail also proves that the date is
            // checked first and ends the attempt.
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, Mess(c.messaggio));
            EXPECT_EQ(boxes[0].icon, QMessageBox::Information);
        }
    }
}

TEST_F(Datigen, AJobChangeMarksTheDrawingWithoutAskingToKeepTheSender)
{
    frmDatigen d(lavoro, modificato, ImpostazioniUtente());
    d.Form_Load();
    digita(d.txtRif, "Quadro B");
    d.cmdOk_Click();
    // The question about keeping data belongs to the sender's boxes; a change in a job box must
    // not raise it.
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(modificato);
    EXPECT_EQ(lavoro.Rif, "Quadro B");
}

TEST_F(Datigen, ASenderChangeKeptWritesTheElevenKeysReadBackAtStartUp)
{
    frmDatigen d(lavoro, modificato, ImpostazioniUtente());
    d.Form_Load();
    digita(d.txtCognome, "Verdi");
    d.txtCitta->setText(QString::fromUtf8("Forl\xC3\xAC"));
    // Must be queued before OK, since the recorded box is answered at once from this list.
    risposte = {QMessageBox::Yes};
    d.cmdOk_Click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Mess(205));
    EXPECT_EQ(boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(modificato);
    EXPECT_EQ(negozio("Cognome"), "Verdi");
    EXPECT_EQ(negozio("Telefono"), "");  // empty ones are written too
    EXPECT_EQ(ImpostazioniUtente().get("Zebo-Kelvo", "Secure", QString::fromUtf8("Citt\xC3\xA0")),
              QString::fromUtf8("Forl\xC3\xAC"));

    // Read into a separate object, so the values can only have come from the store and not from
    // the shared state the dialog has just updated.
    VarGlob letto;
    ProgramPaths paths;
    LeggeInizializzazioni(paths, ImpostazioniUtente(), letto);
    EXPECT_EQ(letto.Mittente.Cognome, "Verdi");
    EXPECT_EQ(letto.Mittente.Societa, "Rossi Impianti");
    EXPECT_EQ(letto.Mittente.Citta, QString::fromUtf8("Forl\xC3\xAC"));
    EXPECT_EQ(letto.Mittente.Nome, "Mario");
}

TEST_F(Datigen, ASenderChangeNotKeptHoldsForTheRunOnly)
{
    frmDatigen d(lavoro, modificato, ImpostazioniUtente());
    d.Form_Load();
    digita(d.txtTel, "0");
    risposte = {QMessageBox::No};
    d.cmdOk_Click();
    EXPECT_EQ(Glob().Mittente.Tel, "0");
    // The shared state has the new number, but the key was not even created.
    EXPECT_EQ(negozio("Telefono"), "<none>");
    EXPECT_TRUE(d.Risposta());
}

TEST_F(Datigen, APasteWithoutAKeyPressCountsAsAChange)
{
    QApplication::clipboard()->setText(QStringLiteral("Bianchi"));
    frmDatigen d(lavoro, modificato, ImpostazioniUtente());
    d.Form_Load();
    // Pastes straight into the inner line edit with no key event, so the dialog must notice the
    // change in the text itself.
    d.txtCognome->text1()->paste();
    risposte = {QMessageBox::Yes};
    d.cmdOk_Click();
    EXPECT_EQ(testiBox(), QStringList{Mess(205)});
    EXPECT_EQ(negozio("Cognome"), "Bianchi");

    // Cleared so that the first dialog's change cannot satisfy the check on the second, which
    // pastes into the notes, a different kind of box.
    modificato = false;
    frmDatigen e(lavoro, modificato, ImpostazioniUtente());
    e.Form_Load();
    QApplication::clipboard()->setText(QStringLiteral("da incollare"));
    e.txtNote->paste();
    e.cmdOk_Click();
    EXPECT_TRUE(modificato);
    EXPECT_EQ(lavoro.Note, "da incollare");
}

TEST_F(Datigen, AnnullaAfterAChangeAsksAndNoKeepsTheDialogOpen)
{
    frmDatigen d(lavoro, modificato, ImpostazioniUtente());
    d.Form_Load();
    d.show();
    digita(d.txtCommessa, "X1");
    risposte = {QMessageBox::No};
    d.cmdAnnulla_Click();
    EXPECT_EQ(testiBox(), QStringList{Mess(102)});
    // No keeps both the dialog and the typed text.
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.txtCommessa->text(), "X1");

    // Esc is Annulla: the question again; Yes closes without storing.
    risposte = {QMessageBox::Yes};
    QTest::keyClick(d.txtCommessa->text1(), Qt::Key_Escape);
    // Two in total: the question from the button and the one from Esc.
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.Risposta());
    // The typed "X1" stayed in the box and never reached the job data.
    EXPECT_EQ(lavoro.Commessa, "");
    EXPECT_FALSE(modificato);
}

TEST_F(Datigen, AnnullaWithoutAChangeAndTheCloseBoxCloseAtOnce)
{
    frmDatigen d(lavoro, modificato, ImpostazioniUtente());
    d.Form_Load();
    d.show();
    // Sent to the inner line edit, where the focus would be, so the key has to find its way from
    // there to the dialog.
    QTest::keyClick(d.txtData->text1(), Qt::Key_Escape);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(d.isVisible());

    // A failed check, then the close box: nothing stored, no question.
    frmDatigen e(lavoro, modificato, ImpostazioniUtente());
    e.DataObbligatoria = true;
    // exec loads the boxes and then blocks, so the steps are queued to run inside its event loop,
    // after Form_Load.
    QTimer::singleShot(0, &e, [&] {
        e.txtData->setText(QString());
        QTest::keyClicks(e.txtRif->text1(), "nuovo");
        e.cmdOk_Click();
        e.close();
    });
    e.exec();
    EXPECT_FALSE(e.Risposta());
    // The failed date check is the only box: unlike Annulla, the close box drops the typed "nuovo"
    // without asking.
    EXPECT_EQ(testiBox(), QStringList{Mess(204)});
    EXPECT_EQ(lavoro.Rif, "");
    // The box was emptied, yet the stored date stands, so the failed check came before anything
    // was stored.
    EXPECT_EQ(lavoro.Data, "01/02/2024");
}

TEST_F(Datigen, AFailedWriteOfTheSenderIsReportedAndTheValuesHold)
{
    // The store's folder is a file: nothing can be written under it.
    QFile blocco(dir.filePath(QStringLiteral("bloccato")));
    ASSERT_TRUE(blocco.open(QIODevice::WriteOnly));
    blocco.close();
    ImpostazioniUtente() = settings::SettingsStore(blocco.fileName());
    frmDatigen d(lavoro, modificato, ImpostazioniUtente());
    d.Form_Load();
    digita(d.txtNome, "X");
    risposte = {QMessageBox::Yes};
    d.cmdOk_Click();
    // An assertion that stops the test, because the next line reads the first entry.
    ASSERT_EQ(errori.size(), 1);
    EXPECT_TRUE(errori[0].startsWith(QStringLiteral("frmDatigen.cmdOk_Click\r\nErrore: ")));
    // The typed X follows the loaded "Mario". The new name stays in the shared state and OK still
    // succeeds, although nothing could be saved.
    EXPECT_EQ(Glob().Mittente.Nome, "MarioX");
    EXPECT_TRUE(d.Risposta());
}

TEST_F(Datigen, PreviewsInItalianAndEnglish)
{
    Glob().Mittente = {"Mario",  "Rossi",  "Rossi Impianti", "Via Roma 1",         "20100", "Milano", "MI",
                       "Italia", "02 123", "02 456",         "mario@rossi.example"};
    lavoro = {"01/02/2024", "Quadro A", "C-17", "Z-9", "Consegna entro marzo."};
    // Both languages are drawn because their texts differ in length, and anteprima also checks
    // that each text fits its control. The language is set before the dialog is built and loaded.
    for (int l : {1, 2}) {
        lingua(l);
        frmDatigen d(lavoro, modificato, ImpostazioniUtente());
        d.Form_Load();
        d.show();
        anteprima(d, l == 1 ? "frmDatigen-ita.png" : "frmDatigen-eng.png");
    }
}
