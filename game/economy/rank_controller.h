#pragma once
// The player's total experience and the rank it reaches in the designers'
// table. The rank is never stored: it is always read off the stored total.
// Enemies have their own table, which sets how many coins they drop.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/sprite.h"

#include <string>
#include <vector>

namespace Tarnwick {

// One row of the player's rank table: the total experience from which the
// rank holds, and its icon.
struct RankData {
  template <class V>
  void Reflect(V& v) {
    v("ReachAfter", ReachAfter);
    v("RankIcon", RankIcon);
  }
  int ReachAfter = 0;
  Engine::Ref<Engine::Sprite> RankIcon;

  bool operator==(const RankData& other) const = default;
  // The row's label in editors and logs: "Rank {ReachAfter}".
  std::string GetFoldoutName() const;
};

// One row of the enemy rank table: the coins an enemy of this rank drops
// (10 experience each, at most kMaxDropXpCount: each is an object in flight)
// and the icon above its head.
struct EnemyRankData {
  static constexpr int kMaxDropXpCount = 100;
  template <class V>
  void Reflect(V& v) {
    v("DropXpCount", DropXpCount, Engine::FieldRange{0, kMaxDropXpCount});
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
    v("_rankDatas", _rankDatas);
  }

  // The enemy rank row at `indexRank`; outside the table an empty row (no coins, no icon).
  EnemyRankData GetEnemyRankData(int indexRank) const;
  // The player rank row at `indexRank`; outside the table an empty row.
  RankData GetRankData(int indexRank) const;
  // The last row whose threshold the stored total experience has reached,
  // so rows with equal thresholds give the later one. 0 when none is reached.
  int GetCurrentRankDataIndex() const;
  RankData GetCurrentRankData() const;
  // The row after the current one; at the top rank the top rank itself.
  RankData GetNextRankData() const;

  // Adds to the stored total experience. A rise in rank, across any number
  // of thresholds, sends one rank-update event with the new rank.
  void AddXP(int value);

 private:
  std::vector<EnemyRankData> _enemyRankDatas;
  std::vector<RankData> _rankDatas;  // ascending thresholds, the first at 0
};

}  // namespace Tarnwick
