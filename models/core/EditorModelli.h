#pragma once
// The model editor's state for the whole run, and what the core needs of the
// editor window. The window is made again at each opening; it resets
// IDCorrente and clears modelloMostrato, the rest stays for the run.

#include <QString>

namespace tavix::modelli {

struct StatoEditor {
    int IDCorrente = 0;  // the model on screen, 0 for a new one
    QString MarcaCorrente;
    QString DescrCorrente;
    QString TabellaModelli = QStringLiteral("Modelli");  // the table of the current language
    // A stored model is on screen as it was opened or saved: set by a
    // completed open or save, cleared by anything that replaces the model.
    bool modelloMostrato = false;
};

// The editor's state of the run.
StatoEditor& Editor();

// Sets SospendiModifiche, so that the program's own drawing changes do not
// count as the user's, for the life of the object, and clears it however
// the scope ends.
class ModificheSospese {
public:
    ModificheSospese();
    ~ModificheSospese();
    ModificheSospese(const ModificheSospese&) = delete;
    ModificheSospese& operator=(const ModificheSospese&) = delete;
};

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
