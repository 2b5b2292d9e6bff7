#include "game/levels/level_base.h"

#include "game/flow/game_manager.h"
#include "game/levels/level_themes_manager.h"
#include "platform/engine/time.h"

namespace Tarnwick {

void LevelBase::Init() {
  _levelType = _classType;
  // A level can be built without the play scene's manager (tools, tests); it then has no theme data.
  if (GameManager* game = GameManager::Instance())
    _levelThemeData = game->LevelThemesManager()->GetTheme(_levelType, _theme);
  for (auto& object : _levelThemeObjects)
    if (object) object->SetTheme(_theme);
}

void LevelBase::LevelStart() {
  _isLevelStarted = true;
  OnLevelStarted.Invoke();
  _startLevelTime = Engine::Time::time;
}

void LevelBase::LevelWin() {
  _isLevelStarted = false;
  OnLevelWin.Invoke();
  _endLevelTime = Engine::Time::time;
}

void LevelBase::LevelLose() {
  _isLevelStarted = false;
  _endLevelTime = Engine::Time::time;
}

float LevelBase::LevelPlayTime() const {
  const float now = Engine::Time::time;
  return _endLevelTime.value_or(now) - _startLevelTime.value_or(now);
}

}  // namespace Tarnwick
