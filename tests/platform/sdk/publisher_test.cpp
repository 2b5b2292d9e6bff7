/*
 * Drives the Publisher through loading, showing and closing advertisements and compares what it
 * announces in two places: its own events and the "ad" lines of the trace. Each test sets the odds
 * and delays with Configure, asks for a load and then runs frames, since delays and watch time
 * pass only as the world advances. Without a presenter a show finishes at once; with one it stays
 * up until CloseShown. The Publisher is shared by the process, so the fixture subscribes before
 * each test and unsubscribes after it.
 */
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/sdk/sdk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Engine;

constexpr float kFrame = 1.0f / 60;

// Stands in for the desktop host's placeholder screens.
class RecordingPresenter : public AdPresenter {
 public:
  // Only notes the call and closes nothing, so a shown advertisement stays up until the test calls
  // CloseShown.
  void Show(AdKind kind, const std::string& placement) override {
    calls.push_back("show " + AdKindName(kind) + " " + placement);
  }
  void SetBannerVisible(bool visible, const std::string& placement) override {
    calls.push_back(std::string(visible ? "banner on " : "banner off ") + placement);
  }
  std::vector<std::string> calls;
};

class PublisherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    Log::SetStderr(false);
    InstallSdk();
    Random::InitState(7);
    // Lines read "kind action placement". Loads have no placement, so their lines end in a space,
    // which the expected texts keep.
    Trace::SetListener([this](std::string_view event, const nlohmann::json& f) {
      if (event == "ad")
        ads.push_back(f.at("kind").get<std::string>() + " " + f.at("action").get<std::string>() + " " +
                      f.at("placement").get<std::string>());
    });
    // TearDown removes these by index, so the order here and there has to match.
    subscriptions_ = {
        Publisher::OnLoaded += [this](AdKind k) { events.push_back("loaded " + AdKindName(k)); },
        Publisher::OnLoadFailed += [this](AdKind k, const std::string&) { events.push_back("failed " + AdKindName(k)); },
        Publisher::OnShown += [this](AdKind k, const std::string& p) { events.push_back("shown " + AdKindName(k) + " " + p); },
        Publisher::OnClosed += [this](AdKind k, const std::string& p) { events.push_back("closed " + AdKindName(k) + " " + p); },
        Publisher::OnRewarded += [this](const std::string& p) { events.push_back("rewarded " + p); },
    };
    // Starts each test from the defaults in Odds, also dropping what an earlier test had loaded.
    Configure({});
  }
  void TearDown() override {
    Publisher::OnLoaded -= subscriptions_[0];
    Publisher::OnLoadFailed -= subscriptions_[1];
    Publisher::OnShown -= subscriptions_[2];
    Publisher::OnClosed -= subscriptions_[3];
    Publisher::OnRewarded -= subscriptions_[4];
    // The presenters are locals of the tests, so none may stay registered for the next one.
    Publisher::SetPresenter(nullptr);
    Trace::SetListener({});
    World::Get().Reset();
    Log::SetStderr(true);
  }

  // The defaults make loads succeed at once and nothing load by itself, so a test names only what
  // it changes. Designated initializers have to follow the order of these fields.
  struct Odds {
    float fill = 1.0f;
    float delay = 0.0f;
    float duration = 2.0f;
    bool autoLoad = false;
    float retry = 5.0f;
  };
  // The same fill rate for every kind.
  std::vector<std::string> Configure(Odds odds) {
    PublisherSettings settings;
    settings.BannerFillRate = settings.InterstitialFillRate = settings.RewardedFillRate = odds.fill;
    settings.LoadDelaySeconds = odds.delay;
    settings.ShowDurationSeconds = odds.duration;
    settings.AutoLoad = odds.autoLoad;
    settings.RetryDelaySeconds = odds.retry;
    // Returns the problems found in the settings, and can be called again in the middle of a test
    // to start over.
    return Publisher::Initialize(settings);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) World::Get().RunFrame(kFrame);
  }

  std::vector<std::string> ads;     // trace: "kind action placement"
  std::vector<std::string> events;  // the SDK's events in order
  std::vector<Subscription> subscriptions_;
};

using Lines = std::vector<std::string>;

TEST_F(PublisherTest, RewardedLoadsShowsAndRewardsAtOnceHeadless) {
  Publisher::Load(AdKind::Rewarded);
  ASSERT_TRUE(Publisher::IsLoaded(AdKind::Rewarded));
  EXPECT_TRUE(Publisher::Show(AdKind::Rewarded, "revive"));
  // With no presenter set, the whole show, from shown through rewarded to closed, has run before
  // Show returns.
  EXPECT_FALSE(Publisher::IsShowing());
  EXPECT_FALSE(Publisher::IsLoaded(AdKind::Rewarded));  // used up
  // The reward comes before the close, so a game that resumes on closing already has it.
  EXPECT_EQ(events, (Lines{"loaded rewarded", "shown rewarded revive", "rewarded revive", "closed rewarded revive"}));
  EXPECT_EQ(ads, (Lines{"rewarded load ", "rewarded loaded ", "rewarded show revive", "rewarded reward revive",
                        "rewarded closed revive"}));
}

TEST_F(PublisherTest, NoFillFailsTheLoadAndNothingShows) {
  Configure({.fill = 0.0f});
  Publisher::Load(AdKind::Rewarded);
  EXPECT_FALSE(Publisher::IsLoaded(AdKind::Rewarded));
  // A failed load leaves nothing to show, and the refused show adds neither an event nor a trace
  // line.
  EXPECT_FALSE(Publisher::Show(AdKind::Rewarded, "revive"));
  EXPECT_EQ(events, (Lines{"failed rewarded"}));
  EXPECT_EQ(ads, (Lines{"rewarded load ", "rewarded failed "}));
}

TEST_F(PublisherTest, InterstitialStaysUpUntilThePlayerClosesIt) {
  RecordingPresenter presenter;
  Publisher::SetPresenter(&presenter);
  Publisher::Load(AdKind::Interstitial);
  ASSERT_TRUE(Publisher::Show(AdKind::Interstitial, "level_end"));
  // Five seconds, well past the 2 s show duration, which does not close the advertisement by
  // itself.
  Frames(300);
  EXPECT_TRUE(Publisher::IsShowing());
  EXPECT_EQ(presenter.calls, (Lines{"show interstitial level_end"}));
  EXPECT_EQ(events.back(), "shown interstitial level_end");
  Publisher::CloseShown();
  EXPECT_FALSE(Publisher::IsShowing());
  EXPECT_EQ(events.back(), "closed interstitial level_end");
  EXPECT_EQ(ads.back(), "interstitial closed level_end");
}

TEST_F(PublisherTest, ARewardedPlaceholderRewardsOnlyWhenWatchedLongEnough) {
  struct Case {
    int frames;
    float timeScale;
    bool rewarded;
  };
  // Two seconds are 120 frames, so 119 fall just short. 600 frames still earn a single reward, and
  // the last case shows that watching counts in real time while the game is paused.
  const Case cases[] = {{0, 1, false}, {119, 1, false}, {120, 1, true}, {600, 1, true}, {120, 0, true}};
  RecordingPresenter presenter;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames);
    Configure({.duration = 2.0f});
    Publisher::SetPresenter(&presenter);
    // The list keeps growing over the cases, so it is emptied before each one.
    events.clear();
    Time::timeScale = c.timeScale;  // the game pauses behind the advertisement
    Publisher::Load(AdKind::Rewarded);
    ASSERT_TRUE(Publisher::Show(AdKind::Rewarded, "double_coins"));
    Frames(c.frames);
    Publisher::CloseShown();
    EXPECT_EQ(std::count(events.begin(), events.end(), "rewarded double_coins"), c.rewarded ? 1 : 0);
    EXPECT_EQ(events.back(), "closed rewarded double_coins");
  }
}

TEST_F(PublisherTest, LoadsTakeTheDelayInRealTime) {
  Configure({.delay = 0.5f});
  Time::timeScale = 0.0f;
  Publisher::Load(AdKind::Interstitial);
  // Half a second is 30 frames: after 29 the load is still pending, and the next frame completes
  // it although game time stands still.
  Frames(29);
  EXPECT_FALSE(Publisher::IsLoaded(AdKind::Interstitial));
  EXPECT_EQ(ads, (Lines{"interstitial load "}));
  Frames(1);
  EXPECT_TRUE(Publisher::IsLoaded(AdKind::Interstitial));
  EXPECT_EQ(events, (Lines{"loaded interstitial"}));
}

TEST_F(PublisherTest, LoadingAgainWhileLoadingOrLoadedChangesNothing) {
  Configure({.delay = 0.1f});
  Publisher::Load(AdKind::Rewarded);
  // Asked for while the first load is under way, which takes 6 frames; the call after Frames(10)
  // finds it already loaded.
  Publisher::Load(AdKind::Rewarded);
  Frames(10);
  Publisher::Load(AdKind::Rewarded);
  EXPECT_EQ(ads, (Lines{"rewarded load ", "rewarded loaded "}));
}

TEST_F(PublisherTest, ShowRefusesWhatCannotBeShown) {
  RecordingPresenter presenter;
  Publisher::SetPresenter(&presenter);
  EXPECT_FALSE(Publisher::Show(AdKind::Interstitial, "nothing_loaded"));
  Publisher::Load(AdKind::Interstitial);
  Publisher::Load(AdKind::Rewarded);
  // Banners go through ShowBanner; Show turns this kind down.
  EXPECT_FALSE(Publisher::Show(AdKind::Banner, "banner_through_show"));
  ASSERT_TRUE(Publisher::Show(AdKind::Interstitial, "first"));
  // This kind is loaded, but another advertisement is up. The refusal must not use up the loaded
  // one.
  EXPECT_FALSE(Publisher::Show(AdKind::Rewarded, "while_first_is_up"));
  EXPECT_TRUE(Publisher::IsLoaded(AdKind::Rewarded));
  EXPECT_EQ(presenter.calls, (Lines{"show interstitial first"}));
}

TEST_F(PublisherTest, FillRatesDrawFromTheSeededGeneratorOnlyWhenInDoubt) {
  auto fills = [this](float rate) {
    Configure({.fill = rate});
    std::string pattern;
    for (int i = 0; i < 200; ++i) {
      Publisher::Load(AdKind::Interstitial);
      pattern += Publisher::IsLoaded(AdKind::Interstitial) ? '1' : '0';
      // With no delay and no presenter, the load and the show are finished when the calls return.
      // Showing uses up the advertisement; otherwise the next Load would find one present and try
      // nothing.
      if (Publisher::IsLoaded(AdKind::Interstitial)) Publisher::Show(AdKind::Interstitial, "x");
    }
    return pattern;
  };
  Random::InitState(7);
  const std::string half = fills(0.5f);
  const auto filled = std::count(half.begin(), half.end(), '1');
  // Half of 200 is 100, with a standard deviation of about 7, so 30 either way is a wide margin.
  // The fixed seed makes the count the same on each run.
  EXPECT_GT(filled, 70);
  EXPECT_LT(filled, 130);
  Random::InitState(7);
  EXPECT_EQ(fills(0.5f), half);  // a seed replays the same fills

  // Certain fills leave the game's random sequence where it was.
  Random::InitState(7);
  // The first number after seeding. Getting it again below, after 400 loads at rates 1 and 0,
  // shows that none of them drew a number.
  const uint32_t expected = Random::NextUInt();
  Random::InitState(7);
  EXPECT_EQ(fills(1.0f), std::string(200, '1'));
  EXPECT_EQ(fills(0.0f), std::string(200, '0'));
  EXPECT_EQ(Random::NextUInt(), expected);
}

TEST_F(PublisherTest, BannerLoadsWhenAskedForAndStaysLoadedAfterHiding) {
  RecordingPresenter presenter;
  Publisher::SetPresenter(&presenter);
  // Initialize keeps the presenter set before it, as the calls recorded below show.
  Configure({.delay = 0.25f});
  // Nothing is loaded yet, so this starts a load and remembers the request; the banner appears
  // when the load ends, 0.25 s or 15 frames later.
  Publisher::ShowBanner("menu");
  EXPECT_FALSE(Publisher::IsBannerVisible());
  Frames(15);
  EXPECT_TRUE(Publisher::IsBannerVisible());
  Publisher::HideBanner();
  // A second hide does nothing: one "hide" line is expected.
  Publisher::HideBanner();
  // The hidden banner is still loaded, so it shows again at once and without a new load line.
  Publisher::ShowBanner("shop");
  EXPECT_EQ(ads, (Lines{"banner load ", "banner loaded ", "banner show menu", "banner hide menu", "banner show shop"}));
  EXPECT_EQ(presenter.calls, (Lines{"banner on menu", "banner off menu", "banner on shop"}));
  EXPECT_EQ(events, (Lines{"loaded banner", "shown banner menu", "shown banner shop"}));
}

TEST_F(PublisherTest, ABannerHiddenBeforeItLoadedNeverAppears) {
  Configure({.delay = 0.25f});
  Publisher::ShowBanner("menu");
  // Takes back the request to show but not the load, which finishes and leaves a banner ready.
  Publisher::HideBanner();
  Frames(15);
  EXPECT_TRUE(Publisher::IsLoaded(AdKind::Banner));
  EXPECT_FALSE(Publisher::IsBannerVisible());
  EXPECT_EQ(ads, (Lines{"banner load ", "banner loaded "}));
}

TEST_F(PublisherTest, SettingsOutOfRangeAreReportedAndUsedAtTheirNearestValue) {
  PublisherSettings settings;
  // The path becomes the prefix of each reported problem.
  settings.SetPath("Resources/Engine/PublisherSettings");
  settings.BannerFillRate = -0.5f;
  settings.RewardedFillRate = 1.5f;
  settings.InterstitialFillRate = std::nanf("");
  settings.LoadDelaySeconds = -1.0f;
  settings.ShowDurationSeconds = 3.0f;
  settings.RetryDelaySeconds = -2.0f;
  const auto problems = Publisher::Initialize(settings);
  // Problems come in a fixed order, not the order in which the fields were set above: the
  // interstitial rate is set last of the three but reported second.
  EXPECT_EQ(problems, (Lines{
                          "Resources/Engine/PublisherSettings: BannerFillRate: expected a number from 0 to 1, not -0.5",
                          "Resources/Engine/PublisherSettings: InterstitialFillRate: expected a number from 0 to 1, not nan",
                          "Resources/Engine/PublisherSettings: RewardedFillRate: expected a number from 0 to 1, not 1.5",
                          "Resources/Engine/PublisherSettings: LoadDelaySeconds: expected seconds, 0 or more, not -1",
                          "Resources/Engine/PublisherSettings: RetryDelaySeconds: expected seconds, 0 or more, not -2",
                      }));
  for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) Publisher::Load(kind);
  // The rates are used as 0, 0 and 1: -0.5 and 1.5 move to the nearest end, and NaN behaves like
  // 0. The negative delay counts as none, so the results are there without running a frame.
  EXPECT_EQ(events, (Lines{"failed banner", "failed interstitial", "loaded rewarded"}));
}

TEST_F(PublisherTest, AutoLoadKeepsTheFullScreenKindsComingAfterEachShow) {
  RecordingPresenter presenter;
  Publisher::SetPresenter(&presenter);
  // A zero duration means that closing at any time earns the reward.
  Configure({.delay = 0.5f, .duration = 0.0f, .autoLoad = true});
  EXPECT_EQ(ads, (Lines{"interstitial load ", "rewarded load "}));  // the banner waits to be asked for
  Frames(30);
  ASSERT_TRUE(Publisher::IsLoaded(AdKind::Rewarded));
  ASSERT_TRUE(Publisher::Show(AdKind::Rewarded, "revive"));
  Frames(60);  // no new load while it is on screen
  EXPECT_FALSE(Publisher::IsLoaded(AdKind::Rewarded));
  ads.clear();
  Publisher::CloseShown();
  // One CloseShown call gives the reward, closes and starts the next load, in that order. Only the
  // kind that was shown is loaded again; the interstitial is still waiting unused.
  EXPECT_EQ(ads, (Lines{"rewarded reward revive", "rewarded closed revive", "rewarded load "}));
  // The new load takes the same 0.5 s as the first.
  Frames(30);
  EXPECT_TRUE(Publisher::IsLoaded(AdKind::Rewarded));
  EXPECT_EQ(events.back(), "loaded rewarded");
}

TEST_F(PublisherTest, AutoLoadTriesAgainAfterTheRetryDelayWhenALoadFails) {
  Configure({.fill = 0.0f, .autoLoad = true, .retry = 1.0f});
  EXPECT_EQ(ads, (Lines{"interstitial load ", "interstitial failed ", "rewarded load ", "rewarded failed "}));
  ads.clear();
  // A one second retry delay is 60 frames, so nothing may happen up to the 59th. At the 60th both
  // kinds try and fail again.
  Frames(59);
  EXPECT_TRUE(ads.empty());
  Frames(1);
  EXPECT_EQ(ads, (Lines{"interstitial load ", "interstitial failed ", "rewarded load ", "rewarded failed "}));
  // A load asked for while the retry waits starts at once.
  ads.clear();
  Publisher::Load(AdKind::Rewarded);
  EXPECT_EQ(ads, (Lines{"rewarded load ", "rewarded failed "}));
}

TEST_F(PublisherTest, InitializeStartsAfresh) {
  Publisher::Load(AdKind::Rewarded);
  Publisher::ShowBanner("menu");
  Configure({});
  // Initialize drops the loaded advertisement and takes down the visible banner.
  EXPECT_FALSE(Publisher::IsLoaded(AdKind::Rewarded));
  EXPECT_FALSE(Publisher::IsBannerVisible());
}

TEST_F(PublisherTest, GameEventsAreTracedAsAnalytics) {
  std::vector<nlohmann::json> seen;
  Trace::SetListener([&](std::string_view event, const nlohmann::json& f) {
    if (event == "analytics") seen.push_back(f);
  });
  // The values are the level, bow, hands and type, as the expected parameters below show.
  const Publisher::LevelInfo level{"3", "Longbow", "Gloves", "Escape"};
  Publisher::LevelStart(level, true);
  // The empty reason and enemy stay in the event as empty strings rather than being left out.
  Publisher::LevelFinished(level, "lose", "", "");
  // An offer is traced as an analytics event, not as an "ad" line.
  Publisher::AdOffer(AdKind::Rewarded, "revive");
  Publisher::BowUnlock("Longbow", 4, "chest");
  Publisher::HandsUnlock("Gloves", 1, "ad_watch");
  Publisher::RankUnlock(4, 5, "milestone");
  Publisher::RateUs(5);
  const std::vector<nlohmann::json> expected = {
      {{"name", "level_start"},
       {"params", {{"level", "3"}, {"fps", true}, {"bow", "Longbow"}, {"hands", "Gloves"}, {"type", "Escape"}}}},
      {{"name", "level_finished"},
       {"params",
        {{"level", "3"},
         {"result", "lose"},
         {"reason", ""},
         {"enemy", ""},
         {"bow", "Longbow"},
         {"hands", "Gloves"},
         {"type", "Escape"}}}},
      {{"name", "ad_offer"}, {"params", {{"kind", "rewarded"}, {"placement", "revive"}}}},
      {{"name", "bow_unlock"}, {"params", {{"bow", "Longbow"}, {"level", 4}, {"condition", "chest"}}}},
      {{"name", "hands_unlock"}, {"params", {{"hands", "Gloves"}, {"level", 1}, {"condition", "ad_watch"}}}},
      {{"name", "rank_unlock"}, {"params", {{"rank", 4}, {"level", 5}, {"condition", "milestone"}}}},
      {{"name", "rate_us"}, {"params", {{"stars", 5}}}},
  };
  // The order of events counts here, while the order of keys within an event does not.
  EXPECT_EQ(seen, expected);
}

// Uses no fixture: it loads the real settings file from the source tree and pins the values the
// game ships with, so changing them there means changing them here.
TEST(PublisherContent, TheShippedSettingsLoadClean) {
  // The settings type has to be registered before content of that type can be loaded.
  RegisterSdkTypes();
  Content::SetRoot(TW_SOURCE_CONTENT_DIR);
  ContentErrors errors;
  auto* settings = Content::Load<PublisherSettings>("Resources/Engine/PublisherSettings", errors);
  ASSERT_TRUE(settings) << errors.Joined();
  EXPECT_EQ(settings->RewardedFillRate, 1.0f);
  EXPECT_EQ(settings->LoadDelaySeconds, 0.0f);
  EXPECT_EQ(settings->ShowDurationSeconds, 2.0f);
  EXPECT_TRUE(settings->AutoLoad);
  // An empty list means that no value was out of range.
  EXPECT_EQ(Publisher::Initialize(*settings), std::vector<std::string>{});
  // Comes after the last use of settings, and keeps what was loaded here from reaching other
  // tests.
  Content::ClearCache();
}

}  // namespace
