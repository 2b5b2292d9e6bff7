/*
 * Links radio enemies through their station's OnRadioWave event. Init subscribes, Hit sends a wave
 * with the frequency and position, and ReceiveRadioWave answers by scheduling a walk to that spot.
 * An alert replaces this calm behaviour with a run to the alarm button, and OnDestroy undoes the
 * subscription.
 */
#include "game/enemies/enemy_with_radio.h"

#include "core/audio/audio_manager.h"
#include "game/enemies/enemy_animation_type.h"
#include "game/enemies/simple_enemy.h"
#include "game/levels/level_preset.h"

namespace Tarnwick {

void EnemyWithRadio::Init() {
  const bool isFirst = !IsInited();
  Enemy::Init();
  // Subscribing again on a later Init would make this enemy handle each wave twice.
  if (!isFirst) return;
  Tarnwick::LevelPreset* station = LevelPreset();
  if (!station) return;
  // Kept so that OnDestroy unsubscribes from the very station that was joined.
  _radioStation = station;
  _radioSubscription = station->OnRadioWave += [this](int radiofrequency, Engine::Vector3 moveTo, Enemy* sender) {
    ReceiveRadioWave(radiofrequency, moveTo, sender);
  };
}

void EnemyWithRadio::StartAlert(Engine::Vector3 alertObjectPosition, bool isSeeBody, bool isInst) {
  // A repeated alert must not leave two runs steering the same enemy.
  _alertSequence.Kill();
  _alertSequence = AlertReaction::RunToAlertButton(*this, isInst, false);
  Enemy::StartAlert(alertObjectPosition, isSeeBody, isInst);
}

void EnemyWithRadio::Hit(Tarnwick::KillEffect killEffect, Engine::GameObject* hitRagdoll, Engine::Vector3 hitPosition,
                         Engine::Vector3 ammoDiraction, Ammo* ammo) {
  Enemy::Hit(killEffect, hitRagdoll, hitPosition, ammoDiraction, ammo);
  if (Core::AudioManager* audio = Core::AudioManager::Instance())
    audio->PlaySound(Core::SoundGameplay::Radio, Core::SoundSettings(true, kRadioVolume, false, 1, 1, 500, nullptr));
  if (Tarnwick::LevelPreset* station = LevelPreset())
    station->OnRadioWave.Invoke(_radiofrequency, transform()->position(), this);
}

void EnemyWithRadio::ReceiveRadioWave(int radiofrequency, Engine::Vector3 moveTo, Enemy* sender) {
  // The sender is subscribed to the same event, so it hears its own wave and has to drop it here.
  if (radiofrequency != _radiofrequency || sender == this) return;
  if (_radioParticle) _radioParticle->Play();
  if (!IsLive() || IsAlert()) return;
  if (_questionParticle) _questionParticle->Play();
  if (Tarnwick::FieldOfView* cone = _fieldOfView()) {
    Engine::Color yellow = Engine::Color::yellow();
    yellow.a = kCallConeAlpha;
    cone->SetColor(yellow, kCallConeChangeTime);
  }
  // The patrol stops where it is; the walk over starts only after the pause.
  StopMovement();
  ResetMovementModifiers();
  if (AnimatorController* animation = Animation()) animation->SetTrigger(EnemyAnimationType::AlertSeesEnemy);
  // A second call within the pause replaces the first, so the enemy walks only to the latest
  // position.
  _goToCall.Kill();
  _goToCall = Tween::DelayedCall(kCallReactionDelay, [this, moveTo] {
                // Alerted meanwhile, it is on its way to the alarm button and stays so.
                if (IsLive() && !IsAlert()) MoveTo(moveTo, true);
              }).SetUpdate(true);
}

// The station's channel and the pending walk both call back into this enemy.
void EnemyWithRadio::OnDestroy() {
  _goToCall.Kill();
  if (Tarnwick::LevelPreset* station = _radioStation.get()) station->OnRadioWave -= _radioSubscription;
  Enemy::OnDestroy();
}

}  // namespace Tarnwick
