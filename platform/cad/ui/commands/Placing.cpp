// The commands that place one thing at a point after a dialog: a text and
// a block insert. Both show it at the cursor before the point.

#include "platform/cad/Document.h"
#include "platform/cad/EngineTexts.h"
#include "platform/cad/ui/Command.h"
#include "platform/cad/ui/CommandRunner.h"
#include "platform/cad/ui/Dialogs.h"
#include "platform/cad/ui/EngineWindow.h"

namespace cad::ui {

namespace {

// One point completes the command, so promptFor can ignore which point is asked for.
class PlaceCommand : public DrawCommand {
protected:
    std::size_t pointsNeeded() const override { return 1; }
    int promptFor(std::size_t) const override { return cad::text::InsertionPoint; }
    bool previewsAtCursor() const override { return true; }
};

class TextCommand : public PlaceCommand {
public:
    // Returns true to go on to the point. On false the command is over: it has called end itself,
    // unless the run was already gone, where end must not be called.
    bool open(CommandRunner& r) override
    {
        const quint64 gen = r.generation();
        TextDialog dlg(r.doc()->textParams(), &r.window());
        const int ok = runDialog(dlg);
        if (!r.alive(gen))
            return false;
        if (ok != QDialog::Accepted || dlg.text().isEmpty()) {
            r.end();
            return false;
        }
        // Kept in members because the dialog is gone when open returns, while geometry needs the
        // values later.
        text_ = dlg.text();
        params_ = dlg.params();
        return true;
    }

protected:
    std::optional<Geometry> geometry(const std::vector<Vec2>& pts, bool) const override
    {
        if (pts.empty())
            return std::nullopt;
        TextEnt t;
        t.p = pts[0];
        t.text = text_;
        t.height = params_.height;
        t.angle = params_.angle;
        t.widthScale = params_.widthScale;
        t.align = params_.align;
        return t;
    }

private:
    QString text_;
    TextParams params_;
};

class InsertBlockCommand : public PlaceCommand {
public:
    bool open(CommandRunner& r) override
    {
        const quint64 gen = r.generation();
        // Without blocks there is nothing to choose, so the command ends before a dialog opens.
        if (r.doc()->blockCount() == 0) {
            r.end();
            return false;
        }
        InsertBlockDialog dlg(*r.doc(), &r.window());
        const int ok = runDialog(dlg);
        if (!r.alive(gen))
            return false;
        // A scale of 0 would collapse the block along that axis, so it counts as cancelled; a
        // negative scale passes.
        if (ok != QDialog::Accepted || dlg.blockIndex() < 0 || dlg.scaleX() == 0 || dlg.scaleY() == 0) {
            r.end();
            return false;
        }
        // The dialog works with a position in the block list; the insert refers to the block by
        // its id.
        block_ = r.doc()->block(dlg.blockIndex()).id;
        angle_ = dlg.angle();
        sx_ = dlg.scaleX();
        sy_ = dlg.scaleY();
        return true;
    }

protected:
    std::optional<Geometry> geometry(const std::vector<Vec2>& pts, bool) const override
    {
        if (pts.empty())
            return std::nullopt;
        return InsertEnt{pts[0], block_, angle_, sx_, sy_};
    }

private:
    // Stays -1 until open has stored an id; geometry reads it without a test, so open must succeed
    // first.
    int block_ = -1;
    double angle_ = 0, sx_ = 1, sy_ = 1;
};

}  // namespace

CommandPtr makeTextCommand()
{
    return std::make_shared<TextCommand>();
}
CommandPtr makeInsertBlockCommand()
{
    return std::make_shared<InsertBlockCommand>();
}

}  // namespace cad::ui
