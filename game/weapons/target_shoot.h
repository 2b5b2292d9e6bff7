#pragma once
// One on-screen marker over a world object: it fades in, stands over the
// object as the main camera sees it, and fades out back into its pool. A
// marker whose object is destroyed leaves by itself.
//
// Markers are pooled, so the same marker serves many objects over time.
// Each Enable starts a new showing with its own number; whoever remembers a
// marker to remove it later checks that it still shows that showing.
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

#include <cstdint>

namespace Tarnwick {

class TargetShoot : public Engine::Behaviour {
  TW_REFLECT(TargetShoot, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_canvasGroup", _canvasGroup);
  }

  // Seconds of real time for the fade in and the fade out.
  static constexpr float kFadeDuration = 0.3f;

  // Starts a showing over `target` raised by the world offset
  // `offsetPosition`. The marker places itself through the main camera, so
  // `camera` (the interface camera) is not needed.
  void Enable(Engine::GameObject* target, Engine::Vector3 offsetPosition, Engine::Camera* camera);
  // Ends the showing: fades out, then back to the pool. A marker that is no
  // longer shown ignores it.
  void Disable();

  // The number of the showing started by the last Enable.
  uint64_t Showing() const { return _showing; }
  // Shown, and still in that showing.
  bool IsShowing(uint64_t showing) const { return _isShown && _showing == showing; }
  Engine::GameObject* Target() const { return _target ? _target->gameObject() : nullptr; }

  // After everything else has moved this frame.
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Place();
  void Fade(float to, Tween::Callback onComplete);
  void ReturnToPool();

  Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
  Engine::Ref<Engine::UI::RectTransform> _rectTransform;
  Engine::Ref<Engine::Transform> _target;
  Engine::Vector3 _offsetPosition;
  bool _isShown = false;
  uint64_t _showing = 0;
  Tween::Handle _fade;
};

}  // namespace Tarnwick
