#pragma once
// What the main window opens, as replaceable factories. The shell fills
// them with placeholder windows (host/placeholders/); each subsystem puts
// its real window in place at start-up, before Main() runs, for example in
// shell/main.cpp:
//
//   tavix::ShellWindows().panelWindow = [](bool nuovo) { return new frmMain(nuovo); };
//
// Tests replace them to answer dialogs without a user.

#include <QString>

#include <functional>

class QWidget;

namespace tavix {

class DrawingWindow;

struct WindowFactories {
    // File > New: the cabinet catalogue (frmSerieDim), shown modally over
    // owner. True when the user chose a cabinet (its annulla is false); the
    // panel geometry is then in the shared state.
    std::function<bool(QWidget* owner)> sceltaArmadio;

    // A new panel window (frmMain). nuovo: true for a new panel drawn from
    // the shared panel geometry, false to load NomeFile. The main window
    // keeps it in DocCorrente while it is open.
    std::function<DrawingWindow*(bool nuovo)> panelWindow;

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
