/*
 * Keeps one process-wide fault reporter, which SetFaultReporter swaps and ReportFault calls with
 * the procedure, the number and its text.
 */
#include "geometry/Faults.h"

#include <utility>

namespace tavix::Georut {

namespace {
FaultReporter& reporter()
{
    // Built on first use, so it exists whichever caller comes first.
    static FaultReporter r;
    return r;
}

const char* describe(int number)
{
    switch (number) {
    case FaultInvalidArgument: return "Invalid procedure call or argument";
    case FaultOutOfRange: return "Subscript out of range";
    case FaultDivisionByZero: return "Division by zero";
    default: return "Application-defined error";
    }
}
}  // namespace

FaultReporter SetFaultReporter(FaultReporter r)
{
    return std::exchange(reporter(), std::move(r));
}

void ReportFault(const char* procedure, int number)
{
    // An empty function tests false, and the fault is dropped.
    if (const auto& r = reporter())
        r(procedure, number, describe(number));
}

}  // namespace tavix::Georut
