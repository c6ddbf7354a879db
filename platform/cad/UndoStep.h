#pragma once
// One undo step for the life of a scope: the constructor opens it on the
// engine's document of a handle, the destructor closes it, so no return or
// exception on the way can leave a step open. The handler called inside the
// step may delete the document; the step is then closed with it and the
// destructor leaves it alone.

#include "platform/cad/Document.h"
#include "platform/cad/Engine.h"

namespace cad {

class UndoStep {
public:
    explicit UndoStep(int handle) : handle_(handle), doc_(Engine::instance().document(handle))
    {
        if (doc_)
            doc_->beginUndoStep();
    }
    ~UndoStep()
    {
        if (doc_ && Engine::instance().document(handle_) == doc_)
            doc_->endUndoStep();
    }
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;

    // False when the handle named no document: nothing was opened.
    explicit operator bool() const { return doc_ != nullptr; }

private:
    int handle_;
    Document* doc_;
};

}  // namespace cad
