#pragma once
// The panel window (frmMain): the engine window of the panel drawing with
// its menus and toolbar; draws a new panel from the catalogue's values or
// loads a saved one, and offers the drawing, file, origin and door-side
// commands. It owns the drawing's document value, its handler's state and
// its move driver's, and hands them to what works on them.

#include "core/GeometriaPannello.h"
#include "drawing/DocumentoPannello.h"
#include "drawing/EngineWindows.h"
#include "drawing/Handlers.h"
#include "drawing/move/GestSpost.h"
#include "host/DrawingWindow.h"
#include "platform/settings/SettingsStore.h"

#include <QPointer>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QPushButton;
class QToolBar;

namespace tavix::panel {

class frmMain : public DrawingWindow, public Grafica::FinestraPannello {
    Q_OBJECT
public:
    // A new panel drawn for the cabinet and panel chosen in the catalogue.
    explicit frmMain(const GeometriaPannello& nuovo, const settings::SettingsStore& store = settings::SettingsStore(),
                     QWidget* parent = nullptr);
    // The drawing saved as nomeFile (".tvx"; a DXF file of the same name stands in for a missing one).
    explicit frmMain(const QString& nomeFile, const settings::SettingsStore& store = settings::SettingsStore(),
                     QWidget* parent = nullptr);
    ~frmMain() override;

    // The window's document: the drawing, its panel, zone and origin.
    Grafica::DocumentoPannello& documento() { return doc_; }
    const Grafica::DocumentoPannello& documento() const { return doc_; }
    // Where its engine window lies (no window without a window layer).
    const Grafica::VistaMotore& vista() const { return vista_; }

    // The draw-once flag.
    bool Nuovo = false;

    // Menus and controls.
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileClose = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    QAction* mnuFilePrint = nullptr;
    QAction* mnuFileSend = nullptr;
    QAction* mnuFileExit = nullptr;
    QMenu* mnuOrigine = nullptr;
    QAction* mnuOri[6] = {};
    QAction* mnuApertura = nullptr;
    QAction* mnuGrid = nullptr;
    QAction* mnuOptDatiGen = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QPushButton* cmdMaschera = nullptr;

    // Commands (menus and toolbar).
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileClose_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuFilePrint_Click();
    void mnuFileSend_Click();
    void mnuFileExit_Click();
    void mnuOri_Click(int index);
    void mnuApertura_Click();
    void Toolbar1_ButtonClick(const QString& key);
    // Runs an engine command by code (the drawing and editing menus).
    void esegui(int codice, const char* handler);

    // True once the first activation (load and first draw) has run.
    bool attivato() const { return pronto_; }

    // The door-side question; by default frmAperturaPorta. Tests script it.
    std::function<std::optional<int>(int proposto)> scegliLato;

    // The "Maschera foratura" command, placing into the window's document;
    // until it is installed a note says what it will do. Set once for every
    // panel window.
    static std::function<void(QWidget* parent, Grafica::DocumentoPannello& documento)>& ComandoMaschera();
    // The general-data and send commands of the later windows, the same way;
    // each works on the job data and the flag of unsaved changes it is given.
    using ComandoDatiGenerali =
        std::function<void(QWidget* parent, DatiLavoro& lavoro, bool& modificato, bool obbligatoria)>;
    using ComandoInvia =
        std::function<void(QWidget* parent, DatiLavoro& lavoro, bool& modificato, const QString& allegato)>;
    static ComandoDatiGenerali& DatiGenerali();
    static ComandoInvia& Invia();

    // FinestraPannello
    QWidget* form() override { return this; }
    void setCaption(const QString& caption) override;
    QSize toolbar1Size() const override;
    void fileNew() override { mnuFileNew_Click(); }
    void fileOpen() override { mnuFileOpen_Click(); }
    int spostaCopia() override;

protected:
    bool queryUnload() override;
    void Form_Unload() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    frmMain(bool nuovo, Grafica::DocumentoPannello documento, const settings::SettingsStore& store, QWidget* parent);
    // The engine's handler, bound to this window and its document.
    int gestore(int messaggio, int p1, int p2, double p3, double p4, const QString* p5);
    void Form_Load();
    void Form_Activate();
    void costruisciMenu();
    void costruisciToolbar();
    void documentoPannello();
    bool caricaDisegno();
    void disegna();
    void aggiornaApertura();
    void spuntaOrigine();
    bool domandaSalva();
    // Save, and the caption names the file saved; false when nothing was saved.
    bool salva();
    void leggiOrigine();

    Grafica::DocumentoPannello doc_;
    Grafica::StatoGestore gestore_;
    Grafica::StatoSpostamento spostamento_;
    Grafica::VistaMotore vista_;
    settings::SettingsStore store_;
    bool attivato_ = false;
    bool pronto_ = false;
};

}  // namespace tavix::panel
