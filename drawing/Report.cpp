/*
 * Puts "Grafica." before the procedure name and hands over to the core error box; SegnalaEccezione
 * belongs inside a catch block, where an exception is current.
 */
#include "drawing/Report.h"

#include "core/Errors.h"

namespace tavix::Grafica {

void Segnala(const char* procedura, int numero, const QString& descrizione)
{
    ShowError(ErrorTextA(QLatin1String("Grafica.") + QLatin1String(procedura), numero, descrizione));
}

void SegnalaEccezione(const char* procedura)
{
    ShowCurrentFailure(QLatin1String("Grafica.") + QLatin1String(procedura), errgrafica::MotoreFallito);
}

}  // namespace tavix::Grafica
