#pragma once
// The theme data of each level type, chosen by the theme of the level.
#include "game/levels/level_theme_data.h"
#include "game/levels/level_type.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <map>
#include <vector>

namespace Tarnwick {

class LevelThemesManager : public Engine::Behaviour {
  TW_REFLECT(LevelThemesManager, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_levelDatas", _levelDatas);
  }

  // The first data of the level type whose Theme the level's theme includes
  // (an All level takes the first of any theme); null when none does.
  LevelThemeData* GetTheme(LevelType levelType, LevelThemeType levelThemeType) const;

 private:
  std::map<LevelType, std::vector<Engine::Ref<LevelThemeData>>> _levelDatas;
};

}  // namespace Tarnwick
