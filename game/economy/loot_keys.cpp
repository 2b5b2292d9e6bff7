/*
 * Lights one slot per held key and decides when the whole display is visible. Init must run first:
 * it subscribes UpdateKeys to the key count and OnGameState to the game states, and both of these
 * work the same hide timer. OnDestroy takes the subscriptions back.
 */
#include "game/economy/loot_keys.h"

#include "core/prefs/prefs_container.h"
#include "game/economy/loot_keys_manager.h"
#include "game/flow/game_manager.h"

namespace Tarnwick {

void LootKeys::Init() {
  if (_isInited) return;
  _isInited = true;
  GameManager* game = GameManager::Instance();
  Engine::Ref<LootKeys> self(this);
  _keysSubscription = game->LootKeysManager()->OnChangedValue.Subscribe([self] {
    if (self) self->UpdateKeys();
  });
  _windowFader.Reset(GetComponent<Core::UI::UiFader>());
  ShowSlots(true);
  _hideTimer->OnComplete([self] {
    if (self) self->SetVisible(false, false);
  });
  // The state subscription of an always shown display stays 0, which OnDestroy reads as nothing to
  // unsubscribe.
  if (_alwaysShow) return;
  _stateSubscription = game->OnGameStateChanged.Subscribe([self](GameState state) {
    if (self) self->OnGameState(state);
  });
}

void LootKeys::OnDestroy() {
  _hideTimer->StopTimer();
  GameManager* game = GameManager::Instance();
  // The game manager may already be gone at teardown, and its events with it.
  if (!game) return;
  if (_keysSubscription) game->LootKeysManager()->OnChangedValue.Unsubscribe(_keysSubscription);
  if (_stateSubscription) game->OnGameStateChanged.Unsubscribe(_stateSubscription);
}

// Shown on the start page; the first time play begins in a level, the
// display hides a while later (a revive's return to play does not start it again).
void LootKeys::OnGameState(GameState state) {
  if (state == GameState::TapToPlay) {
    // A hide still pending from earlier play would otherwise close the display on the start page.
    _hideTimer->StopTimer();
    SetVisible(true, true);
    _isGameplaySeted = false;
  } else if (state == GameState::Gameplay) {
    if (!_isGameplaySeted) _hideTimer->PlayTimer(_delayToHide);
    _isGameplaySeted = true;
  }
}

void LootKeys::UpdateKeys() {
  if (!_alwaysShow) {
    SetVisible(true, false);
    _hideTimer->PlayTimer(_delayToHide);
  }
  ShowSlots(false);
}

void LootKeys::ShowSlots(bool isInst) {
  // With 2 keys and 3 slots, slots 0 and 1 light up and slot 2 goes dark.
  const int count = Core::PrefsContainer::LootKey();
  for (size_t i = 0; i < _keys.size(); ++i)
    if (_keys[i]) _keys[i]->SetActive(int(i) < count, isInst);
}

void LootKeys::SetVisible(bool isVisible, bool isInst) {
  if (_windowFader) _windowFader->SetActive(isVisible, isInst);
}

}  // namespace Tarnwick
