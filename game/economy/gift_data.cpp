/*
 * Holds the behaviour behind gifts: reading and writing their opened flags in the preference
 * store, equipping skins and paying out rewards. Opening a skin runs the shared kind switch of
 * GiftData, then writes the skin's own flag, then reports to analytics. Equipping stores the
 * skin's table index before the character refreshes its skins. ClaimReward ties these together for
 * a reward, either adding experience or opening and then equipping the gift it points to.
 */
#include "game/economy/gift_data.h"

#include "core/prefs/prefs_container.h"
#include "core/prefs/prefs_key.h"
#include "game/economy/gift_controller.h"
#include "game/economy/rank_controller.h"
#include "game/flow/game_manager.h"
#include "game/player/main_character.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/text_table.h"

#include <algorithm>
#include <cctype>

namespace Tarnwick {

namespace {
constexpr std::string_view kBowPostfix = "Bow";
constexpr std::string_view kHandPostfix = "Hand";

Engine::PrefsStore& Store() { return Engine::Prefs::Store(); }
std::string DailyKey(const GiftData& gift) {
  return std::string(Core::PrefsKeys::OpennedDailyPrefix) + gift.DailySaveKey;
}
// The postfix keeps a bow and hands of the same enumerator name apart: both enumerations have a
// Default, which gives keys ending in "DefaultBow" and "DefaultHand".
std::string RandomKey(std::string_view key, std::string_view postfix) {
  return std::string(Core::PrefsKeys::OpennedPrefix) + std::string(key) + std::string(postfix);
}

// The play scene's controllers; a gift used without the play scene (a tool)
// only stores what it stores.
GiftController* Gifts() {
  GameManager* game = GameManager::Instance();
  return game ? game->GiftController() : nullptr;
}
void AddXp(int xp) {
  if (GameManager* game = GameManager::Instance()) game->RankController()->AddXP(xp);
}
}  // namespace

std::string GiftData::UpperName() const {
  std::string upper = Engine::Texts::Get(NameKey);
  // Works byte by byte; the unsigned char parameter matters because toupper is undefined for
  // negative values, which a plain char may hold.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return upper;
}

bool GiftData::IsOpened(std::string_view key, std::string_view postfix) const {
  switch (UnlockType) {
    case UnlockGiftType::Force:
      return true;
    case UnlockGiftType::Daily:
      return Store().GetInt(DailyKey(*this), 0) == 1;
    case UnlockGiftType::RandomUnlock:
      return Store().GetInt(RandomKey(key, postfix), 0) == 1;
  }
  return false;
}

// A Force gift matches neither test and stores nothing, since it counts as open without a flag.
void GiftData::SetOpen(std::string_view key, std::string_view postfix) const {
  if (UnlockType == UnlockGiftType::Daily) Store().SetInt(DailyKey(*this), 1);
  if (UnlockType == UnlockGiftType::RandomUnlock) Store().SetInt(RandomKey(key, postfix), 1);
}

// Writes no opened flag itself; the skins' overrides do that after calling it. The stored kind
// alternates, 0 to 1 and 1 to 0, so bows and hands take turns in random offers.
void GiftData::SetOpen(ChangeCondition) const {
  if (UnlockType == UnlockGiftType::RandomUnlock)
    Core::PrefsContainer::SetRandomIndexGiftType((Core::PrefsContainer::RandomIndexGiftType() + 1) % 2);
}

void GiftData::Equip() const {
  if (GameManager* game = GameManager::Instance()) game->MainCharacter()->UpdateSkins();
}

bool BowWithEffectData::IsOpened() const { return IsOpened(Engine::EnumName(KillEffect), kBowPostfix); }

void BowWithEffectData::SetOpen(ChangeCondition changeCondition) const {
  GiftData::SetOpen(changeCondition);
  SetOpen(Engine::EnumName(KillEffect), kBowPostfix);
  AnalyticsManager::AnalyticsSendBowUnlock(NameInUI, Core::PrefsContainer::Level(), changeCondition);
}

void BowWithEffectData::Equip() const {
  // The index is found by the record itself, not by its contents, so this must run on the entry
  // inside the table: a copy would select index 0.
  if (const GiftController* gifts = Gifts()) Core::PrefsContainer::SetSelectedBowIndex(gifts->GetBowDataIndex(*this));
  GiftData::Equip();
}

bool HandGiftData::IsOpened() const { return IsOpened(Engine::EnumName(HandType), kHandPostfix); }

void HandGiftData::SetOpen(ChangeCondition changeCondition) const {
  GiftData::SetOpen(changeCondition);
  SetOpen(Engine::EnumName(HandType), kHandPostfix);
  AnalyticsManager::AnalyticsSendHandUnlock(NameInUI, Core::PrefsContainer::Level(), changeCondition);
}

void HandGiftData::Equip() const {
  if (const GiftController* gifts = Gifts())
    Core::PrefsContainer::SetSelectedHandIndex(gifts->GetHandDataIndex(*this));
  GiftData::Equip();
}

// Leaves out the base version, so experience does not switch the kind of the next random offer.
void XpGiftData::SetOpen(ChangeCondition) const { AddXp(Xp); }

void RewardedGiftData::ClaimReward(ChangeCondition changeCondition) const {
  if (ChestRewardType == RewardedGiftType::Xp) {
    AddXp(Xp);
    return;
  }
  // A skin reward that was given no gift is claimed without effect.
  if (!Gift) return;
  Gift->SetOpen(changeCondition);
  Gift->Equip();
}

}  // namespace Tarnwick
