#include "game/levels/level_manager.h"

#include "core/prefs/prefs_container.h"
#include "game/flow/game_manager.h"
#include "game/player/main_character.h"
#include "game/vehicles/car_destruction_type.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

#include <cmath>
#include <string>

namespace Tarnwick {

namespace {
// The remainder is taken on single-precision floats and truncated back, as
// the game always counted its loop; it equals the integer remainder for
// every index a player can reach.
int LoopIndex(int levelIndex, int startCount, int loopCount) {
  return int(std::fmod(float(levelIndex - startCount), float(loopCount)));
}

LevelBase* At(const std::vector<Engine::Ref<LevelBase>>& levels, int index) {
  return index >= 0 && index < int(levels.size()) ? levels[size_t(index)].get() : nullptr;
}
}  // namespace

void LevelManager::Init() {
  std::vector<int> effects;
  for (const auto& entry : Engine::EnumEntries<CarDestructionType>()) effects.push_back(int(entry.value));
  _randomCarDestructType.emplace(std::move(effects));
}

int LevelManager::RandomCarDestructType() { return _randomCarDestructType.value().GetRandom(); }

void LevelManager::CheckDesign(Engine::LoadContext& context) const {
  auto problem = [&](const char* field, std::string_view expected) {
    context.Push(field);
    context.Error(expected);
    context.Pop();
  };
  // A template's own checks (a bonus level's spawn lines and exits) run
  // here, where the templates are loaded, under the entry that names it.
  auto everyEntry = [&](const char* field, const std::vector<Engine::Ref<LevelBase>>& levels) {
    context.Push(field);
    for (size_t i = 0; i < levels.size(); ++i) {
      context.Push(i);
      if (levels[i])
        levels[i]->CheckDesign(context);
      else
        context.Error("a level template, not null");
      context.Pop();
    }
    context.Pop();
  };
  if (_isUseDebugLevel) {
    if (_debugLevel)
      _debugLevel->CheckDesign(context);
    else
      problem("_debugLevel", "a level template while _isUseDebugLevel is set");
    return;
  }
  everyEntry("_startLevels", _startLevels);
  everyEntry("_loopLevels", _loopLevels);
  if (_loopLevels.empty())
    problem("_loopLevels", "at least one level template, played after the start levels");
}

LevelBase* LevelManager::StartOrLoopLevel(int levelIndex) const {
  const int startCount = int(_startLevels.size());
  if (levelIndex < startCount) return At(_startLevels, levelIndex);
  if (_loopLevels.empty()) return nullptr;
  return At(_loopLevels, LoopIndex(levelIndex, startCount, int(_loopLevels.size())));
}

LevelBase* LevelManager::LevelTemplate(int levelIndex) const {
  return _isUseDebugLevel ? _debugLevel.get() : StartOrLoopLevel(levelIndex);
}

LevelBase* LevelManager::NextLevelTemplate(int levelIndex) const { return StartOrLoopLevel(levelIndex + 1); }

void LevelManager::GenerateLevel() {
  const int levelIndex = Core::PrefsContainer::Level();
  LevelBase* levelTemplate = LevelTemplate(levelIndex);
  if (!levelTemplate) {
    Engine::Log::Error("LevelManager: no level template for level index " + std::to_string(levelIndex));
    return;
  }
  if (LevelBase* old = _currentLevel.LevelBase()) Engine::Destroy(old->gameObject());
  LevelBase* level = Engine::World::Get().Instantiate(levelTemplate);
  level->Init();
  if (level->LevelThemeData() && _directionLight) level->LevelThemeData()->Setup(_directionLight.get());
  _currentLevel = DynamicLevelType(level);
  if (GameManager* game = GameManager::Instance())
    game->MainCharacter()->transform()->SetLocalScale(Engine::Vector3::one());
}

LevelManager::GroupPlace LevelManager::GroupOf(const LevelBase* level) const {
  if (_levelGroupsDatas.empty()) return {};
  if (level)
    for (const LevelGroupsData& group : _levelGroupsDatas)
      if (int index = group.IndexOfLevel(level->GUID()); index >= 0) return {&group, index};
  return {&_levelGroupsDatas.front(), 0};
}

LevelManager::GroupPlace LevelManager::GetCurrentLevelGroups() const { return GroupOf(_currentLevel.LevelBase()); }

LevelManager::GroupPlace LevelManager::GetNextGroups() const {
  return GroupOf(NextLevelTemplate(Core::PrefsContainer::Level()));
}

}  // namespace Tarnwick
