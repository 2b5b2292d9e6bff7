#include "game/levels/level_groups_data.h"

namespace Tarnwick {

int LevelGroupsData::IndexOfLevel(std::string_view guid) const {
  for (size_t i = 0; i < Levels.size(); ++i)
    if (Levels[i] && Levels[i]->GUID() == guid) return int(i);
  return -1;
}

}  // namespace Tarnwick
