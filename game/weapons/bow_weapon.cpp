/*
 * Fires arrows that are nocked at the bow, turned to the aim point and given a kill effect and
 * radius. A super shot spans several calls: charging takes a glow from a pool, the shot hands it
 * to the arrow and listens for the hit, and the hit tells the level to kill its enemies.
 * _lastSuperShootEffect and _superShootArrow carry the state between them. The arrow drawn in the
 * bow is a separate object, hidden by a shot and shown by a reload.
 */
#include "game/weapons/bow_weapon.h"

#include "core/extensions/extensions.h"
#include "core/pools/pools_manager.h"
#include "game/economy/gift_controller.h"
#include "game/flow/game_manager.h"
#include "game/levels/level_manager.h"
#include "game/player/main_character.h"
#include "game/weapons/super_shoot.h"

#include <optional>

namespace Tarnwick {

namespace {
// The level manager's kill radius for arrows: wider on car levels, whose
// targets move past fast, unless the default one is asked for. None without
// a level manager: the arrow keeps its own.
std::optional<float> LevelKillRadius(bool isAlwaysDefault) {
  const GameManager* game = GameManager::Instance();
  const LevelManager* levels = game ? game->LevelManager() : nullptr;
  if (!levels) return std::nullopt;
  return !isAlwaysDefault && levels->CurrentLevel().IsLevelWithCar() ? levels->ArrowEnemyDetectionRadiusForLevelWithCar()
                                                                     : levels->ArrowEnemyDetectionRadiusForDefaultLevel();
}

// Null when the game manager or its gift controller is absent; callers then fall back to the
// default effect.
const BowWithEffectData* SelectedBow() {
  const GameManager* game = GameManager::Instance();
  return game && game->GiftController() ? game->GiftController()->SelectedBowEffectData() : nullptr;
}
}  // namespace

// The effect set on this weapon applies unless it is told to follow the game's progress, in which
// case the selected bow decides.
Tarnwick::KillEffect BowWeapon::KillEffect() const {
  if (!_isUseGameProgressForKillEffect) return _usingKillEffect;
  const BowWithEffectData* bow = SelectedBow();
  return bow ? bow->KillEffect : Tarnwick::KillEffect::Default;
}

void BowWeapon::Init() {
  CharacterWeapon::Init();
  Reload();
  const GameManager* game = GameManager::Instance();
  Tarnwick::SuperShoot* button = game && game->MainCharacter() ? game->MainCharacter()->SuperShoot() : nullptr;
  if (!button) return;
  Engine::Ref<BowWeapon> self(this);
  // The handler stays with the button, which may outlive this bow, so it checks its reference
  // before use.
  button->OnStartSuperShoot += [self] {
    if (self) self->SuperShoot();
  };
}

void BowWeapon::UpdateVisual() {
  CharacterWeapon::UpdateVisual();
  if (!_weaponSkinSelector) return;
  SkinSelectorData skin = _weaponSkinSelector->SelectSkin(KillEffect());
  // A bow without a skin for its effect wears the default one rather than nothing.
  if (skin.Visuals.empty()) skin = _weaponSkinSelector->SelectSkin(Tarnwick::KillEffect::Default);
  // The arrow of the former skin must be forgotten, or a skin without a visual tagged Arrow would
  // leave ShowVisualArrow switching the old one.
  _visualArrow.Reset();
  for (const auto& visual : skin.Visuals)
    if (visual && visual->CompareTag("Arrow")) {
      _visualArrow = visual;
      break;
    }
  // The newly found arrow takes over the present state, so a skin change on an unloaded bow does
  // not show one.
  ShowVisualArrow(_isReloaded);
}

void BowWeapon::ShowVisualArrow(bool isShown) {
  if (_visualArrow) _visualArrow->SetActive(isShown);
}

void BowWeapon::Reload() {
  CharacterWeapon::Reload();
  ShowVisualArrow(true);
}

// Returns null when no arrow can be had. An empty radius leaves the arrow with the one it already
// has.
ArrowAmmo* BowWeapon::NockArrow(std::optional<float> killRadius) {
  ArrowAmmo* arrow = TakeAmmo<ArrowAmmo>();
  if (!arrow) return nullptr;
  if (killRadius) arrow->SetNewRadiusKill(*killRadius);
  arrow->SetKillEffect(KillEffect());
  Engine::Transform* t = arrow->transform();
  t->SetParent(transform());
  t->SetLocalPosition(Engine::Vector3::zero());
  // The direction is worked out from the arrow's own position, so it must already have been moved
  // to the bow. The target is raised a little above the aim point.
  t->SetRotation(
      Core::QuaternionExtensions::LoockTarget(t->position(), AimPoint() + Engine::Vector3::up() * kArrowAimRaise));
  return arrow;
}

void BowWeapon::Release(ArrowAmmo* arrow) {
  arrow->Shoot();
  // Taken off the bow, since as its child the arrow would follow every later turn of the bow in
  // flight.
  arrow->transform()->SetParent(Parent());
}

void BowWeapon::Shoot() {
  CharacterWeapon::Shoot();
  ShowVisualArrow(false);
  // Without an arrow the shot ends here, though the base shot has run and the drawn arrow is
  // already hidden.
  if (ArrowAmmo* arrow = NockArrow(LevelKillRadius(false))) Release(arrow);
}

void BowWeapon::StrartSuperShootCharge(Tarnwick::KillEffect killEffect) {
  CharacterWeapon::StrartSuperShootCharge(killEffect);
  // A charge that never flew gives its glow back.
  if (auto* element = _lastSuperShootEffect ? _lastSuperShootEffect->GetComponent<Core::PoolableElement>() : nullptr)
    element->Return();
  _lastSuperShootEffect.Reset();
  const Core::PoolsManager* pools = Core::PoolsManager::Instance();
  const BowWithEffectData* bow = SelectedBow();
  Core::Pool* pool = pools ? pools->GetPool(bow ? bow->SuperShootEffect
                                                : Core::PoolEnums::FX_SuperShoot::DefaultSuperShootEffect)
                           : nullptr;
  // Stays null without a pool manager or a matching pool; the super shot then flies without a
  // glow, as each later use checks for it.
  _lastSuperShootEffect = pool ? pool->Get<SuperShootEffect>() : nullptr;
  // A skin without a charge point gathers the glow at the bow's own object.
  Engine::Transform* chargePoint = _weaponSkinSelector ? _weaponSkinSelector->ChargePoint() : nullptr;
  if (_lastSuperShootEffect)
    _lastSuperShootEffect->StartCharge(chargePoint ? chargePoint->gameObject() : gameObject(), Engine::Vector3::zero());
}

void BowWeapon::SuperShoot() {
  Engine::Ref<BowWeapon> self(this);
  // The work sits in a callback given to the base class, so the arrow is taken and aimed when that
  // callback runs, not when the super shot is asked for. The level's default radius is used even
  // on car levels.
  CharacterWeapon::SuperShoot([self] {
    if (!self) return;
    ArrowAmmo* arrow = self->NockArrow(LevelKillRadius(true));
    if (!arrow) return;
    if (self->_lastSuperShootEffect && arrow->PivotSuperShoot())
      self->_lastSuperShootEffect->Shoot(arrow->PivotSuperShoot()->gameObject());
    self->_superShootArrow = arrow;
    // Subscribed after the arrow is taken, because ResetAmmo clears the handlers, and before
    // Release, so that no hit can come ahead of it.
    arrow->OnHitted += [self](Tarnwick::KillEffect effect) {
      if (self) self->SuperShootHited(effect);
    };
    self->Release(arrow);
    self->ShowVisualArrow(false);
  });
}

void BowWeapon::SuperShootHited(Tarnwick::KillEffect) {
  ArrowAmmo* arrow = _superShootArrow.get();
  // Cleared at once, so a repeated call finds no arrow and the level is not struck twice for one
  // shot.
  _superShootArrow.Reset();
  if (!arrow) return;
  // An arrow without a super-shot pivot passes its own position to the level instead.
  const Engine::Transform* pivot = arrow->PivotSuperShoot() ? arrow->PivotSuperShoot() : arrow->transform();
  GameManager* game = GameManager::Instance();
  LevelBase* level = game && game->LevelManager() ? game->LevelManager()->CurrentLevel().LevelBase() : nullptr;
  if (level) level->KillAllEnemies(pivot->position());
  if (_lastSuperShootEffect) _lastSuperShootEffect->Hit();
  // Forgetting the glow keeps the next charge from returning one that has already hit; only a glow
  // that is still held counts as unused.
  _lastSuperShootEffect.Reset();
}

}  // namespace Tarnwick
