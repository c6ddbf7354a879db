#pragma once
// A headless panel for the move driver: a 600 x 800 panel with its origin at
// the bottom-left corner, usable zone 50..550 by 50..750, the layers of the
// panel window, a cut-out template "Mask_1" (a circle of radius 10) with its
// record in the panel document, the panel window's handler and move driver,
// and a scripted move dialog, over the shared drawing fixture.

#include "drawing/Handlers.h"
#include "drawing/move/GestSpost.h"
#include "drawing/tests/support/DrawingFixture.h"
#include "platform/cad/Codes.h"

#include <deque>
#include <functional>

namespace tavix::test {

struct DialogoScritto : Grafica::DialogoSposta {
    std::deque<Grafica::RispostaSposta> risposte;
    std::vector<Grafica::RichiestaSposta> richieste;
    Grafica::RispostaSposta mostra(const Grafica::RichiestaSposta& r) override
    {
        richieste.push_back(r);
        if (risposte.empty())
            return {};
        const Grafica::RispostaSposta out = risposte.front();
        risposte.pop_front();
        return out;
    }
};

// The panel window as the handler sees it: its Move and Copy run the driver.
struct FinestraDelDriver : Grafica::FinestraPannello {
    std::function<int()> driver;
    QWidget* form() override { return nullptr; }
    void setCaption(const QString&) override {}
    QSize toolbar1Size() const override { return {}; }
    void fileNew() override {}
    void fileOpen() override {}
    int spostaCopia() override { return driver(); }
};

class MoveTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        if (HasFatalFailure())
            return;
        dialogo.risposte.clear();
        dialogo.richieste.clear();
        Grafica::SetDialogoSposta(&dialogo);
        gestore = Grafica::StatoGestore{};
        spostamento = Grafica::StatoSpostamento{};
        finestra.driver = [this] { return GestSpostMaschere(); };

        layer0 = vlLayerIndex(QStringLiteral("0"), 0);
        dimensions = vlLayerAdd(QStringLiteral("Dimensions"), 0.25, 0, 0);
        vlLayerActive(layer0);
        vlBlockBegin();
        vlAddCircle(0, 0, 10);
        blocco = vlBlockAdd(QStringLiteral("Mask_1"), 0, 0);

        Grafica::DocumentoPannello& g = pannello;
        g.Lpann = 600;
        g.Hpann = 800;
        g.Zona.X1 = 50;
        g.Zona.X2 = 550;
        g.Zona.Y1 = 50;
        g.Zona.Y2 = 750;
        g.Maschere.resize(1);
        g.Maschere[1] = Maschera{QStringLiteral("Mask_1"), blocco, 1, -10, -10, 10, 10};
    }
    void TearDown() override
    {
        Grafica::SetDialogoSposta(nullptr);
        DrawingTest::TearDown();
    }

    // The driver and the handler of the panel window over the fixture's panel document.
    int GestSpostMaschere() { return Grafica::GestSpostMaschere(pannello, gestore, spostamento); }
    int Pan(int m, int p1 = 0, int p2 = 0, double p3 = 0, double p4 = 0)
    {
        return Grafica::DwgProc(pannello, gestore, finestra, m, p1, p2, p3, p4, nullptr);
    }
    Grafica::StatoGestore& Gestore() { return gestore; }
    Grafica::StatoSpostamento& Spostamento() { return spostamento; }

    int maschera(double x, double y) { return vlAddBlockIns(blocco, x, y, 0, 1, 1); }
    int quota()
    {
        vlLayerActive(dimensions);
        const int q = vlAddDimHor(0, 0, 600, 0, -30);
        vlLayerActive(layer0);
        return q;
    }
    static void seleziona(std::initializer_list<int> ent)
    {
        for (int e : ent)
            vlSelect(1, e);
    }
    static double X(int ent) { return vlPropGetDbl(cad::prop::InsertX, ent); }
    static double Y(int ent) { return vlPropGetDbl(cad::prop::InsertY, ent); }
    static int conta()
    {
        int n = 0;
        for (int e = vlGetEntity(6, 0, 0); e >= 0; e = vlGetEntity(7, 0, 0))
            ++n;
        return n;
    }
    static int selezionate()
    {
        int n = 0;
        for (int e = vlGetEntity(6, 1, 0); e >= 0; e = vlGetEntity(7, 0, 0))
            ++n;
        return n;
    }
    void risposta(int tipo, double dx = 0, double dy = 0, int ncopie = 1)
    {
        Grafica::RispostaSposta r;
        r.Ok = true;
        r.TipoSpost = tipo;
        r.dx = dx;
        r.dy = dy;
        r.Ncopie = ncopie;
        dialogo.risposte.push_back(r);
    }

    DialogoScritto dialogo;
    Grafica::StatoGestore gestore;
    Grafica::StatoSpostamento spostamento;
    FinestraDelDriver finestra;
    int layer0 = 0, dimensions = -1, blocco = -1;
};

}  // namespace tavix::test
