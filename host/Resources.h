#pragma once
// The shell's pictures (":/shell/...") live in a static library, whose
// resource table the linker keeps only when it is registered by hand.

namespace tavix {

// Registers the shell's resources once; every window that shows one of
// its pictures calls it first.
void EnsureShellResources();

}  // namespace tavix
