#pragma once
// What the editor's core needs of the editor window: the page switch, the
// caption and the command states it drives.

#include <QString>

namespace tavix::modelli {

// The editor window as the core drives it.
class FinestraModelli {
public:
    virtual ~FinestraModelli() = default;
    virtual void selezionaPaginaProfilo() = 0;  // optPagina(0): shows and regenerates the outline page
    virtual void impostaTitolo(const QString& titolo) = 0;
    virtual void abilitaComandi(bool copia, bool cancella) = 0;
    virtual void mostraPaginaAttiva() = 0;  // reflects the active page without switching
};

}  // namespace tavix::modelli
