#pragma once
// The model editor (frmModello): one engine document of two pages, the base
// figures (page 0) and the outline of their union with the user's own
// entities (page 1), with the menus and toolbar that draw figures, switch
// pages and save, open, copy and delete models.
//
// Each opening makes a new window on a new model, with a document of its
// own; the run's UltimoModello keeps the brand and description of the last
// model from one window to the next. The
// engine's undo never reaches back past the program's own changes to the
// document (load, New, Open, page switch, save): the figure list lives
// outside the drawing and would not follow.

#include "drawing/EngineWindows.h"
#include "host/DrawingWindow.h"
#include "models/core/DocumentoModello.h"
#include "models/core/FinestraModelli.h"

#include <QPointer>

#include <array>

class QAction;
class QRadioButton;
class QToolBar;

namespace tavix {
class frmAbout;
}

namespace tavix::modelli {

class frmModello : public DrawingWindow, public Grafica::FinestraModello, public FinestraModelli {
    Q_OBJECT
public:
    // ultimo: the run's memory of the last model, read at the load and
    // written when the window goes away.
    explicit frmModello(UltimoModello& ultimo, QWidget* parent = nullptr);
    ~frmModello() override;

    // The window's document.
    DocumentoModello& documento() { return documento_; }
    // Where its engine window lies in the form (empty without one, and once closed).
    const Grafica::VistaMotore& vista() const { return vista_; }

    // Menus and controls.
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFiSave = nullptr;
    QAction* mnuFiImport = nullptr;
    QAction* mnuFiChiudi = nullptr;
    QAction* mnuModCopy = nullptr;
    QAction* mnuModCancella = nullptr;
    std::array<QAction*, 6> mnuInsFB{};
    QAction* mnuWindModelli = nullptr;
    QAction* mnuWindFB = nullptr;
    QAction* mnuHelpIndex = nullptr;
    QAction* mnuHelpAbout = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QWidget* fraPagina = nullptr;
    std::array<QRadioButton*, 2> optPagina{};  // 0 the outline page, 1 the base figures

    // A toolbar button by its key ("Chiudi", "Copia", "Cerchio" ...).
    QAction* bottone(const QString& key) const;

    // Commands (menus and toolbar).
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFiSave_Click();
    void mnuFiImport_Click();
    void mnuFiChiudi_Click();
    void mnuModCopy_Click();
    void mnuModCancella_Click();
    void mnuInsFB_Click(int index);
    void mnuWindModelli_Click();
    void mnuWindFB_Click();
    void mnuHelpIndex_Click();
    void mnuHelpAbout_Click();
    void Toolbar1_ButtonClick(const QString& key);
    // An Inserisce drawing command by engine code.
    void esegui(int codice, const char* handler);

    // The page switch; runs when an option becomes selected.
    void optPagina_Click(int index);

    // The about box of the run, once it has been shown.
    static frmAbout* About();

    // Grafica::FinestraModello
    QWidget* form() override { return this; }
    void setCaption(const QString& caption) override;
    QSize toolbar1Size() const override;
    void mostraPagina(int pagina) override;
    void deletePrimitiva(int ent) override;
    void modificaPrimitiva(int ent) override;

    // FinestraModelli
    void selezionaPaginaProfilo() override;
    void impostaTitolo(const QString& titolo) override { setCaption(titolo); }
    void abilitaComandi(bool copia, bool cancella) override;
    void mostraPaginaAttiva() override;

protected:
    bool queryUnload() override;
    void Form_Unload() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void costruisciMenu();
    void costruisciToolbar();
    void Form_Load();
    void SetStileQuote();
    void Form_Activate();
    // The figure buttons and the Finestra checks for the option shown.
    void mostraOpzione(int index);
    // New: false when the user kept the changes (Cancel, or a save that did not happen).
    bool nuovo();
    // The question about unsaved changes; false when the caller must stop.
    bool domandaSalva();
    bool salva();
    // Draws figure index (the order of the figure buttons) through its dialog.
    void inserisciFigura(int index);

    DocumentoModello documento_;
    Grafica::VistaMotore vista_;
    UltimoModello& ultimo_;
};

}  // namespace tavix::modelli
