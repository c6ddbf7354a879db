#pragma once
// Lintor's message boxes: every one has the critical icon, one OK button and
// the caption "Lintor", and the mouse pointer is set back to the arrow before
// it shows. Tests replace the presenter to capture the texts instead.

#include <QString>

#include <functional>

namespace lintor {

// "<procedure>" CRLF "Errore: <n>" CRLF "<description>"
QString ErrorTextA(const QString& procedure, int number, const QString& description);

enum class ModuleKind { Modulo, Form };
// "Error <n> (<description>) in procedure <procedure> of Modulo|Form <module>"
QString ErrorTextB(int number, const QString& description, const QString& procedure, ModuleKind kind,
                   const QString& module);

using Presenter = std::function<void(const QString& text)>;
void ShowMessage(const QString& text);
// Installs a presenter; an empty one restores the message box. Returns the previous one.
Presenter SetPresenter(Presenter presenter);

}  // namespace lintor
