#pragma once
// A fill bar: the level's progress on the gameplay screen.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"

namespace Tarnwick {

class ProgressBar : public Engine::Behaviour {
  TW_REFLECT(ProgressBar, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_fill", _fill);
  }

  static constexpr float kFillTime = 0.3f;

  // At once, or over kFillTime; a new fill replaces a running one.
  void SetFill(float value, bool isInst);
  float Fill() const { return _fill ? _fill->fillAmount() : 0.0f; }

  void OnDestroy() override;

 private:
  Engine::Ref<Engine::UI::Image> _fill;
  Tween::Handle _fillTween;
};

}  // namespace Tarnwick
