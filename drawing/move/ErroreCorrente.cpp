#include "drawing/move/ErroreCorrente.h"

#include "drawing/Report.h"
#include "core/Errors.h"

namespace tavix::Grafica {

void SegnalaErroreCorrente(const QString& procedura)
{
    ShowCurrentFailure(procedura, errgrafica::MotoreFallito);
}

} // namespace tavix::Grafica
