#pragma once
// Qt's own texts (the buttons of message boxes, the file and print dialogs)
// in the program's language.

namespace tavix {

// Loads Qt's translations for codiceLingua (1 Italian, 2 English, 0 none
// given, which the program shows as Italian) and drops those of the
// previous language. English needs none. True when the texts were found.
bool InstallQtTranslations(int codiceLingua);

} // namespace tavix
