/*
 * Turns held touches into an aim point and a release into a committed shot, which Update fires
 * once the hands have reached the aim pose. After an ordinary shot the hands' return to idle and
 * the reload delay run side by side, and the later of the two sets `_isCanShoot` again. The super
 * shot runs on its own timed sequence and rejoins that path at the hand blends and the reload.
 * LateUpdate turns the spine from the same flags and aim point. Init must run first, since it
 * supplies the camera, the pool and the touch callbacks.
 */
#include "game/weapons/character_weapon.h"

#include "core/extensions/extensions.h"
#include "core/prefs/prefs_container.h"
#include "game/economy/gift_controller.h"
#include "game/flow/game_manager.h"
#include "game/levels/level_manager.h"
#include "game/player/input_controller.h"
#include "game/player/main_character.h"
#include "game/tutorial/tutorial_controller.h"
#include "game/weapons/ammo.h"
#include "platform/engine/time.h"
#include "platform/physics/queries.h"

namespace Tarnwick {

using Core::HandsAnimationType;

namespace {
// The share of the remaining turn made per second: at 60 frames a second each frame closes 8 / 60,
// about 0.13 of the gap, so the spine eases in rather than snapping.
constexpr float kSpineTurnSpeed = 8;
// On car levels an aim into the sky lands on a plane this far ahead of the camera.
constexpr float kCarLevelAimPlaneDistance = 100;
constexpr float kSkyAimDistance = 100;

MainCharacter* Character() {
  GameManager* game = GameManager::Instance();
  return game ? game->MainCharacter() : nullptr;
}

// False while there is no game manager, so touches then neither aim nor commit a shot.
bool IsGameplay() {
  const GameManager* game = GameManager::Instance();
  return game && game->GameState() == GameState::Gameplay;
}

bool IsLastKillAnimation() {
  const MainCharacter* character = Character();
  return character && character->IsLastKillAnimation();
}

bool IsCarLevel() {
  const GameManager* game = GameManager::Instance();
  return game && game->LevelManager() && game->LevelManager()->CurrentLevel().IsLevelWithCar();
}

// The look from `from` at `to` with the given up direction, turned by `offset`
// (Euler degrees); points closer than a millimetre give no turn at all.
Engine::Quaternion LookWithOffset(Engine::Vector3 from, Engine::Vector3 to, Engine::Vector3 up,
                                  Engine::Vector3 offset) {
  return Core::QuaternionExtensions::LoockTarget(from, to, up) * Engine::Quaternion::Euler(offset);
}
}  // namespace

// --- set-up -------------------------------------------------------------------------

void CharacterWeapon::Init() {
  _camera.Reset(Engine::Camera::main());
  SubscribeTouches();
  // The pool starts empty here; ResetWeapon is what fills it with idle projectiles.
  _poolAmmo.Reset(Core::Pool::Create(_weaponAmmoPrefab ? _weaponAmmoPrefab->gameObject() : nullptr, 0,
                                     gameObject()->name() + "_Pool", nullptr, Core::PoolType::Default));
  const Engine::Transform* self = transform();
  // Kept in the space of `_parent`, so the rest point follows the parent's later moves and turns.
  _startLocalFollowPoint = WorldToParent(self->position() + self->forward());
  _localFollowPoint = _startLocalFollowPoint;
}

// The input service outlives the play scene, so the weapon leaves its lists when it goes.
void CharacterWeapon::SubscribeTouches() {
  InputController* input = InputController::Instance();
  if (!input) return;
  Engine::Ref<CharacterWeapon> self(this);
  _holdSubscription = input->OnTouchHold.Subscribe([self](const TouchData& touch) {
    if (self) self->OnTouchHold(touch);
  });
  _releaseSubscription = input->OnTouchReleased.Subscribe([self](const TouchData& touch) {
    if (self) self->OnTouchReleased(touch);
  });
}

void CharacterWeapon::OnDestroy() {
  if (InputController* input = InputController::Instance()) {
    input->OnTouchHold.Unsubscribe(_holdSubscription);
    input->OnTouchReleased.Unsubscribe(_releaseSubscription);
  }
  // The delays still pending end with the weapon, so no reload or super shot comes due afterwards.
  _waitReloadTween.Kill();
  _superShootSequence.Kill();
  _shootAnimationSequence.Kill();
}

void CharacterWeapon::UpdateVisual() { _isPointerDown = true; }

void CharacterWeapon::OnPointerDown() { _isPointerDown = true; }

Tarnwick::AimController* CharacterWeapon::_aimController() const {
  const MainCharacter* character = Character();
  return character ? character->AimController() : nullptr;
}

// Without a parent both conversions return their input, so the stored points are then plain world
// points.
Engine::Vector3 CharacterWeapon::ParentToWorld(Engine::Vector3 local) const {
  return _parent ? _parent->TransformPoint(local) : local;
}

Engine::Vector3 CharacterWeapon::WorldToParent(Engine::Vector3 world) const {
  return _parent ? _parent->InverseTransformPoint(world) : world;
}

Engine::Vector3 CharacterWeapon::AimPoint() const { return ParentToWorld(_localFollowPoint); }

// --- touches ----------------------------------------------------------------------

// A put-away weapon (its hands hidden) keeps its subscriptions but must not shoot.
bool CharacterWeapon::MayAim() const {
  // `_isShooting` is set from the release until the shot fires, so a new hold in between can't
  // move the aim point already committed.
  return isActiveAndEnabled() && IsGameplay() && _isPointerDown && _isCanShoot && !_isShooting && !_isSuperShoot &&
         !IsLastKillAnimation();
}

void CharacterWeapon::OnTouchHold(const TouchData& touchData) {
  if (!MayAim()) return;
  Tarnwick::AimController* aim = _aimController();
  if (!aim) return;
  aim->Aiming(touchData.DragDelta());
  const Engine::Vector2 screen = aim->CurrentAimScreenPoint();
  _localFollowPoint = WorldToParent(GetShootPoint({screen.x, screen.y, 0}));
  // The aim point follows each accepted hold, but the hands are sent to the aim pose once per
  // shot: PrepareShoot sets `_isAiming` and clears the idle flag, which makes this test fail on
  // later holds.
  if (!_isAiming && !_isAimed && _isCanShoot && _isSetedIdlePose) PrepareShoot();
}

// A release that commits nothing (before the first aiming frame, outside
// play, during a close-up) is a cancelled aim.
void CharacterWeapon::OnTouchReleased(const TouchData&) {
  // Cleared ahead of the guards, so even a release that fires nothing ends this touch's right to
  // aim.
  _isPointerDown = false;
  if (!isActiveAndEnabled() || !IsGameplay() || _isSuperShoot) return;
  if (!_isCanShoot || _isShooting || !_isAiming || IsLastKillAnimation()) return;
  // Only a commitment: `_isAimed` may still be false. A tap released 0.05 s after aiming began
  // waits about 0.15 s more for the 0.2 s blend, and then Update fires.
  _isShooting = true;
  _isReloaded = false;
  _isAiming = false;
  if (Tarnwick::AimController* aim = _aimController()) aim->ResetAim();
}

void CharacterWeapon::PrepareShoot() {
  // From here Reload alone can't allow a new shot; the hands must first come back to idle in
  // PlayShotHands.
  _isSetedIdlePose = false;
  _isAiming = true;
  Engine::Ref<CharacterWeapon> self(this);
  SetHandsState(HandsAnimationType::PrepareShoot, kPrepareShootDuration, [self] {
    if (self) self->_isAimed = true;
  });
}

// --- the shot ---------------------------------------------------------------------

void CharacterWeapon::Update() {
  // A quick tap fires as soon as the aim pose is reached.
  if (_isShooting && _isAimed && _isCanShoot) Shoot();
}

void CharacterWeapon::Shoot() {
  // With this flag down, Update can't fire again on the next frame and new touches are refused
  // until both the hands and the reload are done.
  _isCanShoot = false;
  _isAiming = false;
  _isAimed = false;
  _isShooting = false;
  PlayShotHands();
  RestartReload();
}

void CharacterWeapon::PlayShotHands() {
  Engine::Ref<CharacterWeapon> self(this);
  SetHandsState(HandsAnimationType::Shoot, kShootDuration, [self] {
    if (!self) return;
    self->_isShooting = false;
    // The aim goes back to rest only after the shoot blend, so the spine keeps facing the target
    // while the hands shoot.
    self->ResetRotation();
    self->SetHandsState(HandsAnimationType::Idle, kIdleDuration, [self] {
      if (!self) return;
      self->_isSetedIdlePose = true;
      // The blends take 0.1 + 0.3 = 0.4 s. With the default delay of 0.5 s this test fails and
      // Reload opens the next shot; with a delay of 0.2 s Reload comes first, finds no idle pose,
      // and this line opens it.
      if (self->_isReloaded) self->_isCanShoot = true;
    });
  });
}

void CharacterWeapon::RestartReload() {
  // A delay still running is dropped, so two reloads never overlap. The new one calls the virtual
  // Reload, which lets a derived weapon do its own loading at that moment.
  _waitReloadTween.Kill();
  Engine::Ref<CharacterWeapon> self(this);
  _waitReloadTween = Tween::DelayedCall(_delayBetweenShoot, [self] {
                       if (self) self->Reload();
                     }).SetUpdate(Tween::UpdateType::Normal, GameManager::IsIndependetUpdate());
}

void CharacterWeapon::Reload() {
  _isReloaded = true;
  if (_isSetedIdlePose) _isCanShoot = true;
}

// Stops a shot animation still under way, so an override that calls this first can start its own
// without two tweens moving the same model.
void CharacterWeapon::ShootAnimation() { _shootAnimationSequence.Kill(); }

void CharacterWeapon::SetHandsState(HandsAnimationType state, float duration, Tween::Callback onComplete) {
  // Without a character, hands or controller the state change is skipped and `onComplete` isn't
  // called, so the flags it would set stay as they are.
  const MainCharacter* character = Character();
  Tarnwick::Hands* hands = character ? character->Hands() : nullptr;
  if (Hands::Controller* controller = hands ? hands->HandsBlendTreeController() : nullptr)
    controller->SetState(state, duration, std::move(onComplete));
}

// --- the super shot ---------------------------------------------------------------

void CharacterWeapon::SuperShoot(std::function<void()> onShoot) {
  const GameManager* game = GameManager::Instance();
  const BowWithEffectData* bow = game && game->GiftController() ? game->GiftController()->SelectedBowEffectData() : nullptr;
  StrartSuperShootCharge(bow ? bow->KillEffect : KillEffect::Default);
  // While this is set, touches can neither aim nor commit a shot. `_isAiming` beside it gives the
  // spine its aiming offset for the whole charge.
  _isSuperShoot = true;
  _isAiming = true;
  if (_camera) {
    const Engine::Transform* view = _camera->transform();
    // The super shot ignores the touch's aim and takes a point 10 units straight ahead of the
    // camera.
    _localFollowPoint = WorldToParent(view->position() + view->forward() * kSuperShootAimDistance);
  }
  // The hands finish drawing at 0.5 s and hold the pose for the remaining 1 s. No callback is
  // passed, so this blend doesn't set `_isAimed`.
  SetHandsState(HandsAnimationType::PrepareShoot, kSuperShootPrepareDuration);
  _superShootSequence.Kill();
  Engine::Ref<CharacterWeapon> self(this);
  _superShootSequence = Tween::NewSequence();
  _superShootSequence.AppendInterval(kSuperShootChargeDuration)
      .AppendCallback([self, onShoot = std::move(onShoot)] {
        if (!self) return;
        self->_isCanShoot = false;
        self->_isAimed = false;
        self->_isAiming = false;
        self->_isShooting = false;
        self->_isSuperShoot = false;
        self->PlayShotHands();
        if (Tarnwick::AimController* aim = self->_aimController()) aim->ResetAim();
        self->RestartReload();
        // Runs last, when the action flags are down and the reload delay has already started.
        if (onShoot) onShoot();
      });
}

// --- resets -----------------------------------------------------------------------

void CharacterWeapon::ResetRotation() { _localFollowPoint = _startLocalFollowPoint; }

void CharacterWeapon::ResetWeapon() {
  _isReloaded = true;
  _isAiming = false;
  _isAimed = false;
  _isShooting = false;
  _isSuperShoot = false;
  _isSetedIdlePose = true;
  // A super shot still charging would fire into the restarted level.
  _superShootSequence.Kill();
  _waitReloadTween.Kill();
  if (_poolAmmo) {
    _poolAmmo->ReturnAll();
    _poolAmmo->Reserve(kAmmoReserve);
  }
  // Comes after ReturnAll, so a projectile taken by an override of Reload isn't swept straight
  // back into the pool.
  Reload();
  const GameManager* game = GameManager::Instance();
  const bool isSuperShootTutorial = game && game->TutorialController() &&
                                    Core::PrefsContainer::Level() == game->TutorialController()->SuperShootTutorialIndex();
  // Must follow Reload, which has just allowed shooting because both of its conditions hold. On
  // the tutorial level this closes it again, until the hand blends and reload after the super shot
  // reopen it.
  _isCanShoot = !isSuperShootTutorial;
  _localFollowPoint = _startLocalFollowPoint;
}

// --- aim geometry -----------------------------------------------------------------

Engine::Vector3 CharacterWeapon::GetShootPoint(Engine::Vector3 screenPosition) const {
  if (!_camera) return Engine::Vector3::zero();
  Engine::RaycastHit hit;
  // Triggers are ignored, so an invisible trigger volume can't catch the aim in front of what the
  // player sees.
  if (Engine::Physics::Raycast(_camera->ScreenPointToRay(screenPosition), hit, Engine::Mathf::Infinity,
                               Engine::Physics::kAll, Engine::QueryTriggerInteraction::Ignore))
    return hit.point;
  return GetTouchPositionByWordZero(screenPosition);
}

// Uses `_camera` unchecked; GetShootPoint has tested it before calling.
Engine::Vector3 CharacterWeapon::GetTouchPositionByWordZero(Engine::Vector3 screenPosition) const {
  const Engine::Ray ray = _camera->ScreenPointToRay(screenPosition);
  const Engine::Transform* view = _camera->transform();
  // The car plane faces the camera, while the other is the ground at y = 0. A camera 5 units up
  // with a ray 30 degrees below the horizon meets the ground 5 / sin 30 = 10 units along it.
  const Engine::Plane plane = IsCarLevel() ? Engine::Plane(-view->forward(),
                                                           view->position() + view->forward() * kCarLevelAimPlaneDistance)
                                           : Engine::Plane(Engine::Vector3::up(), Engine::Vector3::zero());
  float enter = 0;
  if (plane.Raycast(ray, enter)) return ray.GetPoint(enter);
  // A finger above the horizon, with nothing there: the shot flies the way it
  // points (the world origin would send it back behind the character).
  return ray.GetPoint(kSkyAimDistance);
}

void CharacterWeapon::LateUpdate() {
  if (_isUseAiming) TurnSpine();
}

void CharacterWeapon::TurnSpine() {
  if (!_spine || !_parent) return;
  const Engine::Vector3 origin = _parent->position();
  const Engine::Vector3 up = _parent->right();
  const Engine::Quaternion rest = LookWithOffset(origin, ParentToWorld(_startLocalFollowPoint), up, _spineRotationOffset);
  Engine::Vector3 offset = _spineRotationOffset;
  // `_isShooting` keeps the aiming offset between the release and the shot, so the spine doesn't
  // swing back while a quick tap waits for the pose.
  if (_isAiming || _isShooting || _isSuperShoot) offset += _spineAimingRotationOffset;
  const Engine::Quaternion aim = LookWithOffset(origin, AimPoint(), up, offset);
  // `_strangeAiming` weighs the aim against the rest look: 0 keeps the rest look, 0.5 turns
  // halfway, and the default 1 turns fully.
  const Engine::Quaternion target = Engine::Quaternion::Lerp(rest, aim, _strangeAiming);
  // Unscaled time keeps the turn at its usual rate while the game runs slowed.
  _spine->SetRotation(
      Engine::Quaternion::Lerp(_spine->rotation(), target, Engine::Time::unscaledDeltaTime * kSpineTurnSpeed));
}

}  // namespace Tarnwick
