#include "game/services/rate_us.h"

#include "core/cheat/cheat_manager.h"
#include "core/prefs/date_format.h"
#include "core/prefs/game_clock.h"
#include "core/prefs/prefs_container.h"

#include <chrono>

namespace Tarnwick {

void RateUs::Init() {
  if (_isInited) return;
  _isInited = true;
  // The menu outlives the scene, so its button holds the prompt weakly.
  Engine::Ref<RateUs> self(this);
  Core::CheatManager::AddButton(std::string(Core::CheatManager::kRootWindowName), "", "RateUs", [self] {
    if (self) self->SetActive(true);
  });
  Core::CheatManager::BuildCanvas();
  gameObject()->SetActive(false);
}

bool RateUs::IsNeedShow() const {
  const std::string stored = Core::PrefsContainer::RateUsDateShow();
  if (stored.empty()) return false;
  const auto armed = Core::DateFormat::Read(stored);
  return armed && Core::GameClock::Now().utc >= armed->utc;
}

void RateUs::SetupOnNextDay() {
  Core::LocalDateTime moment = Core::GameClock::Now();
  moment.utc += std::chrono::hours(24);
  Core::PrefsContainer::SetRateUsDateShow(Core::DateFormat::Write(moment));
}

void RateUs::SetActive(bool isActive) {
  if (isActive) Core::PrefsContainer::SetRateUsDateShow("");
  gameObject()->SetActive(isActive);
}

}  // namespace Tarnwick
