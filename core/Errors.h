#pragma once
// The program's two error-box shapes, and the one way they are shown. The
// failure type they show, tavix::Failure, comes from the lowest layer that
// throws it (platform/db/DbError.h).

#include "platform/db/DbError.h"

#include <QString>

#include <functional>

namespace tavix {

// "<procedure>" CRLF "Errore: <n>" CRLF "<description>"
QString ErrorTextA(const QString& procedure, int number, const QString& description);

// Shape (a) for a failure: ShowError(ErrorTextA(procedure, number, description)).
void ShowFailure(const QString& procedure, const Failure& failure);
// Shape (a) for the exception being handled: a Failure with its number, any
// other exception or none with `otherNumber` and its text (or "Unknown error").
void ShowCurrentFailure(const QString& procedure, int otherNumber);

enum class ModuleKind { Modulo, Form };
// "Error <n> (<description>) in procedure <procedure> of Modulo|Form <module>"
QString ErrorTextB(int number, const QString& description, const QString& procedure, ModuleKind kind,
                   const QString& module);

// Shows an error text in a critical message box captioned with the program
// title. Tests replace the presenter to capture texts instead.
using ErrorPresenter = std::function<void(const QString& text)>;
void ShowError(const QString& text);
// Shape (b) resets the mouse pointer first.
void ShowErrorB(int number, const QString& description, const QString& procedure, ModuleKind kind,
                const QString& module);
// Installs a presenter; an empty one restores the message box. Returns the previous one.
ErrorPresenter SetErrorPresenter(ErrorPresenter presenter);

}  // namespace tavix
