/*
 * Shows one document in a widget and turns mouse and keyboard events into view changes, command
 * input and grip drags. The window keeps a document handle, not a pointer, and looks the document
 * up when it needs it, because a handler called in between may close it. A left press is offered
 * to a transparent zoom or pan first, then to a grip drag, and last to the command runner.
 * Painting lays grips, rubber bands and the snap marker over a cached picture. Device y runs down
 * and world y up, hence the differing signs in the view arithmetic.
 */
#include "platform/cad/ui/EngineWindow.h"

#include "platform/cad/Codes.h"
#include "platform/cad/Engine.h"
#include "platform/cad/UndoStep.h"
#include "platform/cad/ui/Chrome.h"
#include "platform/cad/ui/Renderer.h"
#include "platform/cad/ui/Snap.h"
#include "platform/cad/ui/UiTexts.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace cad {

namespace {

Engine& E()
{
    return Engine::instance();
}
constexpr double kZoomStep = 1.5;
constexpr double kWheelStep = 1.2;
// Pick and snap distances are in pixels and are divided by the view's scale when used, so they
// feel the same at any zoom.
constexpr int kPickPixels = 5;
constexpr int kSnapPixels = 10;
constexpr std::size_t kPreviousViews = 50;

}  // namespace

EngineWindow::EngineWindow(QWidget* parent) : QWidget(parent), runner_(std::make_unique<ui::CommandRunner>(*this))
{
    // Move events have to arrive without a pressed button, or rubber bands and the snap marker
    // would not follow the cursor.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not clear the background for such a widget, so paintEvent has to cover the whole
    // area itself, even without a document.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    setMinimumSize(16, 16);
}

EngineWindow::~EngineWindow() = default;

// One mask shared by all windows, returned by reference so that callers can change it.
unsigned& EngineWindow::snapModes()
{
    static unsigned modes = ui::SnapEnd | ui::SnapMid | ui::SnapCentre | ui::SnapIntersection;
    return modes;
}

void EngineWindow::toggleSnap(int code)
{
    unsigned& m = snapModes();
    // SnapOff clears the whole mask, while another code flips its own mode, so using it twice
    // restores the former state.
    if (code == cmd::SnapOff)
        m = 0;
    else
        m ^= ui::snapModeOfCode(code);
    ui::syncSnapButtons();
    update();
}

void EngineWindow::showDocument(int handle)
{
    // Showing the same document again must not reset the view or drop the running command.
    if (doc_ == handle)
        return;
    // A running command, a dragged grip and the stored views belong to the old document, so they
    // go before the new one is painted. With viewSet_ false, the next paint zooms to the whole
    // drawing.
    runner_->abandon();
    gripEntity_ = 0;
    doc_ = handle;
    index_.invalidate();
    viewSet_ = false;
    previous_.clear();
    invalidate();
}

void EngineWindow::documentGone(int handle)
{
    if (doc_ != handle)
        return;
    runner_->abandon();
    gripEntity_ = 0;
    // The engine may still list the closing document, so its handle is skipped below. If several
    // others belong to this window, the last one listed is shown.
    doc_ = 0;
    // Another document of this window, if any, is shown instead.
    for (int h : E().documents())
        if (h != handle && E().windowOf(h) == this)
            doc_ = h;
    index_.invalidate();
    viewSet_ = false;
    invalidate();
}

void EngineWindow::execute(int code)
{
    runner_->execute(code);
}

ui::SpatialIndex& EngineWindow::index()
{
    // The index is brought up to date on access, so callers need not track changes. Without a
    // document it is returned as it is.
    if (const Document* d = E().document(doc_))
        index_.update(*d);
    return index_;
}

double EngineWindow::pickTolerance() const
{
    // Scale is pixels per world unit: at scale 2, five pixels are 2.5 units.
    return kPickPixels / view_.scale;
}

// ---------------------------------------------------------------- view

void EngineWindow::pushPrevious()
{
    // Before the first real view there is nothing worth returning to.
    if (!viewSet_)
        return;
    previous_.push_back(view_);
    if (previous_.size() > kPreviousViews)
        previous_.erase(previous_.begin());
}

void EngineWindow::setView(const ui::ViewTransform& v, bool remember)
{
    // The old view has to be stored before view_ is overwritten.
    if (remember)
        pushPrevious();
    view_ = v;
    view_.size = size();
    // The limits also keep the scale above zero, as it is a divisor throughout this code.
    view_.scale = std::clamp(view_.scale, 1e-6, 1e6);
    viewSet_ = true;
    update();
}

void EngineWindow::zoomAll()
{
    const Document* d = E().document(doc_);
    Box b = d ? d->pageExtents() : Box{};
    if (b.empty()) {  // an empty drawing shows an A4 sheet's worth
        b.add(Vec2{0, 0});
        b.add(Vec2{297, 210});
    }
    setView(ui::ViewTransform::fitWithMargin(b, size(), kZoomAllMargin));
}

bool EngineWindow::bringIntoView(const Box& b)
{
    // True means that the view was changed. A box that is already fully visible leaves the view
    // alone; otherwise the whole drawing is shown, not just this box.
    if (b.empty())
        return false;
    if (viewSet_) {
        const Box vis = view_.visible();
        if (b.x1 >= vis.x1 && b.x2 <= vis.x2 && b.y1 >= vis.y1 && b.y2 <= vis.y2)
            return false;
    }
    zoomAll();
    return true;
}

void EngineWindow::zoomIn()
{
    zoomAbout(QPointF(width() / 2.0, height() / 2.0), kZoomStep);
}
void EngineWindow::zoomOut()
{
    zoomAbout(QPointF(width() / 2.0, height() / 2.0), 1.0 / kZoomStep);
}

void EngineWindow::zoomPrevious()
{
    if (previous_.empty())
        return;
    // The current view is not stored, so there is no way forward again. The size is renewed
    // because the window may have been resized since the view was saved.
    view_ = previous_.back();
    previous_.pop_back();
    view_.size = size();
    update();
}

void EngineWindow::zoomWindow(const Box& b)
{
    // Two clicks on the same spot or on one horizontal or vertical line give a box without area,
    // which has no usable scale.
    if (b.empty() || b.width() <= 0 || b.height() <= 0)
        return;
    setView(ui::ViewTransform::fit(b, size(), 0.0));
}

void EngineWindow::zoomAbout(QPointF device, double factor)
{
    if (!viewSet_)
        zoomAll();
    // The world point under the cursor is taken before the scale changes. With width 400, centre x
    // 0 and scale 2, device x 300 is world x 50; at scale 4 the centre moves to 50 - 100 / 4 = 25,
    // and device x 300 is still 50.
    const Vec2 w = toWorld(device);
    ui::ViewTransform v = view_;
    // Clamped here as well as in setView, because the centre below has to be computed with the
    // scale that is finally used.
    v.scale = std::clamp(v.scale * factor, 1e-6, 1e6);
    // Keep the point under the cursor where it is.
    v.centre = {w.x - (device.x() - width() / 2.0) / v.scale, w.y + (device.y() - height() / 2.0) / v.scale};
    setView(v);
}

void EngineWindow::panPixels(QPointF delta)
{
    ui::ViewTransform v = view_;
    v.centre = {v.centre.x - delta.x() / v.scale, v.centre.y + delta.y() / v.scale};
    // Not remembered, since a drag calls this for each mouse move; the press that starts the drag
    // stores the view once.
    setView(v, false);
}

void EngineWindow::startTransparent(int code)
{
    // Code 0 ends the transparent command. The runner is not touched, so a command underneath goes
    // on where it was.
    transparent_ = code;
    transparentStart_.reset();
    panFrom_.reset();
    refreshPrompt();
}

// ---------------------------------------------------------------- painting

void EngineWindow::invalidate()
{
    // Drops the cached picture too, where update alone repaints with what is there.
    picture_.drop();
    update();
}

void EngineWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const Document* d = E().document(doc_);
    if (!d) {
        p.fillRect(rect(), QColor(0xD3, 0xD3, 0xD3));
        return;
    }
    if (!viewSet_)
        zoomAll();
    view_.size = size();
    picture_.refresh(*d, view_, devicePixelRatioF(), index_);
    p.drawImage(0, 0, picture_.image());
    if (framed_) {
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    p.setRenderHint(QPainter::Antialiasing, true);

    // Grips of the selection while no command runs.
    if (!runner_->running() && !transparent_ && d->selectionCount() > 0 && d->selectionCount() <= 100) {
        p.setPen(QPen(QColor(20, 80, 200), 1));
        p.setBrush(QColor(70, 140, 255));
        for (int h : d->selection())
            if (const Entity* e = d->entity(h))
                for (Vec2 g : ui::gripPoints(*d, *e))
                    p.drawRect(QRectF(toDevice(g) - QPointF(3.5, 3.5), QSizeF(7, 7)));
    }
    if (gripEntity_ && cursorInside_) {
        if (const Entity* e = d->entity(gripEntity_)) {
            const Vec2 to = snapKind_ ? snapPoint_ : cursor_;
            // The preview is a moved copy; the document stays unchanged until dropGrip.
            const Entity moved = transformed(*e, Affine::translate(to.x - gripFrom_.x, to.y - gripFrom_.y));
            ui::Renderer(*d).paintEntities(p, view_, {&moved}, QColor(0, 150, 80), 1.0, Qt::DashLine);
        }
    }

    // Rubber bands.
    if (cursorInside_) {
        if (transparent_ == cmd::ZoomWindow && transparentStart_) {
            p.setPen(QPen(QColor(30, 100, 220), 1, Qt::DashLine));
            p.setBrush(QColor(30, 100, 220, 30));
            p.drawRect(QRectF(toDevice(*transparentStart_), cursorDevice_).normalized());
        } else if (!transparent_) {
            if (auto s = runner_->selectionWindowStart()) {
                // The window's look depends on its direction: started at x 10 with the cursor at x
                // 4 it is dashed green, to the right it is solid blue.
                const bool crossing = cursor_.x < s->x;
                p.setPen(QPen(crossing ? QColor(0, 150, 60) : QColor(30, 100, 220), 1,
                              crossing ? Qt::DashLine : Qt::SolidLine));
                p.setBrush(crossing ? QColor(0, 150, 60, 30) : QColor(30, 100, 220, 30));
                p.drawRect(QRectF(toDevice(*s), cursorDevice_).normalized());
            }
            runner_->paintPreview(p, view_, snapKind_ ? snapPoint_ : cursor_);
        }
        // Snap marker.
        if (snapKind_ && (runner_->wantsPoint() || gripEntity_) && !transparent_) {
            const QPointF c = toDevice(snapPoint_);
            p.setPen(QPen(QColor(230, 120, 0), 1.5));
            p.setBrush(Qt::NoBrush);
            const double r = 5;
            switch (snapKind_) {
            case ui::SnapEnd: p.drawRect(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r)); break;
            case ui::SnapMid:
                p.drawPolygon(QPolygonF(
                    {QPointF(c.x(), c.y() - r), QPointF(c.x() + r, c.y() + r), QPointF(c.x() - r, c.y() + r)}));
                break;
            case ui::SnapCentre: p.drawEllipse(c, r, r); break;
            case ui::SnapIntersection:
                p.drawLine(QPointF(c.x() - r, c.y() - r), QPointF(c.x() + r, c.y() + r));
                p.drawLine(QPointF(c.x() - r, c.y() + r), QPointF(c.x() + r, c.y() - r));
                break;
            case ui::SnapNearest:
                // The corner order makes the outline cross itself, which gives an hourglass.
                p.drawPolygon(QPolygonF({QPointF(c.x() - r, c.y() - r), QPointF(c.x() + r, c.y() - r),
                                         QPointF(c.x() - r, c.y() + r), QPointF(c.x() + r, c.y() + r)}));
                break;
            default:
                p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
                p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
                break;
            }
        }
    }
}

void EngineWindow::resizeEvent(QResizeEvent*)
{
    // Centre and scale stay, so a larger window shows more of the drawing at the same zoom.
    view_.size = size();
    update();
}

// ---------------------------------------------------------------- input

bool EngineWindow::inputBlocked() const
{
    // While the program's handler runs (it may show a dialog and process
    // events), the user's input waits.
    return E().notifyDepth() > 0 || !E().document(doc_);
}

Vec2 EngineWindow::snapped(QPointF device, unsigned* kind)
{
    const Vec2 w = toWorld(device);
    // On this path kind is not written, so a caller that reads it has to preset it, as
    // updateCursor does.
    const Document* d = E().document(doc_);
    if (!d)
        return w;
    const ui::SnapResult r =
        ui::snapPoint(*d, index(), w, kSnapPixels / view_.scale, snapModes(), runner_->lastPoint());
    if (kind)
        *kind = r.kind;
    return r.p;
}

void EngineWindow::updateCursor(QPointF device)
{
    cursorDevice_ = device;
    cursor_ = toWorld(device);
    cursorInside_ = true;
    snapKind_ = 0;
    // Snapping is looked up just while a point is wanted or a grip is dragged; otherwise snapKind_
    // stays 0 and users of the position fall back to cursor_.
    if ((runner_->wantsPoint() || gripEntity_) && !transparent_)
        snapPoint_ = snapped(device, &snapKind_);
    const Vec2 shown = snapKind_ ? snapPoint_ : cursor_;
    if (ui::StatusBar* s = ui::statusBarOf(parentWidget()))
        s->setCoordinates(shown.x, shown.y);
}

void EngineWindow::mouseMoveEvent(QMouseEvent* e)
{
    // The start moves along with the mouse, so each step pans by its own distance. Panning comes
    // before updateCursor because the world position depends on the view.
    if (panFrom_) {
        panPixels(e->position() - *panFrom_);
        panFrom_ = e->position();
    }
    updateCursor(e->position());
    update();
}

void EngineWindow::leaveEvent(QEvent*)
{
    cursorInside_ = false;
    update();
}

void EngineWindow::mousePressEvent(QMouseEvent* e)
{
    setFocus(Qt::MouseFocusReason);
    forgetRefusal();
    updateCursor(e->position());
    // Handled before the inputBlocked test, so the view can be panned while the handler runs.
    if (e->button() == Qt::MiddleButton) {
        pushPrevious();
        panFrom_ = e->position();
        return;
    }
    if (inputBlocked())
        return;
    if (transparent_) {
        // The right button ends the transparent command here and does not reach finish, so the
        // command underneath is kept.
        if (e->button() == Qt::RightButton) {
            startTransparent(0);
            return;
        }
        if (e->button() != Qt::LeftButton)
            return;
        if (transparent_ == cmd::Pan) {
            pushPrevious();
            panFrom_ = e->position();
            return;
        }
        if (!transparentStart_) {
            transparentStart_ = cursor_;
            return;
        }
        // The box is built first because startTransparent clears the first corner.
        Box b;
        b.add(*transparentStart_);
        b.add(cursor_);
        startTransparent(0);
        zoomWindow(b);
        return;
    }
    if (e->button() == Qt::RightButton) {
        runner_->finish();
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    if (gripEntity_) {
        dropGrip(snapKind_ ? snapPoint_ : cursor_);
        update();
        return;
    }
    // Grips are tried before selection, so a press on a grip does not also count as a pick.
    if (!runner_->running() && startGrip(e->position())) {
        update();
        return;
    }
    if (!runner_->running()) {
        runner_->idleClick(cursor_);
        update();
        return;
    }
    // Points are snapped, but selection clicks use the raw position, so a snap cannot shift them
    // off the entity aimed at.
    const Vec2 p = runner_->wantsPoint() ? snapped(e->position()) : cursor_;
    runner_->click(p);
    update();
}

void EngineWindow::mouseReleaseEvent(QMouseEvent* e)
{
    // A press-drag-release on a grip drops where the button comes up.
    if (gripEntity_ && e->button() == Qt::LeftButton && !inputBlocked()
        && QLineF(gripPress_, e->position()).length() > 3) {
        updateCursor(e->position());
        dropGrip(snapKind_ ? snapPoint_ : cursor_);
        update();
        return;
    }
    if (panFrom_ && (e->button() == Qt::MiddleButton || (transparent_ == cmd::Pan && e->button() == Qt::LeftButton))) {
        panPixels(e->position() - *panFrom_);
        panFrom_.reset();
        // Pan lasts for a single drag.
        if (transparent_ == cmd::Pan)
            startTransparent(0);
    }
}

void EngineWindow::wheelEvent(QWheelEvent* e)
{
    const double notches = e->angleDelta().y() / 120.0;
    if (notches == 0)
        return;
    // A burst of wheel steps is one step back for "previous view".
    if (!lastWheel_.isValid() || lastWheel_.elapsed() > 600)
        pushPrevious();
    lastWheel_.restart();
    const ui::ViewTransform before = view_;
    // Two notches zoom by 1.2 * 1.2 = 1.44; fractions from fine wheels work too.
    zoomAbout(e->position(), std::pow(kWheelStep, notches));
    // zoomAbout stores the view itself, so that entry is removed again. At the start of a burst V0
    // is stored twice and one copy goes; at the next step V1 is stored on top of V0 and removed,
    // leaving V0 to return to.
    if (!previous_.empty() && previous_.back() == before && lastWheel_.elapsed() < 600 && previous_.size() > 1)
        previous_.pop_back();
    updateCursor(e->position());
    e->accept();
}

bool EngineWindow::applyTyped()
{
    const QString t = typed_.trimmed();
    // Cleared before the value is passed on, so the field is already empty when the command asks
    // for its next input.
    typed_.clear();
    refreshPrompt();
    if (t.isEmpty())
        return false;
    // With a last point of (10,20), @3,4 gives (13,24) and @10<90 gives (10,30). Without a last
    // point relative input counts from the origin. Malformed text is used up without entering a
    // point.
    const bool relative = t.startsWith(QLatin1Char('@'));
    const QString body = relative ? t.mid(1) : t;
    const std::optional<Vec2> last = runner_->lastPoint();
    const Vec2 from = last.value_or(Vec2{});
    bool ok1 = false, ok2 = false;
    if (body.contains(QLatin1Char('<'))) {
        const QStringList parts = body.split(QLatin1Char('<'));
        if (parts.size() != 2)
            return true;
        const double dist = parts[0].toDouble(&ok1), ang = parts[1].toDouble(&ok2);
        if (ok1 && ok2 && std::isfinite(dist) && std::isfinite(ang))
            runner_->typedPoint(polar(relative ? from : Vec2{}, dist, degToRad(ang)));
        return true;
    }
    const QStringList parts = body.split(QLatin1Char(','));
    if (parts.size() == 2) {
        const double x = parts[0].toDouble(&ok1), y = parts[1].toDouble(&ok2);
        if (ok1 && ok2 && std::isfinite(x) && std::isfinite(y))
            runner_->typedPoint(relative ? Vec2{from.x + x, from.y + y} : Vec2{x, y});
        return true;
    }
    if (parts.size() == 1) {
        const double v = parts[0].toDouble(&ok1);
        if (!ok1 || !std::isfinite(v))
            return true;
        if (runner_->typedValue(v))
            return true;
        // A distance along the cursor's direction from the last point.
        if (last) {
            // With the last point at (0,0) and the cursor at (3,4), typing 10 gives (6,8). A
            // cursor exactly on the last point has no direction, and the length test avoids the
            // division by zero.
            const Vec2 dir = cursor_ - *last;
            if (length(dir) > 0)
                runner_->typedPoint(*last + dir * (v / length(dir)));
        }
    }
    return true;
}

void EngineWindow::keyPressEvent(QKeyEvent* e)
{
    if (inputBlocked())
        return;
    forgetRefusal();
    const int k = e->key();
    // Esc undoes one layer at a time: a grip drag first, then a transparent command, then the
    // running command.
    if (k == Qt::Key_Escape && gripEntity_) {
        gripEntity_ = 0;
        update();
        return;
    }
    if (k == Qt::Key_Escape) {
        typed_.clear();
        if (transparent_)
            startTransparent(0);
        else
            runner_->cancel();
        refreshPrompt();
        update();
        return;
    }
    if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) {
        // Enter applies typed text. Space discards it and finishes, like Enter on an empty field.
        if (!typed_.isEmpty() && k != Qt::Key_Space) {
            applyTyped();
        } else if (!transparent_) {
            typed_.clear();
            runner_->finish();
        }
        refreshPrompt();
        update();
        return;
    }
    if (k == Qt::Key_Backspace) {
        typed_.chop(1);
        refreshPrompt();
        return;
    }
    const QString t = e->text();
    // The size test also keeps out keys without text, since contains answers true for an empty
    // string. Keys not used here go on to QWidget.
    if (t.size() == 1 && runner_->wantsPoint() && QStringLiteral("0123456789.,-+@<").contains(t)) {
        typed_ += t;
        refreshPrompt();
        return;
    }
    QWidget::keyPressEvent(e);
}

// ---------------------------------------------------------------- grips

bool EngineWindow::startGrip(QPointF device)
{
    const Document* d = E().document(doc_);
    if (!d || d->selectionCount() == 0 || d->selectionCount() > 100)
        return false;
    for (int h : d->selection()) {
        const Entity* e = d->entity(h);
        if (!e)
            continue;
        for (Vec2 g : ui::gripPoints(*d, *e)) {
            const QPointF at = toDevice(g);
            // Slightly wider than the drawn square, which reaches 3.5 pixels from its centre.
            if (std::fabs(at.x() - device.x()) > 4 || std::fabs(at.y() - device.y()) > 4)
                continue;
            // The handler may delete this window, and the pointer then turns null. Every path
            // after the first message returns, so the loops never continue over a selection the
            // handler may have changed. True means that the press is used up, even when no drag
            // begins.
            const QPointer<EngineWindow> self(this);
            // The entity goes in both parameters: handlers read one or the other.
            if (runner_->notify(msg::GripSelect, h, h, g.x, g.y) == 1 || !self)
                return true;
            if (runner_->notify(msg::GripDrag, h, h, g.x, g.y) == 1 || !self)
                return true;
            // Looked up afresh, because the handler may have closed the document or erased the
            // entity, leaving d and e stale.
            if (!E().document(doc_) || !E().document(doc_)->isValid(h))
                return true;
            gripEntity_ = h;
            gripFrom_ = g;
            gripPress_ = device;
            return true;
        }
    }
    return false;
}

void EngineWindow::dropGrip(Vec2 p)
{
    const int h = gripEntity_;
    const QPointer<EngineWindow> self(this);
    // This message lets the handler refuse the drop: on answer 1 gripEntity_ stays set and nothing
    // has been changed.
    if (runner_->notify(msg::LButtonDown, 0, 0, p.x, p.y) == 1 || !self) {
        if (self)
            pointRefused();  // the drag goes on
        return;
    }
    gripEntity_ = 0;
    Document* d = E().document(doc_);
    if (!d || !d->isValid(h))
        return;
    {
        // The undo step spans this block, so the move and whatever the handler changes in reply to
        // the two messages are undone together.
        const UndoStep step(doc_);
        // The whole entity moves by the grip's displacement: a grip taken at (2,3) and dropped at
        // (7,3) shifts it by (5,0).
        d->transform(h, Affine::translate(p.x - gripFrom_.x, p.y - gripFrom_.y));
        // After the change: an answer 1 means the handler dealt with it (it
        // may have moved the entity back itself), so nothing is reverted here.
        runner_->notify(msg::GripMove, h, h, p.x, p.y);
        if (self)
            runner_->notify(msg::DwgUpdate);
    }
    if (self)
        update();
}

// ---------------------------------------------------------------- status

void EngineWindow::pointRefused()
{
    // The notice stays in the prompt until the next mouse press or accepted key calls
    // forgetRefusal.
    refused_ = true;
    refreshPrompt();
}

void EngineWindow::forgetRefusal()
{
    if (!refused_)
        return;
    refused_ = false;
    refreshPrompt();
}

QString EngineWindow::prompt() const
{
    if (refused_) {
        // The refusal is put in front of the current prompt, so the user still sees what is being
        // asked for.
        const QString next = commandPrompt();
        return next.isEmpty() ? ui::uiText(cad::text::PointRefused)
                              : ui::uiText(cad::text::PointRefused) + QStringLiteral("  ") + next;
    }
    return commandPrompt();
}

QString EngineWindow::commandPrompt() const
{
    // A transparent command hides the prompt of the command underneath until it ends.
    if (transparent_ == cmd::ZoomWindow)
        return ui::uiText(transparentStart_ ? cad::text::OppositeCorner : cad::text::FirstCorner);
    if (transparent_ == cmd::Pan)
        return ui::uiText(ui::text::Pan);
    return runner_->prompt();
}

void EngineWindow::refreshPrompt()
{
    // A window whose parent has no status bar simply shows no prompt.
    if (ui::StatusBar* s = ui::statusBarOf(parentWidget())) {
        s->setPrompt(prompt());
        s->setTyped(typed_);
    }
}

}  // namespace cad
