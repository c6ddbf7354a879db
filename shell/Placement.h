#pragma once
// The main window's placement between runs: left and top of the frame,
// width and height of the window, in pixels, in the settings store
// ("Tavix"/Settings/MainLeft, MainTop, MainWidth, MainHeight).

#include <QList>
#include <QRect>

namespace tavix {

namespace settings {
class SettingsStore;
}

struct Placement {
    int left = 0, top = 0, width = 800, height = 560;
    QRect rect() const { return QRect(left, top, width, height); }
};

// The stored placement; a missing or non-numeric value takes its default
// (0, 0, 800, 560) and the others still count.
Placement ReadPlacement(const settings::SettingsStore& store);
void WritePlacement(settings::SettingsStore& store, const Placement& placement);

// A placement that lies on no screen (screens: their available areas) is
// moved onto the first screen, shrunk to fit it; one that touches a screen
// stays as it is.
Placement OnScreen(const Placement& placement, const QList<QRect>& screens);

}  // namespace tavix
