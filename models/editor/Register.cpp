#include "models/editor/Register.h"

#include "host/ShellWindows.h"
#include "models/editor/DialoghiFigure.h"
#include "models/editor/frmModello.h"

namespace tavix::modelli {

void RegisterModelEditor()
{
    ShellWindows().modelEditor = []() -> DrawingWindow* { return new frmModello; };
    // Shown over the window that is active when a figure is asked for.
    static DialoghiEditor dialoghi;
    SetDialoghiFigure(&dialoghi);
}

}  // namespace tavix::modelli
