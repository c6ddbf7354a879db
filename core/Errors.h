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

// Messages of the common causes why a database cannot be used (db::Cause).
inline constexpr int MsgFileSolaLettura = 21411;
inline constexpr int MsgDiscoPieno = 21412;
inline constexpr int MsgFileBloccato = 21413;
inline constexpr int MsgFileNonApribile = 21430;
inline constexpr int MsgNonDatabase = 21431;
inline constexpr int MsgFileDanneggiato = 21432;
inline constexpr int MsgFileMancante = 21433;
inline constexpr int MsgFormatoVecchio = 21434;

// The message of a common cause in the current language; "" for none.
QString TestoCausa(db::Cause cause);

// What a box says of a failure: for a database failure of a common cause,
// the cause's message, the file and, in brackets, the engine's own text;
// otherwise its description.
QString TestoFallimento(const Failure& failure);

// Shape (a) for a failure: ShowError(ErrorTextA(procedure, number, TestoFallimento(failure))).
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
