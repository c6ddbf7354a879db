#include "battery/Register.h"

#include "battery/frmBatteria.h"
#include "host/ShellWindows.h"

namespace tavix::batteria {

void RegisterBatteryWindows()
{
    // A new window for each opening: its load sets everything up afresh.
    ShellWindows().batteryWindow = []() -> DrawingWindow* { return new frmBatteria; };
}

}  // namespace tavix::batteria
