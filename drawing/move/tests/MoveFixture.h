#pragma once
// A headless panel for the move driver: a 600 x 800 panel with its origin at
// the bottom-left corner, usable zone 50..550 by 50..750, the layers of the
// panel window, a cut-out template "Mask_1" (a circle of radius 10) with its
// record, scripted prompts and a scripted move dialog.

#include <gtest/gtest.h>

#include <QStringList>

#include <deque>

#include "drawing/Handlers.h"
#include "drawing/UserPrompts.h"
#include "drawing/move/GestSpost.h"
#include "platform/cad/Codes.h"
#include "platform/cad/vl.h"
#include "core/Errors.h"
#include "core/Messages.h"
#include "core/VarGlob.h"

namespace tavix::test {

struct Prompts : Grafica::UserPrompts {
    QStringList messaggi;
    void messaggio(const QString& testo, Grafica::Icona) override { messaggi << testo; }
    bool domandaSiNo(const QString&) override { return false; }
    QString salvaConNome(const Grafica::RichiestaSalva&) override { return QString(); }
};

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

class MoveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cad::Engine::instance().reset();
        Glob() = VarGlob{};
        Message_Refresh(QStringLiteral(TAVIX_SOURCE_DIR "/data/messages/TavixEng.msg"));
        vlSetMsgHandler(nullptr);
        vlFileNew(nullptr, QString());
        prompts.messaggi.clear();
        dialogo.risposte.clear();
        dialogo.richieste.clear();
        errori.clear();
        Grafica::SetPrompts(&prompts);
        Grafica::SetDialogoSposta(&dialogo);
        oldPresenter = SetErrorPresenter([this](const QString& t) { errori << t; });
        Grafica::Gestore() = Grafica::StatoGestore{};

        layer0 = vlLayerIndex(QStringLiteral("0"), 0);
        dimensions = vlLayerAdd(QStringLiteral("Dimensions"), 0.25, 0, 0);
        vlLayerActive(layer0);
        vlBlockBegin();
        vlAddCircle(0, 0, 10);
        blocco = vlBlockAdd(QStringLiteral("Mask_1"), 0, 0);

        VarGlob& g = Glob();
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
        SetErrorPresenter(oldPresenter);
        Grafica::SetPrompts(nullptr);
        Grafica::SetDialogoSposta(nullptr);
        Grafica::SetGestSpost(nullptr);
        cad::Engine::instance().reset();
        Glob() = VarGlob{};
    }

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

    Prompts prompts;
    DialogoScritto dialogo;
    QStringList errori;
    ErrorPresenter oldPresenter;
    int layer0 = 0, dimensions = -1, blocco = -1;
};

} // namespace tavix::test
