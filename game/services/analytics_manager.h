#pragma once
// The game's analytics moments, sent to the analytics SDK (progression and
// design events) and to the publisher SDK (its typed game events); each SDK
// records what it takes. The operations need no manager object, so a moment
// is never lost for want of one; the manager is the long-lived service that
// start-up creates through AnalyticsInitializer.
#include "core/settings/core_settings.h"
#include "game/levels/level_type.h"
#include "game/services/ad_reward_type.h"
#include "platform/engine/enum.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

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

// How a level ended, as the publisher hears it.
enum class LevelFinishedResult { win = 0, lose = 1, manual_restart = 2 };
TW_ENUM(LevelFinishedResult, win, lose, manual_restart)

class AnalyticsManager : public Engine::Behaviour {
  TW_REFLECT(AnalyticsManager, Engine::Behaviour)
 public:
  static AnalyticsManager* Instance() { return instance_.get(); }
  // A new run of the program reports its start again.
  static void SetGameStartCalled(bool called) { _gameStartCalled = called; }

  // "game_start", the first time in a run only.
  static void AnalyticsSendGameStart();
  // Level numbers are the stored level index (from 0); progression names count from 1.
  // `bow` and `hands` are the display names of the selected skins.
  static void AnalyticsSendLevelStart(int levelIndex, std::string_view bow, std::string_view hands,
                                      LevelType gameType);
  static void AnalyticsSendLevelFail(int levelIndex, std::string_view bow, std::string_view hands,
                                     LevelType gameType);
  static void AnalyticsSendLevelComplete(int levelIndex, std::string_view bow, std::string_view hands,
                                         LevelType gameType);
  // A rewarded advertisement was offered for this placement.
  static void AnalyticsSendAdOfferId(AdRewardType adRewardType);
  static void AnalyticsSendBowUnlock(std::string_view bow, int levelIndex, ChangeCondition changeCondition);
  static void AnalyticsSendHandUnlock(std::string_view hand, int levelIndex, ChangeCondition changeCondition);
  // Rank numbers are the rank index (from 0); events count them from 1.
  static void AnalyticsSendRankUpdate(int rankIndex, int levelIndex, ChangeCondition changeCondition);
  // The player's answer to the rate prompt: 1 to 5 stars, 0 when closed without rating.
  static void RateUs(int stars);

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline bool _gameStartCalled = false;
  static inline Engine::Ref<AnalyticsManager> instance_;
};

// The start-up service that creates the manager, opens the analytics SDK and
// reports the start of the game; ready at once.
class AnalyticsInitializer : public Core::ServiceInitializer {
  TW_REFLECT(AnalyticsInitializer, Core::ServiceInitializer)
 public:
  template <class V>
  void Reflect(V& v) {
    ServiceInitializer::Reflect(v);
    v("_controllerPrefab", _controllerPrefab);
  }

  void StartLoad() override;
  bool IsLoaded() override { return true; }

 private:
  Engine::Ref<AnalyticsManager> _controllerPrefab;
};

}  // namespace Tarnwick
