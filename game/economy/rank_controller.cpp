#include "economy/rank_controller.h"

#include "prefs/prefs_key.h"

namespace Tarnwick {

EnemyRankData RankController::GetEnemyRankData(int indexRank) const {
  if (indexRank < 0 || size_t(indexRank) >= _enemyRankDatas.size()) return {};
  return _enemyRankDatas[size_t(indexRank)];
}

void RankController::AddXP(int value) { Core::PrefsContainer::SetXP(Core::PrefsContainer::XP() + value); }

}  // namespace Tarnwick
