/*
 * Builds tweens for scale, opacity and anchored position, each reading its part through a getter
 * and writing it through a setter.
 */
#include "game/ui/ui_tweens.h"

namespace Tarnwick::UiTweens {

// A scale of 1.3 ends at (1.3, 1.3, 1.3), whatever the proportions at the start.
Tween::Handle ScaleTo(Engine::Ref<Engine::Transform> target, float scale, float duration) {
  // The reference is tested on each access, so the part may be destroyed mid-tween; the getter
  // then falls back to a scale of one.
  return Tween::To([target] { return target ? target->localScale() : Engine::Vector3::one(); },
                   [target](Engine::Vector3 s) {
                     if (target) target->SetLocalScale(s);
                   },
                   Engine::Vector3::one() * scale, duration)
      .SetTarget(target.get());
}

Tween::Handle AlphaTo(Engine::Ref<Engine::UI::CanvasGroup> group, float alpha, float duration) {
  return Tween::To([group] { return group ? group->alpha() : 0.0f; },
                   [group](float a) {
                     if (group) group->SetAlpha(a);
                   },
                   alpha, duration)
      .SetTarget(group.get());
}

Tween::Handle AnchoredMoveTo(Engine::Ref<Engine::UI::RectTransform> target, Engine::Vector2 position, float duration) {
  return Tween::To([target] { return target ? target->anchoredPosition() : Engine::Vector2{}; },
                   [target](Engine::Vector2 p) {
                     if (target) target->SetAnchoredPosition(p);
                   },
                   position, duration)
      .SetTarget(target.get());
}

}  // namespace Tarnwick::UiTweens
