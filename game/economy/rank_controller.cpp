/*
 * Reads the player's rank off the experience total held in PrefsContainer and adds to that total.
 * The current and next rank both start from GetCurrentRankDataIndex, which reads the total afresh,
 * so AddXP finds a rise by asking before and after its write.
 */
#include "game/economy/rank_controller.h"

#include "core/prefs/prefs_container.h"
#include "game/services/analytics_manager.h"

#include <cstdint>
#include <limits>

namespace Tarnwick {

namespace {
template <class T>
T RowAt(const std::vector<T>& table, int index) {
  // An empty table ends here for every index, so callers get a default row.
  if (index < 0 || size_t(index) >= table.size()) return {};
  return table[size_t(index)];
}

// The stored total saturates instead of wrapping round to a negative rank.
int32_t SaturatedSum(int32_t total, int value) {
  // Widened before adding, because signed overflow is undefined: 2147483647 + 10 is held as
  // 2147483657, then clamped to 2147483647.
  const int64_t sum = int64_t(total) + value;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int32_t(sum);
}
}  // namespace

std::string RankData::GetFoldoutName() const { return "Rank " + std::to_string(ReachAfter); }

EnemyRankData RankController::GetEnemyRankData(int indexRank) const { return RowAt(_enemyRankDatas, indexRank); }

RankData RankController::GetRankData(int indexRank) const { return RowAt(_rankDatas, indexRank); }

int RankController::GetCurrentRankDataIndex() const {
  const int xp = Core::PrefsContainer::XP();
  // Relies on ascending thresholds: with 0, 100, 250 and 120 experience, row 2 fails and row 1 is
  // returned.
  for (int i = int(_rankDatas.size()) - 1; i >= 0; --i)
    if (_rankDatas[size_t(i)].ReachAfter <= xp) return i;
  return 0;
}

RankData RankController::GetCurrentRankData() const { return GetRankData(GetCurrentRankDataIndex()); }

// By position rather than by searching for an equal row, so two identical
// rows cannot make the next rank the current one.
RankData RankController::GetNextRankData() const {
  const int current = GetCurrentRankDataIndex();
  // Compares current + 1, since size() - 1 would wrap round on an empty table.
  if (size_t(current) + 1 >= _rankDatas.size()) return GetRankData(current);
  return GetRankData(current + 1);
}

void RankController::AddXP(int value) {
  const int before = GetCurrentRankDataIndex();
  Core::PrefsContainer::SetXP(SaturatedSum(Core::PrefsContainer::XP(), value));
  const int after = GetCurrentRankDataIndex();
  if (after > before)
    AnalyticsManager::AnalyticsSendRankUpdate(after, Core::PrefsContainer::Level(), ChangeCondition::milestone);
}

}  // namespace Tarnwick
