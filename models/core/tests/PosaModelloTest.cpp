// A model the editor core saved serves the panel's templates: placed inside
// the usable zone, refused at the zone's edge by its whole box.

#include "drawing/EntityHelpers.h"
#include "models/core/Figure.h"
#include "models/core/tests/FigureProva.h"
#include "models/core/tests/ModelFixture.h"
#include "numeric_entry/MyText.h"
#include "panel/templates/ComandoMaschera.h"
#include "panel/templates/MaschereDisegno.h"
#include "panel/templates/frmInsMaschera.h"
#include "tests/support/TestApp.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace tavix;
using namespace tavix::modelli;
using test::ModelTest;

namespace {

// The chooser answers the saved model; the placement is the real dialog.
struct Utente : panel::DialoghiMaschera {
    QString x, y;
    bool rifiutato = false;
    bool scegliModello(QWidget*, panel::SceltaModello& s) override
    {
        s = {QStringLiteral("ACME"), 100000, QStringLiteral("Placca")};
        return true;
    }
    bool posiziona(QWidget*, const QString& descr, const Grafica::DocumentoPannello& d, int iMask,
                   panel::PosizioneMaschere& p) override
    {
        panel::frmInsMaschera f;
        f.Ncopie = p.Ncopie;
        f.lblMask->setText(descr);
        f.box = panel::MascheraDi(d.Maschere, iMask);
        f.zona = d.Zona;
        f.Form_Load();
        f.txtX->setText(x);
        f.txtY->setText(y);
        f.cmdOk_Click();
        rifiutato = !f.Ok;
        if (!f.Ok)
            return false;
        p = {f.X, f.Y, f.Angolo, f.dx, f.dy, f.Ncopie};
        return true;
    }
};

int inserti()
{
    int n = 0;
    for (int e : Grafica::EntitaPagina())
        n += Grafica::NomeBloccoEnt(e) == QLatin1String("Mask_100000");
    return n;
}

}  // namespace

TEST_F(ModelTest, ASavedModelIsPlacedAndRefusedAtTheZonesEdge)
{
    test::app();
    vlPageActive(0, 0);
    modello.Primitive.push_back(test::figura(2, 0, 0, 40, 20));
    DisegnaPrimitiva(modello, 1);
    descrizioni.push_back({QStringLiteral("Placca"), QStringLiteral("ACME"), 0, 0});
    ASSERT_TRUE(SalvaModello(modello, &finestra));
    ASSERT_EQ(modello.IDCorrente, 100000);

    // A panel whose usable zone is 50..550 by 50..750.
    cad::Engine::instance().reset();
    doc = vlFileNew(nullptr, QString());
    modello.Primitive.clear();
    Grafica::DocumentoPannello& g = pannello;
    g.Zona.X1 = 50;
    g.Zona.X2 = 550;
    g.Zona.Y1 = 50;
    g.Zona.Y2 = 750;
    Utente utente;
    panel::SetDialoghiMaschera(&utente);
    panel::ComandoMaschera comando;
    utente.x = QStringLiteral("100");
    utente.y = QStringLiteral("100");
    comando.cmdMaschera_Click(nullptr, pannello);
    EXPECT_FALSE(utente.rifiutato);
    EXPECT_EQ(inserti(), 1);
    // The centre is inside, the right side of the box (535 + 20) is not.
    utente.x = QStringLiteral("535");
    comando.cmdMaschera_Click(nullptr, pannello);
    EXPECT_TRUE(utente.rifiutato);
    EXPECT_EQ(inserti(), 1);
    panel::SetDialoghiMaschera(nullptr);
}
