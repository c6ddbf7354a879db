#include "host/DrawingWindow.h"

#include "core/Messages.h"
#include "host/About.h"
#include "host/Help.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QStyle>
#include <QToolBar>

#include <utility>

namespace tavix {

DrawingWindow::DrawingWindow(QWidget* parent) : QWidget(parent)
{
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

void DrawingWindow::addComandi(QMenu* menu, const VoceComando* begin, const VoceComando* end,
                               const std::function<void(int codice, const char* handler)>& esegui)
{
    for (const VoceComando* c = begin; c != end; ++c) {
        if (!c->testo) {
            menu->addSeparator();
            continue;
        }
        QAction* a = voce(menu, QString::fromUtf8(c->testo), c->msg);
        a->setProperty("codice", c->codice);
        addStandardKeys(a, c->tasto);
        const int codice = c->codice;
        const char* handler = c->handler;
        connect(a, &QAction::triggered, this, [esegui, codice, handler] { esegui(codice, handler); });
    }
}

QToolBar* DrawingWindow::newToolbar1()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setIconSize(QSize(24, 24));
    bar->setMovable(false);
    return bar;
}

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
    auto bottone = [this, bar, &click](const QString& key, const QIcon& icon, int tip) {
        if (tip != 0)
            addToolbarButton(bar, key, icon, tip, [click, key] { click(key); });
    };
    bar->addSeparator();
    bottone(QStringLiteral("Chiudi"), style()->standardIcon(QStyle::SP_DialogCloseButton), 220);
    bar->addSeparator();
    bottone(QStringLiteral("Nuovo"), QIcon(QStringLiteral(":/shell/nuovo.svg")), nuovo.tip);
    bottone(QStringLiteral("Apri"), QIcon(QStringLiteral(":/shell/apri.svg")), apri.tip);
    bottone(QStringLiteral("Salva"), style()->standardIcon(QStyle::SP_DialogSaveButton), salva.tip);
    nuovo_ = std::move(nuovo.comando);
    apri_ = std::move(apri.comando);
    salva_ = std::move(salva.comando);
}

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
    if (!comando || !*comando)
        return false;
    (*comando)();
    return true;
}

// Redo also answers Ctrl+Y, which users of every desktop CAD program expect
// even where the platform names only Ctrl+Shift+Z.
void DrawingWindow::addStandardKeys(QAction* action, QKeySequence::StandardKey key)
{
    if (key == QKeySequence::UnknownKey)
        return;
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    if (key == QKeySequence::Redo && !keys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
        keys << QKeySequence(Qt::CTRL | Qt::Key_Y);
    action->setShortcuts(keys);
    addAction(action);
}

void DrawingWindow::closeEvent(QCloseEvent* event)
{
    if (!queryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    emit unloaded();
    unloadOnce();
}

void DrawingWindow::unloadOnce()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    Form_Unload();
}

}  // namespace tavix
