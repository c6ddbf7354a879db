#pragma once
// Process-wide engine state behind the vl calls: the open documents and the
// active one, the message handler, the clipboard, the window layer and the
// progress indicator.

#include "platform/cad/Clipboard.h"
#include "platform/cad/Codes.h"
#include "platform/cad/Document.h"
#include "platform/cad/NativeFile.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QWidget;

namespace cad {

class EngineWindow;  // the drawing window widget (window layer)

// Handler: (document, message, p1, p2, p3, p4, text) -> answer; 0 lets the
// engine go on, 1 refuses or marks the message handled.
using MsgHandler = std::function<int(int doc, int msg, int p1, int p2, double p3, double p4, const QString* p5)>;

// Progress shown while the program runs a long loop without processing
// events; the window layer draws it.
class ProgressIndicator {
public:
    virtual ~ProgressIndicator() = default;
    virtual void setRange(int low, int high) = 0;
    virtual void step() = 0;
};

// What the window layer provides. Without one the engine runs headless:
// documents are detached, window calls answer failure, commands only do
// what needs no user.
class Frontend {
public:
    virtual ~Frontend() = default;
    virtual EngineWindow* createWindow(QWidget* parent, int style, int x, int y, int w, int h) = 0;
    virtual void resizeWindow(EngineWindow* w, int x, int y, int width, int height) = 0;
    virtual void windowSize(QWidget* form, int& w, int& h) = 0;
    virtual int createToolBar(QWidget* parent, int id, int x, int y, int sizeA, int sizeB, int& w, int& h) = 0;
    virtual int addToolBarButton(int code) = 0;
    // Enables or disables every button of code on the toolbars of form;
    // answers how many there are.
    virtual int enableToolBarButton(QWidget* /*form*/, int /*code*/, bool /*enabled*/) { return 0; }
    virtual int createStatusBar(QWidget* parent, int& height) = 0;
    virtual void resizeStatusBar() = 0;
    virtual void documentCreated(int doc, EngineWindow* w) = 0;
    virtual void documentDeleted(int doc) = 0;
    virtual void activeDocumentChanged(int doc) = 0;
    virtual void execute(int code) = 0;
    virtual void redraw() = 0;
    virtual void setFocus() = 0;
    virtual std::unique_ptr<ProgressIndicator> createIndicator(EngineWindow* w, const QString& text) = 0;
    // Brings the box of the active page into the view of the window that
    // shows the active document; true when the view changed.
    virtual bool bringIntoView(const Box&) { return false; }
};

class Engine {
public:
    static Engine& instance();

    // ---- documents ----
    int newDocument(EngineWindow* window);  // becomes active; answers its handle (from 1)
    Document* document(int handle);
    Document* active() { return document(active_); }
    int activeHandle() const { return active_; }
    bool setActive(int handle);
    bool deleteDocument(int handle);
    EngineWindow* windowOf(int handle) const;
    std::vector<int> documents() const;

    // ---- messages ----
    void setMsgHandler(MsgHandler h) { handler_ = std::move(h); }
    bool hasMsgHandler() const { return static_cast<bool>(handler_); }
    // Call the handler (0 when there is none). The handler may call the
    // engine again, open dialogs and process events.
    // Documents deleted meanwhile stay valid until the outermost call
    // returns; entity handles and pointers into a document must be looked
    // up again afterwards.
    int notify(int msg, int p1 = 0, int p2 = 0, double p3 = 0, double p4 = 0, const QString* p5 = nullptr);
    int notifyDepth() const { return depth_; }
    // An engine text (ids 19000-19999): asked through msg::GetString, the
    // built-in English text when the handler has none.
    QString text(int id);
    void setReply(const QString& s) { reply_ = s; }

    // ---- shared parts ----
    Clipboard& clipboard() { return clipboard_; }
    Frontend* frontend() const { return frontend_; }
    void setFrontend(Frontend* f) { frontend_ = f; }

    // ---- the polyline being built by vlPolylineBegin / vlVertex ----
    std::vector<Vertex> polyline;
    bool polylineOpen = false;

    // ---- page walk (vlGetEntity) ----
    struct Walk {
        bool selectedOnly = false;
        int cursor = 0;
    };
    Walk walk;

    // ---- progress ----
    std::unique_ptr<ProgressIndicator> indicator;

    // Result of the last vlFileLoad / vlFileSave.
    FileResult lastFile;

    // Forget every document (tests).
    void reset();

private:
    Engine() = default;
    struct Doc {
        std::unique_ptr<Document> doc;
        EngineWindow* window = nullptr;
    };
    std::map<int, Doc> docs_;
    std::vector<std::unique_ptr<Document>> graveyard_;
    int active_ = 0;
    int nextHandle_ = 1;
    MsgHandler handler_;
    int depth_ = 0;
    QString reply_;
    Clipboard clipboard_;
    Frontend* frontend_ = nullptr;
};

}  // namespace cad
