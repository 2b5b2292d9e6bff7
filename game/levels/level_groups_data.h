#pragma once
// A designer-made group of levels, shown as a progress strip on the start
// and win pages.
#include "game/levels/level_base.h"
#include "platform/engine/object.h"

#include <string_view>
#include <vector>

namespace Tarnwick {

struct LevelGroupsData {
  std::vector<Engine::Ref<LevelBase>> Levels;  // in display order
  // Entry i: the strip's fill while level i of the group is played; entry
  // i + 1: the fill after winning it. One entry more than Levels.
  std::vector<float> FillsByIndex;

  template <class V>
  void Reflect(V& v) {
    v("Levels", Levels);
    v("FillsByIndex", FillsByIndex);
  }

  int LevelsCount() const { return int(Levels.size()); }
  // The first template whose GUID equals `guid` (byte for byte), or -1.
  int IndexOfLevel(std::string_view guid) const;
};

}  // namespace Tarnwick
