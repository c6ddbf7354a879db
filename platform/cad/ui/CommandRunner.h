#pragma once
// The interactive commands of a drawing window and the messages they send to
// the program's handler. One command runs at a time; it asks for a selection,
// points or a dialog, and tells the handler about every step:
//   100 before it runs (answer 1: it does not run), 52 when it opens,
//   43 for every point entered (answer 1: the point is refused),
//   16 before an entity joins a selection, 45 when a selection phase ends,
//   14 for each new entity, 15/20/21/22/26 before an entity is erased,
//   copied, moved, rotated or exploded, 27 before a property dialog,
//   110 after every change, 53 and 101 when it ends.
// The handler may call the engine, open modal dialogs and process events in
// any of these; the runner re-checks its state after each call.
// The runner keeps this protocol and the input loop; what each command does
// lives in its own object (Command.h), made by code for every run.

#include "platform/cad/Document.h"
#include "platform/cad/ui/Command.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace cad {
class EngineWindow;
}

namespace cad::ui {

struct ViewTransform;

class CommandRunner {
public:
    enum class Phase { None, Select, Point };

    explicit CommandRunner(EngineWindow& w) : w_(w) {}

    // Start a command by its code, as a toolbar button or vlExecute does.
    void execute(int code);
    bool running() const { return phase_ != Phase::None; }
    int code() const { return code_; }
    Phase phase() const { return phase_; }

    // User input, already snapped.
    void click(Vec2 p);
    void typedPoint(Vec2 p);
    bool typedValue(double v);  // an angle where one is asked; false otherwise
    void finish();              // Enter, Space or the right button
    void cancel();              // Esc
    // Drop the command without a message: the program took its document
    // away through a call, and calls never send messages.
    void abandon();

    // The point the next one relates to (typed relative input, polar snap).
    std::optional<Vec2> lastPoint() const;
    bool wantsPoint() const { return phase_ == Phase::Point; }
    bool selecting() const { return phase_ == Phase::Select || (phase_ == Phase::None && windowStart_); }
    std::optional<Vec2> selectionWindowStart() const { return windowStart_; }
    QString prompt() const;
    // Rubber band of the command at the cursor.
    void paintPreview(QPainter& p, const ViewTransform& v, Vec2 cursor) const;

    // Clicks outside any command select entities (16 for each).
    void idleClick(Vec2 p);
    // A message to the handler, with this window's document active.
    int notify(int msg, int p1 = 0, int p2 = 0, double p3 = 0, double p4 = 0);

    // ---- for the commands (Command.h) ----
    EngineWindow& window() const { return w_; }
    Document* doc() const;
    // Changes with every start, end and abandonment of a command: a command
    // that called the handler goes on only while alive(the value before).
    quint64 generation() const { return gen_; }
    bool alive(quint64 gen) const { return gen == gen_ && doc() != nullptr; }
    void end();  // 53, 101
    // A point entered: 43, then the command's point() unless refused.
    void enterPoint(Vec2 p);
    // One change: an undo step holding the change, the messages it sends and
    // 110.
    bool change(const std::function<void()>& f);
    // One change that calls f for each target while the command lives.
    bool changeTargets(const std::function<void(int handle)>& f);
    // Add an entity in a change of its own (14), with the current text or
    // dimension style.
    void addEntity(Geometry g);
    // The selection a selection command works on, in page-walk order.
    const std::vector<int>& targets() const { return targets_; }
    void setTargets(std::vector<int> t) { targets_ = std::move(t); }
    void deselectAll();
    void refreshPrompt();

private:
    void selectionClick(Vec2 p);
    // The entities a click offers for selection: the one under it, or those
    // of the selection window it completes; none when it starts a window.
    std::optional<std::vector<int>> pickedBy(Vec2 p);
    // Select the candidates the handler lets through (16 for each); -1 when
    // the command or the document went away meanwhile.
    int offerForSelection(const std::vector<int>& cand);
    void completeSelection();
    void afterSelection();
    void stop();  // back to no command, no message

    EngineWindow& w_;
    Phase phase_ = Phase::None;
    int code_ = 0;
    quint64 gen_ = 0;
    // The running command; callers hold a copy while they call into it, as
    // the handler may start another meanwhile.
    CommandPtr cmd_;
    std::optional<Vec2> windowStart_;
    std::vector<int> targets_;
};

}  // namespace cad::ui
