#pragma once
// The first levels teach the game: the tutorial decides from the stored
// level index whether the current level is a tutorial level and records the
// finished tutorial steps.
#include "platform/engine/enum.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <functional>
#include <string>
#include <vector>

namespace Tarnwick {

class Enemy;
class KeyCage;

// Each step has a stored completion flag under "TutorialState." + its name.
enum class TutorialState { FirstShoot = 0, FirstShootOnLevelWithCar = 1 };
TW_ENUM(TutorialState, FirstShoot, FirstShootOnLevelWithCar)

class TutorialController : public Engine::Behaviour {
  TW_REFLECT(TutorialController, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_superShootTutorialIndex", _superShootTutorialIndex);
    v("_tutorialsCount", _tutorialsCount);
  }

  // The level index on which the super shot is introduced.
  int SuperShootTutorialIndex() const { return _superShootTutorialIndex; }
  // How many leading levels are tutorial levels.
  int TutorialsCount() const { return _tutorialsCount; }
  // The current level marks its enemies: a tutorial level that does not introduce the super shot.
  bool IsNeedEnemyTargets() const;
  // Loot-key markers rise this far above their cages.
  static constexpr float kLootKeyTargetHeight = 0.5f;

  // A marker over each enemy's head; when one dies its marker goes (with
  // `isDisableAfterKill`) and `onKilledEnemy` runs.
  void EnableEnemiesTargets(const std::vector<Enemy*>& enemies, const std::function<void()>& onKilledEnemy,
                            bool isDisableAfterKill) const;
  // A loot-key marker over each cage.
  void EnableLootKeysTargets(const std::vector<KeyCage*>& lootKeys) const;

  // Complete only when the stored value is exactly 1.
  static bool IsComplete(TutorialState state);
  static void SetComplete(TutorialState state);
  static std::string GetKeyName(TutorialState state);

 private:
  int _superShootTutorialIndex = 2;
  int _tutorialsCount = 0;
};

}  // namespace Tarnwick
