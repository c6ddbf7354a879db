#pragma once
// The rules of the template placement dialog: the number of copies read from
// its box, the positions of the copies of a row, and the zone test of every
// copy before anything is inserted.

#include "geometry/UsableZone.h"

#include <QString>

#include <optional>

namespace tavix::panel {

// The typed number of copies: the number at the start of the text ("." or
// "," as decimal separator; no number reads as 0), rounded to the nearest
// whole number, halves to the even one. Nothing when it does not fit 16 bits.
std::optional<int> LeggiNcopie(const QString& testo);

// Position of copy i (from 1) of a row.
inline double PosizioneCopia(double inizio, double passo, int i)
{
    return inizio + (i - 1) * passo;
}

struct ValoriPosizionamento {
    double X = 0, Y = 0, dx = 0, dy = 0, Angolo = 0;
    QString Ncopie;  // the text of the copies box
};

struct EsitoPosizionamento {
    enum class Stato {
        Ok,
        NcopieNonValido,  // beyond 16 bits, or below 1 where the steps ask for a row
        FuoriZona,        // copy `copiaFuori` leaves the zone or enters the band
    };
    Stato stato = Stato::Ok;
    int Ncopie = 0;      // the effective number of copies (Ok and FuoriZona)
    int copiaFuori = 0;  // first refused copy, from 1
};

// Steps both below one drawing unit place a single copy. Every copy is
// tested, in row order, with the template box at its point and angle.
EsitoPosizionamento ValidaPosizionamento(const ValoriPosizionamento& v, const Maschera& box, const Georut::Zona& zona);

}  // namespace tavix::panel
