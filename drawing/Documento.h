#pragma once
// What every drawing window owns of the drawing it shows: its engine
// document, the file it was read from or saved to, whether it has unsaved
// changes, and whether the program itself is drawing into it. The panel
// window, the model editor and the battery window each hold one (as part
// of their own document value) and hand it to what works on it; nothing
// of one drawing lives in a global.
//
// Engine calls act on whichever document is active, and several drawing
// windows can be open at once: whatever works on a document it was given
// holds a SulDocumento over it, so that its calls land in that drawing.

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

// The engine's calls act on document d for the length of a scope: d is made
// active, and what was active before comes back when the scope ends, however
// it ends (unless it was deleted meanwhile). Without a document (handle 0)
// nothing changes. Scopes nest; one over the document already active costs
// nothing, so a routine takes one whether or not its caller did.
class SulDocumento {
public:
    explicit SulDocumento(const Documento& d) : SulDocumento(d.hDwg) {}
    // A document the program holds by its handle alone (a temporary one).
    explicit SulDocumento(int hDwg);
    ~SulDocumento();
    SulDocumento(const SulDocumento&) = delete;
    SulDocumento& operator=(const SulDocumento&) = delete;

private:
    int prima_;
};

}  // namespace tavix::Grafica
