#pragma once
// A panel that slides out by a designer offset and back, on its own button
// or when told to (the start page pulls its settings panel back in when a
// level starts).
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace Tarnwick {

class MoveOutButton : public Engine::Behaviour {
  TW_REFLECT(MoveOutButton, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_button", _button);
    v("_moveOutOn", _moveOutOn);
  }

  static constexpr float kMoveTime = 0.15f;

  // Slides to the resting place, or that plus the out offset.
  void Move(bool isOut);
  bool IsOut() const { return _isOut; }

  // Remembers the resting place; the button then flips the panel.
  void Start() override;
  void OnDestroy() override;

 private:
  Engine::Ref<Engine::UI::Button> _button;
  Engine::Vector2 _moveOutOn;
  Engine::Ref<Engine::UI::RectTransform> _rectTransform;
  Engine::Vector2 _defaultPosition;
  bool _isOut = false;
  Tween::Handle _move;
};

}  // namespace Tarnwick
