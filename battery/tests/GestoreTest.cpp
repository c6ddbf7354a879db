// The battery window's engine handler, bound to one battery and its window:
// the engine's texts, Save taken over for that battery, the caption
// following its name, the engine's close request refused.

#include "battery/Batteria.h"
#include "battery/GestoreBatteria.h"
#include "drawing/EngineWindows.h"
#include "drawing/Handlers.h"
#include "drawing/tests/support/DrawingFixture.h"
#include "platform/cad/Codes.h"
#include "platform/cad/Engine.h"

#include <QFileInfo>

using namespace tavix;
using namespace tavix::batteria;
namespace msg = tavix::Grafica::msg;
namespace cmd = tavix::Grafica::cmd;

namespace {

struct Finestra : Grafica::FinestraBatteria {
    QString caption = QStringLiteral("Batteria");
    QWidget* form() override { return nullptr; }
    void setCaption(const QString& c) override { caption = c; }
    int cmdComponiBottom() const override { return 40; }
};

class Gestore : public tavix::test::DrawingTest {
protected:
    // Calls the handler directly, past the engine, so a test can check the number it answers. The
    // two doubles are 0 and the string is null.
    int Bat(int m, int p1 = 0, int p2 = 0)
    {
        return DwgProcBatt(bat, Glob().Mittente, finestra, doc, m, p1, p2, 0, 0, nullptr);
    }

    Batteria bat;
    Finestra finestra;
};

}  // namespace

TEST_F(Gestore, EngineTextsComeFromTheMessageFile)
{
    // Routes the engine's messages to this battery's handler, so the text lookup below goes
    // through it. Text 10259 has to give message 259, an offset of 10000.
    vlSetMsgHandler([this](int d, int m, int p1, int p2, double p3, double p4, const QString* p5) {
        return DwgProcBatt(bat, Glob().Mittente, finestra, d, m, p1, p2, p3, p4, p5);
    });
    EXPECT_EQ(cad::Engine::instance().text(10259), Mess(259));
    EXPECT_EQ(Bat(msg::Testo, 10259), 1);
}

TEST_F(Gestore, BatteryWindowTakesOverSaveOnly)
{
    for (int c : {cad::cmd::New, cad::cmd::Open, cad::cmd::Print, cad::cmd::ZoomAll, cad::cmd::Copy, cad::cmd::Line})
        EXPECT_EQ(Bat(msg::Esegui, c), 0) << c;
    // Checked before Salva, so the single request counted below can only come from the save.
    EXPECT_TRUE(prompts.richieste.empty());
    EXPECT_EQ(Bat(msg::Esegui, cmd::Salva), 1);
    // ASSERT stops the test here, because richieste[0] must not be read from an empty list.
    ASSERT_EQ(prompts.richieste.size(), 1u);
    EXPECT_EQ(prompts.richieste[0].filtro, QStringLiteral("Files zbt (*.zbt)"));
    EXPECT_EQ(Bat(msg::ChiusuraRichiesta), 1);
    EXPECT_EQ(Bat(msg::EntCancella, 0, 1), 0);
}

// Save through the engine saves the battery the handler is bound to, and
// the window's caption follows its name.
TEST_F(Gestore, SaveIsTheBoundBatterysOwn)
{
    bat.IDpann = 1001;
    // Set beforehand, so that false afterwards proves the save cleared it.
    bat.Modificato = true;
    // Answers the save's file prompt. The chosen "Batt" has no suffix: the battery goes to
    // Batt.zbt, while NomeFile becomes the drawing, Batt_ZBT.tvx.
    prompts.nomi.push_back(path(QStringLiteral("Batt")));
    EXPECT_EQ(Bat(msg::Esegui, cmd::Salva), 1);
    EXPECT_EQ(bat.NomeFile, path(QStringLiteral("Batt_ZBT.tvx")));
    EXPECT_FALSE(bat.Modificato);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Batt.zbt"))));
    EXPECT_EQ(finestra.caption, bat.NomeFile);
    EXPECT_TRUE(errori.isEmpty()) << errori.join(u'\n').toStdString();
}

TEST_F(Gestore, TheCaptionFollowsTheBatterysNameOnceItHasOne)
{
    // The battery has no name yet, so neither message may touch the window's first caption.
    Bat(msg::DisegnoCaricato);
    Bat(msg::DisegnoSalvato);
    EXPECT_EQ(finestra.caption, QStringLiteral("Batteria"));
    bat.NomeFile = QStringLiteral("/p/Q.tvx");
    Bat(msg::DisegnoSalvato);
    EXPECT_EQ(finestra.caption, QStringLiteral("/p/Q.tvx"));
    // A second name, since a caption left over from the step before would otherwise pass.
    bat.NomeFile = QStringLiteral("/p/R.tvx");
    Bat(msg::DisegnoCaricato);
    EXPECT_EQ(finestra.caption, QStringLiteral("/p/R.tvx"));
}
