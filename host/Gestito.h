#pragma once
// Runs a handler of a window and shows the program's error box, named after
// the handler, for a failure it throws; the handler ends there.

#include "core/Errors.h"

#include <QString>

#include <utility>

namespace tavix {

template <typename F>
void Gestito(const QString& procedura, F&& f)
{
    try {
        f();
    } catch (const Failure& e) {
        ShowFailure(procedura, e);
    }
}

// The same, for a handler of the window class `finestra`: the box names it
// "finestra.handler", as the program's error boxes always have.
template <typename F>
void Gestito(const char* finestra, const char* handler, F&& f)
{
    Gestito(QString::fromUtf8(finestra) + QLatin1Char('.') + QString::fromUtf8(handler), std::forward<F>(f));
}

}  // namespace tavix
