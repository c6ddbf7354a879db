#pragma once
// The battery window's document, and the battery's rules apart from its
// window: the panel types that may form a battery, the panels of a type
// saved in the projects folder, and the edits of the battery (insert with
// the height rule, remove, move) over its ElencoFiles and Quadri. Panels
// are known by the file name of their drawing as the file system finds it,
// so two panels whose drawings share a file name cannot be told apart.

#include "core/VarGlob.h"
#include "drawing/Documento.h"

#include <QString>

#include <functional>
#include <vector>

namespace tavix::db {
class Database;
}

namespace tavix::batteria {

// Heights of the panels of one battery differ from the first panel's by at
// most this much (millimetres; exactly this much is accepted).
inline constexpr double kToleranzaAltezza = 10.0;
// IDpann of a battery = this + the panel type.
inline constexpr int kBaseTipo = 1000;

// The battery the window shows: its drawing (hDwg, the battery drawing
// "..._ZBT.tvx" as NomeFile), the panel type and series it is made of, its
// job data, its panels in order (Quadri) and the panels of its type listed
// from the projects folder (ElencoFiles).
struct Batteria : Grafica::Documento {
    int IDpann = 0;  // kBaseTipo + the panels' type; 0 before a type is chosen
    int iSerie = 0;
    DatiLavoro Lavoro;
    Lista1<DatiPannello> Quadri;
    Lista1<DatiPannello> ElencoFiles;
};

// One row of the file list or of the battery list.
struct Voce {
    QString testo;    // the drawing's file name
    QString rifZebo;  // the firm's reference
    QString descr;    // the panel's description
};

// A panel type that may form a battery: its IDpann and its name.
struct TipoPannello {
    int id = 0;
    QString nome;
};

// The rows of MappaPannelli allowed in a battery (a missing Batteria counts
// as no), in the table's order, named by their message imess. Throws
// tavix::Failure for a row without imess and when no row is allowed.
std::vector<TipoPannello> TipiBatteria(db::Database& db);

// The file name under which the file system finds path; "" when missing.
QString NomeSuDisco(const QString& path);

// Empties the battery and lists the data files ("*.tvd", any case) of
// folder, sorted by name without case, whose panel is of type `tipo` and
// whose drawing is a ".tvx": each kept panel goes to ElencoFiles and its row
// to `aggiungi`. Files of another program, cut short or of another type are
// left out. Throws tavix::Failure when the folder cannot be read; the rows
// given so far stay.
void ElencaPannelli(Batteria& b, const QString& folder, int tipo, const std::function<void(const Voce&)>& aggiungi);

// The rows of the battery list, first panel first.
std::vector<Voce> VociBatteria(const Batteria& b);

struct Inserimento {
    int inseriti = 0;
    bool rifiutato = false;  // a panel was refused for its height: the search stopped
};
// Appends every listed panel whose drawing file name, trimmed, matches the
// trimmed text without case. A panel whose height differs from the first
// battery panel's by more than kToleranzaAltezza stops the search.
Inserimento Inserisci(Batteria& b, const QString& testo);

// Removes every battery panel whose drawing file name is exactly `testo`.
void Togli(Batteria& b, const QString& testo);

// Swaps the first panel named exactly `testo` with the one before it (Up)
// or after it (Down); the first panel does not go up, the last not down.
void Su(Batteria& b, const QString& testo);
void Giu(Batteria& b, const QString& testo);

// Which of the window's commands are enabled, and what changes it.
struct Comandi {
    bool ins = false, togli = false, su = false, giu = false, componi = false, invia = false;

    void apertura() { *this = Comandi{}; }
    void clickFile() { ins = true; }
    void clickBatteria() { togli = su = giu = true; }
    // After Insert with a file entry selected, and after opening a battery.
    void dopoInserimento(int quadri)
    {
        ins = false;
        componi = invia = quadri > 0;
    }
    void dopoApertura(int quadri) { componi = invia = quadri > 0; }
    void dopoRimozione(int quadri)
    {
        togli = false;
        if (quadri == 0)
            componi = invia = su = giu = false;
    }
    void dopoSpostamento() { togli = false; }
    // The battery was emptied by a new listing.
    void svuotata() { togli = su = giu = componi = invia = false; }
};

}  // namespace tavix::batteria
