/*
 * Runs the window where panel files of one type are picked from the project folder, put in order
 * as a battery, composed into one drawing, saved, printed and sent to the firm. The handlers
 * change batteria_ through free functions, refill the right-hand list from it, then let comandi_
 * work out which buttons are enabled and applicaComandi show it. Controls are built before
 * Form_Load, which lists the panel types and creates the drawing window and its document. Listing
 * a type empties the battery, so a change of type or folder and an opening first ask about unsaved
 * work. While a composition or an opening runs, occupato_ keeps the window from closing.
 */
#include "battery/frmBatteria.h"

#include "battery/ArchivioBatteria.h"
#include "battery/BatteryFiles.h"
#include "battery/Composizione.h"
#include "battery/GestoreBatteria.h"
#include "battery/dispatch/DispatchCommands.h"
#include "battery/frmDir.h"
#include "core/Errors.h"
#include "core/Messages.h"
#include "core/VarGlob.h"
#include "drawing/DrawingFiles.h"
#include "drawing/EntityHelpers.h"
#include "drawing/FileNames.h"
#include "host/FileQuestions.h"
#include "host/Gestito.h"
#include "host/MessageBoxes.h"
#include "host/Resources.h"
#include "platform/cad/Codes.h"
#include "platform/cad/vl.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

// Stands outside the namespaces because Q_INIT_RESOURCE declares a global function and does not
// work inside a namespace.
static void initBatteryResources()
{
    Q_INIT_RESOURCE(battery);
}

namespace tavix::batteria {

namespace {

constexpr int kAltezzaListe = 150;        // the lists' designed height, in pixels
constexpr int kLarghezzaListe = 400;      // the lists' least width: a file name, a reference, a description
constexpr int kAltezzaDisegno = 320;      // the least height of the drawing, in pixels
constexpr int kGap = 7;                   // the layout's gap
constexpr int kOggettoNonImpostato = 91;  // the number an object not set reports

// Pending events, without the user's: a click cannot start another command
// in the middle of this one.
void Eventi()
{
    // The clicks and keys left out are not lost: Qt keeps them queued and delivers them once
    // events are processed without this flag.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The icon is read from the compiled resources, for example ":/battery/su.svg" for "su", so
// initBatteryResources must have run before the first button is made.
QPushButton* bottoneFreccia(QWidget* parent, const char* nome, const char* icona)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(nome));
    b->setIcon(QIcon(QStringLiteral(":/battery/") + QLatin1String(icona) + QStringLiteral(".svg")));
    b->setIconSize(QSize(20, 20));
    b->setFixedSize(34, 30);
    return b;
}

QTreeWidget* lista(QWidget* parent, const char* nome)
{
    auto* l = new QTreeWidget(parent);
    l->setObjectName(QString::fromLatin1(nome));
    l->setRootIsDecorated(false);
    l->setUniformRowHeights(true);
    l->setColumnCount(3);
    l->setHeaderLabels({Mess(158), Mess(202), Mess(54)});
    SetMsgList(l, "msgHeaders", {158, 202, 54});
    // larghezzeColonne sets all three widths itself; a last section that stretched would override
    // the width worked out for it.
    l->header()->setStretchLastSection(false);
    l->setFixedHeight(kAltezzaListe);
    l->setMinimumWidth(kLarghezzaListe);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
}

// Two arrow buttons one above the other, centred in the lists' height.
QVBoxLayout* colonnaFrecce(QPushButton* sopra, QPushButton* sotto)
{
    auto* colonna = new QVBoxLayout;
    colonna->addStretch(1);
    colonna->addWidget(sopra);
    colonna->addSpacing(kGap);
    colonna->addWidget(sotto);
    colonna->addStretch(1);
    return colonna;
}

// Deletes every row and builds new ones, so item pointers taken before the call dangle and the
// selection is gone. A caller that needs either keeps the row's text and looks it up again, as
// sposta does.
void riempi(QTreeWidget* l, const std::vector<Voce>& voci)
{
    l->clear();
    for (const Voce& v : voci)
        l->addTopLevelItem(new QTreeWidgetItem(QStringList{v.testo, v.rifZebo, v.descr}));
}

// Marks a command that lets pending events run: closing waits for its end.
class Occupato {
public:
    // The earlier value is kept and put back instead of plain false, so a guard nested in another
    // leaves the flag set until the outer one ends. The destructor also restores it when an
    // exception leaves the block.
    explicit Occupato(bool& flag) : flag_(flag), prima_(flag) { flag_ = true; }
    ~Occupato() { flag_ = prima_; }
    Occupato(const Occupato&) = delete;
    Occupato& operator=(const Occupato&) = delete;

private:
    bool& flag_;
    bool prima_;
};

}  // namespace

frmBatteria::frmBatteria(QWidget* parent) : DrawingWindow(parent)
{
    // A function-local static registers the resources once, however many windows are opened, and
    // before costruisciControlli asks for the arrow icons.
    static const bool risorse = [] {
        initBatteryResources();
        return true;
    }();
    (void)risorse;
    EnsureShellResources();
    setObjectName(QStringLiteral("frmBatteria"));
    batteria_.Lavoro = Glob().UltimoLavoro;
    batteria_.iSerie = Glob().UltimaSerie;
    costruisciMenu();
    costruisciControlli();
    // Comes last because Form_Load fills txtCartella and cmbPannelli, which exist only after
    // costruisciControlli.
    Gestito("frmBatteria", "Form_Load", [this] { Form_Load(); });
}

frmBatteria::~frmBatteria()
{
    // Unloading has to happen in this body: once the base destructor runs, batteria_ and vista_
    // are already destroyed and the overrides of this class are no longer called.
    unloadOnce();
}

void frmBatteria::costruisciMenu()
{
    QMenu* file = addMenu(QStringLiteral("&File"));
    SetMsg(file, 31);
    mnuFiSave = voce(file, QStringLiteral("&Salva"), 26);
    mnuFiSaveAs = voce(file, QStringLiteral("Sal&va con nome..."), 32);
    mnuFiOpen = voce(file, QStringLiteral("&Apri"), 2);
    file->addSeparator();
    mnuFiStampa = voce(file, QStringLiteral("S&tampa"), 113);
    mnuSendTo = voce(file, QStringLiteral("I&nvia"), 237);
    file->addSeparator();
    mnuFiChiudi = voce(file, QStringLiteral("&Chiudi"), 25);
    QMenu* opzioni = addMenu(QStringLiteral("&Opzioni"));
    SetMsg(opzioni, 165);
    mnuDatiGen = voce(opzioni, QStringLiteral("&Dati generali"), 3);
    const QList<QAction*> help = addHelpMenu()->actions();
    // Both entries are taken by position, so an action added at either end of the help menu would
    // change what mnuHlp or mnuAbout points to.
    mnuHlp = help.first();
    mnuAbout = help.last();

    mnuFiOpen->setShortcuts(QKeySequence::Open);
    mnuFiSave->setShortcuts(QKeySequence::Save);
    // Attaching the two actions to the window as well lets their shortcuts work from the window
    // itself, not only through the menu.
    addAction(mnuFiOpen);
    addAction(mnuFiSave);
    connect(mnuFiSave, &QAction::triggered, this, &frmBatteria::mnuFiSave_Click);
    connect(mnuFiSaveAs, &QAction::triggered, this, &frmBatteria::mnuFiSaveAs_Click);
    connect(mnuFiOpen, &QAction::triggered, this, &frmBatteria::mnuFiOpen_Click);
    connect(mnuFiStampa, &QAction::triggered, this, &frmBatteria::mnuFiStampa_Click);
    connect(mnuSendTo, &QAction::triggered, this, &frmBatteria::mnuSendTo_Click);
    connect(mnuFiChiudi, &QAction::triggered, this, &frmBatteria::mnuFiChiudi_Click);
    connect(mnuDatiGen, &QAction::triggered, this, &frmBatteria::mnuDatiGen_Click);
}

void frmBatteria::costruisciControlli()
{
    costruisciBarra();
    auto* alto = new QWidget(this);
    alto_ = alto;
    alto->setObjectName(QStringLiteral("parteAlta"));
    QLayout* cartella = rigaCartella(alto);
    QLayout* liste = rigaListe(alto);
    QLayout* bottoni = rigaBottoni(alto);
    auto* colonna = new QVBoxLayout(alto);
    colonna->setContentsMargins(kGap, kGap, kGap, 0);
    colonna->setSpacing(kGap);
    colonna->addLayout(cartella);
    colonna->addLayout(liste);
    colonna->addLayout(bottoni);
    // Has to follow the addLayout calls, since the size hint counts only what the layout already
    // holds. With this height fixed, any extra window height goes to the stretch below, where the
    // drawing stands.
    alto->setFixedHeight(alto->sizeHint().height());

    auto* forma = new QVBoxLayout(this);
    forma->setContentsMargins(0, 0, 0, 0);
    forma->setSpacing(0);
    forma->addWidget(Toolbar1);
    forma->addWidget(alto);
    forma->addStretch(1);  // the engine's toolbar row, window and status bar stand here
    collegaControlli();
}

void frmBatteria::costruisciBarra()
{
    Toolbar1 = newToolbar1();
    addFileButtons(Toolbar1, {}, {239, [this] { mnuFiOpen_Click(); }}, {238, [this] { mnuFiSave_Click(); }},
                   [this](const QString& key) { Toolbar1_ButtonClick(key); });
}

QLayout* frmBatteria::rigaCartella(QWidget* alto)
{
    Label1 = new QLabel(QStringLiteral("Cartella progetti"), alto);
    SetMsg(Label1, 261);
    txtCartella = new QLineEdit(alto);
    txtCartella->setObjectName(QStringLiteral("txtCartella"));
    txtCartella->setMinimumWidth(380);
    cmdCartella = new QPushButton(QStringLiteral("..."), alto);
    cmdCartella->setObjectName(QStringLiteral("cmdCartella"));
    cmdCartella->setFixedWidth(32);
    auto* riga = new QHBoxLayout;
    riga->addStretch(1);
    riga->addWidget(Label1);
    riga->addSpacing(kGap);
    riga->addWidget(txtCartella);
    riga->addWidget(cmdCartella);
    riga->addStretch(1);
    return riga;
}

QLayout* frmBatteria::rigaListe(QWidget* alto)
{
    Label2 = new QLabel(QStringLiteral("Tipo pannello"), alto);
    SetMsg(Label2, 129);
    cmbPannelli = new QComboBox(alto);
    cmbPannelli->setObjectName(QStringLiteral("cmbPannelli"));
    cmbPannelli->setEditable(false);
    cmbPannelli->setMinimumContentsLength(24);
    cmbPannelli->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* rigaTipo = new QHBoxLayout;
    rigaTipo->addStretch(1);
    rigaTipo->addWidget(Label2);
    rigaTipo->addSpacing(kGap);
    rigaTipo->addWidget(cmbPannelli);
    rigaTipo->addStretch(1);

    lsvFiles = lista(alto, "lsvFiles");
    lsvQuadri = lista(alto, "lsvQuadri");
    // The columns follow the width of each list's viewport, which changes
    // after the list's own resize.
    lsvFiles->viewport()->installEventFilter(this);
    lsvQuadri->viewport()->installEventFilter(this);
    cmdIns = bottoneFreccia(alto, "cmdIns", "destra");
    cmdTogli = bottoneFreccia(alto, "cmdTogli", "sinistra");
    cmdUp = bottoneFreccia(alto, "cmdUp", "su");
    cmdDn = bottoneFreccia(alto, "cmdDn", "giu");
    auto* sinistra = new QVBoxLayout;
    sinistra->setSpacing(0);
    sinistra->addLayout(rigaTipo);
    sinistra->addSpacing(2);
    sinistra->addWidget(lsvFiles);
    auto* destra = new QVBoxLayout;
    destra->setSpacing(0);
    // Stands in for the type row and its 2-pixel gap on the left, so that both lists start at the
    // same height.
    destra->addSpacing(cmbPannelli->sizeHint().height() + 2);
    destra->addWidget(lsvQuadri);
    auto* riga = new QHBoxLayout;
    riga->setSpacing(kGap);
    riga->addLayout(sinistra, 1);
    riga->addLayout(colonnaFrecce(cmdIns, cmdTogli));
    riga->addLayout(destra, 1);
    riga->addLayout(colonnaFrecce(cmdUp, cmdDn));
    return riga;
}

QLayout* frmBatteria::rigaBottoni(QWidget* alto)
{
    cmdComponi = new QPushButton(QStringLiteral("Componi"), alto);
    cmdComponi->setObjectName(QStringLiteral("cmdComponi"));
    SetMsg(cmdComponi, 262);
    cmdInvia = new QPushButton(QStringLiteral("Invia"), alto);
    cmdInvia->setObjectName(QStringLiteral("cmdInvia"));
    SetMsg(cmdInvia, 237);
    for (QPushButton* b : {cmdComponi, cmdInvia})
        b->setMinimumWidth(110);
    auto* riga = new QHBoxLayout;
    riga->addStretch(1);
    riga->addWidget(cmdComponi);
    riga->addSpacing(kGap);
    riga->addWidget(cmdInvia);
    riga->addStretch(1);
    return riga;
}

void frmBatteria::collegaControlli()
{
    // This signal also fires when code changes the index. Code that moves the selection itself
    // must block it, or the user would be asked to save in the middle of that step.
    connect(cmbPannelli, &QComboBox::currentIndexChanged, this, [this] { tipoScelto(); });
    connect(cmdCartella, &QPushButton::clicked, this, &frmBatteria::cmdCartella_Click);
    connect(lsvFiles, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { lsvFiles_ItemClick(i); });
    connect(lsvQuadri, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { lsvQuadri_ItemClick(i); });
    connect(cmdIns, &QPushButton::clicked, this, &frmBatteria::cmdIns_Click);
    connect(cmdTogli, &QPushButton::clicked, this, &frmBatteria::cmdTogli_Click);
    connect(cmdUp, &QPushButton::clicked, this, &frmBatteria::cmdUp_Click);
    connect(cmdDn, &QPushButton::clicked, this, &frmBatteria::cmdDn_Click);
    connect(cmdComponi, &QPushButton::clicked, this, &frmBatteria::cmdComponi_Click);
    connect(cmdInvia, &QPushButton::clicked, this, &frmBatteria::mnuSendTo_Click);
}

int frmBatteria::cmdComponiBottom() const
{
    // Gives the lower edge of the button in window coordinates. The value is right only once the
    // layouts have been applied, which Form_Load forces before it creates the drawing window.
    return cmdComponi->mapTo(this, QPoint(0, cmdComponi->height())).y();
}

void frmBatteria::setCaption(const QString& caption)
{
    setWindowTitle(caption);
}

// The battery's own document comes first, followed by the temporary ones. With hDwg at 0 the list
// is empty, even if temporanei_ still holds numbers.
std::vector<int> frmBatteria::Documenti() const
{
    std::vector<int> documenti;
    if (batteria_.hDwg != 0) {
        documenti.push_back(batteria_.hDwg);
        documenti.insert(documenti.end(), temporanei_.begin(), temporanei_.end());
    }
    return documenti;
}

void frmBatteria::Form_Load()
{
    SetMsg(this, 235);
    setCaption(Mess(235));
    LoadMessStrings(this);
    txtCartella->setText(Glob().PathProgetti);
    RiempiePannelli();
    // Must follow RiempiePannelli: its listing ends in comandi_.svuotata, and the opening state
    // set here replaces that.
    comandi_.apertura();
    applicaComandi();
    // The upper part has its final height now: the engine's row goes below
    // it. The window is not shown yet, so its layouts are applied here.
    layout()->setGeometry(QRect(QPoint(0, 0), size().expandedTo(minimumSizeHint())));
    alto_->layout()->setGeometry(QRect(QPoint(0, 0), alto_->size()));
    if (vlWndAvailable()) {
        const auto gestore = [this](int doc, int messaggio, int p1, int p2, double p3, double p4, const QString* p5) {
            return DwgProcBatt(batteria_, Glob().Mittente, *this, doc, messaggio, p1, p2, p3, p4, p5);
        };
        if (!Grafica::CreateVecWindowBatteria(*this, vista_, batteria_, gestore)) {
            // Form_Load runs inside the constructor, so the window cannot be closed on the spot;
            // the zero timer closes it when the event loop next runs. The return skips creating a
            // document for a window that does not exist.
            QTimer::singleShot(0, this, &QWidget::close);
            return;
        }
        // A size at which every part fits: the upper part whole and the
        // drawing no lower than kAltezzaDisegno. A smaller window holding
        // this one (the main window at its first size) grows to it.
        setMinimumSize(alto_->minimumSizeHint().width(), vista_.VecTop + vista_.StatBarHeight + kAltezzaDisegno);
    } else {
        // No window layer (headless): the documents live without a window.
        vista_ = {};
    }
    // Comes after the window is created, because the document is tied to vista_.hVecWindow;
    // without a window layer that handle is the default of the reset vista_.
    batteria_.hDwg = vlFileNew(vista_.hVecWindow, QString());
    Gestito("frmBatteria", "SetStileQuote", [] { SetStileQuote(); });
    vlPropPutInt(cad::prop::GridShow, batteria_.hDwg, 0);
}

void frmBatteria::RiempiePannelli()
{
    Gestito("frmBatteria", "RiempiePannelli", [this] {
        // Clearing, adding the first entry and setting the index would each fire the signal and
        // run tipoScelto. With signals blocked, the type is listed just once, by the direct call
        // at the end.
        const QSignalBlocker blocca(cmbPannelli);
        cmbPannelli->clear();
        const VarGlob& g = Glob();
        if (!g.DbPrincipale)
            throw Failure(kOggettoNonImpostato, QStringLiteral("Database non aperto"));
        for (const TipoPannello& t : TipiBatteria(*g.DbPrincipale))
            cmbPannelli->addItem(t.nome, t.id);
        cmbPannelli->setCurrentIndex(0);
    });
    // With no database or no types the box stays empty, and there is no type to list.
    if (cmbPannelli->count() > 0)
        cmbPannelli_Click();
}

void frmBatteria::cmbPannelli_Click()
{
    Gestito("frmBatteria", "cmbPannelli_Click", [this] {
        // Remembers the type now listed, which is the index tipoScelto goes back to when the user
        // does not want to leave the composition.
        indiceTipo_ = cmbPannelli->currentIndex();
        const int tipo = cmbPannelli->currentData().toInt();
        FillLsvFiles(tipo);
        // The type is stored on top of a base, and apriBatteria gets it back with % kBaseTipo. If
        // the base were 100, type 3 would be kept as 103, and 103 % 100 gives 3 again. This holds
        // only for types below kBaseTipo.
        batteria_.IDpann = kBaseTipo + tipo;
    });
}

void frmBatteria::tipoScelto()
{
    Gestito("frmBatteria", "cmbPannelli_Click", [this] {
        // Read before anything else, because the listing in elencaDiNuovo empties the battery and
        // the answer would then be lost.
        const bool conteneva = haContenuto();
        if (!lasciaComposizione()) {
            const QSignalBlocker blocca(cmbPannelli);
            // The box already shows the new type, while indiceTipo_ still holds the old one, since
            // cmbPannelli_Click has not run. The blocker keeps this step back from starting the
            // same question again.
            cmbPannelli->setCurrentIndex(indiceTipo_);
            return;
        }
        elencaDiNuovo(conteneva);
    });
}

// Panels in the list count even before they are composed, and entities in the drawing count even
// with no panels. EntitaPagina takes no document, so the guard on batteria_ has to stay alive
// until the call is done.
bool frmBatteria::haContenuto() const
{
    if (batteria_.Quadri.size() > 0)
        return true;
    if (batteria_.hDwg <= 0)
        return false;
    const Grafica::SulDocumento attivo(batteria_);
    return !Grafica::EntitaPagina().empty();
}

// True means the caller may replace the composition. An empty window passes without a question,
// because the second half of the condition is not evaluated then.
bool frmBatteria::lasciaComposizione()
{
    // No drops the composition: the listing empties the drawing anyway.
    return !haContenuto()
           || ChiediSalvataggio(
               this, 72, batteria_.Modificato, [this] { return salva(); }, SeNo::Conserva);
}

// conteneva must be worked out by the caller before this call: cmbPannelli_Click empties the
// battery, so haContenuto could no longer tell. If there was nothing, the drawing and Modificato
// stay as they are.
void frmBatteria::elencaDiNuovo(bool conteneva)
{
    cmbPannelli_Click();
    if (!conteneva)
        return;
    SvuotaDisegno(batteria_);
    // The battery's files still hold what is gone from the window: closing
    // asks before they are written over. A battery never saved has none.
    batteria_.Modificato = !batteria_.NomeFile.isEmpty();
}

void frmBatteria::FillLsvFiles(int tipo)
{
    // Both lists and the buttons are reset before the listing starts, so if it fails no rows of
    // the previous type or folder remain. Rows arrive one by one through the callback, and those
    // added before a failure stay.
    lsvFiles->clear();
    lsvQuadri->clear();
    comandi_.svuotata();
    applicaComandi();
    Gestito("frmBatteria", "FillLsvFiles", [this, tipo] {
        ElencaPannelli(batteria_, Glob().PathProgetti, tipo, [this](const Voce& v) {
            lsvFiles->addTopLevelItem(new QTreeWidgetItem(QStringList{v.testo, v.rifZebo, v.descr}));
        });
    });
    larghezzeColonne(lsvFiles);
    larghezzeColonne(lsvQuadri);
}

// The list is always rebuilt from batteria_, never edited row by row, so its order cannot drift
// from that of the battery.
void frmBatteria::FillLsvQuadri()
{
    Gestito("frmBatteria", "FillLsvQuadri", [this] { riempi(lsvQuadri, VociBatteria(batteria_)); });
    larghezzeColonne(lsvQuadri);
}

// comandi_ only holds flags; nothing reaches the widgets until this runs, so each change of state
// is followed by a call. The invia flag drives both the button and the menu entry, which start the
// same handler.
void frmBatteria::applicaComandi()
{
    cmdIns->setEnabled(comandi_.ins);
    cmdTogli->setEnabled(comandi_.togli);
    cmdUp->setEnabled(comandi_.su);
    cmdDn->setEnabled(comandi_.giu);
    cmdComponi->setEnabled(comandi_.componi);
    cmdInvia->setEnabled(comandi_.invia);
    mnuSendTo->setEnabled(comandi_.invia);
}

void frmBatteria::cmdCartella_Click()
{
    Gestito("frmBatteria", "cmdCartella_Click", [this] {
        VarGlob& g = Glob();
        const QString prima = g.PathProgetti;
        MostraFrmDir(this);
        if (txtCartella->text() == g.PathProgetti)
            return;
        // The question, and a save it leads to, still belong to the folder left.
        const QString scelta = g.PathProgetti;
        // Asked while the battery is still whole, for the same reason as in tipoScelto.
        const bool conteneva = haContenuto();
        // The dialog has already put the new folder in Glob(). Going from folder A to folder B,
        // the path returns to A while the user is asked; if the answer stops the change, the
        // return below leaves A in force and the text box, never touched, still agrees with it.
        g.PathProgetti = prima;
        if (!lasciaComposizione())
            return;
        g.PathProgetti = scelta;
        txtCartella->setText(g.PathProgetti);
        elencaDiNuovo(conteneva);
    });
}

void frmBatteria::lsvFiles_ItemClick(QTreeWidgetItem*)
{
    comandi_.clickFile();
    applicaComandi();
}

void frmBatteria::lsvQuadri_ItemClick(QTreeWidgetItem*)
{
    comandi_.clickBatteria();
    applicaComandi();
}

void frmBatteria::cmdIns_Click()
{
    Gestito("frmBatteria", "cmdIns_Click", [this] {
        const QTreeWidgetItem* scelta = lsvFiles->currentItem();
        // A tree can keep a current item that is no longer selected, so both are checked;
        // otherwise a row the user does not see marked could be inserted.
        if (!scelta || !scelta->isSelected())
            return;
        const Inserimento esito = Inserisci(batteria_, scelta->text(0));
        if (esito.rifiutato)
            ui::MsgBox(this, QMessageBox::Information, Mess(236));
        else
            FillLsvQuadri();
        // Runs after a refusal too, since the buttons depend on how many panels the battery holds
        // now, whether or not one was added.
        comandi_.dopoInserimento(batteria_.Quadri.size());
        applicaComandi();
    });
}

void frmBatteria::cmdTogli_Click()
{
    Gestito("frmBatteria", "cmdTogli_Click", [this] {
        const QTreeWidgetItem* scelta = lsvQuadri->currentItem();
        if (!scelta || !scelta->isSelected())
            return;
        Togli(batteria_, scelta->text(0));
        FillLsvQuadri();
        // The count is read after Togli, so removing the last panel reaches comandi_ as 0.
        comandi_.dopoRimozione(batteria_.Quadri.size());
        applicaComandi();
    });
}

void frmBatteria::cmdUp_Click()
{
    sposta("cmdUp_Click", &Su);
}

void frmBatteria::cmdDn_Click()
{
    sposta("cmdDn_Click", &Giu);
}

// Shared by the up and down buttons: regola is Su or Giu and changes the order inside the battery,
// while handler only gives Gestito the name of the button's method.
void frmBatteria::sposta(const char* handler, void (*regola)(Batteria&, const QString&))
{
    Gestito("frmBatteria", handler, [this, regola] {
        const QTreeWidgetItem* scelta = lsvQuadri->currentItem();
        if (!scelta || !scelta->isSelected())
            return;
        // The text is copied because FillLsvQuadri deletes the row scelta points to. It is also
        // what finds the moved panel in the rebuilt list, so that repeated clicks keep moving the
        // same one.
        const QString testo = scelta->text(0);
        regola(batteria_, testo);
        FillLsvQuadri();
        comandi_.dopoSpostamento();
        applicaComandi();
        const QList<QTreeWidgetItem*> stessi = lsvQuadri->findItems(testo, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!stessi.isEmpty())
            lsvQuadri->setCurrentItem(stessi.first());
        lsvQuadri->setFocus();
    });
}

void frmBatteria::cmdComponi_Click()
{
    Gestito("frmBatteria", "cmdComponi_Click", [this] {
        if (batteria_.Quadri.size() == 0 || batteria_.hDwg == 0)
            return;
        // Componi is handed Eventi and can let pending events run half way through, including a
        // request to close. The flag makes queryUnload refuse it, so the documents in use are not
        // deleted under the composition.
        Occupato occupato(occupato_);
        ui::WaitCursor attesa;
        Componi(batteria_, temporanei_, vista_.hVecWindow, Eventi);
    });
}

// Unlike lasciaComposizione, this does not look at haContenuto first: the question depends on
// Modificato even when the window is empty, as after all panels have been taken out.
bool frmBatteria::domandaSalva()
{
    // A save that did not happen stops the command.
    return ChiediSalvataggio(
        this, 72, batteria_.Modificato, [this] { return salva(); }, SeNo::Conserva);
}

bool frmBatteria::salva()
{
    return SalvaBatteria(batteria_, Glob().Mittente, this);
}

void frmBatteria::mnuFiOpen_Click()
{
    Gestito("frmBatteria", "mnuFiOpen_Click", [this] {
        if (!domandaSalva())
            return;
        const QString scelto =
            ScegliFileProgetto(this, QStringLiteral("Files zbt (*.zbt *.ZBT)"), QStringLiteral("zbt"));
        if (scelto.isEmpty())
            return;
        // Set only after a file has been chosen, so cancelling the file dialog never marks the
        // window as busy. It is needed because apriBatteria calls Eventi twice.
        Occupato occupato(occupato_);
        apriBatteria(scelto);
        // The result of apriBatteria is not looked at: when an opening fails and ripristina has
        // run, batteria_ holds its earlier Lavoro and iSerie again, and those are what is copied.
        Glob().UltimoLavoro = batteria_.Lavoro;
        Glob().UltimaSerie = batteria_.iSerie;
    });
}

// Works in three stages: the battery's data are read, the drawing is loaded into a new document,
// and only then is the old document deleted and the window brought in line. A failure in the first
// two stages returns false with the earlier battery still open; past them there is no way back,
// because the old drawing is gone.
bool frmBatteria::apriBatteria(const QString& scelto)
{
    // What an opening replaces (the list also holds the sender's data), to
    // put back when it fails.
    DatiMittente& mittente = Glob().Mittente;
    const Batteria prima = batteria_;
    const DatiMittente mittentePrima = mittente;
    const auto ripristina = [&] {
        batteria_ = prima;
        mittente = mittentePrima;
    };
    batteria_.NomeFile = Grafica::NomeDisegnoBatteria(scelto);
    if (!LeggiFileBatteria(batteria_, mittente)) {
        batteria_.NomeFile = prima.NomeFile;
        return false;
    }
    // The new drawing is loaded before the old one goes: a drawing that
    // cannot be loaded leaves the open battery whole.
    const Grafica::SulDocumento attivo(prima);
    const int vecchio = batteria_.hDwg;
    const int nuovo = vlFileNew(vista_.hVecWindow, QString());
    if (nuovo <= 0) {
        ripristina();
        if (vecchio > 0)
            vlDocSetActive(vecchio);
        return false;
    }
    AggiungiTratteggio();
    if (const Grafica::EsitoCaricamento esito = Grafica::CaricaFileGrafico(batteria_.NomeFile); !esito) {
        const Grafica::Fallo& fallo = esito.fallo;
        // The new document is deleted and the old one made active before the message appears, so
        // the window behind the message box already shows the battery that stays open.
        vlDocDelete(nuovo);
        if (vecchio > 0)
            vlDocSetActive(vecchio);
        ripristina();
        // The name is worked out again from scelto, because ripristina has already put the earlier
        // battery's name back in batteria_.NomeFile.
        QString testo =
            Mess(20201) + u'\n' + (fallo.file.isEmpty() ? Grafica::NomeDisegnoBatteria(scelto) : fallo.file);
        if (!fallo.motivo.isEmpty())
            testo += u'\n' + fallo.motivo;
        ui::MsgBox(this, QMessageBox::Critical, testo);
        return false;
    }
    if (vecchio > 0 && vecchio != nuovo)
        vlDocDelete(vecchio);
    vlDocSetActive(nuovo);
    batteria_.hDwg = nuovo;
    Eventi();
    vlExecute(cad::cmd::ZoomAll);
    Gestito("frmBatteria", "SetStileQuote", [] { SetStileQuote(); });
    setCaption(batteria_.NomeFile);

    // Listing the type empties the battery: its panels are kept aside.
    const Lista1<DatiPannello> quadri = batteria_.Quadri;
    // Undoes the kBaseTipo + tipo stored by cmbPannelli_Click. It has to be read before the
    // listing below, which writes IDpann again.
    const int tipo = batteria_.IDpann % kBaseTipo;
    const int indice = cmbPannelli->findData(tipo);
    // findData gives -1 when the file's type is not among those listed. The box and the left list
    // then stay as they were, but the panels are still put back below.
    if (indice >= 0) {
        {
            // Without the blocker tipoScelto would ask about the battery just opened. The direct
            // call below also covers a file of the type already shown, for which Qt would send no
            // signal.
            const QSignalBlocker blocca(cmbPannelli);
            cmbPannelli->setCurrentIndex(indice);
        }
        cmbPannelli_Click();
        Eventi();
    }
    // Has to follow the listing, which emptied the battery, and precede FillLsvQuadri, which reads
    // it. dopoApertura then replaces the emptied state the listing gave the buttons.
    batteria_.Quadri = quadri;
    FillLsvQuadri();
    comandi_.dopoApertura(batteria_.Quadri.size());
    applicaComandi();
    return true;
}

void frmBatteria::mnuFiSave_Click()
{
    Gestito("frmBatteria", "mnuFiSave_Click", [this] {
        // The caption changes only after a save that succeeded, and an empty name is never allowed
        // to blank it.
        if (salva() && !batteria_.NomeFile.isEmpty())
            setCaption(batteria_.NomeFile);
    });
}

void frmBatteria::mnuFiSaveAs_Click()
{
    Gestito("frmBatteria", "mnuFiSaveAs_Click", [this] {
        if (Grafica::SalvaConNome(batteria_.NomeFile, [this] { return salva(); }))
            setCaption(batteria_.NomeFile);
    });
}

void frmBatteria::mnuFiStampa_Click()
{
    Gestito("frmBatteria", "mnuFiStampa_Click", [this] {
        // The print command names no document, so the battery's own has to be made active first
        // and stay so until the command returns.
        const Grafica::SulDocumento attivo(batteria_);
        vlExecute(cad::cmd::Print);
    });
}

void frmBatteria::mnuSendTo_Click()
{
    Gestito("frmBatteria", "mnuSendTo_Click", [this] {
        // Only a battery saved just now goes out.
        if (!salva() || batteria_.NomeFile.isEmpty())
            return;
        // The order matters: the archive is made only after salva has succeeded, so it is built
        // from the battery as it now stands, not from an earlier save.
        const QString archivio = CreaZipBatteria(batteria_);
        setCaption(batteria_.NomeFile);
        dispatch::InviaAllaDitta(this, batteria_.Lavoro, batteria_.Modificato, archivio);
        Glob().UltimoLavoro = batteria_.Lavoro;
    });
}

void frmBatteria::mnuDatiGen_Click()
{
    Gestito("frmBatteria", "mnuDatiGen_Click", [this] {
        dispatch::MostraDatiGenerali(this, batteria_.Lavoro, batteria_.Modificato, false);
        // Kept in Glob() because the constructor starts the next battery window from UltimoLavoro.
        Glob().UltimoLavoro = batteria_.Lavoro;
    });
}

void frmBatteria::mnuFiChiudi_Click()
{
    close();
}

void frmBatteria::Toolbar1_ButtonClick(const QString& key)
{
    clickFileButton(key);
}

// False keeps the window open. The busy check comes before the question, so the user is not asked
// to save a battery that is still being composed or read.
bool frmBatteria::queryUnload()
{
    if (occupato_)
        return false;  // a composition or an opening finishes first
    // A cancelled or failed save, or Cancel, keeps the window and the work.
    if (!ChiediSalvataggio(
            this, 72, batteria_.Modificato, [this] { return salva(); }, SeNo::Scarta))
        return false;
    batteria_.NomeFile.clear();
    return true;
}

void frmBatteria::Form_Unload()
{
    if (batteria_.hDwg > 0)
        vlDocDelete(batteria_.hDwg);
    // With the number back at 0, Documenti returns an empty list and a second call finds nothing
    // to delete.
    batteria_.hDwg = 0;
    Grafica::FinestraChiusa(this);
    vista_ = {};
}

void frmBatteria::resizeEvent(QResizeEvent* event)
{
    DrawingWindow::resizeEvent(event);
    Grafica::ResizeVecWindow(*this, vista_);
}

// Compares with the viewports, because those are what rigaListe installed the filter on. Both
// lists are created there before either filter is installed, so neither pointer is used unset. The
// event is only watched: it still goes on to the base class.
bool frmBatteria::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        for (QTreeWidget* l : {lsvFiles, lsvQuadri})
            if (watched == l->viewport())
                larghezzeColonne(l);
    return DrawingWindow::eventFilter(watched, event);
}

void frmBatteria::larghezzeColonne(QTreeWidget* l)
{
    // Each column as wide as its header and its widest entry, so that no
    // file name is cut while there is room; the room left over is shared
    // in the designed proportions. Entries wider than the list scroll.
    static constexpr double kQuote[] = {0.27, 0.27, 0.4};
    constexpr double kTotale = kQuote[0] + kQuote[1] + kQuote[2];
    int contenuto[3] = {};
    int somma = 0;
    for (int c = 0; c < 3; ++c) {
        l->resizeColumnToContents(c);  // the wider of the header and the entries
        contenuto[c] = l->columnWidth(c);
        somma += contenuto[c];
    }
    // With a viewport of 400 and contents of 100, 60 and 140, the sum is 300 and 100 pixels are
    // left. The first two columns each get 100 * 0.27 / 0.94, cut to 28, and the last takes 100 -
    // 56 = 44, giving 128, 88 and 184, which is 400 again. With contents adding up to 450 the rest
    // is held at 0, so no column shrinks below its text.
    const int resto = std::max(0, l->viewport()->width() - somma);
    int dato = 0;
    for (int c = 0; c < 3; ++c) {
        // The last column takes what rounding left, to end at the list's edge.
        const int parte = c < 2 ? static_cast<int>(resto * kQuote[c] / kTotale) : resto - dato;
        dato += parte;
        l->setColumnWidth(c, contenuto[c] + parte);
    }
}

}  // namespace tavix::batteria
