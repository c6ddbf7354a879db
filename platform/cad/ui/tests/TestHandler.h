/*
 * Lets a test drive an engine window with mouse and keys and see which messages come back. The
 * installed handler logs each message other than a text request, then lets the script choose the
 * answer. The fixture builds form, window and document in that order for each test and fixes the
 * view, so that drawing coordinates turn into predictable clicks.
 */
#pragma once
// A message handler that records every message (but the text requests) and
// answers as a test scripts it, and a fixture with one engine window on a
// form, showing drawing units as pixels (x right, y up from the bottom).

#include "platform/cad/Codes.h"
#include "platform/cad/Engine.h"
#include "platform/cad/ui/Chrome.h"
#include "platform/cad/ui/Dialogs.h"
#include "platform/cad/ui/EngineWindow.h"
#include "platform/cad/ui/Snap.h"
#include "platform/cad/vl.h"
#include "tests/support/TestApp.h"

#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace cad::ui::test {

struct Msg {
    int msg, p1, p2;
    double p3, p4;
};

class RecordingHandler {
public:
    std::vector<Msg> log;
    // Runs after its message is logged, so it can count the message it is answering. Without a
    // script the answer is 0.
    std::function<int(const Msg&)> script;
    std::function<int(int id)> texts;  // answers message 1

    void install()
    {
        // The lambda holds this object's address, so the object must stay in place while messages
        // can arrive.
        vlSetMsgHandler([this](int, int m, int p1, int p2, double p3, double p4, const QString*) {
            if (m == msg::GetString)
                return texts ? texts(p1) : 0;
            const Msg x{m, p1, p2, p3, p4};
            log.push_back(x);
            return script ? script(x) : 0;
        });
    }
    std::vector<int> codes() const
    {
        std::vector<int> out;
        for (const Msg& m : log)
            out.push_back(m.msg);
        return out;
    }
    int count(int msg) const
    {
        int n = 0;
        for (const Msg& m : log)
            n += m.msg == msg;
        return n;
    }
};

class EngineFixture : public ::testing::Test {
protected:
    static constexpr int kW = 800, kH = 600;

    void SetUp() override
    {
        tavix::test::app();
        Engine::instance().reset();
        installFrontend();
        form = std::make_unique<QWidget>();
        form->resize(kW, kH);
        int sh = 0;
        vlStatBarCreate(form.get(), sh);
        win = vlWndCreate(form.get(), 0, 0, 0, kW, kH);
        ASSERT_NE(win, nullptr);
        doc = vlFileNew(win, QString());
        EngineWindow::snapModes() = 0;
        // Installed after the window and document exist, so messages sent while creating them are
        // not in the log.
        handler.install();
        form->show();
        // The view centre set next assumes a window of exactly this size.
        win->setGeometry(0, 0, kW, kH);
        resetView();
    }

    void TearDown() override
    {
        setDialogRunner(nullptr);
        // A running command is cancelled while its window and document still exist; the engine and
        // then the form go afterwards.
        if (win->commands().running())
            win->commands().cancel();
        Engine::instance().reset();
        form.reset();
    }

    void resetView()
    {
        ViewTransform v;
        // With the middle at (400, 300) and one pixel per unit, drawing point (340, 450) lies at
        // pixel (340, 150).
        v.centre = {kW / 2.0, kH / 2.0};
        v.scale = 1.0;
        win->setView(v, false);
    }

    // Goes through the window's current view, so clicks still hit their drawing point after a test
    // pans or zooms, rounded to the nearest pixel.
    QPoint at(double x, double y) const { return win->toDevice({x, y}).toPoint(); }
    void click(double x, double y, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseClick(win, b, {}, at(x, y)); }
    void key(Qt::Key k) { QTest::keyClick(win, k); }
    void type(const char* s) { QTest::keyClicks(win, QString::fromLatin1(s)); }
    Document& document() { return *Engine::instance().document(doc); }

    RecordingHandler handler;
    std::unique_ptr<QWidget> form;
    EngineWindow* win = nullptr;
    int doc = 0;
};

}  // namespace cad::ui::test
