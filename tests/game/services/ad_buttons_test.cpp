// The advertisement buttons as designers build them (prefabs loaded through
// content), over the advertising manager and the publisher's local provider.
#include "game/services/reward_button.h"
#include "game/services/rewarded_block.h"
#include "platform/engine/content.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/selectable.h"
#include "tests/game/services/ads_fixture.h"
#include "tests/test_folder.h"


#include <cmath>
#include <filesystem>
#include <fstream>

namespace AdsTests {
namespace {

namespace fs = std::filesystem;
using Engine::GameObject;
using Engine::UI::Button;
using Engine::UI::CanvasGroup;
using Tarnwick::RewardButton;
using Tarnwick::RewardedBlock;

// Calls the button's handler directly, with no position on the screen and no hit test, so it also
// reaches a button whose parent is switched off.
void Click(Button* button) { button->OnPointerClick({}); }

// Prefabs are written as JSON to a folder of the test's own and loaded back through content, so
// the "#id" references between components are resolved by the loader instead of being wired up by
// hand.
class AdButtonsTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    // The prefab files name their components by string, such as "RewardedBlock", so the types are
    // registered before a test loads one.
    App::RegisterTypes();
    content_ = Tests::TestFolder("tw-ads");
    fs::create_directories(content_ / "prefabs");
    Engine::Content::SetRoot(content_);
  }
  void TearDown() override {
    AdsTest::TearDown();
    // Emptied before the folder goes, so a later test is not handed a prefab whose file no longer
    // exists.
    Engine::Content::ClearCache();
    fs::remove_all(content_);
  }

  // A copy of the prefab, inactive until the test enables it.
  GameObject* Spawn(const std::string& name, nlohmann::json root) {
    // Taken by value, so the caller's JSON stays as it was. Starting inactive leaves a test time
    // to add components, set callbacks and subscribe before the first enable runs.
    root["active"] = false;
    // The stream is a temporary: it is flushed and closed at the end of this statement, before
    // Load reads the file. A second Spawn under the same name overwrites the first file.
    std::ofstream(content_ / "prefabs" / (name + ".json")) << nlohmann::json{{"root", root}}.dump();
    Engine::Content::ClearCache();  // a world reset took the earlier copies' templates
    Engine::ContentErrors errors;
    auto* prefab = Engine::Content::Load<GameObject>("prefabs/" + name, errors);
    // An ASSERT cannot be used in a function that returns a value, so a failed load is recorded
    // here with the loader's errors and null is returned.
    EXPECT_NE(prefab, nullptr) << errors.Joined();
    return prefab ? Engine::World::Get().Instantiate(prefab) : nullptr;
  }
 private:
  fs::path content_;
};

// --- RewardedBlock -------------------------------------------------------------

// A result page with its offer block, as the win and lose pages hold it.
nlohmann::json PageWithBlock() {
  auto button = [](const std::string& id) {
    return nlohmann::json{{"type", "Button"}, {"id", id}};
  };
  // nlohmann's json reads a braced list as an object when all its elements are pairs that start
  // with a string, and as an array otherwise. Brace depth therefore matters: one more pair of
  // braces around an object makes a list of one child or component. Each "#id" in the fields has
  // to match an "id" in this same tree.
  return {{"name", "Page"},
          {"children",
           {{{"name", "Block"},
             {"components",
              {{{"type", "CanvasGroup"}, {"id", "buttons"}},
               {{"type", "RewardedBlock"},
                {"fields",
                 {{"_parentButtons", "#buttons"},
                  {"_rewaededLoadedParent", "#rewardedPart"},
                  {"_alternativeParent", "#alternativePart"},
                  {"_rewardedButton", "#rewarded"},
                  {"_noThanksButton", "#noThanks"},
                  {"_alternativeButton", "#alternative"},
                  {"_noThanksCanvasGroup", "#noThanksGroup"}}}}}},
             {"children",
              {{{"id", "rewardedPart"},
                {"name", "Rewarded"},
                {"children", {{{"name", "Watch"}, {"components", {button("rewarded")}}}}}},
               {{"id", "alternativePart"},
                {"name", "Alternative"},
                {"children", {{{"name", "Retry"}, {"components", {button("alternative")}}}}}},
               {{"name", "NoThanks"},
                {"components", {{{"type", "CanvasGroup"}, {"id", "noThanksGroup"}}, button("noThanks")}}}}}}}}};
}

// Looks up the parts of a spawned page once, while the page is still inactive, so the tests can
// read and press them by name.
struct BlockParts {
  explicit BlockParts(GameObject* page)
      : page(page),
        block(Child(page, "Block")->GetComponent<RewardedBlock>()),
        buttons(Child(page, "Block")->GetComponent<CanvasGroup>()),
        rewardedPart(Child(page, "Block/Rewarded")),
        alternativePart(Child(page, "Block/Alternative")),
        watch(Child(page, "Block/Rewarded/Watch")->GetComponent<Button>()),
        retry(Child(page, "Block/Alternative/Retry")->GetComponent<Button>()),
        noThanks(Child(page, "Block/NoThanks")->GetComponent<Button>()),
        noThanksGroup(Child(page, "Block/NoThanks")->GetComponent<CanvasGroup>()) {}
  // The path is relative to the root and must name an existing descendant, as the result of Find
  // is used unchecked. The RewardButton tests use this lookup too.
  static GameObject* Child(GameObject* root, std::string_view path) {
    return root->transform()->Find(path)->gameObject();
  }
  // "rewarded", "alternative" or "none": which part is up.
  std::string Part() const {
    // No test expects "both": it makes a switch that raises one part without lowering the other
    // fail with a readable value.
    if (rewardedPart->activeSelf() && alternativePart->activeSelf()) return "both";
    return rewardedPart->activeSelf() ? "rewarded" : alternativePart->activeSelf() ? "alternative" : "none";
  }
  GameObject* page;
  RewardedBlock* block;
  CanvasGroup* buttons;
  GameObject* rewardedPart;
  GameObject* alternativePart;
  Button* watch;
  Button* retry;
  Button* noThanks;
  CanvasGroup* noThanksGroup;
};

TEST_F(AdButtonsTest, TheBlockResetsToTheLoadedStateEachTimeItIsEnabled) {
  for (bool loaded : {true, false}) {
    SCOPED_TRACE(loaded ? "loaded" : "not loaded");
    // Clears away the page of the previous pass, so the provider and manager start afresh with the
    // other fill setting.
    Engine::World::Get().Reset();
    StartProvider({.fills = loaded});
    StartManager();
    BlockParts parts(Spawn("Page", PageWithBlock()));
    // Left over from an earlier opening: the other part, no-thanks shown, buttons off.
    parts.page->SetActive(true);
    parts.block->Show(true);
    loaded ? parts.block->EnableAlternative() : parts.block->EnableRewarded();
    parts.buttons->SetInteractable(false);
    // Switching the page off and on runs the block's enable again. What was left over is the
    // opposite of what is expected: with an advertisement loaded, the alternative part is up
    // before and the rewarded part must be up after, so a block that resets nothing fails.
    parts.page->SetActive(false);
    parts.page->SetActive(true);
    EXPECT_EQ(parts.Part(), loaded ? "rewarded" : "alternative");
    EXPECT_TRUE(parts.buttons->interactable());
    EXPECT_EQ(parts.noThanksGroup->alpha(), 0.0f);
    EXPECT_FALSE(parts.noThanksGroup->interactable());
    EXPECT_FALSE(parts.noThanks->IsInteractable());
  }
}

TEST_F(AdButtonsTest, ThePartsSwitchAsAsked) {
  StartProvider({});
  StartManager();
  BlockParts parts(Spawn("Page", PageWithBlock()));
  parts.page->SetActive(true);
  parts.block->EnableAlternative();
  EXPECT_EQ(parts.Part(), "alternative");
  parts.block->EnableRewarded();
  EXPECT_EQ(parts.Part(), "rewarded");
  parts.block->DisableAll();
  EXPECT_EQ(parts.Part(), "none");
}

TEST_F(AdButtonsTest, NoThanksAppearsAtOnceOrAfterTheManagersDelayAndFadesIn) {
  StartProvider({});
  StartManager();  // a no-thanks delay of 3 s
  BlockParts parts(Spawn("Page", PageWithBlock()));
  parts.page->SetActive(true);
  parts.block->Show(true);
  // Read without running a frame: Show(true) skips both the delay and the fade.
  EXPECT_EQ(parts.noThanksGroup->alpha(), 1.0f);
  EXPECT_TRUE(parts.noThanks->IsInteractable());

  // The reopening hides no-thanks again; without it the alpha of 1 from Show(true) would still
  // stand.
  parts.page->SetActive(false);
  parts.page->SetActive(true);
  parts.block->Show(false);
  Seconds(2.9f);
  EXPECT_EQ(parts.noThanksGroup->alpha(), 0.0f);
  EXPECT_FALSE(parts.noThanks->IsInteractable());
  Seconds(0.25f);  // 3.15 s: usable, half way through the fade
  EXPECT_TRUE(parts.noThanks->IsInteractable());
  // The bounds are wide because time advances in whole frames. The button is already usable here,
  // so it is enabled as the fade begins, not when it ends.
  EXPECT_GT(parts.noThanksGroup->alpha(), 0.2f);
  EXPECT_LT(parts.noThanksGroup->alpha(), 0.8f);
  // 2.9 + 0.25 + 0.2 = 3.35 s since Show(false): the fade is over and the alpha must be exactly 1.
  Seconds(0.2f);
  EXPECT_EQ(parts.noThanksGroup->alpha(), 1.0f);
}

// A page that hides the offer and shows the way out at once as it opens.
// Its own enable runs before that of its child block.
class ChoosingPage : public Engine::Behaviour {
  TW_REFLECT(ChoosingPage, Engine::Behaviour)
 public:
  RewardedBlock* block = nullptr;
  void OnEnable() override {
    // Both calls go against the block's own reset, which raises a part and hides no-thanks, so a
    // reset that ran afterwards and undid them would show in the test.
    block->DisableAll();
    block->Show(true);
  }
};

TEST_F(AdButtonsTest, ThePagesChoiceMadeAsItOpensOutlastsTheBlocksReset) {
  StartProvider({});
  StartManager();
  BlockParts parts(Spawn("Page", PageWithBlock()));
  // The page is still inactive, so the block pointer is set before OnEnable uses it.
  parts.page->AddComponent<ChoosingPage>()->block = parts.block;
  parts.page->SetActive(true);
  EXPECT_EQ(parts.Part(), "none");
  EXPECT_EQ(parts.noThanksGroup->alpha(), 1.0f);
  EXPECT_TRUE(parts.noThanks->IsInteractable());
}

TEST_F(AdButtonsTest, TheBlocksButtonsRunTheirCallbacksAndInitReplacesThem) {
  StartProvider({});
  StartManager();
  BlockParts parts(Spawn("Page", PageWithBlock()));
  Lines calls;
  parts.block->Init(Tarnwick::AdRewardType::multiply, [&] { calls.push_back("stale reward"); },
                    [&] { calls.push_back("stale no thanks"); });
  // The second Init changes the placement as well as both callbacks. Had it added to the first,
  // "stale" lines would appear in the calls and "multiply" in the advertisement log.
  parts.block->Init(Tarnwick::AdRewardType::revive, [&] { calls.push_back("reward"); },
                    [&] { calls.push_back("no thanks"); });
  parts.page->SetActive(true);
  parts.block->Show(true);
  Click(parts.noThanks);
  Click(parts.retry);
  Click(parts.watch);
  // One line comes from the no-thanks button and one from the alternative button, which shares its
  // callback. The watch button has added nothing yet, as its advertisement is still open.
  EXPECT_EQ(calls, (Lines{"no thanks", "no thanks"}));
  EXPECT_EQ(ads, Lines{"rewarded show revive"});
  // The reward callback runs once the advertisement closes, not when it is shown.
  Engine::Publisher::CloseShown();
  EXPECT_EQ(calls, (Lines{"no thanks", "no thanks", "reward"}));
  // Empty callbacks are allowed.
  parts.block->Init(Tarnwick::AdRewardType::revive, {}, {});
  Click(parts.noThanks);
  Click(parts.watch);
  Engine::Publisher::CloseShown();
  // Still the three earlier calls: the empty callbacks replaced the old ones, which must not run
  // again.
  EXPECT_EQ(calls.size(), 3u);
}

// --- RewardButton -------------------------------------------------------------

nlohmann::json SpinnerButton(const std::string& placement) {
  // The placement string is what the tests later find in the offer and advertisement logs. The
  // delay and step set the spinner's pace: 30 degrees every half second.
  return {{"name", "KeyButton"},
          {"components",
           {{{"type", "RewardButton"},
             {"fields",
              {{"_loading", "#loading"},
               {"_icon", "#icon"},
               {"_adRewardType", placement},
               {"_loadAnimationDelay", 0.5},
               {"_rotationStep", 30}}}}}},
          {"children", {{{"id", "loading"}, {"name", "Loading"}}, {{"id", "icon"}, {"name", "Icon"}}}}};
}

// An absolute angle: the checks count from zero because the prefab gives the spinner no rotation.
float SpinnerAngle(GameObject* button) {
  return BlockParts::Child(button, "Loading")->transform()->localEulerAngles().z;
}

TEST_F(AdButtonsTest, AButtonEnabledBeforeAnyAdvertisementSpinsUntilOneLoads) {
  StartProvider({.loadSeconds = 2.0f});
  StartManager();
  GameObject* button = Spawn("KeyButton", SpinnerButton("chest_key"));
  GameObject* loading = BlockParts::Child(button, "Loading");
  GameObject* icon = BlockParts::Child(button, "Icon");
  button->SetActive(true);
  EXPECT_TRUE(loading->activeSelf());
  EXPECT_FALSE(icon->activeSelf());
  EXPECT_EQ(offers, Lines{"chest_key"});
  // The first step comes with the first frame, without waiting for the delay.
  Frames(1);
  EXPECT_NEAR(SpinnerAngle(button), 30.0f, 1e-3f);
  Seconds(0.5f);
  EXPECT_NEAR(SpinnerAngle(button), 60.0f, 1e-3f) << "one step per delay";
  // 0.5 + 1.5 s and the single frame before them pass the 2 s load time.
  Seconds(1.5f);  // the SDK reports its load
  EXPECT_FALSE(loading->activeSelf());
  EXPECT_TRUE(icon->activeSelf());
  const float stopped = SpinnerAngle(button);
  // Two delays long: a spinner still running would have turned another 60 degrees.
  Seconds(1);
  EXPECT_EQ(SpinnerAngle(button), stopped);
}

TEST_F(AdButtonsTest, ATapRewardsThroughAnAdvertisementOrShowsTheSpinnerWithoutOne) {
  StartProvider({.watchSeconds = 1.0f});
  StartManager();
  GameObject* object = Spawn("KeyButton", SpinnerButton("lucky_wheel"));
  auto* button = object->GetComponent<RewardButton>();
  int rewards = 0;
  button->OnRewarded += [&] { ++rewards; };
  object->SetActive(true);
  EXPECT_FALSE(BlockParts::Child(object, "Loading")->activeSelf());

  button->OnPointerClick({});
  // Game time stands still while the advertisement is open, yet the second of watching below still
  // counts towards the reward.
  EXPECT_EQ(Engine::Time::timeScale, 0.0f);
  Engine::Publisher::CloseShown();  // closed early: no reward
  EXPECT_EQ(rewards, 0);
  button->OnPointerClick({});
  Seconds(1);
  Engine::Publisher::CloseShown();
  EXPECT_EQ(rewards, 1);
  // The first showing has no reward line, as it closed before its 1 s was watched. In the second,
  // the reward is logged before the close.
  EXPECT_EQ(ads, (Lines{"rewarded show lucky_wheel", "rewarded closed lucky_wheel", "rewarded show lucky_wheel",
                        "rewarded reward lucky_wheel", "rewarded closed lucky_wheel"}));

  // Without an advertisement the tap only brings the spinner back.
  Engine::Publisher::OnLoadFailed(Engine::AdKind::Rewarded, "no fill");
  // Emptied so that the check after the tap speaks of that tap alone.
  ads.clear();
  button->OnPointerClick({});
  EXPECT_TRUE(ads.empty());
  EXPECT_TRUE(BlockParts::Child(object, "Loading")->activeSelf());
  EXPECT_FALSE(BlockParts::Child(object, "Icon")->activeSelf());
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdButtonsTest, ADisabledButtonNoLongerFollowsTheLoads) {
  StartProvider({.loadSeconds = 1.0f});
  Tarnwick::AdvertisingManager* manager = StartManager();
  GameObject* object = Spawn("KeyButton", SpinnerButton("daily_x2"));
  object->SetActive(true);
  object->SetActive(false);
  // Disabling removes the subscription, so the load that completes during the next second does not
  // reach the button.
  EXPECT_FALSE(manager->OnRewardedLoaded.HasSubscribers());
  Seconds(1);
  EXPECT_TRUE(BlockParts::Child(object, "Loading")->activeSelf()) << "as it was left";
  object->SetActive(true);  // enabled again: the state of now, and the offer again
  EXPECT_FALSE(BlockParts::Child(object, "Loading")->activeSelf());
  // Each of the two enables reports the offer, though nothing was tapped.
  EXPECT_EQ(offers, (Lines{"daily_x2", "daily_x2"}));
}

}  // namespace
}  // namespace AdsTests
