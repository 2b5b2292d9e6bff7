#pragma once
// The animated text of the start-up screen: it steps through the designer's
// texts in order, one every `_delayChangeTexts` seconds, for as long as the
// screen exists.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"

#include <string>
#include <vector>

namespace Tarnwick {

class LoadingIndicator : public Engine::Behaviour {
  TW_REFLECT(LoadingIndicator, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_text", _text);
    v("_loadingTexts", _loadingTexts);
    v("_delayChangeTexts", _delayChangeTexts);
  }

  void Awake() override;
  void OnDestroy() override;

 private:
  Engine::Ref<Engine::UI::Text> _text;
  std::vector<std::string> _loadingTexts;
  float _delayChangeTexts = 0.15f;
  Tween::Sequence _sequenceLoading;
};

}  // namespace Tarnwick
