#include "drawing/move/ErroreCorrente.h"

#include "drawing/Report.h"
#include "platform/db/DbError.h"
#include "core/Errors.h"

#include <exception>

namespace tavix::Grafica {

void SegnalaErroreCorrente(const QString& procedura)
{
    int numero = errgrafica::MotoreFallito;
    QString descrizione = QStringLiteral("Unknown error");
    try {
        throw;
    } catch (const Failure& f) {
        numero = f.number();
        descrizione = f.description();
    } catch (const db::DbError& e) {
        numero = e.number();
        descrizione = e.description();
    } catch (const std::exception& e) {
        descrizione = QString::fromLocal8Bit(e.what());
    } catch (...) {
    }
    ShowError(ErrorTextA(procedura, numero, descrizione));
}

} // namespace tavix::Grafica
