#pragma once
// A display of the loot keys held, one icon per key slot. The gameplay
// screen's display shows on the start page, fades a while into play, and
// pops up for a while whenever a key is gained or spent; a display that
// always shows (the chests page's) only follows the count.
#include "core/update/timer.h"
#include "game/flow/game_state.h"
#include "game/ui/ui_fader.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <memory>
#include <vector>

namespace Tarnwick {

class LootKeys : public Engine::Behaviour {
  TW_REFLECT(LootKeys, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_keys", _keys);
    v("_alwaysShow", _alwaysShow);
    v("_delayToHide", _delayToHide);
  }

  // Once: the slots as the stored count says, and the subscriptions to the
  // count and (unless always shown) to the game states.
  void Init();
  // After every change of the count.
  void UpdateKeys();
  void SetVisible(bool isVisible, bool isInst);

  void OnDestroy() override;

 private:
  void OnGameState(GameState state);
  void ShowSlots(bool isInst);

  std::vector<Engine::Ref<Core::UI::UiFader>> _keys;
  bool _alwaysShow = false;
  float _delayToHide = 2.0f;
  Engine::Ref<Core::UI::UiFader> _windowFader;
  bool _isGameplaySeted = false;
  std::unique_ptr<Core::Timer> _hideTimer = std::make_unique<Core::Timer>();
  bool _isInited = false;
  Engine::Subscription _keysSubscription = 0;
  Engine::Subscription _stateSubscription = 0;
};

}  // namespace Tarnwick
