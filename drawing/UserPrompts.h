#pragma once
// The questions and notices the bridge puts to the user, behind one small
// interface so that tests can script the answers. The default shows Qt
// message boxes and the Save dialog, captioned with the program's title.

#include <QString>

class QWidget;

namespace tavix::Grafica {

enum class Icona { Nessuna, Informazione, Critica };

// What a Save dialog is set up with. The filter is in Qt's form
// ("Files Tavix (*.tvx)"); the dialog asks before overwriting the chosen name.
struct RichiestaSalva {
    QWidget* parent = nullptr;
    QString titolo;
    QString cartella;  // initial folder
    QString filtro;
    QString estensione;  // default extension, without the dot
    QString nomeFile;    // initial file name
};

class UserPrompts {
public:
    virtual ~UserPrompts() = default;
    virtual void messaggio(const QString& testo, Icona icona) = 0;
    // True for Yes.
    virtual bool domandaSiNo(const QString& testo) = 0;
    // The chosen path, or "" when the user cancelled.
    virtual QString salvaConNome(const RichiestaSalva& richiesta) = 0;
};

// The prompts in use. SetPrompts(nullptr) restores the message boxes.
UserPrompts& Prompts();
void SetPrompts(UserPrompts* prompts);

}  // namespace tavix::Grafica
