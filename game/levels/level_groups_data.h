#pragma once
// A designer-made group of levels, shown as a progress strip on the start
// and win pages.
#include "game/levels/level_base.h"
#include "platform/engine/lazy_ref.h"

#include <vector>

namespace Tarnwick {

struct LevelGroupsData {
  std::vector<Engine::LazyRef<LevelBase>> Levels;  // in display order
  // Entry i: the strip's fill while level i of the group is played; entry
  // i + 1: the fill after winning it. One entry more than Levels.
  std::vector<float> FillsByIndex;

  template <class V>
  void Reflect(V& v) {
    v("Levels", Levels);
    v("FillsByIndex", FillsByIndex);
  }

  int LevelsCount() const { return int(Levels.size()); }
  // The first entry that names the template `level`, or -1.
  int IndexOfLevel(const Engine::LazyRef<LevelBase>& level) const;
};

}  // namespace Tarnwick
