#pragma once
// The bonus level: a timed shooting gallery. The character stands at one
// spot facing the look point; enemies appear in waves on spawn lines and run
// to exits. Each one shot before its exit gives the experience of the
// catalogue's bonus rank; one that gets through simply goes back to its
// pool. The level cannot be lost: it is won when its timer runs out during
// play. Its runners cannot see, and every alarm button rings from the start.
//
// Life of a bonus level:
//   Init        the character at the start point, the buttons ringing; at the
//               end of the frame the walkable mesh, the first wave (and the
//               schedule of the next) and the enemies of the start box;
//   LevelStart  the countdown on the bonus timer display;
//   LevelWin    no more waves.
// The waves run from the build on, before the player taps to start.
#include "core/pools/pool.h"
#include "core/random/chance_selector.h"
#include "game/enemies/alert_button.h"
#include "game/enemies/enemy.h"
#include "game/levels/level_base.h"
#include "game/levels/level_timer.h"
#include "game/levels/random_points.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/engine/routine.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/tween/tween.h"

#include <vector>

namespace Tarnwick {

// One enemy template of a bonus level, by the pool of its copies, and how
// often the waves pick it against the others.
struct BonusLevelSpawnerData {
  template <class V>
  void Reflect(V& v) {
    v("Pool", Pool);
    v("Chance", Chance);
  }
  Engine::Ref<Core::Pool> Pool;
  float Chance = 1;
};

class BonusLevel : public LevelBase {
  TW_REFLECT(BonusLevel, Tarnwick::LevelBase)
 public:
  BonusLevel() : LevelBase(Tarnwick::LevelType::Bonus) {}

  template <class V>
  void Reflect(V& v) {
    LevelBase::Reflect(v);
    v("_lookPoint", _lookPoint);
    v("_navMeshSurface", _navMeshSurface);
    v("_alertButtons", _alertButtons);
    v("_levelDuration", _levelDuration);
    v("_startEnemiesCount", _startEnemiesCount, Engine::FieldRange{0, kMaxEnemiesOnLevel});
    v("_startRandomPoint", _startRandomPoint);
    v("_lineRandomPoints", _lineRandomPoints);
    v("_destinations", _destinations);
    v("_spawnerData", _spawnerData);
    v("_rangeCountSpawn", _rangeCountSpawn);
    v("_rangeSpawnTime", _rangeSpawnTime);
  }

  // More runners than a level's pools and screen hold; the list of running
  // enemies is reserved for this many, so waves allocate nothing.
  static constexpr int kMaxEnemiesOnLevel = 64;
  // Spawned enemies wake this many frames after they were placed, once the
  // pool's fresh copies have started.
  static constexpr int kAgentWakeFrames = 2;

  // Missing spawn lines, exits, templates or a start box, and ranges that
  // are upside down, are designer errors reported with the file.
  void CheckDesign(Engine::LoadContext& context) const override;

  void LevelWin() override;
  void LevelStart() override;
  void Init() override;
  // The super shot: every running enemy dies with the selected bow's effect.
  void KillAllEnemies(Engine::Vector3 ammoHitPosition) override;

  void OnDestroy() override;

  // The point the character faces on this level.
  Engine::Transform* LookPoint() const { return _lookPoint.get(); }
  float LevelDuration() const { return _levelDuration; }
  // The enemies running now, in the order they woke.
  const std::vector<Engine::Ref<Enemy>>& EnemiesOnLevel() const { return _enemiesOnLevel; }
  const LevelTimer& TimerLevelDuration() const { return _timerLevelDuratuion; }
  bool IsNeedSpawnEnemies() const { return _isNeedSpawnEnemies; }
  // How many enemies the next wave brings: a draw in [x, y) of _rangeCountSpawn.
  int DrawWaveSize() const;

 private:
  Engine::Routine Build();
  void SpawnEnemies();
  void SpawnEnemy(const BonusLevelSpawnerData& data);
  Enemy* SpawnEnemy(const BonusLevelSpawnerData& data, Engine::Vector3 startPosition);
  Engine::Routine EnableEnemyAgent(Engine::Ref<Enemy> enemy, Engine::Ref<Engine::Transform> destination);
  void OnCompleteMovementEnemy(Enemy* enemy);
  void OnKilledEnemy(bool isKilledByPlayer, Enemy* enemy);
  void Forget(Enemy* enemy);

  Engine::Ref<Engine::Transform> _lookPoint;
  Engine::Ref<Engine::NavMeshSurface> _navMeshSurface;
  std::vector<Engine::Ref<AlertButton>> _alertButtons;
  float _levelDuration = 30;
  int _startEnemiesCount = 5;
  Engine::Ref<BoxRandomPoint> _startRandomPoint;
  std::vector<Engine::Ref<LineRandomPoint>> _lineRandomPoints;
  std::vector<Engine::Ref<Engine::Transform>> _destinations;
  std::vector<BonusLevelSpawnerData> _spawnerData;
  Engine::Vector2Int _rangeCountSpawn{1, 3};
  Engine::Vector2 _rangeSpawnTime{3, 4};

  std::vector<Engine::Ref<Enemy>> _enemiesOnLevel;
  std::vector<Engine::Subscription> _killSubscriptions;  // beside each running enemy
  bool _isNeedSpawnEnemies = true;
  Core::ChanceSelector<> _spawnChanceSelector;
  LevelTimer _timerLevelDuratuion;
  Tween::Handle _delaySpawnTween;
};

}  // namespace Tarnwick
