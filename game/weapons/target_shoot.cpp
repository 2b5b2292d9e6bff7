#include "game/weapons/target_shoot.h"

#include "core/extensions/ui_extensions.h"
#include "core/pools/pool.h"
#include "platform/engine/log.h"

namespace Tarnwick {

void TargetShoot::Enable(Engine::GameObject* target, Engine::Vector3 offsetPosition, Engine::Camera* /*camera*/) {
  _rectTransform = GetComponent<Engine::UI::RectTransform>();
  // A copy fresh from the pool has not been laid out yet, and its first
  // layout would drop the position set below: the marker would flash at
  // its parent's centre for a frame.
  if (_rectTransform) _rectTransform->Place();
  _target = target ? target->transform() : nullptr;
  _offsetPosition = offsetPosition;
  _isShown = true;
  ++_showing;
  if (!_canvasGroup) Engine::Log::Error("TargetShoot on \"" + gameObject()->name() + "\": _canvasGroup is not set");
  if (_canvasGroup) _canvasGroup->SetAlpha(0);
  Place();
  Fade(1, {});
}

void TargetShoot::Disable() {
  if (!_isShown) return;
  _isShown = false;
  Engine::Ref<TargetShoot> self(this);
  Fade(0, [self] {
    if (self) self->ReturnToPool();
  });
}

void TargetShoot::LateUpdate() {
  // The check runs only while shown: a marker already on its way out must
  // not restart its fade each frame, or it would never reach its pool.
  if (!_target) {
    if (_isShown) Disable();
    return;
  }
  Place();
}

void TargetShoot::OnDisable() { _fade.Kill(); }

void TargetShoot::Place() {
  if (!_target || !_rectTransform || !Engine::Camera::main()) return;
  const Engine::Vector3 world = _target->position() + _offsetPosition;
  transform()->SetPosition(Core::UiExtensions::GetPositionByCanvas(world, _rectTransform.get()));
}

// Markers keep real-time pace: they also appear during the slow motion of
// an alarm, when game time crawls.
void TargetShoot::Fade(float to, Tween::Callback onComplete) {
  _fade.Kill();
  Engine::Ref<Engine::UI::CanvasGroup> group = _canvasGroup;
  if (!group) {
    if (onComplete) onComplete();
    return;
  }
  _fade = Tween::To([group] { return group ? group->alpha() : 0.0f; },
                    [group](float alpha) {
                      if (group) group->SetAlpha(alpha);
                    },
                    to, kFadeDuration)
              .SetUpdate(true);
  if (onComplete) _fade.OnComplete(std::move(onComplete));
}

void TargetShoot::ReturnToPool() {
  if (auto* element = GetComponent<Core::PoolableElement>(); element && element->Pool())
    element->Return();
  else
    gameObject()->SetActive(false);
}

}  // namespace Tarnwick
