/*
 * Holds the one table of window factories, filled with placeholders on first use and handed out by
 * reference. Assigning a member therefore changes what later calls through the table open, not
 * windows already created.
 */
#include "host/ShellWindows.h"

#include "host/placeholders/Placeholders.h"

namespace tavix {

namespace {

WindowFactories placeholders()
{
    WindowFactories f;
    f.sceltaArmadio = [](QWidget* owner, const GeometriaPannello& attuale) -> std::optional<GeometriaPannello> {
        // Accepting gives back attuale unchanged; nullopt tells the caller it was cancelled.
        if (!placeholder::SceltaArmadio(owner))
            return std::nullopt;
        return attuale;
    };
    f.newPanelWindow = [](const GeometriaPannello&) -> DrawingWindow* { return new placeholder::frmMain(true); };
    f.panelWindow = [](const QString& nomeFile) -> DrawingWindow* { return new placeholder::frmMain(false, nomeFile); };
    f.modelEditor = []() -> DrawingWindow* { return new placeholder::frmModello; };
    f.batteryWindow = []() -> DrawingWindow* { return new placeholder::frmBatteria; };
    f.recuperaModelli = [](QWidget* owner) { placeholder::RecuperaModelli(owner); };
    f.indirizzoZebo = [](QWidget* owner) { placeholder::IndirizzoZebo(owner); };
    return f;
}

}  // namespace

WindowFactories& ShellWindows()
{
    static WindowFactories factories = placeholders();
    return factories;
}

void ResetShellWindows()
{
    // Assigns into the same object, so references taken earlier stay valid and see the
    // placeholders.
    ShellWindows() = placeholders();
}

}  // namespace tavix
