#pragma once
// Hints that designers place inside a level template: texts and sprites in
// the world that fade in when the level starts and fade out when its first
// station is cleared (on levels without stations they stay).
#include "game/levels/level_base.h"
#include "game/levels/level_preset.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"

#include <vector>

namespace Tarnwick {

class TutorialText : public Engine::Behaviour {
  TW_REFLECT(TutorialText, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_texts", _texts);
    v("_sprites", _sprites);
  }

  static constexpr float kFadeTime = 0.3f;

  // Hidden at once, then shown by the current level's start and hidden by
  // the completion of its current (first) station.
  void Start() override;
  void OnDestroy() override;
  // Fades every text and sprite to full (`active`) or no opacity, or sets it
  // at once with `isInst`; a fade under way is replaced.
  void SetActive(bool active, bool isInst);

 private:
  void Unsubscribe();

  std::vector<Engine::Ref<Engine::UI::Text>> _texts;
  std::vector<Engine::Ref<Engine::SpriteRenderer>> _sprites;
  std::vector<Tween::Handle> _fades;
  Engine::Ref<LevelBase> _level;
  Engine::Ref<LevelPreset> _station;
  Engine::Subscription _startedSubscription = 0, _completedSubscription = 0;
};

}  // namespace Tarnwick
