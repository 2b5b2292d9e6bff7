#include "game/weapons/super_shoot_effect.h"

#include "core/audio/audio_manager.h"
#include "core/pools/pool.h"
#include "game/flow/game_manager.h"

#include <algorithm>

namespace Tarnwick {

namespace {
// A play scene opened without start-up (tools, tests) has no sound service.
template <class Sound>
void Play(Sound sound) {
  if (Core::AudioManager* audio = Core::AudioManager::Instance()) audio->PlaySound(sound);
}
}  // namespace

void SuperShootEffect::StartCharge(Engine::GameObject* parent, Engine::Vector3 localOffset) {
  Play(Core::SoundGameplay::ChargeSuperShoot);
  isActiveSuperShot_ = true;
  _isOwnShotActive = true;
  WatchRestart();
  Follow(parent, localOffset);
  if (_chargeParticle) _chargeParticle->Play();
}

void SuperShootEffect::Shoot(Engine::GameObject* parent) { Follow(parent, Engine::Vector3::zero()); }

void SuperShootEffect::Hit() {
  if (!gameObject()->activeInHierarchy()) return;
  _target.Reset();
  Engine::Transform* t = transform();
  Engine::Vector3 position = t->position();
  position.y = std::max(position.y, kMinHitHeight);
  t->SetPosition(position);
  if (_chargeParticle) _chargeParticle->Stop(true, Engine::ParticleStopBehavior::StopEmittingAndClear);
  if (_hitParticle) _hitParticle->Play();
  Play(Core::SoundEnemyCarDestruction::Explosion);
  isActiveSuperShot_ = false;
  _isOwnShotActive = false;
  _returnCall.Kill();
  Engine::Ref<SuperShootEffect> self(this);
  _returnCall = Tween::DelayedCall(kReturnDelay, [self] {
    if (self) self->ReturnToPool();
  });
}

void SuperShootEffect::LateUpdate() {
  // After everything has moved this frame, so the glow sits on the arrow tip.
  if (_target) transform()->SetPosition(_target->TransformPoint(_localOffset));
}

void SuperShootEffect::OnDisable() {
  _returnCall.Kill();
  _target.Reset();
  StopWatchingRestart();
  if (_isOwnShotActive) isActiveSuperShot_ = false;
  _isOwnShotActive = false;
}

void SuperShootEffect::Follow(Engine::GameObject* parent, Engine::Vector3 localOffset) {
  _target = parent ? parent->transform() : nullptr;
  _localOffset = localOffset;
  if (_target) transform()->SetPosition(_target->TransformPoint(_localOffset));
}

void SuperShootEffect::ReturnToPool() {
  if (auto* element = GetComponent<Core::PoolableElement>(); element && element->Pool())
    element->Return();
  else
    gameObject()->SetActive(false);
}

// A restart rebuilds the level under a flying arrow that will never land:
// the effect goes back to its pool, and with it the shot's flag.
void SuperShootEffect::WatchRestart() {
  GameManager* game = GameManager::Instance();
  if (!game || _watchedGame.get() == game) return;
  StopWatchingRestart();
  _watchedGame = game;
  Engine::Ref<SuperShootEffect> self(this);
  _stateChanged = game->OnGameStateChanged.Subscribe([self](GameState state) {
    if (self && state == GameState::TapToPlay) self->ReturnToPool();
  });
}

void SuperShootEffect::StopWatchingRestart() {
  if (_watchedGame) _watchedGame->OnGameStateChanged.Unsubscribe(_stateChanged);
  _watchedGame.Reset();
  _stateChanged = 0;
}

}  // namespace Tarnwick
