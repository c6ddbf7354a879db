#pragma once
// Qt's own texts (the buttons of message boxes, the file and print dialogs)
// and Qt's dates and numbers in the program's language.

#include <QLocale>

namespace tavix {

// The locale of language codiceLingua (2 English, anything else Italian):
// the system's own when it speaks that language (its country's formats),
// else Italian of Italy or English of the United Kingdom.
QLocale ProgramLocale(int codiceLingua, const QLocale& system = QLocale::system());

// Loads Qt's translations for codiceLingua and drops those of the previous
// language, and makes ProgramLocale(codiceLingua) the default locale, which
// Qt's widgets and the file dialogs' types, dates and sizes follow. True
// when Qt's texts were found.
bool InstallQtTranslations(int codiceLingua);

}  // namespace tavix
