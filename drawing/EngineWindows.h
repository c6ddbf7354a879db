#pragma once
// The engine window of each drawing window (panel window, model editor,
// battery window): its toolbars, status bar and message handler, its fitting
// into the form, and the form's caption.
//
// A drawing window takes part through one small interface, implemented by
// the window itself; it calls the creator when it loads, the resize routine
// when it is resized, and FinestraChiusa when it goes away.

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

// The values of the three engine windows, in pixels. Written by the
// creators; a window created later overwrites its own set.
struct StatoFinestre {
    cad::EngineWindow* hVecWindow = nullptr;
    int VecLeft = 0, VecTop = 0, StatBarHeight = 0;
    cad::EngineWindow* hVecWindowModelli = nullptr;
    int VecLeftModelli = 0, VecTopModelli = 0, StatBarHeightModelli = 0;
    cad::EngineWindow* hVecWindowBatteria = nullptr;
    int VecLeftBatteria = 0, VecTopBatteria = 0, StatBarHeightBatteria = 0;

    FinestraPannello* pannello = nullptr;  // the panel window (DocCorrente)
    FinestraModello* modello = nullptr;
    FinestraBatteria* batteria = nullptr;
};
StatoFinestre& Finestre();

// Toolbar ids of the engine.
namespace barra {
inline constexpr int Vista = 4872, Disegno = 4861, Modifica = 4862, Snap = 4863, Vuota = 4864;
}

// Each builds the engine window, toolbars and status bar in the form and
// registers the window's handler. False (after the error box) when the
// engine could not create its window: the form should close then. The
// screen width decides whether toolbar 4864 shares the second row (wider
// than 801 pixels) or opens a row of its own; by default the form's screen.
bool CreateVecWindow(FinestraPannello& finestra, int larghezzaSchermo = 0);
// The model editor's takes the handler the editor gives, bound to the window
// and its document.
bool CreateVecWindowModelli(FinestraModello& finestra, cad::MsgHandler gestore, int larghezzaSchermo = 0);
bool CreateVecWindowBatteria(FinestraBatteria& finestra);

// Fit the engine window between the toolbars and the status bar; nothing
// happens while the form has no area (minimised).
void ResizeVecWindow();
void ResizeVecWindowModelli();
void ResizeVecWindowBatt();

// The caption follows NomeFile: always for the panel window; for the model
// editor and the battery window only when NomeFile is not empty.
void UpdateMainTitle();
void UpdateModelliTitle(FinestraModello& finestra, const QString& nomeFile);
void UpdateBattTitle();

// A drawing window going away: the bridge forgets it.
void FinestraChiusa(FinestraDisegno* finestra);

}  // namespace tavix::Grafica
