/*
 * Turns the game's moments into text ids for the analytics SDK and fuller calls for the publisher
 * SDK, which also receives skins, level type and the reason for a change. The level, unlock and
 * rank methods take indexes from 0 and share the id helpers below, so one level has the same id in
 * all its analytics events. At start-up AnalyticsInitializer creates its prefab, initialises the
 * analytics SDK and then has the manager send the game start, the one event held to a single
 * sending.
 */
#include "game/services/analytics_manager.h"

#include "core/settings/service.h"
#include "platform/engine/world.h"
#include "platform/sdk/analytics.h"
#include "platform/sdk/publisher.h"

#include <string>

namespace Tarnwick {

namespace {
std::string Progression(int levelIndex) { return "level_" + std::to_string(levelIndex + 1); }
// Name first, then the level after a bar: "Hawk" with index 4 gives "unlock Hawk|level_5".
std::string UnlockId(std::string_view name, int levelIndex) {
  return "unlock " + std::string(name) + "|" + Progression(levelIndex);
}
// The publisher's level id counts from 0, as the stored level does.
Engine::Publisher::LevelInfo PublisherLevelInfo(int levelIndex, std::string_view bow, std::string_view hands,
                                       LevelType gameType) {
  // Filled by position with four strings, so two swapped by mistake would still compile. Index 4
  // is sent as "4" here, although the progression id for the same level is "level_5".
  return {std::to_string(levelIndex), std::string(bow), std::string(hands),
          std::string(Engine::EnumName(gameType))};
}
void SendLevelFinished(int levelIndex, std::string_view bow, std::string_view hands, LevelType gameType,
                       LevelFinishedResult result) {
  // The result travels as its enumerator's name, so renaming a value of LevelFinishedResult
  // changes what the publisher receives.
  Engine::Publisher::LevelFinished(PublisherLevelInfo(levelIndex, bow, hands, gameType),
                                   std::string(Engine::EnumName(result)), "", "");
}
}  // namespace

void AnalyticsManager::Awake() { Core::RegisterService(this, instance_); }

void AnalyticsManager::OnDestroy() { Core::UnregisterService(this, instance_); }

void AnalyticsManager::AnalyticsSendGameStart() {
  if (_gameStartCalled) return;
  // Set before the event goes out, so later calls return early and the start is not sent again.
  _gameStartCalled = true;
  Engine::Analytics::DesignEvent("game_start");
}

void AnalyticsManager::AnalyticsSendLevelStart(int levelIndex, std::string_view bow, std::string_view hands,
                                               LevelType gameType) {
  Engine::Analytics::ProgressionEvent(Engine::ProgressionStatus::Start, Progression(levelIndex));
  Engine::Publisher::LevelStart(PublisherLevelInfo(levelIndex, bow, hands, gameType), true);
}

void AnalyticsManager::AnalyticsSendLevelFail(int levelIndex, std::string_view bow, std::string_view hands,
                                              LevelType gameType) {
  Engine::Analytics::ProgressionEvent(Engine::ProgressionStatus::Fail, Progression(levelIndex));
  SendLevelFinished(levelIndex, bow, hands, gameType, LevelFinishedResult::lose);
}

void AnalyticsManager::AnalyticsSendLevelComplete(int levelIndex, std::string_view bow,
                                                  std::string_view hands, LevelType gameType) {
  Engine::Analytics::ProgressionEvent(Engine::ProgressionStatus::Complete, Progression(levelIndex));
  SendLevelFinished(levelIndex, bow, hands, gameType, LevelFinishedResult::win);
}

// The publisher alone hears of offers.
void AnalyticsManager::AnalyticsSendAdOfferId(AdRewardType adRewardType) {
  Engine::Publisher::AdOffer(Engine::AdKind::Rewarded, std::string(Engine::EnumName(adRewardType)));
}

void AnalyticsManager::AnalyticsSendBowUnlock(std::string_view bow, int levelIndex,
                                              ChangeCondition changeCondition) {
  Engine::Analytics::DesignEvent(UnlockId(bow, levelIndex));
  // Unlike the level info, the level number here counts from 1: index 4 is sent as 5, in step with
  // "level_5" in the design event. The reason goes as the enumerator's name, such as "buy".
  Engine::Publisher::BowUnlock(std::string(bow), levelIndex + 1,
                               std::string(Engine::EnumName(changeCondition)));
}

void AnalyticsManager::AnalyticsSendHandUnlock(std::string_view hand, int levelIndex,
                                               ChangeCondition changeCondition) {
  Engine::Analytics::DesignEvent(UnlockId(hand, levelIndex));
  Engine::Publisher::HandsUnlock(std::string(hand), levelIndex + 1,
                                 std::string(Engine::EnumName(changeCondition)));
}

void AnalyticsManager::AnalyticsSendRankUpdate(int rankIndex, int levelIndex,
                                               ChangeCondition changeCondition) {
  Engine::Analytics::DesignEvent("rank " + std::to_string(rankIndex + 1) + "|" + Progression(levelIndex));
  // Rank index 2 at level index 4 sends 3 and 5, the same numbers as in "rank 3|level_5".
  Engine::Publisher::RankUnlock(rankIndex + 1, levelIndex + 1,
                                std::string(Engine::EnumName(changeCondition)));
}

// The publisher alone hears the answer.
void AnalyticsManager::RateUs(int stars) { Engine::Publisher::RateUs(stars); }

// The SDK records into the data folder the host gave it; when it cannot
// open its file it has said why, and the game goes on without analytics.
void AnalyticsInitializer::StartLoad() {
  Engine::World::Get().Instantiate(_controllerPrefab.get());
  Engine::Analytics::Initialize();
  // Comes after Initialize because it is sent only once: an event spent before the SDK was ready
  // would not be repeated.
  AnalyticsManager::AnalyticsSendGameStart();
}

}  // namespace Tarnwick
