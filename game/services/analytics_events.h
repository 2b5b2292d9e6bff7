#pragma once
// The game's analytics moments, sent to the analytics SDK (progression and
// design events) and to the publisher SDK (its typed game events); each SDK
// records what it takes.
#include "game/levels/level_type.h"
#include "game/services/ad_reward_type.h"
#include "platform/engine/enum.h"

#include <string_view>

namespace Tarnwick {

// Why something was unlocked or changed.
enum class ChangeCondition {
  milestone = 0,
  buy = 1,
  ad_watch = 2,
  daily_bonus = 3,
  chest = 4,
  cheat_menu = 5,
  lucky_wheel = 6
};
TW_ENUM(ChangeCondition, milestone, buy, ad_watch, daily_bonus, chest, cheat_menu, lucky_wheel)

// Level numbers are the stored level index (from 0); progression names count from 1.
// `bow` and `hands` are the display names of the selected skins.
namespace Analytics {
void AnalyticsSendLevelStart(int levelIndex, std::string_view bow, std::string_view hands, LevelType gameType);
void AnalyticsSendLevelFail(int levelIndex, std::string_view bow, std::string_view hands, LevelType gameType);
void AnalyticsSendLevelComplete(int levelIndex, std::string_view bow, std::string_view hands, LevelType gameType);
// A rewarded advertisement was offered for this placement.
void AnalyticsSendAdOfferId(AdRewardType adRewardType);
void AnalyticsSendBowUnlock(std::string_view bow, int levelIndex, ChangeCondition changeCondition);
void AnalyticsSendHandUnlock(std::string_view hand, int levelIndex, ChangeCondition changeCondition);
// Rank numbers are the rank index (from 0); events count them from 1.
void AnalyticsSendRankUpdate(int rankIndex, int levelIndex, ChangeCondition changeCondition);
}  // namespace Analytics

}  // namespace Tarnwick
