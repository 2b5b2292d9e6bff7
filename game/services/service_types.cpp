#include "game/game_types.h"
#include "game/services/advertising_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/network_connection.h"
#include "game/services/rate_us.h"
#include "game/services/reward_button.h"
#include "game/services/rewarded_block.h"

namespace Tarnwick {

// Registers the advertising manager and its buttons, the rate-us prompt and
// the other outside services.
void RegisterServiceTypes() {
  using Engine::Types::Register;
  Register<AdvertisingManager>();
  Register<RewardedBlock>();
  Register<RewardButton>();
  Register<RateUs>();
  Register<AnalyticsManager>();
  Register<AnalyticsInitializer>();
  Register<NetworkConnection>();
  Register<NetworkConnectionSettings>();
}

}  // namespace Tarnwick
