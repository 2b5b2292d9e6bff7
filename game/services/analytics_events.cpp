/*
 * Reports the game's moments to the analytics SDK and the publisher SDK through plain functions
 * that keep no state, so a moment reported twice is sent twice. Ids in the analytics events count
 * levels from 1, while the publisher's level calls receive the stored index unchanged. Unnamed
 * parameters are accepted but reach neither SDK.
 */
#include "game/services/analytics_events.h"

#include "platform/sdk/analytics.h"
#include "platform/sdk/publisher.h"

#include <string>

namespace Tarnwick::Analytics {

namespace {
std::string Progression(int levelIndex) { return "level_" + std::to_string(levelIndex + 1); }
// The level in the id is the one passed with the unlock: "Hawk" with index 4 gives "unlock
// Hawk|level_5".
std::string UnlockId(std::string_view name, int levelIndex) {
  return "unlock " + std::string(name) + "|" + Progression(levelIndex);
}
}  // namespace

// The publisher's level events carry the level alone; the skins and the
// level type are for an SDK that takes them.
void AnalyticsSendLevelStart(int levelIndex, std::string_view, std::string_view, LevelType) {
  Engine::Analytics::ProgressionEvent(Engine::ProgressionStatus::Start, Progression(levelIndex));
  Engine::Publisher::LevelStart(levelIndex);
}

void AnalyticsSendLevelFail(int levelIndex, std::string_view, std::string_view, LevelType) {
  // The id matches the one sent at the level's start: index 4 is "level_5" both times, while the
  // publisher gets 4.
  Engine::Analytics::ProgressionEvent(Engine::ProgressionStatus::Fail, Progression(levelIndex));
  Engine::Publisher::LevelFinished(levelIndex, Engine::LevelResult::Lose);
}

void AnalyticsSendLevelComplete(int levelIndex, std::string_view, std::string_view, LevelType) {
  Engine::Analytics::ProgressionEvent(Engine::ProgressionStatus::Complete, Progression(levelIndex));
  Engine::Publisher::LevelFinished(levelIndex, Engine::LevelResult::Win);
}

// The publisher alone hears of offers.
void AnalyticsSendAdOfferId(AdRewardType adRewardType) {
  Engine::Publisher::AdOffer(Engine::AdKind::Rewarded, Engine::EnumName(adRewardType));
}

// The publisher's unlock events carry the name alone.
void AnalyticsSendBowUnlock(std::string_view bow, int levelIndex, ChangeCondition) {
  Engine::Analytics::DesignEvent(UnlockId(bow, levelIndex));
  Engine::Publisher::BowUnlock(std::string(bow));
}

void AnalyticsSendHandUnlock(std::string_view hand, int levelIndex, ChangeCondition) {
  Engine::Analytics::DesignEvent(UnlockId(hand, levelIndex));
  Engine::Publisher::HandsUnlock(std::string(hand));
}

void AnalyticsSendRankUpdate(int rankIndex, int levelIndex, ChangeCondition) {
  // Both numbers shift by one: rank index 2 at level index 4 gives "rank 3|level_5", and the
  // publisher gets 3.
  Engine::Analytics::DesignEvent("rank " + std::to_string(rankIndex + 1) + "|" + Progression(levelIndex));
  Engine::Publisher::RankUnlock(rankIndex + 1);
}

}  // namespace Tarnwick::Analytics
