#pragma once
// Lintor's message boxes are the program's error boxes (core/Errors.h): the
// critical icon, one OK button and the program's name for caption, which
// Lintor's start sets to "Lintor". Each one sets the mouse pointer back to
// the arrow before it shows. Tests install a presenter
// (tavix::SetErrorPresenter) to capture the texts instead.

#include "core/Errors.h"

#include <QString>

namespace lintor {

using tavix::ErrorTextA;
using tavix::ErrorTextB;
using tavix::ModuleKind;

void ShowMessage(const QString& text);

}  // namespace lintor
