#pragma once
// Placing interface elements over things in the world.
#include "platform/engine/math.h"
#include "platform/ui/rect_transform.h"

namespace Core::UiExtensions {

// Where an element under `r`'s parent must stand to cover `worldPoint` as the
// main camera sees it. On a camera canvas: the point on the plane of r's
// parent under the same screen position seen through the canvas camera. On
// an overlay canvas: the world point's screen position.
Engine::Vector3 GetPositionByCanvas(Engine::Vector3 worldPoint, const Engine::UI::RectTransform* r);

}  // namespace Core::UiExtensions
