/*
 * Finds the look of a level by its type first, then by theme in list order.
 */
#include "game/levels/level_themes_manager.h"

namespace Tarnwick {

LevelThemeData* LevelThemesManager::GetTheme(LevelType levelType, LevelThemeType levelThemeType) const {
  auto datas = _levelDatas.find(levelType);
  if (datas == _levelDatas.end()) return nullptr;
  for (const auto& data : datas->second)
    if (data && HasFlag(levelThemeType, data->Theme)) return data.get();
  return nullptr;
}

}  // namespace Tarnwick
