#pragma once
// How the geometry routines report a caller's mistake (an index outside its
// list, an argument outside a function's domain). The routine then returns
// its default result and the caller goes on. The application installs a
// reporter that shows the standard error box; without one nothing is shown,
// which is what the tests want.

#include <functional>

namespace tavix::Georut {

// procedure: "Georut." and the routine's name; number and description name
// the kind of fault (see the constants below).
using FaultReporter = std::function<void(const char* procedure, int number, const char* description)>;

inline constexpr int FaultInvalidArgument = 5;  // "Invalid procedure call or argument"
inline constexpr int FaultOutOfRange = 9;       // "Subscript out of range"
inline constexpr int FaultDivisionByZero = 11;  // "Division by zero"

// Installs a reporter; an empty one silences reports. Returns the previous one.
FaultReporter SetFaultReporter(FaultReporter reporter);

// Reports one fault through the installed reporter.
void ReportFault(const char* procedure, int number);

}  // namespace tavix::Georut
