#pragma once
// Runs a handler of a window and shows the program's error box, named after
// the handler, for a failure it throws; the handler ends there.

#include "platform/db/DbError.h"
#include "core/Errors.h"

#include <QString>

namespace tavix::panel {

template <typename F>
void Gestito(const QString& procedura, F&& f)
{
    try {
        f();
    } catch (const Failure& e) {
        ShowError(ErrorTextA(procedura, e.number(), e.description()));
    } catch (const db::DbError& e) {
        ShowError(ErrorTextA(procedura, e.number(), e.description()));
    }
}

} // namespace tavix::panel
