/*
 * Looks a text up by number, asking the engine first and then a table compiled in here.
 */
#include "platform/cad/ui/UiTexts.h"

#include "platform/cad/Engine.h"

namespace cad::ui {

namespace {

struct Fallback {
    int id;
    const char* en;
};

// Numbers have gaps (19205, then 19208), so match entries by id, not by position.
constexpr Fallback kTexts[] = {
    {19201, "Pan: drag the view"},
    {19202, "Fine grid step"},
    {19203, "Start angle"},
    {19204, "Sweep"},
    {19205, "Corner radius"},
    {19208, "Pick a circle or an arc"},
    {19209, "Text position"},
    {19212, "X scale"},
    {19213, "Y scale"},
    {19216, "Width scale"},
    {19217, "Left"},
    {19218, "Centre"},
    {19219, "Right"},
    {19220, "Middle centre"},
};

}  // namespace

QString uiText(int id)
{
    const QString t = Engine::instance().text(id);
    if (!t.isEmpty())
        return t;
    for (const Fallback& f : kTexts)
        if (f.id == id)
            return QString::fromUtf8(f.en);
    // A number found in neither place gives a null string, with no error reported.
    return QString();
}

}  // namespace cad::ui
