#include "host/DrawingWindow.h"

#include "core/Messages.h"
#include "host/About.h"
#include "host/Help.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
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
}

}  // namespace tavix
