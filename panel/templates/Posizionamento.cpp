/*
 * Checks a placement before anything is drawn: the copies text becomes a number, small steps
 * reduce it to one, and each position is tested until one fails.
 */
#include "panel/templates/Posizionamento.h"

#include "numeric_entry/NumberText.h"

#include <cmath>
#include <cstdint>

namespace tavix::panel {

std::optional<int> LeggiNcopie(const QString& testo)
{
    const double n = std::nearbyint(kelvo::parseValue(testo));
    // Written as a negated range test so that NaN is refused too; 40000 also gives nothing.
    if (!(n >= INT16_MIN && n <= INT16_MAX))
        return std::nullopt;
    return static_cast<int>(n);
}

EsitoPosizionamento ValidaPosizionamento(const ValoriPosizionamento& v, const Maschera& box, const Georut::Zona& zona)
{
    EsitoPosizionamento esito;
    const std::optional<int> n = LeggiNcopie(v.Ncopie);
    if (!n) {
        esito.stato = EsitoPosizionamento::Stato::NcopieNonValido;
        return esito;
    }
    // With dx 0.5 and dy 0, a typed 5 becomes 1, and so does a typed 0; unreadably large numbers
    // were refused above.
    esito.Ncopie = std::fabs(v.dx) < 1 && std::fabs(v.dy) < 1 ? 1 : *n;
    if (esito.Ncopie < 1) {
        esito.stato = EsitoPosizionamento::Stato::NcopieNonValido;
        return esito;
    }
    for (int i = 1; i <= esito.Ncopie; ++i) {
        if (!Georut::ControllaSeInZonaUtile(PosizioneCopia(v.X, v.dx, i), PosizioneCopia(v.Y, v.dy, i), box, v.Angolo,
                                            zona)) {
            esito.stato = EsitoPosizionamento::Stato::FuoriZona;
            esito.copiaFuori = i;
            return esito;
        }
    }
    return esito;
}

}  // namespace tavix::panel
