#include "game/economy/daily_reward_manager.h"

#include "core/cheat/cheat_manager.h"
#include "core/prefs/prefs_container.h"

namespace Tarnwick {

void DailyRewardManager::Init() {
  const std::string stored = Core::PrefsContainer::LastDateClaimDailyReward();
  if (!stored.empty()) _lastClaimDate = Core::DateFormat::Read(stored);
  // The menu outlives the scene, so its button holds the manager weakly.
  Engine::Ref<DailyRewardManager> self(this);
  Core::CheatManager::AddButton(std::string(Core::CheatManager::kRootWindowName), "", "ClearDailyRewardDate", [self] {
    if (!self) return;
    self->_lastClaimDate.reset();
    Core::PrefsContainer::SetLastDateClaimDailyReward("");
  });
}

}  // namespace Tarnwick
