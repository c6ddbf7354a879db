#pragma once
// A window layer that shows nothing: every call succeeds without a window,
// toolbar or indicator. Test doubles derive from it and override only what
// they record.

#include "platform/cad/Engine.h"

#include <memory>

namespace tavix::test {

struct FrontendMuto : cad::Frontend {
    cad::EngineWindow* createWindow(QWidget*, int, int, int, int, int) override { return nullptr; }
    void resizeWindow(cad::EngineWindow*, int, int, int, int) override {}
    void windowSize(QWidget*, int& w, int& h) override { w = h = 0; }
    int createToolBar(QWidget*, int, int, int, int, int, int& w, int& h) override
    {
        w = h = 0;
        return 0;
    }
    int addToolBarButton(int) override { return 0; }
    int createStatusBar(QWidget*, int& h) override
    {
        h = 0;
        return 0;
    }
    void resizeStatusBar() override {}
    void documentCreated(int, cad::EngineWindow*) override {}
    void documentDeleted(int) override {}
    void activeDocumentChanged(int) override {}
    void execute(int) override {}
    void redraw() override {}
    void setFocus() override {}
    std::unique_ptr<cad::ProgressIndicator> createIndicator(cad::EngineWindow*, const QString&) override
    {
        return nullptr;
    }
};

}  // namespace tavix::test
