#pragma once
// Stand-ins for the windows that the main window opens and that other
// subsystems build: the panel window, the cabinet catalogue, the model
// editor, the models recovery, the battery window and the firm's e-mail
// address dialog. Each opens, says what it will do, asks its closing
// question where the real window asks one, and closes. They are reached
// only through ShellWindows() (host/ShellWindows.h), so a subsystem
// replaces one by setting its factory there; nothing else refers to them.

#include "host/DrawingWindow.h"

class QWidget;

namespace tavix::placeholder {

// The panel window, for a new panel or for the drawing saved as nomeFile.
// Its closing asks whether to save the drawing.
class frmMain : public DrawingWindow {
    Q_OBJECT
public:
    explicit frmMain(bool nuovo, const QString& nomeFile = QString(), QWidget* parent = nullptr);
    bool Nuovo() const { return nuovo_; }
    QString NomeFile() const { return nomeFile_; }

protected:
    bool queryUnload() override;

private:
    bool nuovo_;
    QString nomeFile_;
};

// The model editor. Its closing asks whether to save the model.
class frmModello : public DrawingWindow {
    Q_OBJECT
public:
    explicit frmModello(QWidget* parent = nullptr);

protected:
    bool queryUnload() override;
};

// The battery window. Its closing asks whether to save the battery.
class frmBatteria : public DrawingWindow {
    Q_OBJECT
public:
    explicit frmBatteria(QWidget* parent = nullptr);

protected:
    bool queryUnload() override;
};

// The cabinet catalogue, modal: true on OK (annulla false).
bool SceltaArmadio(QWidget* owner);
// The models recovery, modal.
void RecuperaModelli(QWidget* owner);
// The firm's e-mail address, modal.
void IndirizzoZebo(QWidget* owner);

}  // namespace tavix::placeholder
