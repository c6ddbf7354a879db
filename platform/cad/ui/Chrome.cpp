/*
 * Turns the engine's front-end calls into Qt widgets and routes button presses back to the engine
 * windows. One UiFrontend, made by installFrontend(), keeps a Host per form with its toolbars and
 * status bar, and places them again when the form is resized. A button's command goes to an engine
 * window on the same form, or else to the active document's window. Call order matters for
 * buttons: one joins the toolbar made in the same turn of the event loop, or waits for the next
 * toolbar. Widgets are held through QPointer because their Qt parents may delete them first.
 */
#include "platform/cad/ui/Chrome.h"

#include "platform/cad/Codes.h"
#include "platform/cad/Engine.h"
#include "platform/cad/EngineTexts.h"
#include "platform/cad/ui/EngineWindow.h"
#include "platform/cad/ui/Snap.h"

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>

#include <map>
#include <vector>

// Resources of a static library are registered by hand.
static void initIconResources()
{
    // The macro declares a function in the scope where it is used, so it must be expanded outside
    // any namespace; hence this wrapper above cad::ui.
    Q_INIT_RESOURCE(icons);
}

namespace cad::ui {

// ---------------------------------------------------------------- status bar

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    prompt_ = new QLabel;
    prompt_->setObjectName(QStringLiteral("prompt"));
    typed_ = new QLabel;
    typed_->setObjectName(QStringLiteral("typed"));
    typed_->setMinimumWidth(80);
    coords_ = new QLabel;
    coords_->setObjectName(QStringLiteral("coordinates"));
    coords_->setMinimumWidth(190);
    coords_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    progressText_ = new QLabel;
    progress_ = new QProgressBar;
    progress_->setMaximumWidth(220);
    progress_->setTextVisible(false);
    progressText_->hide();
    progress_->hide();
    // The stretch of 1 gives the prompt all spare width, so the other fields keep their own size;
    // the coordinates are a permanent widget and stay at the right end.
    addWidget(prompt_, 1);
    addWidget(typed_);
    addWidget(progressText_);
    addWidget(progress_);
    addPermanentWidget(coords_);
}

void StatusBar::setPrompt(const QString& s)
{
    prompt_->setText(s);
}
void StatusBar::setTyped(const QString& s)
{
    typed_->setText(s);
}
void StatusBar::setCoordinates(double x, double y)
{
    // Two fixed decimals, so x = 12.5 and y = -3 read "X 12.50   Y -3.00 mm".
    coords_->setText(QStringLiteral("X %1   Y %2 mm").arg(x, 0, 'f', 2).arg(y, 0, 'f', 2));
}
QString StatusBar::promptText() const
{
    return prompt_->text();
}
QString StatusBar::coordinatesText() const
{
    return coords_->text();
}

void StatusBar::startProgress(const QString& text)
{
    progressText_->setText(text);
    progressText_->show();
    progress_->setRange(0, 100);
    progress_->setValue(0);
    // Matches the value 0 just set, so steps that still show 0 percent are not painted again.
    paintedPercent_ = 0;
    progress_->show();
    // repaint() draws at once, where update() would wait for an event loop that does not run
    // during the work.
    repaint();
}

void StatusBar::setProgressRange(int low, int high)
{
    // A reversed range is accepted: (10, 0) becomes 0 to 10.
    if (high < low)
        std::swap(low, high);
    progress_->setRange(low, high);
    progress_->setValue(low);
    paintedPercent_ = percentShown();
    progress_->repaint();
}

int StatusBar::percentShown() const
{
    // Computed in 64 bits because the span of two ints, and the product with 100 below, can exceed
    // an int. For the range 10 to 60 at value 35 this gives 25 * 100 / 50 = 50. An empty range
    // counts as finished, which also avoids dividing by zero.
    const qint64 span = qint64(progress_->maximum()) - progress_->minimum();
    if (span <= 0)
        return 100;
    return static_cast<int>((qint64(progress_->value()) - progress_->minimum()) * 100 / span);
}

void StatusBar::stepProgress()
{
    // Steps past the maximum are ignored. With a range of 0 to 1000 only every tenth step changes
    // the percentage, so a thousand steps reach the repaint below a hundred times.
    if (progress_->value() < progress_->maximum())
        progress_->setValue(progress_->value() + 1);
    // Painted now: the program's loop processes no events meanwhile.
    const int percent = percentShown();
    if (percent == paintedPercent_)
        return;
    paintedPercent_ = percent;
    progress_->repaint();
}

void StatusBar::stopProgress()
{
    progress_->hide();
    progressText_->hide();
    progressText_->clear();
}

QString iconPath(int code)
{
    return QStringLiteral(":/cad/icons/%1.svg").arg(code);
}

namespace {

constexpr int kIconSize = 20;

// Everything the window layer made for one form.
struct Host {
    // The map in UiFrontend is keyed by the raw form pointer; this guarded copy is what layout()
    // tests before it touches the form.
    QPointer<QWidget> form;
    struct Bar {
        QPointer<QToolBar> bar;
        // The position as requested, not as placed: layout() starts from it on each resize. A
        // negative sizeA means the bar stretches to the right edge of the form.
        int x, y, sizeA;
    };
    std::vector<Bar> bars;
    QPointer<StatusBar> status;
};

// Ties the progress display to the lifetime of an object: createIndicator() starts the display,
// and destroying the indicator hides it. If the status bar is deleted first, the guarded pointer
// turns null and the calls do nothing.
class ProgressInStatusBar : public ProgressIndicator {
public:
    explicit ProgressInStatusBar(StatusBar* s) : s_(s) {}
    ~ProgressInStatusBar() override
    {
        if (s_)
            s_->stopProgress();
    }
    void setRange(int low, int high) override
    {
        if (s_)
            s_->setProgressRange(low, high);
    }
    void step() override
    {
        if (s_)
            s_->stepProgress();
    }

private:
    QPointer<StatusBar> s_;
};

class UiFrontend : public QObject, public Frontend {
public:
    std::map<QWidget*, Host> hosts;
    QPointer<QToolBar> lastBar;
    bool setupOpen = false;           // the last toolbar was created in this turn of the event loop
    std::vector<int> pendingButtons;  // given before their toolbar exists
    std::vector<QPointer<EngineWindow>> windows;

    // Finds the form's record or makes it on first use. The event filter and the destroyed
    // connection are set up only when the record is made, so a form is never watched twice.
    // References into a std::map stay valid while other forms are added, so callers may hold the
    // result.
    Host& host(QWidget* form)
    {
        auto it = hosts.find(form);
        if (it == hosts.end()) {
            it = hosts.emplace(form, Host{}).first;
            it->second.form = form;
            form->installEventFilter(this);
            // When destroyed is emitted the widget part of the form is already gone, so the
            // pointer serves only as a key here and is not dereferenced.
            QObject::connect(form, &QObject::destroyed, this, [this, form] { hosts.erase(form); });
        }
        return it->second;
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Resize) {
            auto it = hosts.find(static_cast<QWidget*>(o));
            if (it != hosts.end())
                layout(it->second);
        }
        // False lets the form handle the event itself as well.
        return false;
    }

    static int rowHeight() { return kIconSize + 10; }

    // Places the bars in order of creation, then the status bar. Take a form 300 wide and two bars
    // at y = 0 asking for x = 0 and x = 50: if the first is 120 wide, the second starts at 120,
    // and with a negative sizeA it gets the remaining 180.
    void layout(Host& h)
    {
        if (!h.form)
            return;
        // Toolbars keep their row; on a row each starts where the previous ends.
        std::map<int, int> rowEnd;
        for (Host::Bar& b : h.bars) {
            if (!b.bar)
                continue;
            // A row is the set of bars with exactly the same y. A new row's end starts at 0, so a
            // negative x is moved to the left edge.
            int& end = rowEnd[b.y];
            const int x = std::max(b.x, end);
            int w = b.bar->sizeHint().width();
            if (b.sizeA < 0)
                w = std::max(w, h.form->width() - x);
            // A row wider than the form: the bar keeps to the space left and
            // shows its overflow button for the buttons that do not fit.
            w = std::min(w, std::max(h.form->width() - x, rowHeight()));
            b.bar->setGeometry(x, b.y, w, rowHeight());
            end = x + w;
        }
        if (h.status) {
            const int sh = h.status->sizeHint().height();
            h.status->setGeometry(0, h.form->height() - sh, h.form->width(), sh);
        }
    }

    void relayoutOf(QToolBar* bar)
    {
        for (auto& [form, h] : hosts)
            for (const Host::Bar& b : h.bars)
                if (b.bar == bar)
                    layout(h);
    }

    EngineWindow* createWindow(QWidget* parent, int style, int x, int y, int w, int h) override
    {
        auto* win = new EngineWindow(parent);
        win->setFramed(style == 13);  // the model editor's window has a border
        // At least 16 by 16, whatever size was asked for.
        win->setGeometry(x, y, std::max(w, 16), std::max(h, 16));
        // Registers the parent even if it never gets a toolbar or status bar.
        if (parent)
            host(parent);
        win->show();
        windows.emplace_back(win);
        return win;
    }

    void resizeWindow(EngineWindow* w, int x, int y, int width, int height) override
    {
        if (w && width > 0 && height > 0)
            w->setGeometry(x, y, width, height);
    }

    void windowSize(QWidget* form, int& w, int& h) override
    {
        // A minimized form reports 0 by 0, which callers test before they lay out their windows.
        if (!form || form->isMinimized()) {
            w = h = 0;
            return;
        }
        w = form->width();
        h = form->height();
    }

    void addButton(QToolBar* bar, int code)
    {
        // Code 0 stands for a separator, not for a command.
        if (code == 0) {
            bar->addSeparator();
            return;
        }
        QAction* a = bar->addAction(QIcon(iconPath(code)), QString());
        a->setData(code);
        a->setObjectName(QStringLiteral("cmd%1").arg(code));
        const QString tip = Engine::instance().text(commandTextId(code));
        a->setToolTip(tip);
        // A command without a text in the engine shows its number instead.
        a->setText(tip.isEmpty() ? QString::number(code) : tip);
        if (code >= cmd::SnapFirst && code <= cmd::SnapLast) {
            a->setCheckable(true);
            syncSnap(a);
        }
        // The lambda holds a guarded pointer to the bar, and the bar is also the context of the
        // connection, so deleting the bar ends the connection.
        QPointer<QToolBar> owner(bar);
        QObject::connect(a, &QAction::triggered, bar, [this, owner, code] {
            EngineWindow* w = windowFor(owner ? owner->parentWidget() : nullptr);
            // Snap modes are shared by the windows, so they can be switched even with no window to
            // run the command; other codes are then dropped.
            if (w)
                w->execute(code);
            else if (code >= cmd::SnapFirst && code <= cmd::SnapLast) {
                unsigned& m = EngineWindow::snapModes();
                // Exclusive or flips just this mode's bit: modes 5 with bit 4 become 1, and
                // pressing again gives 5. SnapOff clears them all.
                m = code == cmd::SnapOff ? 0u : m ^ snapModeOfCode(code);
                syncSnapButtons();
            }
        });
        // The new button changes the bar's size hint, and with it the start of later bars on the
        // row.
        relayoutOf(bar);
    }

    static void syncSnap(QAction* a)
    {
        const int code = a->data().toInt();
        const unsigned m = EngineWindow::snapModes();
        // SnapOff is checked exactly when no mode is on. setChecked() does not emit triggered, so
        // syncing never runs the command.
        a->setChecked(code == cmd::SnapOff ? m == 0 : (m & snapModeOfCode(code)) != 0);
    }

    // Of several windows on one form the one created last wins.
    EngineWindow* windowFor(QWidget* form)
    {
        EngineWindow* found = nullptr;
        for (const auto& w : windows)
            if (w && w->parentWidget() == form)
                found = w;
        if (!found)
            found = windowOf(Engine::instance().activeHandle());
        return found;
    }

    EngineWindow* windowOf(int doc) { return Engine::instance().windowOf(doc); }

    int createToolBar(QWidget* parent, int id, int x, int y, int sizeA, int sizeB, int& w, int& h) override
    {
        if (!parent)
            return -1;
        auto* bar = new QToolBar(parent);
        bar->setObjectName(QStringLiteral("toolbar%1").arg(id));
        bar->setIconSize(QSize(kIconSize, kIconSize));
        bar->setMovable(false);
        bar->setFloatable(false);
        Host& hs = host(parent);
        hs.bars.push_back({bar, x, y, sizeA});
        bar->show();
        w = sizeA > 0 ? sizeA : std::max(0, parent->width() - x);
        h = std::max(sizeB, rowHeight());
        lastBar = bar;
        setupOpen = true;
        QTimer::singleShot(0, this, [this] { setupOpen = false; });
        // Taken out of the member before the buttons are added; the clear() afterwards is needed
        // because a moved-from vector has no specified content.
        const std::vector<int> pending = std::move(pendingButtons);
        pendingButtons.clear();
        for (int code : pending)
            addButton(bar, code);
        layout(hs);
        return 1;
    }

    int addToolBarButton(int code) override
    {
        // To the toolbar just created for the form being set up; buttons given
        // before their toolbar exists wait for the next one.
        if (lastBar && setupOpen) {
            addButton(lastBar, code);
            return 1;
        }
        pendingButtons.push_back(code);
        return 1;
    }

    int enableToolBarButton(QWidget* form, int code, bool enabled) override
    {
        auto it = hosts.find(form);
        if (it == hosts.end())
            return 0;
        int n = 0;
        for (const Host::Bar& b : it->second.bars)
            if (b.bar)
                for (QAction* a : b.bar->actions())
                    if (a->data().toInt() == code && !a->isSeparator()) {
                        a->setEnabled(enabled);
                        ++n;
                    }
        return n;
    }

    int createStatusBar(QWidget* parent, int& height) override
    {
        height = 0;
        if (!parent)
            return -1;
        Host& hs = host(parent);
        // A second call for the same form reuses its status bar.
        if (!hs.status)
            hs.status = new StatusBar(parent);
        hs.status->show();
        height = hs.status->sizeHint().height();
        layout(hs);
        return 1;
    }

    void resizeStatusBar() override
    {
        for (auto& [form, h] : hosts)
            layout(h);
    }

    void documentCreated(int doc, EngineWindow* w) override
    {
        if (w)
            w->showDocument(doc);
    }
    void documentDeleted(int doc) override
    {
        for (const auto& w : windows)
            if (w)
                w->documentGone(doc);
    }
    void activeDocumentChanged(int doc) override
    {
        if (EngineWindow* w = windowOf(doc))
            w->showDocument(doc);
    }
    void execute(int code) override
    {
        // Commands act on the active document, in the window that shows it.
        Engine& e = Engine::instance();
        if (EngineWindow* w = windowOf(e.activeHandle())) {
            w->execute(code);
            return;
        }
        // A document without a window: only what needs no window.
        if (Document* d = e.active()) {
            if (code == cmd::Undo)
                d->undo();
            if (code == cmd::Redo)
                d->redo();
        }
    }
    void redraw() override
    {
        for (const auto& w : windows)
            if (w)
                w->invalidate();
    }
    void setFocus() override
    {
        if (EngineWindow* w = windowOf(Engine::instance().activeHandle()))
            w->setFocus();
    }
    bool bringIntoView(const Box& b) override
    {
        EngineWindow* w = windowOf(Engine::instance().activeHandle());
        return w && w->bringIntoView(b);
    }
    std::unique_ptr<ProgressIndicator> createIndicator(EngineWindow* w, const QString& text) override
    {
        StatusBar* s = w ? statusBarOf(w->parentWidget()) : nullptr;
        // Without a status bar on the window's form there is no indicator, and the caller gets
        // null.
        if (!s)
            return nullptr;
        s->startProgress(text);
        return std::make_unique<ProgressInStatusBar>(s);
    }
};

// Returns a reference to the pointer so that installFrontend() can set it; it is null until then,
// which the free functions below check for.
UiFrontend*& instance()
{
    static UiFrontend* f = nullptr;
    return f;
}

}  // namespace

void installFrontend()
{
    if (!instance()) {
        initIconResources();
        instance() = new UiFrontend;
    }
    // Again after someone took it away (tests run headless in between).
    if (Engine::instance().frontend() != instance())
        Engine::instance().setFrontend(instance());
}

StatusBar* statusBarOf(QWidget* form)
{
    if (!instance() || !form)
        return nullptr;
    auto it = instance()->hosts.find(form);
    return it == instance()->hosts.end() ? nullptr : it->second.status.data();
}

QList<QToolBar*> toolBarsOf(QWidget* form)
{
    QList<QToolBar*> out;
    if (!instance() || !form)
        return out;
    auto it = instance()->hosts.find(form);
    if (it == instance()->hosts.end())
        return out;
    for (const Host::Bar& b : it->second.bars)
        if (b.bar)
            out << b.bar;
    return out;
}

void syncSnapButtons()
{
    if (!instance())
        return;
    for (auto& [form, h] : instance()->hosts)
        for (const Host::Bar& b : h.bars)
            if (b.bar)
                for (QAction* a : b.bar->actions())
                    if (a->isCheckable())
                        UiFrontend::syncSnap(a);
}

}  // namespace cad::ui
