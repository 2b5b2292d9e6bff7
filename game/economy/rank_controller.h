#pragma once
// The player's total experience, which rises through the table of ranks.
// The rank tables and the report of a rank rise join with the ranks.
#include <vector>

#include "engine/object.h"
#include "engine/reflect.h"
#include "render/sprite.h"

namespace Tarnwick {

// One row of the enemy rank table: the coins an enemy of this rank drops
// (10 experience each) and the icon above its head.
struct EnemyRankData {
  template <class V>
  void Reflect(V& v) {
    v("DropXpCount", DropXpCount);
    v("RankIcon", RankIcon);
  }
  int DropXpCount = 0;
  Engine::Ref<Engine::Sprite> RankIcon;
};

class RankController : public Engine::Behaviour {
  TW_REFLECT(RankController, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_enemyRankDatas", _enemyRankDatas);
  }

  // Adds to the stored total experience.
  void AddXP(int value);
  // The enemy rank row at `indexRank`; past the table an empty row (no coins, no icon).
  EnemyRankData GetEnemyRankData(int indexRank) const;

 private:
  std::vector<EnemyRankData> _enemyRankDatas;
};

}  // namespace Tarnwick
