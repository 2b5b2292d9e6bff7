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
  // With 10 start levels and 4 loop levels, index 15 gives fmod(5, 4) = 1, the second loop level.
  // The loop count must not be zero, which the caller checks first.
  return int(std::fmod(float(levelIndex - startCount), float(loopCount)));
}

using TemplateList = std::vector<Engine::LazyRef<LevelBase>>;

const Engine::LazyRef<LevelBase>& At(const TemplateList& levels, int index) {
  static const Engine::LazyRef<LevelBase> kNone;
  return index >= 0 && index < int(levels.size()) ? levels[size_t(index)] : kNone;
}
}  // namespace

void LevelManager::Init() {
  std::vector<int> effects;
  for (const auto& entry : Engine::EnumEntries<CarDestructionType>()) effects.push_back(int(entry.value));
  _randomCarDestructType.emplace(std::move(effects));
}

// Calling this before Init throws, because value() rejects an empty optional.
int LevelManager::RandomCarDestructType() { return _randomCarDestructType.value().GetRandom(); }

void LevelManager::CheckDesign(Engine::LoadContext& context) const {
  auto problem = [&](const char* field, std::string_view expected) {
    context.Push(field);
    context.Error(expected);
    context.Pop();
  };
  // A template's own checks (a bonus level's spawn lines and exits) run
  // here, under the entry that names it; its file's errors are its own
  // lines, so one line here says which entry cannot be built.
  auto checkTemplate = [&](const Engine::LazyRef<LevelBase>& level) {
    Engine::ContentErrors errors;
    if (LevelBase* loaded = level.Get(errors))
      loaded->CheckDesign(context);
    else
      context.Error("a level template that loads (" +
                    (errors.lines.empty() ? "\"" + level.path() + "\" does not" : errors.lines.front()) + ")");
  };
  // A game about to start loads only the template its first level is built
  // from; every other one loads, and is reported, when its level is built.
  const Engine::LazyRef<LevelBase>& current = LevelTemplate(Core::PrefsContainer::Level());
  auto isChecked = [&](const Engine::LazyRef<LevelBase>& level) {
    return context.checksEveryFile() || &level == &current;
  };
  auto everyEntry = [&](const char* field, const TemplateList& levels) {
    context.Push(field);
    for (size_t i = 0; i < levels.size(); ++i) {
      context.Push(i);
      if (!levels[i])
        context.Error("a level template, not null");
      else if (isChecked(levels[i]))
        checkTemplate(levels[i]);
      context.Pop();
    }
    context.Pop();
  };
  if (_isUseDebugLevel) {
    if (_debugLevel) {
      context.Push("_debugLevel");
      checkTemplate(_debugLevel);  // the current level at every index
      context.Pop();
    } else {
      problem("_debugLevel", "a level template while _isUseDebugLevel is set");
    }
    return;
  }
  everyEntry("_startLevels", _startLevels);
  everyEntry("_loopLevels", _loopLevels);
  if (_loopLevels.empty())
    problem("_loopLevels", "at least one level template, played after the start levels");
}

const Engine::LazyRef<LevelBase>& LevelManager::StartOrLoopLevel(int levelIndex) const {
  const int startCount = int(_startLevels.size());
  if (levelIndex < startCount) return At(_startLevels, levelIndex);
  return At(_loopLevels, _loopLevels.empty() ? -1 : LoopIndex(levelIndex, startCount, int(_loopLevels.size())));
}

const Engine::LazyRef<LevelBase>& LevelManager::LevelTemplate(int levelIndex) const {
  return _isUseDebugLevel ? _debugLevel : StartOrLoopLevel(levelIndex);
}

const Engine::LazyRef<LevelBase>& LevelManager::NextLevelTemplate(int levelIndex) const {
  return StartOrLoopLevel(levelIndex + 1);
}

void LevelManager::GenerateLevel() {
  const int levelIndex = Core::PrefsContainer::Level();
  const Engine::LazyRef<LevelBase>& levelTemplate = LevelTemplate(levelIndex);
  if (!levelTemplate) {
    Engine::Log::Error("LevelManager: no level template for level index " + std::to_string(levelIndex));
    return;
  }
  Engine::ContentErrors errors;
  LevelBase* original = levelTemplate.Get(errors);
  if (!original) {
    for (const std::string& line : errors.lines) Engine::Log::Error(line);
    Engine::Log::Error("LevelManager: level index " + std::to_string(levelIndex) + " cannot be built: \"" +
                       levelTemplate.path() + "\" does not load");
    return;
  }
  if (LevelBase* old = _currentLevel.LevelBase()) Engine::Destroy(old->gameObject());
  LevelBase* level = Engine::World::Get().Instantiate(original);
  level->Init();
  if (level->LevelThemeData() && _directionLight) level->LevelThemeData()->Setup(_directionLight.get());
  _currentLevel = DynamicLevelType(level);
  _currentTemplate = levelTemplate;
  if (GameManager* game = GameManager::Instance())
    game->MainCharacter()->transform()->SetLocalScale(Engine::Vector3::one());
}

LevelManager::GroupPlace LevelManager::GroupOf(const Engine::LazyRef<LevelBase>& level) const {
  if (_levelGroupsDatas.empty()) return {};
  for (const LevelGroupsData& group : _levelGroupsDatas)
    if (int index = group.IndexOfLevel(level); index >= 0) return {&group, index};
  return {&_levelGroupsDatas.front(), 0};
}

LevelManager::GroupPlace LevelManager::GetCurrentLevelGroups() const {
  return GroupOf(_currentLevel.LevelBase() ? _currentTemplate : Engine::LazyRef<LevelBase>());
}

LevelManager::GroupPlace LevelManager::GetNextGroups() const {
  return GroupOf(NextLevelTemplate(Core::PrefsContainer::Level()));
}

}  // namespace Tarnwick
