#include "host/ShellWindows.h"

#include "host/placeholders/Placeholders.h"

namespace tavix {

namespace {

WindowFactories placeholders()
{
    WindowFactories f;
    f.sceltaArmadio = [](QWidget* owner) { return placeholder::SceltaArmadio(owner); };
    f.panelWindow = [](bool nuovo) -> DrawingWindow* { return new placeholder::frmMain(nuovo); };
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
    ShellWindows() = placeholders();
}

}  // namespace tavix
