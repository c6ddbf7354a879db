#include "drawing/Report.h"

#include "platform/db/DbError.h"
#include "core/Errors.h"

#include <exception>

namespace tavix::Grafica {

void Segnala(const char* procedura, int numero, const QString& descrizione)
{
    ShowError(ErrorTextA(QLatin1String("Grafica.") + QLatin1String(procedura), numero, descrizione));
}

void SegnalaEccezione(const char* procedura)
{
    try {
        throw;
    } catch (const Failure& f) {
        Segnala(procedura, f.number(), f.description());
    } catch (const db::DbError& e) {
        Segnala(procedura, e.number(), e.description());
    } catch (const std::exception& e) {
        Segnala(procedura, errgrafica::MotoreFallito, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Segnala(procedura, errgrafica::MotoreFallito, QStringLiteral("Unknown error"));
    }
}

} // namespace tavix::Grafica
