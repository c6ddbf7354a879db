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

// One engine command of a menu: its handler's name (for the error box), its
// caption, the message of its caption, its engine code and the platform's
// key for it, if any. An entry without a caption stands for a separator.
struct VoceComando {
    const char* handler;
    const char* testo;
    int msg;
    int codice;
    QKeySequence::StandardKey tasto = QKeySequence::UnknownKey;
};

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
    // A menu item captioned testo, whose caption follows message msg.
    static QAction* voce(QMenu* menu, const QString& testo, int msg);
    // The commands of a table, in order, into menu; each item carries its
    // engine code (property "codice") and its key, and runs
    // esegui(codice, handler).
    void addComandi(QMenu* menu, const VoceComando* begin, const VoceComando* end,
                    const std::function<void(int codice, const char* handler)>& esegui);
    // The engine's drawing commands of an Inserisce menu, as addComandi adds
    // them: Linea, Polilinea, the Cerchio and Arco submenus, Rettangolo.
    void addComandiDisegno(QMenu* inserisce, const std::function<void(int codice, const char* handler)>& esegui);
    // The text and dimension commands: Testo and the seven Quota commands.
    void addComandiQuote(QMenu* inserisce, const std::function<void(int codice, const char* handler)>& esegui);

    // The window's own toolbar (Toolbar1), and one button of it: its key
    // is its object name, its tooltip the text of message tip.
    QToolBar* newToolbar1();
    QAction* addToolbarButton(QToolBar* bar, const QString& key, const QIcon& icon, int tip,
                              std::function<void()> click);

    // A file button of the toolbar: the message of its tooltip (none, 0,
    // leaves the button out) and what it does.
    struct BottoneFile {
        int tip = 0;
        std::function<void()> comando;
    };
    // The file buttons the toolbar starts with: Close, which closes the
    // window, then New, Open and Save. A click on one runs click(key) with
    // its key ("Chiudi", "Nuovo", "Apri", "Salva"), which ends in
    // clickFileButton(key).
    void addFileButtons(QToolBar* bar, BottoneFile nuovo, BottoneFile apri, BottoneFile salva,
                        const std::function<void(const QString& key)>& click);
    // Runs the file button key; false when key is none of them.
    bool clickFileButton(const QString& key);

    // Gives a command the platform's keys for a standard command (redo
    // also answers Ctrl+Y) and makes them work anywhere in the window,
    // whichever bar shows its menus; the menu shows the keys.
    void addStandardKeys(QAction* action, QKeySequence::StandardKey key);

    // The closing questions. True lets the window close; false (the user
    // chose Cancel) keeps it open.
    virtual bool queryUnload() { return true; }

    // What the window does as it goes away (its document and engine window
    // let go): runs once, after an accepted close, or from the window's own
    // destructor through unloadOnce() for a window deleted without one.
    virtual void Form_Unload() {}
    void unloadOnce();

    void closeEvent(QCloseEvent* event) override;

private:
    QList<QMenu*> menus_;
    std::function<void()> nuovo_, apri_, salva_;  // the file buttons' commands
    bool unloaded_ = false;
};

}  // namespace tavix
