#pragma once
// The message handlers of the three engine windows. The engine calls the
// registered one before or after it acts; the answer 1 refuses the
// operation or marks it as done by the program, 0 lets the engine act.
//
// Panel window: the panel's outline, zone lines, handle and property text
// cannot be touched; new texts and dimensions go to their layers; points,
// drags and edits of cut-outs are checked against the usable zone; Save,
// Move and Copy are the program's. Model editor: the base-figures page
// (page 0) belongs to the figure dialogs; on the other pages only layer "0"
// may change. Battery window: Save is the program's.
//
// No exception leaves a handler: a failure shows the error box and the
// handler answers what it had decided so far.

#include <QString>

#include <functional>
#include <vector>

namespace tavix::Grafica {

// Message codes (what the engine reports).
namespace msg {
inline constexpr int Testo = 1,            // P1: text id; the answer goes to property 30155
    Errore = 2,                            // P1 1: cannot add P2 (P5 text); 2: cannot delete P2
    OggettoAttivo = 13,                    // P1 1: page P2 became active
    EntAggiunta = 14,                      // entity P2 of type P1 was added
    EntCancella = 15,                      // entity P2 is about to be erased
    EntSeleziona = 16,                     // entity P2 is about to join the selection
    EntCopia = 20,                         // entity P2 is about to be copied
    EntSposta = 21,                        // entity P2 is about to be moved
    EntRuota = 22,                         // entity P2 is about to be rotated
    EntProprieta = 27,                     // the property dialog of entity P2 is about to open
    Punto = 43,                            // point (P3, P4) entered
    FineSelezione = 45,                    // a selection phase ended
    ComandoInizia = 52,                    // command P1 begins
    ComandoFinisce = 53,                   // a command ends (done or cancelled)
    MenuModifica = 61,                     // the engine's edit menu for entity P2
    Esegui = 100,                          // command P1 is about to run (P2: a further value)
    Eseguito = 101,                        // command P1 has run
    DisegnoSelezionato = 105, DisegnoCaricato = 107, DisegnoSalvato = 109,
    Aggiornamento = 110,                   // a change ended (also undo and redo)
    ChiusuraRichiesta = 124,               // the engine would close a drawing
    PresaInizio = 161,                     // a grip drag of entity P1 (P2) begins at (P3, P4)
    PresaTrascina = 162,                   // entity P1 (P2) is about to be dragged
    PresaFine = 163;                       // the drag ended at (P3, P4), already applied
} // namespace msg

// Command codes the handlers look at.
namespace cmd {
inline constexpr int Nuovo = 17001, Apri = 17002, Salva = 17003, ZoomTotale = 17051, Copia = 17402,
                     Sposta = 17403, Griglia = 17461, InserisciBlocco = 17280;
}

// State of the panel window's handler, shared with the move and copy driver.
struct StatoGestore {
    bool ComandoCopia = false;   // the intercepted command is Copy (else Move)
    int ModoSpost = 0;           // state of the move/copy driver; 100 while it waits for a selection
    bool VerificaPosizione = false;
    int EntDaVerificare = -1;    // entity whose placement the next point decides; -1 none
    int QuotaInModifica = 0;     // dimension being edited; 0 none
    int EntInModifica = 0;       // insert or layer-"0" entity being edited; 0 none
    bool ComandoDisegno = false;
    bool SpostamentoInCorso = false;
    double XInizio = 0, YInizio = 0;
    std::vector<int> RuotateDaVerificare;  // layer-"0" entities of a rotation under way
};
StatoGestore& Gestore();

// The move and copy driver: answers 1 when it carried out or cancelled the
// command itself, 0 to let the engine go on. Until the driver of the
// cut-outs is installed, the engine runs Move and Copy itself.
using DriverSpostamento = std::function<int()>;
void SetGestSpost(DriverSpostamento driver);
int GestSpost();

int DwgProc(int doc, int messaggio, int p1, int p2, double p3, double p4, const QString* p5);
int DwgProcModelli(int doc, int messaggio, int p1, int p2, double p3, double p4, const QString* p5);
int DwgProcBatt(int doc, int messaggio, int p1, int p2, double p3, double p4, const QString* p5);

// Hands the engine its text id from the message file: message id mod 10000,
// or its number in digits when the file lacks it. Answers 1.
int LoadString(int id);

// The panel window's own New and Open.
void FileNew();
void FileOpen();

// Whether the panel window protects the entity: its layer is "Panel" or
// "Proprieta" (any case), or it shows a panel outline block.
bool Protetta(int ent);

} // namespace tavix::Grafica
