/*
 * Adds the economy's types to the engine's type registry in one call. Each type is named as a
 * template argument, so a new one needs both its header above and its own line in the list.
 */
#include "game_types.h"

#include "economy/chests_page.h"
#include "economy/claim_gift_page.h"
#include "economy/daily_reward_manager.h"
#include "economy/daily_reward_page.h"
#include "economy/dropper.h"
#include "economy/gift_controller.h"
#include "economy/loot_keys.h"
#include "economy/loot_keys_manager.h"
#include "economy/lucky_wheel_page.h"
#include "economy/money.h"
#include "economy/money_multiplier.h"
#include "economy/multiplier_xp.h"
#include "economy/needle_swing.h"
#include "economy/rank_controller.h"
#include "economy/rank_progress_menu.h"

namespace Tarnwick {

// Registers the experience, rank, drops, gifts, keys and their pages.
void RegisterEconomyTypes() {
  using Engine::Types::Register;
  Register<Dropper>();
  Register<Money>();
  // The gift structs have no line of their own here: the controller holds them by value in its
  // tables and passes those tables on in its Reflect.
  Register<GiftController>();
  Register<RankController>();
  Register<RankProgressMenu>();
  Register<MultiplierXp>();
  Register<NeedleSwing>();
  Register<MoneyMultiplier>();
  Register<DailyRewardManager>();
  Register<DailyRewardPage>();
  Register<LootKeysManager>();
  Register<LootKeys>();
  Register<ChestsPage>();
  Register<ClaimGiftPage>();
  Register<LuckyWheelPage>();
}

}  // namespace Tarnwick
