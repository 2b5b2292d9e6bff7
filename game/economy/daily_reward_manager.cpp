/*
 * Decides whether a calendar day is due and pays it out. The position in the calendar is read from
 * the preferences each time, while the date of the last claim is loaded by Init and then kept in
 * memory, so Init has to run before the first check. ClaimLast pays the reward first and then
 * updates both the date and the position.
 */
#include "game/economy/daily_reward_manager.h"

#include "core/cheat/cheat_manager.h"
#include "core/prefs/game_clock.h"
#include "core/prefs/prefs_container.h"
#include "game/economy/gift_controller.h"
#include "game/economy/rank_controller.h"
#include "game/flow/game_manager.h"
#include "platform/engine/log.h"

#include <chrono>
#include <cmath>

namespace Tarnwick {

namespace {
// The calendar date of a moment where it happened.
std::chrono::local_days DateOf(const Core::LocalDateTime& moment) {
  // Dropping the time of day lets a claim at 23:50 be followed by the next one at 00:05.
  return std::chrono::floor<std::chrono::days>(moment.local());
}

template <class Gift>
void OpenAndEquip(const Gift* gift, const char* what) {
  if (!gift) {
    // A missing gift is logged and skipped, so the other half of a skins day is still handed out.
    Engine::Log::Error(std::string("DailyRewardManager: a skins day names ") + what + " missing from the gift tables");
    return;
  }
  gift->SetOpen(ChangeCondition::daily_bonus);
  gift->Equip();
}
}  // namespace

void DailyRewardManager::Init() {
  const std::string stored = Core::PrefsContainer::LastDateClaimDailyReward();
  if (!stored.empty()) _lastClaimDate = Core::DateFormat::Read(stored);
  // The menu outlives the scene, so its button holds the manager weakly.
  Engine::Ref<DailyRewardManager> self(this);
  Core::CheatManager::AddButton(std::string(Core::CheatManager::kRootWindowName), "", "ClearDailyRewardDate", [self] {
    if (!self) return;
    // Checks read the copy in memory, so clearing the stored date alone would change nothing until
    // the next Init.
    self->_lastClaimDate.reset();
    Core::PrefsContainer::SetLastDateClaimDailyReward("");
  });
}

std::optional<int> DailyRewardManager::GetClaimingDataIndex() const {
  const int index = Core::PrefsContainer::DailyRewardIndex();
  if (index < 0 || index >= int(_datas.size())) return std::nullopt;
  if (!_lastClaimDate) return index;
  // A clock set back before the last claim blocks claiming until that date has passed again.
  if (DateOf(Core::GameClock::Now()) > DateOf(*_lastClaimDate)) return index;
  return std::nullopt;
}

DailyRewardData DailyRewardManager::GetData(int index) const {
  if (index < 0 || index >= int(_datas.size())) return {};
  return _datas[size_t(index)];
}

// Does not check that a day is due; the caller asks GetClaimingDataIndex first. Halves round away
// from zero, so 15 experience times 1.5 gives 23.
void DailyRewardManager::ClaimLast(float multiplier) {
  const int index = Core::PrefsContainer::DailyRewardIndex();
  const DailyRewardData day = GetData(index);
  if (day.RewardType == DailyRewardType::Xp)
    GameManager::Instance()->RankController()->AddXP(int(std::lround(float(day.XpCount) * multiplier)));
  else
    ClaimSkins(day);
  _lastClaimDate = Core::GameClock::Now();
  Core::PrefsContainer::SetLastDateClaimDailyReward(Core::DateFormat::Write(*_lastClaimDate));
  Core::PrefsContainer::SetDailyRewardIndex(index + 1);
}

// The bow first, then the hands: both end up selected.
void DailyRewardManager::ClaimSkins(const DailyRewardData& day) const {
  const GiftController* gifts = GameManager::Instance()->GiftController();
  OpenAndEquip(gifts->GetBowData(day.Bow), "a bow");
  OpenAndEquip(gifts->GetHandData(day.Hands), "hands");
}

}  // namespace Tarnwick
