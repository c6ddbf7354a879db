/*
 * Drives the dialog for a model's description and brand with key presses and clicks, and checks
 * when it asks before another stored model is replaced. The fixture puts a small database into the
 * program's global state and replaces the message box by a function that records each question and
 * answers from a queue. The tests open the dialog through apri, which sets the inputs before
 * Form_Load, and then look at its widgets, Ok and ID.
 */
#include "models/core/frmDescModello.h"

#include "drawing/tests/support/DrawingFixture.h"
#include "host/MessageBoxes.h"
#include "platform/db/Database.h"
#include "tests/support/TestApp.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <deque>

using namespace tavix;
using namespace tavix::modelli;

namespace {

class DescTest : public test::DrawingTest {
protected:
    void SetUp() override
    {
        // Qt needs its application object before the first widget is made.
        test::app();
        DrawingTest::SetUp();
        auto d = db::Database::create(dir.filePath(QStringLiteral("main.db")), QStringLiteral("prova"));
        d->executeScript(QString::fromUtf8(leggi(QStringLiteral(TAVIX_SOURCE_DIR "/data/db/models_schema.sql"))));
        // 'Selettor' and 'Selettore' are one key apart and 'Selettore' exists under two brands, so
        // a single key or a brand choice leads from one model to another. The NULL and the empty
        // brand should share one list entry.
        d->executeScript(QStringLiteral(
            "INSERT INTO Modelli (ID, Descrizione, Marca) VALUES"
            " (100001, 'Selettore', 'D''Arco'), (100002, 'Selettor', 'D''Arco'), (100003, 'Spia', NULL),"
            " (100004, 'Presa', ''), (100005, 'Selettore', 'ACME'), (100006, 'Pulsante l''ampio', 'ACME');"));
        Glob().DbPrincipale = std::move(d);
        ui::SetBoxPresenter([this](const ui::BoxRequest& r) {
            domande << r.text;
            // An unplanned question gets No instead of waiting for a user, and still shows up in
            // domande.
            if (risposte.empty())
                return QMessageBox::No;
            const auto b = risposte.front();
            risposte.pop_front();
            return b;
        });
    }
    void TearDown() override
    {
        // The presenter holds a pointer to this fixture, so it has to go before the fixture does.
        ui::SetBoxPresenter({});
        DrawingTest::TearDown();
    }
    // A dialog loaded for the model on screen.
    std::unique_ptr<frmDescModello> apri(const QString& descr, const QString& marca, int id)
    {
        auto f = std::make_unique<frmDescModello>();
        f->Descr = descr;
        f->Marca = marca;
        f->IDCorrente = id;
        f->Form_Load();
        f->show();
        // Lets the events of showing the window run before a test sends keys.
        QApplication::processEvents();
        return f;
    }
    QStringList domande;
    std::deque<QMessageBox::StandardButton> risposte;
};

}  // namespace

TEST_F(DescTest, LoadShowsTheBrandsAndTheTexts)
{
    auto f = apri(QStringLiteral("Selettore"), QStringLiteral("Nuova"), 0);
    EXPECT_EQ(f->windowTitle(), Mess(184));
    EXPECT_EQ(f->txtDescModello->text(), QStringLiteral("Selettore"));
    EXPECT_EQ(f->cmbMarca->currentText(), QStringLiteral("Nuova"));  // need not be listed
    // "" (the Null and the empty brand), ACME, D'Arco.
    EXPECT_EQ(f->cmbMarca->count(), 3);
    EXPECT_EQ(f->cmbMarca->itemText(0), QString());
    const QString png = QDir(QStringLiteral(TAVIX_PROGRAM_DIR "/../models-previews"))
                            .absoluteFilePath(QStringLiteral("frmDescModello.png"));
    // Saving an image does not create missing folders.
    QDir().mkpath(QFileInfo(png).absolutePath());
    EXPECT_TRUE(f->grab().save(png));
}

TEST_F(DescTest, WhenTheReplacementIsAsked)
{
    struct Caso {
        const char* nome;
        const char* descr;
        const char* marca;
        int idCorrente;
        const char* digitato;     // typed at the end of the description (\b = Backspace)
        const char* marcaScelta;  // picked from the list (nullptr: none)
        QMessageBox::StandardButton risposta;
        bool domanda, ok;
        int id;
    };
    // The question comes when the texts match a stored model other than idCorrente. "Selettor"
    // plus "e" finds 100001 while the current id is 0, so it asks; re-saving 100001 finds itself
    // and does not. With no match the dialog closes with ID 0.
    const Caso casi[] = {
        {"re-save untouched", "Selettore", "D'Arco", 100001, "", nullptr, QMessageBox::No, false, true, 100001},
        {"typed another model, No", "Selettor", "D'Arco", 0, "e", nullptr, QMessageBox::No, true, false, 0},
        {"typed another model, Yes", "Selettor", "D'Arco", 0, "e", nullptr, QMessageBox::Yes, true, true, 100001},
        {"Backspace to another model", "Selettore", "D'Arco", 100001, "\b", nullptr, QMessageBox::Yes, true, true,
         100002},
        {"brand picked to match another", "Selettore", "D'Arco", 100001, "", "ACME", QMessageBox::Yes, true, true,
         100005},
        {"same description, other brand", "Selettore", "Zeta", 0, "", nullptr, QMessageBox::No, false, true, 0},
        {"apostrophe and case", "PULSANTE L'AMPIO", "acme", 0, "", nullptr, QMessageBox::Yes, true, true, 100006},
        {"empty brand as typed", "Presa", "", 0, "", nullptr, QMessageBox::Yes, true, true, 100004},
        {"empty description", "", "ACME", 0, "", nullptr, QMessageBox::No, false, true, 0},
    };
    for (const Caso& c : casi) {
        domande.clear();
        // Assigning replaces the whole queue, dropping an answer left over from a case that asked
        // nothing.
        risposte = {c.risposta};
        auto f = apri(QString::fromUtf8(c.descr), QString::fromUtf8(c.marca), c.idCorrente);
        // Keys go one at a time because Backspace needs its own key code.
        for (const char* p = c.digitato; *p; ++p) {
            if (*p == '\b')
                QTest::keyClick(f->txtDescModello, Qt::Key_Backspace);
            else
                QTest::keyClicks(f->txtDescModello, QString(QLatin1Char(*p)));
        }
        if (c.marcaScelta)
            f->cmbMarca->setCurrentIndex(f->cmbMarca->findText(QString::fromUtf8(c.marcaScelta)));
        f->cmdOk->click();
        EXPECT_EQ(domande.size(), c.domanda ? 1 : 0) << c.nome;
        EXPECT_EQ(f->Ok, c.ok) << c.nome;
        // After No the dialog stays open, so the user can change the texts.
        EXPECT_EQ(f->isVisible(), !c.ok) << c.nome;
        if (c.ok) {
            EXPECT_EQ(f->ID, c.id) << c.nome;
        }
    }
}

TEST_F(DescTest, EscapeCancels)
{
    auto f = apri(QStringLiteral("Selettore"), QStringLiteral("D'Arco"), 100001);
    // Sent to the dialog itself, without passing through the Annulla button.
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_FALSE(f->Ok);
    EXPECT_FALSE(f->isVisible());
}
