// The commands on the selection: erase, explode, properties, copy, move,
// rotate and make block.

#include "platform/cad/Codes.h"
#include "platform/cad/Document.h"
#include "platform/cad/EngineTexts.h"
#include "platform/cad/ui/Command.h"
#include "platform/cad/ui/CommandRunner.h"
#include "platform/cad/ui/Dialogs.h"
#include "platform/cad/ui/EngineWindow.h"
#include "platform/cad/ui/UiTexts.h"

#include <QInputDialog>

namespace cad::ui {

namespace {

using namespace cad::text;

// The point of an entity that copy and move carry to the target.
Vec2 referencePoint(const Entity& e)
{
    // The visitor is built for each kind an entity can hold, and the first matching test picks its
    // point. An empty polyline, or a hatch whose first loop is missing or empty, gives Vec2{}
    // instead of reading a front() that isn't there.
    return std::visit(
        [&](const auto& g) -> Vec2 {
            using T = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<T, PointEnt>)
                return g.p;
            else if constexpr (std::is_same_v<T, LineEnt>)
                return g.a;
            else if constexpr (std::is_same_v<T, PolylineEnt>)
                return g.v.empty() ? Vec2{} : g.v.front().p;
            else if constexpr (std::is_same_v<T, CircleEnt> || std::is_same_v<T, ArcEnt> || std::is_same_v<T, RectEnt>)
                return g.c;
            else if constexpr (std::is_same_v<T, TextEnt> || std::is_same_v<T, InsertEnt>)
                return g.p;
            else if constexpr (std::is_same_v<T, HatchEnt>)
                return g.loops.empty() || g.loops.front().empty() ? Vec2{} : g.loops.front().front().p;
            else if constexpr (std::is_same_v<T, DimEnt>) {
                switch (g.type) {
                case DimType::Angular:
                case DimType::Radial:
                case DimType::Diameter: return g.c;
                default: return g.p1;
                }
            } else {
                // The condition depends on T, so it is tested only if some kind reaches this
                // branch. A new entity kind then stops the build here until it gets a reference
                // point.
                static_assert(kUnhandledKind<T>, "an entity kind is not handled here");
            }
        },
        e.g);
}

// A command that acts on the selection as soon as it is made.
class SelectionCommand : public Command {
public:
    Start start() const override { return Start::Selection; }
    void selected(CommandRunner& r) override
    {
        // Taken before act, because act may call the message handler or run a dialog, and the run
        // may be over when it returns. In that case neither deselectAll nor end may be called for
        // it.
        const quint64 gen = r.generation();
        act(r);
        if (!r.alive(gen))
            return;
        r.deselectAll();
        r.end();
    }

protected:
    virtual void act(CommandRunner& r) = 0;
};

class EraseCommand : public SelectionCommand {
protected:
    void act(CommandRunner& r) override
    {
        const quint64 gen = r.generation();
        r.changeTargets([&](int h) {
            // The handler is asked first, and any answer but 0 keeps the entity. alive stands
            // second because it has to be tested after the handler has run.
            if (r.notify(msg::EntDelete, 0, h) == 0 && r.alive(gen))
                r.doc()->erase(h);
        });
    }
};

// Block inserts of the selection into their parts; anything else stays.
class ExplodeCommand : public SelectionCommand {
protected:
    void act(CommandRunner& r) override
    {
        const quint64 gen = r.generation();
        r.changeTargets([&](int h) {
            const Entity* e = r.doc()->entity(h);
            if (!e || e->kind() != Kind::Insert)
                return;
            if (r.notify(msg::EntExplode, 0, h) != 0 || !r.alive(gen))
                return;
            // Each part is reported as an added entity with its kind. It is looked up by handle at
            // its turn, since the handler called for an earlier part may have removed it; a
            // missing part is skipped.
            for (int part : r.doc()->explode(h)) {
                const Entity* pe = r.doc()->entity(part);
                if (pe)
                    r.notify(msg::EntAdd, static_cast<int>(pe->kind()), part);
                if (!r.alive(gen))
                    return;
            }
        });
    }
};

// The property dialog of the first selected entity.
class PropertiesCommand : public SelectionCommand {
public:
    bool picksOne() const override { return true; }

protected:
    void act(CommandRunner& r) override
    {
        const quint64 gen = r.generation();
        const int h = r.targets().empty() ? 0 : r.targets().front();
        const int answer = r.notify(msg::EntPropDlg, 0, h);
        if (!r.alive(gen))
            return;
        // A non-zero answer means no dialog here. The handle is tested only now because the
        // handler may have erased the entity.
        if (answer == 0 && r.doc()->isValid(h)) {
            PropertiesDialog dlg(*r.doc(), h, &r.window());
            const int ok = runDialog(dlg);
            if (!r.alive(gen))
                return;
            if (ok == QDialog::Accepted)
                r.change([&] { dlg.apply(); });
        }
    }
};

// Copy or move the selection by the step from the first entity's reference
// point to the target point.
class CopyMoveCommand : public TransformCommand {
public:
    explicit CopyMoveCommand(bool move) : move_(move) {}

    // Asks the handler about each entity once, before the target point is known, and narrows the
    // targets to those answered with 0. With some left it doesn't end: the command waits for
    // point.
    void selected(CommandRunner& r) override
    {
        const quint64 gen = r.generation();
        const Entity* first = r.doc()->entity(r.targets().front());
        // Given a value in either case, so transformTo yields a step from here on, which point
        // relies on when it dereferences the result. The base stays that of the first selected
        // entity even if the handler then refuses that one.
        base_ = first ? referencePoint(*first) : Vec2{};
        std::vector<int> kept;
        for (int h : r.targets()) {
            const int answer = r.notify(move_ ? msg::EntMove : msg::EntCopy, 0, h);
            if (!r.alive(gen))
                return;
            if (answer == 0)
                kept.push_back(h);
        }
        r.setTargets(kept);
        if (kept.empty()) {
            r.deselectAll();
            r.end();
            return;
        }
        r.refreshPrompt();
    }

    void point(CommandRunner& r, Vec2 p) override
    {
        const quint64 gen = r.generation();
        // One step for the whole selection, so its entities keep their places relative to each
        // other. With the base at (10, 5) and a target at (30, 8) the step is (20, 3).
        const Affine m = *transformTo(p);
        r.changeTargets([&](int h) {
            Document* d = r.doc();
            if (!d->isValid(h))
                return;
            if (move_) {
                d->transform(h, m);
            } else {
                // Only a handle above 0 is a copy that was made and gets reported. A move reports
                // nothing here, as its entities were already announced in selected.
                const int c = d->copy(h, m);
                if (c > 0)
                    r.notify(msg::EntAdd, static_cast<int>(d->entity(c)->kind()), c);
            }
        });
        if (!r.alive(gen))
            return;
        r.deselectAll();
        r.end();
    }

    int prompt() const override { return TargetPoint; }

protected:
    std::optional<Affine> transformTo(Vec2 p) const override
    {
        if (!base_)
            return std::nullopt;
        return Affine::translate(p.x - base_->x, p.y - base_->y);
    }

private:
    bool move_;
};

// Rotate the selection about a base point to an angle, given by a point or
// typed in degrees.
class RotateCommand : public TransformCommand {
public:
    void point(CommandRunner& r, Vec2 p) override
    {
        if (!base_) {
            base_ = p;
            r.refreshPrompt();
            return;
        }
        // A second point on the base itself gives no transform, so nothing changes and the command
        // goes on waiting for an angle.
        const std::optional<Affine> m = transformTo(p);
        if (!m)
            return;
        const quint64 gen = r.generation();
        r.changeTargets([&](int h) {
            // Here the handler is asked only once the angle is known, unlike in copy and move. A
            // refused entity stays as it is while the others turn.
            if (r.notify(msg::EntRotate, 0, h) == 0 && r.alive(gen) && r.doc()->isValid(h))
                r.doc()->transform(h, *m);
        });
        if (!r.alive(gen))
            return;
        r.deselectAll();
        r.end();
    }

    // Refused until there is a base point. The distance of 1.0 keeps the point off the base, where
    // transformTo would find no angle; 90 typed with the base at (10, 10) enters about (10, 11).
    bool typedValue(CommandRunner& r, double degrees) override
    {
        if (!base_)
            return false;
        // The same as a point at that angle.
        r.enterPoint(polar(*base_, 1.0, degToRad(degrees)));
        return true;
    }

    int prompt() const override { return base_ ? RotationAngle : BasePoint; }

protected:
    std::optional<Affine> transformTo(Vec2 p) const override
    {
        if (!base_ || length(p - *base_) == 0)
            return std::nullopt;
        return Affine::rotateAbout(*base_, angleOf(p - *base_));
    }
    void guides(std::vector<Entity>& out, Vec2 cursor) const override
    {
        Entity l;
        l.g = LineEnt{*base_, cursor};
        out.push_back(l);
    }
};

// A block of the selection around a base point, named in a dialog; the
// selection is replaced by an insert of it.
class MakeBlockCommand : public Command {
public:
    Start start() const override { return Start::Selection; }
    int prompt() const override { return BasePoint; }

    void point(CommandRunner& r, Vec2 p) override
    {
        const quint64 gen = r.generation();
        bool ok = false;
        // The dialog lives only inside this lambda, so it is gone before the document is changed.
        // The name is trimmed, and one of spaces alone counts as cancelled below.
        const QString name = [&] {
            QInputDialog dlg(&r.window());
            dlg.setWindowTitle(uiText(cad::text::Block));
            dlg.setLabelText(uiText(cad::text::BlockName));
            dlg.setTextValue(QString());
            ok = runDialog(dlg) == QDialog::Accepted;
            return dlg.textValue().trimmed();
        }();
        if (!r.alive(gen))
            return;
        if (!ok || name.isEmpty()) {
            r.deselectAll();
            r.end();
            return;
        }
        const std::vector<int> targets = r.targets();
        r.change([&] {
            Document* d = r.doc();
            std::vector<EntityPtr> parts;
            for (int h : targets)
                if (EntityPtr e = d->shared(h))
                    parts.push_back(e);
            // Defined before anything is erased: if the block is refused with a negative index,
            // the originals stay in the drawing.
            const int index = d->defineBlock(name, p, parts);
            if (index < 0)
                return;
            for (int h : targets)
                d->erase(h);
            // The insert uses the block's id, not its index. Its point is the block's base p, with
            // angle 0 and both scales 1, so the parts show where they were.
            const int ins = d->add(InsertEnt{p, d->block(index).id, 0, 1, 1});
            if (ins > 0)
                r.notify(msg::EntAdd, static_cast<int>(Kind::Insert), ins);
        });
        if (!r.alive(gen))
            return;
        r.deselectAll();
        r.end();
    }
};

}  // namespace

CommandPtr makeEraseCommand()
{
    return std::make_shared<EraseCommand>();
}
CommandPtr makeExplodeCommand()
{
    return std::make_shared<ExplodeCommand>();
}
CommandPtr makePropertiesCommand()
{
    return std::make_shared<PropertiesCommand>();
}
CommandPtr makeCopyCommand()
{
    return std::make_shared<CopyMoveCommand>(false);
}
CommandPtr makeMoveCommand()
{
    return std::make_shared<CopyMoveCommand>(true);
}
CommandPtr makeRotateCommand()
{
    return std::make_shared<RotateCommand>();
}
CommandPtr makeMakeBlockCommand()
{
    return std::make_shared<MakeBlockCommand>();
}

}  // namespace cad::ui
