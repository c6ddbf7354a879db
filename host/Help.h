#pragma once
// The program's help: one HTML document per language beside the program
// (TavixIta.html, TavixEng.html), shown in a help window of the program.
// Glob().FileHelp names the help file of the language ("" when none is
// set); its document is the file of the same name ending in ".html".

#include <QString>

class QWidget;

namespace tavix {

// The fixed text shown when no help file is set.
QString NoHelpFileText();

// The HTML document of a help file ("" for no help file).
QString HelpDocument(const QString& helpFile);

// Help > Contents of any window: the contents of Glob().FileHelp, or the
// fixed message (information icon, the parent's caption as title) when
// none is set; a document that cannot be read is reported in a plain box.
void ShowHelpContents(QWidget* parent);

// The help window, when it has been opened (tests).
QWidget* HelpWindow();

}  // namespace tavix
