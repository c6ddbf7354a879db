/*
 * Runs the commands of one drawing window and exchanges messages with the program's handler.
 * execute() asks the handler, makes the command and leads it through an optional selection phase
 * and a point phase, until end(), cancel() or abandon() stops it. Clicks, typed input and finish()
 * are sent on according to phase_. Since a handler may end the run or delete the document during a
 * notification, methods note gen_ beforehand and return if alive() then says the run is gone.
 */
#include "platform/cad/ui/CommandRunner.h"

#include "platform/cad/Codes.h"
#include "platform/cad/Engine.h"
#include "platform/cad/EngineTexts.h"
#include "platform/cad/UndoStep.h"
#include "platform/cad/ui/EngineWindow.h"
#include "platform/cad/ui/Renderer.h"
#include "platform/cad/ui/SpatialIndex.h"
#include "platform/cad/ui/UiTexts.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace cad::ui {

namespace {

Engine& E()
{
    return Engine::instance();
}

}  // namespace

Document* CommandRunner::doc() const
{
    return E().document(w_.document());
}

int CommandRunner::notify(int msg, int p1, int p2, double p3, double p4)
{
    // The program's calls made from inside the handler act on the active
    // document: make it the one this window shows.
    if (w_.document() && E().activeHandle() != w_.document())
        E().setActive(w_.document());
    return E().notify(msg, p1, p2, p3, p4);
}

bool CommandRunner::change(const std::function<void()>& f)
{
    if (!doc())
        return false;
    {
        // The step stays open through the DwgUpdate message and closes before the window is
        // updated.
        const UndoStep step(w_.document());
        f();
        notify(msg::DwgUpdate);
    }
    w_.update();
    return true;
}

bool CommandRunner::changeTargets(const std::function<void(int)>& f)
{
    const quint64 gen = gen_;
    // A copy, because stop() clears targets_ if the run ends while f is at work.
    const std::vector<int> targets = targets_;
    return change([&] {
        for (int h : targets) {
            if (!alive(gen))
                return;
            f(h);
        }
    });
}

void CommandRunner::addEntity(Geometry g)
{
    change([&] {
        Document* d = doc();
        // Texts and dimensions get the document's current style here, so commands need not set it.
        if (auto* t = std::get_if<TextEnt>(&g))
            t->styleId = d->state().curTextStyle;
        if (auto* dm = std::get_if<DimEnt>(&g))
            dm->styleId = d->state().curDimStyle;
        const int h = d->add(std::move(g));
        if (h > 0)
            notify(msg::EntAdd, static_cast<int>(d->entity(h)->kind()), h);
    });
}

void CommandRunner::deselectAll()
{
    if (Document* d = doc())
        d->selectAllOnPage(false);
}

void CommandRunner::refreshPrompt()
{
    w_.refreshPrompt();
}

// ---------------------------------------------------------------- starting

void CommandRunner::execute(int code)
{
    Document* d = doc();
    // View commands never disturb a running command and send nothing.
    switch (code) {
    case cmd::ZoomAll: w_.zoomAll(); return;
    case cmd::ZoomIn: w_.zoomIn(); return;
    case cmd::ZoomOut: w_.zoomOut(); return;
    case cmd::ZoomPrevious: w_.zoomPrevious(); return;
    case cmd::ZoomWindow:
    case cmd::Pan: w_.startTransparent(code); return;
    case cmd::DocumentClosed: return;
    default: break;
    }
    if (code >= cmd::SnapFirst && code <= cmd::SnapLast) {
        w_.toggleSnap(code);
        return;
    }
    if (!d)
        return;
    // The timer delays the whole call, so the checks above run again later; the guarded pointer
    // covers a window deleted in the meantime.
    if (E().notifyDepth() > 0) {
        // Started from inside a handler call: begin once the call returns.
        QPointer<EngineWindow> w(&w_);
        QTimer::singleShot(0, &w_, [w, code] {
            if (w)
                w->commands().execute(code);
        });
        return;
    }
    const CommandPtr c = makeCommand(code);
    // Undo or redo during a running command is dropped, while other commands cancel the running
    // one first.
    if (c && c->waitsForRunningCommand() && running())
        return;
    if (running())
        cancel();
    // A new number for each run makes generations noted by earlier runs outdated.
    const quint64 gen = ++gen_;
    code_ = code;
    const int answer = notify(msg::Execute, code, 0);
    // The answer 1 refuses the command. Nothing but code_ and gen_ has been set by then, so there
    // is nothing to undo.
    if (!alive(gen) || answer == 1)
        return;
    // Anything without a command (the window's own New, Open, Save)
    // belongs to the program, which answered 100.
    if (!c)
        return;
    if (c->start() == Command::Start::Immediate) {
        c->run(*this, code);
        return;
    }
    cmd_ = c;
    phase_ = Phase::Point;  // running from here on
    targets_.clear();
    windowStart_.reset();
    if (c->start() == Command::Start::Points) {
        notify(msg::CmdOpen, code);
        if (!alive(gen))
            return;
        if (!c->open(*this))
            return;
        w_.refreshPrompt();
        return;
    }
    // The editing commands go straight to their selection.
    if (doc()->selectionCount() > 0) {
        afterSelection();
    } else {
        phase_ = Phase::Select;
        w_.refreshPrompt();
    }
}

void CommandRunner::stop()
{
    phase_ = Phase::None;
    targets_.clear();
    windowStart_.reset();
    // Marks the run as over for callers further up the stack that hold the old generation. cmd_
    // stays set, so phase_ must be tested before it is used.
    ++gen_;
}

void CommandRunner::end()
{
    const int code = code_;
    // Stopped before the messages go out, so the handler already finds no command running.
    stop();
    const quint64 gen = gen_;
    w_.refreshPrompt();
    w_.update();
    notify(msg::CmdClose, code);
    // If the handler started or stopped something during CmdClose, Executed is not sent.
    if (gen != gen_)
        return;
    notify(msg::Executed, code);
}

// Stops without clearing the selection or sending CmdClose and Executed.
void CommandRunner::abandon()
{
    stop();
    w_.refreshPrompt();
}

void CommandRunner::cancel()
{
    if (!running()) {
        windowStart_.reset();
        if (Document* d = doc(); d && d->selectionCount()) {
            d->selectAllOnPage(false);
            w_.update();
        }
        return;
    }
    // Only commands that work on a selection clear it; cancelling a points command leaves the
    // user's selection alone.
    if (Document* d = doc(); d && (phase_ == Phase::Select || !targets_.empty())) {
        d->selectAllOnPage(false);
        w_.update();
    }
    end();
}

// ---------------------------------------------------------------- selection

std::optional<std::vector<int>> CommandRunner::pickedBy(Vec2 p)
{
    Document* d = doc();
    if (const int h = pickEntity(*d, w_.index(), p, w_.pickTolerance()))
        return std::vector<int>{h};
    // The first click on empty space only sets a corner. No value tells the caller to wait, unlike
    // an empty list, which means the window caught nothing.
    if (!windowStart_) {
        windowStart_ = p;
        w_.update();
        return std::nullopt;
    }
    Box b;
    b.add(*windowStart_);
    b.add(p);
    // Drawn to the left the window also takes what it crosses.
    const bool crossing = p.x < windowStart_->x;
    windowStart_.reset();
    return entitiesInBox(*d, w_.index(), b, crossing);
}

// Returns how many entities were added, or -1 if the run went away. Entities already selected are
// skipped without asking the handler.
int CommandRunner::offerForSelection(const std::vector<int>& cand)
{
    const quint64 gen = gen_;
    int added = 0;
    for (int e : cand) {
        if (!doc()->isValid(e) || doc()->isSelected(e))
            continue;
        const int answer = notify(msg::EntSelect, 0, e);
        if (!alive(gen))
            return -1;
        // Tested again because the handler may have erased the entity while it was asked.
        if (answer == 0 && doc()->isValid(e)) {
            doc()->select(e, true);
            ++added;
        }
    }
    return added;
}

void CommandRunner::idleClick(Vec2 p)
{
    if (!doc())
        return;
    if (auto cand = pickedBy(p)) {
        if (offerForSelection(*cand) < 0)
            return;
    }
    w_.update();
}

void CommandRunner::selectionClick(Vec2 p)
{
    const quint64 gen = gen_;
    // This copy keeps the command object alive to the end of the method, even if cmd_ is replaced
    // meanwhile.
    const CommandPtr c = cmd_;
    if (notify(msg::LButtonDown, 0, 0, p.x, p.y) == 1 || !alive(gen))
        return;
    const auto cand = pickedBy(p);
    if (!cand)
        return;
    const int added = offerForSelection(*cand);
    if (added < 0)
        return;
    w_.update();
    if (added > 0 && c->picksOne())
        completeSelection();
}

void CommandRunner::completeSelection()
{
    const quint64 gen = gen_;
    windowStart_.reset();
    const int answer = notify(msg::RButtonDown);
    if (!alive(gen))
        return;
    w_.update();
    // The handler can refuse the selection with 1; an empty selection also ends the command.
    if (answer == 1 || doc()->selectionCount() == 0) {
        end();
        return;
    }
    afterSelection();
}

void CommandRunner::afterSelection()
{
    const CommandPtr c = cmd_;
    targets_ = doc()->selection();
    std::sort(targets_.begin(), targets_.end());  // page-walk order
    phase_ = Phase::Point;
    c->selected(*this);
}

// ---------------------------------------------------------------- points

void CommandRunner::click(Vec2 p)
{
    if (phase_ == Phase::Select) {
        selectionClick(p);
        return;
    }
    if (phase_ != Phase::Point)
        return;
    const CommandPtr c = cmd_;
    c->click(*this, p);
}

void CommandRunner::typedPoint(Vec2 p)
{
    if (phase_ == Phase::Point)
        enterPoint(p);
}

bool CommandRunner::typedValue(double v)
{
    if (phase_ != Phase::Point)
        return false;
    const CommandPtr c = cmd_;
    return c->typedValue(*this, v);
}

void CommandRunner::enterPoint(Vec2 p)
{
    const quint64 gen = gen_;
    const CommandPtr c = cmd_;
    const int answer = notify(msg::LButtonDown, 0, 0, p.x, p.y);
    if (!alive(gen))
        return;
    if (answer == 1) {  // refused: say so, and wait for another point
        w_.pointRefused();
        return;
    }
    c->point(*this, p);
}

void CommandRunner::finish()
{
    if (phase_ == Phase::Select) {
        completeSelection();
        return;
    }
    if (phase_ != Phase::Point)
        return;
    const quint64 gen = gen_;
    const CommandPtr c = cmd_;
    c->finish(*this);
    // The command may have ended itself in finish(); a second end() would repeat the closing
    // messages.
    if (!alive(gen))
        return;
    if (!targets_.empty())
        doc()->selectAllOnPage(false);
    end();
}

std::optional<Vec2> CommandRunner::lastPoint() const
{
    if (phase_ != Phase::Point)
        return std::nullopt;
    return cmd_->lastPoint();
}

// ---------------------------------------------------------------- prompts and previews

QString CommandRunner::prompt() const
{
    if (phase_ == Phase::Select)
        return uiText(cad::text::SelectObjects);
    if (phase_ != Phase::Point)
        return QString();
    const int id = cmd_->prompt();
    return id ? uiText(id) : QString();
}

void CommandRunner::paintPreview(QPainter& p, const ViewTransform& v, Vec2 cursor) const
{
    Document* d = doc();
    if (!d || phase_ != Phase::Point)
        return;
    const std::vector<Entity> tmp = cmd_->preview(*d, *this, cursor);
    if (tmp.empty())
        return;
    Renderer r(*d);
    const QColor rubber(0, 150, 80);
    // Pointers into tmp, which must not change until the painting is done.
    std::vector<const Entity*> ptrs;
    for (const Entity& e : tmp)
        ptrs.push_back(&e);
    r.paintEntities(p, v, ptrs, rubber, 1.0, Qt::DashLine);
}

}  // namespace cad::ui
