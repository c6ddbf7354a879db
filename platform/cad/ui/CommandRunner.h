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

#include <QString>

#include <optional>
#include <vector>

#include "platform/cad/Document.h"
#include "platform/cad/ui/Dialogs.h"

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

private:
    Document* doc() const;
    bool alive(quint64 gen) const { return gen == gen_ && doc() != nullptr; }
    void end();  // 53, 101
    void selectionClick(Vec2 p);
    // The entities a click offers for selection: the one under it, or those
    // of the selection window it completes; none when it starts a window.
    std::optional<std::vector<int>> pickedBy(Vec2 p);
    // Select the candidates the handler lets through (16 for each); -1 when
    // the command or the document went away meanwhile.
    int offerForSelection(const std::vector<int>& cand);
    void completeSelection();
    void afterSelection();
    void pointAccepted(Vec2 p);
    void enterPoint(Vec2 p);
    void runImmediate(int code);
    // One change: an undo step holding the change, the messages it sends and
    // 110.
    template <class F>
    bool change(F f);
    void addEntity(Geometry g);
    std::optional<Geometry> geometryFor(const std::vector<Vec2>& pts, bool preview) const;
    int pointsNeeded() const;
    Vec2 referencePoint(const Entity& e) const;
    void pickCircle(Vec2 p);

    EngineWindow& w_;
    Phase phase_ = Phase::None;
    int code_ = 0;
    quint64 gen_ = 0;
    std::vector<Vec2> pts_;
    std::optional<Vec2> windowStart_;
    std::vector<int> targets_;
    Vec2 base_;
    bool haveBase_ = false;
    QString text_;
    TextParams textParams_;
    int block_ = -1;
    double blockAngle_ = 0, blockSx = 1, blockSy = 1;
};

}  // namespace cad::ui
