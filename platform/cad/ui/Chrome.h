#pragma once
// The window layer of the engine: engine windows, toolbars of command
// buttons, the status bar (cursor position in mm, the running command's
// prompt, typed input, progress) and the progress indicator. Installed once
// by the program (installFrontend) before it creates drawing windows; the
// vl window calls then reach it.
//
// A drawing window hosts the engine in one widget of its own (the "form",
// for a QMainWindow its central widget):
//   vlSetMsgHandler(handler);
//   vlToolBarCreate(form, id, x, y, a, b, w, h); vlToolBarButton(code)...
//   vlStatBarCreate(form, statusHeight);
//   EngineWindow* ew = vlWndCreate(form, style, 0, 0, 400, 300);
//   vlFileNew(ew, "");
// and on every resize of the form:
//   vlGetWinSize(form, W, H); if (W > 0 && H > 0) { vlWndResize(ew, 0, top,
//   W, H - top - statusHeight); vlStatBarResize(); }
// Toolbars stay where they were put (toolbars on one row never overlap: each
// starts where the one before it ends); the status bar keeps to the bottom
// of the form. A toolbar button runs its command in the engine window of its
// form, exactly as vlExecute does for the active document's window.

#include <QStatusBar>

class QLabel;
class QProgressBar;
class QToolBar;

namespace cad {
class EngineWindow;
}

namespace cad::ui {

class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent);
    void setPrompt(const QString& s);
    void setTyped(const QString& s);
    void setCoordinates(double x, double y);
    QString promptText() const;
    QString coordinatesText() const;
    // Progress without processing events: painted at once, a step only
    // when the bar shows another whole percent (a long loop steps far more
    // often than the bar can change).
    void startProgress(const QString& text);
    void setProgressRange(int low, int high);
    void stepProgress();
    void stopProgress();
    QProgressBar* progressBar() const { return progress_; }

private:
    QLabel *prompt_, *typed_, *coords_, *progressText_;
    QProgressBar* progress_;
    int paintedPercent_ = -1;
    int percentShown() const;
};

// Make the vl window calls work (idempotent; installs it again after
// Engine::setFrontend replaced it).
void installFrontend();
// The status bar and toolbars made for a form (null when none).
StatusBar* statusBarOf(QWidget* form);
QList<QToolBar*> toolBarsOf(QWidget* form);
// Show the snap modes on every snap button.
void syncSnapButtons();
// Resource path of a command's icon.
QString iconPath(int code);

}  // namespace cad::ui
