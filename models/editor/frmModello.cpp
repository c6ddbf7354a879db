/*
 * Edits one engine document of two pages and keeps the menus, toolbar and page options in step
 * with the page on show. The constructor builds the menus and toolbar first, then the document,
 * because the load already enables commands and selects a page option. Page switches normally go
 * through the two radio buttons: checking one emits a signal that runs optPagina_Click, while an
 * option already checked emits nothing, and several methods work around that silence. Commands act
 * on the shared documento_, and most methods that call the engine hold a Grafica::SulDocumento for
 * it while they do.
 */
#include "models/editor/frmModello.h"

#include "core/Errors.h"
#include "core/Messages.h"
#include "core/ModelliPersonali.h"
#include "core/VarGlob.h"
#include "drawing/EntityHelpers.h"
#include "drawing/Handlers.h"
#include "drawing/LineStyles.h"
#include "drawing/StiliQuote.h"
#include "host/About.h"
#include "host/FileQuestions.h"
#include "host/Gestito.h"
#include "host/Help.h"
#include "host/MessageBoxes.h"
#include "host/Resources.h"
#include "models/core/ApriModello.h"
#include "models/core/Figure.h"
#include "models/core/ImportaDxf.h"
#include "models/core/Profilo.h"
#include "models/core/SalvaModello.h"
#include "models/core/TabelleModelli.h"
#include "panel/templates/ElencoModelli.h"
#include "platform/cad/Codes.h"
#include "platform/cad/vl.h"
#include "platform/db/Database.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>

// Stands outside the namespace because Q_INIT_RESOURCE declares a function that lives at global
// scope; used inside tavix::modelli it would look for a namespaced one and fail to link.
static void InitModelsResources()
{
    Q_INIT_RESOURCE(modelli);
}

namespace tavix::modelli {

namespace {

// Unsigned because the top bit is set: 0x80FFFFFF does not fit a 32-bit int. The engine calls take
// these through static_cast<int>, so a value read back must be cast to unsigned before it is
// compared.
constexpr unsigned kBiancoPagina = 0x80FFFFFF;    // the outline page
constexpr unsigned kGrigioPagina = 0x80D3D3D3;    // the base-figures page
constexpr unsigned kColoreGenerati = 0x80FF0000;  // layer "ModelliGenerati"
// The toolbar ends 100 twips after its last button.
constexpr int kMargineToolbar = 7;

// Built on the first call and alive until the program ends, so callers may keep the reference.
const QString& layerGenerati()
{
    static const QString n = QStringLiteral("ModelliGenerati");
    return n;
}
const QString& layerZero()
{
    static const QString n = QStringLiteral("0");
    return n;
}

// The engine's undo, redo and erase, with their keys. Undo and redo are
// refused on the base-figures page, and disabled there (menu, keys and the
// engine's toolbar) so that nothing promises a figure back; an erase there
// removes the figures it erases (the engine handler's rules).
const VoceComando kModifica[] = {{"mnuUndo_Click", "&Annulla ultimo", 161, cad::cmd::Undo, QKeySequence::Undo},
                                 {"mnuRedo_Click", "&Ripeti", 160, cad::cmd::Redo, QKeySequence::Redo},
                                 {nullptr, nullptr, 0, 0, QKeySequence::UnknownKey},
                                 {"mnuCancella_Click", "&Cancella", 106, cad::cmd::Erase, QKeySequence::Delete}};

// The base figures: toolbar key, menu caption, message.
struct Figura {
    const char* key;
    const char* testo;
    int msg;
};
// The position is the figure's index, shared by the menu entries, the toolbar loop and the switch
// in inserisciFigura. Moving a row without its case there makes a button draw another figure.
const Figura kFigure[6] = {{"Cerchio", "Cerchio", 42},
                           {"Rettangolo", "Rettangolo", 40},
                           {"RettangoloSmussato", "Rettangolo smussato", 41},
                           {"RettangoloRaccordato", "Rettangolo raccordato", 172},
                           {"Trapezio", "Trapezio", 212},
                           {"TrapezioRaccordato", "Trapezio raccordato", 213}};

QIcon iconaModelli(const char* nome)
{
    return QIcon(QStringLiteral(":/modelli/") + QLatin1String(nome) + QStringLiteral(".svg"));
}

}  // namespace

// Draws on whatever page and layer are active, so callers set page 0 and its layer first. The
// second argument picks the corner variant: index 2, "Rettangolo smussato", passes -1, index 3,
// "Rettangolo raccordato", passes 1, and the plain shapes pass 0. An index outside 0 to 5 draws
// nothing.
void frmModello::inserisciFigura(int index)
{
    switch (index) {
    case 0: InsCerchio(documento_); break;
    case 1: insRettangolo(documento_, 0); break;
    case 2: insRettangolo(documento_, -1); break;
    case 3: insRettangolo(documento_, 1); break;
    case 4: insTrapezio(documento_, 0); break;
    case 5: insTrapezio(documento_, 1); break;
    default: break;
    }
}

namespace {
// One pointer for all the editor windows of the run. QPointer turns null by itself when the box is
// destroyed, for instance together with its parent window, so it never dangles.
QPointer<frmAbout>& scatolaAbout()
{
    static QPointer<frmAbout> box;
    return box;
}
}  // namespace

// Null until the box has been shown, and again once it has been destroyed.
frmAbout* frmModello::About()
{
    return scatolaAbout().data();
}

frmModello::frmModello(UltimoModello& ultimo, QWidget* parent) : DrawingWindow(parent), ultimo_(ultimo)
{
    setObjectName(QStringLiteral("frmModello"));
    SetMsg(this, 22);
    setWindowTitle(QStringLiteral("Modelli"));
    EnsureShellResources();
    InitModelsResources();
    costruisciMenu();
    costruisciToolbar();
    // Must stay last: the load dereferences Toolbar1, mnuModCopy and optPagina[0], which are null
    // until the two builders have run.
    Form_Load();
}

frmModello::~frmModello()
{
    // Called here and not left to a base destructor: after this body virtual calls no longer reach
    // this class's Form_Unload, and documento_, which it reads, is destroyed.
    unloadOnce();
}

void frmModello::costruisciMenu()
{
    QMenu* file = addMenu(QStringLiteral("&File"));
    SetMsg(file, 31);
    mnuFileNew = voce(file, QStringLiteral("&Nuovo modello"), 221);
    mnuFileOpen = voce(file, QStringLiteral("&Apri modello"), 227);
    mnuFiSave = voce(file, QStringLiteral("&Salva modello"), 222);
    file->addSeparator();
    mnuFiImport = voce(file, QStringLiteral("&Importa un modello DXF"), 279);
    file->addSeparator();
    mnuFiChiudi = voce(file, QStringLiteral("&Chiudi"), 25);
    addStandardKeys(mnuFileNew, QKeySequence::New);
    addStandardKeys(mnuFileOpen, QKeySequence::Open);
    addStandardKeys(mnuFiSave, QKeySequence::Save);
    connect(mnuFileNew, &QAction::triggered, this, &frmModello::mnuFileNew_Click);
    connect(mnuFileOpen, &QAction::triggered, this, &frmModello::mnuFileOpen_Click);
    connect(mnuFiSave, &QAction::triggered, this, &frmModello::mnuFiSave_Click);
    connect(mnuFiImport, &QAction::triggered, this, &frmModello::mnuFiImport_Click);
    connect(mnuFiChiudi, &QAction::triggered, this, &frmModello::mnuFiChiudi_Click);

    QMenu* modifica = addMenu(QStringLiteral("&Modifica"));
    SetMsg(modifica, 34);
    // Serves the edit, drawing and dimension entries alike: each brings its engine code and
    // handler name, and esegui runs it on this window's document.
    const auto comando = [this](int codice, const char* handler) { esegui(codice, handler); };
    addComandi(modifica, std::begin(kModifica), std::end(kModifica), comando);
    modifica->addSeparator();
    mnuModCopy = voce(modifica, QStringLiteral("Copia"), 223);
    mnuModCancella = voce(modifica, QStringLiteral("Cancella"), 224);
    connect(mnuModCopy, &QAction::triggered, this, &frmModello::mnuModCopy_Click);
    connect(mnuModCancella, &QAction::triggered, this, &frmModello::mnuModCancella_Click);

    QMenu* inserisce = addMenu(QStringLiteral("&Inserisce"));
    SetMsg(inserisce, 111);
    addComandiDisegno(inserisce, comando);
    inserisce->addSeparator();
    addComandiQuote(inserisce, comando);
    inserisce->addSeparator();
    QMenu* figure = inserisce->addMenu(QStringLiteral("Figure base"));
    SetMsg(figure, 45);
    for (int i = 0; i < 6; ++i) {
        mnuInsFB[static_cast<size_t>(i)] = voce(figure, QString::fromUtf8(kFigure[i].testo), kFigure[i].msg);
        // Captures i by value, so each entry keeps its own index after the loop has ended.
        connect(mnuInsFB[static_cast<size_t>(i)], &QAction::triggered, this, [this, i] { mnuInsFB_Click(i); });
    }

    QMenu* finestra = addMenu(QStringLiteral("Finestra"));
    SetMsg(finestra, 228);
    mnuWindModelli = voce(finestra, QStringLiteral("Modelli"), 46);
    mnuWindFB = voce(finestra, QStringLiteral("Figure base"), 45);
    mnuWindModelli->setCheckable(true);
    mnuWindFB->setCheckable(true);
    mnuWindModelli->setChecked(true);
    connect(mnuWindModelli, &QAction::triggered, this, &frmModello::mnuWindModelli_Click);
    connect(mnuWindFB, &QAction::triggered, this, &frmModello::mnuWindFB_Click);

    QMenu* help = addMenu(QStringLiteral("&?"));
    SetMsg(help, 37);
    mnuHelpIndex = voce(help, QStringLiteral("&Sommario"), 38);
    help->addSeparator();
    mnuHelpAbout = voce(help, QStringLiteral("&Informazioni su"), 39);
    connect(mnuHelpIndex, &QAction::triggered, this, &frmModello::mnuHelpIndex_Click);
    connect(mnuHelpAbout, &QAction::triggered, this, &frmModello::mnuHelpAbout_Click);
}

void frmModello::costruisciToolbar()
{
    Toolbar1 = newToolbar1();
    const auto click = [this](const QString& key) { Toolbar1_ButtonClick(key); };
    // The callback stored with the button copies click and key, because both are gone when this
    // function returns. aggiungi itself may hold click by reference, as it is used only in here.
    auto aggiungi = [this, &click](const QString& key, const QIcon& icon, int tip) {
        addToolbarButton(Toolbar1, key, icon, tip, [click, key] { click(key); });
    };
    addFileButtons(Toolbar1, {221, [this] { mnuFileNew_Click(); }}, {227, [this] { mnuFileOpen_Click(); }},
                   {222, [this] { mnuFiSave_Click(); }}, click);
    Toolbar1->addSeparator();
    aggiungi(QStringLiteral("Copia"), iconaModelli("copia"), 223);
    aggiungi(QStringLiteral("Cancella"), iconaModelli("cancella"), 224);
    Toolbar1->addSeparator();

    // The page options stand where the placeholder "Label" is.
    fraPagina = new QWidget(Toolbar1);
    fraPagina->setObjectName(QStringLiteral("fraPagina"));
    auto* riga = new QHBoxLayout(fraPagina);
    riga->setContentsMargins(4, 0, 4, 0);
    const struct {
        const char* testo;
        int msg;
    } opzioni[2] = {{"Inserimento modelli", 46}, {"Figure base", 45}};
    // Both buttons share the parent fraPagina, which makes them exclusive in Qt: checking one
    // unchecks the other.
    for (int i = 0; i < 2; ++i) {
        QRadioButton* o = new QRadioButton(QString::fromUtf8(opzioni[i].testo), fraPagina);
        o->setObjectName(QStringLiteral("optPagina%1").arg(i));
        SetMsg(o, opzioni[i].msg);
        riga->addWidget(o);
        optPagina[static_cast<size_t>(i)] = o;
        // A switch emits toggled twice, once for the option going off and once for the one going
        // on. Going from 0 to 1 gives false for 0 and true for 1, and only the second runs the
        // page switch.
        connect(o, &QRadioButton::toggled, this, [this, i](bool scelta) {
            if (scelta)
                optPagina_Click(i);
        });
    }
    // The name goes on the action that addWidget returns, not on the widget, because bottone
    // searches the toolbar's actions.
    Toolbar1->addWidget(fraPagina)->setObjectName(QStringLiteral("Label"));

    for (const Figura& f : kFigure) {
        // Only the icon name is lower-cased: "RettangoloSmussato" loads rettangolosmussato.svg,
        // while the button keeps the key as written, which the click handler compares with case.
        QString nome = QString::fromLatin1(f.key).toLower();
        aggiungi(QString::fromLatin1(f.key), iconaModelli(nome.toLatin1().constData()), f.msg);
    }
}

// Exact, case-sensitive match on the action's object name; null when no button has the key, so
// callers test the result.
QAction* frmModello::bottone(const QString& key) const
{
    for (QAction* a : Toolbar1->actions())
        if (a->objectName() == key)
            return a;
    return nullptr;
}

QSize frmModello::toolbar1Size() const
{
    return Toolbar1 ? Toolbar1->size() : QSize();
}

void frmModello::setCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void frmModello::Form_Load()
{
    Gestito("frmModello", "Form_Load", [this] {
        DocumentoModello& s = documento_;
        LoadMessStrings(this);
        s.TabellaModelli = panel::TabellaModelli(Glob().CodiceLingua);
        // Brand and description carry over from the last window; ID 0 and modelloMostrato false
        // mark a model that is not a stored one.
        s.MarcaCorrente = ultimo_.Marca;
        s.DescrCorrente = ultimo_.Descr;
        s.IDCorrente = 0;
        s.modelloMostrato = false;
        setCaption(Mess(221));
        Toolbar1->adjustSize();
        Toolbar1->setFixedWidth(Toolbar1->sizeHint().width() + kMargineToolbar);
        Toolbar1->move(0, 0);
        QCoreApplication::processEvents();

        if (vlWndAvailable()) {
            // Captures this: engine messages for this window reach DwgProcModelli with its own
            // document, so the callback must not be run after the form is gone.
            auto gestore = [this](int, int m, int p1, int p2, double p3, double p4, const QString* p5) {
                return Grafica::DwgProcModelli(documento_, this, m, p1, p2, p3, p4, p5);
            };
            if (!Grafica::CreateVecWindowModelli(*this, vista_, documento_, gestore)) {
                // The constructor is still running here, so the close waits for the event loop.
                // The return leaves only this lambda, before any document is created.
                QTimer::singleShot(0, this, &QWidget::close);
                return;
            }
        } else {
            // No window layer (headless): the document lives without a window.
            vista_ = {};
        }
        s.FinestraMotore = vista_.hVecWindow;
        s.Primitive.clear();
        s.hDwg = vlFileNew(vista_.hVecWindow, QString());
        Grafica::PreparaStiliLinee(s.StiliLinee);
        Grafica::CaricaStiliLinee(s.StiliLinee);
        SetStileQuote();
        // A new document already has page 0 for the base figures; this adds page 1 for the outline
        // and the next call makes it active.
        vlPageAdd(QString(), 0, 1, 0, 0);
        vlPageActive(0, 1);
        // The generated layer takes its line width from the document's first layer.
        const int primo = vlLayerIndex(QString(), 0);
        vlLayerAdd(layerGenerati(), vlPropGetDbl(cad::prop::LayerWidth, primo), static_cast<int>(kColoreGenerati), 0);
        vlPageActive(0, 1);
        Grafica::SetLayActiveByName(layerZero());
        s.SospendiModifiche = false;
        abilitaComandi(false, false);
        // The buttons start unchecked, so this emits toggled and runs optPagina_Click(0), which
        // builds the outline and sets the page colour. Pages, layers and styles must therefore
        // exist by now.
        optPagina[0]->setChecked(true);
    });
    // Undo starts from the new document as the load left it.
    const Grafica::SulDocumento attivo(documento_);
    vlUndoClear();
}

// Run by the load and also handed to the DXF import, so it holds the document itself. A Failure is
// shown here and goes no further, which lets the caller carry on without these styles.
void frmModello::SetStileQuote()
{
    const Grafica::SulDocumento attivo(documento_);
    try {
        // "Standard_X4" about twice "Standard_X2"; the default style stays the active one.
        const int predefinito =
            Grafica::ImpostaStiliTestoQuote({{"Standard_X2", 6, 3.4, 4, 2, 2, 2}, {"Standard_X4", 12, 7, 8, 4, 4, 4}});
        vlStDimActive(predefinito);
    } catch (const Failure& f) {
        ShowFailure(QStringLiteral("frmModello.SetStileQuote"), f);
    }
}

void frmModello::showEvent(QShowEvent* event)
{
    DrawingWindow::showEvent(event);
    // The zero timer runs the activation after the show event has been handled. With this as its
    // context, it is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] { Gestito("frmModello", "Form_Activate", [this] { Form_Activate(); }); });
}

void frmModello::Form_Activate()
{
    // The options are part of the toolbar: only the engine window takes the keys.
    Grafica::ResizeVecWindow(*this, vista_);
    const Grafica::SulDocumento attivo(documento_);
    vlSetFocus();
}

void frmModello::resizeEvent(QResizeEvent* event)
{
    DrawingWindow::resizeEvent(event);
    Gestito("frmModello", "Form_Resize", [this] { Grafica::ResizeVecWindow(*this, vista_); });
}

// --- Pages -------------------------------------------------------------------

void frmModello::optPagina_Click(int index)
{
    const Grafica::SulDocumento attivo(documento_);
    Gestito("frmModello", "optPagina_Click", [this, index] {
        if (index == 0) {
            RigeneraProfilo(documento_, this);
            vlPropPutInt(cad::prop::DocPageColour, documento_.hDwg, static_cast<int>(kBiancoPagina));
        } else {
            // The page goes active before its colour is set: the engine keeps a colour for each
            // page, and the property call below reaches the active one.
            vlPageActive(0, 0);
            Grafica::SetLayActiveByName(layerGenerati());
            vlPropPutInt(cad::prop::DocPageColour, documento_.hDwg, static_cast<int>(kGrigioPagina));
        }
        vlUpdate();
        mostraOpzione(index);
    });
    vlUndoClear();
    vlRedraw();
}

void frmModello::mostraOpzione(int index)
{
    // Figure buttons show only with option 1. The matching menu entries need no such change,
    // because mnuInsFB_Click switches the page itself.
    for (const Figura& f : kFigure)
        if (QAction* a = bottone(QString::fromLatin1(f.key)))
            a->setVisible(index == 1);
    // setChecked on an action emits toggled but not triggered, and the handlers listen to
    // triggered, so these two lines cannot start another page switch.
    mnuWindModelli->setChecked(index == 0);
    mnuWindFB->setChecked(index == 1);
    const bool annullabile = index == 0;
    for (int codice : {cad::cmd::Undo, cad::cmd::Redo}) {
        for (QAction* a : actions())
            if (a->property("codice").toInt() == codice)
                a->setEnabled(annullabile);
        vlToolBarButtonEnable(this, codice, annullabile ? 1 : 0);
    }
}

void frmModello::mostraPagina(int pagina)
{
    // Page numbers and option indexes run opposite ways: page 0 is option 1, and page 1 is option
    // 0.
    optPagina[pagina == 0 ? 1 : 0]->setChecked(true);
}

void frmModello::mostraPaginaAttiva()
{
    const Grafica::SulDocumento attivo(documento_);
    const int index = vlPageIndex(QString(), 0) == 0 ? 1 : 0;
    // Brings the options in line with the page the engine already shows. With signals on, the
    // check would run optPagina_Click, which regenerates the outline and clears the undo; the part
    // still needed, mostraOpzione, is called by hand below.
    for (QRadioButton* o : optPagina)
        o->blockSignals(true);
    optPagina[static_cast<size_t>(index)]->setChecked(true);
    for (QRadioButton* o : optPagina)
        o->blockSignals(false);
    mostraOpzione(index);
}

void frmModello::selezionaPaginaProfilo()
{
    // Checking an option that is already on emits nothing, so the switch has to be called directly
    // in that case.
    if (optPagina[0]->isChecked())
        optPagina_Click(0);  // a save from a page the option does not show
    else
        optPagina[0]->setChecked(true);
}

void frmModello::abilitaComandi(bool copia, bool cancella)
{
    mnuModCopy->setEnabled(copia);
    mnuModCancella->setEnabled(cancella);
    if (QAction* a = bottone(QStringLiteral("Copia")))
        a->setEnabled(copia);
    if (QAction* a = bottone(QStringLiteral("Cancella")))
        a->setEnabled(cancella);
}

void frmModello::deletePrimitiva(int ent)
{
    DeletePrimitiva(documento_, ent);
}

void frmModello::modificaPrimitiva(int ent)
{
    ModificaPrimitiva(documento_, ent);
}

// --- Commands ----------------------------------------------------------------

bool frmModello::salva()
{
    const Grafica::SulDocumento attivo(documento_);
    const bool salvato = SalvaModello(documento_, this, this);
    // The page the save may have switched to, and the saved drawing, are where undo starts.
    vlUndoClear();
    return salvato;
}

bool frmModello::domandaSalva()
{
    // A save that did not happen keeps the changes on screen.
    return ChiediSalvataggio(
        this, 49, documento_.Modificato, [this] { return salva(); }, SeNo::Conserva);
}

bool frmModello::nuovo()
{
    // Stops before anything is touched, so a refusal leaves the drawing, the title and the current
    // ID as they were.
    if (!domandaSalva())
        return false;
    setCaption(Mess(221));
    documento_.Modificato = false;
    documento_.IDCorrente = 0;
    documento_.modelloMostrato = false;
    const Grafica::SulDocumento attivo(documento_);
    {
        Grafica::Disegnando sospese(documento_);
        // The erase works on the active page, so each page needs its own pass. The loop ends on
        // page 0, which is why both branches further down have to bring page 1 back.
        for (int pagina : {1, 0}) {
            vlPageActive(0, pagina);
            vlSelect(-1, -1);
            vlErase(-1);
        }
    }
    // Erasing the entities does not empty these lists. They must be cleared before the option is
    // checked below, because that switch regenerates the outline from documento_.
    documento_.Primitive.clear();
    documento_.Poligoni.clear();
    abilitaComandi(false, false);
    // Set again after the clearing, so that nothing done to the flag meanwhile counts as a change
    // by the user.
    documento_.Modificato = false;
    if (optPagina[0]->isChecked()) {
        // The switch does not run again: show the outline page as it would.
        vlPageActive(0, 1);
        Grafica::SetLayActiveByName(layerZero());
        mostraOpzione(0);
    } else {
        optPagina[0]->setChecked(true);
    }
    vlUndoClear();
    vlRedraw();
    return true;
}

void frmModello::mnuFileNew_Click()
{
    Gestito("frmModello", "mnuFileNew_Click", [this] { nuovo(); });
}

void frmModello::mnuFileOpen_Click()
{
    const Grafica::SulDocumento attivo(documento_);
    // Qualified because the member of the same name would hide the free function that does the
    // work.
    modelli::mnuFileOpen_Click(documento_, this, this);
    vlUndoClear();
}

void frmModello::mnuFiSave_Click()
{
    Gestito("frmModello", "mnuFiSave_Click", [this] { salva(); });
}

void frmModello::mnuFiImport_Click()
{
    Gestito("frmModello", "mnuFiImport_Click",
            [this] { modelli::mnuFiImport_Click(documento_, this, this, [this] { SetStileQuote(); }); });
}

void frmModello::mnuFiChiudi_Click()
{
    Gestito("frmModello", "mnuFiChiudi_Click", [this] { close(); });
}

void frmModello::mnuModCopy_Click()
{
    Gestito("frmModello", "mnuModCopy_Click", [this] {
        DocumentoModello& s = documento_;
        // Copies no entities: the drawing stays and only loses its identity, as if it were a new
        // model. Marked as modified, it makes New and closing ask about saving, and
        // mnuModCancella_Click ignores it while modelloMostrato is false.
        s.IDCorrente = 0;
        s.modelloMostrato = false;
        s.Modificato = true;
    });
}

void frmModello::mnuModCancella_Click()
{
    Gestito("frmModello", "mnuModCancella_Click", [this] {
        DocumentoModello& s = documento_;
        // Only the user's own model, as it is on screen: a stale button never
        // deletes a model that is not shown, nor a delivered one.
        if (!s.modelloMostrato || s.IDCorrente < PrimoIDPersonale)
            return;
        if (ui::MsgBox(this, QMessageBox::Question, Mess(23), QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        const int id = s.IDCorrente;
        {
            // Gone from both databases or from neither: a model left in the
            // personal database would come back at the next start. On a
            // failure the model stays on screen as it was.
            db::Database& main = DbModelli();
            db::Transaction t(main);
            // SQL cannot bind a table name as a parameter, so it is joined into the statement
            // after passing through TabellaModelliSicura; the ID is bound.
            const QString& tabella = TabellaModelliSicura(s.TabellaModelli);
            main.execute(QStringLiteral("DELETE FROM ") + tabella + QStringLiteral(" WHERE ID = ?"), {id});
            main.execute(QStringLiteral("DELETE FROM GraficaModelli WHERE IDmodello = ?"), {id});
            ConfermaModificaModello(t, main, Glob().DbPersonale.get(), tabella, id);
        }
        // Cleared before nuovo(), which may stop at the question about unsaved changes. The
        // drawing would then stay on screen, and another delete would return at the first test.
        s.modelloMostrato = false;
        nuovo();
    });
}

void frmModello::mnuInsFB_Click(int index)
{
    Gestito("frmModello", "mnuInsFB_Click", [this, index] {
        // Activates page 0 and its layer through the signal when the outline was showing; the
        // figure is drawn only after that.
        optPagina[1]->setChecked(true);
        inserisciFigura(index);
    });
}

void frmModello::mnuWindModelli_Click()
{
    Gestito("frmModello", "mnuWindModelli_Click", [this] {
        optPagina[0]->setChecked(true);
        // Qt flips a checkable entry before its handler runs. Choosing "Modelli" while it is
        // already checked would uncheck it, and the option, unchanged, would emit nothing to
        // correct that; so the check is copied back from the option. mnuWindFB_Click does the
        // same.
        mnuWindModelli->setChecked(optPagina[0]->isChecked());
    });
}

void frmModello::mnuWindFB_Click()
{
    Gestito("frmModello", "mnuWindFB_Click", [this] {
        optPagina[1]->setChecked(true);
        mnuWindFB->setChecked(optPagina[1]->isChecked());
    });
}

void frmModello::mnuHelpIndex_Click()
{
    Gestito("frmModello", "mnuHelpIndex_Click", [this] { ShowHelpContents(this); });
}

void frmModello::mnuHelpAbout_Click()
{
    Gestito("frmModello", "mnuHelpAbout_Click", [this] {
        // A reference, so the assignment below updates the shared pointer and the next window
        // finds the same box.
        QPointer<frmAbout>& box = scatolaAbout();
        if (!box) {
            // One box for the run, over the main window when there is one.
            QWidget* sopra = Glob().FormPrincipale ? Glob().FormPrincipale : this;
            box = new frmAbout(sopra);
            box->setModal(false);
        }
        box->show();
        box->raise();
        box->activateWindow();
    });
}

void frmModello::esegui(int codice, const char* handler)
{
    Gestito("frmModello", handler, [this, codice] {
        // Each editor window has a document of its own, and another may be the active one when the
        // command arrives.
        const Grafica::SulDocumento attivo(documento_);
        vlExecute(codice);
    });
}

void frmModello::Toolbar1_ButtonClick(const QString& key)
{
    Gestito("frmModello", "Toolbar1_ButtonClick", [this, &key] {
        // File buttons are dealt with first. A key that matches nothing further down does nothing.
        if (clickFileButton(key))
            return;
        if (key == QLatin1String("Copia"))
            mnuModCopy_Click();
        else if (key == QLatin1String("Cancella"))
            mnuModCancella_Click();
        for (int i = 0; i < 6; ++i) {
            if (key == QLatin1String(kFigure[i].key)) {
                const Grafica::SulDocumento attivo(documento_);
                // These buttons are visible only with the base-figures option on, so checking it
                // would emit nothing; page and layer are set directly instead.
                vlPageActive(0, 0);
                Grafica::SetLayActiveByName(layerGenerati());
                inserisciFigura(i);
            }
        }
    });
}

// --- Closing -----------------------------------------------------------------

bool frmModello::queryUnload()
{
    bool chiude = true;
    Gestito("frmModello", "Form_QueryUnload", [&] {
        if (!ChiediSalvataggio(
                this, 49, documento_.Modificato, [this] { return salva(); }, SeNo::Scarta)) {
            chiude = false;  // the changes stay on screen, and the main window stays open too
            return;
        }
        // Zeroing the handle after the delete keeps a second pass from deleting the same document
        // again.
        if (documento_.hDwg > 0) {
            vlDocDelete(documento_.hDwg);
            documento_.hDwg = 0;
        }
        vlExecute(cad::cmd::DocumentClosed);
    });
    return chiude;
}

void frmModello::Form_Unload()
{
    // Read by the Form_Load of the next window. ultimo_ is a reference, so its owner must outlive
    // this form.
    ultimo_.Marca = documento_.MarcaCorrente;
    ultimo_.Descr = documento_.DescrCorrente;
    Gestito("frmModello", "Form_Unload", [this] { Grafica::FinestraChiusa(this); });
    // Its engine window goes with the form: nothing fits or reports on it any more.
    vista_ = {};
    documento_.FinestraMotore = nullptr;
}

}  // namespace tavix::modelli
