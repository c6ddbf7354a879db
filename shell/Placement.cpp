/*
 * Turns the main window's rectangle into four separate decimal settings and back, and brings a
 * rectangle that no screen shows into view. The screen test is a step of its own: neither reading
 * nor writing applies it.
 */
#include "shell/Placement.h"

#include "platform/settings/SettingsStore.h"

#include <algorithm>
#include <cmath>

namespace tavix {

namespace {

const QString kApp = QStringLiteral("Tavix");
const QString kSection = QStringLiteral("Settings");

// The text is read as a number and rounded, so "12.6" gives 13; the limit of one million either
// way keeps the cast to int in range.
int readValue(const settings::SettingsStore& store, const QString& key, int fallback)
{
    bool ok = false;
    const double v = store.get(kApp, kSection, key).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::abs(v) > 1e6)
        return fallback;
    return static_cast<int>(std::lround(v));
}

}  // namespace

Placement ReadPlacement(const settings::SettingsStore& store)
{
    const Placement d;
    return {readValue(store, QStringLiteral("MainLeft"), d.left), readValue(store, QStringLiteral("MainTop"), d.top),
            readValue(store, QStringLiteral("MainWidth"), d.width),
            readValue(store, QStringLiteral("MainHeight"), d.height)};
}

void WritePlacement(settings::SettingsStore& store, const Placement& p)
{
    store.set(kApp, kSection, QStringLiteral("MainLeft"), QString::number(p.left));
    store.set(kApp, kSection, QStringLiteral("MainTop"), QString::number(p.top));
    store.set(kApp, kSection, QStringLiteral("MainWidth"), QString::number(p.width));
    store.set(kApp, kSection, QStringLiteral("MainHeight"), QString::number(p.height));
}

Placement OnScreen(const Placement& p, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return p;
    const QRect r = p.rect();
    // One shared pixel is enough to leave the placement alone.
    for (const QRect& s : screens)
        if (s.intersects(r))
            return p;
    const QRect s = screens.first();
    // On a first screen of 1920 by 1080, 2500 by 560 becomes 1920 by 560; a zero or negative side
    // becomes 1.
    return {s.left(), s.top(), std::clamp(p.width, 1, s.width()), std::clamp(p.height, 1, s.height())};
}

}  // namespace tavix
