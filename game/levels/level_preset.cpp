/*
 * Carries one station from placement to completion. Init sets the camera's look point and gathers
 * the key cages; EnterToPresset hands the shown ones to the tutorial, and the AI switch reaches
 * enemies and cameras alike. The alarm list and its flag decide when time slows, and a single
 * tween handle carries the change in both directions.
 */
#include "game/levels/level_preset.h"

#include "core/prefs/prefs_container.h"
#include "game/economy/gift_controller.h"
#include "game/flow/game_manager.h"
#include "game/tutorial/tutorial_controller.h"
#include "game/weapons/targets_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

#include <algorithm>

namespace Tarnwick {

namespace {
// The effect of the selected bow skin; the plain one without a play scene or a selected skin.
KillEffect SelectedKillEffect() {
  const GameManager* game = GameManager::Instance();
  const BowWithEffectData* bow = game ? game->GiftController()->SelectedBowEffectData() : nullptr;
  return bow ? bow->KillEffect : KillEffect::Default;
}
}  // namespace

void LevelPreset::Init(Engine::Vector3 offsetCameraLook, float offsetCameraLookBySide, bool isGarantKeyCage) {
  PlaceLookPoint(offsetCameraLook, offsetCameraLookBySide);
  InitKeyCages(isGarantKeyCage);
}

void LevelPreset::PlaceLookPoint(Engine::Vector3 offsetCameraLook, float offsetCameraLookBySide) {
  // A station without ground leaves its look point alone and logs nothing; ground without the
  // other two references is reported as an error.
  if (!_ground) return;
  if (!_upperPlatform || !_lookPoint) {
    Engine::Log::Error("LevelPreset " + gameObject()->name() +
                       ": a station with _ground needs _upperPlatform and _lookPoint");
    return;
  }
  // With a local x of -3 and a side offset of 2 the point moves 2 units against the station's
  // right axis; x = 0 counts as the right side. offsetCameraLook is added in world axes, so it
  // does not turn with the station.
  const float side = _upperPlatform->localPosition().x < 0 ? -1.0f : 1.0f;
  _lookPoint->SetPosition(_ground->position() + offsetCameraLook +
                          transform()->right() * (offsetCameraLookBySide * side));
}

void LevelPreset::InitKeyCages(bool isGarantKeyCage) {
  // Counting down puts the highest child index first, for the guarantee and in _keyCages. With
  // cages at children 1, 4 and 6, where 6 is refused by its Init, 4 gets the guarantee and the
  // list reads 4, 1.
  for (int i = transform()->childCount() - 1; i >= 0; --i) {
    KeyCage* cage = transform()->GetChild(i)->gameObject()->GetComponent<KeyCage>();
    if (!cage) continue;
    const bool isGarant = isGarantKeyCage && !_isGaratKeyCageSetted;
    if (!cage->Init(isGarant)) continue;
    _keyCages.emplace_back(cage);
    if (isGarant) _isGaratKeyCageSetted = true;
  }
}

bool LevelPreset::IsShown(const KeyCage* cage) { return cage && cage->gameObject()->activeSelf(); }

std::vector<KeyCage*> LevelPreset::ActiveKeyCages() const {
  std::vector<KeyCage*> active;
  for (const auto& cage : _keyCages)
    if (IsShown(cage.get())) active.push_back(cage.get());
  return active;
}

void LevelPreset::EnterToPresset() {
  GameManager* game = GameManager::Instance();
  if (!game || Core::PrefsContainer::IsTutorialLootKey()) return;
  if (TutorialController* tutorial = game->TutorialController()) tutorial->EnableLootKeysTargets(ActiveKeyCages());
}

void LevelPreset::EnableAiOnPreset() { SetEnableAi(true); }

void LevelPreset::DisableAiOnPreset() { SetEnableAi(false); }

void LevelPreset::SetEnableAi(bool isEnable) {
  for (const auto& enemy : _enemies)
    if (enemy) enemy->SetEnableAI(isEnable);
  for (const auto& camera : _surveillanceCameras)
    if (camera) camera->SetEnableAI(isEnable);
}

void LevelPreset::KillAllEnemies(Engine::Vector3 ammoHitPosition) {
  const KillEffect effect = SelectedKillEffect();
  // A copy: deaths may change what the station's lists hold.
  const std::vector<Engine::Ref<Enemy>> enemies = _enemies;
  for (const auto& enemy : enemies) {
    if (!enemy || !enemy->IsLive()) continue;
    const Engine::Vector3 head = enemy->HeadPointPosition();
    // Read before Kill, so the push is measured from where the enemy stood. The effect takes a
    // unit direction, but AddForce takes the raw offset: a hit 4 units away gives a vector of
    // length 4.
    const Engine::Vector3 position = enemy->transform()->position();
    enemy->StartKillEffect(effect, head, (head - ammoHitPosition).normalized(), false);
    enemy->Kill(position);
    enemy->AddForce(position - ammoHitPosition);
  }
}

void LevelPreset::CompletedPresset() {
  if (GameManager* game = GameManager::Instance()) game->TargetsManager()->DisableAllTargets();
  // The alarm list keeps its entries here; a later RemoveAlertEnemy that empties it finds the flag
  // already false and starts no second tween.
  SetActiveAlertSlowmotion(false);
  OnPresetCompleted.Invoke();
}

void LevelPreset::AddAlertEnemy(Enemy* enemy) {
  if (std::find(_enemiesAlertSlowmotion.begin(), _enemiesAlertSlowmotion.end(), enemy) !=
      _enemiesAlertSlowmotion.end())
    return;
  _enemiesAlertSlowmotion.emplace_back(enemy);
  SetActiveAlertSlowmotion(true);
}

void LevelPreset::RemoveAlertEnemy(Enemy* enemy) {
  std::erase(_enemiesAlertSlowmotion, Engine::Ref<Enemy>(enemy));
  if (_enemiesAlertSlowmotion.empty()) SetActiveAlertSlowmotion(false);
}

void LevelPreset::SetActiveAlertSlowmotion(bool active) {
  if (active == _isEnabledAlertSlowmotion) return;
  _isEnabledAlertSlowmotion = active;
  // The running tween must end first, or two would write the time scale at once. The new one
  // starts from the current value, so a reversal at 0.7 runs from 0.7 to 1 without a jump.
  _alertSlowmotionTween.Kill();
  _alertSlowmotionTween =
      Tween::ToValue(Engine::Time::timeScale, active ? kAlertTimeScale : 1.0f, kAlertSlowmotionDuration,
                     [](float value) { Engine::Time::timeScale = value; })
          .SetEase(Tween::Ease::OutSine)
          .SetUpdate(Tween::UpdateType::Normal, true);
}

// A rebuilt level must not have the old copy's tween write the time scale after the restart reset it.
void LevelPreset::OnDestroy() { _alertSlowmotionTween.Kill(); }

}  // namespace Tarnwick
