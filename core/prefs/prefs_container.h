#pragma once
// Typed access to the keys of the player's progress (PrefsKey). Each getter
// reads the store anew and each setter writes at once, so a value written by
// one component is seen at once by all others.
#include <cstdint>
#include <string>
#include <string_view>

namespace Core {

class PrefsContainer {
 public:
  // The highest level index the game plays: far beyond any player, and low
  // enough that the shown number (index + 1) and the next index fit.
  static constexpr int32_t kMaxLevel = 999'999;
  // A stored index outside 0 to kMaxLevel (an edited or damaged store)
  // reads as the nearest one in it, with one warning; the store keeps it
  // until the next level is written.
  static int32_t Level();
  static void SetLevel(int32_t value);
  static int32_t XP();
  static void SetXP(int32_t value);
  static int32_t SelectedBowIndex();
  static void SetSelectedBowIndex(int32_t value);
  // True only when the stored value is exactly 1 (default 1).
  static bool IsUseHaptic();
  static void SetIsUseHaptic(bool value);
  static int32_t SelectedHandIndex();
  static void SetSelectedHandIndex(int32_t value);
  static int32_t SuperShootCount();
  static void SetSuperShootCount(int32_t value);
  static int32_t DailyRewardIndex();
  static void SetDailyRewardIndex(int32_t value);
  // A stored date (see DateFormat), empty when never claimed.
  static std::string LastDateClaimDailyReward();
  static void SetLastDateClaimDailyReward(std::string_view value);
  static int32_t LootKey();
  static void SetLootKey(int32_t value);
  static int32_t RandomIndexGiftType();
  static void SetRandomIndexGiftType(int32_t value);
  // A stored date, empty when the rate prompt is not armed.
  static std::string RateUsDateShow();
  static void SetRateUsDateShow(std::string_view value);
  // True only when the stored value is exactly 1 (default 0).
  static bool IsTutorialLootKey();
  static void SetIsTutorialLootKey(bool value);
};

}  // namespace Core
