#pragma once
// Every key of the player's progress; PrefsContainer (prefs_container.h)
// reads and writes them typed.
#include "platform/engine/enum.h"

#include <string_view>

namespace Core {

// A value's name is exactly the key string in the preference store.
enum class PrefsKey {
  Level = 0,
  XP = 1,
  SelectedBowIndex = 2,
  IsUseHaptic = 3,
  SelectedHandIndex = 4,
  SuperShootCount = 5,
  DailyRewardIndex = 6,
  LastDateClaimDailyReward = 7,
  LootKey = 8,
  RandomIndexGiftType = 9,
  RateUsDateShow = 10,
  IsTutorialLootKey = 11,
};
TW_ENUM(PrefsKey, Level, XP, SelectedBowIndex, IsUseHaptic, SelectedHandIndex, SuperShootCount, DailyRewardIndex,
        LastDateClaimDailyReward, LootKey, RandomIndexGiftType, RateUsDateShow, IsTutorialLootKey)

// Keys that are composed or not in PrefsKey, used with the store directly.
namespace PrefsKeys {
inline constexpr std::string_view MasterVolume = "MasterVolume";
inline constexpr std::string_view SoundVolume = "SoundVolume";
inline constexpr std::string_view MusicVolume = "MusicVolume";
inline constexpr std::string_view TutorialStatePrefix = "TutorialState.";
inline constexpr std::string_view OpennedPrefix = "IsOpenned";
inline constexpr std::string_view OpennedDailyPrefix = "IsOpennedDaily";
}  // namespace PrefsKeys

}  // namespace Core
