// The commands that run at once, without points: undo, redo, the grid
// dialog and printing. Each ends with 101 itself.

#include "platform/cad/Codes.h"
#include "platform/cad/Document.h"
#include "platform/cad/ui/Command.h"
#include "platform/cad/ui/CommandRunner.h"
#include "platform/cad/ui/Dialogs.h"
#include "platform/cad/ui/EngineWindow.h"
#include "platform/cad/ui/Printing.h"

namespace cad::ui {

namespace {

class ImmediateCommand : public Command {
public:
    Start start() const override { return Start::Immediate; }
};

// Undo or redo one step; they wait until a running command ends.
class UndoRedoCommand : public ImmediateCommand {
public:
    explicit UndoRedoCommand(bool redo) : redo_(redo) {}
    bool waitsForRunningCommand() const override { return true; }
    void run(CommandRunner& r, int code) override
    {
        const quint64 gen = r.generation();
        Document* d = r.doc();
        // With nothing to undo or redo, done is false: the window and selection are left alone and
        // DwgUpdate isn't sent, but Executed still is.
        const bool done = redo_ ? d->redo() : d->undo();
        if (done) {
            // The step may have removed or brought back entities, so no selection is carried over
            // it.
            d->selectAllOnPage(false);
            r.window().update();
            // The handler runs here, so the run is tested again before Executed is sent.
            r.notify(msg::DwgUpdate);
            if (!r.alive(gen))
                return;
        }
        r.notify(msg::Executed, code);
    }

private:
    bool redo_;
};

class GridCommand : public ImmediateCommand {
public:
    void run(CommandRunner& r, int code) override
    {
        const quint64 gen = r.generation();
        GridDialog dlg(r.doc()->grid(), &r.window());
        const int ok = runDialog(dlg);
        // If the run ended while the dialog was open, nothing is written and Executed isn't sent.
        if (!r.alive(gen))
            return;
        if (ok == QDialog::Accepted) {
            // grid() gives access to the document's own settings, so this assignment changes the
            // drawing. A cancelled dialog skips it but still reaches Executed.
            r.doc()->grid() = dlg.settings();
            r.doc()->touch();
            r.window().invalidate();
        }
        r.notify(msg::Executed, code);
        r.window().invalidate();
    }
};

class PrintCommand : public ImmediateCommand {
public:
    void run(CommandRunner& r, int code) override
    {
        const quint64 gen = r.generation();
        // No result is looked at, so Executed follows whether or not something was printed.
        printInteractive(*r.doc(), &r.window());
        if (!r.alive(gen))
            return;
        r.notify(msg::Executed, code);
    }
};

}  // namespace

CommandPtr makeUndoCommand()
{
    return std::make_shared<UndoRedoCommand>(false);
}
CommandPtr makeRedoCommand()
{
    return std::make_shared<UndoRedoCommand>(true);
}
CommandPtr makeGridCommand()
{
    return std::make_shared<GridCommand>();
}
CommandPtr makePrintCommand()
{
    return std::make_shared<PrintCommand>();
}

}  // namespace cad::ui
