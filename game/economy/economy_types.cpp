/*
 * Registers the economy's component types with the engine's type registry, then adds two
 * questions, each a text name bound to a member function. A type left out of the list is not
 * registered by this function.
 */
#include "game/economy/chests_page.h"
#include "game/economy/claim_gift_page.h"
#include "game/economy/daily_reward_manager.h"
#include "game/economy/daily_reward_page.h"
#include "game/economy/dropper.h"
#include "game/economy/gift_controller.h"
#include "game/economy/loot_keys.h"
#include "game/economy/loot_keys_manager.h"
#include "game/economy/lucky_wheel.h"
#include "game/economy/lucky_wheel_page.h"
#include "game/economy/money.h"
#include "game/economy/money_multiplier.h"
#include "game/economy/multiplier_xp.h"
#include "game/economy/needle_swing.h"
#include "game/economy/rank_controller.h"
#include "game/economy/rank_progress_menu.h"
#include "game/game_types.h"
#include "game/skins/new_item_alert.h"

namespace Tarnwick {

// Registers the experience, rank, drops, gifts, keys and their pages.
void RegisterEconomyTypes() {
  using Engine::Types::Register;
  Register<Dropper>();
  Register<Money>();
  Register<GiftController>();
  Register<RankController>();
  Register<RankProgressMenu>();
  Register<MultiplierXp>();
  Register<NeedleSwing>();
  Register<MoneyMultiplier>();
  Register<DailyRewardManager>();
  Register<DailyRewardPage>();
  // Declared beside its page in daily_reward_page.h, so it has no include of its own.
  Register<DailyRewardElement>();
  Register<LootKeysManager>();
  Register<LootKeys>();
  Register<ChestsPage>();
  Register<ChestUiElement>();
  Register<ChestRewardPanel>();
  // The first letter of this name is a Cyrillic character, so the name typed with a Latin C does
  // not match it.
  Register<СhestRewardsKeysController>();
  Register<ClaimGiftPage>();
  Register<GiftXpBox>();
  Register<LuckyWheelPage>();
  Register<LuckyWheelSegment>();
  Register<LuckyWheel>();
  // What the start page's badges may ask.
  NewItemQuestions::Register("IsClaimDue", &DailyRewardManager::IsClaimDue);
  // The compiler checks the member pointer but not the text, which has to stay equal to the name
  // used by whoever asks.
  NewItemQuestions::Register("IsSpinReady", &LuckyWheelPage::IsSpinReady);
}

}  // namespace Tarnwick
