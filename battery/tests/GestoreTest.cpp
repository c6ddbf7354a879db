// The battery window's engine handler: the engine's texts, Save taken over,
// the caption following the battery's name, the engine's close request
// refused.

#include "battery/GestoreBatteria.h"
#include "drawing/EngineWindows.h"
#include "drawing/Handlers.h"
#include "drawing/tests/support/DrawingFixture.h"
#include "platform/cad/Codes.h"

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
    void TearDown() override
    {
        Grafica::FinestraChiusa(&finestra);
        DrawingTest::TearDown();
    }
    int Bat(int m, int p1 = 0, int p2 = 0) { return DwgProcBatt(doc, m, p1, p2, 0, 0, nullptr); }

    Finestra finestra;
};

}  // namespace

TEST_F(Gestore, EngineTextsComeFromTheMessageFile)
{
    EXPECT_EQ(Bat(msg::Testo, 10259), 1);
}

TEST_F(Gestore, BatteryWindowTakesOverSaveOnly)
{
    for (int c : {cad::cmd::New, cad::cmd::Open, cad::cmd::Print, cad::cmd::ZoomAll, cad::cmd::Copy, cad::cmd::Line})
        EXPECT_EQ(Bat(msg::Esegui, c), 0) << c;
    EXPECT_TRUE(prompts.richieste.empty());
    EXPECT_EQ(Bat(msg::Esegui, cmd::Salva), 1);
    ASSERT_EQ(prompts.richieste.size(), 1u);
    EXPECT_EQ(prompts.richieste[0].filtro, QStringLiteral("Files zbt (*.zbt)"));
    EXPECT_EQ(Bat(msg::ChiusuraRichiesta), 1);
    EXPECT_EQ(Bat(msg::EntCancella, 0, 1), 0);
}

TEST_F(Gestore, TheCaptionFollowsTheBatterysNameOnceItHasOne)
{
    Grafica::CreateVecWindowBatteria(finestra, &DwgProcBatt);
    Bat(msg::DisegnoCaricato);
    Bat(msg::DisegnoSalvato);
    EXPECT_EQ(finestra.caption, QStringLiteral("Batteria"));
    Glob().NomeFile = QStringLiteral("/p/Q.tvx");
    Bat(msg::DisegnoSalvato);
    EXPECT_EQ(finestra.caption, QStringLiteral("/p/Q.tvx"));
    Glob().NomeFile = QStringLiteral("/p/R.tvx");
    Bat(msg::DisegnoCaricato);
    EXPECT_EQ(finestra.caption, QStringLiteral("/p/R.tvx"));
}
