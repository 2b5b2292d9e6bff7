/*
 * Gives each progress value its own entry in the engine's preference store. The accessors go
 * through a few helpers that turn a PrefsKey into the store's text key and supply a default for an
 * absent entry. Numbers and date texts pass through unchecked, flags are kept as 1 or 0, and only
 * Level limits what it reads. The sole state held here is the last level value warned about.
 */
#include "core/prefs/prefs_container.h"

#include "core/prefs/prefs_key.h"
#include "platform/engine/log.h"
#include "platform/prefs/prefs.h"

#include <algorithm>
#include <optional>
#include <string>

namespace Core {

namespace {
Engine::PrefsStore& Store() { return Engine::Prefs::Store(); }
// The enumerator's name is the stored key, so renaming one cuts players off from the value saved
// under the old name.
std::string Key(PrefsKey key) { return Engine::EnumName(key); }
int32_t GetInt(PrefsKey key, int32_t def = 0) { return Store().GetInt(Key(key), def); }
void SetInt(PrefsKey key, int32_t value) { Store().SetInt(Key(key), value); }
std::string GetString(PrefsKey key) { return Store().GetString(Key(key), ""); }
void SetString(PrefsKey key, std::string_view value) { Store().SetString(Key(key), value); }
}  // namespace

int32_t PrefsContainer::Level() {
  const int32_t stored = GetInt(PrefsKey::Level);
  // A stored -5 is read as 0, and 1000000 as 999999.
  const int32_t level = std::clamp(stored, 0, kMaxLevel);
  // Read every frame by some pages: one warning for each unusable value met.
  static std::optional<int32_t> warned;
  // An unusable value that stays the same logs once however often it is read; a different one logs
  // again.
  if (level != stored && warned != stored) {
    warned = stored;
    Engine::Log::Warning("the stored Level " + std::to_string(stored) + " is outside 0 to " +
                         std::to_string(kMaxLevel) + "; level index " + std::to_string(level) + " is played");
  }
  return level;
}
// Written as given; the limits are applied when Level reads it back.
void PrefsContainer::SetLevel(int32_t v) { SetInt(PrefsKey::Level, v); }
// Returned as stored, without the range check that Level makes, so a negative number reaches the
// caller.
int32_t PrefsContainer::XP() { return GetInt(PrefsKey::XP); }
void PrefsContainer::SetXP(int32_t v) { SetInt(PrefsKey::XP, v); }
int32_t PrefsContainer::SelectedBowIndex() { return GetInt(PrefsKey::SelectedBowIndex); }
void PrefsContainer::SetSelectedBowIndex(int32_t v) { SetInt(PrefsKey::SelectedBowIndex, v); }
// The default of 1 leaves haptics on for a player who has never changed the setting, while a
// stored 2 reads as off.
bool PrefsContainer::IsUseHaptic() { return GetInt(PrefsKey::IsUseHaptic, 1) == 1; }
void PrefsContainer::SetIsUseHaptic(bool v) { SetInt(PrefsKey::IsUseHaptic, v ? 1 : 0); }
int32_t PrefsContainer::SelectedHandIndex() { return GetInt(PrefsKey::SelectedHandIndex); }
void PrefsContainer::SetSelectedHandIndex(int32_t v) { SetInt(PrefsKey::SelectedHandIndex, v); }
int32_t PrefsContainer::SuperShootCount() { return GetInt(PrefsKey::SuperShootCount); }
void PrefsContainer::SetSuperShootCount(int32_t v) { SetInt(PrefsKey::SuperShootCount, v); }
int32_t PrefsContainer::DailyRewardIndex() { return GetInt(PrefsKey::DailyRewardIndex); }
void PrefsContainer::SetDailyRewardIndex(int32_t v) { SetInt(PrefsKey::DailyRewardIndex, v); }
// The raw text is returned; DateFormat::Read turns it into a date and takes an empty one as no
// date.
std::string PrefsContainer::LastDateClaimDailyReward() { return GetString(PrefsKey::LastDateClaimDailyReward); }
void PrefsContainer::SetLastDateClaimDailyReward(std::string_view v) {
  SetString(PrefsKey::LastDateClaimDailyReward, v);
}
int32_t PrefsContainer::LootKey() { return GetInt(PrefsKey::LootKey); }
void PrefsContainer::SetLootKey(int32_t v) { SetInt(PrefsKey::LootKey, v); }
int32_t PrefsContainer::RandomIndexGiftType() { return GetInt(PrefsKey::RandomIndexGiftType); }
void PrefsContainer::SetRandomIndexGiftType(int32_t v) { SetInt(PrefsKey::RandomIndexGiftType, v); }
std::string PrefsContainer::RateUsDateShow() { return GetString(PrefsKey::RateUsDateShow); }
void PrefsContainer::SetRateUsDateShow(std::string_view v) { SetString(PrefsKey::RateUsDateShow, v); }
// With no entry the helper's default of 0 applies, so this is false until the flag has been set.
bool PrefsContainer::IsTutorialLootKey() { return GetInt(PrefsKey::IsTutorialLootKey) == 1; }
void PrefsContainer::SetIsTutorialLootKey(bool v) { SetInt(PrefsKey::IsTutorialLootKey, v ? 1 : 0); }

}  // namespace Core
