// The super-shot button: when a press fires, the stock, the recharge and
// its look, and the tutorial hint.
#include "core/prefs/prefs_container.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "game/player/main_character.h"
#include "game/services/advertising_manager.h"
#include "game/weapons/super_shoot.h"
#include "platform/engine/build.h"
#include "platform/engine/time.h"
#include "tests/game/weapons/targets_fixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace GameTests {
namespace {

using Core::PrefsContainer;
using Tarnwick::GameState;
using Tarnwick::SuperShoot;

constexpr float kTestChargeTime = 12;  // longer than the run to the next station

class SuperShootTest : public TargetsTest {
 protected:
  void SetUp() override {
    TargetsTest::SetUp();
    // The patch rewrites the scene file, so it has to come before Start, which loads the play
    // scene from it.
    PatchSceneObject("superShoot", [](nlohmann::json& object) {
      for (auto& component : object["components"])
        if (component["type"] == "SuperShoot") component["fields"]["_timeToCharge"] = kTestChargeTime;
    });
  }
  // isDevelopment is static and would carry over into later tests. The saved value is only
  // meaningful once Start has run, so each test here calls Start.
  void TearDown() override {
    TargetsTest::TearDown();
    Engine::Build::isDevelopment = wasDevelopment_;
  }
  // Starts the play scene of a release build, where an advertisement must
  // be loaded to be shown, and counts the super shots the button starts.
  void Start() {
    wasDevelopment_ = Engine::Build::isDevelopment;
    // Set before the process starts, so that the whole scene comes up as a release build.
    Engine::Build::isDevelopment = false;
    StartProcess();
    // The button exists only once the scene is loaded, so the subscription follows StartProcess.
    // The count then runs on through level restarts.
    Button().OnStartSuperShoot.Subscribe([this] { ++started; });
  }
  // Valid only after Start, since both the character and its button are dereferenced.
  SuperShoot& Button() const { return *Game().MainCharacter()->SuperShoot(); }
  // The press as the button's own handler gets it.
  void Press() const { Button().GetComponent<Engine::UI::Button>()->onClick.Invoke(); }
  Engine::UI::Image* Fill() const { return Part<Engine::UI::Image>("Fill"); }
  Engine::ParticleSystem* Particle() const { return Part<Engine::ParticleSystem>("ChargedParticle"); }
  std::string Counter() const { return Part<Engine::UI::Text>("Counter")->text(); }
  Engine::GameObject* Finger() const { return Button().transform()->Find("Finger")->gameObject(); }
  bool IsCrosshairShown() const { return Game().MainCharacter()->AimController()->transform()->Find("Crosshair")->gameObject()->activeSelf(); }
  Engine::GameObject* RewardIcon() const { return Button().transform()->Find("RewardIcon")->gameObject(); }
  // Before Start: the advertisement provider never fills a rewarded load.
  void NoRewardedAdvertisements() const {
    // The settings are read when the process starts, so the file has to be changed before that. A
    // fill rate of 0 means that no rewarded load succeeds.
    nlohmann::json settings = ReadJson("Resources/Engine/PublisherSettings.json");
    settings["fields"]["RewardedFillRate"] = 0;
    WriteJson("Resources/Engine/PublisherSettings.json", settings);
  }
  // Placements of the rewarded advertisements shown, and of the offers reported.
  std::vector<std::string> Shown() const { return Placements("ad", "show"); }
  std::vector<std::string> Offers() const { return Placements("analytics", "ad_offer"); }
  void RechargeUntil(float percent) {
    // A full recharge takes 12 seconds, or 720 frames at 60 a second, which fits in the limit of
    // 1000. A failed assertion leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(RunUntil([&] { return Button().PercentCharging() >= percent; }, 1000));
  }

  int started = 0;

 private:
  // For advertisements `step` is the action, and placements of all kinds are kept, so an
  // unexpected one breaks the comparison. For analytics `step` is the event's name, and only
  // super-shot offers count, because other features may report their own.
  std::vector<std::string> Placements(const std::string& kind, const std::string& step) const {
    std::vector<std::string> out;
    for (const auto& e : Events(kind)) {
      if (kind == "ad" && e["kind"] == "rewarded" && e["action"] == step) out.push_back(e["placement"]);
      if (kind == "analytics" && e["name"] == step && e["params"]["placement"] == "super_shot")
        out.push_back(e["params"]["placement"]);
    }
    return out;
  }
  bool wasDevelopment_ = false;
  template <class T>
  T* Part(const char* child) const {
    return Button().transform()->Find(child)->gameObject()->GetComponent<T>();
  }
};

TEST_F(SuperShootTest, AChargedPressFiresOnlyAtAStationDuringPlay) {
  Start();
  PrefsContainer::SetSuperShootCount(3);
  Core::PrefsContainer::SetLevel(kPlainLevel);
  // The restart is not followed by a tap, so the game stays on the start page for the first
  // refused press.
  Game().RestartLevel();
  Frames(1);
  // The button must be visible and charged before the press, so that a refusal can only come from
  // the state of the game. The caller gives the stock it expects to find unchanged.
  auto expectIgnored = [this](const char* when, int stock) {
    SCOPED_TRACE(when);
    ASSERT_TRUE(Button().gameObject()->activeInHierarchy());
    ASSERT_GE(Button().PercentCharging(), SuperShoot::kChargedPercent);
    const int before = started;
    Press();
    EXPECT_EQ(started, before);
    EXPECT_EQ(PrefsContainer::SuperShootCount(), stock) << "the stock is kept";
  };
  expectIgnored("waiting for the first tap", 3);

  Tap(270, 480);
  Press();
  EXPECT_EQ(started, 1);
  EXPECT_EQ(PrefsContainer::SuperShootCount(), 2);
  EXPECT_EQ(Counter(), "2");
  EXPECT_FALSE(IsCrosshairShown());
  // Recharged in full first, otherwise the presses below could be refused for lack of charge and
  // prove nothing about the running.
  RechargeUntil(1);

  Game().ChangeGameState(GameState::MoveToNextPreset);
  expectIgnored("running to the next station", 2);
  // The state alone is not enough: it is Gameplay again, but the character has not arrived yet,
  // and that by itself must hold the shot back.
  Game().ChangeGameState(GameState::Gameplay);
  ASSERT_TRUE(Game().MainCharacter()->IsMovement());
  expectIgnored("in play but still running", 2);
}

TEST_F(SuperShootTest, DuringTheRechargeAPressWaitsForNinetyNinePercent) {
  Start();
  PrefsContainer::SetSuperShootCount(3);
  PlayPlainLevel();
  EXPECT_FLOAT_EQ(Button().PercentCharging(), 1) << "a fresh scene starts charged";
  Press();
  ASSERT_EQ(started, 1);
  EXPECT_FALSE(Particle()->isEmitting());
  // The shot clears the station; the next presses are made at the next one.
  auto* stations = static_cast<Tarnwick::Level*>(Game().LevelManager()->CurrentLevel().LevelBase());
  // Waits for all that a press needs apart from the charge: the next station, Gameplay and a
  // character at rest. The test charge time is long enough for the recharge to be still running on
  // arrival.
  ASSERT_TRUE(RunUntil([&] {
    return stations->CurrentPressetIndex() == 1 && Game().GameState() == GameState::Gameplay &&
           !Game().MainCharacter()->IsMovement();
  }, 1000));

  // One frame adds about 1/720, or 0.0014, so the wait ends just above 0.98 and still below the
  // 0.99 that a press needs.
  RechargeUntil(0.98f);
  ASSERT_LT(Button().PercentCharging(), SuperShoot::kChargedPercent);
  EXPECT_NEAR(Fill()->fillAmount(), Button().PercentCharging(), 0.01f) << "the fill shows the recharge";
  Press();
  EXPECT_EQ(started, 1);
  EXPECT_EQ(PrefsContainer::SuperShootCount(), 2);

  // The same press now succeeds. The stock goes from 3 to 2 with the first shot, stays at 2 for
  // the early press and ends at 1.
  RechargeUntil(SuperShoot::kChargedPercent);
  Press();
  EXPECT_EQ(started, 2);
  EXPECT_EQ(PrefsContainer::SuperShootCount(), 1);
}

// The super shot clears the station at once: its last kill slows time as
// every last kill does, and the camera stays where it is.
TEST_F(SuperShootTest, TheLastKillOfASuperShotSlowsTimeWithoutTheCloseUp) {
  Start();
  PrefsContainer::SetSuperShootCount(1);
  PlayPlainLevel();
  Tarnwick::MainCharacter& character = *Game().MainCharacter();
  // The view is recorded before the press, so that a change made by the shot at any moment shows
  // up against it.
  const float fieldOfView = character.Camera()->fieldOfView();
  const Engine::Quaternion look = character.Camera()->transform()->rotation();
  Press();
  ASSERT_EQ(started, 1);
  ASSERT_TRUE(RunUntil([&] { return character.IsLastKillAnimation(); }, 600)) << "the shot kills the station";
  float slowest = 1, narrowest = fieldOfView;
  // The slow motion passes, so the minima are gathered on each frame inside the condition. The
  // narrowest view starts at the normal one, so equality at the end means that it was never
  // narrower.
  ASSERT_TRUE(RunUntil([&] {
    slowest = std::fmin(slowest, Engine::Time::timeScale);
    narrowest = std::fmin(narrowest, character.Camera()->fieldOfView());
    return Game().GameState() == GameState::MoveToNextPreset;
  }, 600));
  EXPECT_NEAR(slowest, Tarnwick::MainCharacter::kLastKillTimeScale, 0.01f);
  EXPECT_FLOAT_EQ(narrowest, fieldOfView) << "no zoom";
  EXPECT_EQ(character.Camera()->transform()->rotation(), look) << "no turn towards a body";
}

TEST_F(SuperShootTest, TheEndOfTheRechargeShowsTheChargeWithAPop) {
  Start();
  PrefsContainer::SetSuperShootCount(2);
  PlayPlainLevel();
  Press();
  EXPECT_FALSE(Particle()->isEmitting());
  RechargeUntil(1);
  // One more frame lets the button's look catch up with the charge that has just filled.
  Frames(1);
  EXPECT_FLOAT_EQ(Fill()->fillAmount(), 1);
  EXPECT_TRUE(Particle()->isEmitting());
  // The pop is read near its middle, where the scale is well above 1. The second wait brings the
  // total to two durations, by which time the scale must be exactly 1 again.
  Seconds(SuperShoot::kPopDuration * 0.5f);
  EXPECT_GT(Button().transform()->localScale().x, 1.02f) << "popping";
  Seconds(SuperShoot::kPopDuration * 1.5f);
  EXPECT_FLOAT_EQ(Button().transform()->localScale().x, 1);
}

TEST_F(SuperShootTest, AnEmptyStockWithoutAnAdvertisementDoesNothing) {
  // Comes before Start, because the advertisement settings take effect when the process starts.
  NoRewardedAdvertisements();
  Start();
  PrefsContainer::SetSuperShootCount(0);
  PlayPlainLevel();
  ASSERT_FALSE(Tarnwick::AdvertisingManager::Instance()->IsRewardedLoaded());
  EXPECT_FALSE(RewardIcon()->activeSelf());
  // Drops what was traced during the start, so that the checks below see only what the press
  // causes.
  ClearTrace();
  Press();
  Frames(1);
  EXPECT_EQ(started, 0);
  EXPECT_EQ(PrefsContainer::SuperShootCount(), 0);
  EXPECT_EQ(Counter(), "");
  // The fill stays empty without stock, even though a fresh scene starts fully charged.
  EXPECT_FLOAT_EQ(Fill()->fillAmount(), 0);
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(Offers().empty());
}

TEST_F(SuperShootTest, AnEmptyStockOffersAnAdvertisementThatGrantsThreeChargedShots) {
  Start();
  PrefsContainer::SetSuperShootCount(0);
  // Cleared before the level starts and not after it, because the offer is reported when the icon
  // appears.
  ClearTrace();
  PlayPlainLevel();
  ASSERT_TRUE(Tarnwick::AdvertisingManager::Instance()->IsRewardedLoaded());
  EXPECT_TRUE(RewardIcon()->activeSelf());
  EXPECT_FALSE(Offers().empty()) << "the icon's offer is reported";
  EXPECT_FLOAT_EQ(Fill()->fillAmount(), 0);

  // The advertisement is shown and its reward granted within the press itself, so the checks below
  // need no frame in between.
  Press();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"super_shot"}));
  EXPECT_EQ(started, 0) << "the press only asks for the advertisement";
  EXPECT_EQ(PrefsContainer::SuperShootCount(), SuperShoot::kRewardCharges);
  EXPECT_EQ(Counter(), "3");
  EXPECT_FALSE(RewardIcon()->activeSelf());
  EXPECT_FLOAT_EQ(Fill()->fillAmount(), 1) << "a button that never recharged is charged";
  EXPECT_TRUE(Particle()->isEmitting());
  Frames(1);
  Press();
  EXPECT_EQ(started, 1) << "the granted charges fire";
  EXPECT_EQ(PrefsContainer::SuperShootCount(), 2);
}

TEST_F(SuperShootTest, ChargesGrantedDuringTheRechargeShowFullOnlyWhenItEnds) {
  Start();
  PrefsContainer::SetSuperShootCount(1);
  PlayPlainLevel();
  EXPECT_FALSE(RewardIcon()->activeSelf()) << "nothing is offered while a charge is in stock";
  Press();
  ASSERT_EQ(started, 1);
  EXPECT_TRUE(RewardIcon()->activeSelf()) << "the last charge is spent";
  // Thirty frames are about 0.04 of the 12-second recharge, far below the 0.5 allowed for the
  // fill.
  Frames(30);
  // An empty stock asks for the advertisement even during the recharge. The charges arrive at
  // once, but nothing fires and the button must not look full yet.
  Press();
  EXPECT_EQ(PrefsContainer::SuperShootCount(), SuperShoot::kRewardCharges);
  EXPECT_EQ(started, 1);
  EXPECT_LT(Fill()->fillAmount(), 0.5f) << "still recharging";
  EXPECT_FALSE(Particle()->isEmitting());
  RechargeUntil(1);
  Frames(1);
  EXPECT_FLOAT_EQ(Fill()->fillAmount(), 1);
  EXPECT_TRUE(Particle()->isEmitting());
}

TEST_F(SuperShootTest, OnItsTutorialLevelTheHintGoesWithTheFirstSuperShotAndComesBackCharged) {
  Start();
  PrefsContainer::SetLevel(2);
  Game().RestartLevel();
  Tap(270, 480);
  ASSERT_TRUE(Finger()->activeSelf());
  Frames(1);
  EXPECT_EQ(Counter(), "1");
  // A real tap at the button's place on the screen and not a direct call of its handler, so it
  // also shows that the button can be reached under the hint.
  TapOn(&Button());
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(Finger()->activeSelf());
  EXPECT_EQ(PrefsContainer::SuperShootCount(), 0);
  Frames(1);
  EXPECT_EQ(Counter(), "");
  // The recharge is running too, but an empty stock keeps the fill at zero whatever its progress.
  EXPECT_FLOAT_EQ(Fill()->fillAmount(), 0) << "nothing in stock";

  // The shot clears the station; the next station of the level gives its own charge.
  auto* stations = static_cast<Tarnwick::Level*>(Game().LevelManager()->CurrentLevel().LevelBase());
  ASSERT_TRUE(RunUntil([&] { return stations->CurrentPressetIndex() == 1 && Game().GameState() == GameState::Gameplay; },
                       1000));
  Frames(1);
  EXPECT_TRUE(Finger()->activeSelf());
  EXPECT_EQ(Counter(), "1");

  // A retry gives the tutorial's charge again, and the button shows it.
  RechargeUntil(1);
  // The recharge has ended by now, so the full look after the restart depends only on the charge
  // that the tutorial gives back.
  Game().RestartLevel();
  Tap(270, 480);
  EXPECT_TRUE(Finger()->activeSelf());
  EXPECT_EQ(Counter(), "1");
  EXPECT_FLOAT_EQ(Fill()->fillAmount(), 1);
  EXPECT_TRUE(Particle()->isEmitting());
}

}  // namespace
}  // namespace GameTests
