#pragma once
// What the main window opens, as replaceable factories. The shell fills
// them with placeholder windows (host/placeholders/); each subsystem puts
// its real window in place at start-up, before Main() runs, for example in
// shell/main.cpp:
//
//   tavix::ShellWindows().panelWindow = [](const QString& file) { return new frmMain(file); };
//
// Tests replace them to answer dialogs without a user.

#include "core/GeometriaPannello.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace tavix {

class DrawingWindow;

struct WindowFactories {
    // File > New: the cabinet catalogue (frmSerieDim), shown modally over
    // owner and opening on the cabinet and panel `attuale` (a new drawing's
    // are empty). The cabinet and panel the user chose (its annulla is
    // false), nothing when cancelled.
    std::function<std::optional<GeometriaPannello>(QWidget* owner, const GeometriaPannello& attuale)> sceltaArmadio;

    // A panel window (frmMain): a new panel drawn for the cabinet and panel
    // chosen in the catalogue, or the drawing saved as nomeFile.
    std::function<DrawingWindow*(const GeometriaPannello& nuovo)> newPanelWindow;
    std::function<DrawingWindow*(const QString& nomeFile)> panelWindow;

    // The model editor (frmModello) and the battery window (frmBatteria).
    std::function<DrawingWindow*()> modelEditor;
    std::function<DrawingWindow*()> batteryWindow;

    // Modal dialogs: models recovery (frmRecuperaModelli) and the firm's
    // e-mail address (frmOptInternet).
    std::function<void(QWidget* owner)> recuperaModelli;
    std::function<void(QWidget* owner)> indirizzoZebo;
};

// The factories of this run; the placeholders until replaced.
WindowFactories& ShellWindows();

// Puts the placeholder windows back (tests).
void ResetShellWindows();

}  // namespace tavix
