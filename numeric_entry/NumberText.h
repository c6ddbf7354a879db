#pragma once

#include "KelvoTextExport.h"

#include <QString>

// The conversions behind MyText's Value: reading a typed text as a number
// whichever decimal separator the user typed, and showing a number either by
// its magnitude or with a host-chosen format. Pure functions, no widgets.
namespace kelvo {

// The number at the start of text. "." or "," may be the decimal separator:
// with one kind of separator the first one is the decimal separator; with
// both, the one that comes first is a thousands separator and is dropped.
// Blanks, tabs and line feeds are ignored wherever they stand; "&H" and "&O"
// introduce hexadecimal and octal integers. A text that holds no number, or
// a number beyond the range of a double, reads as 0. Never fails.
KELVOTEXT_EXPORT double parseValue(const QString& text);

// v shown by its magnitude: "0.0" for 0; scientific "0.0000E+00" up to 0.01
// and from 10000 on; otherwise 1 to 4, 3, 2 or 1 decimals below 10, 100,
// 1000 and 10000. The format is chosen before rounding. decimalPoint
// replaces ".".
KELVOTEXT_EXPORT QString autoFormat(double v, const QString& decimalPoint = QStringLiteral("."));

// v shown with a digit-placeholder format ("0", "#", ".", "E+0"/"E-0",
// quoted or escaped literals). Returns false, leaving out untouched, for
// any format outside that set.
KELVOTEXT_EXPORT bool formatWithMask(double v, const QString& format, const QString& decimalPoint, QString& out);

// What writing Value shows: the format when it is set and usable, otherwise
// autoFormat.
KELVOTEXT_EXPORT QString formatValue(double v, const QString& format, const QString& decimalPoint);

}  // namespace kelvo
