/*
 * Runs the main window, whose centre shows either the home picture or one drawing window. The
 * constructor builds the widgets and menus, then MDIForm_Load restores the placement, fills in the
 * texts of the current language and builds the toolbar. Menu and toolbar commands meet in the same
 * handlers; those that make a drawing window pass it to openDrawing, which swaps in its menus, and
 * its unloaded signal brings the home view back. The language code, database handles and paths are
 * shared through Glob(). Closing asks the drawing window first, then closes the databases and
 * other windows and saves the placement.
 */
#include "shell/MainWindow.h"

#include "core/Errors.h"
#include "core/Inizializzazioni.h"
#include "core/Messages.h"
#include "core/ModelliPersonali.h"
#include "core/ProgramPaths.h"
#include "core/VarGlob.h"
#include "drawing/FileNames.h"
#include "host/About.h"
#include "host/DrawingWindow.h"
#include "host/Help.h"
#include "host/MessageBoxes.h"
#include "host/QtTranslations.h"
#include "host/Resources.h"
#include "host/ShellWindows.h"
#include "host/Version.h"
#include "platform/cad/vl.h"
#include "platform/db/Database.h"
#include "shell/Placement.h"
#include "shell/Tip.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QTimer>
#include <QToolBar>

namespace tavix {

namespace {

const QString kApp = QStringLiteral("Tavix");

// Builds a resource path: "nuovo" gives ":/shell/nuovo.svg". The resources must be registered
// first, which the constructor does.
QIcon shellIcon(const char* name)
{
    return QIcon(QStringLiteral(":/shell/") + QLatin1String(name) + QStringLiteral(".svg"));
}

// A number above 0 ties the item to a message, so its text follows the language. With 0 the given
// text stays, as for the language names, which read the same in both languages.
QAction* menuItem(QMenu* menu, const QString& design, int number)
{
    QAction* a = menu->addAction(design);
    if (number > 0)
        SetMsg(a, number);
    return a;
}

// The usable area of each screen, without task bars and docks, for fitting the saved placement.
QList<QRect> availableScreens()
{
    QList<QRect> out;
    const auto screens = QGuiApplication::screens();
    for (const QScreen* s : screens)
        out.append(s->availableGeometry());
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------

HomePicture::HomePicture(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture1"));
    // Has Qt paint the Window colour set below before paintEvent, so it shows around the picture
    // and through its transparent parts.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xe9, 0xef, 0xf5));
    setPalette(pal);
}

// Lets a drawing still under way on the worker thread finish before the widget goes.
HomePicture::~HomePicture()
{
    if (pending_.valid())
        pending_.wait();
}

namespace {

// The SVG file drawn to fill an image of size device pixels; safe on any
// thread (it reads the file with a renderer of its own).
QImage DrawSvg(const QString& file, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer svg(file);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Stretches the drawing to the full size given; the proportions hold because target() has
    // already kept them.
    svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

}  // namespace

// Replaces the picture and returns whether there is one now. A missing or unreadable file leaves
// none, and the widget then shows its plain background.
bool HomePicture::load(const QString& file)
{
    // A drawing of the previous file may be running; its result is dropped so that it cannot be
    // painted as the new one.
    if (pending_.valid())
        pending_.wait();
    pending_ = {};
    // paintEvent compares sizes only, so an old image of the same size would otherwise be kept for
    // the new file.
    drawn_ = QImage();
    file_ = file;
    delete svg_;
    svg_ = nullptr;
    image_ = QImage();
    if (QFileInfo(file).isFile()) {
        if (file.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
            svg_ = new QSvgRenderer(file, this);
            // A null svg_ is how the other methods know there is no SVG, so an invalid renderer
            // must not stay.
            if (!svg_->isValid()) {
                delete svg_;
                svg_ = nullptr;
            }
        } else {
            image_.load(file);
        }
    }
    update();
    return hasPicture();
}

bool HomePicture::hasPicture() const
{
    return svg_ != nullptr || !image_.isNull();
}

// Where the picture goes, in logical pixels. A picture of 800 by 600 in an area of 1000 by 600 has
// scale min(1.25, 1) = 1 and lands at x 100, y 0.
QRect HomePicture::target() const
{
    const QSizeF natural = svg_ ? QSizeF(svg_->defaultSize()) : QSizeF(image_.size());
    // Also keeps the divisions below from a zero width or height when nothing is loaded.
    if (natural.isEmpty())
        return {};
    // The whole picture, as large as the area allows, centred.
    const double scale = std::min(width() / natural.width(), height() / natural.height());
    const QSize size = (natural * scale).toSize();
    return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

// Starts drawing the SVG on another thread so that the first paint finds it done or well under
// way. It does nothing for other image formats, for an empty area, or while an earlier result has
// not been collected.
void HomePicture::prepare()
{
    const QRect t = target();
    if (!svg_ || t.isEmpty() || pending_.valid())
        return;
    const QSize pixels = t.size() * devicePixelRatio();
    // File name and size are copied into the task, so the worker uses no member of the widget.
    pending_ = std::async(std::launch::async, [file = file_, pixels] { return DrawSvg(file, pixels); });
}

// Paints a plain image directly. An SVG goes through drawn_, an image in device pixels that is
// reused until the size or the file changes.
void HomePicture::paintEvent(QPaintEvent*)
{
    if (!hasPicture())
        return;
    const QRect t = target();
    if (t.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!svg_) {
        p.setRenderHint(QPainter::Antialiasing);
        p.drawImage(QRectF(t), image_);
        return;
    }
    // On the picture's own background colour: the SVG as drawn for this
    // size, by prepare() or now.
    const double ratio = devicePixelRatio();
    // The size the screen needs: a target of 400 by 300 at ratio 2 takes 800 by 600 pixels.
    const QSize pixels = t.size() * ratio;
    // get() waits if the worker is not done, and it empties pending_, so prepare() can start again
    // later.
    if (pending_.valid())
        drawn_ = pending_.get();
    // Reached with nothing prepared, or when the window was resized since: the SVG is drawn now,
    // on this thread.
    if (drawn_.size() != pixels)
        drawn_ = DrawSvg(file_, pixels);
    // Without the ratio an image of 800 by 600 would cover 800 by 600 logical pixels instead of
    // 400 by 300.
    drawn_.setDevicePixelRatio(ratio);
    p.drawImage(t.topLeft(), drawn_);
}

// Code 2 selects the English picture; any other code gets the Italian one.
QString HomePictureFile(int codiceLingua)
{
    return CurrentPaths().asset(codiceLingua == 2 ? QStringLiteral("ScTvIng.svg") : QStringLiteral("ScTvIta.svg"));
}

// ---------------------------------------------------------------------------

MDIForm1::MDIForm1(const settings::SettingsStore& store, QWidget* parent) : QMainWindow(parent), store_(store)
{
    // Comes before the menus and the toolbar, whose icons are loaded from these resources.
    EnsureShellResources();
    setObjectName(QStringLiteral("MDIForm1"));
    centre_ = new QStackedWidget(this);
    Picture1 = new HomePicture(centre_);
    centre_->addWidget(Picture1);
    setCentralWidget(centre_);
    buildMenus();
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(24, 24));
    // Together with the hidden toggle action below, this leaves the user no menu for hiding the
    // toolbar.
    Toolbar1->setContextMenuPolicy(Qt::PreventContextMenu);
    Toolbar1->toggleViewAction()->setVisible(false);
    addToolBar(Qt::TopToolBarArea, Toolbar1);
    // Last, because it fills in the texts of menus and uses the toolbar and picture made above.
    MDIForm_Load();
}

MDIForm1::~MDIForm1()
{
    // The global pointer is cleared only if it still names this window, so one set by another
    // window survives.
    if (Glob().FormPrincipale == this)
        Glob().FormPrincipale = nullptr;
}

// Creates the menus with their Italian texts and message numbers; LoadMessStrings later replaces
// the numbered texts by the current language's.
void MDIForm1::buildMenus()
{
    mnuFile = new QMenu(QStringLiteral("&File"), this);
    SetMsg(mnuFile, 31);
    mnuFileNew = menuItem(mnuFile, QStringLiteral("Nu&ovo"), 1);
    // Takes the platform's usual keys for the command, which may be more than one.
    mnuFileNew->setShortcuts(QKeySequence::New);
    mnuFileNew->setIcon(shellIcon("nuovo"));
    mnuFileOpen = menuItem(mnuFile, QStringLiteral("&Apri"), 2);
    mnuFileOpen->setShortcuts(QKeySequence::Open);
    mnuFileOpenDXF = menuItem(mnuFile, QStringLiteral("&Apri DXF"), 292);
    mnuBatteria = menuItem(mnuFile, QStringLiteral("Crea &Batteria"), 235);
    mnuFileOpen->setIcon(shellIcon("apri"));
    mnuFileOpenDXF->setIcon(shellIcon("apridxf"));
    mnuBatteria->setIcon(shellIcon("batteria"));
    mnuFile->addSeparator();
    mnuFileExit = menuItem(mnuFile, QStringLiteral("&Esci"), 33);

    mnuArchivi = new QMenu(QStringLiteral("&Archivi"), this);
    SetMsg(mnuArchivi, 19);
    mnuModelli = menuItem(mnuArchivi, QStringLiteral("&Modelli"), 18);
    mnuModelli->setIcon(shellIcon("modelli"));
    mnuArchivi->addSeparator();
    mnuRecupera = menuItem(mnuArchivi, QStringLiteral("Recupera modelli da versioni precedenti"), 297);

    mnuTools = new QMenu(QStringLiteral("&Strumenti"), this);
    SetMsg(mnuTools, 12);
    mnuLingua = mnuTools->addMenu(QStringLiteral("&Lingua"));
    SetMsg(mnuLingua, 17);
    mnuLing[0] = menuItem(mnuLingua, QStringLiteral("&Italiano"), 0);
    mnuLing[1] = menuItem(mnuLingua, QStringLiteral("&English"), 0);
    mnuLing[0]->setIcon(shellIcon("italiano"));
    mnuLing[1]->setIcon(shellIcon("english"));
    mnuToolEmail = menuItem(mnuTools, QStringLiteral("&E-mail"), 0);

    mnuHelp = new QMenu(QStringLiteral("&?"), this);
    SetMsg(mnuHelp, 37);
    mnuHelpContents = menuItem(mnuHelp, QStringLiteral("&Sommario"), 38);
    mnuHelpContents->setShortcut(QKeySequence::HelpContents);
    mnuHelp->addSeparator();
    mnuTip = menuItem(mnuHelp, QStringLiteral("Tip"), 311);
    mnuHelpAbout = menuItem(mnuHelp, QStringLiteral("&Informazioni su"), 39);
    mnuHelpAbout->setIcon(shellIcon("tavix"));

    // The window keeps its own list, in menu bar order, because the bar is emptied while a drawing
    // window shows its menus.
    menus_ = {mnuFile, mnuArchivi, mnuTools, mnuHelp};

    connect(mnuFileNew, &QAction::triggered, this, &MDIForm1::mnuFileNew_Click);
    connect(mnuFileOpen, &QAction::triggered, this, &MDIForm1::mnuFileOpen_Click);
    connect(mnuFileOpenDXF, &QAction::triggered, this, &MDIForm1::mnuFileOpenDXF_Click);
    connect(mnuBatteria, &QAction::triggered, this, &MDIForm1::mnuBatteria_Click);
    // Exit goes through close(), so it passes the same questions in closeEvent as the window's
    // close button.
    connect(mnuFileExit, &QAction::triggered, this, &QWidget::close);
    connect(mnuModelli, &QAction::triggered, this, &MDIForm1::mnuModelli_Click);
    connect(mnuRecupera, &QAction::triggered, this, &MDIForm1::mnuRecupera_Click);
    connect(mnuLing[0], &QAction::triggered, this, [this] { mnuLing_Click(0); });
    connect(mnuLing[1], &QAction::triggered, this, [this] { mnuLing_Click(1); });
    connect(mnuToolEmail, &QAction::triggered, this, &MDIForm1::mnuToolEmail_Click);
    connect(mnuHelpContents, &QAction::triggered, this, &MDIForm1::mnuHelpContents_Click);
    connect(mnuTip, &QAction::triggered, this, &MDIForm1::mnuTip_Click);
    connect(mnuHelpAbout, &QAction::triggered, this, &MDIForm1::mnuHelpAbout_Click);
    showOwnMenus();
}

// Fills the toolbar from a table, in table order. It starts by emptying what an earlier call made,
// so it can run again.
void MDIForm1::buildToolbar()
{
    Toolbar1->clear();
    buttons_.clear();
    delete languages_;
    languages_ = new QActionGroup(this);
    languages_->setExclusive(true);

    // A null key stands for a separator. A tip above 0 is a message number; otherwise fixedTip is
    // shown and the button is one of the two language buttons.
    struct Button {
        const char* key;
        const char* icon;
        int tip;
        const char* fixedTip;
    };
    static const Button table[] = {
        {"Nuovo", "nuovo", 24, nullptr}, {"Apri", "apri", 36, nullptr},           {"ApriDXF", "apridxf", 293, nullptr},
        {nullptr, nullptr, 0, nullptr},  {"Batteria", "batteria", 235, nullptr},  {"Modelli", "modelli", 21, nullptr},
        {nullptr, nullptr, 0, nullptr},  {"Italiano", "italiano", 0, "Italiano"}, {"English", "english", 0, "English"},
    };
    for (const Button& b : table) {
        if (!b.key) {
            Toolbar1->addSeparator();
            continue;
        }
        const QString key = QLatin1String(b.key);
        QAction* a = Toolbar1->addAction(shellIcon(b.icon), key);
        a->setObjectName(QStringLiteral("btn") + key);
        if (b.tip > 0) {
            SetMsgTip(a, b.tip);
            a->setToolTip(Mess(b.tip));
            // The text repeats the tooltip, and mnuLing_Click keeps the two equal after a change
            // of language.
            a->setText(a->toolTip());
        } else {
            a->setToolTip(QLatin1String(b.fixedTip));
            a->setCheckable(true);
            // The exclusive group keeps one language button pressed at a time.
            languages_->addAction(a);
        }
        // The key is captured by value, as the handler outlives this loop.
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
        buttons_.insert(key, a);
    }
}

// Null for an unknown key, and for every key until buildToolbar has run.
QAction* MDIForm1::button(const QString& key) const
{
    return buttons_.value(key, nullptr);
}

// Puts the window in its starting state. The toolbar must exist before pressLanguageButton, which
// uses the button it looks up without a check.
void MDIForm1::MDIForm_Load()
{
    VarGlob& g = Glob();
    g.FormPrincipale = this;
    // The saved placement is fitted to the screens present now, since they may have changed since
    // it was saved.
    const Placement placement = OnScreen(ReadPlacement(store_), availableScreens());
    move(placement.left, placement.top);
    resize(placement.width, placement.height);
    m_TipVisto = frmTip::GiaVisto(store_);
    setWindowIcon(shellIcon("tavix"));
    setWindowTitle(MainCaption());
    LoadMessStrings(this);
    buildToolbar();
    pressLanguageButton();
    loadHomePicture();
}

// setChecked does not emit triggered, so this shows the language without starting mnuLing_Click
// again. The group releases the other button.
void MDIForm1::pressLanguageButton()
{
    button(Glob().CodiceLingua == 2 ? QStringLiteral("English") : QStringLiteral("Italiano"))->setChecked(true);
}

void MDIForm1::loadHomePicture()
{
    Picture1->load(HomePictureFile(Glob().CodiceLingua));
}

// Lets the drawing start while the window is still hidden. The layout must be settled first,
// because paintEvent discards an image whose size differs from the final one.
void MDIForm1::prepareHomePicture()
{
    // A hidden window lays out its children only when asked, one layout at
    // a time: the window's, then the one that holds the picture.
    ensurePolished();
    for (QLayout* l : {layout(), centre_->layout()})
        if (l)
            l->activate();
    Picture1->prepare();
}

// Used at start and after a drawing window closes; clearing first removes that window's menus.
void MDIForm1::showOwnMenus()
{
    menuBar()->clear();
    for (QMenu* m : std::as_const(menus_))
        menuBar()->addMenu(m);
}

// Runs at every show, not just the first; m_TipVisto keeps the tip from opening again.
void MDIForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // After the window is on screen, as an activation handler runs.
    QTimer::singleShot(0, this, &MDIForm1::MDIForm_Activate);
}

// By the time the timer fires the window may be hidden again; the tip then waits for the next
// show. The flag is set before opening, so it counts as seen even if a second call comes soon.
void MDIForm1::MDIForm_Activate()
{
    if (m_TipVisto || !isVisible())
        return;
    m_TipVisto = true;
    showTip();
}

// One tip at a time. open() returns at once, unlike the exec() of the About box, so the dialog
// lives on the heap and deletes itself when closed.
void MDIForm1::showTip()
{
    if (tip_)
        return;
    tip_ = new frmTip(store_, this);
    tip_->setAttribute(Qt::WA_DeleteOnClose);
    tip_->open();
}

// --- Commands ---------------------------------------------------------------

void MDIForm1::Toolbar1_ButtonClick(const QString& key)
{
    // The keys are those of the table in buildToolbar; a button added there needs a branch here,
    // or clicking it does nothing.
    if (key == QStringLiteral("Nuovo"))
        mnuFileNew_Click();
    else if (key == QStringLiteral("Apri"))
        mnuFileOpen_Click();
    else if (key == QStringLiteral("ApriDXF"))
        mnuFileOpenDXF_Click();
    else if (key == QStringLiteral("Italiano"))
        mnuLing_Click(0);
    else if (key == QStringLiteral("English"))
        mnuLing_Click(1);
    else if (key == QStringLiteral("Modelli"))
        mnuModelli_Click();
    else if (key == QStringLiteral("Batteria"))
        mnuBatteria_Click();
}

// Ignored while a drawing window is open, as there is room for one. Leaving the catalogue without
// a choice changes nothing.
void MDIForm1::mnuFileNew_Click()
{
    if (child_)
        return;
    // The catalogue hands the chosen cabinet and panel to the new window.
    const std::optional<GeometriaPannello> scelta = ShellWindows().sceltaArmadio(this, GeometriaPannello{});
    if (!scelta)
        return;
    // Lets the closed catalogue vanish from the screen before the new window is built. Events
    // handled here might open a drawing, which openDrawing checks for again.
    QCoreApplication::processEvents();
    openDrawing(ShellWindows().newPanelWindow(*scelta));
}

void MDIForm1::mnuFileOpen_Click()
{
    apriDisegno(false);
}

void MDIForm1::mnuFileOpenDXF_Click()
{
    // Three messages, one on each line, form the question; any answer but Yes drops the command.
    const QString question = Mess(294) + u'\n' + Mess(295) + u'\n' + Mess(296);
    if (ui::MsgBox(this, QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    apriDisegno(true);
}

// The shared path of both open commands; dxf selects the suffix and the filter. An empty choice
// means the dialog was cancelled.
void MDIForm1::apriDisegno(bool dxf)
{
    if (child_)
        return;
    ui::OpenFileRequest request;
    request.title = Mess(71);
    request.folder = Glob().PathProgetti;
    request.defaultSuffix = dxf ? QStringLiteral("dxf") : QStringLiteral("tvx");
    // Both spellings of the extension are listed, for file systems and dialogs that tell case
    // apart.
    request.filter = dxf ? QStringLiteral("Files DXF (*.dxf *.DXF)") : QStringLiteral("Files Tavix (*.tvx *.TVX)");
    const QString chosen = ui::ChooseOpenFile(this, request);
    if (chosen.isEmpty())
        return;
    openDrawing(ShellWindows().panelWindow(Grafica::NomeFileDaApertura(chosen)));
}

// The check comes before the editor is made, so none is built only to be thrown away.
void MDIForm1::mnuModelli_Click()
{
    if (!child_)
        openDrawing(ShellWindows().modelEditor());
}

void MDIForm1::mnuBatteria_Click()
{
    if (!child_)
        openDrawing(ShellWindows().batteryWindow());
}

void MDIForm1::mnuRecupera_Click()
{
    ShellWindows().recuperaModelli(this);
}

void MDIForm1::mnuToolEmail_Click()
{
    ShellWindows().indirizzoZebo(this);
}

void MDIForm1::mnuTip_Click()
{
    // Asking for the tip counts as seeing it, so MDIForm_Activate does not open it on its own
    // afterwards.
    m_TipVisto = true;
    showTip();
}

void MDIForm1::mnuHelpAbout_Click()
{
    frmAbout about(this);
    about.exec();
}

void MDIForm1::mnuHelpContents_Click()
{
    ShowHelpContents(this);
}

// Changes the language while the program runs: index 0 is code 1, Italian, and index 1 is code 2,
// English. Choosing the current language ends early, with nothing stored or reloaded.
void MDIForm1::mnuLing_Click(int index)
{
    ui::WaitCursor wait;
    VarGlob& g = Glob();
    const int lingua = index + 1;
    if (lingua == g.CodiceLingua)
        return;
    // Set before the steps below, as pressLanguageButton and loadHomePicture read the language
    // from Glob().
    g.CodiceLingua = lingua;
    Message_Refresh();
    InstallQtTranslations(lingua);
    g.FileHelp = CurrentPaths().helpFile(lingua);
    store_.set(kApp, QStringLiteral("Corrente"), QStringLiteral("Lingua"), QString::number(lingua));
    // The choice is saved twice, in the settings store and in the INI file, and the two must stay
    // in step.
    WriteFileIni(QStringLiteral("SETTINGS"), QStringLiteral("Lingua"), QString::number(lingua));
    pressLanguageButton();
    // Every numbered menu, caption and tooltip again by its number; the
    // toolbar buttons' texts follow their tooltips.
    LoadMessStrings(this);
    // The language buttons have a fixed tip and no message number, so they are passed over.
    for (QAction* a : std::as_const(buttons_))
        if (a->property("msgTip").isValid())
            a->setText(a->toolTip());
    loadHomePicture();
}

// --- Drawing windows ---------------------------------------------------------

void MDIForm1::openDrawing(DrawingWindow* window)
{
    // A null window means none was made, and the home view stays.
    if (!window)
        return;
    // This method takes charge of the window it is given, so one that finds the place occupied is
    // deleted here.
    if (child_) {
        delete window;
        return;
    }
    child_ = window;
    Toolbar1->hide();
    centre_->addWidget(window);
    centre_->setCurrentWidget(window);
    // The lambda carries the window along, so drawingUnloaded can tell the current one from an
    // earlier one.
    connect(window, &DrawingWindow::unloaded, this, [this, window] { drawingUnloaded(window); });
    connect(window, &QWidget::windowTitleChanged, this, &MDIForm1::updateCaption);
    menuBar()->clear();
    const QList<QMenu*> menus = window->menus();
    for (QMenu* m : menus)
        menuBar()->addMenu(m);
    window->show();
    updateCaption();
    // Comes after show(), since a hidden window cannot take the keyboard.
    giveKeyboard(window);
}

void MDIForm1::giveKeyboard(DrawingWindow* window)
{
    // The dialog that led here (the catalogue, the open dialog) has just
    // closed, and the window manager need not hand the keyboard back to this
    // window: without it the shortcuts and the keys do nothing until a click.
    raise();
    activateWindow();
    // If the drawing window has already picked a widget for the keyboard, that choice stands.
    if (QWidget* chosen = window->focusWidget()) {
        chosen->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    // Its drawing: the engine window of the document it has just made.
    vlSetFocus();
    // The fallback when the engine window did not take the focus: the drawing window itself gets
    // it.
    if (!window->focusWidget())
        window->setFocus(Qt::ActiveWindowFocusReason);
}

// Undoes openDrawing step by step. A signal from a window that is not the current one, or a second
// signal from the same one, is ignored.
void MDIForm1::drawingUnloaded(DrawingWindow* window)
{
    if (child_ != window)
        return;
    child_ = nullptr;
    // Title changes made while the old window goes away must not reach updateCaption.
    disconnect(window, nullptr, this, nullptr);
    // This takes the window out of the stack without deleting it.
    centre_->removeWidget(window);
    centre_->setCurrentWidget(Picture1);
    showOwnMenus();
    Toolbar1->show();
    // A button hidden under the mouse never heard the mouse leave: it would
    // keep its hover look until the mouse passes over it again.
    for (QAction* a : Toolbar1->actions()) {
        if (QWidget* b = Toolbar1->widgetForAction(a)) {
            // The flag is set from where the mouse really is, so a button now under it does get
            // its hover look.
            b->setAttribute(Qt::WA_UnderMouse, b->rect().contains(b->mapFromGlobal(QCursor::pos())));
            b->update();
        }
    }
    updateCaption();
}

// A drawing titled "P.tvx" gives the main caption followed by " - [P.tvx]"; an empty title leaves
// the main caption alone.
void MDIForm1::updateCaption()
{
    const QString title = child_ ? child_->windowTitle() : QString();
    setWindowTitle(title.isEmpty() ? MainCaption() : MainCaption() + QStringLiteral(" - [") + title + u']');
}

// --- Closing -----------------------------------------------------------------

void MDIForm1::closeEvent(QCloseEvent* event)
{
    // The drawing window first, through its own questions: its Cancel
    // keeps it and this window open.
    if (child_ && !child_->close()) {
        // MDIForm_Unload has not run yet, so the databases are still open for the drawing that
        // stays.
        event->ignore();
        return;
    }
    MDIForm_Unload();
    event->accept();
}

// Order matters: the models are handled while both databases are open, the personal one is closed,
// then the main one. Only after that are the other windows closed and the placement saved.
void MDIForm1::MDIForm_Unload()
{
    VarGlob& g = Glob();
    try {
        if (g.DbPrincipale && g.DbPersonale)
            MetteModelliInLoc();
        if (g.DbPersonale)
            g.DbPersonale->close();
        // The handles are emptied after closing, so a second run finds nothing to close.
        g.DbPersonale.reset();
        if (g.DbPrincipale)
            g.DbPrincipale->close();
        g.DbPrincipale.reset();
    } catch (const Failure& e) {
        // A failure is shown and ends the work here, before the other windows are closed and the
        // placement is written; closeEvent still accepts the close.
        ShowFailure(QStringLiteral("MDIForm1.MDIForm_Unload"), e);
        return;
    }

    // Every other window still open, the most recent first.
    const QWidgetList windows = QApplication::topLevelWidgets();
    // This window is left out because it is already closing, and hidden windows are not touched.
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if (*it != this && (*it)->isVisible())
            (*it)->close();

    // A minimized window has no useful position, so the placement saved earlier is kept.
    if (isMinimized())
        return;
    Placement p;
    // pos() and width() are the counterparts of move() and resize() in MDIForm_Load: the position
    // counts the frame and the size does not, so the window does not drift from run to run.
    p.left = pos().x();
    p.top = pos().y();
    p.width = width();
    p.height = height();
    WritePlacement(store_, p);
}

}  // namespace tavix
