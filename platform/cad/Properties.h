#pragma once
// Reading and writing document, table, block and entity properties by their
// numeric ids. An id the object does not have, or an object index out of
// range, answers an invalid value (never a crash). The
// ranges are:
//   1-199 document, 201-299 page, 301-399 layer, 401-499 text style,
//   501-599 line style, 601-699 dimension style, 701-799 hatch style,
//   901-999 block, 20001-22399 entity.

#include "platform/cad/Document.h"

#include <QString>

#include <variant>

namespace cad {

// std::monostate: no such property (or object).
using PropValue = std::variant<std::monostate, int, double, QString>;

PropValue getProperty(const Document& doc, int id, int object);
// False when the property does not exist, is read-only or the value does
// not fit it.
bool putProperty(Document& doc, int id, int object, const PropValue& value);

// Conversions the facade's typed calls use.
bool propToInt(const PropValue& v, int& out);
bool propToDouble(const PropValue& v, double& out);
QString propToString(const PropValue& v);

}  // namespace cad
