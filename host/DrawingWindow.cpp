/*
 * Common ground for the drawing windows: menus built from command tables, a toolbar with file
 * buttons, and an orderly close. A menu entry passes its code and handler name to the function the
 * window supplied. A file button passes only its key to the window's click function, and
 * clickFileButton turns such a key into the command stored by addFileButtons. Closing first asks
 * queryUnload, then announces unloaded, and runs Form_Unload once.
 */
#include "host/DrawingWindow.h"

#include "core/Messages.h"
#include "host/About.h"
#include "host/Help.h"
#include "platform/cad/Codes.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QStyle>
#include <QToolBar>

#include <utility>

namespace tavix {

namespace {

// The tables live as long as the program, which matters because the menu actions keep pointers to
// the handler names.
const VoceComando kInizio[] = {{"mnuInsLinea_Click", "Linea", 191, cad::cmd::Line},
                               {"mnuInsPoli_Click", "Polilinea", 192, cad::cmd::Polyline}};
const VoceComando kCerchio[] = {{"mnuInsCerCR_Click", "Centro,Raggio", 196, cad::cmd::CircleCentreRadius},
                                {"mnuInsCer2p_Click", "2 punti", 198, cad::cmd::Circle2Points},
                                {"mnuInsCer3p_Click", "3 punti", 207, cad::cmd::Circle3Points}};
const VoceComando kArco[] = {{"mnuInsArcCIF_Click", "Centro, Inizio, Fine", 208, cad::cmd::ArcCentreStartEnd},
                             {"mnuInsArcIFM_Click", "Inizio, Fine, Medio", 209, cad::cmd::ArcStartEndMid},
                             {"mnuInsArcIMF_Click", "Inizio, Medio, Fine", 210, cad::cmd::ArcStartMidEnd}};
const VoceComando kRettangolo[] = {{"mnuInsRettangolo_Click", "Rettangolo", 195, cad::cmd::Rectangle}};
const VoceComando kQuote[] = {{"mnuInsTesto_Click", "&Testo", 112, cad::cmd::Text},
                              {"mnuInsDimH_Click", "Quota &orizzontale", 120, cad::cmd::DimHorizontal},
                              {"mnuInsDimV_Click", "Quota &verticale", 121, cad::cmd::DimVertical},
                              {"mnuInsDimP_Click", "Quota &parallela", 122, cad::cmd::DimParallel},
                              {"mnuInsDimD_Click", "Quota &diametrale", 123, cad::cmd::DimDiameter},
                              {"mnuInsdimR_Click", "Quota &radiale", 124, cad::cmd::DimRadial},
                              {"mnuInsDimA_Click", "Quota &angolare", 125, cad::cmd::DimAngular},
                              {"mnuInsDimXY_Click", "Quota p&unto", 126, cad::cmd::DimOrdinate}};

}  // namespace

DrawingWindow::DrawingWindow(QWidget* parent) : QWidget(parent)
{
    // An accepted close also deletes the window, so it must be created with new, and a pointer
    // kept elsewhere goes stale.
    setAttribute(Qt::WA_DeleteOnClose);
}

QMenu* DrawingWindow::addMenu(const QString& title)
{
    auto* menu = new QMenu(title, this);
    menus_.append(menu);
    return menu;
}

QMenu* DrawingWindow::addHelpMenu()
{
    QMenu* help = addMenu(QStringLiteral("&?"));
    SetMsg(help, 37);
    QAction* contents = help->addAction(QStringLiteral("&Sommario"));
    SetMsg(contents, 38);
    help->addSeparator();
    QAction* about = help->addAction(QStringLiteral("&Informazioni su"));
    SetMsg(about, 39);
    connect(contents, &QAction::triggered, this, [this] { ShowHelpContents(this); });
    connect(about, &QAction::triggered, this, [this] {
        // exec returns only when the box is closed, so it can live on the stack.
        frmAbout box(this);
        box.exec();
    });
    return help;
}

QAction* DrawingWindow::voce(QMenu* menu, const QString& testo, int msg)
{
    QAction* a = menu->addAction(testo);
    SetMsg(a, msg);
    return a;
}

// Walks the table from begin up to, but not including, end. An entry without text stands for a
// separator, and its other fields are not read.
void DrawingWindow::addComandi(QMenu* menu, const VoceComando* begin, const VoceComando* end,
                               const std::function<void(int codice, const char* handler)>& esegui)
{
    for (const VoceComando* c = begin; c != end; ++c) {
        if (!c->testo) {
            menu->addSeparator();
            continue;
        }
        QAction* a = voce(menu, QString::fromUtf8(c->testo), c->msg);
        // Keeps the code on the action too, where it can be read back without running the command.
        a->setProperty("codice", c->codice);
        addStandardKeys(a, c->tasto);
        // The loop pointer moves on, so the action gets copies of its own. Only the address of the
        // handler name is copied, hence a table passed here must outlive the menu.
        const int codice = c->codice;
        const char* handler = c->handler;
        connect(a, &QAction::triggered, this, [esegui, codice, handler] { esegui(codice, handler); });
    }
}

void DrawingWindow::addComandiDisegno(QMenu* inserisce,
                                      const std::function<void(int codice, const char* handler)>& esegui)
{
    addComandi(inserisce, std::begin(kInizio), std::end(kInizio), esegui);
    // Made through the parent menu and not through addMenu of this class, so the submenus do not
    // enter menus_.
    QMenu* cerchio = inserisce->addMenu(QStringLiteral("Cerchio"));
    SetMsg(cerchio, 193);
    addComandi(cerchio, std::begin(kCerchio), std::end(kCerchio), esegui);
    QMenu* arco = inserisce->addMenu(QStringLiteral("Arco"));
    SetMsg(arco, 194);
    addComandi(arco, std::begin(kArco), std::end(kArco), esegui);
    addComandi(inserisce, std::begin(kRettangolo), std::end(kRettangolo), esegui);
}

void DrawingWindow::addComandiQuote(QMenu* inserisce,
                                    const std::function<void(int codice, const char* handler)>& esegui)
{
    addComandi(inserisce, std::begin(kQuote), std::end(kQuote), esegui);
}

QToolBar* DrawingWindow::newToolbar1()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setIconSize(QSize(24, 24));
    bar->setMovable(false);
    return bar;
}

// The key becomes the object name of the action, and the tip number supplies both its text and its
// tooltip.
QAction* DrawingWindow::addToolbarButton(QToolBar* bar, const QString& key, const QIcon& icon, int tip,
                                         std::function<void()> click)
{
    QAction* a = bar->addAction(icon, Mess(tip));
    a->setObjectName(key);
    SetMsgTip(a, tip);
    connect(a, &QAction::triggered, this, std::move(click));
    return a;
}

void DrawingWindow::addFileButtons(QToolBar* bar, BottoneFile nuovo, BottoneFile apri, BottoneFile salva,
                                   const std::function<void(const QString& key)>& click)
{
    // click is held by reference here because this helper does not outlive the call. The inner
    // function runs later, at the press of the button, and so takes copies of click and key.
    auto bottone = [this, bar, &click](const QString& key, const QIcon& icon, int tip) {
        // A tip of 0 leaves the button out. Chiudi has a fixed number and is always there.
        if (tip != 0)
            addToolbarButton(bar, key, icon, tip, [click, key] { click(key); });
    };
    bar->addSeparator();
    bottone(QStringLiteral("Chiudi"), style()->standardIcon(QStyle::SP_DialogCloseButton), 220);
    bar->addSeparator();
    bottone(QStringLiteral("Nuovo"), QIcon(QStringLiteral(":/shell/nuovo.svg")), nuovo.tip);
    bottone(QStringLiteral("Apri"), QIcon(QStringLiteral(":/shell/apri.svg")), apri.tip);
    bottone(QStringLiteral("Salva"), style()->standardIcon(QStyle::SP_DialogSaveButton), salva.tip);
    // The buttons do not hold these commands: a press goes to click with the key, and
    // clickFileButton looks the command up. A second call of this method would replace all three.
    nuovo_ = std::move(nuovo.comando);
    apri_ = std::move(apri.comando);
    salva_ = std::move(salva.comando);
}

// True means that the key was dealt with here, and false leaves it to the caller. For Chiudi it
// does not mean that the window has gone, since queryUnload may still refuse.
bool DrawingWindow::clickFileButton(const QString& key)
{
    const std::function<void()>* comando = nullptr;
    if (key == QLatin1String("Chiudi")) {
        close();
        return true;
    }
    if (key == QLatin1String("Nuovo"))
        comando = &nuovo_;
    else if (key == QLatin1String("Apri"))
        comando = &apri_;
    else if (key == QLatin1String("Salva"))
        comando = &salva_;
    // Covers both an unknown key and a command that was left empty; calling an empty std::function
    // would throw.
    if (!comando || !*comando)
        return false;
    (*comando)();
    return true;
}

// Redo also answers Ctrl+Y, which users of every desktop CAD program expect
// even where the platform names only Ctrl+Shift+Z.
void DrawingWindow::addStandardKeys(QAction* action, QKeySequence::StandardKey key)
{
    // UnknownKey marks an entry without a standard shortcut.
    if (key == QKeySequence::UnknownKey)
        return;
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    // The platform's own list may already hold Ctrl+Y, and then it is not added twice.
    if (key == QKeySequence::Redo && !keys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
        keys << QKeySequence(Qt::CTRL | Qt::Key_Y);
    action->setShortcuts(keys);
    // Adding the action to the window as well lets the shortcut work without the menu being open
    // or shown in a menu bar.
    addAction(action);
}

void DrawingWindow::closeEvent(QCloseEvent* event)
{
    // The question comes before anything is released, so a refusal leaves the window just as it
    // was.
    if (!queryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    // Sent before Form_Unload, so directly connected listeners still find the window with its
    // contents.
    emit unloaded();
    unloadOnce();
}

void DrawingWindow::unloadOnce()
{
    if (unloaded_)
        return;
    // Set before the call, so that a Form_Unload which leads back here does not start a second
    // round.
    unloaded_ = true;
    Form_Unload();
}

}  // namespace tavix
