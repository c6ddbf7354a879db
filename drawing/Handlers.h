#pragma once
// The message handlers of the panel window's and the model editor's engine
// windows (the battery window has its own). The engine calls the
// registered one before or after it acts; the answer 1 refuses the
// operation or marks it as done by the program, 0 lets the engine act.
//
// Panel window: the panel's outline, zone lines, handle and property text
// cannot be touched; new texts and dimensions go to their layers; points,
// drags and edits of cut-outs are checked against the usable zone; Save,
// Move and Copy are the program's. Model editor: the base-figures page
// (page 0) belongs to the figure dialogs; on the other pages only layer "0"
// may change.
//
// No exception leaves a handler: a failure shows the error box and the
// handler answers what it had decided so far.
//
// A message is about the active document (the engine makes the document
// of its window active before it sends), which may be one the window has
// not taken over yet, as while an opened drawing loads: a handler acts on
// the active document and takes no scope over its window's.

#include "drawing/Documento.h"
#include "drawing/DocumentoPannello.h"
#include "drawing/EngineWindows.h"
#include "platform/cad/Codes.h"

#include <QString>

#include <vector>

namespace tavix::Grafica {

// The handlers' names for the engine's messages and commands (defined in
// platform/cad/Codes.h, where each is described).
namespace msg {
inline constexpr int Testo = cad::msg::GetString, Errore = cad::msg::Error, OggettoAttivo = cad::msg::ObjActive,
                     EntAggiunta = cad::msg::EntAdd, EntCancella = cad::msg::EntDelete,
                     EntSeleziona = cad::msg::EntSelect, EntCopia = cad::msg::EntCopy, EntSposta = cad::msg::EntMove,
                     EntRuota = cad::msg::EntRotate, EntProprieta = cad::msg::EntPropDlg, Punto = cad::msg::LButtonDown,
                     FineSelezione = cad::msg::RButtonDown, ComandoInizia = cad::msg::CmdOpen,
                     ComandoFinisce = cad::msg::CmdClose, MenuModifica = cad::msg::MenuEdit, Esegui = cad::msg::Execute,
                     Eseguito = cad::msg::Executed, DisegnoSelezionato = cad::msg::DwgSelect,
                     DisegnoCaricato = cad::msg::DwgLoaded, DisegnoSalvato = cad::msg::DwgSaved,
                     Aggiornamento = cad::msg::DwgUpdate, ChiusuraRichiesta = cad::msg::CloseQuery,
                     PresaInizio = cad::msg::GripSelect, PresaTrascina = cad::msg::GripDrag,
                     PresaFine = cad::msg::GripMove;
}  // namespace msg

namespace cmd {
inline constexpr int Nuovo = cad::cmd::New, Apri = cad::cmd::Open, Salva = cad::cmd::Save,
                     ZoomTotale = cad::cmd::ZoomAll, Copia = cad::cmd::Copy, Sposta = cad::cmd::Move,
                     Griglia = cad::cmd::Grid, InserisciBlocco = cad::cmd::InsertBlock;
}

// State of the panel window's handler, shared with its move and copy
// driver; one per panel window.
struct StatoGestore {
    bool ComandoCopia = false;  // the intercepted command is Copy (else Move)
    int ModoSpost = 0;          // state of the move/copy driver; 100 while it waits for a selection
    bool VerificaPosizione = false;
    int EntDaVerificare = -1;  // entity whose placement the next point decides; -1 none
    int QuotaInModifica = 0;   // dimension being edited; 0 none
    int EntInModifica = 0;     // insert or layer-"0" entity being edited; 0 none
    bool ComandoDisegno = false;
    bool SpostamentoInCorso = false;
    double XInizio = 0, YInizio = 0;
    std::vector<int> RuotateDaVerificare;  // layer-"0" entities of a rotation under way
};

// The panel window's handler, over the window's document and its own
// state: the zone checks read the document's zone and templates, and its
// changes mark the document modified. The window's New, Open, Move and
// Copy (FinestraPannello) take over the engine's commands.
int DwgProc(DocumentoPannello& documento, StatoGestore& stato, FinestraPannello& finestra, int messaggio, int p1,
            int p2, double p3, double p4, const QString* p5);
// The model editor's handler, over the editor's document (its suspension
// flag, unsaved changes and file name) and window (nullptr: none to tell).
int DwgProcModelli(Documento& documento, FinestraModello* finestra, int messaggio, int p1, int p2, double p3, double p4,
                   const QString* p5);

// Hands the engine its text id from the message file: message id mod 10000,
// or its number in digits when the file lacks it. Answers 1.
int LoadString(int id);

// Whether the panel window protects the entity: its layer is "Panel" or
// "Proprieta" (any case), or it shows a panel outline block.
bool Protetta(int ent);

}  // namespace tavix::Grafica
