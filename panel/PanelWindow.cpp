/*
 * Runs the window around one panel drawing: it builds the menus and toolbar, opens the engine
 * document and carries out the file, origin and door-side commands. Work comes in two phases. The
 * constructor prepares an empty, styled document through Form_Load, and the first show queues
 * Form_Activate, which loads the named file or draws the new panel. The commands share doc_, whose
 * hDwg is the engine drawing and whose Modificato decides whether closing asks about saving.
 * Engine calls such as vlExecute name no document, so methods put a SulDocumento on doc_ in scope
 * before making them.
 */
#include "panel/PanelWindow.h"

#include "core/Errors.h"
#include "core/Messages.h"
#include "core/VarGlob.h"
#include "drawing/CompanionFile.h"
#include "drawing/DrawingFiles.h"
#include "drawing/EntityHelpers.h"
#include "drawing/FileNames.h"
#include "drawing/Zone.h"
#include "host/FileQuestions.h"
#include "host/Gestito.h"
#include "host/MessageBoxes.h"
#include "host/ShellWindows.h"
#include "host/Version.h"
#include "panel/PanelEngine.h"
#include "panel/SmallDialogs.h"
#include "panel/templates/MaschereDisegno.h"
#include "platform/cad/Codes.h"
#include "platform/cad/vl.h"
#include "platform/db/DbError.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

namespace tavix::panel {

namespace {

constexpr int kVersioneOrigine = 10110;  // companion files from this version on carry the origin
constexpr int kTentativiStampa = 11;

// The drawing, editing and view commands.
using Comando = VoceComando;

// Each row holds the name reported to Gestito, the menu text, the message number, the engine
// command code and, where there is one, the standard key. The first entry is only a label: no
// method mnuUndo_Click exists, since the rows run through esegui. The tables are walked from
// std::begin to std::end, so a new row needs no count changed elsewhere.
const Comando kModifica[] = {
    {"mnuUndo_Click", "&Annulla ultimo", 161, cad::cmd::Undo, QKeySequence::Undo},
    {"mnuRedo_Click", "&Rifare", 160, cad::cmd::Redo, QKeySequence::Redo},
    {nullptr, nullptr, 0, 0},
    {"mnuModCancella_Click", "&Cancella", 106, cad::cmd::Erase, QKeySequence::Delete},
    {nullptr, nullptr, 0, 0},
    {"mnuMoSposta_Click", "&Sposta", 107, cad::cmd::Move},
    {"mnuMoCopia_Click", "C&opia", 108, cad::cmd::Copy},
    {"mnuMoRuota_Click", "Ruota", 234, cad::cmd::Rotate},
    {"mnuMoProprietà_Click", "&Proprietà", 109, cad::cmd::Properties},
    {"mnuMoEsplode_Click", "&Esplode", 110, cad::cmd::Explode},
    {"mnuMoBlock_Click", "Crea blocco", 282, cad::cmd::MakeBlock},
};
// What the panel's Inserisce menu adds between the drawing commands and the dimensions.
const Comando kBlocco[] = {
    {"mnuInsBlock_Click", "Blocco", 283, cad::cmd::InsertBlock},
    {nullptr, nullptr, 0, 0},
};
const Comando kVisualizza[] = {
    {"mnuZoomAll_Click", "Zoom &totale", 130, cad::cmd::ZoomAll},
    {"mnuZoom_Click", "&Zoom", 131, cad::cmd::ZoomWindow},
    {"mnuZoomPiù_Click", "&Ingrandisce", 132, cad::cmd::ZoomIn},
    {"mnuZoomMeno_Click", "&Riduce", 133, cad::cmd::ZoomOut},
    {"mnuZoomPrec_Click", "&Precedente", 134, cad::cmd::ZoomPrevious},
    {nullptr, nullptr, 0, 0},
    {"mnuViPan_Click", "&Muovi", 128, cad::cmd::Pan},
};

// Forms the first part of the key for the saved origin. leggiOrigine and mnuOri_Click must both
// use it, or the choice written by one would not be found by the other.
QString appName()
{
    return ProgramTitle();
}

// Shows the text, then extra on a line of its own when there is one, then message 20110. A call
// with a file name gives three parts, a call without one gives two.
void nota(QWidget* parent, int testo, const QString& extra = QString())
{
    QString t = Mess(testo);
    if (!extra.isEmpty())
        t += u'\n' + extra;
    ui::MsgBox(parent, QMessageBox::Information, t + u'\n' + Mess(20110));
}

// The Modificato set here does not last: Form_Load ends by clearing it, and DisegnaPannello sets
// it again once the panel is really drawn.
Grafica::DocumentoPannello DaGeometria(const GeometriaPannello& geometria)
{
    Grafica::DocumentoPannello d;
    Grafica::ImpostaGeometria(d, geometria);
    d.Modificato = true;
    return d;
}

// Nothing is read from disk here. The non-empty NomeFile is what later makes Form_Activate load
// the drawing.
Grafica::DocumentoPannello DaFile(const QString& nomeFile)
{
    Grafica::DocumentoPannello d;
    d.NomeFile = nomeFile;
    return d;
}

}  // namespace

// Returns a reference to a static local, so the command is installed by assigning to the result
// and serves every panel window. The static is created on first use, which makes it usable from
// start-up code in any order. While it is empty it tests false, and the button shows a note
// instead of calling it. DatiGenerali and Invia work the same way.
std::function<void(QWidget*, Grafica::DocumentoPannello&)>& frmMain::ComandoMaschera()
{
    static std::function<void(QWidget*, Grafica::DocumentoPannello&)> f;
    return f;
}

frmMain::ComandoDatiGenerali& frmMain::DatiGenerali()
{
    static ComandoDatiGenerali f;
    return f;
}

frmMain::ComandoInvia& frmMain::Invia()
{
    static ComandoInvia f;
    return f;
}

frmMain::frmMain(const GeometriaPannello& nuovo, const settings::SettingsStore& store, QWidget* parent)
    : frmMain(true, DaGeometria(nuovo), store, parent)
{}

frmMain::frmMain(const QString& nomeFile, const settings::SettingsStore& store, QWidget* parent)
    : frmMain(false, DaFile(nomeFile), store, parent)
{}

// Both public constructors end here. The menus and toolbar must exist before Form_Load runs,
// because it ticks the mnuOri items and sizes Toolbar1 without testing for null. The job data
// start from the last ones used in the program; for a file, the companion file read later can
// replace them.
frmMain::frmMain(bool nuovo, Grafica::DocumentoPannello documento, const settings::SettingsStore& store,
                 QWidget* parent)
    : DrawingWindow(parent), doc_(std::move(documento)), store_(store)
{
    setObjectName(QStringLiteral("frmMain"));
    doc_.Lavoro = Glob().UltimoLavoro;
    Nuovo = nuovo;
    scegliLato = [this](int proposto) { return ChiediLato(this, proposto); };
    costruisciMenu();
    costruisciToolbar();
    Gestito("frmMain", "Form_Load", [this] { Form_Load(); });
}

// The unloading is called from this destructor because doc_ still exists here and virtual calls
// still reach this class. From a base destructor neither would hold.
frmMain::~frmMain()
{
    unloadOnce();
}

// The handler state is a member, so what one drawing's messages leave in it never mixes with that
// of another open panel window.
int frmMain::gestore(int messaggio, int p1, int p2, double p3, double p4, const QString* p5)
{
    return Grafica::DwgProc(doc_, gestore_, *this, messaggio, p1, p2, p3, p4, p5);
}

int frmMain::spostaCopia()
{
    return Grafica::GestSpostMaschere(doc_, gestore_, spostamento_, this);
}

void frmMain::costruisciMenu()
{
    QMenu* file = addMenu(QStringLiteral("&File"));
    SetMsg(file, 31);
    mnuFileNew = voce(file, QStringLiteral("Nu&ovo"), 1);
    mnuFileOpen = voce(file, QStringLiteral("&Apri"), 2);
    mnuFileClose = voce(file, QStringLiteral("&Chiudi"), 25);
    file->addSeparator();
    mnuFileSave = voce(file, QStringLiteral("&Salva"), 26);
    mnuFileSaveAs = voce(file, QStringLiteral("Sal&va con nome..."), 32);
    file->addSeparator();
    mnuFilePrint = voce(file, QStringLiteral("S&tampa"), 113);
    file->addSeparator();
    mnuFileSend = voce(file, QStringLiteral("I&nvia"), 114);
    file->addSeparator();
    mnuFileExit = voce(file, QStringLiteral("&Esci"), 33);
    addStandardKeys(mnuFileNew, QKeySequence::New);
    addStandardKeys(mnuFileOpen, QKeySequence::Open);
    addStandardKeys(mnuFileSave, QKeySequence::Save);
    addStandardKeys(mnuFilePrint, QKeySequence::Print);
    connect(mnuFileNew, &QAction::triggered, this, &frmMain::mnuFileNew_Click);
    connect(mnuFileOpen, &QAction::triggered, this, &frmMain::mnuFileOpen_Click);
    connect(mnuFileClose, &QAction::triggered, this, &frmMain::mnuFileClose_Click);
    connect(mnuFileSave, &QAction::triggered, this, &frmMain::mnuFileSave_Click);
    connect(mnuFileSaveAs, &QAction::triggered, this, &frmMain::mnuFileSaveAs_Click);
    connect(mnuFilePrint, &QAction::triggered, this, &frmMain::mnuFilePrint_Click);
    connect(mnuFileSend, &QAction::triggered, this, &frmMain::mnuFileSend_Click);
    connect(mnuFileExit, &QAction::triggered, this, &frmMain::mnuFileExit_Click);

    // Wraps a table row's code and name into a call of esegui. The helper comandi holds this
    // lambda by reference, so it must not be used after this method returns.
    const auto comando = [this](int codice, const char* handler) { esegui(codice, handler); };
    auto comandi = [this, &comando](QMenu* menu, const Comando* begin, const Comando* end) {
        addComandi(menu, begin, end, comando);
    };
    QMenu* modifica = addMenu(QStringLiteral("&Modifica"));
    SetMsg(modifica, 105);
    comandi(modifica, std::begin(kModifica), std::end(kModifica));
    QMenu* inserisce = addMenu(QStringLiteral("&Inserisce"));
    SetMsg(inserisce, 111);
    addComandiDisegno(inserisce, comando);
    comandi(inserisce, std::begin(kBlocco), std::end(kBlocco));
    addComandiQuote(inserisce, comando);
    QMenu* visualizza = addMenu(QStringLiteral("&Visualizza"));
    SetMsg(visualizza, 127);
    comandi(visualizza, std::begin(kVisualizza), std::end(kVisualizza));

    QMenu* opzioni = addMenu(QStringLiteral("&Opzioni"));
    SetMsg(opzioni, 165);
    mnuOrigine = opzioni->addMenu(QStringLiteral("&Origine"));
    SetMsg(mnuOrigine, 166);
    // The position in this array is the value of doc_.Origine: 0 is bottom left, 2 bottom right, 3
    // top left, 5 top right. The same number is saved in the settings, so reordering the rows
    // would change the meaning of origins already stored. The message numbers do not follow the
    // order and have to stay with their rows.
    const struct {
        const char* testo;
        int msg;
    } ori[6] = {{"In basso a &sinistra", 169}, {"In basso al &centro", 170}, {"In basso a &destra", 230},
                {"In alto a s&inistra", 231},  {"In alto al ce&ntro", 232},  {"In alto a d&estra", 233}};
    for (int i = 0; i < 6; ++i) {
        mnuOri[i] = voce(mnuOrigine, QString::fromUtf8(ori[i].testo), ori[i].msg);
        mnuOri[i]->setCheckable(true);
        connect(mnuOri[i], &QAction::triggered, this, [this, i] { mnuOri_Click(i); });
    }
    mnuApertura = voce(opzioni, QStringLiteral("&Apertura porta"), 167);
    mnuGrid = voce(opzioni, QStringLiteral("&Griglia"), 168);
    opzioni->addSeparator();
    mnuOptDatiGen = voce(opzioni, QStringLiteral("&Dati generali"), 30);
    connect(mnuApertura, &QAction::triggered, this, &frmMain::mnuApertura_Click);
    connect(mnuGrid, &QAction::triggered, this, [this] { esegui(cad::cmd::Grid, "mnuGrid_Click"); });
    // The job data and the unsaved flag go in by reference, so the command can change both.
    // Copying the result to UltimoLavoro lets the next panel window start from it, as the
    // constructor reads it there.
    connect(mnuOptDatiGen, &QAction::triggered, this, [this] {
        Gestito("frmMain", "mnuOptDatiGen_Click", [this] {
            if (DatiGenerali()) {
                DatiGenerali()(this, doc_.Lavoro, doc_.Modificato, false);
                Glob().UltimoLavoro = doc_.Lavoro;
            } else
                nota(this, 20203);
        });
    });

    addHelpMenu();
}

void frmMain::costruisciToolbar()
{
    Toolbar1 = newToolbar1();
    // New, Open and Save get their own callbacks; the last lambda receives a button's key and
    // passes it on through Toolbar1_ButtonClick.
    addFileButtons(Toolbar1, {24, [this] { mnuFileNew_Click(); }}, {239, [this] { mnuFileOpen_Click(); }},
                   {238, [this] { mnuFileSave_Click(); }}, [this](const QString& key) { Toolbar1_ButtonClick(key); });
    Toolbar1->addSeparator();
    // The template button stands where the placeholder "Combo" is.
    cmdMaschera = new QPushButton(QStringLiteral("Maschera foratura"), this);
    SetMsg(cmdMaschera, 66);
    Toolbar1->addWidget(cmdMaschera)->setObjectName(QStringLiteral("Combo"));
    connect(cmdMaschera, &QPushButton::clicked, this, [this] {
        if (ComandoMaschera())
            ComandoMaschera()(this, doc_);
        else
            nota(this, 20205);
    });
}

// Before costruisciToolbar has run there is no toolbar, and the answer is an invalid size rather
// than a null access.
QSize frmMain::toolbar1Size() const
{
    return Toolbar1 ? Toolbar1->size() : QSize();
}

void frmMain::setCaption(const QString& caption)
{
    setWindowTitle(caption);
}

// The setting is text, so it can hold anything. A missing entry reads as 0; "abc" fails the
// conversion and "7" fails the range test, and both become 0. The corrected value is written back,
// so the next window reads a valid one. The range matters because SetVarOrigine accepts only 0 to
// 5.
void frmMain::leggiOrigine()
{
    bool ok = false;
    int o =
        store_.get(appName(), QStringLiteral("Settings"), QStringLiteral("Origine"), QStringLiteral("0")).toInt(&ok);
    if (!ok || o < 0 || o > 5) {
        // A value no menu item stands for: back to the first origin.
        o = 0;
        store_.set(appName(), QStringLiteral("Settings"), QStringLiteral("Origine"), QStringLiteral("0"));
    }
    doc_.Origine = o;
}

// Sets all six ticks from doc_.Origine, so at most one is on. It is also needed after a click on
// the item already ticked: a checkable action toggles itself, and without this call the current
// origin would lose its mark.
void frmMain::spuntaOrigine()
{
    const int o = doc_.Origine;
    for (int i = 0; i < 6; ++i)
        mnuOri[i]->setChecked(i == o);
}

// Prepares everything that needs no visible window. The origin is read before SetVarOrigine, which
// turns it into offsets, and the engine window is created before the document that is to live in
// it. The panel itself is not drawn or loaded here; that waits for Form_Activate.
void frmMain::Form_Load()
{
    LoadMessStrings(this);
    setCaption(doc_.DescrPannello);
    ui::WaitCursor wait;
    leggiOrigine();
    SetVarOrigine(doc_);
    spuntaOrigine();
    Toolbar1->adjustSize();
    Toolbar1->setFixedWidth(Toolbar1->sizeHint().width() + 100);
    Toolbar1->move(0, 0);
    QCoreApplication::processEvents();
    // No window layer (headless): the document lives without a window.
    if (vlWndAvailable()) {
        const auto handler = [this](int, int m, int p1, int p2, double p3, double p4, const QString* p5) {
            return gestore(m, p1, p2, p3, p4, p5);
        };
        // This runs inside the constructor, so the close is queued for the event loop instead of
        // being called on a half-built window. No document is created in this case.
        if (!Grafica::CreateVecWindow(*this, vista_, doc_, handler)) {
            QTimer::singleShot(0, this, &QWidget::close);
            return;
        }
    }
    QCoreApplication::processEvents();
    // Set before the set-up steps so that the program's own changes are not treated as the user's.
    // It stays on after this method, until caricaDisegno or DisegnaPannello clears it.
    doc_.SospendiModifiche = true;
    documentoPannello();
    doc_.Modificato = false;
}

// The order is fixed: DefaultDocumento and StiliDocumento take no handle and work on the active
// document, which is the one DocumentoNuovo has just made. The line styles collected in StiliLinee
// belong to that document, so they are filled again for each new one.
void frmMain::documentoPannello()
{
    doc_.hDwg = DocumentoNuovo(vista_.hVecWindow);
    DefaultDocumento();
    StiliDocumento(doc_.StiliLinee);
}

// attivato_ is set before the timer is queued, so a second show, for example after hiding the
// window, does not load or draw again. pronto_ follows only after Form_Activate has run, and it is
// pronto_ that attivato() reports.
void frmMain::showEvent(QShowEvent* event)
{
    DrawingWindow::showEvent(event);
    if (!attivato_) {
        // Loading and the first drawing happen once, after the window is shown.
        attivato_ = true;
        QTimer::singleShot(0, this, [this] {
            Gestito("frmMain", "Form_Activate", [this] { Form_Activate(); });
            pronto_ = true;
        });
    }
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    DrawingWindow::resizeEvent(event);
    Grafica::ResizeVecWindow(*this, vista_);
    QCoreApplication::processEvents();
    if (doc_.hDwg <= 0)
        return;  // no drawing yet: nothing of this window to fit
    // A resize can reach this window while another drawing is the active one, and the zoom would
    // then act on that drawing.
    const Grafica::SulDocumento attivo(doc_);
    vlExecute(cad::cmd::ZoomAll);
}

// Loads first, draws second, fits the view last. A window opened on a file has Nuovo false and so
// skips disegna; one made from the catalogue has no NomeFile and skips the loading.
void frmMain::Form_Activate()
{
    const Grafica::SulDocumento attivo(doc_);
    QCoreApplication::processEvents();
    if (!doc_.NomeFile.isEmpty()) {
        if (!caricaDisegno()) {
            // Nothing of the file is shown: the window goes, and no later Save can overwrite the file.
            doc_.Modificato = false;
            QTimer::singleShot(0, this, &QWidget::close);
            return;
        }
    }
    aggiornaApertura();
    if (Nuovo)
        disegna();
    // The window has its final size only now that it is on screen: fit the engine window and the view to it.
    QCoreApplication::processEvents();
    Grafica::ResizeVecWindow(*this, vista_);
    vlExecute(cad::cmd::ZoomAll);
}

// Loads doc_.NomeFile into the document that is already active, then brings the data in doc_ into
// line with it. On failure it returns before touching templates, zone or job data; only NomeFile
// is cleared, and the caller decides what to do with the window or the previous drawing.
bool frmMain::caricaDisegno()
{
    const Grafica::SulDocumento attivo(doc_);
    // A copy is needed: the failure branch clears doc_.NomeFile, and the companion file is read
    // into doc_ before the name is used again for the caption.
    const QString nome = doc_.NomeFile;
    const Grafica::EsitoCaricamento esito = Grafica::CaricaFileGrafico(nome);
    if (!esito) {
        doc_.NomeFile.clear();
        const Grafica::Fallo& fallo = esito.fallo;
        QString testo = Mess(20201) + u'\n' + fallo.file;
        if (!fallo.motivo.isEmpty())
            testo += u'\n' + fallo.motivo;
        ui::MsgBox(this, QMessageBox::Critical, testo);
        return false;
    }
    if (!esito.nota.isEmpty())
        ui::MsgBox(this, QMessageBox::Warning, esito.nota);
    Grafica::SetLayActiveByName(QStringLiteral("0"));
    // The templates of a drawing read from a file are checked by their whole box.
    RicostruisciMaschere(doc_.Maschere);
    // Enabled first because the file opened before this one may have left the menu disabled.
    mnuOrigine->setEnabled(true);
    VarGlob& g = Glob();
    const int versione = Grafica::LeggiFileAssociato(Grafica::FileAssociato(nome), doc_, g.Mittente);
    g.UltimoLavoro = doc_.Lavoro;
    g.UltimaSerie = doc_.iSerie;
    // Older companion files carry no origin, so zone, panel size and offsets are rebuilt from the
    // drawing itself, and the origin can't be changed. With version 10109 GetLimiti runs and the
    // menu is disabled; with 10110 the values just read are kept.
    if (versione < kVersioneOrigine) {
        GetLimiti(doc_);
        mnuOrigine->setEnabled(false);
    }
    // Every point and template is checked against the zone: without one,
    // nothing can be added, and the user is told so once, now.
    if (const Georut::Zona& z = doc_.Zona; !(z.X1 < z.X2 && z.Y1 < z.Y2))
        ui::MsgBox(this, QMessageBox::Information, Mess(20210));
    // The file or the drawing may have named another origin.
    spuntaOrigine();
    vlPropPutInt(cad::prop::GridShow, doc_.hDwg, 1);
    // Undo starts from the panel as read, never before it.
    vlUndoClear();
    setCaption(nome);
    // The drawing is the user's from here on: every change is checked again
    // (the window opened with the checks suspended for its own drawing).
    doc_.SospendiModifiche = false;
    doc_.Modificato = false;
    return true;
}

// Draws the panel from the values in doc_ into the active document. DisegnaPannello also computes
// the zone, ends the suspension of checks and marks the document changed, so a new panel counts as
// unsaved work.
void frmMain::disegna()
{
    const Grafica::SulDocumento attivo(doc_);
    // Remembered before drawing so that the same layer can be made active afterwards, whatever
    // layers the drawing steps use. A negative index is not restored.
    const int layer = vlLayerIndex(QString(), 0);
    DisegnaPannello(doc_);
    if (layer >= 0)
        vlLayerActive(layer);
    // The panel the program drew is where undo stops.
    vlUndoClear();
    // Clears the draw-once flag; mnuFileNew_Click sets it again before it calls this method.
    Nuovo = false;
    mnuOrigine->setEnabled(true);
}

// The door side can be changed only on a panel with IDpann 1 and a single zone. Nothing refreshes
// this by itself, so it has to be called again whenever a file or the catalogue replaces those
// values.
void frmMain::aggiornaApertura()
{
    mnuApertura->setEnabled(doc_.IDpann == 1 && !doc_.Zona.Doppia);
}

// Asked before New and Open. Since No keeps the flag, backing out of the catalogue or the file
// dialog afterwards leaves the old drawing still marked as unsaved.
bool frmMain::domandaSalva()
{
    // A save that did not happen stops the command that asked for it; No
    // leaves Modificato to the drawing that replaces this one.
    return ChiediSalvataggio(
        this, 72, doc_.Modificato, [this] { return salva(); }, SeNo::Conserva);
}

bool frmMain::salva()
{
    const bool salvato = Grafica::SalvaDisegno(doc_, this);
    if (salvato && !doc_.NomeFile.isEmpty())
        setCaption(doc_.NomeFile);
    return salvato;
}

// All questions come before the first change: a cancel at the cabinet question, the save question
// or the catalogue leaves the current drawing as it is. Only after a choice is made is the old
// document deleted and the new one set up and drawn. Without an installed catalogue the choice is
// empty and the command ends there.
void frmMain::mnuFileNew_Click()
{
    Gestito("frmMain", "mnuFileNew_Click", [this] {
        const auto stessoArmadio = ui::AskYesNoCancel(this, Mess(171));
        if (stessoArmadio == QMessageBox::Cancel)
            return;
        if (!domandaSalva())
            return;
        // The catalogue opens on this panel's values; another cabinet starts from none.
        GeometriaPannello attuale = Grafica::GeometriaDi(doc_);
        if (stessoArmadio != QMessageBox::Yes) {
            attuale.iSerie = 0;
            attuale.Larmadio = attuale.Parmadio = attuale.Harmadio = 0;
        }
        const auto& catalogo = ShellWindows().sceltaArmadio;
        const std::optional<GeometriaPannello> scelta = catalogo ? catalogo(this, attuale) : std::nullopt;
        if (!scelta)
            return;
        QCoreApplication::processEvents();
        vlDocDelete(doc_.hDwg);
        // Must be cleared before the next processEvents. A resize handled there would otherwise
        // zoom on the deleted document; with 0, resizeEvent returns early.
        doc_.hDwg = 0;
        setCaption(QString());
        ui::WaitCursor wait;
        Grafica::ImpostaGeometria(doc_, *scelta);
        doc_.Modificato = true;
        doc_.NomeFile.clear();
        QCoreApplication::processEvents();
        // Has to follow ImpostaGeometria, because the offsets of an origin depend on the panel it
        // lies on. The chosen origin itself is kept from the previous panel.
        SetVarOrigine(doc_);
        spuntaOrigine();
        doc_.SospendiModifiche = true;
        documentoPannello();
        RicostruisciMaschere(doc_.Maschere);
        aggiornaApertura();
        mnuOrigine->setEnabled(true);
        Nuovo = true;
        disegna();
        setCaption(doc_.DescrPannello);
    });
}

// Keeps two engine documents alive for a moment: the file is loaded into a new one while the old
// handle and name are held in locals. Only a successful load deletes the old document.
void frmMain::mnuFileOpen_Click()
{
    Gestito("frmMain", "mnuFileOpen_Click", [this] {
        if (!domandaSalva())
            return;
        const QString scelto = ScegliFileProgetto(
            this, QStringLiteral("Files Tavix (*.tvx *.TVX);;Files DXF (*.dxf *.DXF)"), QStringLiteral("tvx"));
        if (scelto.isEmpty())
            return;
        // The new document first: the open one stays until the file has loaded.
        const Grafica::SulDocumento attivo(doc_);
        const int vecchio = doc_.hDwg;
        const QString nomeVecchio = doc_.NomeFile;
        doc_.hDwg = DocumentoNuovo(vista_.hVecWindow);
        DefaultDocumento();
        doc_.NomeFile = Grafica::NomeFileDaApertura(scelto);
        // The failed load has already cleared NomeFile but not the rest of the panel data, so
        // putting back the handle, the active document and the name restores the former drawing.
        if (!caricaDisegno()) {
            vlDocDelete(doc_.hDwg);
            doc_.hDwg = vecchio;
            if (vecchio > 0)
                vlDocSetActive(vecchio);
            doc_.NomeFile = nomeVecchio;
            return;
        }
        // The comparison covers the case where the new document has the same handle as the old
        // one; deleting it would then remove the drawing just loaded.
        if (vecchio > 0 && vecchio != doc_.hDwg)
            vlDocDelete(vecchio);
        aggiornaApertura();
        // The whole new drawing in view, as after New: the old zoom means nothing to it.
        vlExecute(cad::cmd::ZoomAll);
    });
}

void frmMain::mnuFileClose_Click()
{
    close();
}

void frmMain::mnuFileSave_Click()
{
    Gestito("frmMain", "mnuFileSave_Click", [this] { salva(); });
}

void frmMain::mnuFileSaveAs_Click()
{
    Gestito("frmMain", "mnuFileSaveAs_Click", [this] {
        if (Grafica::SalvaConNome(doc_.NomeFile, [this] { return Grafica::SalvaDisegno(doc_, this); }))
            setCaption(doc_.NomeFile);
    });
}

// Repeats the print command at once until it succeeds, up to kTentativiStampa times. If the third
// try works, the method returns and no message appears; after eleven failures the error box is
// shown once.
void frmMain::mnuFilePrint_Click()
{
    const Grafica::SulDocumento attivo(doc_);
    for (int i = 0; i < kTentativiStampa; ++i)
        if (vlExecute(cad::cmd::Print))
            return;
    ui::MsgBox(this, QMessageBox::Critical, Mess(20202));
}

void frmMain::mnuFileSend_Click()
{
    Gestito("frmMain", "mnuFileSend_Click", [this] {
        // Only a drawing saved just now goes out.
        if (!Grafica::SalvaDisegno(doc_, this) || doc_.NomeFile.isEmpty())
            return;
        setCaption(doc_.NomeFile);
        if (Invia()) {
            // The job data and the unsaved flag are passed by reference and may come back changed,
            // so the job data are copied to UltimoLavoro afterwards. If no send command is
            // installed, the drawing has still been saved and the note names its file.
            Invia()(this, doc_.Lavoro, doc_.Modificato, doc_.NomeFile);
            Glob().UltimoLavoro = doc_.Lavoro;
        } else
            nota(this, 20204, doc_.NomeFile);
    });
}

// Closes this window first, then the main one. If the close is refused, for instance by Cancel at
// the save question, the main window stays open too. The pointer is taken beforehand, so no member
// of this window is used after close().
void frmMain::mnuFileExit_Click()
{
    QWidget* principale = Glob().FormPrincipale;
    if (!close())
        return;
    if (principale)
        principale->close();
}

// Common path of the table commands and the grid. The handler name serves only to identify the
// command to Gestito.
void frmMain::esegui(int codice, const char* handler)
{
    Gestito("frmMain", handler, [this, codice] {
        const Grafica::SulDocumento attivo(doc_);
        vlExecute(codice);
    });
}

// The choice is saved at once, so it is also the starting origin of the next panel window.
void frmMain::mnuOri_Click(int index)
{
    Gestito("frmMain", "mnuOri_Click", [this, index] {
        doc_.Origine = index;
        store_.set(appName(), QStringLiteral("Settings"), QStringLiteral("Origine"), QString::number(index));
        const Grafica::SulDocumento attivo(doc_);
        // The old offsets must be read before SetVarOrigine overwrites them, because the drawing
        // is shifted by the difference, old minus new. If OrigineX goes from 0 to 400,
        // SistemaOrigine receives -400 for x; choosing the current origin again gives 0 and 0.
        const double ox = doc_.OrigineX, oy = doc_.OrigineY;
        SetVarOrigine(doc_);
        spuntaOrigine();
        Grafica::SistemaOrigine(ox - doc_.OrigineX, oy - doc_.OrigineY, doc_.Zona);
    });
}

void frmMain::mnuApertura_Click()
{
    Gestito("frmMain", "mnuApertura_Click", [this] {
        // Any non-zero side is proposed as 1, so the question only ever receives 0 or 1. An empty
        // answer means no choice, and neither data nor handle change.
        const auto lato = scegliLato(doc_.LatoApertura != 0 ? 1 : 0);
        if (!lato)
            return;
        // Stored before RiposizionaManiglia, which reads the side from the document to place the
        // handle.
        doc_.LatoApertura = *lato;
        const Grafica::SulDocumento attivo(doc_);
        RiposizionaManiglia(doc_);
        // The door side lives in the panel's data too: an undo must not move
        // the handle back while the data keep the new side.
        vlUndoClear();
    });
}

void frmMain::Toolbar1_ButtonClick(const QString& key)
{
    clickFileButton(key);
}

// Differs from domandaSalva in what No means: the drawing goes with the window, so its changes are
// given up. It calls SalvaDisegno directly, as a closing window needs no new caption.
bool frmMain::queryUnload()
{
    // A cancelled or failed save, or Cancel, keeps the window and the work.
    return ChiediSalvataggio(
        this, 72, doc_.Modificato, [this] { return Grafica::SalvaDisegno(doc_, this); }, SeNo::Scarta);
}

// The engine document is deleted first, while its handle is still known. Resetting doc_ then drops
// that handle, so nothing that runs later can use or delete it again.
void frmMain::Form_Unload()
{
    if (doc_.hDwg > 0)
        vlDocDelete(doc_.hDwg);
    doc_ = Grafica::DocumentoPannello{};
    Grafica::FinestraChiusa(this);
}

}  // namespace tavix::panel
