#pragma once
// Runs a handler of a window and shows the program's error box, named after
// the handler, for a failure it throws; the handler ends there.

#include "core/Errors.h"

#include <QString>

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

}  // namespace tavix
