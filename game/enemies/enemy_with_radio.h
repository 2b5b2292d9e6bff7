#pragma once
// The enemy with a radio: any hit on it, even on its body, sends a call on
// its channel to the station. Living, calm radio enemies of the same channel
// at that station stop their patrol and walk over to where it was hit; they
// are not alerted by the call, only by what they then see.
#include "game/enemies/enemy.h"
#include "platform/engine/event.h"
#include "platform/render/particle_system.h"
#include "platform/tween/tween.h"

namespace Tarnwick {

class EnemyWithRadio : public Enemy {
  TW_REFLECT(EnemyWithRadio, Enemy)
 public:
  template <class V>
  void Reflect(V& v) {
    Enemy::Reflect(v);
    v("_radiofrequency", _radiofrequency);
    v("_questionParticle", _questionParticle);
    v("_radioParticle", _radioParticle);
  }

  // A receiver's cone turns this yellow, this fast, and it sets off after
  // this many real seconds (slow motion does not hold it back).
  static constexpr float kCallConeAlpha = 0.6f;
  static constexpr float kCallConeChangeTime = 0.5f;
  static constexpr float kCallReactionDelay = 0.8f;
  static constexpr float kRadioVolume = 0.5f;

  // Tunes in to the station's radio channel.
  void Init() override;
  void StartAlert(Engine::Vector3 alertObjectPosition, bool isSeeBody, bool isInst = false) override;
  // The ordinary hit, then a call to the station from here, whatever the hit did.
  void Hit(Tarnwick::KillEffect killEffect, Engine::GameObject* hitRagdoll, Engine::Vector3 hitPosition,
           Engine::Vector3 ammoDiraction, Ammo* ammo) override;

  int Radiofrequency() const { return _radiofrequency; }
  Engine::ParticleSystem* QuestionParticle() const { return _questionParticle.get(); }
  Engine::ParticleSystem* RadioParticle() const { return _radioParticle.get(); }

  void OnDestroy() override;

 private:
  // A call on the station's channel: (frequency, where the sender was hit, the sender).
  void ReceiveRadioWave(int radiofrequency, Engine::Vector3 moveTo, Enemy* sender);

  int _radiofrequency = 0;
  Engine::Ref<Engine::ParticleSystem> _questionParticle;  // this enemy heard a call and wonders
  Engine::Ref<Engine::ParticleSystem> _radioParticle;     // its radio got a call, alive or not

  Engine::Ref<Tarnwick::LevelPreset> _radioStation;
  Engine::Subscription _radioSubscription = 0;
  Tween::Handle _goToCall;
};

}  // namespace Tarnwick
