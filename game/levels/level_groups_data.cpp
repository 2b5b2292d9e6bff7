/*
 * Finds a level template's position in its display group.
 */
#include "game/levels/level_groups_data.h"

namespace Tarnwick {

int LevelGroupsData::IndexOfLevel(const Engine::LazyRef<LevelBase>& level) const {
  // An empty reference never matches, even an empty entry.
  if (!level) return -1;
  for (size_t i = 0; i < Levels.size(); ++i)
    if (Levels[i] == level) return int(i);
  return -1;
}

}  // namespace Tarnwick
