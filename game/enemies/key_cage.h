#pragma once
// A cage holding a loot key, placed as a child of its station. A projectile
// opens it: the key is counted at once, and when the cage's opening
// animation ends (its "StartMoveKey" event) the key drifts back out of the
// cage and is pulled ever harder to the player, who it reaches at the end of
// its flight, where it is hidden.
#include "game/weapons/shot_targets.h"
#include "platform/animation/animator.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/particle_system.h"

namespace Tarnwick {

class KeyCage : public Engine::Behaviour, public IInteract {
  TW_REFLECT(KeyCage, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_glowFX", _glowFX);
    v("_pickUpFX", _pickUpFX);
    v("_key", _key);
    v("_durationKeyMovement", _durationKeyMovement);
    v("_durationMoveForward", _durationMoveForward);
  }
  template <class R>
  static void AnimationEventMethods(R& r) {
    r("StartMoveKey", &KeyCage::StartMoveKey);
  }

  // The speed of the key's first drift, away from the way the cage faces.
  static constexpr float kKeyDropSpeed = 15.0f;

  // Decides whether the cage stays on the level: an inactive cage is left
  // out (false); a guaranteed one stays; any other stays with the loot-key
  // chance of the scene's LootKeysManager and is hidden otherwise. A kept
  // or hidden cage answers true.
  bool Init(bool isGarantChest);
  // A projectile hit: opens the cage once and counts its key; the first cage
  // ever opened ends the loot-key tutorial and its markers.
  void Interact(Engine::Vector3 hitPosition) override;
  // The end of the opening animation: the key leaves the cage for the player.
  void StartMoveKey();

  bool IsInteracted() const { return _isInteracted; }
  bool IsMoveToPlayer() const { return _isMoveToPlayer; }
  Engine::GameObject* Key() const { return _key.get(); }

  void Update() override;

 private:
  void MoveKey(float dt);

  Engine::Ref<Engine::ParticleSystem> _glowFX;    // optional
  Engine::Ref<Engine::ParticleSystem> _pickUpFX;  // optional
  Engine::Ref<Engine::GameObject> _key;
  float _durationKeyMovement = 3.0f;
  float _durationMoveForward = 0.5f;
  Engine::Ref<Engine::Animator> _animtor;
  bool _isInteracted = false;
  bool _isMoveToPlayer = false;
  float _lifetimeMovementDuration = 0;
  float _currentValueMoveForward = 0;
  Engine::Vector3 _keyDropDiraction;
};

}  // namespace Tarnwick
