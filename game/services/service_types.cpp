#include "game_types.h"

#include "services/advertising_manager.h"
#include "services/rate_us.h"
#include "services/reward_button.h"
#include "services/rewarded_block.h"

namespace Tarnwick {

// Registers the advertising manager and its buttons, the rate-us prompt and
// the other outside services.
void RegisterServiceTypes() {
  using Engine::Types::Register;
  Register<AdvertisingManager>();
  Register<RewardedBlock>();
  Register<RewardButton>();
  Register<RateUs>();
}

}  // namespace Tarnwick
