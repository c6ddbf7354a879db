#pragma once
// Small helpers used across the program.

#include <QString>

namespace tavix {

// The characters before the first NUL, or the whole text when it holds none.
QString AsciiZ(const QString& text);

// Exchanges two reals.
void SwapD(double& a, double& b);

// True when path names a regular file that can be opened for reading; a
// folder, a missing file or an unreadable one gives false.
bool ExistFile(const QString& path);

// The name part of a path: what follows the last "\" or "/"; with neither,
// what follows the last ":"; the whole text when it holds none of them; ""
// when the path ends with its separator.
QString EstraiNomeFile(const QString& path);

}  // namespace tavix
