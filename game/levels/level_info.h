#pragma once
// A designer aid kept on each station level: how many enemies of each type
// it holds and how much experience they drop. Filled while authoring, never
// while playing.
#include "game/enemies/enemy_type.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tarnwick {

struct LevelInfo {
  // One enemy of the level, as the summary counts it.
  struct Enemy {
    EnemyType type = EnemyType::Simple;
    int dropXpCount = 0;  // coins its rank drops
  };

  std::string DisplayString;

  template <class V>
  void Reflect(V& v) {
    v("DisplayString", DisplayString);
  }

  void CalculateData(std::string_view levelName, const std::vector<Enemy>& enemies);
};

}  // namespace Tarnwick
