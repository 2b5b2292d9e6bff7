// The advertising manager: what it shows, when it rewards, the pause between
// interstitials and the time scale around every advertisement.
#include "core/prefs/prefs_container.h"
#include "tests/game/services/ads_fixture.h"

#include <optional>

namespace AdsTests {
namespace {

using Engine::Time;
using Tarnwick::AdRewardType;
using Tarnwick::AdvertisingManager;

// Picks which of the manager's two requests a case makes: ShowRewarded, which takes a placement
// and a callback, or TryShowInterstitial, which takes neither.
enum class Kind { Rewarded, Interstitial };

// Each row gets a fresh world, SDK and manager, since the loaded flags and the pause between
// interstitials would otherwise carry over. The release row with a loaded rewarded advertisement
// goes through every state: the request shows it and sets the scale from 0.5 to 0 with nothing
// granted, and closing it grants 1 and sets the scale to 1.
TEST_F(AdsTest, WhatEachBuildShowsAndGrantsAndTheTimeScaleAroundIt) {
  struct Case {
    bool development;
    bool loaded;
    Kind kind;
    // The fixture joins kind, action and placement with blanks. An interstitial has an empty
    // placement, so its step ends in a blank: "interstitial show ".
    Lines shown;        // on screen after the request
    int grantedAtOnce;  // rewards before the advertisement is closed
    float during;       // time scale after the request
    int granted;        // rewards once it is closed
    float after;
  };
  // The game ran in slow motion (0.5) when it asked: an advertisement that
  // ends puts it back to normal speed, one that never showed leaves it be.
  const Case cases[] = {
      {true, true, Kind::Rewarded, {}, 1, 0.5f, 1, 0.5f},
      {true, false, Kind::Rewarded, {}, 1, 0.5f, 1, 0.5f},
      {true, true, Kind::Interstitial, {}, 0, 0.5f, 0, 0.5f},
      {true, false, Kind::Interstitial, {}, 0, 0.5f, 0, 0.5f},
      {false, true, Kind::Rewarded, {"rewarded show revive"}, 0, 0.0f, 1, 1.0f},
      {false, false, Kind::Rewarded, {}, 0, 0.5f, 0, 0.5f},
      {false, true, Kind::Interstitial, {"interstitial show "}, 0, 0.0f, 0, 1.0f},
      {false, false, Kind::Interstitial, {}, 0, 0.5f, 0, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.development ? "development " : "release ")
                                    << (c.loaded ? "loaded " : "not loaded ")
                                    << (c.kind == Kind::Rewarded ? "rewarded" : "interstitial"));
    Engine::World::Get().Reset();
    // Set before the manager exists, so the whole row runs under one kind of build. The fixture's
    // TearDown puts the old value back.
    Engine::Build::isDevelopment = c.development;
    StartProvider({.fills = c.loaded});
    AdvertisingManager* manager = StartManager();
    EXPECT_EQ(manager->IsRewardedLoaded(), c.loaded);
    EXPECT_EQ(manager->IsInterstitialLoaded(), c.loaded);
    // The previous row's steps are still here, its reward and close among them, and would spoil
    // the exact comparison below.
    ads.clear();
    // Neither 0 nor 1, so the checks can tell a stopped game, one put back to normal speed and one
    // left alone apart. It is set after the manager's first frame, just before the request.
    Time::timeScale = 0.5f;
    int granted = 0;
    if (c.kind == Kind::Rewarded)
      manager->ShowRewarded(AdRewardType::revive, [&] { ++granted; });
    else
      manager->TryShowInterstitial();
    EXPECT_EQ(ads, c.shown);
    EXPECT_EQ(granted, c.grantedAtOnce);
    EXPECT_EQ(Time::timeScale, c.during);
    // Half a second of frames with the advertisement still up: passing frames alone must not
    // restart the game.
    Frames(30);
    EXPECT_EQ(Time::timeScale, c.during) << "the game stays stopped until the advertisement ends";
    // Also called in the rows that showed nothing, where it must change neither the count nor the
    // scale. The provider's watch time is 0 here, so a rewarded advertisement has earned its
    // reward by the time it closes.
    Engine::Publisher::CloseShown();
    EXPECT_EQ(granted, c.granted);
    EXPECT_EQ(Time::timeScale, c.after);
  }
}

// The figures bracket the pause: 29.5 s of play is too short and 30.1 s is enough. Neither the 5 s
// on screen nor the 10 s of stopped time may count, because either one added to 29.5 would pass 30
// and let an early interstitial through.
TEST_F(AdsTest, EveryAdvertisementStartsAPauseOfUnpausedPlayBeforeTheNextInterstitial) {
  for (Kind first : {Kind::Interstitial, Kind::Rewarded}) {
    SCOPED_TRACE(first == Kind::Rewarded ? "after a rewarded one" : "after an interstitial");
    Engine::World::Get().Reset();
    StartProvider({});
    AdvertisingManager* manager = StartManager();
    EXPECT_TRUE(manager->IsCanShowInterstitial());
    // The rewarded request passes an empty callback, so a reward with nobody to call has to be
    // harmless as well.
    if (first == Kind::Rewarded)
      manager->ShowRewarded(AdRewardType::multiply, {});
    else
      manager->TryShowInterstitial();
    Seconds(5);  // on screen: the game stands still, and so does the pause
    Engine::Publisher::CloseShown();
    // Drops the first advertisement's steps, so that the emptiness check below speaks only of the
    // two early tries.
    ads.clear();
    EXPECT_FALSE(manager->IsCanShowInterstitial());
    Seconds(29.5f);
    manager->TryShowInterstitial();
    Time::timeScale = 0.0f;  // stopped time does not count
    Seconds(10);
    Time::timeScale = 1.0f;
    manager->TryShowInterstitial();
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(ads.empty()) << ads.front();
    Seconds(0.6f);
    EXPECT_TRUE(manager->IsCanShowInterstitial());
    manager->TryShowInterstitial();
    EXPECT_EQ(ads, (Lines{"interstitial show "}));
    Engine::Publisher::CloseShown();
  }
}

// The level is read at each request: the same manager refuses at level 0 and shows at level 1. The
// second try succeeds at once, so a refused one starts no pause.
TEST_F(AdsTest, NoInterstitialOnTheFirstLevel) {
  StartProvider({});
  AdvertisingManager* manager = StartManager();
  Core::PrefsContainer::SetLevel(0);
  manager->TryShowInterstitial();
  EXPECT_TRUE(ads.empty());
  EXPECT_EQ(Time::timeScale, 1.0f);
  Core::PrefsContainer::SetLevel(1);
  manager->TryShowInterstitial();
  EXPECT_EQ(ads, (Lines{"interstitial show "}));
}

// One second of the two needed is watched, so the trace has a show and a close with no reward step
// between them. The close still restarts the game and still begins the pause before the next
// interstitial.
TEST_F(AdsTest, ARewardedAdvertisementClosedBeforeItsRewardGrantsNothingAndTheGameRunsOn) {
  StartProvider({.watchSeconds = 2.0f});
  AdvertisingManager* manager = StartManager();
  int granted = 0;
  manager->ShowRewarded(AdRewardType::super_shot, [&] { ++granted; });
  Seconds(1);
  EXPECT_EQ(Time::timeScale, 0.0f);
  Engine::Publisher::CloseShown();
  EXPECT_EQ(ads, (Lines{"rewarded show super_shot", "rewarded closed super_shot"}));
  EXPECT_EQ(granted, 0);
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_FALSE(manager->IsCanShowInterstitial());
  // A reward the SDK reports after the close finds nobody to reward.
  Engine::Publisher::OnRewarded("super_shot");
  EXPECT_EQ(granted, 0);
}

TEST_F(AdsTest, AShowTheSdkRefusesLeavesTheGameRunningAndRewardsNobody) {
  // The manager still counts the used advertisement as loaded until the
  // SDK's next load reports, as it should; the SDK has none to show until then.
  StartProvider({.loadSeconds = 1.0f});
  // Covers the 1 s load, so that the first request has an advertisement to use up.
  Seconds(1);
  AdvertisingManager* manager = StartManager();
  manager->ShowRewarded(AdRewardType::revive, {});
  Engine::Publisher::CloseShown();
  // A precondition of the test: with the flag still set, the next request gets past the manager's
  // own check and the refusal comes from the SDK.
  ASSERT_TRUE(manager->IsRewardedLoaded());
  ads.clear();
  Time::timeScale = 0.5f;
  int granted = 0;
  manager->ShowRewarded(AdRewardType::revive, [&] { ++granted; });
  EXPECT_TRUE(ads.empty());
  EXPECT_EQ(Time::timeScale, 0.5f);
  Seconds(1);  // the next one loads, and its reward is not the refused request's
  manager->ShowRewarded(AdRewardType::skin, {});
  Engine::Publisher::CloseShown();
  EXPECT_EQ(ads, (Lines{"rewarded show skin", "rewarded reward skin", "rewarded closed skin"}));
  // Still 0 after another request's reward, so the refused callback was dropped and not kept for
  // the next advertisement.
  EXPECT_EQ(granted, 0);
  EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(AdsTest, ARequestWhileAnAdvertisementIsOnScreenLeavesItsRewardToTheFirstRequester) {
  StartProvider({});
  AdvertisingManager* manager = StartManager();
  Lines granted;
  manager->ShowRewarded(AdRewardType::revive, [&] { granted.push_back("first"); });
  // Must neither replace the stored callback nor add a show step; the expected trace holds the
  // revive placement alone.
  manager->ShowRewarded(AdRewardType::multiply, [&] { granted.push_back("second"); });
  EXPECT_EQ(Time::timeScale, 0.0f) << "the first is still on screen";
  Engine::Publisher::CloseShown();
  EXPECT_EQ(granted, Lines{"first"});
  EXPECT_EQ(ads, (Lines{"rewarded show revive", "rewarded reward revive", "rewarded closed revive"}));
}

TEST_F(AdsTest, TheLoadedFlagsFollowTheSdksLoadEvents) {
  StartProvider({.loadSeconds = 1.0f});
  AdvertisingManager* manager = StartManager();
  int loadedEvents = 0;
  // Subscribed before the 1 s load ends, so the first load is counted too.
  manager->OnRewardedLoaded += [&] { ++loadedEvents; };
  EXPECT_FALSE(manager->IsRewardedLoaded());
  EXPECT_FALSE(manager->IsInterstitialLoaded());
  Seconds(1);
  EXPECT_TRUE(manager->IsRewardedLoaded());
  EXPECT_TRUE(manager->IsInterstitialLoaded());
  EXPECT_EQ(loadedEvents, 1);
  manager->ShowRewarded(AdRewardType::revive, {});
  Engine::Publisher::CloseShown();
  EXPECT_TRUE(manager->IsRewardedLoaded()) << "showing clears no flag; the next load event does";
  Seconds(1);
  EXPECT_EQ(loadedEvents, 2);
  // A failed load clears the flag.
  Engine::Publisher::OnLoadFailed(Engine::AdKind::Rewarded, "no fill");
  Engine::Publisher::OnLoadFailed(Engine::AdKind::Interstitial, "no fill");
  EXPECT_FALSE(manager->IsRewardedLoaded());
  EXPECT_FALSE(manager->IsInterstitialLoaded());
  // A failed load lowers the flags without raising the loaded event.
  EXPECT_EQ(loadedEvents, 2);
}

TEST_F(AdsTest, ThePlacementMayBeGivenByItsName) {
  StartProvider({});
  AdvertisingManager* manager = StartManager();
  int granted = 0;
  manager->ShowRewarded(std::string_view("lucky_wheel"), [&] { ++granted; });
  // Adds 10 where the first adds 1, so the total names the callback that ran: 1 for the first
  // alone, 10 for the second alone, 11 for both.
  manager->ShowRewarded(std::string_view("lucky wheel"), [&] { granted += 10; });
  EXPECT_EQ(granted, 0);
  EXPECT_EQ(ads, (Lines{"rewarded show lucky_wheel"}));
  EXPECT_EQ(Time::timeScale, 0.0f);
  Engine::Publisher::CloseShown();
  EXPECT_EQ(granted, 1);
}

TEST_F(AdsTest, ASecondManagerRemovesItselfAndTheFirstKeepsServing) {
  StartProvider({});
  AdvertisingManager* first = StartManager();
  // Named differently from the first, so that Find can show that this object is gone. The frame
  // after it gives the copy time to remove itself.
  Engine::GameObject* second = Engine::World::Get().CreateObject("AdvertisingManager (copy)");
  second->AddComponent<AdvertisingManager>();
  Frames(1);
  EXPECT_EQ(AdvertisingManager::Instance(), first);
  EXPECT_EQ(Engine::World::Get().Find("AdvertisingManager (copy)"), nullptr);
  int granted = 0;
  first->ShowRewarded(AdRewardType::revive, [&] { ++granted; });
  Engine::Publisher::CloseShown();
  EXPECT_EQ(granted, 1);
  // The three steps are show, reward and closed.
  EXPECT_EQ(ads.size(), 3u) << "one advertisement, not one per manager";
}

}  // namespace
}  // namespace AdsTests
