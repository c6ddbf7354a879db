#pragma once
// The engine window: the widget a drawing window hosts (vlWndCreate). It
// shows one document of the engine, lets the user zoom and pan (without
// disturbing a running command or sending any message), and feeds mouse and
// keyboard input to the command runner.

#include "platform/cad/Geometry.h"
#include "platform/cad/ui/CommandRunner.h"
#include "platform/cad/ui/SpatialIndex.h"
#include "platform/cad/ui/ViewPicture.h"
#include "platform/cad/ui/ViewTransform.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace cad {

class EngineWindow : public QWidget {
    Q_OBJECT
public:
    explicit EngineWindow(QWidget* parent = nullptr);
    ~EngineWindow() override;

    // The document shown (0: none).
    int document() const { return doc_; }
    void showDocument(int handle);
    void documentGone(int handle);

    // A command by code: view commands at once, the others through the runner.
    void execute(int code);
    ui::CommandRunner& commands() { return *runner_; }

    // ---- the view ----
    const ui::ViewTransform& view() const { return view_; }
    void setView(const ui::ViewTransform& v, bool remember = true);
    // The whole drawing of the page, with a margin of kZoomAllMargin of the
    // window on the side that limits the scale (an empty page: an A4 sheet).
    void zoomAll();
    static constexpr double kZoomAllMargin = 0.04;
    // Zoom all when the box is not wholly in view; true when the view changed.
    bool bringIntoView(const Box& b);
    void zoomIn();
    void zoomOut();
    void zoomPrevious();
    void zoomWindow(const Box& b);
    void zoomAbout(QPointF device, double factor);
    void panPixels(QPointF delta);
    // Zoom window (cmd::ZoomWindow) and pan (cmd::Pan) run on top of any command.
    void startTransparent(int code);
    int transparentCode() const { return transparent_; }

    ui::SpatialIndex& index();
    double pickTolerance() const;  // drawing units for a few pixels
    QPointF toDevice(Vec2 p) const { return view_.map(p); }
    Vec2 toWorld(QPointF p) const { return view_.unmap(p); }

    // Snap modes shared by every engine window (the snap toolbar's state).
    static unsigned& snapModes();
    void toggleSnap(int code);

    // Drop the cached picture and repaint. A change of the document needs
    // only update(): the picture finds what changed and repaints that.
    void invalidate();
    // The picture the last paint showed, with how it was repainted.
    const ui::ViewPicture& picture() const { return picture_; }
    void refreshPrompt();
    QString prompt() const;
    // The program refused the point just entered: the prompt line says why
    // until the next click or key.
    void pointRefused();
    QString typedInput() const { return typed_; }
    Vec2 cursorPoint() const { return cursor_; }
    bool draggingGrip() const { return gripEntity_ != 0; }
    void setFramed(bool on)
    {
        framed_ = on;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    bool inputBlocked() const;
    void updateCursor(QPointF device);
    Vec2 snapped(QPointF device, unsigned* kind = nullptr);
    bool applyTyped();
    void pushPrevious();
    // Grips of the selected entities: drag one to move its entity
    // (161 and 162 before, 43 at the drop, 163 and 110 after).
    bool startGrip(QPointF device);
    QString commandPrompt() const;  // the prompt without the refusal
    void forgetRefusal();
    void dropGrip(Vec2 p);

    int doc_ = 0;
    ui::ViewTransform view_;
    bool viewSet_ = false;
    std::vector<ui::ViewTransform> previous_;
    QElapsedTimer lastWheel_;
    std::unique_ptr<ui::CommandRunner> runner_;
    ui::SpatialIndex index_;
    ui::ViewPicture picture_;
    int transparent_ = 0;
    std::optional<Vec2> transparentStart_;
    std::optional<QPointF> panFrom_;
    Vec2 cursor_;
    QPointF cursorDevice_;
    bool cursorInside_ = false;
    unsigned snapKind_ = 0;
    Vec2 snapPoint_;
    QString typed_;
    bool framed_ = false;
    int gripEntity_ = 0;
    Vec2 gripFrom_;
    QPointF gripPress_;
    bool refused_ = false;
};

}  // namespace cad
