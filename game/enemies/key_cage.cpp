#include "game/enemies/key_cage.h"

#include "core/audio/audio_manager.h"
#include "core/audio/taptic_manager.h"
#include "core/prefs/prefs_container.h"
#include "game/economy/loot_keys_manager.h"
#include "game/flow/game_manager.h"
#include "game/player/main_character.h"
#include "game/weapons/targets_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

#include <algorithm>

namespace Tarnwick {

bool KeyCage::Init(bool isGarantChest) {
  if (!gameObject()->activeSelf()) return false;
  if (!isGarantChest) {
    // Without a key manager in the scene no key can be won, so the cage is hidden.
    const LootKeysManager* keys = Engine::FindObjectOfType<LootKeysManager>();
    if (!keys || !keys->RandomChance()) {
      gameObject()->SetActive(false);
      return true;
    }
  }
  _animtor.Reset(GetComponentInChildren<Engine::Animator>());
  _keyDropDiraction = transform()->forward() * -kKeyDropSpeed;
  return true;
}

void KeyCage::Interact(Engine::Vector3 /*hitPosition*/) {
  if (_isInteracted) return;
  _isInteracted = true;
  GameManager* game = GameManager::Instance();
  if (!Core::PrefsContainer::IsTutorialLootKey()) {
    Core::PrefsContainer::SetIsTutorialLootKey(true);
    if (game) game->TargetsManager()->DisableAllTargets(Core::TargetType::LootKey);
  }
  if (Core::TapticManager* taptic = Core::TapticManager::Instance()) taptic->CallTaptic(Core::TapticType::LightImpact);
  if (Core::AudioManager* audio = Core::AudioManager::Instance()) audio->PlaySound(Core::SoundGameplay::LootKey);
  if (_glowFX) _glowFX->Stop();
  if (_pickUpFX) _pickUpFX->Play();
  // A cage without an animation lets its key go at once.
  if (_animtor)
    _animtor->SetTrigger("Open");
  else
    StartMoveKey();
  if (game) game->LootKeysManager()->AddKey(1);
}

void KeyCage::StartMoveKey() {
  if (!_key || _isMoveToPlayer) return;
  _key->transform()->SetParent(transform()->parent(), true);
  _isMoveToPlayer = true;
  _lifetimeMovementDuration = 0;
  _currentValueMoveForward = _durationMoveForward;
}

void KeyCage::Update() {
  if (_isMoveToPlayer) MoveKey(Engine::Time::deltaTime);
}

// A drift away from the cage's facing that fades out, under an ever
// stronger pull to the player (the cube of the flight's share of its time),
// which is whole when the flight time is up.
void KeyCage::MoveKey(float dt) {
  if (!_key) {
    _isMoveToPlayer = false;
    return;
  }
  GameManager* game = GameManager::Instance();
  const Engine::Vector3 player = game ? game->MainCharacter()->transform()->position() : transform()->position();
  Engine::Transform* key = _key->transform();
  const Engine::Vector3 p = key->position();
  const float push = std::clamp(_currentValueMoveForward / _durationMoveForward, 0.0f, 1.0f);
  _currentValueMoveForward = std::max(0.0f, _currentValueMoveForward - dt);
  const float share = _lifetimeMovementDuration / _durationKeyMovement;
  const float pull = std::clamp(share * share * share, 0.0f, 1.0f);
  const Engine::Vector3 q = p + _keyDropDiraction * (push * dt);
  key->SetPosition(q + (player - q) * pull);
  if (_lifetimeMovementDuration >= _durationKeyMovement) {
    _key->SetActive(false);
    _isMoveToPlayer = false;
  }
  _lifetimeMovementDuration += dt;
}

}  // namespace Tarnwick
