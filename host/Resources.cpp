/*
 * Registers the shell's resource table on the first call.
 */
#include "host/Resources.h"

#include <QtGlobal>

// Stays outside tavix because Q_INIT_RESOURCE cannot be used inside a namespace.
static void initShellResources()
{
    Q_INIT_RESOURCE(shell);
}

namespace tavix {

void EnsureShellResources()
{
    static const bool done = [] {
        initShellResources();
        return true;
    }();
    (void)done;
}

}  // namespace tavix
