/*
 * Shows the current exception under the procedure name as given, without the "Grafica." prefix.
 */
#include "drawing/move/ErroreCorrente.h"

#include "core/Errors.h"
#include "drawing/Report.h"

namespace tavix::Grafica {

void SegnalaErroreCorrente(const QString& procedura)
{
    ShowCurrentFailure(procedura, errgrafica::MotoreFallito);
}

}  // namespace tavix::Grafica
