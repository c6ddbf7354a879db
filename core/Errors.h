#pragma once
// The program's two error-box shapes, and the one way they are shown.

#include <QString>

#include <functional>
#include <stdexcept>

namespace tavix {

// A failure with a number and a description, thrown by the platform layers
// and caught by the handler of the procedure that reports it. Numbers: the
// SQLite result code for database failures, errno for file I/O, otherwise a
// stable code of the failing layer.
class Failure : public std::runtime_error {
public:
    Failure(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description) {}
    int number() const { return number_; }
    const QString& description() const { return description_; }
private:
    int number_;
    QString description_;
};

// "<procedure>" CRLF "Errore: <n>" CRLF "<description>"
QString ErrorTextA(const QString& procedure, int number, const QString& description);

enum class ModuleKind { Modulo, Form };
// "Error <n> (<description>) in procedure <procedure> of Modulo|Form <module>"
QString ErrorTextB(int number, const QString& description, const QString& procedure,
                   ModuleKind kind, const QString& module);

// Shows an error text in a critical message box captioned with the program
// title. Tests replace the presenter to capture texts instead.
using ErrorPresenter = std::function<void(const QString& text)>;
void ShowError(const QString& text);
// Shape (b) resets the mouse pointer first.
void ShowErrorB(int number, const QString& description, const QString& procedure,
                ModuleKind kind, const QString& module);
// Installs a presenter; an empty one restores the message box. Returns the previous one.
ErrorPresenter SetErrorPresenter(ErrorPresenter presenter);

} // namespace tavix
