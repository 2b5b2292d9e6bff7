#pragma once
// The tweens the pages play on their parts, each targeted at the part so
// that Tween::Kill(part) stops it. The parts are held weakly: a tween whose
// part is gone does nothing.
#include "platform/engine/object.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace Tarnwick::UiTweens {

// The local scale to `scale` on every axis.
Tween::Handle ScaleTo(Engine::Ref<Engine::Transform> target, float scale, float duration);
Tween::Handle AlphaTo(Engine::Ref<Engine::UI::CanvasGroup> group, float alpha, float duration);
Tween::Handle AnchoredMoveTo(Engine::Ref<Engine::UI::RectTransform> target, Engine::Vector2 position, float duration);

}  // namespace Tarnwick::UiTweens
