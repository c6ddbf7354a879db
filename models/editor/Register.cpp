#include "models/editor/Register.h"

#include "host/ShellWindows.h"
#include "models/editor/DialoghiFigure.h"
#include "models/editor/frmModello.h"

namespace tavix::modelli {

void RegisterModelEditor()
{
    // The last model's brand and description, from one editor window to the next.
    static UltimoModello ultimo;
    ShellWindows().modelEditor = []() -> DrawingWindow* { return new frmModello(ultimo); };
    // Shown over the window that is active when a figure is asked for.
    static DialoghiEditor dialoghi;
    SetDialoghiFigure(&dialoghi);
}

}  // namespace tavix::modelli
