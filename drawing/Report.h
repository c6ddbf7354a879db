#pragma once
// The error box of the bridge's procedures ("Grafica.<name>", the number and
// the description), and the numbers of the failures the bridge finds itself.

#include <QString>

namespace tavix::Grafica {

namespace errgrafica {
inline constexpr int NonTrovato = 3265;     // a layer, page or block the drawing does not have
inline constexpr int MotoreFallito = 1004;  // the engine refused an operation
inline constexpr int FuoriMisura = 6;       // a value beyond the width of its column
}  // namespace errgrafica

// Shows "Grafica.<procedura>" with the number and the description.
void Segnala(const char* procedura, int numero, const QString& descrizione);
// The same for the exception being handled (tavix::Failure, std::exception,
// anything else).
void SegnalaEccezione(const char* procedura);

}  // namespace tavix::Grafica
