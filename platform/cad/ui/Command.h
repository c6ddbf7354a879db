#pragma once
// One interactive command of a drawing window: its steps and prompts, the
// points it needs, its rubber band and what it makes. The runner
// (CommandRunner) owns the message protocol and the input loop and makes a
// fresh command object for every run; the object keeps the state of that
// run. Commands are registered by code in CommandRegistry.cpp: adding one
// is adding its file under commands/ and its line there.
//
// Every call into a command may reach the program's handler (through the
// runner's notify, change or a dialog); the handler may end the command or
// delete the document. A command therefore takes the runner's generation
// before such a call and returns at once when alive(gen) is false after it.

#include "platform/cad/Entity.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace cad {
class Document;
}

namespace cad::ui {

class CommandRunner;

class Command {
public:
    // How a run begins once the handler let it run (msg::Execute):
    //   Immediate: run() does everything at once, ending with msg::Executed;
    //   Points:    announced (msg::CmdOpen), then start(), then points;
    //   Selection: not announced; the selection first, then selected().
    enum class Start { Immediate, Points, Selection };

    virtual ~Command() = default;
    virtual Start start() const = 0;
    // Undo and redo wait until a running command ends instead of
    // cancelling it.
    virtual bool waitsForRunningCommand() const { return false; }

    // Immediate commands.
    virtual void run(CommandRunner&, int /*code*/) {}

    // Points commands: after the announcement, before the first point (a
    // dialog, say). False when the command ended or went away meanwhile.
    virtual bool open(CommandRunner&) { return true; }

    // Selection commands.
    // True for a command that works on one entity: the first pick ends the
    // selection.
    virtual bool picksOne() const { return false; }
    // The selection ended with entities selected; CommandRunner::targets()
    // holds them in page-walk order. By default the command goes on to ask
    // for its points.
    virtual void selected(CommandRunner& r);

    // Input in the point phase. click() is a click in the drawing, point()
    // a point the handler accepted (msg::LButtonDown answered 0).
    virtual void click(CommandRunner& r, Vec2 p);
    virtual void point(CommandRunner&, Vec2) {}
    // A typed number where the command asks for one (an angle); false when
    // it asks for none.
    virtual bool typedValue(CommandRunner&, double) { return false; }
    // Enter, Space or the right button, before the runner ends the command.
    virtual void finish(CommandRunner&) {}

    // The prompt of the current step (a text id of cad::text or
    // cad::ui::text), 0 for none.
    virtual int prompt() const { return 0; }
    // The point the next one relates to (typed relative input, polar snap).
    virtual std::optional<Vec2> lastPoint() const { return std::nullopt; }
    // The rubber band with the cursor at `cursor`; none by default.
    virtual std::vector<Entity> preview(const Document&, const CommandRunner&, Vec2) const { return {}; }
};

using CommandPtr = std::shared_ptr<Command>;

// A fresh command for `code`, or null for a code no command of the window
// runs (the program's own New, Open, Save).
CommandPtr makeCommand(int code);

// A command that draws one entity from points: the same geometry() makes
// its result and its rubber band.
class DrawCommand : public Command {
public:
    Start start() const override { return Start::Points; }
    void point(CommandRunner& r, Vec2 p) override;
    int prompt() const override { return promptFor(pts_.size()); }
    std::optional<Vec2> lastPoint() const override;
    std::vector<Entity> preview(const Document& d, const CommandRunner& r, Vec2 cursor) const override;

protected:
    // Points after which the entity is made and the command ends.
    virtual std::size_t pointsNeeded() const = 0;
    virtual int promptFor(std::size_t entered) const = 0;
    // The entity of the points, or none. For the rubber band the last point
    // is the cursor and `preview` is true (a command may then show the line
    // being drawn where the entity needs more points).
    virtual std::optional<Geometry> geometry(const std::vector<Vec2>& pts, bool preview) const = 0;
    // True for a command that shows its entity at the cursor before the
    // first point (a text, a block).
    virtual bool previewsAtCursor() const { return false; }
    // Add the entity of the points entered so far.
    void make(CommandRunner& r) const;
    // The line to the cursor, shown while an entity needs more points.
    static std::optional<Geometry> rubberLine(const std::vector<Vec2>& pts, bool preview);

    std::vector<Vec2> pts_;
};

// A command on the selection that moves or copies it to a point relative
// to a base: the preview shows the targets transformed to the cursor.
class TransformCommand : public Command {
public:
    Start start() const override { return Start::Selection; }
    std::optional<Vec2> lastPoint() const override { return base_; }
    std::vector<Entity> preview(const Document& d, const CommandRunner& r, Vec2 cursor) const override;

protected:
    // The transform that takes the base to p; none where there is none yet.
    virtual std::optional<Affine> transformTo(Vec2 p) const = 0;
    // Extra lines of the rubber band (the rotation's radius).
    virtual void guides(std::vector<Entity>&, Vec2 /*cursor*/) const {}

    std::optional<Vec2> base_;
};

// Angle of a vector from the x axis, radians.
double angleOf(Vec2 v);

}  // namespace cad::ui
