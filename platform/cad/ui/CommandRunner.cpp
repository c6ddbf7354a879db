#include "platform/cad/ui/CommandRunner.h"

#include <QInputDialog>
#include <QPainter>
#include <QTimer>

#include "platform/cad/Codes.h"
#include "platform/cad/Engine.h"
#include "platform/cad/EngineTexts.h"
#include "platform/cad/ui/EngineWindow.h"
#include "platform/cad/ui/Printing.h"
#include "platform/cad/ui/Renderer.h"
#include "platform/cad/ui/SpatialIndex.h"
#include "platform/cad/ui/UiTexts.h"

namespace cad::ui {

namespace {

Engine& E() { return Engine::instance(); }

bool isSelectionCommand(int code) { return code == cmd::Properties || code == cmd::Copy || code == cmd::Move || code == cmd::Rotate || code == cmd::Erase || code == cmd::Explode || code == cmd::MakeBlock; }

bool isDrawingCommand(int code) {
    return code == cmd::Line || code == cmd::Polyline || code == cmd::CircleCentreRadius || code == cmd::Circle2Points || code == cmd::Circle3Points || code == cmd::ArcCentreStartEnd || code == cmd::ArcStartEndMid || code == cmd::ArcStartMidEnd ||
           code == cmd::Rectangle || (code >= cmd::DimHorizontal && code <= cmd::DimOrdinate) || code == cmd::Text || code == cmd::InsertBlock;
}

double angleOf(Vec2 v) { return std::atan2(v.y, v.x); }

std::optional<ArcEnt> arcEnt(std::optional<ArcGeom> a) {
    if (!a || !(a->r > 0) || a->sweep == 0.0) return std::nullopt;
    return ArcEnt{a->c, a->r, a->start, a->sweep};
}

}  // namespace

Document* CommandRunner::doc() const { return E().document(w_.document()); }

int CommandRunner::notify(int msg, int p1, int p2, double p3, double p4) {
    // The program's calls made from inside the handler act on the active
    // document: make it the one this window shows.
    if (w_.document() && E().activeHandle() != w_.document()) E().setActive(w_.document());
    return E().notify(msg, p1, p2, p3, p4);
}

template <class F>
bool CommandRunner::change(F f) {
    Document* d = doc();
    if (!d) return false;
    const int handle = w_.document();
    d->beginUndoStep();
    f();
    notify(msg::DwgUpdate);
    // The handler may have deleted the document.
    if (Document* again = E().document(handle); again == d) d->endUndoStep();
    w_.invalidate();
    return true;
}

// ---------------------------------------------------------------- starting

void CommandRunner::execute(int code) {
    Document* d = doc();
    // View commands never disturb a running command and send nothing.
    switch (code) {
    case cmd::ZoomAll: w_.zoomAll(); return;
    case cmd::ZoomIn: w_.zoomIn(); return;
    case cmd::ZoomOut: w_.zoomOut(); return;
    case cmd::ZoomPrevious: w_.zoomPrevious(); return;
    case cmd::ZoomWindow: case cmd::Pan: w_.startTransparent(code); return;
    case cmd::DocumentClosed: return;
    default: break;
    }
    if (code >= cmd::SnapFirst && code <= cmd::SnapLast) {
        w_.toggleSnap(code);
        return;
    }
    if (!d) return;
    if (E().notifyDepth() > 0) {
        // Started from inside a handler call: begin once the call returns.
        QPointer<EngineWindow> w(&w_);
        QTimer::singleShot(0, &w_, [w, code] {
            if (w) w->commands().execute(code);
        });
        return;
    }
    if (code == cmd::Undo || code == cmd::Redo) {
        if (running()) return;  // undo and redo wait until the command ends
        runImmediate(code);
        return;
    }
    if (running()) cancel();
    const quint64 gen = ++gen_;
    code_ = code;
    const int answer = notify(msg::Execute, code, 0);
    if (!alive(gen) || answer == 1) return;
    if (!isSelectionCommand(code) && !isDrawingCommand(code)) {
        runImmediate(code);
        return;
    }
    phase_ = Phase::Point;  // running from here on
    pts_.clear();
    targets_.clear();
    windowStart_.reset();
    haveBase_ = false;
    // Drawing commands announce themselves; the editing commands go
    // straight to their selection.
    if (isDrawingCommand(code)) {
        notify(msg::CmdOpen, code);
        if (!alive(gen)) return;
    }
    if (code == cmd::Text) {
        TextDialog dlg(doc()->textParams(), &w_);
        const int ok = runDialog(dlg);
        if (!alive(gen)) return;
        if (ok != QDialog::Accepted || dlg.text().isEmpty()) {
            end();
            return;
        }
        text_ = dlg.text();
        textParams_ = dlg.params();
    } else if (code == cmd::InsertBlock) {
        if (doc()->blockCount() == 0) {
            end();
            return;
        }
        InsertBlockDialog dlg(*doc(), &w_);
        const int ok = runDialog(dlg);
        if (!alive(gen)) return;
        if (ok != QDialog::Accepted || dlg.blockIndex() < 0 || dlg.scaleX() == 0 || dlg.scaleY() == 0) {
            end();
            return;
        }
        block_ = doc()->block(dlg.blockIndex()).id;
        blockAngle_ = dlg.angle();
        blockSx = dlg.scaleX();
        blockSy = dlg.scaleY();
    }
    if (isSelectionCommand(code)) {
        if (doc()->selectionCount() > 0) {
            afterSelection();
        } else {
            phase_ = Phase::Select;
            w_.refreshPrompt();
        }
        return;
    }
    w_.refreshPrompt();
}

void CommandRunner::runImmediate(int code) {
    const quint64 gen = ++gen_;
    code_ = code;
    if (code == cmd::Undo || code == cmd::Redo) {
        const int answer = notify(msg::Execute, code, 0);
        if (!alive(gen) || answer == 1) return;
        Document* d = doc();
        const bool done = code == cmd::Undo ? d->undo() : d->redo();
        if (done) {
            d->selectAllOnPage(false);
            w_.invalidate();
            notify(msg::DwgUpdate);
            if (!alive(gen)) return;
        }
        notify(msg::Executed, code);
        return;
    }
    if (code == cmd::Grid) {
        GridDialog dlg(doc()->grid(), &w_);
        const int ok = runDialog(dlg);
        if (!alive(gen)) return;
        if (ok == QDialog::Accepted) {
            doc()->grid() = dlg.settings();
            doc()->touch();
            w_.invalidate();
        }
        notify(msg::Executed, code);
        w_.invalidate();
        return;
    }
    if (code == cmd::Print) {
        printInteractive(*doc(), &w_);
        if (!alive(gen)) return;
        notify(msg::Executed, code);
        return;
    }
    // Anything else (the window's own New, Open, Save) belongs to the
    // program, which answered 100.
}

void CommandRunner::end() {
    const int code = code_;
    phase_ = Phase::None;
    pts_.clear();
    targets_.clear();
    windowStart_.reset();
    ++gen_;
    const quint64 gen = gen_;
    w_.refreshPrompt();
    w_.update();
    notify(msg::CmdClose, code);
    if (gen != gen_) return;
    notify(msg::Executed, code);
}

void CommandRunner::abandon() {
    phase_ = Phase::None;
    pts_.clear();
    targets_.clear();
    windowStart_.reset();
    ++gen_;
    w_.refreshPrompt();
}

void CommandRunner::cancel() {
    if (!running()) {
        windowStart_.reset();
        if (Document* d = doc(); d && d->selectionCount()) {
            d->selectAllOnPage(false);
            w_.invalidate();
        }
        return;
    }
    if (Document* d = doc(); d && (phase_ == Phase::Select || !targets_.empty())) {
        d->selectAllOnPage(false);
        w_.invalidate();
    }
    end();
}

// ---------------------------------------------------------------- selection

std::optional<std::vector<int>> CommandRunner::pickedBy(Vec2 p) {
    Document* d = doc();
    if (const int h = pickEntity(*d, w_.index(), p, w_.pickTolerance())) return std::vector<int>{h};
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

int CommandRunner::offerForSelection(const std::vector<int>& cand) {
    const quint64 gen = gen_;
    int added = 0;
    for (int e : cand) {
        if (!doc()->isValid(e) || doc()->isSelected(e)) continue;
        const int answer = notify(msg::EntSelect, 0, e);
        if (!alive(gen)) return -1;
        if (answer == 0 && doc()->isValid(e)) {
            doc()->select(e, true);
            ++added;
        }
    }
    return added;
}

void CommandRunner::idleClick(Vec2 p) {
    if (!doc()) return;
    if (auto cand = pickedBy(p)) {
        if (offerForSelection(*cand) < 0) return;
    }
    w_.invalidate();
}

void CommandRunner::selectionClick(Vec2 p) {
    const quint64 gen = gen_;
    if (notify(msg::LButtonDown, 0, 0, p.x, p.y) == 1 || !alive(gen)) return;
    const auto cand = pickedBy(p);
    if (!cand) return;
    const int added = offerForSelection(*cand);
    if (added < 0) return;
    w_.invalidate();
    // Properties work on one entity: the first pick ends the selection.
    if (added > 0 && code_ == cmd::Properties) completeSelection();
}

void CommandRunner::completeSelection() {
    const quint64 gen = gen_;
    windowStart_.reset();
    const int answer = notify(msg::RButtonDown);
    if (!alive(gen)) return;
    w_.invalidate();
    if (answer == 1 || doc()->selectionCount() == 0) {
        end();
        return;
    }
    afterSelection();
}

void CommandRunner::afterSelection() {
    const quint64 gen = gen_;
    Document* d = doc();
    targets_ = d->selection();
    std::sort(targets_.begin(), targets_.end());  // page-walk order
    phase_ = Phase::Point;
    switch (code_) {
    case cmd::Erase:
        change([&] {
            for (int h : targets_) {
                if (!alive(gen)) return;
                if (notify(msg::EntDelete, 0, h) == 0 && alive(gen)) doc()->erase(h);
            }
        });
        if (!alive(gen)) return;
        doc()->selectAllOnPage(false);
        end();
        return;
    case cmd::Explode:
        change([&] {
            for (int h : targets_) {
                if (!alive(gen)) return;
                const Entity* e = doc()->entity(h);
                if (!e || e->kind() != Kind::Insert) continue;
                if (notify(msg::EntExplode, 0, h) != 0 || !alive(gen)) continue;
                for (int part : doc()->explode(h)) {
                    const Entity* pe = doc()->entity(part);
                    if (pe) notify(msg::EntAdd, static_cast<int>(pe->kind()), part);
                    if (!alive(gen)) return;
                }
            }
        });
        if (!alive(gen)) return;
        doc()->selectAllOnPage(false);
        end();
        return;
    case cmd::Properties: {  // properties of the first selected entity
        const int h = targets_.empty() ? 0 : targets_.front();
        const int answer = notify(msg::EntPropDlg, 0, h);
        if (!alive(gen)) return;
        if (answer == 0 && doc()->isValid(h)) {
            PropertiesDialog dlg(*doc(), h, &w_);
            const int ok = runDialog(dlg);
            if (!alive(gen)) return;
            if (ok == QDialog::Accepted) change([&] { dlg.apply(); });
            if (!alive(gen)) return;
        }
        doc()->selectAllOnPage(false);
        end();
        return;
    }
    case cmd::Copy:
    case cmd::Move: {  // copy, move: the base is the first entity's reference point
        const Entity* first = d->entity(targets_.front());
        base_ = first ? referencePoint(*first) : Vec2{};
        haveBase_ = true;
        std::vector<int> kept;
        for (int h : targets_) {
            const int answer = notify(code_ == cmd::Move ? msg::EntMove : msg::EntCopy, 0, h);
            if (!alive(gen)) return;
            if (answer == 0) kept.push_back(h);
        }
        targets_ = kept;
        if (targets_.empty()) {
            doc()->selectAllOnPage(false);
            end();
            return;
        }
        w_.refreshPrompt();
        return;
    }
    default:  // rotate and create block ask for a base point first
        w_.refreshPrompt();
        return;
    }
}

// ---------------------------------------------------------------- points

void CommandRunner::click(Vec2 p) {
    if (phase_ == Phase::Select) {
        selectionClick(p);
        return;
    }
    if (phase_ != Phase::Point) return;
    if ((code_ == cmd::DimRadial || code_ == cmd::DimDiameter) && pts_.empty()) {
        pickCircle(p);
        return;
    }
    enterPoint(p);
}

void CommandRunner::typedPoint(Vec2 p) {
    if (phase_ == Phase::Point) enterPoint(p);
}

bool CommandRunner::typedValue(double v) {
    if (phase_ != Phase::Point || code_ != cmd::Rotate || !haveBase_) return false;
    // The angle typed in degrees: the same as a point at that angle.
    enterPoint(polar(base_, 1.0, degToRad(v)));
    return true;
}

void CommandRunner::pickCircle(Vec2 p) {
    const quint64 gen = gen_;
    const int answer = notify(msg::LButtonDown, 0, 0, p.x, p.y);
    if (!alive(gen)) return;
    if (answer == 1) {
        w_.pointRefused();
        return;
    }
    const int h = pickEntity(*doc(), w_.index(), p, w_.pickTolerance());
    const Entity* e = h ? doc()->entity(h) : nullptr;
    Vec2 c;
    double r = 0;
    if (e) {
        if (const auto* ci = std::get_if<CircleEnt>(&e->g)) c = ci->c, r = ci->r;
        if (const auto* ar = std::get_if<ArcEnt>(&e->g)) c = ar->c, r = ar->r;
    }
    if (r > 0) {
        pts_ = {c, polar(c, r, angleOf(p - c))};
        if (code_ == cmd::DimDiameter) {
            if (auto g = geometryFor(pts_, false)) addEntity(*g);
            if (alive(gen)) end();
            return;
        }
    } else {
        pts_.push_back(p);  // no circle there: the point is the centre
    }
    w_.refreshPrompt();
    w_.update();
}

void CommandRunner::enterPoint(Vec2 p) {
    const quint64 gen = gen_;
    const int answer = notify(msg::LButtonDown, 0, 0, p.x, p.y);
    if (!alive(gen)) return;
    if (answer == 1) {  // refused: say so, and wait for another point
        w_.pointRefused();
        return;
    }
    pointAccepted(p);
}

void CommandRunner::pointAccepted(Vec2 p) {
    const quint64 gen = gen_;
    switch (code_) {
    case cmd::Copy:
    case cmd::Move: {
        const Affine m = Affine::translate(p.x - base_.x, p.y - base_.y);
        change([&] {
            for (int h : targets_) {
                if (!alive(gen)) return;
                if (!doc()->isValid(h)) continue;
                if (code_ == cmd::Move) {
                    doc()->transform(h, m);
                } else {
                    const int c = doc()->copy(h, m);
                    if (c > 0) notify(msg::EntAdd, static_cast<int>(doc()->entity(c)->kind()), c);
                }
            }
        });
        if (!alive(gen)) return;
        doc()->selectAllOnPage(false);
        end();
        return;
    }
    case cmd::Rotate:
        if (!haveBase_) {
            base_ = p;
            haveBase_ = true;
            w_.refreshPrompt();
            return;
        }
        {
            const double a = angleOf(p - base_);
            if (length(p - base_) == 0) return;
            const Affine m = Affine::rotateAbout(base_, a);
            change([&] {
                for (int h : targets_) {
                    if (!alive(gen)) return;
                    if (notify(msg::EntRotate, 0, h) == 0 && alive(gen) && doc()->isValid(h)) doc()->transform(h, m);
                }
            });
            if (!alive(gen)) return;
            doc()->selectAllOnPage(false);
            end();
        }
        return;
    case cmd::MakeBlock: {
        bool ok = false;
        const QString name = [&] {
            QInputDialog dlg(&w_);
            dlg.setWindowTitle(uiText(cad::text::Block));
            dlg.setLabelText(uiText(cad::text::BlockName));
            dlg.setTextValue(QString());
            ok = runDialog(dlg) == QDialog::Accepted;
            return dlg.textValue().trimmed();
        }();
        if (!alive(gen)) return;
        if (!ok || name.isEmpty()) {
            doc()->selectAllOnPage(false);
            end();
            return;
        }
        change([&] {
            Document* d = doc();
            std::vector<EntityPtr> parts;
            for (int h : targets_)
                if (EntityPtr e = d->shared(h)) parts.push_back(e);
            const int index = d->defineBlock(name, p, parts);
            if (index < 0) return;
            for (int h : targets_) d->erase(h);
            const int ins = d->add(InsertEnt{p, d->block(index).id, 0, 1, 1});
            if (ins > 0) notify(msg::EntAdd, static_cast<int>(Kind::Insert), ins);
        });
        if (!alive(gen)) return;
        doc()->selectAllOnPage(false);
        end();
        return;
    }
    default: break;
    }
    pts_.push_back(p);
    if (code_ == cmd::Line) {
        if (pts_.size() >= 2)
            if (auto g = geometryFor(pts_, false)) addEntity(*g);
        if (alive(gen)) w_.refreshPrompt();
        return;
    }
    if (code_ == cmd::Polyline) {
        w_.refreshPrompt();
        return;
    }
    if (static_cast<int>(pts_.size()) >= pointsNeeded()) {
        if (auto g = geometryFor(pts_, false)) addEntity(*g);
        if (alive(gen)) end();
        return;
    }
    w_.refreshPrompt();
}

void CommandRunner::finish() {
    if (phase_ == Phase::Select) {
        completeSelection();
        return;
    }
    if (phase_ != Phase::Point) return;
    const quint64 gen = gen_;
    if (code_ == cmd::Polyline && pts_.size() >= 2)
        if (auto g = geometryFor(pts_, false)) addEntity(*g);
    if (!alive(gen)) return;
    if (!targets_.empty()) doc()->selectAllOnPage(false);
    end();
}

void CommandRunner::addEntity(Geometry g) {
    change([&] {
        Document* d = doc();
        if (auto* t = std::get_if<TextEnt>(&g)) t->styleId = d->state().curTextStyle;
        if (auto* dm = std::get_if<DimEnt>(&g)) dm->styleId = d->state().curDimStyle;
        const int h = d->add(std::move(g));
        if (h > 0) notify(msg::EntAdd, static_cast<int>(d->entity(h)->kind()), h);
    });
}

int CommandRunner::pointsNeeded() const {
    switch (code_) {
    case cmd::CircleCentreRadius: case cmd::Circle2Points: case cmd::Rectangle: case cmd::DimDiameter: case cmd::DimOrdinate: return 2;
    case cmd::Circle3Points: case cmd::ArcCentreStartEnd: case cmd::ArcStartEndMid: case cmd::ArcStartMidEnd: case cmd::DimHorizontal: case cmd::DimVertical: case cmd::DimParallel: case cmd::DimRadial: return 3;
    case cmd::DimAngular: return 4;
    case cmd::Text: case cmd::InsertBlock: return 1;
    default: return 1 << 20;
    }
}

std::optional<Geometry> CommandRunner::geometryFor(const std::vector<Vec2>& pts, bool preview) const {
    const std::size_t n = pts.size();
    auto line = [&]() -> std::optional<Geometry> {
        if (preview && n >= 2) return LineEnt{pts[n - 2], pts[n - 1]};
        return std::nullopt;
    };
    switch (code_) {
    case cmd::Line:
        if (n >= 2) return LineEnt{pts[n - 2], pts[n - 1]};
        return std::nullopt;
    case cmd::Polyline: {
        if (n < 2) return std::nullopt;
        PolylineEnt p;
        for (Vec2 v : pts) p.v.push_back(Vertex{v, 0, 0});
        return p;
    }
    case cmd::CircleCentreRadius:
        if (n >= 2 && length(pts[1] - pts[0]) > 0) return CircleEnt{pts[0], length(pts[1] - pts[0])};
        return std::nullopt;
    case cmd::Circle2Points:
        if (n >= 2 && length(pts[1] - pts[0]) > 0) return CircleEnt{(pts[0] + pts[1]) * 0.5, length(pts[1] - pts[0]) / 2};
        return std::nullopt;
    case cmd::Circle3Points:
        if (n >= 3)
            if (auto a = arcFrom3Points(pts[0], pts[1], pts[2])) return CircleEnt{a->c, a->r};
        return line();
    case cmd::ArcCentreStartEnd:
        if (n >= 3 && length(pts[1] - pts[0]) > 0) {
            const double s = angleOf(pts[1] - pts[0]);
            const double sweep = normAngle(angleOf(pts[2] - pts[0]) - s);
            if (sweep > 0) return ArcEnt{pts[0], length(pts[1] - pts[0]), s, sweep};
            return std::nullopt;
        }
        return line();
    case cmd::ArcStartEndMid:
        if (n >= 3)
            if (auto a = arcEnt(arcFrom3Points(pts[0], pts[2], pts[1]))) return *a;
        return line();
    case cmd::ArcStartMidEnd:
        if (n >= 3)
            if (auto a = arcEnt(arcFrom3Points(pts[0], pts[1], pts[2]))) return *a;
        return line();
    case cmd::Rectangle:
        if (n >= 2 && pts[1].x != pts[0].x && pts[1].y != pts[0].y)
            return RectEnt{(pts[0] + pts[1]) * 0.5, std::fabs(pts[1].x - pts[0].x), std::fabs(pts[1].y - pts[0].y), 0, 0};
        return std::nullopt;
    case cmd::DimHorizontal: case cmd::DimVertical: case cmd::DimParallel: {
        if (n < 3) return line();
        DimEnt d;
        d.p1 = pts[0];
        d.p2 = pts[1];
        if (code_ == cmd::DimHorizontal) {
            d.type = DimType::Horizontal;
            d.pos = pts[2].y;
        } else if (code_ == cmd::DimVertical) {
            d.type = DimType::Vertical;
            d.pos = pts[2].x;
        } else {
            const double l = length(pts[1] - pts[0]);
            if (l == 0) return std::nullopt;
            const Vec2 u = (pts[1] - pts[0]) * (1.0 / l), nrm{-u.y, u.x};
            d.type = DimType::Parallel;
            d.pos = dot(pts[2] - pts[0], nrm);
        }
        return d;
    }
    case cmd::DimAngular: {
        if (n < 4) return line();
        DimEnt d;
        d.type = DimType::Angular;
        d.c = pts[0];
        d.p1 = pts[1];
        d.p2 = pts[2];
        d.pos = length(pts[3] - pts[0]);
        if (d.pos <= 0) return std::nullopt;
        return d;
    }
    case cmd::DimRadial: {
        if (n < 3) return line();
        const double r = length(pts[1] - pts[0]);
        if (r <= 0) return std::nullopt;
        DimEnt d;
        d.type = DimType::Radial;
        d.c = pts[0];
        const Vec2 dir = length(pts[2] - pts[0]) > 0 ? pts[2] - pts[0] : pts[1] - pts[0];
        d.p1 = polar(pts[0], r, angleOf(dir));
        d.pos = length(pts[2] - pts[0]) - r;
        return d;
    }
    case cmd::DimDiameter: {
        if (n < 2 || length(pts[1] - pts[0]) <= 0) return std::nullopt;
        DimEnt d;
        d.type = DimType::Diameter;
        d.c = pts[0];
        d.p1 = pts[1];
        return d;
    }
    case cmd::DimOrdinate: {
        if (n < 2) return std::nullopt;
        DimEnt d;
        const Vec2 v = pts[1] - pts[0];
        d.type = std::fabs(v.y) >= std::fabs(v.x) ? DimType::OrdinateX : DimType::OrdinateY;
        d.p1 = pts[0];
        d.p2 = pts[1];
        return d;
    }
    case cmd::Text: {
        if (n < 1) return std::nullopt;
        TextEnt t;
        t.p = pts[0];
        t.text = text_;
        t.height = textParams_.height;
        t.angle = textParams_.angle;
        t.widthScale = textParams_.widthScale;
        t.align = textParams_.align;
        return t;
    }
    case cmd::InsertBlock:
        if (n < 1) return std::nullopt;
        return InsertEnt{pts[0], block_, blockAngle_, blockSx, blockSy};
    default: return std::nullopt;
    }
}

Vec2 CommandRunner::referencePoint(const Entity& e) const {
    return std::visit(
        [&](const auto& g) -> Vec2 {
            using T = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<T, PointEnt>) return g.p;
            else if constexpr (std::is_same_v<T, LineEnt>) return g.a;
            else if constexpr (std::is_same_v<T, PolylineEnt>) return g.v.empty() ? Vec2{} : g.v.front().p;
            else if constexpr (std::is_same_v<T, CircleEnt> || std::is_same_v<T, ArcEnt> || std::is_same_v<T, RectEnt>) return g.c;
            else if constexpr (std::is_same_v<T, TextEnt> || std::is_same_v<T, InsertEnt>) return g.p;
            else if constexpr (std::is_same_v<T, HatchEnt>) return g.loops.empty() || g.loops.front().empty() ? Vec2{} : g.loops.front().front().p;
            else if constexpr (std::is_same_v<T, DimEnt>) {
                switch (g.type) {
                case DimType::Angular: case DimType::Radial: case DimType::Diameter: return g.c;
                default: return g.p1;
                }
            }
            return Vec2{};
        },
        e.g);
}

std::optional<Vec2> CommandRunner::lastPoint() const {
    if (phase_ != Phase::Point) return std::nullopt;
    if (!pts_.empty()) return pts_.back();
    if (haveBase_) return base_;
    return std::nullopt;
}

// ---------------------------------------------------------------- prompts and previews

QString CommandRunner::prompt() const {
    using namespace cad::text;
    if (phase_ == Phase::Select) return uiText(SelectObjects);
    if (phase_ != Phase::Point) return QString();
    const std::size_t n = pts_.size();
    int id = 0;
    switch (code_) {
    case cmd::Line: case cmd::Polyline: id = n == 0 ? FirstPoint : NextPoint; break;
    case cmd::CircleCentreRadius: id = n == 0 ? Centre : CirclePoint; break;
    case cmd::Circle2Points: id = n == 0 ? FirstPoint : SecondPoint; break;
    case cmd::Circle3Points: case cmd::ArcStartMidEnd: id = n == 0 ? FirstPoint : n == 1 ? SecondPoint : ThirdPoint; break;
    case cmd::ArcCentreStartEnd: id = n == 0 ? Centre : n == 1 ? StartPoint : EndPoint; break;
    case cmd::ArcStartEndMid: id = n == 0 ? StartPoint : n == 1 ? EndPoint : ArcPoint; break;
    case cmd::Rectangle: id = n == 0 ? FirstCorner : OppositeCorner; break;
    case cmd::DimHorizontal: case cmd::DimVertical: case cmd::DimParallel: id = n == 0 ? FirstPoint : n == 1 ? SecondPoint : DimLinePosition; break;
    case cmd::DimAngular: id = n == 0 ? Centre : n == 1 ? FirstPoint : n == 2 ? SecondPoint : DimLinePosition; break;
    case cmd::DimRadial: case cmd::DimDiameter: id = n == 0 ? ui::text::PickCircle : n == 1 ? CirclePoint : ui::text::TextPosition; break;
    case cmd::DimOrdinate: id = n == 0 ? FirstPoint : ui::text::TextPosition; break;
    case cmd::Text: case cmd::InsertBlock: id = InsertionPoint; break;
    case cmd::Copy: case cmd::Move: id = TargetPoint; break;
    case cmd::Rotate: id = haveBase_ ? RotationAngle : BasePoint; break;
    case cmd::MakeBlock: id = BasePoint; break;
    default: break;
    }
    return id ? uiText(id) : QString();
}

void CommandRunner::paintPreview(QPainter& p, const ViewTransform& v, Vec2 cursor) const {
    Document* d = doc();
    if (!d || phase_ != Phase::Point) return;
    Renderer r(*d);
    const QColor rubber(0, 150, 80);
    std::vector<Entity> tmp;
    if ((code_ == cmd::Copy || code_ == cmd::Move || code_ == cmd::Rotate) && haveBase_) {
        Affine m = Affine::translate(cursor.x - base_.x, cursor.y - base_.y);
        if (code_ == cmd::Rotate) {
            if (length(cursor - base_) == 0) return;
            m = Affine::rotateAbout(base_, angleOf(cursor - base_));
            Entity l;
            l.g = LineEnt{base_, cursor};
            tmp.push_back(l);
        }
        for (int h : targets_)
            if (const Entity* e = d->entity(h); e && tmp.size() < 2000) tmp.push_back(transformed(*e, m));
    } else if (code_ == cmd::Rotate || code_ == cmd::MakeBlock) {
        return;
    } else {
        std::vector<Vec2> pts = pts_;
        if (pts.empty() && code_ != cmd::Text && code_ != cmd::InsertBlock) return;
        pts.push_back(cursor);
        if (auto g = geometryFor(pts, true)) {
            Entity e;
            e.g = *g;
            if (auto* dm = std::get_if<DimEnt>(&e.g)) dm->styleId = d->state().curDimStyle;
            tmp.push_back(e);
        }
    }
    std::vector<const Entity*> ptrs;
    for (const Entity& e : tmp) ptrs.push_back(&e);
    r.paintEntities(p, v, ptrs, rubber, 1.0, Qt::DashLine);
}

}  // namespace cad::ui
