#pragma once
// The level catalogue: every level template, the one picked for the stored
// level index, and the level built from it. A fixed list of start levels is
// played once in order; after it a list of loop levels repeats for ever.
// Levels are also arranged in display groups, and a few level-wide tuning
// values live here.
//
// The catalogue names its templates by content path and loads one when its
// level is first built (or its icon first shown), not with the scene: the
// content cache keeps it for the restarts that follow.
#include "core/pools/pool.h"
#include "core/random/controlled_random.h"
#include "game/levels/dynamic_level_type.h"
#include "game/levels/level_base.h"
#include "game/levels/level_groups_data.h"
#include "platform/engine/lazy_ref.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/light.h"
#include "platform/render/lod_group.h"

#include <optional>
#include <vector>

namespace Tarnwick {

class LevelManager : public Engine::Behaviour {
  TW_REFLECT(LevelManager, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_directionLight", _directionLight);
    v("_isUseDebugLevel", _isUseDebugLevel);
    v("_debugLevel", _debugLevel);
    v("_startLevels", _startLevels);
    v("_loopLevels", _loopLevels);
    v("_levelGroupsDatas", _levelGroupsDatas);
    v("_arrowEnemyDetectionRadiusForDefaultLevel", _arrowEnemyDetectionRadiusForDefaultLevel);
    v("_rankEnemiesOnBonusLevel", _rankEnemiesOnBonusLevel);
    v("_arrowEnemyDetectionRadiusForLevelWithCar", _arrowEnemyDetectionRadiusForLevelWithCar);
    v("_offsetCameraLook", _offsetCameraLook);
    v("_offsetCameraLookBySide", _offsetCameraLookBySide);
    v("_backgroundCarPool", _backgroundCarPool);
    v("_lodPrefab", _lodPrefab);
  }

  // A level's place in its display group.
  struct GroupPlace {
    const LevelGroupsData* group = nullptr;  // null only when there are no groups
    int indexLevelInGroup = 0;
  };

  // Every stored level index must find a template: with the debug switch on
  // the debug level; else the start list, then the loop list for ever. Loads
  // the template of the stored level index, so that its own checks run too;
  // check-content (LoadContext::checksEveryFile) loads every template.
  void CheckDesign(Engine::LoadContext& context) const override;

  // Once, when the game starts: fills the bag of car destruction effects.
  void Init();
  // Replaces the current level by a new copy of the template for the stored
  // level index, loading the template on its first build. The old copy goes
  // at the end of the frame. An index that has no template, or a template
  // that does not load, is reported (with the file's content errors) and
  // changes nothing.
  void GenerateLevel();
  const DynamicLevelType& CurrentLevel() const { return _currentLevel; }

  // The debug level when switched on; else the start level at the index;
  // else the loop levels in a cycle. Empty when the lists hold no template there.
  const Engine::LazyRef<LevelBase>& LevelTemplate(int levelIndex) const;
  // The template that follows the index, regardless of the debug switch.
  const Engine::LazyRef<LevelBase>& NextLevelTemplate(int levelIndex) const;
  // The group that holds the current level (matched by the template it was
  // built from, so that no other template has to load to be compared) and
  // its index there; the first group's first level when no group holds it.
  GroupPlace GetCurrentLevelGroups() const;
  // The same for the level after the current one.
  GroupPlace GetNextGroups() const;

  // How many levels the start list holds; the loop list follows them.
  int StartLevelsCount() const { return int(_startLevels.size()); }
  // How many levels the loop list holds.
  int LoopLevelsCount() const { return int(_loopLevels.size()); }
  Core::Pool* BackgroundCarPool() const { return _backgroundCarPool.get(); }
  Engine::LODGroup* LodPrefab() const { return _lodPrefab.get(); }
  // Each read draws the next car destruction effect (a CarDestructionType
  // value) from a bag that repeats no effect before all were drawn. After Init.
  int RandomCarDestructType();
  Engine::Vector3 OffsetCameraLook() const { return _offsetCameraLook; }
  float OffsetCameraLookBySide() const { return _offsetCameraLookBySide; }
  float ArrowEnemyDetectionRadiusForDefaultLevel() const { return _arrowEnemyDetectionRadiusForDefaultLevel; }
  float ArrowEnemyDetectionRadiusForLevelWithCar() const { return _arrowEnemyDetectionRadiusForLevelWithCar; }
  int RankEnemiesOnBonusLevel() const { return _rankEnemiesOnBonusLevel; }

 private:
  const Engine::LazyRef<LevelBase>& StartOrLoopLevel(int levelIndex) const;
  GroupPlace GroupOf(const Engine::LazyRef<LevelBase>& level) const;

  Engine::Ref<Engine::Light> _directionLight;
  bool _isUseDebugLevel = false;
  Engine::LazyRef<LevelBase> _debugLevel;
  std::vector<Engine::LazyRef<LevelBase>> _startLevels;
  std::vector<Engine::LazyRef<LevelBase>> _loopLevels;
  std::vector<LevelGroupsData> _levelGroupsDatas;
  float _arrowEnemyDetectionRadiusForDefaultLevel = 0.15f;
  int _rankEnemiesOnBonusLevel = 0;
  float _arrowEnemyDetectionRadiusForLevelWithCar = 0.3f;
  Engine::Vector3 _offsetCameraLook;
  float _offsetCameraLookBySide = 0;
  Engine::Ref<Core::Pool> _backgroundCarPool;
  Engine::Ref<Engine::LODGroup> _lodPrefab;
  std::optional<Core::ControlledRandom<int>> _randomCarDestructType;
  DynamicLevelType _currentLevel;
  Engine::LazyRef<LevelBase> _currentTemplate;  // what _currentLevel was built from
};

}  // namespace Tarnwick
