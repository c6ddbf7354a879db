#pragma once
// The battery window (frmBatteria): the saved panels of one type in the
// projects folder, the battery built from them, its composition into one
// drawing, and the battery's file commands and sending, above the battery's
// engine window with its toolbar row and status bar. The window owns its
// battery (its document) and its engine window; the engine's messages for
// it reach a handler bound to both.

#include "battery/Batteria.h"
#include "drawing/EngineWindows.h"
#include "host/DrawingWindow.h"

#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace tavix::batteria {

class frmBatteria : public DrawingWindow, public Grafica::FinestraBatteria {
    Q_OBJECT
public:
    explicit frmBatteria(QWidget* parent = nullptr);
    ~frmBatteria() override;

    // Controls, by their names.
    QToolBar* Toolbar1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtCartella = nullptr;
    QPushButton* cmdCartella = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cmbPannelli = nullptr;
    QTreeWidget* lsvFiles = nullptr;
    QTreeWidget* lsvQuadri = nullptr;
    QPushButton* cmdIns = nullptr;
    QPushButton* cmdTogli = nullptr;
    QPushButton* cmdUp = nullptr;
    QPushButton* cmdDn = nullptr;
    QPushButton* cmdComponi = nullptr;
    QPushButton* cmdInvia = nullptr;
    QAction* mnuFiSave = nullptr;
    QAction* mnuFiSaveAs = nullptr;
    QAction* mnuFiOpen = nullptr;
    QAction* mnuFiStampa = nullptr;
    QAction* mnuSendTo = nullptr;
    QAction* mnuFiChiudi = nullptr;
    QAction* mnuDatiGen = nullptr;
    QAction* mnuHlp = nullptr;
    QAction* mnuAbout = nullptr;

    // Handlers.
    void cmbPannelli_Click();
    void cmdCartella_Click();
    void lsvFiles_ItemClick(QTreeWidgetItem* item);
    void lsvQuadri_ItemClick(QTreeWidgetItem* item);
    void cmdIns_Click();
    void cmdTogli_Click();
    void cmdUp_Click();
    void cmdDn_Click();
    void cmdComponi_Click();
    void mnuFiOpen_Click();
    void mnuFiSave_Click();
    void mnuFiSaveAs_Click();
    void mnuFiStampa_Click();
    void mnuSendTo_Click();
    void mnuDatiGen_Click();
    void mnuFiChiudi_Click();
    void Toolbar1_ButtonClick(const QString& key);

    // The engine documents: element 0 the battery drawing, then the
    // temporary panel documents while a composition runs; none before the
    // window loads and after it unloads.
    std::vector<int> Documenti() const;
    const Comandi& comandi() const { return comandi_; }
    // The battery shown.
    Batteria& batteria() { return batteria_; }
    // The engine window, where it stands in the form.
    const Grafica::VistaMotore& vista() const { return vista_; }

    // FinestraBatteria
    QWidget* form() override { return this; }
    void setCaption(const QString& caption) override;
    int cmdComponiBottom() const override;

protected:
    bool queryUnload() override;
    void Form_Unload() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void costruisciMenu();
    // The controls above the engine window: the toolbar, then the upper part
    // with its three rows, each built by its own routine, then their signals.
    void costruisciControlli();
    void costruisciBarra();
    QLayout* rigaCartella(QWidget* alto);  // the projects folder
    QLayout* rigaListe(QWidget* alto);     // the panel type, the two lists and their arrows
    QLayout* rigaBottoni(QWidget* alto);   // Compose and Send
    void collegaControlli();
    void Form_Load();
    void RiempiePannelli();
    void FillLsvFiles(int tipo);
    void FillLsvQuadri();
    // The user chose another panel type in the list.
    void tipoScelto();
    // A new listing (another folder or type) empties the battery. These
    // keep what the window shows and what a save writes in agreement: the
    // battery holds panels or a drawing; an unsaved composition is asked
    // about first (false: the user kept it, nothing changes); the listing
    // itself, which empties the drawing with the list.
    bool haContenuto() const;
    bool lasciaComposizione();
    void elencaDiNuovo(bool conteneva);
    void applicaComandi();
    void larghezzeColonne(QTreeWidget* lista);
    // The battery's Save, over this window.
    bool salva();
    bool domandaSalva();
    bool apriBatteria(const QString& scelto);
    // Up and Down: the rule, then the list again with the same entry chosen.
    void sposta(const char* handler, void (*regola)(Batteria&, const QString&));

    QWidget* alto_ = nullptr;  // the upper part: folder, type, lists, buttons
    Batteria batteria_;
    Grafica::VistaMotore vista_;
    std::vector<int> temporanei_;  // the panel documents of a composition under way
    Comandi comandi_;
    bool occupato_ = false;  // a composition or an opening is running
    int indiceTipo_ = -1;    // the type listed, to go back to when a change is cancelled
};

}  // namespace tavix::batteria
