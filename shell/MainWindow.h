#pragma once
// The main window: the frame that shows the home picture or the one open
// drawing window (panel window, model editor or battery window), with its
// menus, its toolbar, the language switch, help, and the program's end.

#include "host/DrawingWindow.h"
#include "platform/settings/SettingsStore.h"
#include "shell/Tip.h"

#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QPointer>

#include <future>

class QAction;
class QActionGroup;
class QMenu;
class QStackedWidget;
class QSvgRenderer;
class QToolBar;

namespace tavix {

// The home picture: a picture file drawn to fill the area, keeping its
// proportions; empty when the file is missing or unreadable. An SVG picture
// is drawn once per size into an image, which later paints reuse.
class HomePicture : public QWidget {
    Q_OBJECT
public:
    explicit HomePicture(QWidget* parent = nullptr);
    ~HomePicture() override;
    // Loads an SVG or raster picture; false (and an empty area) when it cannot.
    bool load(const QString& file);
    bool hasPicture() const;
    const QString& file() const { return file_; }
    // Starts drawing the SVG picture for the area's present size on another
    // thread, so that the first paint at that size only copies it (drawing
    // it takes a few tens of milliseconds). Nothing for other pictures.
    void prepare();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the picture stands in the area, in whole device pixels.
    QRect target() const;

    QString file_;
    QSvgRenderer* svg_ = nullptr;
    QImage image_;
    QImage drawn_;                 // the SVG as last drawn, at its size in device pixels
    std::future<QImage> pending_;  // a drawing started by prepare()
};

// The home picture file of a language.
QString HomePictureFile(int codiceLingua);

class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Builds and loads the window (placement, tip choice, caption, menus,
    // toolbar, language button, home picture).
    explicit MDIForm1(const settings::SettingsStore& store, QWidget* parent = nullptr);
    ~MDIForm1() override;

    // Lays the window out at its size before it is shown, and starts drawing
    // the home picture for it (see HomePicture::prepare).
    void prepareHomePicture();

    // Menus.
    QMenu* mnuFile = nullptr;
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileOpenDXF = nullptr;
    QAction* mnuBatteria = nullptr;
    QAction* mnuFileExit = nullptr;
    QMenu* mnuArchivi = nullptr;
    QAction* mnuModelli = nullptr;
    QAction* mnuRecupera = nullptr;
    QMenu* mnuTools = nullptr;
    QMenu* mnuLingua = nullptr;
    QAction* mnuLing[2] = {nullptr, nullptr};
    QAction* mnuToolEmail = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpContents = nullptr;
    QAction* mnuTip = nullptr;
    QAction* mnuHelpAbout = nullptr;

    // Toolbar and home picture.
    QToolBar* Toolbar1 = nullptr;
    HomePicture* Picture1 = nullptr;
    // The toolbar button of a key ("Nuovo", "Apri", "ApriDXF", "Batteria",
    // "Modelli", "Italiano", "English"); nullptr for any other key.
    QAction* button(const QString& key) const;

    // The open drawing window, if any.
    DrawingWindow* drawingWindow() const { return child_; }
    // The tip window while it is shown.
    frmTip* tipWindow() const { return tip_; }
    // The main menus (shown while no drawing window is open).
    QList<QMenu*> mainMenus() const { return menus_; }

    // Commands, as the menus and the toolbar run them.
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileOpenDXF_Click();
    void mnuBatteria_Click();
    void mnuModelli_Click();
    void mnuRecupera_Click();
    void mnuLing_Click(int index);
    void mnuToolEmail_Click();
    void mnuHelpContents_Click();
    void mnuTip_Click();
    void mnuHelpAbout_Click();
    void Toolbar1_ButtonClick(const QString& key);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void MDIForm_Load();
    void MDIForm_Activate();
    void MDIForm_Unload();
    void buildMenus();
    void buildToolbar();
    void pressLanguageButton();
    void loadHomePicture();
    void showOwnMenus();
    void showTip();
    void apriDisegno(bool dxf);
    void openDrawing(DrawingWindow* window);
    // Makes this the active window and gives the keyboard to the drawing
    // window just opened: to the widget it chose, else to its drawing, else
    // to the window itself.
    void giveKeyboard(DrawingWindow* window);
    void drawingUnloaded(DrawingWindow* window);
    void updateCaption();

    settings::SettingsStore store_;
    bool m_TipVisto = false;
    QStackedWidget* centre_ = nullptr;
    QList<QMenu*> menus_;
    QActionGroup* languages_ = nullptr;
    QHash<QString, QAction*> buttons_;
    QPointer<DrawingWindow> child_;
    QPointer<frmTip> tip_;
};

}  // namespace tavix
