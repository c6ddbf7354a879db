#pragma once
// The engine window of each drawing window (panel window, model editor,
// battery window): its toolbars, status bar and message handler, its fitting
// into the form, and the form's caption.
//
// A drawing window takes part through one small interface, implemented by
// the window itself; it calls the creator when it loads, the resize routine
// when it is resized, and FinestraChiusa when it goes away.

#include "drawing/Documento.h"
#include "platform/cad/vl.h"

#include <QSize>
#include <QString>

class QWidget;

namespace tavix::Grafica {

// What the bridge needs of every drawing window.
class FinestraDisegno {
public:
    virtual ~FinestraDisegno() = default;
    // The form: parent of the engine window, its toolbars and status bar.
    virtual QWidget* form() = 0;
    virtual void setCaption(const QString& caption) = 0;
};

// The panel window.
class FinestraPannello : public FinestraDisegno {
public:
    // Size in pixels of the form's own toolbar (Toolbar1), which the first
    // row of engine toolbars continues.
    virtual QSize toolbar1Size() const = 0;
    // The window's own New and Open (asking about unsaved changes first).
    virtual void fileNew() = 0;
    virtual void fileOpen() = 0;
    // The engine's Move or Copy: the window's driver of the cut-outs answers
    // 1 when it carried out or cancelled the command itself, 0 to let the
    // engine go on. Without a driver the engine runs them itself.
    virtual int spostaCopia() { return 0; }
};

// The model editor.
class FinestraModello : public FinestraDisegno {
public:
    virtual QSize toolbar1Size() const = 0;
    // Shows the page buttons for engine page 0 (base figures) or 1 (outline)
    // without switching the engine's page again.
    virtual void mostraPagina(int pagina) = 0;
    // The base figure shown by an insert: removed from the model, or edited
    // through its dialog and drawn again.
    virtual void deletePrimitiva(int ent) = 0;
    virtual void modificaPrimitiva(int ent) = 0;
};

// The battery window.
class FinestraBatteria : public FinestraDisegno {
public:
    // Bottom edge of the Compose button (cmdComponi), in pixels of the form.
    virtual int cmdComponiBottom() const = 0;
};

// Where a drawing window's engine window lies in its form, in pixels:
// written by the creator, read when the form is resized. Each window holds
// its own.
struct VistaMotore {
    cad::EngineWindow* hVecWindow = nullptr;  // nullptr until created (and without a window layer)
    int VecLeft = 0, VecTop = 0, StatBarHeight = 0;
};

// Toolbar ids of the engine.
namespace barra {
inline constexpr int Vista = 4872, Disegno = 4861, Modifica = 4862, Snap = 4863, Vuota = 4864;
}

// Each builds the engine window, toolbars and status bar in the form and
// registers the window's handler for the window's document (documento,
// whose handle may come later): the engine's messages about that document,
// or about another document the engine window shows, reach this handler
// and no other, whichever window was created last. False (after the error box) when the
// engine could not create its window: the form should close then. The
// screen width decides whether toolbar 4864 shares the second row (wider
// than 801 pixels) or opens a row of its own; by default the form's screen.
// The panel window's gives its handler, bound to the window and its
// document, and keeps where the engine window lies in vista.
bool CreateVecWindow(FinestraPannello& finestra, VistaMotore& vista, const Documento& documento,
                     cad::MsgHandler gestore, int larghezzaSchermo = 0);
// The model editor's takes the handler the editor gives, bound to the window
// and its document, and keeps where the engine window lies in vista.
bool CreateVecWindowModelli(FinestraModello& finestra, VistaMotore& vista, const Documento& documento,
                            cad::MsgHandler gestore, int larghezzaSchermo = 0);
// The battery window's goes below its Compose button, with one toolbar; it
// too gives its handler, bound to the window and its battery.
bool CreateVecWindowBatteria(FinestraBatteria& finestra, VistaMotore& vista, const Documento& documento,
                             cad::MsgHandler gestore);

// Fit the engine window between the toolbars and the status bar; nothing
// happens while the form has no area (minimised).
void ResizeVecWindow(FinestraDisegno& finestra, const VistaMotore& vista);

// The caption follows the file name: always for the panel window (its
// document's); for the model editor (its document's) only when the name is
// not empty.
void UpdateMainTitle(FinestraPannello& finestra, const QString& nomeFile);
void UpdateModelliTitle(FinestraModello& finestra, const QString& nomeFile);

// A drawing window going away: the bridge forgets it and its handler.
void FinestraChiusa(FinestraDisegno* finestra);

}  // namespace tavix::Grafica
