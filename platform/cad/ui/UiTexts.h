#pragma once
// Texts of the drawing window: asked through message 1 like every engine
// text, with a built-in English text when the message file lacks one.

#include "platform/cad/EngineTexts.h"

#include <QString>

namespace cad::ui {

namespace text {
constexpr int Pan = 19201, FineGridStep = 19202, StartAngle = 19203, Sweep = 19204, CornerRadius = 19205,
              PickCircle = 19208, TextPosition = 19209, ScaleX = 19212, ScaleY = 19213, WidthScale = 19216,
              AlignLeft = 19217, AlignCentre = 19218, AlignRight = 19219, AlignMiddle = 19220;
}

QString uiText(int id);

}  // namespace cad::ui
