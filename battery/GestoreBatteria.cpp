/*
 * Answers the engine's messages for the battery window, with an inner function that decides and an
 * outer one that keeps exceptions from reaching the engine.
 */
#include "battery/GestoreBatteria.h"

#include "battery/Batteria.h"
#include "battery/BatteryFiles.h"
#include "drawing/EngineWindows.h"
#include "drawing/Handlers.h"
#include "drawing/Report.h"

namespace tavix::batteria {

namespace {

namespace msg = Grafica::msg;

int Risposta(Batteria& b, const DatiMittente& mittente, Grafica::FinestraDisegno& finestra, int m, int p1)
{
    switch (m) {
    case msg::Testo: return Grafica::LoadString(p1);
    case msg::Esegui:
        if (p1 != Grafica::cmd::Salva)
            return 0;
        // The result is not passed on: even a cancelled or failed save answers 1, so that the
        // engine does not save by itself.
        SalvaBatteria(b, mittente, &finestra);
        return 1;
    case msg::DisegnoCaricato:
    case msg::DisegnoSalvato: AggiornaTitolo(b, finestra); return 0;
    case msg::ChiusuraRichiesta: return 1;
    default: return 0;
    }
}

}  // namespace

int DwgProcBatt(Batteria& b, const DatiMittente& mittente, Grafica::FinestraDisegno& finestra, int, int messaggio,
                int p1, int, double, double, const QString*)
{
    // An exception skips the assignment below, so the answer is then 0.
    int risposta = 0;
    try {
        risposta = Risposta(b, mittente, finestra, messaggio, p1);
    } catch (...) {
        Grafica::SegnalaEccezione("DwgProcBatt");
    }
    return risposta;
}

}  // namespace tavix::batteria
