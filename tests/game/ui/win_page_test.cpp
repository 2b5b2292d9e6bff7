// The win page in the running game: the experience it shows and adds, the
// multiplier offer, the rank rise, and where it leads.
#include "core/prefs/prefs_container.h"
#include "game/economy/chests_page.h"
#include "game/economy/rank_controller.h"
#include "game/player/main_character.h"
#include "game/ui/fade_screen.h"
#include "platform/engine/world.h"
#include "platform/render/particle_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/graphic.h"
#include "tests/game/ui/pages_fixture.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace GameTests {
namespace {

using Core::PrefsContainer;
using Tarnwick::GameState;

constexpr const char* kRewarded = "Canvas/Win/RewardedBlock/Rewarded";
constexpr const char* kAlternative = "Canvas/Win/RewardedBlock/Alternative";
constexpr const char* kNoThanks = "Canvas/Win/RewardedBlock/NoThanks";
constexpr const char* kXpLabel = "Canvas/Win/Xp";
// The first level index after the tutorial levels of the play scene.
constexpr int kFirstOfferLevel = 3;
// The pulse of the label (0.5 s) and the count with its pause (1.1 s).
constexpr int kFramesToLeave = 96;

class WinPageTest : public PagesTest {
 protected:
  // From the start page of the level at `index`, won with `xp` collected.
  void WinLevel(int index, int xp) {
    PlayLevel(index);
    TapToStart();
    Game().MainCharacter()->CollectXp(xp);
    Game().ChangeGameState(GameState::Win);
  }
  bool HasLeft() const {
    return Game().FadeScreen()->gameObject()->activeSelf() || Game().GameState() == GameState::Chests;
  }
  // Frames until the page moves on by itself.
  int FramesUntilLeaving() {
    int frames = 0;
    EXPECT_TRUE(RunUntil([&] { return HasLeft() || (++frames, false); }, 400)) << "the page did not move on";
    return frames;
  }
  // Past the fades, at the next level's start page.
  void WaitForNextLevel() {
    ASSERT_TRUE(RunUntil([this] {
      return Game().GameState() == GameState::TapToPlay && !Game().FadeScreen()->gameObject()->activeSelf();
    }));
  }
  // The dial has one sector, all the way round.
  void DialStopsAt(float multiplier) {
    PatchSceneObject("winMultiplier", "MultiplierXp", [&](nlohmann::json& fields) {
      fields["_multiplierContainers"] = {{{"AngleDiapason", {360, 0}}, {"MultiplyValue", multiplier}}};
    });
  }
};

TEST_F(WinPageTest, WithoutAnAdvertisementTheExperienceIsAddedAtOnceAndThePageMovesOnByItself) {
  NoRewardedAdvertisements();
  StartProcess();
  for (int xp : {0, 40}) {
    SCOPED_TRACE("xp " + std::to_string(xp));
    const int level = PrefsContainer::Level();
    const int total = PrefsContainer::XP();
    WinLevel(level, xp);
    EXPECT_EQ(TextAt(kXpLabel), "+" + std::to_string(xp));
    EXPECT_EQ(PrefsContainer::XP(), total + xp);
    EXPECT_FALSE(Shown(kRewarded));
    EXPECT_FALSE(Shown(kAlternative));
    EXPECT_FALSE(IsUsable(kNoThanks));
    EXPECT_NEAR(FramesUntilLeaving(), kFramesToLeave, 2);
    WaitForNextLevel();
    EXPECT_EQ(PrefsContainer::Level(), level + 1);
    EXPECT_EQ(PrefsContainer::XP(), total + xp) << "added once";
  }
}

TEST_F(WinPageTest, TheTutorialLevelsOfferNoMultiplier) {
  struct Case {
    int level;
    bool offered;
  };
  StartProcess();
  for (Case c : {Case{kFirstOfferLevel - 1, false}, Case{kFirstOfferLevel, true}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    const int total = PrefsContainer::XP();
    WinLevel(c.level, 30);
    EXPECT_EQ(bool(Shown(kRewarded)), c.offered);
    EXPECT_EQ(PrefsContainer::XP(), c.offered ? total : total + 30) << "added at once without the offer";
    Frames(kFramesToLeave + 2);
    EXPECT_EQ(HasLeft(), !c.offered) << "an open offer waits for the player";
    if (!c.offered) WaitForNextLevel();
  }
}

TEST_F(WinPageTest, TheWatchedAdvertisementMultipliesByTheDialsSector) {
  struct Case {
    float multiplier;
    const char* label;
    int added;
  };
  for (bool isDevelopment : {true, false})
    for (Case c : {Case{2, "+70", 70}, Case{1.5f, "+52.5", 52}}) {
      SCOPED_TRACE(std::string(isDevelopment ? "development" : "release") + " x" + c.label);
      SetDevelopment(isDevelopment);
      DialStopsAt(c.multiplier);
      StartProcess();
      PrefsContainer::SetXP(0);  // no rank rise, which would offer a gift first
      const int total = PrefsContainer::XP();
      WinLevel(kFirstOfferLevel, 35);
      Frames(1);  // the dial reads its needle
      Click(kRewarded);
      EXPECT_EQ(TextAt(kXpLabel), c.label);
      EXPECT_EQ(PrefsContainer::XP(), total + c.added);
      EXPECT_FALSE(Shown(kRewarded));
      FramesUntilLeaving();
      WaitForNextLevel();
      EXPECT_EQ(PrefsContainer::Level(), kFirstOfferLevel + 1);
      EXPECT_EQ(PrefsContainer::XP(), total + c.added);
      EndProcess();
    }
}

// Declining first adds the experience unmultiplied, then leaves; the count
// that ends later does not move the player on a second time.
TEST_F(WinPageTest, NoThanksAddsTheExperienceThenLeavesOnce) {
  StartProcess();
  const int total = PrefsContainer::XP();
  WinLevel(kFirstOfferLevel, 35);
  int frames = 0;
  ASSERT_TRUE(RunUntil([&] { return IsUsable(kNoThanks) || (++frames, false); }, 300));
  EXPECT_NEAR(frames, 180, 2) << "usable after the advertising manager's delay, as it fades in";

  Click(kNoThanks);
  EXPECT_EQ(PrefsContainer::XP(), total + 35);
  EXPECT_EQ(TextAt(kXpLabel), "+35");
  EXPECT_FALSE(Shown(kRewarded));
  EXPECT_FALSE(HasLeft());

  Click(kNoThanks);
  EXPECT_TRUE(HasLeft());
  Click(kNoThanks);  // again while the screen fades out
  WaitForNextLevel();
  Frames(kFramesToLeave);
  EXPECT_EQ(PrefsContainer::Level(), kFirstOfferLevel + 1);
  EXPECT_EQ(Game().GameState(), GameState::TapToPlay);
  EXPECT_EQ(PrefsContainer::XP(), total + 35);
}

// A restart from the cheat menu closes the page while it counts; the count
// that ends later moves nothing on.
TEST_F(WinPageTest, APageClosedDuringTheCountStaysClosed) {
  NoRewardedAdvertisements();
  StartProcess();
  WinLevel(0, 20);
  Frames(30);
  Game().RestartLevel();
  Frames(kFramesToLeave);
  EXPECT_FALSE(HasLeft());
  EXPECT_EQ(Game().GameState(), GameState::TapToPlay);
  EXPECT_EQ(PrefsContainer::Level(), 0);
}

TEST_F(WinPageTest, ThreeLootKeysLeadToTheChests) {
  struct Case {
    int keys;
    GameState state;
  };
  NoRewardedAdvertisements();
  StartProcess();
  for (Case c : {Case{2, GameState::TapToPlay}, Case{3, GameState::Chests}}) {
    SCOPED_TRACE(std::to_string(c.keys) + " keys");
    const int level = PrefsContainer::Level();
    PrefsContainer::SetLootKey(c.keys);
    WinLevel(level, 10);
    FramesUntilLeaving();
    if (c.state == GameState::TapToPlay) WaitForNextLevel();
    EXPECT_EQ(Game().GameState(), c.state);
    EXPECT_EQ(PrefsContainer::Level(), level + 1) << "advanced once either way";
    EXPECT_EQ(Game().ChestsPage()->gameObject()->activeSelf(), c.state == GameState::Chests);
  }
}

TEST_F(WinPageTest, TheRankRisesOnlyWhenTheCountPassesTheNextThreshold) {
  struct Case {
    int total;
    int xp;
    std::string icon;  // at the end of the count
    bool rises;
  };
  for (const char* name : {"RankA", "RankB", "RankC"})
    WriteJson(std::string("sprites/") + name + ".json", {{"type", "Sprite"}, {"fields", nlohmann::json::object()}});
  PatchGameScene("RankController", "RankController", [](nlohmann::json& fields) {
    fields["_rankDatas"] = {{{"ReachAfter", 0}, {"RankIcon", "sprites/RankA"}},
                            {{"ReachAfter", 100}, {"RankIcon", "sprites/RankB"}},
                            {{"ReachAfter", 200}, {"RankIcon", "sprites/RankC"}}};
  });
  NoRewardedAdvertisements();
  StartProcess();
  auto* icon = Engine::World::Get().FindByPath("Canvas/Win/Rank/Icon")->GetComponent<Engine::UI::Image>();
  auto* burst = Engine::World::Get().FindByPath("Canvas/Win/Rank/Burst")->GetComponent<Engine::ParticleSystem>();
  auto iconName = [icon] { return icon->sprite() ? icon->sprite()->path() : std::string("none"); };
  for (const Case& c : {Case{50, 20, "sprites/RankA", false}, Case{90, 20, "sprites/RankB", true},
                        Case{90, 150, "sprites/RankC", true}, Case{250, 20, "sprites/RankC", false}}) {
    SCOPED_TRACE(std::to_string(c.total) + " + " + std::to_string(c.xp));
    PrefsContainer::SetXP(c.total);
    WinLevel(PrefsContainer::Level(), c.xp);
    const std::string before = iconName();
    bool burstPlayed = false;
    for (int frame = 0; frame + 2 < kFramesToLeave; ++frame) {
      Frames(1);
      burstPlayed = burstPlayed || burst->isPlaying();
    }
    EXPECT_EQ(iconName(), c.icon);
    EXPECT_EQ(burstPlayed, c.rises);
    if (c.rises) {
      EXPECT_NE(before, c.icon) << "the new rank shows once the count passes it";
    }
    WaitForNextLevel();
  }
}

// The page asks for an interstitial half a second after it opens; the
// advertising manager refuses it in a development build and on the first level.
TEST_F(WinPageTest, TheInterstitialIsAskedForHalfASecondAfterOpening) {
  struct Case {
    bool isDevelopment;
    int level;
    bool shown;
  };
  for (Case c : {Case{true, 1, false}, Case{false, 0, false}, Case{false, 1, true}}) {
    SCOPED_TRACE(std::string(c.isDevelopment ? "development" : "release") + " level " + std::to_string(c.level));
    SetDevelopment(c.isDevelopment);
    NoRewardedAdvertisements();
    StartProcess();
    WinLevel(c.level, 10);
    auto interstitials = [this] {
      int shown = 0;
      for (const auto& ad : Events("ad")) shown += ad["kind"] == "interstitial" && ad["action"] == "show";
      return shown;
    };
    int frames = 0;
    const bool shown = RunUntil([&] { return interstitials() > 0 || (++frames, false); }, 60);
    EXPECT_EQ(shown, c.shown);
    if (c.shown) {
      EXPECT_NEAR(frames, 30, 2);
    }
    EndProcess();
  }
}

}  // namespace
}  // namespace GameTests

namespace GameTests {
namespace {

// The screen rectangle of a draw item's element: lower-left and upper-right.
std::pair<Engine::Vector2, Engine::Vector2> Bounds(const Engine::UI::DrawItem& item) {
  Engine::Vector2 lo = item.rectCorners[0], hi = item.rectCorners[0];
  for (const Engine::Vector2& c : item.rectCorners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return {lo, hi};
}

// With the offer up, the experience the dial would give stays in sight:
// no button of the page is drawn over it.
TEST_F(WinPageTest, TheDialsExperienceIsNotCoveredByTheOffersButtons) {
  StartProcess();
  WinLevel(kFirstOfferLevel, 35);
  Frames(30);
  ASSERT_TRUE(Shown(kRewarded));
  Engine::UI::Canvas::LayoutAll();
  const std::vector<Engine::UI::DrawItem> items = Engine::UI::BuildDrawList();
  const auto dial = std::find_if(items.begin(), items.end(), [](const Engine::UI::DrawItem& item) {
    return item.element->transform()->Path() == "Canvas/Win/Multiplier/Xp";
  });
  ASSERT_NE(dial, items.end()) << "the dial's experience is drawn";
  const auto [lo, hi] = Bounds(*dial);
  for (auto later = dial + 1; later != items.end(); ++later) {
    const std::string path = later->element->transform()->Path();
    if (path.rfind("Canvas/Win/RewardedBlock/", 0) != 0 || later->color.a <= 0.0f) continue;
    const auto [otherLo, otherHi] = Bounds(*later);
    const bool overlaps = lo.x < otherHi.x && otherLo.x < hi.x && lo.y < otherHi.y && otherLo.y < hi.y;
    EXPECT_FALSE(overlaps) << path << " is drawn over the dial's experience";
  }
}

}  // namespace
}  // namespace GameTests
