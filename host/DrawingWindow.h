#pragma once
// A drawing window of the main window: the panel window, the model editor
// or the battery window. The main window shows at most one of them at a
// time in place of its home picture; while one is open its menus stand in
// the main window's menu bar instead of the main window's own, and its
// title joins the main window's caption.
//
// A drawing window closes through close(): closeEvent() asks queryUnload()
// first (the window's "save the changes?" question), and a refusal keeps it
// open and stops the main window's closing too. A window that closes is
// deleted; the main window then brings back its own menus, toolbar and
// home picture.

#include <QKeySequence>
#include <QList>
#include <QWidget>

#include <functional>

class QAction;
class QIcon;
class QMenu;
class QToolBar;

namespace tavix {

class DrawingWindow : public QWidget {
    Q_OBJECT
public:
    explicit DrawingWindow(QWidget* parent = nullptr);

    // The window's menu bar, in order. Menus are owned by the window.
    QList<QMenu*> menus() const { return menus_; }

signals:
    // The window agreed to close and is going away (deleted later).
    void unloaded();

protected:
    // Adds a menu (created with this window as parent) to the window's bar.
    QMenu* addMenu(const QString& title);
    // The "?" menu a drawing window ends with: help contents and the about box.
    QMenu* addHelpMenu();

    // The window's own toolbar (Toolbar1), and one button of it: its key
    // is its object name, its tooltip the text of message tip.
    QToolBar* newToolbar1();
    QAction* addToolbarButton(QToolBar* bar, const QString& key, const QIcon& icon, int tip,
                              std::function<void()> click);

    // Gives a command the platform's keys for a standard command (redo
    // also answers Ctrl+Y) and makes them work anywhere in the window,
    // whichever bar shows its menus; the menu shows the keys.
    void addStandardKeys(QAction* action, QKeySequence::StandardKey key);

    // The closing questions. True lets the window close; false (the user
    // chose Cancel) keeps it open.
    virtual bool queryUnload() { return true; }

    void closeEvent(QCloseEvent* event) override;

private:
    QList<QMenu*> menus_;
};

}  // namespace tavix
