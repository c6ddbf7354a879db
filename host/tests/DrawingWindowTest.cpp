// What every drawing window shares: the question about unsaved changes,
// the file buttons of its toolbar, and its going away. Invariants: nothing
// unsaved is ever lost without a Yes or a No, a Cancel changes nothing, and
// a window lets go of its document exactly once.

#include "host/DrawingWindow.h"

#include "core/Messages.h"
#include "host/FileQuestions.h"
#include "host/MessageBoxes.h"
#include "tests/support/TestApp.h"

#include <QAction>
#include <QPointer>
#include <QToolBar>

#include <gtest/gtest.h>

namespace tavix {
namespace {

class Domande : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::app();
        ui::SetBoxPresenter([this](const ui::BoxRequest& r) {
            testi << r.text;
            return risposta;
        });
    }
    void TearDown() override { ui::SetBoxPresenter({}); }

    QMessageBox::StandardButton risposta = QMessageBox::Cancel;
    QStringList testi;
};

TEST_F(Domande, EachAnswerGoesOnOrStopsAndKeepsOrDropsTheChanges)
{
    struct Caso {
        const char* nome;
        bool modificato;
        QMessageBox::StandardButton risposta;
        bool salvataggioRiesce;
        SeNo seNo;
        bool avanti;  // what the question returns
        bool chiesto;
        bool salvato;  // the save ran
        bool modificatoDopo;
    };
    const Caso casi[] = {
        {"nothing unsaved", false, QMessageBox::Cancel, true, SeNo::Scarta, true, false, false, false},
        {"Yes, saved", true, QMessageBox::Yes, true, SeNo::Conserva, true, true, true, true},
        {"Yes, save failed or cancelled", true, QMessageBox::Yes, false, SeNo::Scarta, false, true, true, true},
        {"No before New or Open", true, QMessageBox::No, true, SeNo::Conserva, true, true, false, true},
        {"No on closing", true, QMessageBox::No, true, SeNo::Scarta, true, true, false, false},
        {"Cancel", true, QMessageBox::Cancel, true, SeNo::Scarta, false, true, false, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        testi.clear();
        risposta = c.risposta;
        bool modificato = c.modificato;
        bool salvato = false;
        const bool avanti = ChiediSalvataggio(
            nullptr, 72, modificato,
            [&] {
                salvato = true;
                return c.salvataggioRiesce;
            },
            c.seNo);
        EXPECT_EQ(avanti, c.avanti);
        EXPECT_EQ(testi, c.chiesto ? QStringList{Mess(72)} : QStringList{});
        EXPECT_EQ(salvato, c.salvato);
        EXPECT_EQ(modificato, c.modificatoDopo);
    }
}

// A drawing window with the file buttons, New left out, that counts what
// it runs and how often it lets go of its document.
class Finestra : public DrawingWindow {
public:
    explicit Finestra(int& scaricata) : scaricata_(scaricata)
    {
        bar = newToolbar1();
        addFileButtons(bar, {}, {239, [this] { ++aperture; }}, {238, [this] { ++salvataggi; }},
                       [this](const QString& key) { clickFileButton(key); });
    }
    ~Finestra() override { unloadOnce(); }

    using DrawingWindow::clickFileButton;
    QToolBar* bar = nullptr;
    int aperture = 0;
    int salvataggi = 0;
    bool chiudibile = true;

protected:
    bool queryUnload() override { return chiudibile; }
    void Form_Unload() override { ++scaricata_; }

private:
    int& scaricata_;
};

TEST(FileButtons, CloseThenTheButtonsGivenEachRunningItsCommand)
{
    test::app();
    int scaricata = 0;
    Finestra w(scaricata);
    QStringList chiavi;
    for (const QAction* a : w.bar->actions())
        chiavi << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
    EXPECT_EQ(chiavi, (QStringList{"|", "Chiudi", "|", "Apri", "Salva"}));

    EXPECT_FALSE(w.clickFileButton(QStringLiteral("Nuovo")));  // no New button, nothing runs
    EXPECT_FALSE(w.clickFileButton(QStringLiteral("Copia")));
    w.bar->actions().at(3)->trigger();
    EXPECT_TRUE(w.clickFileButton(QStringLiteral("Salva")));
    EXPECT_EQ(w.aperture, 1);
    EXPECT_EQ(w.salvataggi, 1);
    EXPECT_EQ(scaricata, 0);
}

TEST(FileButtons, CloseAsksFirstAndTheWindowLetsGoOfItsDocumentOnce)
{
    test::app();
    int scaricata = 0;
    {
        QPointer<Finestra> w = new Finestra(scaricata);
        w->show();
        w->chiudibile = false;
        EXPECT_TRUE(w->clickFileButton(QStringLiteral("Chiudi")));
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(scaricata, 0);
        w->chiudibile = true;
        w->clickFileButton(QStringLiteral("Chiudi"));
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(scaricata, 1);
        delete w.data();  // the deletion the close scheduled, now
    }
    EXPECT_EQ(scaricata, 1);

    // A window deleted without closing lets go all the same.
    delete new Finestra(scaricata);
    EXPECT_EQ(scaricata, 2);
}

}  // namespace
}  // namespace tavix
