/*
 * Answers which levels mark their enemies, passes enemies and key cages on to the targets manager
 * for marking, and keeps one stored flag per tutorial step. The marking methods do nothing when
 * there is no game or targets manager, and they skip null entries.
 */
#include "game/tutorial/tutorial_controller.h"

#include "core/prefs/prefs_container.h"
#include "core/prefs/prefs_key.h"
#include "game/enemies/enemy.h"
#include "game/enemies/key_cage.h"
#include "game/flow/game_manager.h"
#include "game/weapons/targets_manager.h"
#include "platform/prefs/prefs.h"

namespace Tarnwick {

bool TutorialController::IsNeedEnemyTargets() const {
  const int level = Core::PrefsContainer::Level();
  // With a count of 4 and a super shot index of 2, levels 0, 1 and 3 say yes; with the default
  // count of 0 no level from 0 up does.
  return level < _tutorialsCount && level != _superShootTutorialIndex;
}

void TutorialController::EnableEnemiesTargets(const std::vector<Enemy*>& enemies,
                                              const std::function<void()>& onKilledEnemy,
                                              bool isDisableAfterKill) const {
  GameManager* game = GameManager::Instance();
  TargetsManager* targets = game ? game->TargetsManager() : nullptr;
  if (!targets) return;
  for (Enemy* enemy : enemies)
    if (enemy) targets->EnableEnemyTarget(enemy, onKilledEnemy, isDisableAfterKill);
}

void TutorialController::EnableLootKeysTargets(const std::vector<KeyCage*>& lootKeys) const {
  GameManager* game = GameManager::Instance();
  TargetsManager* targets = game ? game->TargetsManager() : nullptr;
  if (!targets) return;
  for (KeyCage* cage : lootKeys)
    if (cage)
      targets->EnableTarget(cage->gameObject(), Core::TargetType::LootKey,
                            Engine::Vector3::up() * kLootKeyTargetHeight);
}

std::string TutorialController::GetKeyName(TutorialState state) {
  // The enumerator's name is part of the stored key, so renaming one makes its saved progress
  // unreadable.
  return std::string(Core::PrefsKeys::TutorialStatePrefix) + Engine::EnumName(state);
}

bool TutorialController::IsComplete(TutorialState state) {
  // A step that was never stored reads as 0, hence not complete.
  return Engine::Prefs::Store().GetInt(GetKeyName(state), 0) == 1;
}

void TutorialController::SetComplete(TutorialState state) { Engine::Prefs::Store().SetInt(GetKeyName(state), 1); }

}  // namespace Tarnwick
