#pragma once
// What every drawing window owns of the drawing it shows: its engine
// document, the file it was read from or saved to, whether it has unsaved
// changes, and whether the program itself is drawing into it. The panel
// window, the model editor and the battery window each hold one (as part
// of their own document value) and hand it to what works on it; nothing
// of one drawing lives in a global.

#include <QString>

namespace tavix::Grafica {

struct Documento {
    int hDwg = 0;                    // the engine document; 0 none yet
    QString NomeFile;                // path of the drawing, empty until saved
    bool Modificato = false;         // changes not saved yet
    bool SospendiModifiche = false;  // the program draws: the handler skips its rules, marks nothing
};

// The program draws into a document for the length of a scope: the flag is
// set, and put back as it was when the scope ends, however it ends.
class Disegnando {
public:
    explicit Disegnando(Documento& d) : d_(d), prima_(d.SospendiModifiche) { d_.SospendiModifiche = true; }
    ~Disegnando() { d_.SospendiModifiche = prima_; }
    Disegnando(const Disegnando&) = delete;
    Disegnando& operator=(const Disegnando&) = delete;

private:
    Documento& d_;
    bool prima_;
};

}  // namespace tavix::Grafica
