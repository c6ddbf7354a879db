#pragma once
// The error box for the exception being handled, under a procedure name
// written as the program names it ("frmSposta.cmdOk_Click").

#include <QString>

namespace tavix::Grafica {

void SegnalaErroreCorrente(const QString& procedura);

}  // namespace tavix::Grafica
